// One step of COLLIDE and of WAYFOLLOW for a few hundred computer-run
// objects still on their way (the common case of every step), against a
// reference of the same objects doing one bare matrix product and one
// rotation each.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_support.h"
#include "core/fixed.h"
#include "core/random.h"
#include "world/arrival.h"
#include "world/dynobject.h"
#include "world/objtypes.h"
#include "world/orders.h"
#include "world/region.h"
#include "world/region_step.h"

namespace {

constexpr int OBJECT_COUNT = 300;

// Its objects point into its own type, region and goal, so a Traffic must stay where it was built:
// a copy's objects would still refer to the first one, and both destructors would delete the same
// objects.
struct Traffic {
    ObjectType type{};
    Region space{};
    WorldObject goal{};
    std::vector<DynObject*> objects;
    std::vector<Vec3> positions;
    Traffic() {
        bench_sine_table();
        // The fixed seed gives each Traffic the same starting positions, so the manoeuvres and the
        // reference work on like data.
        game_srand(99);
        region_init(&space);
        goal.region = &space;
        goal.destruction = DESTRUCTION_INTACT;
        goal.position = {50000000, 0, 0};
        orders_clear_all();
        // Fills every step of every slot, so whichever order an object looks up is a distant point
        // to proceed to and not a cleared entry.
        for (int s = 0; s < ORDER_SLOT_COUNT; ++s)
            for (int i = 0; i < ORDER_STEPS; ++i) {
                order_slots[s].kinds[i] = STEP_POINT;
                order_slots[s].codes[i] = ORDER_CODE_PROCEED;
                order_slots[s].points[i] = {40000000, i * 1000, 0};
            }
        for (int i = 0; i < OBJECT_COUNT; ++i) {
            DynObject* o = dynamic_alloc();
            o->flags = OBJ_DYNAMIC;
            o->type = &type;
            o->region = &space;
            o->destruction = DESTRUCTION_INTACT;
            // Indices run from 1 to 21 and then repeat: object 20 gets 21 and object 21 gets 1
            // again, so about fourteen objects share each.
            o->craft_index = static_cast<int16_t>(1 + i % 21);
            o->target = &goal;
            o->radius = 100;
            matrix_identity(o->orientation);
            objects.push_back(o);
            positions.push_back({game_rand(), game_rand(), game_rand()});
        }
    }
    // The order slots are global and outlive this object, so they are cleared for whatever runs
    // next.
    ~Traffic() {
        for (DynObject* o : objects) dynamic_delete(o);
        orders_clear_all();
    }
};

void arrival_manoeuvres(benchmark::State& state) {
    Traffic traffic;
    const bool waypoints = state.range(0) != 0;
    for (auto _ : state) {
        for (size_t i = 0; i < traffic.objects.size(); ++i) {
            // Set again before each call, so every pass starts an object from the same place
            // whatever the last manoeuvre left here.
            step_position = traffic.positions[i];
            if (waypoints)
                manoeuvre_wayfollow(traffic.objects[i], 100);
            else
                manoeuvre_collide(traffic.objects[i], 100);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(arrival_manoeuvres)->Arg(0)->Arg(1)->ArgNames({"wayfollow"});

// The reference: what every object's step costs at the least.
void reference_matrix_products(benchmark::State& state) {
    Traffic traffic;
    for (auto _ : state) {
        for (DynObject* o : traffic.objects) {
            Vec3 v;
            // The radius, 100 here, is just a convenient operand; storing the product in velocity
            // keeps it from being discarded as unused.
            mat_mul_vec(v, o->radius, 0, 0, o->orientation);
            mat_rotate_x(o->orientation, o->radius);
            o->velocity = v;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(reference_matrix_products);

}  // namespace
