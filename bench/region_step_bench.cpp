// One region step (region_update_objects) over 50 and 250 computer-run
// objects with a fifth as many shots in flight, in steps per second, against
// a reference of the same objects each doing one bare matrix product, one
// rotation and one re-orthonormalisation. The neighbouring services (pursuit,
// collisions, targeting) are still their least versions.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_support.h"
#include "core/fixed.h"
#include "core/random.h"
#include "world/dynobject.h"
#include "world/manoeuvre.h"
#include "world/model_group.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/region_step.h"

namespace {

// Builds a seeded battle and times two loops over it: one runs the region step, the other a fixed
// piece of matrix work per object as the yardstick. Battle holds the region, the model group and
// the two types that its objects and shots point to, so it has to stay where it was built until
// they are freed. Both loops call rearm inside the timed part, so its cost falls on both alike and
// the step meets the same manoeuvres and shot lifetimes each time.
constexpr uint8_t MIX[] = {MANOEUVRE_ACCELERATE, MANOEUVRE_DECELERATE, MANOEUVRE_PURE_PURSUE,
                           MANOEUVRE_HALT, MANOEUVRE_CRUISE};

struct Battle {
    ObjectType ship{}, laser{};
    ModelGroup group{};
    Region region{};
    std::vector<DynObject*> objects;
    std::vector<Projectile*> shots;
    explicit Battle(int n) {
        bench_sine_table();
        game_srand(1234);
        region.group = &group;
        ship.flags = 0x20;
        ship.vmax = 1000;
        ship.acc = 100;
        ship.rates[0] = ship.rates[1] = ship.rates[2] = 60;
        ship.type_class = 24;
        laser.flags = 0x800;
        laser.vmax = 1000;
        for (int i = 0; i < n; ++i) {
            DynObject* o = dynamic_alloc();
            o->flags = OBJ_DYNAMIC;
            o->type = o->type2 = &ship;
            o->destruction = DESTRUCTION_INTACT;
            o->craft_index = -1;
            o->person_place = -1;
            o->contact_index = -1;
            matrix_identity(o->orientation);
            for (uint8_t& s : o->system_condition) s = 100;
            o->condition = 100;
            o->hull = 1000;
            o->shields = 50;
            o->shield_max = 100;
            // Braces evaluate their draws from left to right, so the fixed seed gives the same
            // layout in every run.
            o->position = {game_rand() * 30, game_rand() * 30, game_rand() * 30};
            o->retarget_timer = game_rand() % 10000;
            region_add_object(&region, o, nullptr);
            objects.push_back(o);
        }
        // A second pass, because each target is the object made next and the last wraps round to
        // the first: of 50, object 49 targets object 0.
        for (size_t i = 0; i < objects.size(); ++i)
            objects[i]->target = objects[(i + 1) % objects.size()];
        for (int i = 0; i < n / 5; ++i) {
            Projectile* p = projectile_alloc();
            p->flags = OBJ_PROJECTILE;
            p->type = &laser;
            p->destruction = DESTRUCTION_INTACT;
            matrix_identity(p->orientation);
            region_add_projectile(&region, p);
            shots.push_back(p);
        }
    }
    // The body runs before the members are destroyed, so the types and the group still exist while
    // the region frees its contents.
    ~Battle() { region_free_contents(&region); }
    // The shots fly on and the objects keep a mix of manoeuvres.
    void rearm() {
        // Lifetime and place are put back before each step, so a long run cannot wear the shots
        // out and change the load.
        for (Projectile* p : shots) {
            p->lifetime = 1000000;
            p->position = {0, 0, 0};
        }
        // The 5 is the length of MIX and must change with it. Object 7 gets entry 2, the pure
        // pursuit; 50 objects give ten to each manoeuvre.
        for (size_t i = 0; i < objects.size(); ++i) objects[i]->manoeuvre = MIX[i % 5];
    }
};

void region_step(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        battle.rearm();
        region_update_objects(100, &battle.region);
        benchmark::ClobberMemory();
    }
    // One item is a whole step, however many objects it covers.
    state.SetItemsProcessed(state.iterations());
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(region_step)->Arg(50)->Arg(250)->ArgNames({"objects"});

void reference_matrix_work(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        battle.rearm();
        for (DynObject* o : battle.objects) {
            Vec3 v;
            mat_mul_vec(v, 1000, 0, 0, o->orientation);
            mat_rotate_x(o->orientation, 64);
            // The rotation carries over from one iteration to the next, so the matrix is squared
            // up each time before rounding errors add up.
            matrix_orthonormalise(o->orientation);
            o->velocity = v;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(reference_matrix_work)->Arg(50)->Arg(250)->ArgNames({"objects"});

}  // namespace
