// The image layouts of PLAYER and of the records it embeds: the one place
// that maps the record's fields to their offsets on disk.
#include <iterator>

#include "player/carried_craft.h"
#include "player/component.h"
#include "player/player_record.h"

#define RL_LAYOUT(var, name, image_size, fields) \
    const RecordLayout var = {name, image_size, fields, std::size(fields)}

namespace {

using C = ComponentStatus;
constexpr FieldDesc component_fields[] = {
    RL_FIELD(C, engineers_since, 0), RL_FIELD(C, status, 4),        RL_FIELD(C, integrity, 6),
    RL_FIELD(C, plan_start, 7),      RL_FIELD(C, repair_target, 8), RL_FIELD(C, run_base, 9),
    RL_FIELD(C, minutes_left, 10),   RL_FIELD(C, run_minutes, 12),  RL_FIELD(C, repair_method, 14),
    RL_FIELD(C, slot, 16),           RL_FIELD(C, type, 18),         RL_FIELD(C, location, 20),
    RL_FIELD(C, location_id, 24),    RL_FIELD(C, power_link, 26),   RL_FIELD(C, parts_needed, 30),
    RL_FIELD(C, reserved, 50),
};

}  // namespace

RL_LAYOUT(component_layout, "ComponentStatus", COMPONENT_IMAGE_SIZE, component_fields);

namespace {

using I = InterceptorRecord;
const FieldDesc interceptor_fields[] = {
    RL_FIELD(I, reserved_0, 0),
    RL_FIELD(I, number, 4),
    RL_RECORD(I, components, 6, component_layout, COMPONENT_IMAGE_SIZE),
    RL_FIELD(I, weapons, 822),
    RL_FIELD(I, state, 842),
    RL_FIELD(I, reactor_power, 844),
    RL_FIELD(I, readying_minutes, 846),
    RL_FIELD(I, mode, 848),
    RL_FIELD(I, rearm_mode, 849),
    RL_FIELD(I, mission, 850),
    RL_FIELD(I, reserved_852, 852),
};

using S = ShuttleRecord;
const FieldDesc shuttle_fields[] = {
    RL_FIELD(S, number, 0),
    RL_RECORD(S, components, 2, component_layout, COMPONENT_IMAGE_SIZE),
    RL_FIELD(S, state, 614),
    RL_FIELD(S, condition, 616),
    RL_FIELD(S, mission_action, 617),
    RL_FIELD(S, cargo, 619),
    RL_FIELD(S, reactor_power, 1301),
    RL_FIELD(S, carried_drone, 1303),
    RL_FIELD(S, carried_atv, 1304),
    RL_FIELD(S, reserved_1305, 1305),
};

using A = AtvRecord;
const FieldDesc atv_fields[] = {
    RL_FIELD(A, number, 0),
    RL_RECORD(A, components, 2, component_layout, COMPONENT_IMAGE_SIZE),
    RL_FIELD(A, state, 716),
    RL_FIELD(A, condition, 718),
    RL_FIELD(A, reserved_719, 719),
    RL_FIELD(A, cargo, 721),
    RL_FIELD(A, reactor_power, 1403),
    RL_FIELD(A, weapons, 1405),
    RL_FIELD(A, place, 1425),
};

using D = MiningDroneRecord;
const FieldDesc drone_fields[] = {
    RL_FIELD(D, state, 0),      RL_FIELD(D, condition, 2),  RL_FIELD(D, mining_start, 3),
    RL_FIELD(D, mining_end, 7), RL_FIELD(D, ore_kinds, 11), RL_FIELD(D, ore_amounts, 21),
    RL_FIELD(D, place, 31),
};

}  // namespace

RL_LAYOUT(interceptor_layout, "InterceptorRecord", INTERCEPTOR_IMAGE_SIZE, interceptor_fields);
RL_LAYOUT(shuttle_layout, "ShuttleRecord", SHUTTLE_IMAGE_SIZE, shuttle_fields);
RL_LAYOUT(atv_layout, "AtvRecord", ATV_IMAGE_SIZE, atv_fields);
RL_LAYOUT(drone_layout, "MiningDroneRecord", DRONE_IMAGE_SIZE, drone_fields);

namespace {

using P = PLAYER;
const FieldDesc player_fields[] = {
    RL_FIELD(P, commander_name, 0),
    RL_FIELD(P, career_status, 20),
    RL_FIELD(P, species, 22),
    RL_FIELD(P, rank, 24),
    RL_FIELD(P, identity, 26),
    RL_FIELD(P, command_craft_kind, 30),
    RL_FIELD(P, game_mode, 32),
    RL_FIELD(P, reserved_34, 34),
    RL_FIELD(P, reserved_38, 38),
    RL_FIELD(P, reserved_40, 40),
    RL_FIELD(P, reserved_42, 42),
    RL_FIELD(P, finances, 46),
    RL_FIELD(P, salary, 50),
    RL_FIELD(P, medals, 54),
    RL_FIELD(P, missions, 70),
    RL_FIELD(P, experience, 72),
    RL_FIELD(P, violations, 76),
    RL_FIELD(P, clock, 78),
    RL_FIELD(P, day_heading_countdown, 82),
    RL_FIELD(P, player_slot, 84),
    RL_FIELD(P, stock, 86),
    RL_FIELD(P, reserved_802, 802),
    RL_FIELD(P, power_allocation, 806),
    RL_FIELD(P, storage_room, 844),
    RL_FIELD(P, weapon_mounts, 852),
    RL_FIELD(P, probe_launchers, 892),
    RL_FIELD(P, missile_launchers, 912),
    RL_FIELD(P, roster, 932),
    RL_RECORD(P, interceptors, 1880, interceptor_layout, INTERCEPTOR_IMAGE_SIZE),
    RL_RECORD(P, components, 5296, component_layout, COMPONENT_IMAGE_SIZE),
    RL_RECORD(P, shuttles, 7999, shuttle_layout, SHUTTLE_IMAGE_SIZE),
    RL_RECORD(P, atvs, 13227, atv_layout, ATV_IMAGE_SIZE),
    RL_RECORD(P, drones, 18935, drone_layout, DRONE_IMAGE_SIZE),
    RL_FIELD(P, upgrade_levels, 19067),
    RL_FIELD(P, replacement_ships, 19071),
    RL_FIELD(P, nuclear_reactor_rating, 19073),
    RL_FIELD(P, solar_reactor_rating, 19075),
    RL_FIELD(P, commanded_craft, 19077),
    RL_FIELD(P, scenario, 19079),
    RL_FIELD(P, mission, 19081),
    RL_FIELD(P, mission_results, 19083),
    RL_FIELD(P, docked_place, 20333),
    RL_FIELD(P, market_stock, 20343),
    RL_FIELD(P, tactical_word_21063, 21063),
    RL_FIELD(P, tactical_word_21065, 21065),
    RL_FIELD(P, debt, 21067),
    RL_FIELD(P, tow_value_21071, 21071),
    RL_FIELD(P, tow_factor, 21075),
    RL_FIELD(P, tow_value_21077, 21077),
    RL_FIELD(P, pay_minute_counter, 21079),
    RL_FIELD(P, start_region, 21081),
    RL_FIELD(P, reserved_counters, 21090),
    RL_FIELD(P, minutes_elapsed, 21106),
    RL_FIELD(P, marines_ready_change, 21110),
    RL_FIELD(P, region_name, 21112),
    RL_FIELD(P, destination_name, 21124),
    RL_FIELD(P, third_name, 21136),
    RL_FIELD(P, ship_condition, 21148),
    RL_FIELD(P, condition_after_evacuation, 21150),
    RL_FIELD(P, probe_launcher_state, 21152),
    RL_FIELD(P, cargo_hazard, 21172),
    RL_FIELD(P, reactor_leak, 21174),
    RL_FIELD(P, reserved_21176, 21176),
    RL_FIELD(P, comm_log, 21178),
    RL_FIELD(P, checklist, 21182),
    RL_FIELD(P, locations, 21186),
    RL_FIELD(P, interceptor_bays, 21190),
    RL_FIELD(P, pending_interval, 21194),
    RL_FIELD(P, ship_state, 21196),
    RL_FIELD(P, resume_screen, 21198),
    RL_FIELD(P, performance_points, 21200),
    RL_FIELD(P, ship_name, 21204),
    RL_FIELD(P, ship_model, 21224),
    RL_FIELD(P, deck_cleanup, 21228),
    RL_FIELD(P, transporter_store, 21244),
    RL_FIELD(P, filler, 21926),
    RL_FIELD(P, checksum, 21928),
};

}  // namespace

RL_LAYOUT(player_layout, "PLAYER", PLAYER_IMAGE_SIZE, player_fields);
