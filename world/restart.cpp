/*
 * Sets up the world and the commanded craft for the start of a game and for the launch from a
 * station. A normal start empties the world and fills it from the save game, or from the player's
 * start region when that load fails; the nulspace start dresses one craft by hand in one region.
 * Both pass through common_tail(), which follows commanded_craft without a check, so that pointer
 * has to be set first. The launch works on the same craft and replaces its controls, target and
 * view, so it has to come after a start.
 */
#include "world/restart.h"

#include <cstdio>
#include <cstring>

#include "core/debuglog.h"
#include "core/random.h"
#include "core/switches.h"
#include "flight/contacts.h"
#include "flight/crew_messages.h"
#include "flight/bridge_commands.h"
#include "gfx2d/palette.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/probe_slot.h"
#include "player/save_game.h"
#include "player/setup_file.h"
#include "scene/sky.h"
#include "scene/view.h"
#include "sound/music.h"
#include "world/approach.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/missions.h"
#include "world/model_group.h"
#include "world/motion.h"
#include "world/objclass.h"
#include "world/orders.h"
#include "world/placement.h"
#include "world/region.h"
#include "world/spawn.h"
#include "world/transit.h"

uint8_t player_race = 1;
uint8_t player_role = 0;
ModelGroup* ship_group_normal = nullptr;
ModelGroup* ship_group_bay = nullptr;

namespace {

constexpr int16_t STATUS_OUT = 10;
constexpr int16_t STATUS_ABOARD = 6;
constexpr int16_t DUTY_ON_PLANET = 332;
// A shuttle holding this value in carried_drone has room for a drone.
constexpr uint8_t NO_DRONE = 99;

// The designation as at most four characters up to a zero.
const char* ship_designation() {
    // Static, so the pointer outlives the call, but each call overwrites the text an earlier one
    // returned. The fifth byte stays zero and ends a designation that uses all four characters.
    static char out[5];
    std::memset(out, 0, sizeof out);
    if (gamer) std::memcpy(out, gamer->ship_model, sizeof gamer->ship_model);
    return out;
}

const char* docked_place() {
    static char out[11];
    std::memset(out, 0, sizeof out);
    if (gamer) std::memcpy(out, gamer->docked_place, sizeof gamer->docked_place);
    return out;
}

void enter_log() {
    palette_fade_out();
    log_printf(0, "Entering restart() @ '%s'\n", docked_place());
}

// The capital ship's model, fetched twice (normal and bay open) and locked;
// the scope's lists and the external camera forgotten.
void fetch_ship_groups() {
    char name[32];
    std::snprintf(name, sizeof name, "SBAST%s.3DC", ship_designation());
    ship_group_normal = group_find_or_load(name);
    if (ship_group_normal) ship_group_normal->flags |= GROUP_LOCKED;
    ship_group_bay = group_find_or_load(name);
    if (ship_group_bay) ship_group_bay->flags |= GROUP_LOCKED;
    contact_count = -1;
    camera_external = 0;
    // Both starts bring in other objects, so a kept pointer could refer to one that is gone.
    view_object = nullptr;
}

void clear_active_bytes() {
    for (CraftRecord& c : craft_table) c.active = 0;
}

CraftRecord* choose_commanded() {
    // Kind 1 takes the capital ship's entry; any other kind, or no player record at all, takes
    // CRAFT_IC1. The result points into the table, so it cannot be null.
    commanded_craft =
        &craft_table[gamer && gamer->command_craft_kind == 1 ? CRAFT_CAPITAL_SHIP : CRAFT_IC1];
    return commanded_craft;
}

// Needs a player record. Shuttles are brought back before the drones, because each drone still out
// is handed to a shuttle.
void carried_craft_home() {
    for (int n = 0; n < 4; ++n) {
        if (gamer->interceptors[n].state != STATUS_OUT) continue;
        interceptor_dock(gamer, n);
        gamer->interceptors[n].state = STATUS_ABOARD;
    }
    for (int n = 0; n < 4; ++n)
        if (gamer->shuttles[n].state == STATUS_OUT) shuttle_recover(gamer, n);
    for (int d = 0; d < 4; ++d) {
        if (gamer->drones[d].state != STATUS_OUT) continue;
        for (int s = 0; s < 4; ++s) {
            // The first shuttle without a drone takes this one: if shuttle 0 carries drone 2 and
            // shuttle 1 holds 99, shuttle 1 is used. When all four are occupied, the drone stays
            // out.
            if (gamer->shuttles[s].carried_drone != NO_DRONE) continue;
            shuttle_retrieve_drone(gamer, d, s);
            break;
        }
    }
    for (int i = 0; i < ROSTER_PLACES; ++i)
        if (gamer->roster[i] && crew_duty(gamer, i) == DUTY_ON_PLANET) crew_stand_down(gamer, i);
}

void fresh_world() {
    carried_craft_home();
    log_printf(0, "Initialise waypoints\n");
    orders_clear_all();
    clear_active_bytes();
    log_printf(0, "Loading start region\n");
    CraftRecord* c = choose_commanded();
    char home_name[sizeof gamer->start_region + 1] = {};
    std::memcpy(home_name, gamer->start_region, sizeof gamer->start_region);
    Region* home = region_load(region_find(home_name), 1);
    c->region = home;
    transit_create_commanded_object(c, home);
    c->target = nullptr;
    c->shields = 0;
    view_kind = VIEW_EXTERNAL;
    c->active = 1;
    c->control_bits |= CONTROL_AUTOPILOT | CONTROL_AI_FULL;
    reactor_start();
    engines_start(c);
    for (int r = 0; r < region_count; ++r)
        if (!region_table[r].surface) region_load(&region_table[r], 1);
    // The generator entries are run with ag_enabled at 0, the setting under which no wings may be
    // created; the value found here is put back afterwards.
    const int32_t held = ag_enabled;
    ag_enabled = 0;
    for (int r = 0; r < region_count; ++r)
        for (int a = 0; a < region_table[r].ag_count; ++a)
            ag_wing_generate(&region_table[r].ag_entries[a]);
    ag_enabled = held;
    // common_tail() clears only the resume flag, so this request to launch from the station
    // outlives the restart.
    setup_options[SETUP_HANDOVER] |= START_LAUNCH_FROM_STATION;
}

// The tail both starts share; the nulspace start writes no log lines here.
void common_tail(bool with_log) {
    setup_options[SETUP_HANDOVER] &= ~START_RESUME_SAVE;
    CraftRecord* c = commanded_craft;
    if (c->active == 0) c->active = 1;
    gamer->commanded_craft = c->craft_index;
    if (with_log) log_printf(0, "Reset planets\n");
    clouds_reset();
    if (with_log) log_printf(0, "Initialise palette\n");
    if (c->region) palette_load(c->region->palette_name, c->region->surface);
    palette_restore();
    // The clock comes from the player record, so this has to follow the attempt to load the save
    // game.
    world_minutes = gamer->clock;
    minute_ms_left = 30000;
    probe_slots_reset();
}

void reset_pods(CraftRecord* c) {
    for (int i = 0; i < craft_pod_count(c); ++i) {
        c->pods[i].object = nullptr;
        c->pods[i].state = 0;
        c->pods[i].slot = WEAPON_POD_NO_SLOT;
    }
}

}  // namespace

void restart() {
    enter_log();
    log_printf(1, "Freeing heap\n");
    world_reset();
    player_race = 1;
    player_role = 0;
    fetch_ship_groups();
    ag_enabled = 1;
    acm_messages_load();
    acm_scenario_load();
    // A failed load still leaves gamer in use: fresh_world() reads the start region, the kind of
    // craft and the states of the carried craft from it.
    if (!save_game_load()) {
        log_printf(0, "Invalid save game, resetting craft\n");
        fresh_world();
    }
    common_tail(true);
    log_printf(1, "Leaving restart()\n");
}

void restart_in_nulspace() {
    enter_log();
    fetch_ship_groups();
    orders_clear_all();
    clear_active_bytes();
    // Unlike restart(), this start neither calls world_reset() nor loads a scenario or save game,
    // and player_race and player_role keep their values.
    CraftRecord* c = choose_commanded();
    Region* r = region_load(region_find("NULSPACE"), 1);
    c->region = r;
    c->speed_setting = 0;
    c->craft_index = 0;
    char name[32];
    std::snprintf(name, sizeof name, "STARBASTION%s", ship_designation());
    const ObjClass* cls = class_find_by_name(name);
    dynamic_init(c, r, cls->id, nullptr);
    std::snprintf(name, sizeof name, "SBAST%s.3DC", ship_designation());
    // The craft owns its texts, so the old one is freed before a new copy takes its place.
    delete[] c->texts[0];
    c->texts[0] = text_duplicate(name, "restart", __LINE__);
    if (ship_group_normal) {
        c->group = ship_group_normal;
        // The shift divides by 32: a group of size 3200 gives a radius of 100.
        c->radius = ship_group_normal->size >> 5;
    }
    // A test run flies the test object's model, as the capital-ship form of
    // a transit does; otherwise the object of the run would never be seen.
    if (test_object) {
        // If the test model cannot be found, the capital ship's group and radius set above remain.
        if (ModelGroup* g = group_find_or_load(test_object)) {
            c->group = g;
            c->radius = g->size >> 5;
        }
    }
    c->id = 0;
    c->second_id = SECOND_ID_CAPITAL_SHIP;
    delete[] c->texts[1];
    c->texts[1] = text_duplicate("FO.CAF", "restart", __LINE__);
    delete[] c->texts[2];
    c->texts[2] = text_duplicate("COMMAND CRAFT", "restart", __LINE__);
    c->race = player_race;
    c->role = player_role;
    c->identification = IDENTIFIED;
    region_add_object(r, c, nullptr);
    // Craft fields.
    c->selected = nullptr;
    c->tractor_target = nullptr;
    c->active = 1;
    // Clears the bits 4, 8 and 16 and keeps the rest, so 0x1F becomes 0x03.
    craft_set_launch_byte(*c, craft_launch_byte(*c) & ~(4 | 8 | 16));
    // The distance from the start of the table is the entry's index. It replaces the 0 set
    // earlier, and common_tail() copies it into the player record.
    c->craft_index = static_cast<int16_t>(c - craft_table);
    c->target_filter |= r->surface ? 0x800 : 0x1000;
    c->scan_lock = 0;
    c->drive_running = 1;
    c->reactor_online = 1;
    c->tacscan_mode = r->surface ? 1 : 0;
    // At the origin, looking along +x.
    object_place_facing(c, Vec3{0, 0, 0}, Vec3{1000, 0, 0});
    c->speed_setting = 0;
    c->velocity = {0, 0, 0};
    c->shields = 0;
    c->target = nullptr;
    c->active = 1;
    c->control_bits |= CONTROL_AUTOPILOT | CONTROL_AI_FULL;
    reset_pods(c);
    contact_count = -1;
    view_kind = VIEW_BRIDGE;
    crew_view = 1;
    view_set_external(4);
    reactor_start();
    engines_start(c);
    setup_options[SETUP_HANDOVER] &= ~(START_LAUNCH_FROM_STATION | START_RESUME_SAVE);
    common_tail(false);
    log_printf(1, "Leaving restart()\n");
}

void launch_from_station() {
    log_printf(1, "Launch from station\n");
    if (gamer) std::memset(gamer->docked_place, 0, sizeof gamer->docked_place);
    crew_message_flush();
    CraftRecord* c = commanded_craft;
    // Any sequence still running is stopped before the craft is moved; the departure is set only
    // after craft and view are ready.
    auto_sequence = 0;
    auto_sequence_countdown = 0;
    transit_place_at_start(c, c->region);
    // A plain assignment, so CONTROL_AI_FULL and any other bit set by a start is dropped.
    c->control_bits = CONTROL_AUTOPILOT;
    c->steer_to_target = 0;
    if (c->is_capital_ship)
        view_kind = VIEW_BRIDGE;
    else if (c->is_interceptor)
        view_kind = VIEW_INTERCEPTOR;
    else if (c->is_shuttle)
        view_kind = VIEW_SHUTTLE;
    c->selected = nullptr;
    c->target = nullptr;
    c->camera_seat = 0;
    // A fifth of the maximum, rounded down: 504 gives 100.
    c->shield_setting = static_cast<int16_t>(c->shield_max / 5);
    if (c->is_interceptor) c->fuel = 100000000;
    view_set_external((game_rand() & 1) ? 2 : 4);
    view_side = 2;
    auto_sequence = SEQUENCE_DEPARTURE;
    auto_sequence_countdown = 5500;
    c->anomaly = nullptr;
    music_play_random();
}
