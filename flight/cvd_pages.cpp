// The CVD's pages: Damage Status, Target Camera, Personnel, Craft, Ship
// Status and ACM Status (the Weapons page is with the weapon groups).
#include "flight/cvd_pages.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "core/fixed.h"
#include "core/global.h"
#include "core/mfs.h"
#include "core/random.h"
#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "flight/craft_orders.h"
#include "flight/crew_messages.h"
#include "flight/displays.h"
#include "flight/flight_loop.h"
#include "flight/instruments.h"
#include "gfx2d/clip.h"
#include "gfx2d/palette.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "player/carried_craft.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "scene/draw_grp.h"
#include "scene/stars.h"
#include "scene/view.h"
#include "world/alliance.h"
#include "world/dynobject.h"
#include "world/loadout.h"
#include "world/missions.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/restart.h"
#include "world/world_position.h"

namespace {

// ---------------------------------------------------------------- label masks

// A 3 x 5 face of the capitals, digits and '-' the labels use: five rows of
// three bits, the leftmost bit 4.
struct Glyph {
    char c;
    uint8_t rows[5];
};
constexpr Glyph GLYPHS[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}},
    {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}},
    {'1', {2, 6, 2, 2, 7}}, {'2', {6, 1, 2, 4, 7}}, {'-', {0, 0, 7, 0, 0}},
};

// Indexed by the LABEL_ numbers, so the order here must follow theirs. A text may have at most
// four characters, and a character missing from GLYPHS leaves a gap.
constexpr const char* LABEL_TEXTS[LABEL_COUNT] = {
    "SHD", "HID", "HUD", "CLK",  "CVD",  "LOG",  "TAC", "TCS", "EMD", "LAS",
    "BRV", "WEP", "MIN", "SP-1", "SP-2", "HULL", "NRE", "MLS", "TRA", "SRE",
    "MNC", "REC", "ALS", "PRO",  "NAV",  "ILD",  "COM", "ENG"};

constexpr const Glyph* glyph_of(char c) {
    for (const Glyph& g : GLYPHS)
        if (g.c == c) return &g;
    return nullptr;
}

constexpr uint32_t FRAME_BITS = 0xFFFF8000u;   // columns 0..16
constexpr uint32_t FRAME_SIDES = 0x80008000u;  // columns 0 and 16

// The frame 17 pixels wide, the letters in rows 2..6 between its sides,
// one column apart and centred in the 15 inner columns.
constexpr std::array<uint32_t, 1 + LABEL_ROWS> label_mask_of(const char* text) {
    // Element 0 holds the number of rows and the bitmap rows follow from element 1, hence the
    // extra element.
    std::array<uint32_t, 1 + LABEL_ROWS> m{};
    m[0] = LABEL_ROWS;
    m[1] = m[LABEL_ROWS] = FRAME_BITS;
    for (int r = 2; r < LABEL_ROWS; ++r) m[r] = FRAME_SIDES;
    int n = 0;
    while (text[n]) ++n;
    // Each letter takes three columns and a gap, with no gap after the last. Three letters are 11
    // wide and start at column 3; four are 15 wide, start at column 1 and fill the inside exactly.
    const int width = 4 * n - 1;
    int column = 1 + (15 - width) / 2;
    for (int i = 0; i < n; ++i, column += 4) {
        const Glyph* g = glyph_of(text[i]);
        if (!g) continue;
        // Glyph row 0 lands in element 3, past the row count, the top of the frame and one empty
        // row.
        for (int r = 0; r < 5; ++r)
            for (int b = 0; b < 3; ++b)
                if (g->rows[r] & (4 >> b)) m[1 + 2 + r] |= 0x80000000u >> (column + b);
    }
    return m;
}

constexpr auto build_labels() {
    std::array<std::array<uint32_t, 1 + LABEL_ROWS>, LABEL_COUNT> all{};
    for (int i = 0; i < LABEL_COUNT; ++i) all[i] = label_mask_of(LABEL_TEXTS[i]);
    return all;
}
// Built at compile time and kept for the whole run, so pointers handed out by mask stay valid.
constexpr auto LABEL_MASKS = build_labels();

// ---------------------------------------------------------------- helpers

void text(const char* s, int32_t x, int32_t y, int32_t flags, int32_t font, int32_t colour) {
    draw_text(s, x, y, flags, font, colour);
}

// Without a player record the answer is 0, which callers treat as a component that has failed. The
// component number is not range checked.
int32_t ship_integrity(int32_t component) {
    return gamer ? component_integrity(&gamer->components[component]) : 0;
}

// One random draw per frame: a driving component at v fails this frame.
bool flickers_out(int32_t v) {
    // The limit lies between 10 and 24, so a component at 24 or more holds steady and one below 10
    // fails on each draw. At 17 it fails for 7 of the 15 limits.
    return v < game_rand() % 15 + 10;
}

int32_t craft_slot_of(const CraftRecord* c, int32_t first, int32_t count) {
    const int32_t n = c->craft_index - first;
    return n >= 0 && n < count ? n : -1;
}

// ---------------------------------------------------------------- damage status

struct ShipBox {
    int32_t label;
    // The first number counts the components that follow: {2, 39, 38} is two components, and {0}
    // is a box with none behind it.
    int16_t list[5];
};
// Column by column, six rows each.
constexpr ShipBox SHIP_GRID[4][6] = {
    {{LABEL_NRE, {2, 39, 38}},
     {LABEL_NAV, {1, 2}},
     {LABEL_ENG, {1, 40}},
     {LABEL_MLS, {1, 14}},
     {LABEL_TRA, {1, 29}},
     {LABEL_CLK, {1, 20}}},
    {{LABEL_SRE, {1, 41}},
     {LABEL_MNC, {1, 3}},
     {LABEL_REC, {1, 42}},
     {LABEL_ALS, {1, 5}},
     {LABEL_BRV, {1, 0}},
     {LABEL_LAS, {4, 24, 27, 49, 50}}},
    {{LABEL_TAC, {1, 12}},
     {LABEL_SHD, {1, 52}},
     {LABEL_WEP, {1, 13}},
     {LABEL_MIN, {1, 26}},
     {LABEL_EMD, {0}},
     {LABEL_SP1, {1, 44}}},
    {{LABEL_LOG, {1, 15}},
     {LABEL_HULL, {1, 51}},
     {LABEL_COM, {1, 4}},
     {LABEL_PRO, {1, 30}},
     {LABEL_TCS, {0}},
     {LABEL_SP2, {1, 47}}},
};

struct CraftBox {
    int32_t label, component;
};
// The interceptor's copilot grid by column, its other grid by column, and
// the shuttle's grid by column.
constexpr CraftBox COPILOT_GRID[3][5] = {
    {{LABEL_HUD, 0}, {LABEL_CVD, 3}, {LABEL_NRE, 6}, {LABEL_MLS, 9}, {LABEL_NAV, 12}},
    {{LABEL_ILD, 1}, {LABEL_COM, 4}, {LABEL_ENG, 7}, {LABEL_MNC, 10}, {LABEL_HID, 13}},
    {{LABEL_EMD, 2}, {LABEL_WEP, 5}, {LABEL_SHD, 8}, {LABEL_LAS, 11}, {LABEL_TAC, 14}},
};
// The same fifteen components as the copilot's grid, in the same reading order but four to a
// column, plus the hull as component 15.
constexpr CraftBox INTERCEPTOR_GRID[4][4] = {
    {{LABEL_HUD, 0}, {LABEL_CVD, 3}, {LABEL_NRE, 6}, {LABEL_MLS, 9}},
    {{LABEL_NAV, 12}, {LABEL_ILD, 1}, {LABEL_COM, 4}, {LABEL_ENG, 7}},
    {{LABEL_MNC, 10}, {LABEL_HID, 13}, {LABEL_EMD, 2}, {LABEL_WEP, 5}},
    {{LABEL_SHD, 8}, {LABEL_LAS, 11}, {LABEL_TAC, 14}, {LABEL_HULL, 15}},
};
constexpr CraftBox SHUTTLE_GRID[4][3] = {
    {{LABEL_HUD, 0}, {LABEL_CVD, 1}, {LABEL_COM, 2}},
    {{LABEL_NRE, 3}, {LABEL_ENG, 4}, {LABEL_NAV, 5}},
    {{LABEL_HID, 6}, {LABEL_TAC, 7}, {LABEL_MNC, 8}},
    {{LABEL_MLS, 9}, {LABEL_TRA, 10}, {LABEL_HULL, 11}},
};
// The components whose integrity disturbs a page. The first three serve the damage page of each
// kind of craft; SHIP_CREW_DRIVER serves the Personnel and Craft pages.
constexpr int32_t SHIP_DAMAGE_DRIVER = 15, INTERCEPTOR_DAMAGE_DRIVER = 10,
                  SHUTTLE_DAMAGE_DRIVER = 8, SHIP_CREW_DRIVER = 12;

// No range check: the grids pass known labels, and damage_label_mask tests the number before
// coming here.
const uint32_t* mask(int32_t label) {
    return LABEL_MASKS[label].data();
}

// ---------------------------------------------------------------- target camera

// The systems a class shows: bit 8 the fourth, 4 the first, 2 the second,
// 1 the third.
int32_t class_shown_systems(int32_t type_class) {
    // target_camera_draw tests the bits from 8 down to 1. Class 5 answers 12, so the fourth and
    // first systems show numbers and the other two show dashes; unlisted classes show four dashes.
    switch (type_class) {
        case 1:
            return 2;
        case 5:
        case 6:
        case 12:
        case 27:
            return 12;
        case 7:
        case 8:
        case 9:
        case 14:
        case 15:
        case 18:
        case 19:
        case 22:
        case 23:
            return 14;
        case 10:
            return 10;
        case 11:
        case 16:
        case 17:
        case 21:
        case 24:
        case 25:
        case 26:
            return 15;
        case 13:
            return 8;
        case 20:
            return 13;
        default:
            return 0;
    }
}

void strength_gauge(int32_t x, int32_t bottom, int32_t h, int32_t value, int32_t maximum,
                    int32_t colour) {
    // Things with no maximum, such as a target without shields, get no gauge, and the division
    // below is kept from zero.
    if (maximum == 0) return;
    const int64_t n =
        std::clamp<int64_t>(int64_t(h - 10) * value / maximum, 0, std::max(h - 10, 0));
    // The colour climbs one step every two or four rows. In hires with h = 60 and half strength,
    // 25 rows are drawn and the colour runs from its base to base + 6.
    const int32_t width = hires ? 4 : 2, rows_per_colour = hires ? 4 : 2;
    for (int32_t i = 0; i < n; ++i)
        draw_hline(x, x + width - 1, bottom - i, colour + i / rows_per_colour);
}

int32_t iff_colour_of(WorldObject* target) {
    const DynObject* d = as_dynamic(target);
    // The stored index may point at an entry now used by another object, so the entry must still
    // name this target before its colour is taken.
    if (d && d->contact_index >= 0 && d->contact_index < contact_count &&
        contact_list[d->contact_index].object == target)
        return contact_list[d->contact_index].iff_colour;
    return hud_colour_index();
}

void capture_reticle(CraftRecord* c, WorldObject* target, int32_t x0, int32_t x1, int32_t y0,
                     int32_t y1) {
    const int32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, w = x1 - x0, h = y1 - y0;
    // Range and direction are measured from the craft's tow point, not from its centre.
    const Vec3 d = vec3_minus(target->position, dynamic_tow_point(c));
    const int32_t r = vec_length(d.x, d.y, d.z);
    const Vec3 u = vec3_unit30(d);
    const Matrix34& o = c->orientation;
    // The direction is projected on the second and third columns of the craft's orientation, which
    // give the sideways and vertical shift of the moving box. Both are 0, and the box is centred,
    // when the target lies along the first column.
    const int64_t along1 = vec_dot30(u.x, u.y, u.z, o.m[0][1], o.m[1][1], o.m[2][1]);
    const int64_t along2 = vec_dot30(u.x, u.y, u.z, o.m[0][2], o.m[1][2], o.m[2][2]);
    // Multiplied in 64 bits before the division, since the product would not fit in 32.
    const int32_t mx = cx + int32_t(along1 * w / 0x7FFFFFFF);
    const int32_t my = cy - int32_t(along2 * h / 0x7FFFFFFF);
    const DynObject* held = as_dynamic(target);
    // Once something holds the target the range and the moving box give way to the lock-on text;
    // until then they blink. The corner marks below are drawn in both cases.
    if (held && held->tractor_holder) {
        text("TRACTOR LOCK-ON", cx, y1 - (6 << hires) - 1, 10, 0, 11);
    } else if (!blink_on) {
        char range[32];
        format_distance(range, sizeof range, "CAPTURE RNG ", r);
        text(range, cx, y1 - 1, 10, 0, 11);
        // The box shrinks to the size of the corner marks as the range closes. With w = 80, a
        // range of 40000 gives s = 5 and a half width of 25 against 20; below 8000, s is 0.
        const int32_t s = std::min(w / 4, r / 4000) / 2;
        draw_rect(mx - (w / 4 + s), my - (h / 6 + s), mx + (w / 4 + s), my + (h / 6 + s), 11, 1);
    }
    // The fixed corner marks, each with two short strokes pointing inwards, are the goal the
    // moving box must settle on.
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            const int32_t x = cx + sx * (w / 4), y = cy + sy * (h / 6);
            draw_line(x, y, x - sx * 2, y, 3, 1);
            draw_line(x, y, x, y - sy * 2, 3, 1);
        }
}

// ---------------------------------------------------------------- craft pages

struct StateWords {
    // A printf format, not plain text: craft_page_draw passes it a time of day, which the entries
    // with %5s print and the others ignore. A new entry may use at most that one argument.
    const char* craft_page;
    int32_t craft_colour;
    const char* ship_status;
    int32_t ship_colour;
};
StateWords state_words(int32_t state) {
    switch (state) {
        case 0:
            return {"NOT SCHEDULED", 95, "OFFLINE", 79};
        case 1:
            return {"OPERATIONAL", 95, "OFFLINE", 79};
        case 2:
            return {"DAMAGED", 95, "OFFLINE", 79};
        case 3:
            return {"DESTROYED", 79, "DESTROYED", 79};
        case 4:
            return {"ENGINEERING %5s", 111, "REPAIR", 111};
        case 5:
            return {"SUSPENDED", 95, "OFFLINE", 79};
        case 6:
            return {"READY", 2, "READY", 10};
        case 7:
            return {"READYING %5s", 95, "READYING", 95};
        case 8:
            return {"ENGINEERING %5s", 111, "ENGINEERING", 111};
        case 10:
            return {"DEPLOYED", 95, "DEPLOYED", 15};
        case 13:
            return {"OFFLINE", 95, "EJECTED", 8};
        // Also catches -1, which carried_state answers when there is no such craft.
        default:
            return {"OFFLINE", 95, "OFFLINE", 79};
    }
}

// The state of carried craft number n (1-12); -1 for none.
int32_t carried_state(int32_t n) {
    // Numbers run through three groups of four: interceptors 1-4, shuttles 5-8, ATVs 9-12. Number
    // 7 is therefore shuttles[2].
    if (!gamer || n < 1 || n > 12) return -1;
    if (n <= 4) return gamer->interceptors[n - 1].state;
    if (n <= 8) return gamer->shuttles[n - 5].state;
    return gamer->atvs[n - 9].state;
}

const char* interceptor_mission_word(int32_t mission) {
    static const char* const words[7] = {"STRIKE", "INTERCEPT", "PATROL", "S&D",
                                         "ESCORT", "CAP",       "SEAD"};
    return mission >= 0 && mission < 7 ? words[mission] : "UNASSIGNED";
}

const char* crew_name_or_dashes(int32_t place) {
    // 255 means the search found nobody, so it is sorted out before the name lookup. A person
    // without a name also gets dashes.
    if (place == 255) return "---";
    const char* name = crew_display_name(gamer, place);
    return name && *name ? name : "---";
}

}  // namespace

// ---------------------------------------------------------------- labels

const uint32_t* damage_label_mask(int32_t label) {
    return label >= 0 && label < LABEL_COUNT ? mask(label) : nullptr;
}
const char* damage_label_text(int32_t label) {
    return label >= 0 && label < LABEL_COUNT ? LABEL_TEXTS[label] : "";
}

// ---------------------------------------------------------------- pages

void damage_status_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    CraftRecord* c = commanded_craft;
    if (!c || !gamer) return;
    // The component lights are placed in halved coordinates in hires, while hud_static at the end
    // takes the box unhalved.
    const int32_t x = x0 >> hires, y = y0 >> hires;
    int32_t v = 100;
    if (c->is_capital_ship) {
        v = ship_integrity(SHIP_DAMAGE_DRIVER);
        // A failing driver leaves the page empty for this frame, without even the static drawn at
        // the end.
        if (flickers_out(v)) return;
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 6; ++row) {
                const ShipBox& b = SHIP_GRID[col][row];
                capital_component_light(x + 12 + 18 * col, y + (hires ? 6 : 1) + 10 * row,
                                        mask(b.label), b.list);
            }
    } else if (c->is_interceptor) {
        const int32_t n = craft_slot_of(c, CRAFT_IC1, 4);
        // An interceptor outside the four recorded ones has no components to show, so the page
        // stays empty.
        if (n < 0) return;
        v = component_integrity(&gamer->interceptors[n].components[INTERCEPTOR_DAMAGE_DRIVER]);
        if (flickers_out(v)) return;
        // The copilot's view has the grid of three columns by five rows, which has no hull box;
        // other views use four by four with the hull.
        if (view_kind == VIEW_COPILOT) {
            for (int col = 0; col < 3; ++col)
                for (int row = 0; row < 5; ++row) {
                    const CraftBox& b = COPILOT_GRID[col][row];
                    interceptor_component_light(x + 5 + 18 * col, y + 10 * row, mask(b.label),
                                                b.component);
                }
        } else {
            const int32_t gx = hires ? x + 2 : x, gy = y + (hires ? 6 : 3);
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row) {
                    const CraftBox& b = INTERCEPTOR_GRID[col][row];
                    interceptor_component_light(gx + 17 * col, gy + 9 * row, mask(b.label),
                                                b.component);
                }
        }
    } else if (c->is_shuttle) {
        const int32_t n = craft_slot_of(c, CRAFT_SC1, 4);
        if (n < 0) return;
        // The shuttle page has no flicker test: its boxes stay up however low the driver falls,
        // and damage shows only as static.
        v = component_integrity(&gamer->shuttles[n].components[SHUTTLE_DAMAGE_DRIVER]);
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 3; ++row) {
                const CraftBox& b = SHUTTLE_GRID[col][row];
                shuttle_component_light(x + 3 + 17 * col, y + (hires ? 6 : 3) + 9 * row,
                                        mask(b.label), b.component);
            }
    } else {
        return;
    }
    // Static goes on last so that it covers the lights. The starting value of 100 keeps an
    // undamaged page free of it.
    if (v < 90) hud_static(x0, y0, x1, y1);
}

void camera_name_line(char* out, size_t size, const WorldObject* object) {
    std::snprintf(out, size, "%s", object_display_name(object));
    const CraftRecord& ship = capital_ship();
    // A probe launched from slot k is told apart from its kind by the number k + 1, so slot 0
    // reads " #1". The suffix is cut to what is left of the buffer.
    for (int k = 0; k < PROBE_SLOT_COUNT; ++k)
        if (ship.probes[k].probe == object) {
            const size_t n = std::strlen(out);
            std::snprintf(out + n, size - n, " #%d", k + 1);
            break;
        }
}

bool look_at(Matrix34& m, const Vec3& line, bool unit_up) {
    const Vec3 forward = vec3_unit30(line);
    // With eye and target at the same point there is no direction to look in; m is left untouched
    // and the caller must not use it.
    if (forward.x == 0 && forward.y == 0 && forward.z == 0) return false;
    // A fallback for a line along the Z axis, where the cross product with Z is zero. For other
    // lines the result is replaced just below, which keeps Z upwards in the picture.
    Vec3 right = vec3_unit30(vec3_cross30(Vec3{0, MATRIX_ONE, 0}, forward));
    const Vec3 z_axis{0, 0, MATRIX_ONE};
    const Vec3 r = vec3_cross30(z_axis, forward);
    if (r.x != 0 || r.y != 0 || r.z != 0) right = vec3_unit30(r);
    Vec3 up = vec3_cross30(forward, right);
    if (unit_up) up = vec3_unit30(up);
    m = Matrix34{};
    // The axes are laid in as rows, so multiplying a world vector by m gives its right, up and
    // forward parts. The fourth column stays zero.
    const Vec3 rows[3] = {right, up, forward};
    for (int k = 0; k < 3; ++k) {
        m.m[k][0] = rows[k].x;
        m.m[k][1] = rows[k].y;
        m.m[k][2] = rows[k].z;
    }
    return true;
}

void camera_model_draw(const WorldObject* object, const Matrix34& placed, int32_t ground,
                       int32_t sky) {
    const bool surface = object->region && object->region->surface;
    if (surface) {
        horizon_draw(ground, sky, placed, 0, 0);
        horizon_draw(ground, sky, placed, 0, 1);
    }
    // Shared state that belongs to this object's drawing, so it is set before the mesh is drawn.
    anim_object_clock = int8_t(object->destruction);
    Matrix34 identity{};
    identity.m[0][0] = identity.m[1][1] = identity.m[2][2] = MATRIX_ONE;
    // Objects on a surface and objects in space follow separate detail settings of the player.
    const int32_t detail =
        setup_options[surface ? SETUP_PLANET_OBJECT_RENDERING : SETUP_SPACE_OBJECT_RENDERING];
    draw_mesh_group(object->region, object->group, 0, placed, identity, detail, 0);
}

void target_camera_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    const int32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, w = x1 - x0, h = y1 - y0;
    // A small mark blinks in the lower left corner while the sensors report a region other than
    // the craft's own.
    if (sensor_region() != c->region && frame_parity)
        fill_rect(x0 + 1, y1 - 3, x0 + 3, y1 - 1, 15, 0);
    WorldObject* target = c->selected;
    if (!target || !target->group) {
        text("NO TARGET", cx, cy, 9, 1, 4);
        return;
    }
    const int32_t p = object_identification_percent(target);
    // Until the target is 99 percent identified only the progress bar is shown, so neither its
    // picture nor its name or strength is given away.
    if (p < 99) {
        if (!blink_on) text("SCANNING", cx, cy, 10, 0, 4);
        const int32_t b = hires ? 12 : 8;
        // The percentage is clamped so the bar stays inside its frame: with w = 88, 50 percent
        // fills 40 pixels.
        fill_rect(x0 + 4, cy + 2, x0 + 4 + (w - 8) * std::clamp(p, 0, 100) / 100, cy + b, 105, 0);
        draw_rect(x0 + 4, cy + 2, x1 - 4, cy + b, 111, 0);
        char percent[16];
        std::snprintf(percent, sizeof percent, "%d%%", int(p));
        text(percent, cx, cy + 3 + hires, 8, 0, 15);
        return;
    }
    // In the tactical view the target is seen from that view's camera, otherwise from the craft
    // itself.
    const Vec3 eye = view_kind == VIEW_TACTICAL ? camera_position : c->position;
    Vec3 at;
    object_world_position(target, at);
    const Vec3 line = vec3_minus(at, eye);
    Matrix34 camera;
    if (!look_at(camera, line)) {
        text("NO TARGET", cx, cy, 9, 1, 4);
        return;
    }
    // Centre, scale and clip are shared with other drawing and are not put back here. The scales
    // are measured from the centre to the right and bottom edges.
    view_centre_x = cx;
    view_centre_y = cy;
    view_scale_x = x1 - cx + 1;
    view_scale_y = y1 - cy + 1;
    clip_rect = ClipRect{x0 - 1, x1, y0 - 1, y1};
    Matrix34 placed;
    // This sets the rotation; the fourth column then gets the target's offset from the eye in
    // camera axes. As the camera looks straight at it, t.x and t.y are about 0 and t.z is the
    // distance.
    mat_concat(placed, camera, target->orientation);
    Vec3 t;
    mat_mul_vec(t, line.x, line.y, line.z, camera);
    placed.m[0][3] = t.x;
    placed.m[1][3] = t.y;
    placed.m[2][3] = t.z;
    camera_model_draw(target, placed, 240, 208);
    // Done between the model and the texts, so the picture is darkened but the writing is not.
    if (c->glass_panel) palette_darken_box(x0 + 1, y0 + 1, x1 - 1, y1 - 1);

    DynObject* d = as_dynamic(target);
    const int32_t hud = hud_colour_index();
    char line_text[48];
    if (d) {
        // A target without a type counts as class 0, which shows no system.
        const int32_t shown = class_shown_systems(d->type ? d->type->type_class : 0);
        const int32_t order[4] = {3, 0, 1, 2};  // the fourth, then the first three
        size_t at_char = 0;
        for (int i = 0; i < 4; ++i) {
            const bool last = i == 3;
            // Bit and entry move together: i = 0 tests 8 and reads condition 3, i = 1 tests 4 and
            // reads condition 0. Class 10 answers 10, so conditions 3 and 1 appear in the first
            // and third places.
            const int32_t bit = 8 >> i;
            if (shown & bit)
                std::snprintf(line_text + at_char, sizeof line_text - at_char,
                              last ? "%03d" : "%03d ", int(d->system_condition[order[i]]));
            else
                std::snprintf(line_text + at_char, sizeof line_text - at_char,
                              last ? "---" : "--- ");
            at_char = std::strlen(line_text);
        }
        text(line_text, cx, y0 + 13 + hires, 10, 0, d->condition >= 10 ? hud : 4);
        const int32_t bottom = y1 - (hires ? 8 : 4);
        // Shields rise on the left edge and hull on the right, each from its own colour range.
        strength_gauge(x0 + (hires ? 6 : 3), bottom, h, d->shields, d->shield_max, 64);
        strength_gauge(x1 - (hires ? 8 : 3), bottom, h, d->hull, d->hull_max, 24);
    }
    camera_name_line(line_text, sizeof line_text, target);
    text(line_text, cx, y0 + 7, 10, 0, iff_colour_of(target));
    // The target's own target goes on the bottom line, which capture_reticle also writes on, so it
    // is left out while the tractor beam has a target.
    if (!c->tractor_target && d) {
        WorldObject* after = dynamic_effective_target(d);
        if (after && after != target) {
            std::snprintf(line_text, sizeof line_text, "(%s)", object_display_name(after));
            text(line_text, cx, y1 - 1, 10, 0, hud);
        }
    }
    if (c->jammer) hud_static(x0, y0, x1, y1);
    // Drawn after the jamming static, so the capture marks stay on top of it.
    if (c->tractor_target == target) capture_reticle(c, target, x0, x1, y0, y1);
}

void personnel_page_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    // The rows in screen order; officer is the roster place, which follows a different order.
    static const struct {
        const char* label;
        int32_t officer;
    } officers[9] = {{"SELF", 0},    {"FLIGHT", 2},   {"NAVIGATOR", 4},
                     {"COMMS", 3},   {"COMBAT", 5},   {"TACTICAL", 8},
                     {"MEDICAL", 6}, {"RESEARCH", 7}, {"CHIEF ENG", 1}};
    CraftRecord* c = commanded_craft;
    if (!c || !gamer || view_kind != VIEW_BRIDGE) return;
    // Other code may step the class past either end. Going below 0 lands on the last pilot, going
    // above 1 on the first officer.
    if (c->cvd_person_class < 0) {
        c->cvd_person_class = 1;
        c->cvd_item = 7;
    } else if (c->cvd_person_class > 1) {
        c->cvd_person_class = 0;
        c->cvd_item = 0;
    }
    const int32_t sizes[2] = {9, 8};
    // The two lists form one ring of 17 rows. Moving up from the first officer reaches the last
    // pilot, item 7, and moving down from the last pilot reaches the first officer.
    if (c->cvd_item < 0) {
        c->cvd_person_class = int8_t(1 - c->cvd_person_class);
        c->cvd_item = int8_t(sizes[c->cvd_person_class] - 1);
    } else if (c->cvd_item >= sizes[c->cvd_person_class]) {
        c->cvd_person_class = int8_t(1 - c->cvd_person_class);
        c->cvd_item = 0;
    }
    const int32_t x = hires ? x0 + 17 : x0 + 1, y = hires ? y0 + 20 : y0 + 4, step = 6 << hires;
    int32_t v = ship_integrity(SHIP_CREW_DRIVER);
    // Unlike the damage page, a failing driver does not blank this one: the lines are drawn with a
    // value of 0, and static covers them.
    if (flickers_out(v)) v = 0;
    const bool pilots = c->cvd_person_class == 1;
    for (int32_t row = 0; row < sizes[pilots]; ++row) {
        if (pilots)
            crew_status_line(row, crew_display_name(gamer, PLACE_FIRST_PILOT + row), x,
                             y + row * step, 1, v);
        else
            crew_status_line(officers[row].officer, officers[row].label, x, y + row * step, 0, v);
    }
    // The frame starts one pixel above the chosen row, so this offset has to follow any change to
    // the start of y.
    const int32_t t = step * c->cvd_item + y0 + (hires ? 19 : 3);
    draw_rect(x0 + 1, t, x1 - 1, t + (hires ? 8 : 6), 7, 1);
    if (c->face_flag) {
        const int32_t place =
            pilots ? PLACE_FIRST_PILOT + c->cvd_item : officers[c->cvd_item].officer;
        const char* file = face_file_name(place);
        const CrewMember* person = crew_member(gamer, place);
        MfsEntry* entry = file ? MfsFindEntry(lib_frontend, file) : nullptr;
        // Only prepares the face; face_draw puts it on screen later. Both the picture and the
        // person are needed, since fatigue and health feed the two bars.
        if (entry && person) face_set(entry, 0, 0, person->fatigue, person->health);
    }
    if (v <= 89) hud_static(x0, y0, x1, y1);
}

const char* craft_state_word(int32_t n) {
    const int32_t state = carried_state(n);
    return state < 0 ? "" : state_words(state).ship_status;
}

// The colour 0 goes with the empty word of craft_state_word for a craft that does not exist.
int32_t craft_state_colour(int32_t n) {
    const int32_t state = carried_state(n);
    return state < 0 ? 0 : state_words(state).ship_colour;
}

const char* atv_state_word(const AtvRecord* atv) {
    // No record reads the same as an ATV in a state not listed below.
    if (!atv) return "AVAILABLE";
    switch (atv->state) {
        case CRAFT_DESTROYED:
            return "DESTROYED";
        case CRAFT_READY:
            return "READY";
        case CRAFT_DEPLOYED:
            // A deployed ATV is described by the name of the place where it is, not by a state
            // word.
            return navdata_name(navdata_root, atv->place);
        default:
            return "AVAILABLE";
    }
}

void craft_page_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    (void)y1;
    CraftRecord* c = commanded_craft;
    if (!c || !gamer) return;
    // The random draw comes before the view test, so with a craft and a player record it is taken
    // in other views too.
    if (flickers_out(ship_integrity(SHIP_CREW_DRIVER))) return;
    if (view_kind != VIEW_BRIDGE) return;
    // The cursor wraps at both ends of the twelve craft.
    if (c->cvd_item > 11) c->cvd_item = 0;
    if (c->cvd_item < 0) c->cvd_item = 11;
    // n counts the craft from 1, k within its group from 0. Item 6 is n = 7, k = 2 and the title
    // "SH-3 STATUS:".
    const int32_t item = c->cvd_item, n = item + 1, k = item % 4;
    const int32_t cx = (x0 + x1) / 2;
    char line[64];
    static const char* const titles[3] = {"IC-%d STATUS:", "SH-%d STATUS:", "ATV-%d STATUS:"};
    std::snprintf(line, sizeof line, titles[item / 4], int(k + 1));
    text(line, cx, y0 + 1, 8, 0, 4);
    const int32_t condition = craft_average_system_condition(n);
    // Up to 10 percent damage keeps colour 99, up to 85 percent gives 95, and anything worse gives
    // 79.
    const int32_t damage_colour = condition >= 90 ? 99 : condition >= 15 ? 95 : 79;
    const int32_t state = carried_state(n);
    const StateWords words = state_words(state);
    char time_of_day[16] = "";
    const int32_t ready = item < 4 ? interceptor_ready_time(gamer, k) : 0;
    const char* when = game_datetime_string(uint32_t(ready));
    // Skips the first 11 characters, the date part, to leave the time. A string no longer than
    // that gives an empty time instead of a read past its end.
    std::snprintf(time_of_day, sizeof time_of_day, "%s", std::strlen(when) > 11 ? when + 11 : "");
    if (blink_on)
        if (char* colon = std::strchr(time_of_day, ':')) *colon = '$';
    std::snprintf(line, sizeof line, words.craft_page, time_of_day);
    text(line, cx, y0 + (8 << hires), 8, 0, words.craft_colour);
    // A destroyed craft has its title and state only; the lines below would describe things it no
    // longer has.
    if (state == CRAFT_DESTROYED) return;

    int32_t y = y0 + (19 << hires);
    const int32_t step = hires ? 10 : 6;
    // Each call moves y down one step, so the order of the calls is the order on the page. The
    // text is drawn at once, which lets every caller reuse the one line buffer.
    auto value_line = [&](const char* label, const char* value, int32_t colour) {
        text(label, cx, y, TEXT_RIGHT, 0, 2);
        text(value, cx + 2, y, 0, 0, colour);
        y += step;
    };
    int32_t charge = 0;
    if (item < 4)
        charge = gamer->interceptors[k].reactor_power;
    else if (item < 8)
        charge = gamer->shuttles[k].reactor_power;
    else
        charge = gamer->atvs[k].reactor_power;
    std::snprintf(line, sizeof line, "%d%%", int(charge));
    value_line("CHARGE:", line, 2);
    std::snprintf(line, sizeof line, "%d%%", int(100 - condition));
    value_line("DAMAGE:", line, damage_colour);
    if (item < 4) {
        value_line("MISSION:", interceptor_mission_word(gamer->interceptors[k].mission), 2);
        value_line("PILOT:", crew_name_or_dashes(pilot_find_for_interceptor(gamer, k)), 2);
        value_line("COPILOT:", crew_name_or_dashes(copilot_find_for_interceptor(gamer, k)), 2);
    } else if (item < 8) {
        const ShuttleRecord& s = gamer->shuttles[k];
        value_line("MISSION:", shuttle_mission_name(s.mission_action), 2);
        int32_t crew = 0;
        // Looks at twenty seats and adds 1 for each whose answer is not 255, the mark for nobody.
        for (int32_t i = 0; i < 20; ++i) crew += crew_find_on_shuttle(gamer, k, i) != 255;
        std::snprintf(line, sizeof line, "%d", int(crew));
        value_line("CREW:", line, 2);
        // The load is worked out from what is still free of 1500: with 600 free, 100 - 40 gives
        // "60%".
        std::snprintf(line, sizeof line, "%d%%",
                      int(100 - shuttle_free_capacity(gamer, k) * 100 / 1500));
        value_line("CARGO:", line, 2);
        // A carried ATV or drone: its number and word, "NONE" without one.
        auto carried = [&](const char* label, uint8_t index, const char* word) {
            if (index < 4)
                std::snprintf(line, sizeof line, "%d (%s)", int(index + 1), word);
            else
                std::snprintf(line, sizeof line, "NONE");
            value_line(label, line, 2);
        };
        // The record is looked up only for an index below 4, as larger values mean nothing is
        // carried and lie outside the arrays.
        carried("ATV:", s.carried_atv,
                s.carried_atv < 4 ? atv_state_word(&gamer->atvs[s.carried_atv]) : "");
        carried("DRONE:", s.carried_drone,
                s.carried_drone < 4 ? drone_status_name(&gamer->drones[s.carried_drone]) : "");
    } else {
        const char* status = atv_status_text(gamer, k);
        value_line("MISSION:", status ? status : "", 2);
        int32_t crew = 0;
        for (int32_t i = 0; i < 4; ++i) crew += crew_find_on_atv(gamer, k, i) != 255;
        std::snprintf(line, sizeof line, "%d", int(crew));
        value_line("CREW:", line, 2);
        // Here the whole is 500, so 125 free gives 75. The number is printed without a percent
        // sign.
        std::snprintf(line, sizeof line, "%d", int(100 - atv_free_capacity(gamer, k) * 100 / 500));
        value_line("CARGO:", line, 2);
        line[0] = 0;
        // An ATV does not know its carrier, so the shuttles are searched for it and the first
        // match is named. Without one the line keeps its label and an empty value.
        for (int32_t s = 0; s < 4; ++s)
            if (gamer->shuttles[s].carried_atv == k) {
                std::snprintf(line, sizeof line, "SC%d:%s", int(s + 1),
                              shuttle_status_name(&gamer->shuttles[s]));
                break;
            }
        value_line("PLATFORM:", line, 2);
    }
}

void ship_status_page_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    (void)x1;
    (void)y1;
    const int32_t x = x0 + (hires ? 60 : 30), step = hires ? 8 : 6;
    int32_t y = y0 + (hires ? 20 : 6);
    // The low resolution has room for eight rows, so the ATVs, numbers 9-12, are left off there.
    const int32_t shown = hires ? 12 : 8;
    static const char* const labels[3] = {"IC-%d:", "SC-%d:", "ATV-%d:"};
    char label[16];
    for (int32_t n = 1; n <= shown; ++n, y += step) {
        // Number 6 gives group 1 and place 2, which reads "SC-2:".
        std::snprintf(label, sizeof label, labels[(n - 1) / 4], int((n - 1) % 4 + 1));
        const int32_t colour = craft_state_colour(n);
        text(label, x, y, TEXT_RIGHT, 0, colour);
        text(craft_state_word(n), x + 2, y, 0, 0, colour);
    }
}

void acm_time_text(char* buffer, size_t size, int32_t minutes) {
    // A time already past reads as zero. Otherwise 1500 minutes become "001:01:00": days, hours,
    // minutes.
    if (minutes < 0) minutes = 0;
    std::snprintf(buffer, size, "%03d:%02d:%02d", int(minutes / 1440), int(minutes / 60 % 24),
                  int(minutes % 60));
}

void acm_status_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    const int32_t s = hires ? 8 : 6, w = x1 - x0, x = x0 + w / 2 - w / 8;
    const bool scenario = acm_scenario_state != 0;
    int32_t times[3] = {acm_scenario.start, acm_scenario.end, acm_scenario.next};
    int32_t colours[3] = {95, 95, 95};
    if (!scenario) {
        colours[0] = colours[1] = colours[2] = 8;
    } else {
        const int32_t now = gamer ? gamer->clock : 0;
        // Time left to the deadline, held at 0 once the clock has passed it.
        const int32_t d = std::max(acm_deadline - now, 0);
        // The state tells which of the three times the deadline counts down to. Times already
        // behind it are set to 0 in colour 8, and later ones keep their values from the scenario.
        switch (acm_scenario_state) {
            case 1:
                times[0] = d;
                colours[0] = 79;
                break;
            case 2:
                times[0] = 0;
                colours[0] = 8;
                times[1] = d;
                colours[1] = 79;
                break;
            case 3:
                times[0] = times[1] = 0;
                colours[0] = colours[1] = 8;
                times[2] = d;
                colours[2] = 99;
                break;
            default:
                break;
        }
    }
    // Centres ten rows: the title, the empty row after it and eight lines of values. The 10 must
    // change when a line is added or removed.
    int32_t y = (y0 + y1 - 10 * s) / 2;
    // Label and value meet at x without a gap, so the spacing comes from the blanks at the end of
    // each label.
    auto line = [&](const char* label, const char* value, int32_t colour) {
        text(label, x, y, TEXT_RIGHT, 0, 7);
        text(value, x, y, 0, 0, colour);
        y += s;
    };
    line("ACM ", "STATUS", 7);
    y += s;
    const char* theatre = "--------";
    if (scenario) {
        const int32_t r = acm_scenario.region;
        // strip_trailing_z answers with its one static buffer, so the name has to be drawn before
        // that function is called again.
        theatre = r >= 0 && r < region_count && region_table[r].name
                      ? strip_trailing_z(region_table[r].name)
                      : "--------";
    }
    line("THEATRE: ", theatre, 7);
    static const char* const labels[3] = {" START: ", "   END: ", "  NEXT: "};
    char value[32];
    for (int i = 0; i < 3; ++i) {
        if (scenario)
            acm_time_text(value, sizeof value, times[i]);
        else
            std::snprintf(value, sizeof value, "---:--:--");
        line(labels[i], value, colours[i]);
    }
    // Read as an unsigned 16-bit count, so a value with the top bit set is not printed as
    // negative.
    std::snprintf(value, sizeof value, "%d", gamer ? int(uint16_t(gamer->violations)) : 0);
    line("   VIO: ", value, 7);
    std::snprintf(value, sizeof value, "%d", gamer ? int(gamer->experience) : 0);
    line("   EXP: ", value, 7);
    line("  RANK: ", rank_title(), 7);
    // A role outside the table, or one without a name, leaves the value empty.
    line("CAREER: ",
         player_role < ROLE_COUNT && role_names[player_role] ? role_names[player_role] : "", 7);
}
