/*
 * Watches where the commanded craft is in its region and starts what follows from it: messages,
 * orbit, planetfall, jumps or the climb back to space. approach_update finds the body in range and
 * hands over to one of three distance bands. Planetfall and climb-out fly the craft along a set
 * path under an external camera, while other sequences mainly move the camera. auto_sequence and
 * its countdown are the shared state: a starter sets both, auto_sequence_update counts down, and
 * auto_sequence_end hands control back. The departure and arrival points stored at planetfall are
 * needed again for the climb-out.
 */
#include "world/approach.h"

#include <cstdio>

#include "core/fixed.h"
#include "flight/cockpit_panel.h"
#include "flight/contacts.h"
#include "flight/crew_messages.h"
#include "flight/flight_loop.h"
#include "gfx2d/palette.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "pte/pte_game.h"
#include "scene/view.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "world/command.h"
#include "world/damage.h"
#include "world/launch_dock.h"
#include "world/manoeuvre.h"
#include "world/motion.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/orders.h"
#include "world/placement.h"
#include "world/region.h"
#include "world/steering.h"
#include "world/transfer.h"
#include "world/weapons.h"
#include "world/world_data.h"

// Cleared at the start of each approach_update, so it lasts only while the craft stays in a
// wormhole's middle band.
int16_t yaw_disturbance = 0;
int32_t auto_sequence = SEQUENCE_NONE;
int32_t auto_sequence_countdown = 0;
Vec3 auto_path_a{0, 0, 0};
Vec3 auto_path_b{0, 0, 0};
int32_t camera_distance_step = 0;
int32_t approach_message_timer = 0;

namespace {

constexpr int64_t REGION_BOUND = 805306368;
constexpr int32_t SURFACE_CEILING = 8910000;
// altitude_report calls this height 45,000 feet, which makes 9 units to the foot.
constexpr int32_t CLIMB_OUT_ALTITUDE = 405000;
constexpr int32_t SEQUENCE_SPEED = 500000;

struct Radii {
    int32_t inner, middle, outer;
};

// Only these kinds are approached: 1 and 2 planets and stations, 3 to 5
// gateways, 7 to 9 lesser features. Hazards (6) act apart.
bool approach_radii(int16_t kind, Radii& r) {
    if (kind == STATIC_PLANET || kind == STATIC_STATION) {
        r = {4000000, 4500000, 10000000};
        return true;
    }
    if ((kind >= STATIC_JUMP_POINT && kind <= STATIC_WORMHOLE) || (kind >= 7 && kind <= 9)) {
        r = {100000, 200000, 300000};
        return true;
    }
    return false;
}

// Each square can reach 2^62, so three of them can pass the signed 64-bit limit but still fit
// unsigned. Comparing squares also saves a root.
bool outside_bounds(const Vec3& p) {
    const uint64_t x = uint64_t(int64_t(p.x) * p.x), y = uint64_t(int64_t(p.y) * p.y),
                   z = uint64_t(int64_t(p.z) * p.z);
    return x + y + z > uint64_t(REGION_BOUND * REGION_BOUND);
}

// a + unit(b - a) x s.
Vec3 toward(const Vec3& a, const Vec3& b, int32_t s) {
    return vec3_plus(a, vec3_scaled30(vec3_unit30(vec3_minus(b, a)), s));
}

const Vec3 Z_AXIS{0, 0, MATRIX_ONE + 1};

// Tests for the one table slot, not for the is_capital_ship field that common_ending reads.
bool is_capital_ship(const CraftRecord* c) {
    return c == &craft_table[CRAFT_CAPITAL_SHIP];
}

void say(int32_t speaker, const char* text, const char* voice, int32_t colour) {
    crew_message_post(speaker, text, voice, nullptr, 1000, colour, 0);
}

// The point of the step after the last completed one of the craft's order
// slot, or false when it has none.
bool next_step_point(const CraftRecord* c, Vec3& point) {
    const int32_t slot = orders_slot_of_craft(c->craft_index);
    if (slot < 0) return false;
    const OrderSlot& s = order_slots[slot];
    const int32_t step = s.last_completed < 0 ? 0 : s.last_completed + 1;
    if (step >= ORDER_STEPS || s.codes[step] == ORDER_CODE_EMPTY) return false;
    if (s.kinds[step] == STEP_OBJECT && s.objects[step])
        point = s.objects[step]->position;
    else if (s.kinds[step] == STEP_POINT)
        point = s.points[step];
    else
        return false;
    return true;
}

// An orbiting craft is left alone here, otherwise it would crash or start planetfall. The capital
// ship cannot land: it is stopped and destroyed. Other craft start planetfall if the body has a
// surface to load.
void inner_radius(CraftRecord* c, StaticInstance* s, const Radii& r) {
    if (s->kind == STATIC_PLANET || s->kind == STATIC_STATION) {
        if (c->orbit_state != 0) return;
        if (is_capital_ship(c)) {
            c->velocity = {0, 0, 0};
            if (c->active == 1) dynamic_destroy(c, nullptr, 0);
            return;
        }
        // Only a planet with a surface region can be landed on: falling
        // toward anything else would load no region at all.
        if (s->link_count > 0 && s->links && s->links[0]) planetfall_start(s->node->position);
        return;
    }
    if (s->kind >= STATIC_JUMP_POINT && s->kind <= STATIC_WORMHOLE) {
        // Flying through a gateway is not enough to jump. It must be selected, or the autopilot's
        // next order step must lie within the inner radius of it.
        bool go = s->node == c->selected;
        Vec3 step;
        if (!go && (c->control_bits & CONTROL_AUTOPILOT) && next_step_point(c, step))
            go = vec_distance(step, s->node->position) < r.inner;
        if (go) {
            region_jump(c, s, c->region, nullptr);
            music_play_random();
        }
    }
}

// Warnings repeat while the craft stays in this band, at most once per run of the shared timer.
void middle_radius(CraftRecord* c, StaticInstance* s) {
    if (approach_message_timer != 0) return;
    switch (s->kind) {
        case STATIC_PLANET:
        case STATIC_STATION:
            if (c->orbit_state != 0) break;
            if (is_capital_ship(c)) {
                // A capital ship on autopilot with this body selected wants to orbit it, so it
                // tries that instead of being warned. The return leaves the message timer unset.
                if ((c->control_bits & CONTROL_AUTOPILOT) && c->selected == s->node) {
                    orbit_toggle();
                    return;
                }
                say(2, "INVALID ORBITAL APPROACH", "BAT21.WAV", 271);
                say(0, "EVACUATE SHIP", nullptr, 271);
            } else {
                say(commanded_pilot_speaker(), "PREPARE FOR RE-ENTRY", nullptr, 15);
            }
            break;
        case STATIC_JUMP_POINT:
            say(0, "PREPARE FOR JUMP", nullptr, 15);
            break;
        case STATIC_FLUX_FIELD:
            say(0, "ENTERING FLUXFIELD", nullptr, 15);
            break;
        case STATIC_WORMHOLE:
            say(0, "WORMHOLE TURBULENCE IMMINENT", nullptr, 15);
            break;
        default:
            break;
    }
    // Also reached when nothing was said, for an orbiting craft or a lesser feature, so those hold
    // back messages for 5000 too.
    approach_message_timer = 5000;
}

// Each body is announced once, because spare marks it as done. The early returns leave the mark
// unset, so a planet passed over while in orbit can still be announced later.
void outer_radius(CraftRecord* c, StaticInstance* s) {
    if (approach_message_timer != 0 || s->spare) return;
    char text[64];
    switch (s->kind) {
        case STATIC_PLANET:
        case STATIC_STATION:
            if (c->orbit_state != 0) return;
            // A name too long for the buffer is cut off, not overrun.
            std::snprintf(text, sizeof text,
                          s->kind == STATIC_PLANET ? "APPROACHING PLANET %s" : "APPROACHING %s",
                          s->name ? s->name : "");
            break;
        case STATIC_JUMP_POINT:
            std::snprintf(text, sizeof text, "APPROACHING JUMP POINT");
            break;
        case STATIC_FLUX_FIELD:
            std::snprintf(text, sizeof text, "APPROACHING FLUX FIELD");
            break;
        case STATIC_WORMHOLE:
            std::snprintf(text, sizeof text, "APPROACHING WORMHOLE");
            break;
        default:
            return;
    }
    s->spare = 1;
    say(4, text, nullptr, 15);
    approach_message_timer = 5000;
}

// What every ending of a flown sequence shares.
void common_ending(CraftRecord* c) {
    auto_sequence = SEQUENCE_NONE;
    camera_external = 0;
    view_object = nullptr;
    view_side = 0;
    if (c) {
        c->scan_lock = 0;
        c->target = nullptr;
        c->selected = nullptr;
        view_kind = c->is_capital_ship ? VIEW_BRIDGE
                    : c->is_shuttle    ? VIEW_SHUTTLE
                    : c->is_atv        ? VIEW_ATV
                                       : VIEW_INTERCEPTOR;
    }
    contact_count = -1;
    daynight_level = -1;
    target_select(0);
}

// The fields both planet sequences set on the craft they fly.
void sequence_flight(CraftRecord* c, const Vec3& from, const Vec3& to) {
    c->speed_setting = c->cruise_speed = SEQUENCE_SPEED;
    c->control_bits |= CONTROL_AUTOPILOT;
    c->velocity = vec3_scaled30(vec3_unit30(vec3_minus(to, from)), SEQUENCE_SPEED);
    c->end_point = to;
    c->planetfall = 1;
    c->target = nullptr;
    c->contact_index = -1;
    c->manoeuvre = MANOEUVRE_WAYFOLLOW;
    view_object = c;
    view_side = 2;
    camera_external = 1;
    view_kind = VIEW_EXTERNAL;
}

}  // namespace

void approach_update() {
    yaw_disturbance = 0;
    CraftRecord* c = commanded_craft;
    // A craft inside an anomaly is travelling between its discs and must not set off anything on
    // the way.
    if (!c || !c->region || c->anomaly) return;
    Region* region = c->region;
    // On a surface the one thing to check is leaving, either upward past the ceiling or sideways
    // out of bounds.
    if (region->surface) {
        if (c->position.z > SURFACE_CEILING || outside_bounds(c->position)) planet_leave_start();
        return;
    }
    if (outside_bounds(c->position)) {
        region_jump(c, nullptr, region, nullptr);
        return;
    }
    StaticInstance* s = nullptr;
    Radii r{};
    int32_t distance = 0;
    for (int i = 0; i < region->static_count; ++i) {
        StaticInstance* k = &region->statics[i];
        if (!k->node) continue;
        if (k->kind == 6) {
            // A hazard acts wherever the craft is in its region.
            object_take_damage(c, 100, nullptr);
            if (approach_message_timer == 0) {
                sound_queue_voice("SBV7.WAV", 2000);
                approach_message_timer = 3000;
            }
            return;
        }
        if (!approach_radii(k->kind, r)) continue;
        distance = vec_distance(c->position, k->node->position);
        // The first body in list order whose outer radius holds the craft is taken, not the
        // nearest, so overlapping bodies depend on their order in the region.
        if (distance < r.outer) {
            s = k;
            break;
        }
    }
    if (!s) return;
    // Must be set before inner_radius runs, since craft_enter_surface later loads the surface
    // through static_at.
    if (s->kind == STATIC_PLANET || s->kind == STATIC_STATION) c->static_at = s;
    if (distance < r.inner) {
        inner_radius(c, s, r);
    } else if (distance < r.middle) {
        if (s->kind == STATIC_WORMHOLE)
            yaw_disturbance = static_cast<int16_t>((20000000 - distance) / 50000);
        middle_radius(c, s);
    } else {
        outer_radius(c, s);
    }
}

// orbit_state runs 0 none, 1 heading in, 2 in orbit, 3 heading out. Calling this in any state but
// 0 starts the way out.
void orbit_toggle() {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    if (c->orbit_state != 0) {
        c->orbit_state = 3;
        c->steering = STEER_FOLLOW;
        c->target = c;
        // The old orbit_object is the centre to move away from, so it must be read before it is
        // replaced below. The way out ends 15000000 from it, on the craft's side.
        const Vec3 o = c->orbit_object ? c->orbit_object->position : Vec3{0, 0, 0};
        c->destination = toward(o, c->position, 15000000);
        c->orbit_object = c->selected;
        return;
    }
    if (!docking_range_check() || station_kind(c->selected) != STATION_KIND_PLANET) return;
    c->orbit_radius = 6000000;
    c->orbit_state = 1;
    c->steering = STEER_FOLLOW;
    c->speed_setting = 400;
    c->orbit_object = c->selected;
    c->target = c;
    c->control_bits |= CONTROL_AUTOPILOT;
    const Vec3 t = c->selected->position;
    const Vec3 d = vec3_unit30(vec3_minus(t, c->position));
    // The cross product is at right angles to the line of approach, so the craft aims for a point
    // beside the planet, 6000000 from its centre, and not at the planet. That lies outside the
    // 4500000 warning band.
    const Vec3 u = vec3_unit30(vec3_cross30(Z_AXIS, d));
    c->destination = vec3_plus(t, vec3_scaled30(u, 6000000));
}

// Completes the leg orbit_toggle began: state 1 becomes an established orbit, and any other state
// ends in no orbit. Craft with an index above 4 are ignored, and messages are for the commanded
// craft alone.
void orbit_state_update(WorldObject* object) {
    CraftRecord* c = craft_record_of(object);
    if (!c || c->craft_index > 4) return;
    const bool commanded = c == commanded_craft;
    if (c->orbit_state == 1) {
        c->orbit_state = 2;
        c->steering = STEER_FIXED_ORBIT;
        if (commanded) {
            crew_message_post(4, "ORBIT ESTABLISHED", nullptr, nullptr, 1000, 15, 0);
            sound_queue_voice("SBV26.WAV", 10000);
        }
    } else {
        c->orbit_state = 0;
        c->steering = STEER_FOLLOW;
        c->orbit_object = nullptr;
        if (commanded) crew_message_post(4, "WE HAVE LEFT ORBIT", nullptr, nullptr, 1000, 15, 0);
    }
}

void planetfall_start(const Vec3& t) {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    // The path starts 5500000 from the planet's centre on the side the craft came from, wherever
    // exactly it crossed the inner radius.
    const Vec3 s = toward(t, c->position, 5500000);
    c->departure_point = s;
    c->arrival_point = t;
    const Vec3 u = vec3_unit30(vec3_cross30(Z_AXIS, vec3_unit30(vec3_minus(t, s))));
    // The end point lies 5242880 from the centre at right angles to the start, so the craft sweeps
    // past the planet instead of diving into its middle.
    const Vec3 e = vec3_plus(t, vec3_scaled30(u, 5242880));
    auto_path_a = s;
    auto_path_b = e;
    const Vec3 q = vec3_minus(e, s);
    camera_anchor = {s.x + (q.x / 256 - 2 * c->radius), s.y + q.y / 256,
                     s.z + (q.z / 256 - 4 * c->radius)};
    object_place_facing(c, s, e);
    sequence_flight(c, s, e);
    auto_sequence = SEQUENCE_PLANETFALL;
    auto_sequence_countdown = 7000;
    c->weapons_armed = 1;
    static const char* const lines[] = {"PLANETFALL!", "EXPRESS ELEVATOR GOING DOWN!",
                                        "WHOAH, WHAT A RUSH!"};
    pilot_chatter(c, 3, lines, 68);
    motion_set_speed_fraction(c, SEQUENCE_SPEED);
}

void craft_enter_surface() {
    CraftRecord* c = commanded_craft;
    if (!c || !c->static_at || c->static_at->link_count < 1 || !c->static_at->links) return;
    pteForgetTerrain();
    Region* surface = region_load(c->static_at->links[0], 1);
    // Ground height is asked for after the surface has been loaded, since the craft is placed
    // 135000 above it, 15,000 feet at 9 units to the foot.
    const int32_t h = pteGroundHeight(Vec3{0, 0, 0});
    region_transfer(c, 1, Vec3{0, 0, h + 135000}, Vec3{1000, 0, h + 135000}, surface->parent,
                    surface);
    c->control_bits &= static_cast<uint8_t>(~(CONTROL_AUTOPILOT | CONTROL_AI_FULL));
    const int32_t vcrs = c->type ? c->type->vcrs : 0;
    c->cruise_speed = vcrs;
    // The product is formed in 64 bits so that a high cruise speed cannot overflow before the
    // division.
    motion_set_speed_fraction(c, static_cast<int32_t>(int64_t(vcrs) * 1000 / 32));
    sound_queue_voice("SBV6.WAV", 4000);
}

// Doubles as the request to leave: at 405000 or higher it starts the climb-out instead of
// reporting.
void altitude_report() {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    if (c->position.z < CLIMB_OUT_ALTITUDE)
        crew_message_post(commanded_pilot_speaker(), "WE ARE BELOW 45,000 FEET MSL", "BAT21.WAV",
                          nullptr, 1000, 15, 0);
    else
        planet_leave_start();
}

void planet_leave_start() {
    CraftRecord* c = commanded_craft;
    if (!c || !c->region) return;
    const Vec3 t = c->arrival_point, s = c->departure_point;
    // Retraces the planetfall line outward, from 4194304 to the stored departure point 5500000
    // from the centre, a path of 1305696.
    const Vec3 a = toward(t, s, 4194304);
    auto_path_a = a;
    auto_path_b = s;
    pteForgetTerrain();
    Region* from = c->region;
    // A region without a parent is kept, so the climb-out still runs within it.
    Region* parent = from->parent ? region_load(from->parent, 1) : from;
    region_transfer(c, 1, a, s, from, parent);
    static const char* const lines[] = {"SPACEBOUND, SPACEBOUND", "MAN, WHAT A RUSH"};
    pilot_chatter(c, 2, lines, 67);
    const Vec3 q = vec3_minus(s, a);
    camera_anchor = {a.x + (q.x / 10 - 2 * c->radius), a.y + q.y / 10,
                     a.z + (q.z / 10 - 4 * c->radius)};
    sequence_flight(c, a, s);
    auto_sequence = SEQUENCE_CLIMB_OUT;
    auto_sequence_countdown = 7000;
}

void destruction_camera_start() {
    view_set_external(3);
    // The camera jumps to half its distance, then backs off by a sixteenth of that per update.
    // From 3200 it goes to 1600 and gains 100 each time.
    camera_distance -= camera_distance / 2;
    camera_distance_step = camera_distance / 16;
    auto_sequence = SEQUENCE_DESTRUCTION;
    auto_sequence_countdown = 8000;
}

void command_return_to_ship() {
    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    // active 3 marks this sequence as already running, so repeated calls do not restart the 12000
    // countdown. auto_sequence_end resets it to 0.
    if (ship.active == 3) return;
    craft_take_command(CRAFT_CAPITAL_SHIP);
    view_set_external(7);
    auto_sequence = SEQUENCE_SHIP_LOST;
    auto_sequence_countdown = 12000;
    ship.active = 3;
}

void auto_sequence_update() {
    if (auto_sequence == SEQUENCE_NONE) return;
    // With nothing left to look at, the sequence ends at once, and its ending still does its work.
    if (!view_object) {
        auto_sequence_end();
        return;
    }
    const int32_t step = sim_step_ms;
    switch (auto_sequence) {
        case SEQUENCE_DEPARTURE:
            if (auto_sequence_countdown < 5000) {
                camera_yaw = camera_pitch = 0;
                view_side = 2;
            }
            break;
        case SEQUENCE_DESTRUCTION:
            camera_distance += camera_distance_step;
            // The camera starts to turn after the first 2000 of the 8000. Narrowing to 16 bits
            // lets the angles wrap round instead of growing.
            if (auto_sequence_countdown < 6000) {
                camera_yaw = static_cast<int16_t>(camera_yaw - 3 * step);
                camera_pitch = static_cast<int16_t>(camera_pitch - step);
            }
            break;
        case SEQUENCE_SHIP_LOST:
            camera_yaw = static_cast<int16_t>(camera_yaw - 3 * step);
            camera_pitch = static_cast<int16_t>(camera_pitch - step);
            break;
        default:
            break;
    }
    // A step longer than the time left ends the sequence in the same update, and the test above
    // zero keeps a spent countdown from ending it twice.
    if (auto_sequence_countdown > 0) {
        auto_sequence_countdown -= step;
        if (auto_sequence_countdown <= 0) auto_sequence_end();
    }
}

// Can be called before the time is up. The craft is fetched once at the start, so the endings work
// on the one commanded at that moment.
void auto_sequence_end() {
    auto_sequence_countdown = 0;
    CraftRecord* c = commanded_craft;
    switch (auto_sequence) {
        case SEQUENCE_PLANETFALL:
            craft_enter_surface();
            if (c) c->planetfall = 0;
            common_ending(c);
            break;
        case SEQUENCE_CLIMB_OUT:
            if (c) {
                // The craft is put exactly on the departure point, however far the flight got. At
                // 5500000 from the centre it is clear of the 4000000 inner radius, so planetfall
                // does not start again at once. The matrix holds its own copy of the position and
                // must be updated with it.
                c->position = c->departure_point;
                mat_set_column(c->orientation, 3, c->position.x, c->position.y, c->position.z);
                c->control_bits &= static_cast<uint8_t>(~(CONTROL_AUTOPILOT | CONTROL_AI_FULL));
                c->cruise_speed = c->type ? c->type->vmax : 0;
                c->planetfall = 0;
            }
            common_ending(c);
            break;
        case SEQUENCE_DEPARTURE:
            if (c) {
                if (gamer && gamer->game_mode == 21)
                    c->control_bits = 0;
                else
                    c->throttle = c->is_capital_ship ? 125 : 100;
            }
            common_ending(c);
            break;
        case SEQUENCE_DESTRUCTION:
            auto_sequence = SEQUENCE_NONE;
            // A craft with active 2 keeps that state; the others are marked inactive. Command then
            // passes to the capital ship if it is still active.
            if (c && c->active != 2) c->active = 0;
            if (craft_table[CRAFT_CAPITAL_SHIP].active == 1)
                craft_take_command(CRAFT_CAPITAL_SHIP);
            else
                crew_message_flush();
            break;
        case SEQUENCE_SHIP_LOST:
            auto_sequence = SEQUENCE_NONE;
            crew_message_flush();
            craft_table[CRAFT_CAPITAL_SHIP].active = 0;
            break;
        default:
            auto_sequence = SEQUENCE_NONE;
            break;
    }
}
