// The in-flight key commands: one dispatcher and its table. The pop-up
// menus and the cockpit hot spots post key codes into the same queue, so a
// menu choice runs exactly as its key.
#include "flight/flight_keys.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "computers/interface.h"
#include "core/debuglog.h"
#include "core/fixed.h"
#include "core/interrupts.h"
#include "core/keyboard.h"
#include "core/profiler.h"
#include "core/random.h"
#include "core/satdiv.h"
#include "flight/bridge_commands.h"
#include "flight/cockpit_panel.h"
#include "flight/contacts.h"
#include "flight/craft_orders.h"
#include "flight/crew_messages.h"
#include "flight/elapse.h"
#include "flight/flight_loop.h"
#include "flight/joystick_controls.h"
#include "flight/menu.h"
#include "flight/self_destruct.h"
#include "flight/tacscope.h"
#include "flight/tacscope_region.h"
#include "flight/weapon_groups.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly.h"
#include "gfx2d/screen.h"
#include "platform/files.h"
#include "platform/gkit.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/player_tick.h"
#include "player/probe_slot.h"
#include "player/security.h"
#include "player/setup_file.h"
#include "scene/draw_grp.h"
#include "scene/view.h"
#include "shell/handover.h"
#include "world/approach.h"
#include "world/command.h"
#include "world/dynobject.h"
#include "world/fighters.h"
#include "world/launch_dock.h"
#include "world/loadout.h"
#include "world/manoeuvre.h"
#include "world/missions.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/placement.h"
#include "world/region.h"
#include "world/routes.h"
#include "world/spawn.h"
#include "world/transfer.h"
#include "world/weapons.h"

namespace {

using Craft = CraftRecord;

// The displays, as display_focus names them.
constexpr uint8_t FOCUS_TACSCAN = 0, FOCUS_NID = 1, FOCUS_CVD = 2;
// CVD pages.
constexpr uint8_t CVD_TARGET_CAMERA = 1, CVD_WEAPONS = 2, CVD_PERSONNEL = 3, CVD_CRAFT = 4,
                  CVD_RADAR_MASK = 7;
constexpr uint8_t NID_MAP = 0, NID_WAYPOINTS = 1, NID_PROBES = 2;

// Ship systems (power consumers) the keys ask for.
constexpr int32_t SYSTEM_TACOPS = 4, SYSTEM_NAVIGATION = 6;
constexpr int32_t CHIEF_ENGINEER = 1;
constexpr int32_t FULL_THRUST_SCALE = 260;
constexpr int32_t DEBUG_INJURY = 40;
constexpr int32_t GAME_MODE_NO_TACOPS = 21;
constexpr int32_t RACE_SCRIPTED = 1, RACE_CAPTURED = 10;
constexpr int16_t CLASS_DEBRIS = 20, CLASS_TASK_FORCE = 26;
constexpr int16_t TYPE_FLAG_MISSILE = 0x4000;
constexpr int32_t PHOTO_LIMIT = 999;

// ------------------------------------------------------------------- helpers

void say(int32_t speaker, const char* text, const char* voice_a, const char* voice_b, int32_t ms,
         int32_t kind) {
    // Questions and the pause notice pass 0 ms and a kind of their own (1, 2 or 7); the plain
    // messages here pass a time and kind 0 or 4.
    crew_message_post(speaker, text, voice_a, voice_b, ms, 15, kind);
}

bool on_surface(const Craft& c) {
    return c.region && c.region->surface;
}

// An open debug log doubles as the switch for the debugging keys: their commands test this first
// and otherwise do nothing or act as an ordinary key.
bool debug_log_open() {
    return log_file != nullptr;
}

bool bridge_view() {
    return view_kind == VIEW_BRIDGE;
}

// Empties the pods from..to (within the ones the craft has); the contact
// list is rebuilt.
void pods_empty(Craft& c, int32_t from, int32_t to) {
    const int32_t pods = craft_pod_count(&c);
    // The second bound keeps craft with few pods inside their own set: a range of 1 to 8 on a
    // craft with three pods empties pods 1 and 2.
    for (int32_t t = from; t <= to && t < pods; ++t) weapon_pod_empty(c.pods[t]);
    contact_count = -1;
}

bool weapons_page_focused(const Craft& c) {
    return c.cvd_page == CVD_WEAPONS && c.display_focus == FOCUS_CVD;
}

// Remembers page and focus and shows the Weapons page with the focus.
void weapons_page_show(Craft& c) {
    // Callers test weapons_page_focused first. Called with the page already in focus, this would
    // save the Weapons page as the one to go back to and lose the real one.
    c.cvd_saved_page = c.cvd_page;
    c.saved_focus = c.display_focus;
    c.cvd_page = CVD_WEAPONS;
    c.display_focus = FOCUS_CVD;
}

void screen_switch(uint16_t screen, bool clear_param) {
    // A screen reads its parameter from this shared text, so a leftover from an earlier switch is
    // wiped here. A caller that has just written the text passes false.
    if (clear_param) screen_param_text[0] = 0;
    state_previous = SCREEN_FLIGHT;
    state_current = screen;
}

void throttle_step(Craft& c, int32_t d) {
    // The throttle may go below zero; only the ends of the 32-bit range stop it.
    c.throttle = sat_s32(int64_t(c.throttle) + d);
}

// -------------------------------------------------------------- the commands

void key_escape(Craft&) {
    command_menu_toggle();
}

void key_throttle_down(Craft& c) {
    throttle_step(c, -1);
}

void key_throttle_up(Craft& c) {
    throttle_step(c, 1);
}

void key_backspace(Craft& c) {
    if (c.weapons_armed) weapon_group_next();
}

void key_w(Craft& c) {
    if (c.is_shuttle) return;
    if (c.weapons_armed) {
        // Disarming also empties every pod the craft has up to number 8, so target assignments do
        // not survive to the next arming.
        c.weapons_armed = 0;
        pods_empty(c, 0, 8);
        return;
    }
    // The announcement speaks only while the flag is clear, so it sets it.
    weapons_activate(&c);
    weapon_group_next();
}

void key_e(Craft& c) {
    c.jammer = c.jammer ? 0 : 1;
    if (c.jammer && c.is_capital_ship)
        say(8, "E.M.D. JAMMER ACTIVATED", "SBV86STO.WAV", nullptr, 500, 4);
}

void key_r(Craft& c) {
    // Steps 0 to 1, 1 to 2 and 2 back to 1, so this key does not return the mode to 0.
    c.sensor_mode = uint8_t(c.sensor_mode + 1 == 3 ? 1 : c.sensor_mode + 1);
}

void key_t(Craft& c) {
    if (c.tractor_target) {
        tractor_disengage(&c);
        return;
    }
    tractor_engage(&c);
    // tractor_engage reports through tractor_target, so success is read from there. A beam that
    // holds switches the cloak off, and key_shift_c refuses the cloak while a beam is on; together
    // they keep the two from running at once.
    if (c.tractor_target)
        cloak_deactivate();
    else if (c.is_capital_ship && crew_on_station(gamer, CHIEF_ENGINEER))
        say(0, "CANNOT ACTIVATE TRACTOR BEAM", nullptr, nullptr, 250, 0);
}

void key_i(Craft& c) {
    // From the TACSCAN or the NID the key brings the target camera up on the CVD but leaves the
    // focus where it was. With the CVD in focus it changes a detail of the page shown there
    // instead.
    if (c.display_focus == FOCUS_TACSCAN || c.display_focus == FOCUS_NID) {
        c.cvd_page = CVD_TARGET_CAMERA;
        c.cvd_saved_page = CVD_TARGET_CAMERA;
        c.cvd_on = 1;
        player_missile = nullptr;
        return;
    }
    if (c.display_focus != FOCUS_CVD) return;
    if (c.cvd_page == CVD_PERSONNEL) {
        c.face_flag = c.face_flag ? 0 : 1;
        if (c.face_flag) c.nid_on = 1;
    } else if (c.cvd_page == CVD_WEAPONS) {
        c.weapon_name_flag = c.weapon_name_flag ? 0 : 1;
    }
}

void key_o(Craft& c) {
    if (on_surface(c)) altitude_report();
}

void key_p(Craft& c) {
    if (!c.is_capital_ship) return;
    c.pta = c.pta ? 0 : 1;
    if (!c.pta) return;
    weapons_activate(&c);
    say(8, "P.T.A. SYSTEM ACTIVATED", "SBV87PTO.WAV", nullptr, 500, 4);
    weapon_group_next();
}

void key_shields_down(Craft&) {
    shield_set(SHIELD_DOWN, 0);
}
void key_shields_up(Craft&) {
    shield_set(SHIELD_UP, 0);
}
void key_shields_off(Craft&) {
    shield_set(SHIELD_OFF, 0);
}
void key_shields_full(Craft&) {
    shield_set(SHIELD_FULL, 0);
}

void key_enter(Craft&) {
    // Only a request bit is set; or-ing it in lets guns and hardpoint be asked for in the same
    // frame.
    launch_request |= LAUNCH_GUNS;
}

void key_space(Craft&) {
    launch_request |= LAUNCH_HARDPOINT;
}

void key_a(Craft& c) {
    // A craft with an orbit state set ignores the key, both for switching the autopilot on and for
    // switching it off.
    if (c.orbit_state != 0) return;
    if (c.control_bits & CONTROL_AUTOPILOT) {
        // Both bits go together, so full AI control is not left set without the autopilot it
        // depends on.
        c.control_bits &= uint8_t(~(CONTROL_AUTOPILOT | CONTROL_AI_FULL));
        return;
    }
    engines_start(&c);
    // engines_start does nothing for a craft that cannot run, for instance one without fuel, so
    // the drive is checked before control is handed over.
    if (!c.drive_running) return;
    c.control_bits |= CONTROL_AUTOPILOT;
    if (c.steering == 0) c.steering = 1;
}

void key_s(Craft& c) {
    // The lock needs a selected object to be set, but a second press releases it in either case.
    c.scan_lock = (!c.scan_lock && c.selected) ? 1 : 0;
}

// Set by a command that ends the call in one of its branches.
bool call_ends = false;

// D ends the call once it shows the Weapons page, so that the next frame
// shows the page before further keys act.
void key_d(Craft& c) {
    if (!c.is_capital_ship) return;
    weapons_activate(&c);
    if (weapons_page_focused(c)) {
        cvd_page_restore();
        return;
    }
    const int32_t pods = craft_pod_count(&c);
    // Gives the selected object to the first free pod from 1 upward; pod 0 is left out because
    // key_shift_w fills it. With pods 1 and 2 taken, the object goes to pod 3.
    for (int32_t t = 1; t <= 8 && t < pods; ++t) {
        if (c.pods[t].object) continue;
        c.pods[t].object = c.selected;
        weapons_page_show(c);
        call_ends = true;
        return;
    }
    // Reached when there is no free pod: the lock is dropped, the contact list is marked for
    // rebuilding and the target selection is asked to choose again.
    c.scan_lock = 0;
    contact_count = -1;
    target_select(0);
}

// Declared ahead because key_f falls back on it when the craft has no target yet.
void key_shift_f(Craft& c);

void key_f(Craft& c) {
    // With a target set, the key switches steering off and on and keeps the target. Without one it
    // takes the selected object, as Shift+F does.
    if (c.steer_to_target) {
        c.steer_to_target = 0;
        return;
    }
    if (c.target)
        c.steer_to_target = 1;
    else
        key_shift_f(c);
}

void key_g(Craft& c) {
    if (c.display_focus == FOCUS_CVD && c.cvd_page == CVD_PERSONNEL && c.is_capital_ship) {
        c.cvd_on = 1;
        // The comma and full stop keys move cvd_item without limits, so it is checked here before
        // it indexes the nine rows below.
        if (c.cvd_item < 0 || c.cvd_item > 8) return;
        // The officers' rows of the Personnel page, by roster place.
        static const int32_t officer_rows[9] = {0, 2, 4, 3, 5, 8, 6, 7, 1};
        // Place -1 means no crew member. It remains for any other person class and for row 8 of
        // class 1, which has only eight rows; officer row 1, by contrast, gives place 2.
        int32_t place = -1;
        if (c.cvd_person_class == 0)
            place = officer_rows[c.cvd_item];
        else if (c.cvd_person_class == 1 && c.cvd_item < 8)
            place = pilot_place(c.cvd_item);
        if (CrewMember* m = place >= 0 ? crew_member(gamer, place) : nullptr)
            m->log_only = m->log_only ? 0 : 1;
        return;
    }
    if (c.cvd_page == CVD_RADAR_MASK) {
        cvd_page_restore();
        return;
    }
    c.cvd_on = 1;
    c.cvd_page = CVD_RADAR_MASK;
    // Only the focus is saved here. cvd_saved_page keeps the page recorded earlier, so the Radar
    // Mask page does not become the page to go back to.
    c.saved_focus = c.display_focus;
    c.display_focus = FOCUS_CVD;
}

void key_h(Craft&) {
    target_select_nearest_hostile(0);
}
void key_b(Craft&) {
    target_select_nearest_hostile(3);
}
void key_n(Craft&) {
    target_select_nearest_hostile(2);
}

void key_j(Craft& c) {
    c.nid_on = 1;
    c.saved_focus = FOCUS_NID;
    // The first press moves the focus to the NID and later presses turn its pages. The page number
    // is only counted up here; nid_pages_choose corrects it and writes it back.
    if (c.display_focus == FOCUS_NID) {
        ++c.nid_page;
        c.nid_mark = 0;
        c.nid_item = 0;
    } else {
        c.display_focus = FOCUS_NID;
    }
}

void key_k(Craft& c) {
    c.tacscan_on = 1;
    c.saved_focus = FOCUS_TACSCAN;
    if (c.display_focus != FOCUS_TACSCAN) {
        c.display_focus = FOCUS_TACSCAN;
        return;
    }
    // Over a surface the mode alternates between 1 and 2. Elsewhere it stays as it is, and the
    // capital ship is put back to 0 in either place.
    if (on_surface(c)) {
        c.tacscan_mode = uint8_t(c.tacscan_mode + 1 > 2 ? 1 : c.tacscan_mode + 1);
        contact_count = -1;
    }
    if (c.is_capital_ship) c.tacscan_mode = 0;
}

void key_l(Craft& c) {
    c.cvd_on = 1;
    c.saved_focus = FOCUS_CVD;
    // Works like key_j for the CVD, and also records each page turned to as the one to go back to.
    // The row and person class start at 0 because they belong to the page just left.
    if (c.display_focus == FOCUS_CVD) {
        c.cvd_person_class = 0;
        c.cvd_item = 0;
        ++c.cvd_page;
        c.cvd_saved_page = c.cvd_page;
    } else {
        c.display_focus = FOCUS_CVD;
    }
}

void key_gun_power_down(Craft& c) {
    // The gun and P.T.A. power keys keep their levels within 0 to 10 and ignore presses at either
    // end.
    if (c.gun_power > 0) --c.gun_power;
}
void key_gun_power_up(Craft& c) {
    if (c.gun_power < 10) ++c.gun_power;
}
void key_pta_power_down(Craft& c) {
    if (c.pta_power > 0) --c.pta_power;
}
void key_pta_power_up(Craft& c) {
    if (c.pta_power < 10) ++c.pta_power;
}

void key_backslash(Craft& c) {
    if (!c.is_capital_ship) c.glass_panel = c.glass_panel ? 0 : 1;
}

void key_z(Craft& c) {
    // The zoom stays within 10 to 26: this key stops at the lower end and key_shift_z at the
    // upper.
    if (c.map_zoom > 10) --c.map_zoom;
}
void key_shift_z(Craft& c) {
    if (c.map_zoom < 26) ++c.map_zoom;
}

void key_x(Craft& c) {
    c.target = nullptr;
    const int32_t pods = craft_pod_count(&c);
    if (pods >= 1) c.pods[0].object = nullptr;
    if (c.is_capital_ship) {
        // The pods are compared with the selected object, so this has to come before the selection
        // is cleared below. Every capital ship pod that holds the object is emptied, not just the
        // first.
        for (int32_t t = 0; t <= 8 && t < pods; ++t) {
            if (c.pods[t].object != c.selected) continue;
            weapon_pod_empty(c.pods[t]);
            contact_count = -1;
        }
    }
    // With the lock on, the first press only releases it and keeps the selection; a second press
    // clears the selection.
    if (c.scan_lock)
        c.scan_lock = 0;
    else
        c.selected = nullptr;
}

void key_c(Craft& c) {
    say(3, c.selected ? "NO RESPONSE" : "OPEN A CHANNEL TO WHO?", nullptr, nullptr, 1000, 0);
}

void key_v(Craft& c) {
    c.lift = c.lift ? 0 : 1;
    if (!c.lift) return;
    c.bay_value1091 = 0;
    c.bay_value1095 = 0;
    // The commanded velocity starts as the present one, so switching lift on asks for no change of
    // motion by itself. Lift and the alternative control mode exclude each other; key_scroll_lock
    // clears lift in the same way.
    c.command_vec = c.velocity;
    c.alt_control_mode = 0;
}

void key_m(Craft&) {
    target_select_nearest_hostile(0);
}

void key_comma(Craft& c) {
    // The key acts on whichever display has the focus: it steps through targets, or through the
    // rows of a list page. The row numbers are not limited here, so code that indexes with them
    // checks the range.
    switch (c.display_focus) {
        case FOCUS_TACSCAN:
            target_select(1);
            return;
        case FOCUS_NID:
            if (c.nid_page == NID_WAYPOINTS)
                --c.nid_item;
            else
                target_select(1);
            return;
        case FOCUS_CVD:
            if (c.cvd_page == CVD_TARGET_CAMERA) target_select(1);
            --c.cvd_item;
            return;
        default:
            return;
    }
}

void key_full_stop(Craft& c) {
    switch (c.display_focus) {
        case FOCUS_TACSCAN:
            target_select(2);
            return;
        case FOCUS_NID:
            if (c.nid_page == NID_WAYPOINTS)
                ++c.nid_item;
            else
                target_select(2);
            return;
        case FOCUS_CVD:
            if (c.cvd_page == CVD_TARGET_CAMERA)
                target_select(2);
            else
                ++c.cvd_item;
            return;
        default:
            return;
    }
}

void key_slash(Craft&) {
    target_select_ahead();
}

void key_caps_lock(Craft&) {
    hires = hires ? 0 : 1;
    palette_fade_out();
    enter_graph_mode();
    init_graph_mode();
}

void key_f1(Craft&) {
    view_select(1);
}
void key_f2(Craft&) {
    view_select(2);
}
void key_f3(Craft&) {
    view_select(3);
}
void key_f4(Craft&) {
    view_select(4);
}
void key_f5(Craft&) {
    view_set_external(0);
}
void key_f6(Craft&) {
    view_set_external(2);
}
void key_f7(Craft&) {
    view_set_external(3);
}
void key_f8(Craft&) {
    view_set_external(1);
}
void key_f9(Craft&) {
    view_set_external(4);
}
void key_f10(Craft&) {
    view_set_external(5);
}

void key_num_lock(Craft&) {
    if (debug_log_open()) profile_toggle();
}

void key_scroll_lock(Craft& c) {
    // Only the capital ship with camera_seat 0 has this mode. control_update uses it to turn pitch
    // and roll input into the view pan.
    if (!c.is_capital_ship || c.camera_seat != 0) return;
    c.alt_control_mode = c.alt_control_mode ? 0 : 1;
    if (c.alt_control_mode) c.lift = 0;
}

void key_keypad_5(Craft&) {
    // Two radii from the object, with both angles at zero. The same key held down also levels the
    // craft in control_update, but only while the external camera is off.
    camera_distance = 2000;
    camera_yaw = 0;
    camera_pitch = 0;
}

void key_shift_w(Craft& c) {
    if (c.is_capital_ship) weapons_activate(&c);
    // Set directly, so a craft other than the capital ship is armed without the call to
    // weapons_activate.
    c.weapons_armed = 1;
    if (weapons_page_focused(c)) {
        cvd_page_restore();
        return;
    }
    weapons_page_show(c);
    // A craft without pods still gets the page, but there is no pod 0 to take the selected object.
    if (craft_pod_count(&c) >= 1) {
        c.pods[0].object = c.selected;
        c.pods[0].slot = WEAPON_POD_NO_SLOT;
    }
}

void key_shift_e(Craft& c) {
    if (c.drive_running)
        engines_stop(&c);
    else
        engines_start(&c);
}

void key_shift_r(Craft& c) {
    if (!c.is_capital_ship) return;
    // The two reactor calls take no craft: reactor_start works on the commanded craft, which is
    // the one flight_keys passes in here.
    if (c.reactor_online)
        reactor_shutdown();
    else
        reactor_start();
}

void key_shift_i(Craft& c) {
    c.face_flag = c.face_flag ? 0 : 1;
    say(0, c.face_flag ? "CREWPERSON SHOWN" : "CREWPERSON HIDDEN", "BAT23.WAV", nullptr, 1000, 4);
}

void key_shift_a(Craft& c) {
    c.control_bits ^= CONTROL_AI_FULL;
    // Full AI control brings the autopilot with it. Switching full control off again leaves the
    // autopilot on, and key_a then turns that off.
    if (c.control_bits & CONTROL_AI_FULL) c.control_bits |= CONTROL_AUTOPILOT;
}

void key_shift_f(Craft& c) {
    WorldObject* t = c.selected;
    // The target is replaced even when nothing is selected, so the command then clears the old
    // target and stops there.
    c.target = t;
    if (!t) return;
    c.steer_to_target = 1;
    if (c.steering == 0) c.steering = 1;
    if (!object_is_planet_or_station(t)) {
        c.manoeuvre = MANOEUVRE_PURE_PURSUE;
        return;
    }
    // A planet or station is not approached through its centre. The destination lies 8000000 units
    // to the side the nose already points to: with the nose a little to the right of the planet,
    // the point is on its right.
    const Vec3 u = vec3_unit30(vec3_minus(t->position, c.position));
    Vec3 forward, w;
    mat_get_column(forward, c.orientation, 0);
    // Halved so the difference of two unit vectors cannot overflow.
    vec_normalize30(w, forward.x / 2 - u.x / 2, forward.y / 2 - u.y / 2, forward.z / 2 - u.z / 2);
    // Flying straight at the centre: approach along the sideways axis.
    if (w.x == 0 && w.y == 0 && w.z == 0) mat_get_column(w, c.orientation, 1);
    const Vec3 offset = vec3_scaled30(w, 8000000);
    c.destination =
        Vec3{sat_s32(int64_t(t->position.x) + offset.x), sat_s32(int64_t(t->position.y) + offset.y),
             sat_s32(int64_t(t->position.z) + offset.z)};
    // From 20000000 units outward the craft first travels to the point; nearer than that it goes
    // straight into the orbit manoeuvre.
    c.manoeuvre = vec_distance(c.position, t->position) < 20000000 ? MANOEUVRE_ENTER_ORBIT
                                                                   : MANOEUVRE_NAVDELAY;
}

// The first free photo name from photo_number upward; false when all are
// taken.
bool photo_name(char* path, size_t size) {
    // photo_number keeps its value between calls, so the next photo resumes the search instead of
    // starting at 000. The last name tried is PHOTO998.
    for (; photo_number < PHOTO_LIMIT; ++photo_number) {
        std::snprintf(path, size, ".\\PICS\\PHOTO%03d.PCX", int(photo_number));
        if (!plat_file_exists(path)) return true;
    }
    return false;
}

void key_shift_g(Craft&) {
    if (!plat_dir_exists(".\\PICS")) return;
    char path[32];
    if (photo_name(path, sizeof path)) gk_pcx_make(0, screen_width - 1, 0, screen_height - 1, path);
    // Throws away the key codes waiting in the queue once the picture is done, so they do not run
    // as commands afterwards.
    while (key_queue_pop() != 0) {
    }
}

void key_shift_h(Craft& c) {
    c.bridge_readout = uint8_t((c.bridge_readout + 1) % 8);
}

void key_shift_j(Craft&) {
    joystick_calibrate();
}

void key_match_speed(Craft& c) {
    const DynObject* t = as_dynamic(c.selected);
    // Objects that are not dynamic have no velocity to match, and an anomaly is refused, so the
    // throttle stays as it was.
    if (!t || t->anomaly) return;
    const Vec3& v = t->velocity;
    // One square can reach 2^62 and three of them 3 x 2^62, which is too much for a signed 64-bit
    // sum but fits an unsigned one.
    const uint64_t sq =
        uint64_t(int64_t(v.x) * v.x) + uint64_t(int64_t(v.y) * v.y) + uint64_t(int64_t(v.z) * v.z);
    // A speed of 26000 gives a throttle of 100. Only the speed is matched; the direction of flight
    // is left alone.
    c.throttle = int32_t(isqrt64(sq) / FULL_THRUST_SCALE);
}

void key_shift_x(Craft& c) {
    if (!c.is_capital_ship) return;
    // Pod 0 is spared, unlike in key_w, which empties it along with the others.
    pods_empty(c, 1, 8);
    if (weapons_page_focused(c)) cvd_page_restore();
}

void key_shift_c(Craft& c) {
    if (!c.is_capital_ship) return;
    if (capital_ship().cloak_level > 0)
        cloak_deactivate();
    else if (c.tractor_target)
        say(0, "CANNOT ACTIVATE CLOAK WITH TRACTOR BEAM ENGAGED", nullptr, nullptr, 250, 0);
    else
        cloak_activate();
}

void key_shift_m(Craft&) {
    missile_camera = missile_camera ? 0 : 1;
}

// The Craft page's step of the capital ship (cvd_page 4), shared by Shift+,
// and Shift+.: an interceptor that is not deployed changes its mission.
void cvd_class_step(Craft& c, int32_t d) {
    if (c.is_capital_ship && c.cvd_page == CVD_CRAFT) {
        // The row is checked before it indexes the four interceptors. State 10 is the one in which
        // the mission can no longer be changed from here.
        if (c.cvd_item >= 0 && c.cvd_item < 4 && gamer &&
            gamer->interceptors[c.cvd_item].state != 10) {
            if (d < 0)
                interceptor_mission_prev(c.cvd_item);
            else
                interceptor_mission_next(c.cvd_item);
        }
        return;
    }
    if (c.cvd_page == CVD_TARGET_CAMERA) target_select(3);
    // The person class is only moved by the step here, and the row goes back to 0 because it
    // belonged to the previous class.
    c.cvd_person_class = int8_t(c.cvd_person_class + d);
    c.cvd_item = 0;
}

void class_step(Craft& c, int32_t d) {
    switch (c.display_focus) {
        case FOCUS_TACSCAN:
            target_select(3);
            cvd_class_step(c, d);
            return;
        case FOCUS_NID:
            // The waypoint and probe pages are lists, so the key moves their row; on the map page
            // it acts as it does for the TACSCAN.
            if (c.nid_page != NID_MAP) {
                c.nid_item = int8_t(c.nid_item + d);
                return;
            }
            target_select(3);
            cvd_class_step(c, d);
            return;
        case FOCUS_CVD:
            cvd_class_step(c, d);
            return;
        default:
            return;
    }
}

void key_shift_comma(Craft& c) {
    class_step(c, -1);
}
void key_shift_full_stop(Craft& c) {
    class_step(c, 1);
}

void key_shift_slash(Craft& c) {
    if (!c.is_capital_ship || c.nid_page != NID_PROBES) return;
    // nid_item moves freely with the list keys, so it is checked against the number of slots
    // before it is used.
    if (c.nid_item < 0 || c.nid_item >= PROBE_SLOT_COUNT) return;
    ProbeSlot& s = c.probes[c.nid_item];
    // The setting runs 0, 1, 2 and back to 0, and a slot without a probe is left alone.
    if (s.probe) s.silenced = int16_t(s.silenced >= 2 ? 0 : s.silenced + 1);
}

void key_shift_caps_lock(Craft&) {
    fps_readout = fps_readout ? 0 : 1;
}

void key_alt_q(Craft&) {
    // This only asks. The answer arrives as a later key, which flight_keys passes to prompt_answer
    // while pending_prompt is set.
    say(0, "GO OFF-DUTY (Y/N)?", "BAT21.WAV", "BAT22.WAV", 0, 1);
}

void key_alt_e(Craft&) {
    if (bridge_view()) screen_switch(SCREEN_LOGISTIX, false);
}

void key_alt_r(Craft&) {
    screen_switch(SCREEN_ROSTER, true);
}

void key_alt_t(Craft&) {
    if (!bridge_view()) return;
    // The tactical computer stays closed only while a self-destruct countdown runs with automatic
    // evacuation; during a manual one it still opens.
    if (self_destruct_ms != 0 && evacuation_automatic) {
        say(0, "EVACUATION IS IN PROGRESS", nullptr, nullptr, 250, 0);
        return;
    }
    screen_switch(SCREEN_TACTICAL, false);
    say(8, "ACTIVATING TACTICAL COMPUTER", "SBV88DTO.WAV", nullptr, 500, 4);
}

void key_alt_y(Craft&) {
    if (debug_log_open()) keyboard_close();
}

void key_alt_o(Craft&) {
    state_previous = SCREEN_FLIGHT;
    // The configuration screen runs inside this call and not through state_current, so the hold is
    // set around it and released on return.
    tick_hold = 1;
    enter_config_screen();
    tick_hold = 0;
}

void injure_seat(Craft& c, bool copilot) {
    if (!debug_log_open() || !c.is_interceptor || !gamer) return;
    const int32_t n = c.craft_index - CRAFT_IC1;
    // An interceptor's craft index becomes a number from 0 to 3 here, the form in which the roster
    // searches take it.
    if (n < 0 || n > 3) return;
    const int32_t slot =
        copilot ? copilot_find_for_interceptor(gamer, n) : pilot_find_for_interceptor(gamer, n);
    // 255 is the search's answer for a seat with nobody in it.
    if (slot == 255) return;
    if (CrewMember* m = crew_member(gamer, pilot_place(slot))) m->injure(DEBUG_INJURY);
}

void key_alt_p(Craft& c) {
    injure_seat(c, false);
}
void key_ctrl_p(Craft& c) {
    injure_seat(c, true);
}

void key_alt_s(Craft& c) {
    if (setup_options[SETUP_GAME_MODE] == GAME_MODE_NO_TACOPS) return;
    // Only the capital ship has to find power for the TACOPS computer; other craft go straight to
    // the display without a message.
    if (c.is_capital_ship) {
        if (!craft_power_available(&c, SYSTEM_TACOPS, 5)) {
            say(8, "TACOPS COMPUTER IS OFF-LINE", "SBV88BTO.WAV", nullptr, 500, 4);
            return;
        }
        say(8, "ACTIVATING TACOPS COMPUTER", "SBV88CTO.WAV", nullptr, 500, 4);
    }
    tacscope_toggle();
}

void key_alt_f(Craft& c) {
    if (!debug_log_open()) return;
    DynObject* t = as_dynamic(c.selected);
    if (!t) return;
    dynamic_swap(t, &c);
    contact_count = -1;
    // The selection pointed at the object that has just been swapped with the craft, so it is
    // dropped together with the contact list.
    c.selected = nullptr;
}

void key_alt_h(Craft&) {
    nav_engage_destination();
}

void key_alt_j(Craft& c) {
    c.nid_on = c.nid_on ? 0 : 1;
}
void key_alt_k(Craft& c) {
    c.tacscan_on = c.tacscan_on ? 0 : 1;
}
void key_alt_l(Craft& c) {
    c.cvd_on = c.cvd_on ? 0 : 1;
}

void key_alt_x(Craft& c) {
    if (!debug_log_open()) return;
    // With an object in view that object is destroyed; with none the player is reprimanded
    // instead.
    if (view_object)
        dynamic_destroy(view_object, &c, 1);
    else if (gamer)
        player_reprimand(gamer);
}

void key_alt_c(Craft&) {
    screen_switch(SCREEN_COMMLINK, true);
}

void key_alt_n(Craft& c) {
    if (!bridge_view()) return;
    if (craft_power_available(&c, SYSTEM_NAVIGATION, 5)) {
        // The screen is told which region to show through the parameter text, so it is written
        // before the switch, which is asked not to clear it.
        std::snprintf(screen_param_text, SCREEN_PARAM_SIZE, "%s",
                      strip_trailing_z(c.region ? c.region->name : nullptr));
        screen_switch(SCREEN_NAVITRON, false);
        return;
    }
    say(4, "INSUFFICIENT POWER FOR NAVITRON", nullptr, nullptr, 1000, 4);
    say(4, "NAVIGATION SYSTEMS NEED 5 UNITS", nullptr, nullptr, 1000, 4);
}

void key_alt_m(Craft&) {
    screen_switch(SCREEN_MISSION_CONTROL, true);
}

void key_alt_slash(Craft& c) {
    DynObject* t = as_dynamic(c.selected);
    if (!t) return;
    t->race = RACE_CAPTURED;
    // Released, not only forgotten, so the route's count stays right.
    if (t->route) route_release(t->route);
    t->route = nullptr;
    t->route_hop = 0;
    // The object now follows this craft and also has it as its target; the contact list is rebuilt
    // because the object's race has changed.
    t->leader = &c;
    t->target = &c;
    contact_count = -1;
}

void key_alt_caps_lock(Craft&) {
    span_copy_full = span_copy_full ? 0 : 1;
    gl_save_background();
}

void take_command(int32_t n) {
    craft_take_command(n);
}
void key_alt_f1(Craft&) {
    take_command(1);
}
void key_alt_f2(Craft&) {
    take_command(2);
}
void key_alt_f3(Craft&) {
    take_command(3);
}
void key_alt_f4(Craft&) {
    take_command(4);
}
void key_alt_f5(Craft&) {
    craft_button(0);
}
void key_alt_f6(Craft&) {
    craft_button(1);
}
void key_alt_f7(Craft&) {
    craft_button(2);
}
void key_alt_f8(Craft&) {
    craft_button(3);
}
void key_alt_f10(Craft&) {
    take_command(CRAFT_CAPITAL_SHIP);
}

void key_alt_f9(Craft& c) {
    c.nid_page = NID_PROBES;
    probe_launch();
}

// The station of station-table entry 0 in its region.
bool station_zero_found() {
    if (!station_table || station_count <= 0) return false;
    const StationRef& s = station_table[0];
    // Each index is checked against its table, so a station entry without a valid region counts as
    // not found.
    if (!region_table || s.region_index < 0 || s.region_index >= region_count) return false;
    for (WorldObject* o = region_table[s.region_index].objects; o; o = o->next) {
        const DynObject* d = as_dynamic(o);
        // An object is known by its id, or by second_id when the id is 0.
        if (d && (d->id != 0 ? d->id : d->second_id) == s.object_id) return true;
    }
    return false;
}

void key_shift_alt_i(Craft& c) {
    // Without the debug log this key does the same as H.
    if (!debug_log_open()) {
        key_h(c);
        return;
    }
    DynObject* t = as_dynamic(c.selected);
    if (t && t->type && t->type->type_class == CLASS_TASK_FORCE && station_zero_found())
        ruzori_report_task_force(t);
}

void key_shift_alt_p(Craft&) {
    perspective_on = perspective_on ? 0 : 1;
    say(0, perspective_on ? "PERSPECTIVE MAPPING ON" : "PERSPECTIVE MAPPING OFF", nullptr, nullptr,
        1000, 4);
}

void key_shift_alt_s(Craft&) {
    if (debug_log_open()) game_paused = game_paused ? 0 : 1;
}

void key_shift_alt_d(Craft& c) {
    if (!debug_log_open() || !c.region) return;
    // Collected first: destroying throws off pods that join the list.
    std::vector<WorldObject*> doomed;
    for (WorldObject* o = c.region->objects; o; o = o->next) {
        const DynObject* d = as_dynamic(o);
        // Passes over objects that are not dynamic or have no type, the commanded craft itself and
        // whatever is already being destroyed.
        if (!d || d == &c || d->destruction != DESTRUCTION_INTACT || !d->type) continue;
        const bool debris = d->type->type_class == CLASS_DEBRIS;
        // Missiles the commanded craft launched are spared; those of every other launcher go.
        const bool foreign_missile = (d->type->flags & TYPE_FLAG_MISSILE) && d->launcher != &c;
        if (debris || foreign_missile) doomed.push_back(o);
    }
    for (WorldObject* o : doomed) dynamic_destroy(o, &c, 1);
    contact_count = -1;
}

void debug_wing(Craft& c, int32_t race) {
    if (!debug_log_open() || !c.region) return;
    // One to three craft: the remainder is 0, 1 or 2.
    const int32_t count = 1 + game_rand() % 3;
    const int32_t type = instant_random_wing_type(11);
    const WorldObject* centre = view_object ? view_object : &c;
    // At least 1, so that the shell below has some depth even round an object without a radius. A
    // radius of 2000 places the wing between 100000 and 1000000 units away.
    const int32_t r = std::max<int32_t>(centre->radius, 1);
    Vec3 offset;
    random_vector_in_shell(&offset, sat_s32(int64_t(r) * 50), sat_s32(int64_t(r) * 500), 100);
    const Vec3 at{sat_s32(int64_t(centre->position.x) + offset.x),
                  sat_s32(int64_t(centre->position.y) + offset.y),
                  sat_s32(int64_t(centre->position.z) + offset.z)};
    instant_create_wing(c.region, race, 0, count, at, c.position, type, nullptr);
}

void key_shift_alt_g(Craft& c) {
    debug_wing(c, RACE_SCRIPTED);
}
void key_shift_alt_h(Craft& c) {
    debug_wing(c, RACE_CAPTURED);
}

void key_shift_alt_j(Craft&) {
    nav_jump_to_target();
}

void key_shift_alt_m(Craft&) {
    planet_draw_direct = planet_draw_direct ? 0 : 1;
}

void key_ctrl_q(Craft&) {
    visibility_increase();
}
void key_ctrl_w(Craft&) {
    visibility_decrease();
}

void key_ctrl_e(Craft& c) {
    if (c.anomaly) return;
    if (!c.is_capital_ship) {
        dynamic_destroy(&c, nullptr, 1);
        // Any craft but the capital ship is destroyed at once, with no countdown and no question.
        return;
    }
    if (auto_sequence != 0) return;
    // With more than 5000 ms left the same key calls the countdown and the evacuation off. In the
    // last 5000 ms it does nothing, so the destruction can no longer be stopped.
    if (self_destruct_ms > 5000) {
        if (gamer) evacuation_cancel(gamer);
        self_destruct_ms = 0;
        return;
    }
    if (self_destruct_ms != 0) return;
    if (!bridge_view()) view_select(1);
    say(0, "AUTO OR MANUAL EVACUATION (A/M)?", "BAT21.WAV", "BAT22.WAV", 0, 7);
}

void key_ctrl_a(Craft&) {
    if (!debug_log_open()) return;
    // Runs 0, 1, 2, 3 and back to 0. key_ctrl_shift_a counts the other way and returns to 0 after
    // -3, so from 2 it goes to 1.
    time_compression = int8_t(time_compression + 1 > 3 ? 0 : time_compression + 1);
}

void key_ctrl_shift_a(Craft&) {
    if (!debug_log_open()) return;
    time_compression = int8_t(time_compression - 1 < -3 ? 0 : time_compression - 1);
}

void key_ctrl_s(Craft&) {
    tow_request();
}

void key_ctrl_d(Craft&) {
    docking_request();
}

void key_ctrl_f1(Craft&) {
    view_select_camera(3);
}
void key_ctrl_f2(Craft&) {
    view_select_camera(2);
}
void key_ctrl_f3(Craft&) {
    view_select_camera(1);
}
void key_ctrl_f5(Craft&) {
    atv_button(0);
}
void key_ctrl_f6(Craft&) {
    atv_button(1);
}
void key_ctrl_f7(Craft&) {
    atv_button(2);
}
void key_ctrl_f8(Craft&) {
    atv_button(3);
}

void key_pause(Craft&) {
    panel_view = -1;
    say(0, "PAUSED...", nullptr, nullptr, 0, 2);
}

// The scenario message is due at the next update.
void scenario_messages_now() {
    // Clearing the time first makes the update treat the message as due now instead of waiting for
    // its hour.
    scenario_next_time = 0;
    scenario_message_update();
}

void key_ctrl_alt_a(Craft&) {
    // By the messages here, 0 is no scenario, 1 not yet arrived, 2 under way and 3 resolved. This
    // command calls for the scenario message in state 2, and key_ctrl_alt_c does so in state 3.
    switch (acm_scenario_state) {
        case 0:
            say(0, "NO ACM SCENARIO IS ACTIVE", nullptr, nullptr, 250, 0);
            return;
        case 1:
            say(0, "YOU HAVE NOT ARRIVED AT THE THEATRE", nullptr, nullptr, 250, 0);
            return;
        case 2:
            scenario_messages_now();
            return;
        case 3:
            say(0, "THE SCENARIO IS ALREADY RESOLVED", nullptr, nullptr, 250, 0);
            return;
        default:
            return;
    }
}

void key_ctrl_alt_c(Craft&) {
    switch (acm_scenario_state) {
        case 0:
            say(0, "NO ACM SCENARIO IS ACTIVE", nullptr, nullptr, 250, 0);
            return;
        case 1:
        case 2:
            say(0, "YOU HAVE PENDING ORDERS", nullptr, nullptr, 250, 0);
            return;
        case 3:
            scenario_messages_now();
            return;
        default:
            return;
    }
}

void key_ctrl_alt_h(Craft& c) {
    c.hud_colour = uint8_t((c.hud_colour + 1) % 8);
}

// ------------------------------------------------------------------ the table

struct KeyRow {
    // The keyboard scan code plus 100 for Shift, 200 for Alt, 300 for Shift+Alt, 400 for Ctrl, 500
    // for Ctrl+Shift and 600 for Ctrl+Alt. A is 30, so Shift+A is 130 and Ctrl+Alt+A is 630.
    int32_t code;
    void (*command)(Craft&);
    // Set for the commands that can leave for another screen and for the docking request, so that
    // keys still queued do not act in the same call.
    bool ends;  // the call ends after the command
};

// Several codes may share one command, as 12 and 74 do for throttle down, but a code may appear
// only once.
constexpr KeyRow key_table[] = {
    {1, key_escape, false},
    {12, key_throttle_down, false},
    {14, key_backspace, false},
    {17, key_w, false},
    {18, key_e, false},
    {19, key_r, false},
    {20, key_t, false},
    {23, key_i, false},
    {24, key_o, false},
    {25, key_p, false},
    {26, key_shields_down, false},
    {27, key_shields_up, false},
    {28, key_enter, false},
    {30, key_a, false},
    {31, key_s, false},
    {32, key_d, false},
    {33, key_f, false},
    {34, key_g, false},
    {35, key_h, false},
    {36, key_j, false},
    {37, key_k, false},
    {38, key_l, false},
    {39, key_gun_power_down, false},
    {40, key_gun_power_up, false},
    {43, key_backslash, false},
    {44, key_z, false},
    {45, key_x, false},
    {46, key_c, false},
    {47, key_v, false},
    {48, key_b, false},
    {49, key_n, false},
    {50, key_m, false},
    {51, key_comma, false},
    {52, key_full_stop, false},
    {53, key_slash, false},
    {57, key_space, false},
    {58, key_caps_lock, false},
    {59, key_f1, false},
    {60, key_f2, false},
    {61, key_f3, false},
    {62, key_f4, false},
    {63, key_f5, false},
    {64, key_f6, false},
    {65, key_f7, false},
    {66, key_f8, false},
    {67, key_f9, false},
    {68, key_f10, false},
    {69, key_num_lock, false},
    {70, key_scroll_lock, false},
    {74, key_throttle_down, false},
    {76, key_keypad_5, false},
    {78, key_throttle_up, false},
    {117, key_shift_w, false},
    {118, key_shift_e, false},
    {119, key_shift_r, false},
    {123, key_shift_i, false},
    {126, key_shields_off, false},
    {127, key_shields_full, false},
    {130, key_shift_a, false},
    {133, key_shift_f, false},
    {134, key_shift_g, false},
    {135, key_shift_h, false},
    {136, key_shift_j, false},
    {139, key_pta_power_down, false},
    {140, key_pta_power_up, false},
    {141, key_match_speed, false},
    {144, key_shift_z, false},
    {145, key_shift_x, false},
    {146, key_shift_c, false},
    {150, key_shift_m, false},
    {151, key_shift_comma, false},
    {152, key_shift_full_stop, false},
    {153, key_shift_slash, false},
    {158, key_shift_caps_lock, false},
    {216, key_alt_q, false},
    {218, key_alt_e, true},
    {219, key_alt_r, true},
    {220, key_alt_t, true},
    {221, key_alt_y, false},
    {224, key_alt_o, false},
    {225, key_alt_p, false},
    {231, key_alt_s, false},
    {233, key_alt_f, false},
    {234, key_alt_o, false},
    {235, key_alt_h, false},
    {236, key_alt_j, false},
    {237, key_alt_k, false},
    {238, key_alt_l, false},
    {245, key_alt_x, false},
    {246, key_alt_c, true},
    {249, key_alt_n, true},
    {250, key_alt_m, true},
    {253, key_alt_slash, false},
    {258, key_alt_caps_lock, false},
    {259, key_alt_f1, false},
    {260, key_alt_f2, false},
    {261, key_alt_f3, false},
    {262, key_alt_f4, false},
    {263, key_alt_f5, false},
    {264, key_alt_f6, false},
    {265, key_alt_f7, false},
    {266, key_alt_f8, false},
    {267, key_alt_f9, false},
    {268, key_alt_f10, false},
    {323, key_shift_alt_i, false},
    {325, key_shift_alt_p, false},
    {331, key_shift_alt_s, false},
    {332, key_shift_alt_d, false},
    {334, key_shift_alt_g, false},
    {335, key_shift_alt_h, false},
    {336, key_shift_alt_j, false},
    {350, key_shift_alt_m, false},
    {416, key_ctrl_q, false},
    {417, key_ctrl_w, false},
    {418, key_ctrl_e, false},
    {425, key_ctrl_p, false},
    {430, key_ctrl_a, false},
    {431, key_ctrl_s, false},
    {432, key_ctrl_d, true},
    {459, key_ctrl_f1, false},
    {460, key_ctrl_f2, false},
    {461, key_ctrl_f3, false},
    {463, key_ctrl_f5, false},
    {464, key_ctrl_f6, false},
    {465, key_ctrl_f7, false},
    {466, key_ctrl_f8, false},
    {469, key_pause, false},
    {530, key_ctrl_shift_a, false},
    {630, key_ctrl_alt_a, false},
    {635, key_ctrl_alt_h, false},
    {646, key_ctrl_alt_c, false},
};

constexpr bool table_sorted() {
    // The comparison refuses equal codes as well as wrong order, since the search in key_row would
    // find only the first of two equal rows.
    for (size_t i = 1; i < std::size(key_table); ++i)
        if (key_table[i - 1].code >= key_table[i].code) return false;
    return true;
}
static_assert(table_sorted(), "the key table is kept in code order, one row a code");

const KeyRow* key_row(int32_t code) {
    const KeyRow* end = std::end(key_table);
    const KeyRow* row = std::lower_bound(std::begin(key_table), end, code,
                                         [](const KeyRow& r, int32_t c) { return r.code < c; });
    // The search stops at the first row that is not below the code, which need not be the code
    // itself: 13 has no row and stops at 14, so the result is null.
    return row != end && row->code == code ? row : nullptr;
}

}  // namespace

// Runs queued keys until the queue is empty, a prompt takes one, a code has no row or a command
// ends the call. Keys still queued then wait for the next call.
void flight_keys() {
    for (;;) {
        int32_t code = key_queue_pop();
        if (code != 0) menu_close_all();
        // The prompt gets real keys only: an empty queue leaves it waiting.
        if (pending_prompt != 0 && code != 0) {
            // The remainder drops the modifier, so Y answers the same with or without Shift: 121
            // and 21 both give 21. One answer ends the call.
            prompt_answer(code % 100);
            return;
        }
        // While the tactical scope has a region it sees each code first, 0 included, and hands
        // back the code to go on with. The test for 0 therefore comes after it.
        if (scope_region) code = tacscope_key(code);
        if (code == 0) return;
        // Read again for every key, because a command such as taking over another craft can change
        // it between two keys of one call.
        Craft* c = commanded_craft;
        if (!c) return;
        if (code >= 2 && code <= 11) {
            // The digit keys 1 to 9 and 0 have the codes 2 to 11 and arrive as 0 to 9.
            number_key_command(code - 2);
            continue;
        }
        if (code >= 202 && code <= 210) {
            // Alt with the digits 1 to 9 arrives as 0 to 8.
            jump_engage(code - 202);
            continue;
        }
        const KeyRow* row = key_row(code);
        if (!row) return;
        // Cleared before each command, so a flag left by an earlier D key cannot end this call.
        call_ends = false;
        row->command(*c);
        if (row->ends || call_ends) return;
    }
}
