// The collision pass of a region of 250 objects and 100 shots, with the
// "Collisions" option on and off, and the nearest-eight scan of every object
// of such a region, against a reference of the bare pair loop: every pair's
// broad distance test and nothing else.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_support.h"
#include "core/fixed.h"
#include "core/random.h"
#include "player/setup_file.h"
#include "world/collision.h"
#include "world/dynobject.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/targeting.h"

namespace {

constexpr int OBJECT_COUNT = 250;
constexpr int SHOT_COUNT = 100;
constexpr int32_t SPREAD = 4000000;

// One coordinate, centred on zero. The integer division comes first and gives 122, so a draw of 0
// yields -3997696, 16384 yields 0, and neighbouring draws lie 244 units apart. Multiplying by
// SPREAD before dividing would overflow 32 bits for large draws.
int32_t spread() {
    return (game_rand() * 2 - 32768) * (SPREAD / 32768);
}

// The region's lists link the objects and shots, while the two vectors keep the pointers for
// freeing them. Objects point back into the struct's types and region, so it must not be copied or
// moved.
struct Crowd {
    ObjectType ship{}, laser{}, missile{};
    Region space{};
    std::vector<DynObject*> objects;
    std::vector<Projectile*> shots;
    Crowd() {
        bench_sine_table();
        game_srand(99);
        laser.flags = 0x800;
        missile.flags = 0x4000;
        // Points at the link to fill next, first the list head and then each new object's next, so
        // objects are appended in creation order with no special case for the empty list.
        WorldObject** tail = &space.objects;
        for (int i = 0; i < OBJECT_COUNT; ++i) {
            DynObject* o = dynamic_alloc();
            o->flags = OBJ_DYNAMIC | OBJ_INSTANCE_MASK;
            // Every tenth object, starting with the first, is a missile: 25 missiles among 225
            // ships.
            o->type = i % 10 == 0 ? &missile : &ship;
            o->region = &space;
            o->radius = 2000;
            o->destruction = DESTRUCTION_INTACT;
            o->motion_bits = MOTION_BIT_2;
            o->speed = 20000;
            matrix_identity(o->orientation);
            o->position = {spread(), spread(), spread()};
            o->step_start = o->position;
            // The step's movement is written by hand as one speed's length along x, since nothing
            // here runs the movement itself.
            o->moved = {o->position.x + 20000, o->position.y, o->position.z};
            *tail = o;
            tail = &o->next;
            objects.push_back(o);
        }
        WorldObject** shot_tail = &space.projectiles;
        for (int i = 0; i < SHOT_COUNT; ++i) {
            Projectile* p = projectile_alloc();
            p->flags = OBJ_PROJECTILE | OBJ_INSTANCE_MASK;
            p->type = &laser;
            p->region = &space;
            p->radius = 500;
            p->destruction = DESTRUCTION_INTACT;
            p->speed = 150000;
            matrix_identity(p->orientation);
            p->position = p->step_start = {spread(), spread(), spread()};
            p->moved = {p->position.x + 150000, p->position.y, p->position.z};
            *shot_tail = p;
            shot_tail = &p->next;
            shots.push_back(p);
        }
    }
    // Frees through the vectors, so the result does not depend on how the region's lists were left
    // by the pass.
    ~Crowd() {
        for (DynObject* o : objects) dynamic_delete(o);
        for (Projectile* p : shots) projectile_delete(p);
    }
};

void collide_region_pass(benchmark::State& state) {
    Crowd crowd;
    setup_options[SETUP_COLLISIONS] = static_cast<int16_t>(state.range(0));
    for (auto _ : state) {
        collide_region(&crowd.space, crowd.space.objects, crowd.space.projectiles);
        benchmark::ClobberMemory();
    }
    // The option is global, so it is switched off again for the benchmarks that follow.
    setup_options[SETUP_COLLISIONS] = 0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(collide_region_pass)->Arg(0)->Arg(1)->ArgNames({"collisions"});

void scan_nearest_all(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) {
        for (DynObject* o : crowd.objects) scan_nearest_objects(o);
        benchmark::ClobberMemory();
    }
    // Counted per object scanned, whereas the collision pass and the pair loop count one item per
    // whole pass.
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(scan_nearest_all);

// The reference: the broad test of every pair once, as the pass makes it.
void reference_pair_loop(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) {
        int32_t near = 0;
        // Starting j after i visits each unordered pair once, 250 * 249 / 2 = 31125 tests, with
        // the shots left out. The 44000 equals two radii of 2000 plus two moves of 20000.
        for (size_t i = 0; i < crowd.objects.size(); ++i)
            for (size_t j = i + 1; j < crowd.objects.size(); ++j)
                near += vec_within_radius(44000, crowd.objects[i]->moved, crowd.objects[j]->moved);
        // Keeps the sum in use, so the compiler cannot drop the loop.
        benchmark::DoNotOptimize(near);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(reference_pair_loop);

}  // namespace
