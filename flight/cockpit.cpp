// The cockpit presentation (the back buffer through the panel picture of
// the view), the status lamps the cockpits share, and the bridge overlay.
#include "flight/cockpit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/joystick.h"
#include "core/mfs.h"
#include "core/profiler.h"
#include "core/satdiv.h"
#include "flight/cockpit_layout.h"
#include "flight/cockpit_panel.h"
#include "flight/craft_orders.h"
#include "flight/crew_messages.h"
#include "flight/displays.h"
#include "flight/flight_loop.h"
#include "flight/hud_flight.h"
#include "flight/instruments.h"
#include "flight/menu.h"
#include "flight/profiler_draw.h"
#include "flight/self_destruct.h"
#include "flight/tacscope_mouse.h"
#include "flight/target_marks.h"
#include "gfx2d/clip.h"
#include "gfx2d/palette.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "scene/anim_texture.h"
#include "scene/view.h"
#include "world/alliance.h"
#include "world/loadout.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/region.h"

using namespace cockpit_layout;

// Brings the finished view to the screen and draws the bridge's instruments over the scene.
// cockpit_blit_view copies the back buffer out along the panel's run list, or changes the panel
// first when the view or the resolution is a new one. bridge_draw builds the overlay in the back
// buffer from back to front: bridge picture, tunnel, displays, instruments, text columns, messages
// and menus. The lamp functions draw nothing: they read the commanded craft and the player record
// and return a flag or a colour, which the bridge readouts use in part.
int32_t panel_view = -1;
int32_t panel_offset_y = 0;
int32_t panel_hires_shown = -1;
// All four edges are inclusive. bridge_draw sets it anew on each call and copies it into
// clip_rect.
ViewRectangle view_rectangle = {0, 639, 0, 479};

uint8_t* bridge_picture = nullptr;
size_t bridge_picture_size = 0;
// Records that loading was tried, not that it worked. After a failure the size stays 0 and the
// load is not repeated until bridge_picture_free clears this.
int32_t bridge_picture_read = 0;
// The shade row the picture is unpacked with: 32 is where power-up ends and stays, 0 where
// power-down ends.
int32_t bridge_shade = 32;
// A replacement must return null or memory that std::free accepts, because the buffer is released
// with std::free.
void* (*bridge_picture_alloc)(size_t size) = std::malloc;

namespace {

// Takes the place of the view number while crew_view is set, so the crew view has a panel number
// of its own.
constexpr int32_t CREW_VIEW_PANEL = 9;
constexpr int32_t CLOAK_ITEM = 58;
constexpr int32_t HULL_COMPONENT = 51;
// Unlit is a colour like the others, not 0: the bridge readouts still draw a label whose lamp is
// off.
constexpr int32_t LAMP_OFF = 67;
constexpr int32_t LIT_GREEN = 10;
constexpr int32_t LIT_RED = 79;
constexpr int32_t LIT_AMBER = 95;
constexpr int32_t TRACTOR_LIT = 111;
constexpr int32_t ALERT_RED = 4;

// Null means there is no panel picture, as in the low resolution and for views not listed;
// gl_load_overlay receives it as it is.
const char* panel_picture_name(int32_t view) {
    if (!hires) return nullptr;
    switch (view) {
        case VIEW_INTERCEPTOR: return "intfwdn.caf";
        case VIEW_COPILOT: return "intrearn.caf";
        case VIEW_CAMERA_POSITION: return "sbturret.caf";
        case VIEW_SHUTTLE: return "shfwdn.caf";
        case VIEW_ATV: return "atvfwdn.caf";
        default: return nullptr;
    }
}

void profiler_bars() {
    if (!crew_view && profile_shown) profile_draw();
}

// The commanded craft's own component table in the PLAYER record (null for
// the capital ship, record 13 and without a PLAYER), with its length.
const ComponentStatus* craft_components(const CraftRecord* c, int* count) {
    *count = 0;
    // The count is cleared before this test, so a caller that loops over it does nothing when the
    // table is null.
    if (!c || !gamer) return nullptr;
    const int i = c->craft_index;
    // The kind flag alone is not enough: the player record is indexed by the distance from the
    // first craft of the kind, and only 0 to 3 are accepted. A craft outside that range falls
    // through to null.
    if (c->is_interceptor && i >= CRAFT_IC1 && i < CRAFT_IC1 + 4) {
        *count = INTERCEPTOR_COMPONENTS;
        return gamer->interceptors[i - CRAFT_IC1].components;
    }
    if (c->is_shuttle && i >= CRAFT_SC1 && i < CRAFT_SC1 + 4) {
        *count = SHUTTLE_COMPONENTS;
        return gamer->shuttles[i - CRAFT_SC1].components;
    }
    if (c->is_atv && i >= CRAFT_ATV1 && i < CRAFT_ATV1 + 4) {
        *count = ATV_COMPONENTS;
        return gamer->atvs[i - CRAFT_ATV1].components;
    }
    return nullptr;
}

}  // namespace

// ---- Presentation -----------------------------------------------------------------

void cockpit_blit_view(int32_t view) {
    const int32_t v = crew_view ? CREW_VIEW_PANEL : view;
    // On a change the panel is loaded and presented and the call ends without copying the view.
    // The next call with the same view and resolution takes the copy path below and restores the
    // palette. The start values of -1 make the first call count as a change.
    if (hires != panel_hires_shown || v != panel_view) {
        // The fade forgets the panel itself, so the view is noted after it.
        palette_fade_out();
        panel_hires_shown = hires;
        gl_load_overlay(panel_picture_name(v));
        present_frame();
        panel_view = v;
        profiler_bars();
        return;
    }
    profiler_bars();
    {
        // The inner block ends the profiler stage after the copy, so palette_restore is not
        // counted in it.
        StageScope stage(RENDER_STAGE_DISPLAY);
        // The mouse is hidden while the spans are written to screen memory and shown again
        // afterwards, so the copy does not run over its image.
        tacscope_mouse_hide();
        if (span_copy_full)
            copy_span_list(overlay_run_count, overlay_runs, screen_memory, back_buffer);
        else
            copy_span_list_changed(overlay_run_count, overlay_runs, screen_memory, back_buffer);
        tacscope_mouse_show();
    }
    palette_restore();
}

// ---- Status lamps ------------------------------------------------------------------

int32_t docking_lamp_on() {
    // The lamps that test blink_on are dark while it is set, which makes a lit lamp flash.
    if (blink_on || !commanded_craft) return 0;
    return commanded_craft->orbit_state != 0 ? 1 : 0;
}

// Interceptors only: below 20 red, 20 to 64 amber, from 65 dark. A value of 64 is thus the highest
// that still gives a warning.
int32_t fuel_light_colour() {
    const CraftRecord* c = commanded_craft;
    if (blink_on || !c || !gamer || !c->is_interceptor) return LAMP_OFF;
    const int i = c->craft_index - CRAFT_IC1;
    if (i < 0 || i >= 4) return LAMP_OFF;
    const int32_t fuel = gamer->interceptors[i].reactor_power;
    return fuel < 20 ? LIT_RED : fuel < 65 ? LIT_AMBER : LAMP_OFF;
}

// The worst component decides: integrities of 95, 80 and 24 give red, while 95 and 80 give amber.
// The minimum starts at 100, so a craft without a component table, such as the capital ship, stays
// dark.
int32_t damage_light_colour() {
    if (blink_on) return LAMP_OFF;
    int count = 0;
    const ComponentStatus* comps = craft_components(commanded_craft, &count);
    int32_t m = 100;
    for (int k = 0; k < count; ++k)
        if (comps[k].integrity < m) m = comps[k].integrity;
    return m < 26 ? LIT_RED : m < 90 ? LIT_AMBER : LAMP_OFF;
}

int32_t target_friendly_lamp() {
    const CraftRecord* c = commanded_craft;
    if (blink_on || !c || !c->target) return 0;
    return alliance_is_friendly(c, c->target);
}

int32_t target_disabled_lamp() {
    const CraftRecord* c = commanded_craft;
    if (blink_on || !c) return 0;
    // A target that is not a dynamic object gives null here and leaves the lamp off.
    const DynObject* t = as_dynamic(c->target);
    return t && t->disabled ? 1 : 0;
}

// Steady, without the blink test. One loaded tube among pods 1 to 8 is enough, and the pod count
// bounds the loop for ships with fewer; pod 0 is not looked at.
int32_t fatal_armed_lamp() {
    const CraftRecord* c = commanded_craft;
    if (!c || !c->is_capital_ship || !c->weapons_armed || !c->pods) return 0;
    const int pods = craft_pod_count(c);
    for (int tube = 1; tube <= 8 && tube < pods; ++tube)
        if (c->pods[tube].slot < 128 && c->pods[tube].object) return 1;
    return 0;
}

const char* hat_label() {
    if (joystick.hat_mode == 0) return "HAT: VIEW";
    if (joystick.hat_mode == 1) return "HAT: TGT";
    return "";
}

int32_t systems_low_lamp() {
    if (blink_on || !commanded_craft) return 0;
    // This lamp goes by the average over the systems, 15 or less, where damage_light_colour goes
    // by the worst single component.
    return craft_average_system_condition(commanded_craft->craft_index) <= 15 ? 1 : 0;
}

// Fills the rows between the corner centres at full width, then adds the rounded bands above and
// below with an integer circle walk. Edges are inclusive, and a negative radius is taken as 0.
void fill_rounded_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r, int32_t colour) {
    // Clips each row to clip_rect before drawing. A row that is wholly outside, or whose ends
    // cross, is dropped.
    auto span = [&](int32_t a, int32_t b, int32_t y) {
        if (y < clip_rect.ymin || y > clip_rect.ymax) return;
        if (a < clip_rect.xmin) a = clip_rect.xmin;
        if (b > clip_rect.xmax) b = clip_rect.xmax;
        if (a <= b) draw_hline(a, b, y, colour);
    };
    if (r < 0) r = 0;
    const int32_t left = x0 + r, right = x1 - r, top = y0 + r, bottom = y1 - r;
    for (int32_t y = top; y <= bottom; ++y) span(x0, x1, y);
    int32_t i = 0, j = r;
    int32_t d = 3 - 2 * r;
    // Walks one eighth of the circle and mirrors it to all corners; d tells when j has to shrink.
    // With r = 2 the passes are (0,2) and (1,2): the outermost row runs from x0 + 1 to x1 - 1 and
    // the next one is full width, so each corner loses one pixel.
    while (i <= j) {
        span(left - i, right + i, top - j);
        span(left - j, right + j, top - i);
        span(left - i, right + i, bottom + j);
        span(left - j, right + j, bottom + i);
        if (d < 0) {
            d += 4 * i + 6;
        } else {
            d += 4 * (i - j) + 10;
            --j;
        }
        ++i;
    }
}

void display_idle_hook(int32_t) {}

// The height applies to the high resolution only, where 20 means the bottom 20 rows. In the low
// resolution the line is always the bottom 11 rows.
void cockpit_message_line(int32_t height_640) {
    if (hires)
        message_line_draw(0, screen_width - 1, screen_height - height_640, screen_height - 1);
    else
        message_line_draw(0, screen_width - 1, screen_height - 11, screen_height - 1);
}

// ---- The bridge --------------------------------------------------------------------

namespace {

// The power-up flicker: the row after each row (any other goes to 32).
int32_t shade_after(int32_t row) {
    // From dark the rows are 60, 4, 5, 59, 6, 7, 8, 9, 10 and 32, one per bridge_draw. A fade
    // interrupted at 8 goes on with 9, 10, 32, while one interrupted at 16 jumps straight to 32.
    static const int32_t sequence[][2] = {{0, 60}, {60, 4}, {4, 5},  {5, 59}, {59, 6},
                                          {6, 7},  {7, 8},  {8, 9},  {9, 10}, {10, 32}};
    for (const auto& s : sequence)
        if (s[0] == row) return s[1];
    return 32;
}

void bridge_picture_load() {
    // Set before anything can fail, so a missing entry or a refused allocation is not tried again
    // at each draw.
    bridge_picture_read = 1;
    const int32_t lib = lib_ids[LIB_SLOT_PICTURES];
    MfsEntry* entry = MfsFindEntry(lib, "SBBRIDGE.CAF");
    if (!entry || entry->size <= 0) return;
    const size_t size = size_t(entry->size);
    uint8_t* buffer = static_cast<uint8_t*>(bridge_picture_alloc(size));
    if (!buffer) {
        alloc_failed("cockpit.cpp", 1019);
        return;
    }
    // Fetched only after the buffer exists, so nothing comes between obtaining the cache pointer
    // and copying from it.
    const uint8_t* data = static_cast<const uint8_t*>(DerefLink(lib, entry));
    if (!data) {
        std::free(buffer);
        return;
    }
    // The cache buffer is shared: the entry is copied out at once.
    std::memcpy(buffer, data, size);
    bridge_picture = buffer;
    bridge_picture_size = size;
}

void bridge_picture_draw() {
    if (!bridge_picture_read) bridge_picture_load();
    // Covers a picture that was not loaded, with size 0, as well as one with nothing behind the
    // four bytes skipped below. The end pointers passed on mark the limits of the back buffer and
    // of the packed data.
    if (bridge_picture_size <= 4) return;
    anim_unpack_shaded(back_buffer, back_buffer + size_t(screen_width) * size_t(screen_height),
                       bridge_picture + 4, bridge_picture + bridge_picture_size, bridge_shade);
}

void bridge_shade_step(const CraftRecord* c) {
    if (c && c->reactor_online) {
        bridge_shade = shade_after(bridge_shade);
    } else if (bridge_shade != 0) {
        // From 32 the fade takes 8 draws in the high resolution and 16 in the low one. Starting
        // from a flicker row such as 59 the steps miss 0, hence the clamp.
        bridge_shade -= hires ? 4 : 2;
        if (bridge_shade < 0) bridge_shade = 0;
    }
}

void text_at(const char* text, int32_t x, int32_t y, int32_t flags, int32_t colour) {
    draw_text(text, x, y, flags, 0, colour);
}

int32_t percent_of(int32_t value, int32_t whole) {
    // The product is formed in 64 bits because value * 100 can exceed 32 bits. The result is cut,
    // not rounded: 2 of 3 gives 66.
    return whole == 0 ? 0 : int32_t(int64_t(value) * 100 / whole);
}

// The health of the capital ship's turret n (0-2): its charge counter
// against the type's full charge; a turret the ship does not have reads 0.
int32_t turret_health(const CraftRecord* c, int n) {
    const ObjectType* type = c->type;
    if (!type || !c->turrets || n >= type->turret_count) return 0;
    // The counter stands for the part still missing: 25 of a full charge of 100 reads 75. A type
    // with a full charge of 0 reads 100, as percent_of then gives 0.
    return 100 - percent_of(c->turrets[n].recharge_timer, type->tgcharge);
}

// The list is the capital ship's even when another craft is commanded; only the region looked up
// in it is that of the craft passed in.
bool region_in_zone_list(const CraftRecord* c) {
    const CraftRecord& ship = capital_ship();
    if (!c->region || !ship.region_list) return false;
    for (int k = 0; k < ship.region_list_count; ++k)
        if (ship.region_list[k] == c->region->index) return true;
    return false;
}

void bridge_instruments(const BridgeLayout& L, const Matrix34& m, const CraftRecord* c,
                        int32_t colour) {
    const int32_t w = screen_width / 2;
    // The craft may be null here, so the tape then shows heading 0 and the boost texts are left
    // out.
    const int32_t h = c ? c->heading : 0;
    hud_heading_tape(w, L.heading[0], L.heading[1], h);
    target_pointer_draw(L.pointer[0], m, L.pointer[1], L.pointer[2], L.pointer[3], L.pointer[4]);
    hud_flight_path(L.flight_path[0], L.flight_path[1], L.flight_path[2], L.flight_path[3]);
    hud_speed_tape(L.speed[0], L.speed[1], L.speed[2]);
    hud_vtol_display(L.vtol[0], L.vtol[1], L.vtol[2], L.vtol[3]);
    weapon_status_readout(L.weapons[0], L.weapons[1], L.weapons[2], L.weapons[3], L.weapons[4],
                          L.weapons[5]);
    hud_jump_gauge(L.jump[0], L.jump[1], L.jump[2], L.jump[3]);
    missile_seeker_draw(w, L.seeker[0], L.seeker[1]);
    const int32_t off = hires ? panel_offset_y : 0;
    if (fatal_armed_lamp()) text_at("FATAL", L.fatal.x, L.fatal.y + off, L.fatal.flags, colour);
    // Both texts share one place, and boost wins over the bit test.
    if (c && c->boost)
        text_at("A/B", L.boost.x, L.boost.y + off, L.boost.flags, colour);
    else if (c && (c->boost_bits & 1))
        text_at("R/R", L.boost.x, L.boost.y + off, L.boost.flags, colour);
}

void bridge_column(const BridgeLayout& L, const CraftRecord* c, Region* region, int32_t colour) {
    const int32_t x = L.column_x;
    // The column grows upwards: each line subtracts the step from y.
    int32_t y = L.column_y + (hires ? panel_offset_y : 0);
    char line[64];
    // The cloak line.
    if (c->cloak_level <= 0) {
        text_at("CLOAK --:--", x, y, 6, colour);
    } else {
        int32_t fuel = c->cloak_fuel < 0 ? 0 : c->cloak_fuel;
        const int32_t stock = gamer ? player_stock(gamer, CLOAK_ITEM) : 0;
        // Each cloak item in stock counts as 6000 on top of the fuel left, and 1000 make one
        // second. Ten items and 3000 of fuel are 63000, shown as 01:03.
        const int64_t t = int64_t(6000) * stock + fuel;
        // Above 10000 the time stays visible and only its separator alternates. At 10000 or less
        // it is drawn only while blink_on is set, so the whole line flashes. y moves on either way
        // and the other lines keep their places.
        if (t > 10000 || blink_on) {
            const int64_t seconds = t / 1000;
            std::snprintf(line, sizeof line, "CLOAK %02d%c%02d", int(seconds / 60),
                          blink_on ? '$' : ':', int(seconds % 60));
            text_at(line, x, y, 6, colour);
        }
    }
    y -= L.column_step;
    // The script line here and the two lines further up take up space only while a log is open, so
    // without one the column closes up.
    if (log_file) {
        std::snprintf(line, sizeof line, "SCRIPT:ZARN%02d%02d", gamer ? gamer->scenario : 0,
                      gamer ? gamer->mission : 0);
        text_at(line, x, y, 6, colour);
        y -= L.column_step;
    }
    int32_t condition = gamer ? gamer->ship_condition : 0;
    // An alert in the craft's region overrides the recorded condition. Values other than 1 and 2
    // read RED, including the 0 used without a player record.
    if (c->region && c->region->alert != 0) condition = 3;
    const char* word = condition == 1 ? "GREEN" : condition == 2 ? "YELLOW" : "RED";
    const int32_t word_colour = condition == 1 ? LIT_GREEN : condition == 2 ? LIT_AMBER : ALERT_RED;
    std::snprintf(line, sizeof line, "COND:%s", word);
    text_at(line, x, y, 6, word_colour);
    y -= L.column_step;
    if (log_file) {
        text_at(time_compression_label(), x, y, 6, colour);
        y -= L.column_step;
        std::snprintf(line, sizeof line, "%d", region ? int(region->object_count) : 0);
        text_at(line, x, y, 6, colour);
        y -= L.column_step;
    }
    std::snprintf(line, sizeof line, "EP:%ld", long(gamer ? gamer->experience : 0));
    text_at(line, x, y, 6, colour);
    y -= L.column_step;
    if (!blink_on && region_in_zone_list(c)) text_at("PZ", x, y, 6, LIT_AMBER);
    // The step is taken whether or not PZ was drawn, which keeps the hat label from jumping as PZ
    // blinks.
    y -= L.column_step;
    text_at(hat_label(), x, y, 6, colour);
}

void bridge_craft_list(const BridgeLayout& L, const CraftRecord* c, int32_t colour) {
    static const char* const names[12] = {"IC-1", "IC-2", "IC-3", "IC-4", "SC-1", "SC-2",
                                          "SC-3", "SC-4", "AV-1", "AV-2", "AV-3", "AV-4"};
    int32_t y = L.list_y + (hires ? panel_offset_y : 0);
    // The names are in craft number order: craft n has entry n - 1, while craft_state_colour takes
    // n itself. After the loop y is one step below the twelfth name, where the date goes.
    for (int n = 1; n <= 12; ++n, y += L.list_step)
        text_at(names[n - 1], screen_width, y, 4, craft_state_colour(n));
    char date[64];
    game_date_text(date, sizeof date);
    text_at(date, screen_width, y, 4, colour);
    y += L.list_step;
    text_at(strip_trailing_z(c->region ? c->region->name : nullptr), L.region_x, y, 8, colour);
}

void bridge_readout_block(const BridgeLayout& L, const CraftRecord* c) {
    const int32_t label = L.label_x - 1, value = L.label_x + 2, s = L.label_step;
    int32_t y = L.list_y + (hires ? panel_offset_y : 0);
    char line[64];
    // Draws a label with an optional value and then moves y to the next row. A null text gives a
    // label only, and its value colour is not used.
    auto row = [&](const char* name, const char* text, int32_t label_colour, int32_t value_colour) {
        text_at(name, label, y, 4, label_colour);
        if (text) text_at(text, value, y, 0, value_colour);
        y += L.list_step;
    };
    const int32_t nre = c->reactor_online ? LIT_GREEN : LAMP_OFF;
    std::snprintf(line, sizeof line, "%03d", int(c->energy_reserve));
    row("NRE", line, nre, nre);
    std::snprintf(line, sizeof line, "%03d", int(c->solar_input));
    row("SRE", line, LIT_GREEN, LIT_GREEN);
    // The setting decides whether the shields count as on; only then does the level choose between
    // green, above 25, and red.
    const int32_t she = c->shield_setting == 0 ? LAMP_OFF : c->shields > 25 ? LIT_GREEN : LIT_RED;
    std::snprintf(line, sizeof line, "%03d", int(c->shields));
    row("SHE", line, she, she);
    const int32_t iod = c->gun_power == 0 ? LAMP_OFF : c->weapons_armed ? LIT_GREEN : LIT_RED;
    // The reserve is shown only with power set and weapons armed: power 3 and a reserve of 15000
    // read 030 050%. Power without arming shows the number alone, in red.
    if (c->gun_power != 0 && c->weapons_armed)
        std::snprintf(line, sizeof line, "%03d %03d%%", c->gun_power * 10,
                      int(percent_of(c->second_reserve, 30000)));
    else
        std::snprintf(line, sizeof line, "%03d", c->gun_power * 10);
    row("IOD", line, iod, iod);
    const bool pta_on = c->pta_power != 0 && c->pta;
    const int32_t pta = !pta_on ? LAMP_OFF : c->weapons_armed ? LIT_GREEN : LIT_RED;
    // As for the guns, but followed by the health of the three turrets.
    if (pta_on && c->weapons_armed)
        std::snprintf(line, sizeof line, "%03d %03d%% %03d%% %03d%%", c->pta_power * 10,
                      int(turret_health(c, 0)), int(turret_health(c, 1)), int(turret_health(c, 2)));
    else
        std::snprintf(line, sizeof line, "%03d", c->pta_power * 10);
    row("PTA", line, pta, pta);
    const int32_t armour = c->hull > 25 ? LIT_GREEN : LIT_RED;
    std::snprintf(line, sizeof line, "%03d", int(c->hull));
    row("ARM", line, LIT_GREEN, armour);
    std::snprintf(line, sizeof line, "%03d",
                  gamer ? int(gamer->components[HULL_COMPONENT].integrity) : 0);
    row("HUL", line, LIT_GREEN, armour);
    row("EMD", nullptr, c->jammer && !blink_on ? LIT_GREEN : LAMP_OFF, 0);
    row("TRB", nullptr, c->tractor_target ? TRACTOR_LIT : LAMP_OFF, 0);
    row("ORB", nullptr, docking_lamp_on() ? LIT_GREEN : LAMP_OFF, 0);
    // Extra labels on a row are drawn before row() is called, since row() moves y on. The same
    // holds for AI or DIRECT, LCK and LNH below.
    text_at("SOS", label + s, y, 4, target_disabled_lamp() ? LIT_GREEN : LAMP_OFF);
    row("IFF", nullptr, target_friendly_lamp() ? LIT_GREEN : LAMP_OFF, 0);
    text_at((c->control_bits & CONTROL_AI_FULL) ? "AI" : "DIRECT", L.label_x + 1, y, 0, LIT_GREEN);
    row("A/P", nullptr, (c->control_bits & CONTROL_AUTOPILOT) ? LIT_GREEN : LAMP_OFF, 0);
    text_at("LCK", label + s, y, 4, c->missile_lock ? LIT_RED : LAMP_OFF);
    text_at("LNH", label + 2 * s, y, 4, c->counter1085 ? LIT_RED : LAMP_OFF);
    row("TRK", nullptr, c->incoming_fire ? LIT_RED : LAMP_OFF, 0);
}

}  // namespace

// Works with nothing loaded too, as std::free accepts null. Clearing the read mark lets the next
// draw load the picture again.
void bridge_picture_free() {
    std::free(bridge_picture);
    bridge_picture = nullptr;
    bridge_picture_size = 0;
    bridge_picture_read = 0;
}

void bridge_draw(const Matrix34& view_matrix, Region* region) {
    const CraftRecord* c = commanded_craft;
    const BridgeLayout& L = hires ? bridge_hires : bridge_lores;
    // Set first, because the view rectangle and the text columns below are shifted by it.
    panel_offset_y = hires && crew_view ? 22 : 0;
    const int32_t colour = hud_colour_index();
    if (hires)
        view_rectangle = {0, screen_width - 1, L.view_y0 + panel_offset_y,
                          L.view_y1 + panel_offset_y};
    else
        view_rectangle = {0, screen_width - 1, L.view_y0, L.view_y1};
    clip_rect = {view_rectangle.x0, view_rectangle.x1, view_rectangle.y0, view_rectangle.y1};

    if (hires && !crew_view) bridge_picture_draw();
    // Stepped after the picture is drawn, so a new row shows at the next draw. It also runs when
    // no picture is drawn, which keeps the shade in step with the reactor.
    bridge_shade_step(c);

    // Bit 1 adds the craft list, bit 2 the readout block, and bit 4 hides the tunnel, the
    // instruments and the column. Without a craft the value is 0, so the instruments are still
    // drawn.
    const uint8_t readout = c ? c->bridge_readout : 0;
    if (self_destruct_ms == 0 && !(readout & 4)) autopilot_tunnel_draw(view_matrix);

    const DisplaySet& d = hires && crew_view ? L.displays_crew : L.displays;
    if (c && c->tacscan_on)
        tacscan_draw(d.tacscan.x0, d.tacscan.x1, d.tacscan.y0, d.tacscan.y1, view_matrix);
    if (c && c->nid_on) nid_draw(d.nid.x0, d.nid.x1, d.nid.y0, d.nid.y1, view_matrix);
    if (c && c->cvd_on) cvd_draw(d.cvd.x0, d.cvd.x1, d.cvd.y0, d.cvd.y1);

    cockpit_spot_dispatch();

    if (self_destruct_ms == 0) {
        // The clip is set to the view again, so the instruments do not depend on what the displays
        // and the spot dispatch left in it.
        clip_rect = {view_rectangle.x0, view_rectangle.x1, view_rectangle.y0, view_rectangle.y1};
        if (!(readout & 4)) {
            bridge_instruments(L, view_matrix, c, colour);
            if (c) bridge_column(L, c, region, colour);
        }
    }
    // The text blocks are placed by the layout and not by the view, so the view's clip must be
    // gone before they are drawn. They are also shown during a self-destruct countdown.
    clip_reset();
    if (c && (readout & 1)) bridge_craft_list(L, c, colour);
    if (c && (readout & 2)) bridge_readout_block(L, c);

    self_destruct_readout();
    clip_reset();
    message_line_draw(0, screen_width - 1, 0, L.message_y1);
    // Comes last so that an open menu lies over everything else drawn here.
    menu_frame();
}
