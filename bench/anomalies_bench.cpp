// One simulation step of a region's hyperspace anomalies: thirty-two open
// discs pairs flickering in the travelling state, against a reference of
// the same discs having their glow words read and written once each.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/random.h"
#include "world/anomalies.h"
#include "world/dynobject.h"
#include "world/model_group.h"
#include "world/region.h"

namespace {

constexpr int ANOMALY_COUNT = 32;

struct Trips {
    Region region{};
    ModelGroup group{};
    std::vector<DynObject*> ships;
    Trips() {
        region_init(&region);
        region.group = &group;
        game_srand(99);
        for (int i = 0; i < ANOMALY_COUNT; ++i) {
            DynObject* o = dynamic_alloc();
            o->flags = OBJ_DYNAMIC;
            o->region = &region;
            o->radius = 1000;
            o->position = {i * 100000, 0, 0};
            o->destruction = DESTRUCTION_INTACT;
            ships.push_back(o);
            Anomaly* a = anomaly_create(o, 1 << 30);  // never arrives
            a->state = ANOMALY_TRAVELLING;
        }
    }
    ~Trips() {
        region_free_contents(&region);
        for (DynObject* o : ships) dynamic_delete(o);
    }
};

void anomaly_step(benchmark::State& state) {
    Trips t;
    for (auto _ : state) {
        anomaly_update_region(&t.region, 100);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(anomaly_step);

void anomaly_step_reference(benchmark::State& state) {
    Trips t;
    for (auto _ : state) {
        for (Anomaly* a = t.region.anomalies; a; a = a->next) {
            for (WorldObject* n : {a->entry_node, a->exit_node}) {
                int16_t& w = static_cast<AnomalyNode*>(n)->normal[FACE_ANIM_START_STEP];
                w = static_cast<int16_t>(w + 1);
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(anomaly_step_reference);

}  // namespace
