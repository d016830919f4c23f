// The flight sub-steps of a few hundred computer-run objects at 100 ms, in
// the turning states and in fixed orbit, against a reference of the same
// objects doing one bare matrix product and one rotation each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/bench_support.h"
#include "core/fixed.h"
#include "core/random.h"
#include "world/dynobject.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/region_step.h"
#include "world/steering.h"

namespace {

// Times flight_substeps on a flock sharing one type, one region and one orbit centre, and sets it
// beside plain matrix work on the same objects. The sub-steps take their position and steering
// point from globals, so Flock keeps both per object in arrays parallel to objects, and the timed
// loop swaps them in and out around each call.
constexpr int OBJECT_COUNT = 300;

struct Flock {
    ObjectType type{};
    Region space{};
    WorldObject centre{};
    std::vector<DynObject*> objects;
    std::vector<Vec3> positions, points;
    explicit Flock(bool orbiting) {
        bench_sine_table();
        game_srand(4321);
        type.rates[0] = 10;
        type.rates[1] = 8;
        type.rates[2] = 9;
        type.flags = 8;
        centre.region = &space;
        centre.position = {0, 0, 0};
        const uint8_t turning[] = {STEER_FOLLOW, STEER_YAW_ALIGN, STEER_ROLL_ALIGN,
                                   STEER_PITCH_ALIGN, STEER_ROLL_LEVEL};
        for (int i = 0; i < OBJECT_COUNT; ++i) {
            DynObject* o = dynamic_alloc();
            o->flags = OBJ_DYNAMIC;
            o->type = &type;
            o->region = &space;
            o->destruction = DESTRUCTION_INTACT;
            o->system_condition[0] = 100;
            o->range = 60000;
            matrix_identity(o->orientation);
            // Object 7 gets entry 2, the roll alignment, and 300 objects give 60 to each turning
            // state. The 5 must match the array's length.
            o->steering = orbiting ? int(STEER_FIXED_ORBIT) : int(turning[i % 5]);
            o->orbit_object = &centre;
            o->orbit_radius = 40000 + game_rand();
            objects.push_back(o);
            // The centre is at the origin and x alone equals the orbit radius, so an object starts
            // on its orbit or outside it, never inside.
            positions.push_back({o->orbit_radius, game_rand(), game_rand()});
            points.push_back({game_rand() - 16384, game_rand() - 16384, game_rand() - 16384});
        }
    }
    ~Flock() {
        // The objects were never linked into the region's list, so they are deleted one by one
        // from here.
        for (DynObject* o : objects) dynamic_delete(o);
    }
};

void steering_substeps(benchmark::State& state) {
    Flock flock(state.range(0) != 0);
    for (auto _ : state) {
        for (size_t i = 0; i < flock.objects.size(); ++i) {
            // Both globals must be loaded before the call, or the object would fly from its
            // predecessor's place.
            step_position = flock.positions[i];
            steer_point = flock.points[i];
            flight_substeps(flock.objects[i], 100);
            // Storing the position back lets movement build up over the iterations; the steering
            // point stays as it was drawn.
            flock.positions[i] = step_position;
        }
    }
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
// 0 runs the mix of turning states, 1 puts the whole flock in fixed orbit.
BENCHMARK(steering_substeps)->Arg(0)->Arg(1)->ArgNames({"orbit"});

// The reference: what every object's step costs at the least.
void reference_matrix_products(benchmark::State& state) {
    Flock flock(false);
    for (auto _ : state) {
        for (DynObject* o : flock.objects) {
            Vec3 v;
            // The operands come from the object and the result goes back into it, so the work
            // cannot be folded away. The steering state plays no part here.
            mat_mul_vec(v, o->orbit_radius, 0, 0, o->orientation);
            mat_rotate_x(o->orientation, o->range);
            o->velocity = v;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(reference_matrix_products);

}  // namespace
