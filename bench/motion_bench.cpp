// The motion step of a region full of moving objects (rotation and speed
// steps, in space and on a planet surface) against a reference of the same
// objects doing one bare matrix product and one rotation each, and a route
// search over a graph of 64 regions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/bench_support.h"
#include "core/fixed.h"
#include "core/random.h"
#include "world/dynobject.h"
#include "world/motion.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/region_step.h"
#include "world/routes.h"

namespace {

constexpr int OBJECT_COUNT = 300;

struct Fleet {
    ObjectType type{};
    Region space{}, surface{};
    std::vector<DynObject*> objects;
    explicit Fleet(bool on_surface) {
        bench_sine_table();
        game_srand(1234);
        type.vmax = 1000;
        type.acc = 100;
        type.rates[0] = type.rates[1] = type.rates[2] = 60;
        surface.surface = 1;
        for (int i = 0; i < OBJECT_COUNT; ++i) {
            DynObject* o = dynamic_alloc();
            o->flags = OBJ_DYNAMIC;
            o->type = &type;
            o->region = on_surface ? &surface : &space;
            o->system_condition[0] = 100;
            matrix_identity(o->orientation);
            for (int k = 0; k < 3; ++k) o->demanded_rate[k] = (game_rand() % 321) - 160;
            o->demanded_speed = game_rand() * 2;
            objects.push_back(o);
        }
    }
    ~Fleet() {
        for (DynObject* o : objects) dynamic_delete(o);
    }
};

void motion_steps(benchmark::State& state) {
    Fleet fleet(state.range(0) != 0);
    for (auto _ : state) {
        for (DynObject* o : fleet.objects) {
            step_position = o->position;
            motion_rotate_step(o);
            motion_speed_step(o);
            o->position = step_position;
            o->speed = o->step_speed;
        }
    }
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(motion_steps)->Arg(0)->Arg(1)->ArgNames({"surface"});

// The reference: what every object's step costs at the least.
void reference_matrix_products(benchmark::State& state) {
    Fleet fleet(false);
    for (auto _ : state) {
        for (DynObject* o : fleet.objects) {
            Vec3 v;
            mat_mul_vec(v, o->demanded_speed, 0, 0, o->orientation);
            mat_rotate_x(o->orientation, o->demanded_rate[0] << 5);
            o->velocity = v;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(reference_matrix_products);

// 64 regions in a ring with chords, the way star systems are joined: each
// leads to the next one, to the one eight further on and to a seeded other,
// so every destination is found within a few hops. (An unreachable
// destination costs the full exponential search.)
void route_search(benchmark::State& state) {
    constexpr int REGIONS = 64;
    constexpr int GATES = 3;
    game_srand(99);
    region_table = new Region[REGIONS];
    region_count = REGIONS;
    for (int r = 0; r < REGIONS; ++r) {
        Region& region = region_table[r];
        region_init(&region);
        region.index = static_cast<int16_t>(r);
        region.first_static = static_cast<int16_t>(r * GATES);
        region.static_count = GATES;
        region.statics = new StaticInstance[GATES]();
        const int leads_to[GATES] = {(r + 1) % REGIONS, (r + 8) % REGIONS, game_rand() % REGIONS};
        for (int k = 0; k < GATES; ++k) {
            StaticInstance& s = region.statics[k];
            s.kind = k % 2 ? STATIC_WORMHOLE : STATIC_JUMP_POINT;
            s.number = static_cast<int16_t>(region.first_static + k);
            s.link_count = 1;
            s.links = new Region*[1];
            s.links[0] = &region_table[leads_to[k]];
        }
    }
    int from = 0;
    for (auto _ : state) {
        from = (from + 7) % REGIONS;
        Route* route =
            route_find_or_build(&region_table[from], &region_table[(from + 20) % REGIONS]);
        benchmark::DoNotOptimize(route);
        route_release(route);
    }
    route_free_all();
    regions_free();
}
BENCHMARK(route_search);

}  // namespace
