// One craft systems step of the fourteen craft records, with the capital
// ship and four launched interceptors in the world, each with a selected
// object being identified, against a reference of one distance and one
// 64-bit product per record.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_support.h"
#include "core/fixed.h"
#include "core/random.h"
#include "player/craft_systems.h"
#include "player/craft_table.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "scene/stars.h"
#include "tools/databuild/idx_writer.h"
#include "world/dynobject.h"
#include "world/region.h"

namespace {

struct Fleet {
    Region space{};
    DynObject targets[CRAFT_COUNT]{};
    PLAYER* player = nullptr;
    Fleet() {
        idx_tables_free();
        databuild::idx_sample_tables_install();
        game_srand(99);
        player = player_construct();
        player_new_game(player, 0);
        gamer = player;
        craft_table_setup();
        for (int i = 0; i < CRAFT_COUNT; ++i) {
            CraftRecord& c = craft_table[i];
            c.active = (i <= 4) ? 1 : 0;
            c.region = &space;
            c.position = {i * 1000, 0, 0};
            matrix_identity(c.orientation);
            for (PowerChannel& ch : c.power) ch = {0, 0, 0, 256, 100};
            c.drive_running = 1;
            c.fuel = 2000000000;
            c.shield_max = 100;
            c.shield_setting = 80;
            DynObject& t = targets[i];
            t.flags = OBJ_DYNAMIC;
            t.radius = 50;
            t.region = &space;
            t.position = {0x4000000, 0x100000 * i, 0};
            t.person_place = -1;
            c.selected = &t;
        }
        commanded_craft = &craft_table[CRAFT_CAPITAL_SHIP];
        sun_direction = vec3_unit30(Vec3{5, 20, 0});  // the sun in space
    }
    ~Fleet() {
        for (CraftRecord& c : craft_table) c.selected = nullptr;
        craft_table_free_pods();
        commanded_craft = nullptr;
        gamer = nullptr;
        player_delete(player);
        idx_tables_free();
    }
};

void craft_systems_step(benchmark::State& state) {
    Fleet fleet;
    for (auto _ : state) {
        for (DynObject& t : fleet.targets) t.identification = 0;  // never done
        for (CraftRecord& c : craft_table) {
            c.power[3].demand = 500;  // the flight controls' drive demand
            craft_systems_tick(&c);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CRAFT_COUNT);
}
BENCHMARK(craft_systems_step);

// The reference: a distance and a 64-bit scaled product per record.
void reference_distance_and_product(benchmark::State& state) {
    Fleet fleet;
    for (auto _ : state) {
        for (int i = 0; i < CRAFT_COUNT; ++i) {
            const Vec3 d = vec3_minus(fleet.targets[i].position, craft_table[i].position);
            const int32_t dist = vec_length(d.x, d.y, d.z);
            craft_table[i].acceleration =
                fix_muldiv(craft_table[i].energy_reserve, 65536, dist + 31);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CRAFT_COUNT);
}
BENCHMARK(reference_distance_and_product);

}  // namespace
