// The image layouts of PLAYER and of the records it embeds: the one place
// that maps the record's fields to their offsets on disk.
#include <iterator>

#include "player/carried_craft.h"
#include "player/component.h"
#include "player/player_record.h"

namespace {

using C = ComponentStatus;
// Offsets are byte positions on disk, packed without alignment: `integrity` has the single byte 6,
// and `location` starts at 20 with room for four bytes. Existing files depend on them, so a field
// cannot be moved or inserted. `location` and `power_link` are pointers whose saved values mean
// nothing in a later run; attach_components works from `location_id` and the slot instead.
constexpr ImageField component_fields[] = {
    IMAGE_FIELD(C, engineers_since, 0), IMAGE_FIELD(C, status, 4),
    IMAGE_FIELD(C, integrity, 6),       IMAGE_FIELD(C, plan_start, 7),
    IMAGE_FIELD(C, repair_target, 8),   IMAGE_FIELD(C, run_base, 9),
    IMAGE_FIELD(C, minutes_left, 10),   IMAGE_FIELD(C, run_minutes, 12),
    IMAGE_FIELD(C, repair_method, 14),  IMAGE_FIELD(C, slot, 16),
    IMAGE_FIELD(C, type, 18),           IMAGE_FIELD(C, location, 20),
    IMAGE_FIELD(C, location_id, 24),    IMAGE_FIELD(C, power_link, 26),
    IMAGE_FIELD(C, parts_needed, 30),   IMAGE_FIELD(C, reserved, 50),
};

}  // namespace

// Defined ahead of the craft tables because each table with embedded components names this layout.
// One component takes 51 bytes, the step from one array element to the next.
IMAGE_LAYOUT(component_layout, "ComponentStatus", COMPONENT_IMAGE_SIZE, component_fields);

namespace {

using I = InterceptorRecord;
// The components fill bytes 6 to 821, which is 16 times 51. Component 4, the one comms_officer
// tests, starts at 6 + 4 * 51 = 210, and its status lies at 214.
const ImageField interceptor_fields[] = {
    IMAGE_FIELD(I, reserved_0, 0),
    IMAGE_FIELD(I, number, 4),
    IMAGE_RECORD(I, components, 6, component_layout, COMPONENT_IMAGE_SIZE),
    IMAGE_FIELD(I, weapons, 822),
    IMAGE_FIELD(I, state, 842),
    IMAGE_FIELD(I, reactor_power, 844),
    IMAGE_FIELD(I, readying_minutes, 846),
    IMAGE_FIELD(I, mode, 848),
    IMAGE_FIELD(I, rearm_mode, 849),
    IMAGE_FIELD(I, mission, 850),
    IMAGE_FIELD(I, reserved_852, 852),
};

using S = ShuttleRecord;
// Twelve components fill bytes 2 to 613. The cargo has 682 bytes, from 619 to 1300, the same room
// as the cargo of an ATV and the player's `transporter_store`.
const ImageField shuttle_fields[] = {
    IMAGE_FIELD(S, number, 0),
    IMAGE_RECORD(S, components, 2, component_layout, COMPONENT_IMAGE_SIZE),
    IMAGE_FIELD(S, state, 614),
    IMAGE_FIELD(S, condition, 616),
    IMAGE_FIELD(S, mission_action, 617),
    IMAGE_FIELD(S, cargo, 619),
    IMAGE_FIELD(S, reactor_power, 1301),
    IMAGE_FIELD(S, carried_drone, 1303),
    IMAGE_FIELD(S, carried_atv, 1304),
    IMAGE_FIELD(S, reserved_1305, 1305),
};

using A = AtvRecord;
// Fourteen components fill bytes 2 to 715. The 20 bytes of `weapons` match those of an
// interceptor, but here `place` still follows them.
const ImageField atv_fields[] = {
    IMAGE_FIELD(A, number, 0),
    IMAGE_RECORD(A, components, 2, component_layout, COMPONENT_IMAGE_SIZE),
    IMAGE_FIELD(A, state, 716),
    IMAGE_FIELD(A, condition, 718),
    IMAGE_FIELD(A, order_code, 719),
    IMAGE_FIELD(A, cargo, 721),
    IMAGE_FIELD(A, reactor_power, 1403),
    IMAGE_FIELD(A, weapons, 1405),
    IMAGE_FIELD(A, place, 1425),
};

using D = MiningDroneRecord;
// `ore_kinds` and `ore_amounts` are two blocks of ten bytes each, side by side. `mining_start`
// sits at the odd offset 3, so the record cannot be read by copying the image over a struct with
// ordinary alignment.
const ImageField drone_fields[] = {
    IMAGE_FIELD(D, state, 0),      IMAGE_FIELD(D, condition, 2),  IMAGE_FIELD(D, mining_start, 3),
    IMAGE_FIELD(D, mining_end, 7), IMAGE_FIELD(D, ore_kinds, 11), IMAGE_FIELD(D, ore_amounts, 21),
    IMAGE_FIELD(D, place, 31),
};

}  // namespace

// These four layouts must come before the player's table, which embeds them. The sizes given here
// serve there as array steps, so a size has to match the end of its last field: four interceptors
// of 854 bytes fill 1880 to 5295.
IMAGE_LAYOUT(interceptor_layout, "InterceptorRecord", INTERCEPTOR_IMAGE_SIZE, interceptor_fields);
// The second shuttle starts at 7999 + 1307 = 9306, which puts its state at 9306 + 614 = 9920.
IMAGE_LAYOUT(shuttle_layout, "ShuttleRecord", SHUTTLE_IMAGE_SIZE, shuttle_fields);
IMAGE_LAYOUT(atv_layout, "AtvRecord", ATV_IMAGE_SIZE, atv_fields);
// The fourth drone starts at 18935 + 3 * 33 = 19034 and ends just before `upgrade_levels` at
// 19067.
IMAGE_LAYOUT(drone_layout, "MiningDroneRecord", DRONE_IMAGE_SIZE, drone_fields);

namespace {

using P = PLAYER;
// The embedded arrays leave no space between them, so a larger craft record would run into the
// next array. `comm_log`, `checklist` and `locations` only hold places for pointers, which
// player_rebuild_from_image replaces after reading. `checksum` must stay at PLAYER_IMAGE_BODY,
// 21928, because player_image_check stores and reads the sum there without using this table.
const ImageField player_fields[] = {
    IMAGE_FIELD(P, commander_name, 0),
    IMAGE_FIELD(P, career_status, 20),
    IMAGE_FIELD(P, species, 22),
    IMAGE_FIELD(P, rank, 24),
    IMAGE_FIELD(P, identity, 26),
    IMAGE_FIELD(P, command_craft_kind, 30),
    IMAGE_FIELD(P, game_mode, 32),
    IMAGE_FIELD(P, reserved_34, 34),
    IMAGE_FIELD(P, reserved_38, 38),
    IMAGE_FIELD(P, reserved_40, 40),
    IMAGE_FIELD(P, reserved_42, 42),
    IMAGE_FIELD(P, finances, 46),
    IMAGE_FIELD(P, salary, 50),
    IMAGE_FIELD(P, medals, 54),
    IMAGE_FIELD(P, missions, 70),
    IMAGE_FIELD(P, experience, 72),
    IMAGE_FIELD(P, violations, 76),
    IMAGE_FIELD(P, clock, 78),
    IMAGE_FIELD(P, day_heading_countdown, 82),
    IMAGE_FIELD(P, player_slot, 84),
    IMAGE_FIELD(P, stock, 86),
    IMAGE_FIELD(P, reserved_802, 802),
    IMAGE_FIELD(P, power_allocation, 806),
    IMAGE_FIELD(P, storage_room, 844),
    IMAGE_FIELD(P, weapon_mounts, 852),
    IMAGE_FIELD(P, probe_launchers, 892),
    IMAGE_FIELD(P, missile_launchers, 912),
    IMAGE_FIELD(P, roster, 932),
    IMAGE_RECORD(P, interceptors, 1880, interceptor_layout, INTERCEPTOR_IMAGE_SIZE),
    IMAGE_RECORD(P, components, 5296, component_layout, COMPONENT_IMAGE_SIZE),
    IMAGE_RECORD(P, shuttles, 7999, shuttle_layout, SHUTTLE_IMAGE_SIZE),
    IMAGE_RECORD(P, atvs, 13227, atv_layout, ATV_IMAGE_SIZE),
    IMAGE_RECORD(P, drones, 18935, drone_layout, DRONE_IMAGE_SIZE),
    IMAGE_FIELD(P, upgrade_levels, 19067),
    IMAGE_FIELD(P, replacement_ships, 19071),
    IMAGE_FIELD(P, nuclear_reactor_rating, 19073),
    IMAGE_FIELD(P, solar_reactor_rating, 19075),
    IMAGE_FIELD(P, commanded_craft, 19077),
    IMAGE_FIELD(P, scenario, 19079),
    IMAGE_FIELD(P, mission, 19081),
    IMAGE_FIELD(P, mission_results, 19083),
    IMAGE_FIELD(P, docked_place, 20333),
    IMAGE_FIELD(P, market_stock, 20343),
    IMAGE_FIELD(P, tactical_word_21063, 21063),
    IMAGE_FIELD(P, unlimited_stock, 21065),
    IMAGE_FIELD(P, debt, 21067),
    IMAGE_FIELD(P, tow_arrival_minute, 21071),
    IMAGE_FIELD(P, tow_factor, 21075),
    IMAGE_FIELD(P, tow_state, 21077),
    IMAGE_FIELD(P, pay_minute_counter, 21079),
    IMAGE_FIELD(P, start_region, 21081),
    IMAGE_FIELD(P, reserved_counters, 21090),
    IMAGE_FIELD(P, minutes_elapsed, 21106),
    IMAGE_FIELD(P, marines_ready_change, 21110),
    IMAGE_FIELD(P, region_name, 21112),
    IMAGE_FIELD(P, destination_name, 21124),
    IMAGE_FIELD(P, third_name, 21136),
    IMAGE_FIELD(P, ship_condition, 21148),
    IMAGE_FIELD(P, condition_after_evacuation, 21150),
    IMAGE_FIELD(P, probe_launcher_state, 21152),
    IMAGE_FIELD(P, cargo_hazard, 21172),
    IMAGE_FIELD(P, reactor_leak, 21174),
    IMAGE_FIELD(P, reserved_21176, 21176),
    IMAGE_FIELD(P, comm_log, 21178),
    IMAGE_FIELD(P, checklist, 21182),
    IMAGE_FIELD(P, locations, 21186),
    IMAGE_FIELD(P, interceptor_bays, 21190),
    IMAGE_FIELD(P, pending_interval, 21194),
    IMAGE_FIELD(P, ship_state, 21196),
    IMAGE_FIELD(P, resume_screen, 21198),
    IMAGE_FIELD(P, performance_points, 21200),
    IMAGE_FIELD(P, ship_name, 21204),
    IMAGE_FIELD(P, ship_model, 21224),
    IMAGE_FIELD(P, deck_cleanup, 21228),
    IMAGE_FIELD(P, transporter_store, 21244),
    IMAGE_FIELD(P, filler, 21926),
    IMAGE_FIELD(P, checksum, 21928),
};

}  // namespace

// The four bytes of the sum end the image at 21932. player_load refuses a shorter file, so a
// larger image would shut out the players already saved.
IMAGE_LAYOUT(player_layout, "PLAYER", PLAYER_IMAGE_SIZE, player_fields);
