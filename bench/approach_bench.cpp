// The commanded craft's approach check at the flight loop's 10 Hz, in a
// region of many static features none of which is near (the whole scan runs
// every step), against a reference of the bare distances to the same
// features.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_support.h"
#include "core/random.h"
#include "player/craft_table.h"
#include "world/approach.h"
#include "world/region.h"
#include "world/world_object.h"

namespace {

constexpr int FEATURE_COUNT = 200;

struct Field {
    Region space{};
    std::vector<StaticInstance> statics;
    std::vector<WorldObject> nodes;
    Field() : statics(FEATURE_COUNT), nodes(FEATURE_COUNT) {
        bench_sine_table();
        game_srand(99);
        for (int i = 0; i < FEATURE_COUNT; ++i) {
            nodes[i].position = {50000000 + game_rand() * 100, game_rand() * 100,
                                 game_rand() * 100};
            statics[i].node = &nodes[i];
            statics[i].kind = static_cast<int16_t>(1 + i % 9);
            if (statics[i].kind == 6) statics[i].kind = 7;  // no hazard: it would end the scan
        }
        space.statics = statics.data();
        space.static_count = FEATURE_COUNT;
        CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
        ship.region = &space;
        ship.position = {0, 0, 0};
        commanded_craft = &ship;
    }
    ~Field() {
        commanded_craft = nullptr;
        craft_table[CRAFT_CAPITAL_SHIP].region = nullptr;
    }
};

void approach_check(benchmark::State& state) {
    Field field;
    for (auto _ : state) {
        approach_update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * FEATURE_COUNT);
}
BENCHMARK(approach_check);

// The reference: one distance from the craft to each feature.
void reference_distances(benchmark::State& state) {
    Field field;
    const Vec3 at = craft_table[CRAFT_CAPITAL_SHIP].position;
    for (auto _ : state) {
        int32_t nearest = INT32_MAX;
        for (const StaticInstance& s : field.statics) {
            const int32_t d = vec_distance(at, s.node->position);
            if (d < nearest) nearest = d;
        }
        benchmark::DoNotOptimize(nearest);
    }
    state.SetItemsProcessed(state.iterations() * FEATURE_COUNT);
}
BENCHMARK(reference_distances);

}  // namespace
