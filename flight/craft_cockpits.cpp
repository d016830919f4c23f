// The seat overlays: layout only. Where each instrument goes comes from
// flight/cockpit_layout.h; which condition lights which lamp is here.
#include "flight/craft_cockpits.h"

#include <cstdio>

#include "core/debuglog.h"
#include "core/random.h"
#include "flight/cockpit.h"
#include "flight/cockpit_layout.h"
#include "flight/cockpit_panel.h"
#include "flight/displays.h"
#include "flight/flight_loop.h"
#include "flight/hud_flight.h"
#include "flight/instruments.h"
#include "flight/menu.h"
#include "flight/target_marks.h"
#include "gfx2d/clip.h"
#include "gfx2d/gauges.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "scene/view.h"
#include "world/loadout.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/placement.h"
#include "world/region.h"

using namespace cockpit_layout;

namespace {

// Draws the instruments over the 3D view for five seats: interceptor front and rear, turret,
// shuttle and ATV. Each seat function picks its layout by resolution and crew view, sets the view
// rectangle and clip, and then draws in painter's order, so later items cover earlier ones. The
// seats other than the turret also set panel_offset_y, which shifts the front seat's and shuttle's
// texts and is read by other drawing code. A null commanded_craft is allowed throughout and gives
// zero readings, empty names and mostly dark lamps.
constexpr int32_t LAMP_OFF = 67;
constexpr int32_t LIT_GREEN = 10;
constexpr int32_t LIT_RED = 79;
constexpr int32_t LIT_AMBER = 95;
constexpr int32_t THREAT = 4;

enum Variant { PANEL, CREW, LOW };

// Low resolution wins over the crew view, so LOW covers both states of crew_view; code that needs
// the difference there has to test crew_view itself.
Variant variant() {
    if (!hires) return LOW;
    return crew_view ? CREW : PANEL;
}

// The product is taken in 64 bits so that large values do not overflow. The result is cut, not
// rounded, and not limited to 100: 16384 of 32768 gives 50, and 45000 of 30000 gives 150.
int32_t percent_of(int32_t value, int32_t whole) {
    return whole == 0 ? 0 : int32_t(int64_t(value) * 100 / whole);
}

// The readings of the gauges and readouts.
struct Readings {
    // In percent: r is the energy reserve, g the second reserve, s the shields as they stand, e
    // the shield setting and a the hull.
    int32_t r, g, s, e, a;
};
Readings readings(const CraftRecord* c) {
    if (!c) return {0, 0, 0, 0, 0};
    // The two reserves have fixed full scales, so a second reserve of 15000 reads 50. Shields and
    // setting share shield_max, which makes them comparable on one gauge.
    return {percent_of(c->energy_reserve, 32768), percent_of(c->second_reserve, 30000),
            percent_of(c->shields, c->shield_max), percent_of(c->shield_setting, c->shield_max),
            percent_of(c->hull, c->hull_max)};
}

// The PLAYER record of the commanded craft when it is of the seat's kind.
InterceptorRecord* interceptor_record(const CraftRecord* c) {
    if (!c || !gamer || !c->is_interceptor) return nullptr;
    // Only the four craft from CRAFT_IC1 on have a record; another index gives nullptr, and the
    // callers then read their components as 0.
    const int i = c->craft_index - CRAFT_IC1;
    return i >= 0 && i < 4 ? &gamer->interceptors[i] : nullptr;
}
AtvRecord* atv_record(const CraftRecord* c) {
    if (!c || !gamer || !c->is_atv) return nullptr;
    const int i = c->craft_index - CRAFT_ATV1;
    return i >= 0 && i < 4 ? &gamer->atvs[i] : nullptr;
}
int32_t integrity(const ComponentStatus* comps, int n) {
    // A missing record reads 0, the same as a destroyed component, so the readouts and lamps that
    // use it show their worst state.
    return comps ? comps[n].integrity : 0;
}

void text(const char* s, int32_t x, int32_t y, int32_t flags, int32_t colour) {
    draw_text(s, x, y, flags, 0, colour);
}
void text(const char* s, const TextPlace& p, int32_t off, int32_t colour) {
    // The shift is added to y only; the layout's x is already a screen position.
    draw_text(s, p.x, p.y + off, p.flags, 0, colour);
}

void lamp(const FillBox& b, int32_t colour) {
    fill_rect(b.x0, b.y0, b.x1, b.y1, colour, 0);
}
void lamp(const Lamp& l, int32_t colour) {
    lamp(l.box, colour);
}

void readout(const Readout& r, int32_t value, int32_t colour) {
    // Blanks the box first, since the digits alone would not cover what was drawn there before.
    // Values are padded to three digits: 7 shows as 007.
    fill_rect(r.box.x0, r.box.y0, r.box.x1, r.box.y1, 0, 0);
    char line[16];
    std::snprintf(line, sizeof line, "%03d", int(value));
    text(line, r.x, r.y, 0, colour);
}

void gauges(const Gauge* set, const CraftRecord* c, const Readings& v) {
    draw_bar_gauge(set[0], v.r, v.r);
    // The first number is the gun power setting in percent, a setting of 5 giving 50, and the
    // second is the reserve. The shield gauge likewise pairs setting and actual level, while the
    // outer two pass one value twice.
    draw_bar_gauge(set[1], c ? c->gun_power * 10 : 0, v.g);
    draw_bar_gauge(set[2], v.e, v.s);
    draw_bar_gauge(set[3], v.a, v.a);
}

void percent_readouts(const Readout* set, const Readings& v) {
    readout(set[0], v.r, percent_readout_colour(v.r));
    readout(set[1], v.g, percent_readout_colour(v.g));
    // Shows the actual shield level, not the setting that the gauge also carries.
    readout(set[2], v.s, percent_readout_colour(v.s));
    readout(set[3], v.a, percent_readout_colour(v.a));
}

// Both rectangles start equal but part later: clip_reset lifts the clip, while view_rectangle
// keeps the window for the instruments and texts that place themselves by it.
void set_view(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    view_rectangle = {x0, x1, y0, y1};
    clip_rect = {x0, x1, y0, y1};
}

void threat_lamps(const FillBox& tracked, const FillBox& locked, const FillBox& launch) {
    lamp(tracked, tracked_lamp_colour());
    lamp(locked, locked_lamp_colour());
    lamp(launch, launch_lamp_colour());
}

int32_t on_off(bool on, int32_t lit = LIT_GREEN) {
    return on ? lit : LAMP_OFF;
}

bool on_surface(const CraftRecord* c) {
    return c && c->region && c->region->surface != 0;
}

void visibility_text(int32_t colour) {
    if (!hires || !on_surface(commanded_craft)) return;
    char line[32];
    std::snprintf(line, sizeof line, "VIS:%4.1f km", visibility_distance);
    // Placed from the view rectangle's top left corner, so set_view has to come first in the
    // frame.
    text(line, view_rectangle.x0 - 3, view_rectangle.y0 - 3, 0, colour);
}

void boost_text(const CraftRecord* c, const TextPlace& p, int32_t off, int32_t colour) {
    if (!c) return;
    // An active boost hides the R/R text even when bit 0 of boost_bits is set as well.
    if (c->boost)
        text("A/B", p, off, colour);
    else if (c->boost_bits & 1)
        text("R/R", p, off, colour);
}

// The instruments of an interceptor seat, in the order both seats draw them.
void interceptor_instruments(const SeatInstruments& I, const Matrix34& m, const CraftRecord* c) {
    // The seeker and heading tape are centred on the screen, so entry 0 of their tables is not
    // used here.
    const int32_t w = screen_width / 2;
    target_pointer_draw(I.pointer[0], m, I.pointer[1], I.pointer[2], I.pointer[3], I.pointer[4]);
    hud_flight_path(I.flight_path[0], I.flight_path[1], I.flight_path[2], I.flight_path[3]);
    if (c && c->weapons_armed) missile_seeker_draw(w, I.seeker[1], I.seeker[2]);
    autopilot_tunnel_draw(m);
    // Up to here the drawing is clipped to the view; the tapes and readouts that follow may reach
    // beyond it.
    clip_reset();
    hud_heading_tape(w, I.heading[1], I.heading[2], c ? c->heading : 0);
    hud_altitude_tape(I.altitude[0], I.altitude[1], I.altitude[2]);
    hud_speed_tape(I.speed[0], I.speed[1], I.speed[2]);
    hud_vtol_display(I.vtol[0], I.vtol[1], I.vtol[2], I.vtol[3]);
    weapon_status_readout(I.weapons[0], I.weapons[1], I.weapons[2], I.weapons[3], I.weapons[4],
                          I.weapons[5]);
    hud_jump_gauge(I.jump[0], I.jump[1], I.jump[2], I.jump[3]);
}

// The reading quality of the damage lights: one draw of the generator each
// interceptor frame, whatever the seat reads.
int32_t damage_quality(const InterceptorRecord* rec) {
    // For a non-negative draw the threshold lies between 10 and 24. A component at 12 therefore
    // reads 12 when the threshold is 10 to 12 and 0 otherwise, which makes the reading flicker;
    // below 10 it is 0, and from 24 up it is steady.
    const int32_t threshold = game_rand() % 15 + 10;
    const int32_t q = rec ? rec->components[10].integrity : 0;
    return q < threshold ? 0 : q;
}

// The seven lamps both interceptor seats have, first in either table: the
// three threat lamps, damage, E.M.D., docking and IFF.
void interceptor_lamps(const Lamp* lamps, const CraftRecord* c) {
    // Both lamp tables are indexed with the PILOT_ names below, so changing the order of either
    // enum would light the wrong lamps; this check covers the damage and last shared positions.
    static_assert(PILOT_IFF == 6 && COPILOT_IFF == 6 && int(COPILOT_DAMAGE) == int(PILOT_DAMAGE));
    threat_lamps(lamps[PILOT_TRACKED].box, lamps[PILOT_LOCKED].box, lamps[PILOT_LAUNCH].box);
    lamp(lamps[PILOT_DAMAGE], damage_light_colour());
    // Blinks while the jammer runs, lit in the phase where blink_on is false.
    lamp(lamps[PILOT_EMD], on_off(c && c->jammer && !blink_on));
    lamp(lamps[PILOT_DOCK], on_off(docking_lamp_on()));
    lamp(lamps[PILOT_IFF], on_off(target_friendly_lamp()));
}

void display_box(void (*draw)(int32_t, int32_t, int32_t, int32_t, const Matrix34&),
                 const DisplayBox& b, const Matrix34& m) {
    draw(b.x0, b.x1, b.y0, b.y1, m);
}
void cvd_box(const DisplayBox& b) {
    cvd_draw(b.x0, b.x1, b.y0, b.y1);
}

}  // namespace

int32_t tracked_lamp_colour() {
    const CraftRecord* c = commanded_craft;
    // Steady while there is incoming fire; the locked lamp follows the blink phase and the launch
    // lamp the frame parity, so the three warnings can be told apart.
    return c && c->incoming_fire ? THREAT : LAMP_OFF;
}
int32_t locked_lamp_colour() {
    const CraftRecord* c = commanded_craft;
    return c && c->missile_lock && !blink_on ? THREAT : LAMP_OFF;
}
int32_t launch_lamp_colour() {
    const CraftRecord* c = commanded_craft;
    return c && c->counter1085 && frame_parity ? THREAT : LAMP_OFF;
}
int32_t percent_readout_colour(int32_t v) {
    if (v >= 65) return LIT_GREEN;
    if (v >= 20) return LIT_AMBER;
    // Below 20 the digits alternate between red and colour 0, the colour readout fills its box
    // with, so they vanish in every other phase.
    return blink_on ? 0 : LIT_RED;
}
int32_t condition_readout_colour(int32_t v) {
    // Stricter than the percent readouts and without blinking: 89 is already amber, and 14 is red.
    return v >= 90 ? LIT_GREEN : v >= 15 ? LIT_AMBER : LIT_RED;
}

void hud_interceptor_fwd(const Matrix34& m) {
    const CraftRecord* c = commanded_craft;
    InterceptorRecord* rec = interceptor_record(c);
    // Taken in every variant, although only the panel shows damage lights, so the generator
    // advances equally whichever view is chosen.
    const int32_t q = damage_quality(rec);
    const Variant v = variant();
    const int32_t colour = hud_colour_index();
    // Set before anything is drawn, since the view window and the texts below are placed with it.
    panel_offset_y = v == PANEL ? 0 : v == CREW ? 140 : 58;
    const int32_t off = panel_offset_y;
    // With the shift of 58 the window covers rows 60 to 137; the high resolution one covers 30 to
    // 193 on the panel and 170 to 333 in the crew view.
    if (v == LOW)
        set_view(85, 235, 2 + off, 79 + off);
    else
        set_view(220, 420, 30 + off, 193 + off);
    interceptor_instruments(v == LOW ? pilot_lores : pilot_hires, m, c);

    const InterceptorTexts& T = v == LOW ? pilot_texts_lores : pilot_texts_hires;
    text(c && c->lift ? "VTOL" : "FTOL", T.vtol, off, colour);
    // The readout takes plain coordinates, so the shift is added by hand here instead of through
    // the text helper.
    target_readout_draw(c ? c->target : nullptr, T.readout1.x, T.readout1.y + off, T.readout1.flags,
                        T.readout2.x, T.readout2.y + off, T.readout2.flags, colour);
    if (c && (c->control_bits & CONTROL_AUTOPILOT)) text("A/P", T.autopilot, off, colour);
    boost_text(c, T.boost, off, colour);
    visibility_text(colour);
    text(hat_label(), T.hat, off, colour);
    text(c ? object_display_name(c) : "", T.name, off, colour);
    if (log_file) text(time_compression_label(), T.compression, off, colour);
    text(c && (c->control_bits & CONTROL_AI_FULL) ? "AI" : "DIRECT", T.ai, off, colour);

    if (v == PANEL) {
        display_box(tacscan_draw, pilot_panel_tacscan, m);
        clip_reset();
        // On the panel the NID shares the tacscan's box, so it is drawn second and covers it
        // whenever display_focus is not 0.
        if (c && c->display_focus != 0) {
            display_box(nid_draw, pilot_panel_tacscan, m);
            clip_reset();
        }
        cvd_box(pilot_panel_cvd);
        clip_reset();
    } else {
        const DisplaySet& d = v == CREW ? pilot_crew_displays : pilot_lores_displays;
        const bool tacscan = c && c->tacscan_on;
        if (tacscan) {
            display_box(tacscan_draw, d.tacscan, m);
            clip_reset();
        }
        // Without a panel each display has its own switch. With the tacscan on, the NID also needs
        // display_focus; with the tacscan off, nid_on is enough.
        if (c && c->nid_on && (c->display_focus != 0 || !tacscan)) {
            display_box(nid_draw, d.nid, m);
            clip_reset();
        }
        if (c && c->cvd_on) {
            cvd_box(d.cvd);
            clip_reset();
        }
    }

    const Readings r = readings(c);
    if (v == PANEL) {
        const DisplayBox& s = pilot_missile_scope;
        missile_scope_draw(s.x0, s.x1, s.y0, s.y1, m);
        clip_reset();
        interceptor_lamps(pilot_lamps, c);
        lamp(pilot_lamps[PILOT_EMPTY], on_off(c && craft_weapons_empty(c), LIT_RED));
        // Blinks when component 11 is below 10, which includes the 0 read for a missing record.
        lamp(pilot_lamps[PILOT_COMPONENT],
             on_off(!blink_on && integrity(rec ? rec->components : nullptr, 11) < 10, THREAT));
        lamp(pilot_lamps[PILOT_FUEL], fuel_light_colour());
        lamp(pilot_lamps[PILOT_SYSTEMS], on_off(systems_low_lamp(), LIT_RED));
        interceptor_damage_lights(pilot_damage_lights[0], pilot_damage_lights[1], q);
        gauges(pilot_gauges, c, r);
        percent_readouts(pilot_readouts, r);
    }
    cockpit_message_line(15);
    if (v == PANEL) {
        // Without a player record the average is taken as 0, which shows as a red 000.
        const int32_t average = c && rec ? craft_average_system_condition(c->craft_index) : 0;
        const int32_t engine = integrity(rec ? rec->components : nullptr, 15);
        readout(pilot_condition_readouts[0], average, condition_readout_colour(average));
        readout(pilot_condition_readouts[1], engine, condition_readout_colour(engine));
    }
}

void hud_interceptor_rear(const Matrix34& m) {
    const CraftRecord* c = commanded_craft;
    InterceptorRecord* rec = interceptor_record(c);
    const int32_t q = damage_quality(rec);
    const Variant v = variant();
    const int32_t colour = hud_colour_index();
    // The rear seat's own places do not use this shift, but it must still be set for others that
    // read it, such as pilot_text.
    panel_offset_y = v == PANEL ? 0 : v == CREW ? 140 : 58;
    if (v == PANEL)
        set_view(245, 395, 30, 193);
    else if (v == CREW)
        set_view(220, 420, 170, 333);
    else
        set_view(85, 235, 60, 137);
    // Three tables are needed, against two in front, because the narrower panel window calls for
    // its own placing in high resolution.
    interceptor_instruments(v == PANEL ? copilot_panel : v == CREW ? copilot_crew : copilot_lores,
                            m, c);

    // The co-pilot's texts stand at screen positions: no offset.
    const CopilotTexts& T = v == PANEL ? copilot_texts_panel
                            : v == CREW ? copilot_texts_crew
                                        : copilot_texts_lores;
    text(c && c->lift ? "VTOL" : "FTOL", T.vtol, 0, colour);
    target_readout_draw(c ? c->target : nullptr, T.readout1.x, T.readout1.y, T.readout1.flags,
                        T.readout2.x, T.readout2.y, T.readout2.flags, colour);
    if (c && (c->control_bits & CONTROL_AUTOPILOT)) text("A/P", T.autopilot, 0, colour);
    boost_text(c, T.boost, 0, colour);
    visibility_text(colour);

    if (v == PANEL) {
        // The panel's displays are shown without asking the craft's switches; only the crew and
        // low resolution variants below test them.
        display_box(tacscan_draw, copilot_panel_tacscan, m);
        const DisplayBox& f = copilot_filter;
        hud_target_filter_draw(f.x0, f.x1, f.y0, f.y1);
        clip_reset();
        display_box(nid_draw, copilot_panel_nid, m);
        clip_reset();
        cvd_box(copilot_panel_cvd);
        clip_reset();
        const DisplayBox& s = copilot_missile_scope;
        missile_scope_draw(s.x0, s.x1, s.y0, s.y1, m);
        clip_reset();
        interceptor_lamps(copilot_lamps, c);
        lamp(copilot_lamps[COPILOT_FUEL], fuel_light_colour());
        interceptor_damage_lights(copilot_damage_lights[0], copilot_damage_lights[1], q);
        percent_readouts(copilot_readouts, readings(c));
        const FillBox& b = copilot_blank;
        // Drawn after the readouts, so it blanks whatever they or the displays left inside this
        // box.
        fill_rect(b.x0, b.y0, b.x1, b.y1, 0, 0);
    } else {
        const DisplaySet& d = v == CREW ? copilot_crew_displays : copilot_lores_displays;
        if (c && c->tacscan_on) display_box(tacscan_draw, d.tacscan, m);
        // Here the NID depends on its switch alone; display_focus plays no part as it does in the
        // front seat.
        if (c && c->nid_on) display_box(nid_draw, d.nid, m);
        clip_reset();
        if (c && c->cvd_on) cvd_box(d.cvd);
        clip_reset();
    }
    cockpit_message_line(15);
}

void hud_turret(const Matrix34& m) {
    const CraftRecord* c = commanded_craft;
    // The turret looks through the whole screen, and panel_offset_y keeps the value the last seat
    // gave it.
    set_view(0, screen_width - 1, 0, screen_height - 1);
    const int n = c ? c->camera_seat : 0;
    const ObjectType* type = c ? c->type : nullptr;
    TurretSlot* turret = nullptr;
    // Seats count from 1: seat 1 uses turrets[0], and seat 0 means no turret. The type's count
    // bounds the index, and a turret found here also proves that type is not null for the recharge
    // bar below.
    if (c && type && c->turrets && n >= 1 && n - 1 < type->turret_count) turret = &c->turrets[n - 1];
    if (turret) turret_sight_draw(m, turret);
    clip_reset();
    const TurretLayout& L = hires ? turret_hires : turret_lores;
    threat_lamps(L.tracked, L.locked, L.launch);
    if (!hires && turret) {
        // The bar fills as the timer runs down: 25 left of a tgcharge of 100 gives 75. A tgcharge
        // of 0 counts as fully charged, because percent_of then returns 0.
        const int32_t health = 100 - percent_of(turret->recharge_timer, type->tgcharge);
        const FillBox& b = turret_lores_bar;
        draw_tricolour_bar(b.x0, b.y0, b.x1, b.y1, 0, health);
    }
    cockpit_message_line(15);
}

void hud_shuttle(const Matrix34& m) {
    const CraftRecord* c = commanded_craft;
    const ShuttleLayout& L = hires ? shuttle_hires : shuttle_lores;
    const int32_t colour = hud_colour_index();
    const int32_t w = screen_width / 2;
    cockpit_spot_dispatch();
    // Only the crew view shifts the shuttle's instruments, in both resolutions, while an
    // interceptor is shifted in low resolution whatever the crew view.
    panel_offset_y = crew_view ? L.offset_crew : 0;
    const int32_t off = panel_offset_y;
    set_view(0, screen_width - 1, off, L.view_bottom + off);

    // Everything from here to the next clip_reset, texts and tapes included, is cut to the view
    // window.
    target_pointer_draw(L.pointer[0], m, L.pointer[1], L.pointer[2], L.pointer[3], L.pointer[4]);
    hud_flight_path(L.flight_path[0], L.flight_path[1], L.flight_path[2], L.flight_path[3]);
    hud_heading_tape(w, L.heading[0], L.heading[1], c ? c->heading : 0);
    autopilot_tunnel_draw(m);
    hud_altitude_tape(L.altitude[0], L.altitude[1], L.altitude[2]);
    hud_speed_tape(L.speed[0], L.speed[1], L.speed[2]);
    hud_vtol_display(L.vtol[0], L.vtol[1], L.vtol[2], L.vtol[3]);

    text(c && c->lift ? "VTOL" : "FTOL", L.vtol_text, off, colour);
    target_readout_draw(c ? c->target : nullptr, L.readout1.x, L.readout1.y + off, L.readout1.flags,
                        L.readout2.x, L.readout2.y + off, L.readout2.flags, colour);
    text("ATV", L.atv, off, colour);
    text("DRONE", L.drone, off, colour);
    text("CREW", L.crew, off, colour);
    if (c && (c->control_bits & CONTROL_AUTOPILOT)) text("A/P", L.autopilot, off, colour);
    boost_text(c, L.boost, off, colour);

    clip_reset();
    hud_jump_gauge(L.jump[0], L.jump[1], L.jump[2], L.jump[3]);
    clip_reset();
    text(hat_label(), L.hat, off, colour);
    text(c ? object_display_name(c) : "", L.name, off, colour);
    text(c && (c->control_bits & CONTROL_AI_FULL) ? "AI" : "DIRECT", L.ai, off, colour);
    if (log_file) text(time_compression_label(), L.compression, off, colour);

    // In the crew view the craft's switches decide which displays appear. Otherwise the tacscan
    // and CVD are always drawn, and the NID only needs display_focus.
    if (crew_view) {
        const DisplaySet& d = L.crew_displays;
        const bool tacscan = c && c->tacscan_on;
        if (tacscan) display_box(tacscan_draw, d.tacscan, m);
        if (c && c->nid_on && (c->display_focus != 0 || !tacscan)) display_box(nid_draw, d.nid, m);
        if (c && c->cvd_on) cvd_box(d.cvd);
        clip_reset();
    } else {
        const DisplaySet& d = L.panel_displays;
        display_box(tacscan_draw, d.tacscan, m);
        if (c && c->display_focus != 0) display_box(nid_draw, d.nid, m);
        clip_reset();
        cvd_box(d.cvd);
        clip_reset();
    }

    if (variant() == PANEL) {
        threat_lamps(shuttle_lamps[SHUTTLE_TRACKED].box, shuttle_lamps[SHUTTLE_LOCKED].box,
                     shuttle_lamps[SHUTTLE_LAUNCH].box);
        lamp(shuttle_lamps[SHUTTLE_IFF], on_off(target_friendly_lamp()));
        // Lit as long as the craft holds any tractor target, whatever its allegiance.
        lamp(shuttle_lamps[SHUTTLE_TRACTOR], on_off(c && c->tractor_target));
        lamp(shuttle_lamps[SHUTTLE_SYSTEMS], on_off(systems_low_lamp(), LIT_RED));
        const Readings r = readings(c);
        gauges(shuttle_gauges, c, r);
        percent_readouts(shuttle_readouts, r);
    }
    cockpit_message_line(16);
    // Called last, so what it draws lies over the instruments and the message line.
    menu_frame();
}

void hud_atv(const Matrix34& m) {
    const CraftRecord* c = commanded_craft;
    const AtvLayout& L = hires ? atv_hires : atv_lores;
    const int32_t colour = hud_colour_index();
    const int32_t w = screen_width / 2;
    // The ATV has no shifted layout, so a shift left by another seat has to be cleared.
    panel_offset_y = 0;
    set_view(L.view[0], L.view[1], L.view[2], L.view[3]);

    hud_heading_tape(w, L.heading[0], L.heading[1], c ? c->heading : 0);
    hud_altitude_tape(L.altitude[0], L.altitude[1], L.altitude[2]);
    hud_speed_tape(L.speed[0], L.speed[1], L.speed[2]);
    target_pointer_draw(L.pointer[0], m, L.pointer[1], L.pointer[2], L.pointer[3], L.pointer[4]);
    clip_reset();
    // Drawn after the clip is lifted, so the seeker may leave the view window, unlike in the
    // interceptors.
    if (c && c->weapons_armed) missile_seeker_draw(w, L.seeker[0], L.seeker[1]);
    weapon_status_readout(L.weapons[0], L.weapons[1], L.weapons[2], L.weapons[3], L.weapons[4],
                          L.weapons[5]);
    target_readout_draw(c ? c->target : nullptr, L.readout1.x, L.readout1.y, L.readout1.flags,
                        L.readout2.x, L.readout2.y, L.readout2.flags, colour);

    text(hat_label(), L.hat, 0, colour);
    text(c ? object_display_name(c) : "", L.name, 0, colour);
    if (log_file) text(time_compression_label(), L.compression, 0, colour);
    text(c && (c->control_bits & CONTROL_AI_FULL) ? "LOCAL" : "DIRECT", L.ai, 0, colour);

    // True in low resolution too, unlike variant() == PANEL, so the displays there ignore their
    // switches unless the crew view is on.
    const bool panel = !crew_view;
    if (c && (c->tacscan_on || panel)) display_box(tacscan_draw, L.scan, m);
    // Both displays use the same box, so the NID covers the tacscan when display_focus is not 0.
    if (c && c->display_focus != 0 && (c->nid_on || panel)) display_box(nid_draw, L.scan, m);
    if (c && (c->cvd_on || panel)) cvd_box(L.cvd);
    clip_reset();

    if (variant() == PANEL) {
        const DisplayBox& s = atv_missile_scope;
        missile_scope_draw(s.x0, s.x1, s.y0, s.y1, m);
        clip_reset();
        threat_lamps(atv_lamps[ATV_TRACKED].box, atv_lamps[ATV_LOCKED].box,
                     atv_lamps[ATV_LAUNCH].box);
        lamp(atv_lamps[ATV_IFF], on_off(target_friendly_lamp()));
        lamp(atv_lamps[ATV_SYSTEMS], on_off(systems_low_lamp(), LIT_RED));
        lamp(atv_lamps[ATV_EMPTY], on_off(c && craft_weapons_empty(c), LIT_RED));
        // Compares the raw reserve, not its percentage: 49 of 30000 already reads 0 percent. The
        // lamp blinks from there down.
        lamp(atv_lamps[ATV_ENERGY], on_off(!blink_on && c && c->second_reserve <= 49, THREAT));
        const Readings r = readings(c);
        gauges(atv_gauges, c, r);
        AtvRecord* rec = atv_record(c);
        const int32_t average = c && rec ? craft_average_system_condition(c->craft_index) : 0;
        // Component 13 is read straight from the record, while the average beside it is computed
        // over the craft; both show 0 in red when there is no record.
        const int32_t hold = integrity(rec ? rec->components : nullptr, 13);
        readout(atv_condition_readouts[0], average, condition_readout_colour(average));
        readout(atv_condition_readouts[1], hold, condition_readout_colour(hold));
    }
    cockpit_message_line(15);
}
