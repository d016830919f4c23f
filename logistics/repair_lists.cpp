/*
 * Answers which repairs a ship component allows and draws the engineering screen's list of systems
 * with its picture. The queries combine a component's state with its system record and the stock
 * of items. The lists work on repair_state: its first and last slots must be set before a list is
 * drawn or a click is looked up, and its picture must be loaded beforehand to appear. Drawing
 * turns each slot into a row and a system type; the hit tests go the other way, from a point
 * through the type records back to a slot.
 */
#include "logistics/repair_lists.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "computers/frontend_keys.h"
#include "core/fatal.h"
#include "core/mfs.h"
#include "logistics/hq_buttons.h"
#include "logistics/logistix_queries.h"
#include "platform/gkit.h"
#include "player/carried_craft.h"
#include "player/component.h"
#include "player/idx_tables.h"
#include "player/player_record.h"

namespace {

// Codes in this range name an upgradable mount rather than an item; the item then depends on the
// variant fitted.
bool mount_code(int32_t code) {
    return code >= MOUNT_CODE_FIRST && code <= MOUNT_CODE_LAST;
}

// The code must have passed mount_code, since it is turned into an index without a check.
int32_t fitted_variant(PLAYER* player, int32_t code) {
    return player->upgrade_levels[code - MOUNT_CODE_FIRST];
}

}  // namespace

// The ranges are sorted by their last slot and the first that reaches the slot wins: 50 is past 43
// but not past 52, so it is "SUB DECK". Slots above 220 get the fallback name.
const char* repair_deck_name(int32_t slot) {
    struct Range {
        int32_t last;
        const char* name;
    };
    static const Range ranges[] = {
        {11, "DECK 1"}, {23, "DECK 2"}, {43, "DECK 3"}, {52, "SUB DECK"},
        {68, "INT 1"},  {84, "INT 2"},  {100, "INT 3"}, {116, "INT 4"},
        {128, "SH 1"},  {140, "SH 2"},  {152, "SH 3"},  {164, "SH 4"},
        {178, "ATV 1"}, {192, "ATV 2"}, {206, "ATV 3"}, {220, "ATV 4"},
    };
    // Without this test a negative slot would match the first range.
    if (slot < 0) return "DECK NAME";
    for (const Range& r : ranges)
        if (slot <= r.last) return r.name;
    return "DECK NAME";
}

// The clamp keeps loops over a component's parts_needed within COMPONENT_PARTS_MAX, whatever the
// record says. No component or no record counts as no parts.
int32_t repair_part_count(const ComponentStatus* comp) {
    const uint8_t* rec = comp ? system_record(component_type(comp)) : nullptr;
    if (!rec) return 0;
    const int32_t n = system_type_part_count(rec);
    return n < 0 ? 0 : (n > COMPONENT_PARTS_MAX ? COMPONENT_PARTS_MAX : n);
}

// Entry 0 is the unit that replaces the whole component; the spare parts start at 1. The caller
// keeps i within repair_part_count.
int32_t repair_part(const ComponentStatus* comp, int32_t i) {
    const uint8_t* rec = comp ? system_record(component_type(comp)) : nullptr;
    return rec ? system_type_part(rec, i) : 0;
}

// Gives -1 for a component that cannot be replaced. A mount code is resolved to the item of the
// variant now fitted, which can also come out negative, so callers test the result before using it
// as an item.
int32_t repair_unit_item(PLAYER* player, const ComponentStatus* comp) {
    const int32_t unit = repair_part(comp, 0);
    if (unit == UNIT_NOT_REPLACEABLE) return -1;
    if (mount_code(unit)) return upgrade_unit_kind(unit, fitted_variant(player, unit));
    return unit;
}

// Counts up to the first negative kind, so a table must have no gaps among its variants.
int32_t repair_variant_table_size(int32_t code) {
    int32_t n = 0;
    while (upgrade_unit_kind(code, n) >= 0) ++n;
    return n;
}

// Only the last row is ever dropped, so the remaining row numbers still equal their variant
// numbers.
int32_t repair_variant_rows(PLAYER* player, int32_t code) {
    const int32_t n = repair_variant_table_size(code);
    // The last variants of the reactors and the shields are rare finds,
    // listed only while one is aboard.
    if ((code == MOUNT_CODE_FIRST || code == MOUNT_CODE_LAST) && n > 0 &&
        logistix_item_stock(player, upgrade_unit_kind(code, n - 1)) <= 0)
        return n - 1;
    return n;
}

// Gives 1 when repair with parts can be offered, else 0. A job already under way, suspended or
// waiting for its schedule passes at once, before integrity and stock are looked at.
int32_t repair_parts_possible(PLAYER* player, int32_t slot) {
    const ComponentStatus* c = player ? component_of_slot(player, slot) : nullptr;
    if (!c) return 0;
    const int32_t status = component_status(c);
    if (status == COMPONENT_UNDER_REPAIR || status == COMPONENT_SUSPENDED ||
        status == COMPONENT_NOT_SCHEDULED)
        return 1;
    if (component_integrity(c) >= 100) return 0;
    // A destroyed component with a replacement unit can only be replaced; parts are left to those
    // that have no such unit.
    if (component_is_destroyed(c) && repair_part(c, 0) != UNIT_NOT_REPLACEABLE) return 0;
    const int32_t count = repair_part_count(c);
    // One needed part in stock is enough. If none is, the sum decides: needs of 2 and 1 give 3 and
    // refuse the repair, while a sum of 0 means no parts are required and allows it.
    int32_t open = 0;
    for (int32_t i = 1; i < count; ++i) {
        const int32_t needed = c->parts_needed[i];
        if (needed != 0 && logistix_item_stock(player, repair_part(c, i)) != 0) return 1;
        open += needed;
    }
    return open == 0;
}

// Needs a replaceable unit that is still outstanding in parts_needed[0], an integrity below 100
// and the unit's item in stock.
int32_t repair_replace_possible(PLAYER* player, int32_t slot) {
    const ComponentStatus* c = player ? component_of_slot(player, slot) : nullptr;
    if (!c) return 0;
    const int32_t unit = repair_part(c, 0);
    if (unit == UNIT_NOT_REPLACEABLE || c->parts_needed[0] == 0 || component_integrity(c) >= 100)
        return 0;
    const int32_t item = repair_unit_item(player, c);
    return item >= 0 && logistix_item_stock(player, item) != 0;
}

// Offered only for mounts not already being refitted, when some variant other than the fitted one
// is in stock. The scan covers the whole table; a last variant hidden by repair_variant_rows has
// no stock and so cannot match here.
int32_t repair_refit_possible(PLAYER* player, int32_t slot) {
    const ComponentStatus* c = player ? component_of_slot(player, slot) : nullptr;
    if (!c || component_repair_method(c) == REPAIR_REFIT) return 0;
    const int32_t unit = repair_part(c, 0);
    if (!mount_code(unit)) return 0;
    const int32_t fitted = fitted_variant(player, unit);
    const int32_t n = repair_variant_table_size(unit);
    for (int32_t v = 0; v < n; ++v)
        if (v != fitted && logistix_item_stock(player, upgrade_unit_kind(unit, v)) > 0) return 1;
    return 0;
}

// ---- The engineering screen's lists ---------------------------------------

RepairState repair_state;

namespace {

// Paints the cleared panels and the backing of the integrity figures, so the two have to stay the
// same colour.
constexpr int32_t AREA_COLOUR = 2;
constexpr int32_t CAPTION = 12;

// Rows are 15 apart: row 0 has its baseline at 63, row 2 at 93. The integrity box and the row hit
// test use the same pitch and must change with it.
int32_t row_baseline(int32_t row) {
    return 63 + 15 * row;
}

// The mount kind whose fitted variant a ship system's row names, or -1.
int32_t row_mount_kind(int32_t type) {
    // The result both indexes upgrade_levels and is added to MOUNT_CODE_FIRST, so the order of the
    // kinds matters.
    switch (type) {
        case 39:
            return 0;
        case 40:
            return 1;
        case 51:
            return 2;
        case 52:
            return 3;
        default:
            return -1;
    }
}

// Turns the selected unit 1 to 4 into an array index 0 to 3. Anything else gives -1, which callers
// must test before indexing the craft.
int32_t craft_index() {
    const int32_t unit = selection_unit(hq_selection);
    return unit >= 1 && unit <= 4 ? unit - 1 : -1;
}

void refuse(const char* text) {
    gk_colour(CAPTION);
    interface_text(text, 40, 112);
}

// Without a loaded picture nothing is pasted, and the list can still be drawn.
void paste_picture(int32_t x2, int32_t y2, int32_t x, int32_t y) {
    if (repair_state.picture_loaded) gk_vb_paste(repair_state.picture_buffer, 0, x2, 0, y2, x, y);
}

// Every row of the shown range: its text, integrity and marker in the
// component's colour.
void draw_rows(int32_t group) {
    if (!gamer) return;
    for (int32_t slot = repair_state.first; slot <= repair_state.last; ++slot) {
        const int32_t r = slot - repair_state.first;
        const ComponentStatus* c = component_of_slot(gamer, slot);
        const int32_t type = repair_row_type(group, repair_state.first, r);
        const uint8_t* rec = system_record(type);
        // A slot without a component or record leaves its row blank; the rows below keep their
        // places and numbers.
        if (!c || !rec) continue;
        // The draw calls use the current colour, so it is set before the text and again before the
        // marker.
        repair_row_colour(c);
        repair_draw_system_row(gamer, type, r);
        repair_draw_integrity(c, r);
        repair_icon_colour(c);
        repair_draw_system_marker(system_record_fields(rec), r);
    }
}

// The types a group's rows show, first and last.
bool group_types(int32_t group, int32_t* first, int32_t* last) {
    // For the ship, slot numbers are also type numbers. Craft of one kind share one range of
    // types, whichever of them is listed.
    switch (group) {
        case GROUP_SHIP:
            *first = repair_state.first;
            *last = repair_state.last;
            return true;
        case GROUP_INTERCEPTOR:
            *first = INTERCEPTOR_TYPE_FIRST;
            *last = INTERCEPTOR_TYPE_FIRST + INTERCEPTOR_SLOTS - 1;
            return true;
        case GROUP_SHUTTLE:
            *first = SHUTTLE_TYPE_FIRST;
            *last = SHUTTLE_TYPE_FIRST + SHUTTLE_SLOTS - 1;
            return true;
        case GROUP_ATV:
            *first = ATV_TYPE_FIRST;
            *last = ATV_TYPE_FIRST + ATV_SLOTS - 1;
            return true;
        default:
            return false;
    }
}

// Offers each type's record and row to hit and turns the first match into a slot by adding the row
// to repair_state.first. An unknown group or no match gives NO_SLOT.
template <typename Hit>
int32_t system_at(Hit hit) {
    int32_t first = 0, last = -1;
    if (!group_types(selection_group(hq_selection), &first, &last)) return NO_SLOT;
    for (int32_t t = first; t <= last; ++t) {
        const uint8_t* rec = system_record(t);
        if (rec && hit(system_record_fields(rec), t - first))
            return repair_state.first + (t - first);
    }
    return NO_SLOT;
}

}  // namespace

// The second row of any interceptor is INTERCEPTOR_TYPE_FIRST + 1, whatever its first slot; a ship
// row is simply first + row.
int32_t repair_row_type(int32_t group, int32_t first, int32_t row) {
    switch (group) {
        case GROUP_SHIP:
            return first + row;
        case GROUP_INTERCEPTOR:
            return INTERCEPTOR_TYPE_FIRST + row;
        case GROUP_SHUTTLE:
            return SHUTTLE_TYPE_FIRST + row;
        case GROUP_ATV:
            return ATV_TYPE_FIRST + row;
        default:
            return -1;
    }
}

void repair_clear_areas() {
    gk_colour(AREA_COLOUR);
    gk_fill_rect(7, 328, 8, 236);
    // The list panel's lower edge is a variable, so this area follows the current
    // list_area_bottom.
    gk_fill_rect(350, 631, 30, list_area_bottom);
    gk_fill_rect(7, 328, 316, 473);
}

// The buffer goes before the pixels it was defined over. The fields are reset, so a second call
// does nothing.
void repair_release_picture() {
    if (repair_state.picture_buffer) gk_vb_release(repair_state.picture_buffer);
    std::free(repair_state.picture_pixels);
    repair_state.picture_pixels = nullptr;
    repair_state.picture_buffer = 0;
    repair_state.picture_loaded = false;
}

void repair_load_picture(const char* name) {
    // The old picture goes first, so each early return below leaves no picture loaded and
    // paste_picture skips it. Only a missing entry is fatal.
    repair_release_picture();
    MfsEntry* entry = MfsFindEntry(lib_frontend, name);
    if (!entry) {
        char text[64];
        std::snprintf(text, sizeof text, "Could not find %s !", name);
        frontend_fatal(text);
    }
    const uint8_t* image = static_cast<const uint8_t*>(DerefLink(lib_frontend, entry));
    if (!image || entry->size <= 0) return;
    const size_t length = size_t(entry->size);
    int x_min = 0, x_max = -1, y_min = 0, y_max = -1;
    if (gk_pcx_extents(image, length, &x_min, &x_max, &y_min, &y_max) != GK_PCX_OK) return;
    // The extents are inclusive, so 0 to 639 is 640 wide. The 64-bit sums keep odd extents from
    // overflowing before the size test.
    const int64_t width = int64_t(x_max) - x_min + 1, height = int64_t(y_max) - y_min + 1;
    // A picture no larger than the 640x480 screen; anything else is damaged.
    if (width <= 0 || height <= 0 || width > 640 || height > 480) return;
    uint8_t* pixels = static_cast<uint8_t*>(std::calloc(size_t(width * height), 1));
    if (!pixels) return;
    const int buffer = gk_vb_define(pixels, int(width), int(height));
    // No buffer was made, so the pixels have to be freed here.
    if (!buffer) {
        std::free(pixels);
        return;
    }
    gk_vb_open(buffer);
    gk_move(0, 0);
    const int result = gk_pcx_decode(image, length);
    // Closed before the result is tested, so the buffer does not stay open when decoding fails.
    gk_vb_close();
    if (result != GK_PCX_OK) {
        gk_vb_release(buffer);
        std::free(pixels);
        return;
    }
    // From here repair_state owns the pixels and the buffer, and repair_release_picture gives both
    // back.
    repair_state.picture_pixels = pixels;
    repair_state.picture_buffer = buffer;
    repair_state.picture_loaded = true;
}

void repair_list_ship_systems() {
    // The picture comes first because the markers are drawn on top of it.
    paste_picture(271, 220, 51, 228);
    draw_rows(GROUP_SHIP);
}

namespace {

// A craft's list, or its refusal when it is not available.
void list_craft(int32_t group, bool available, const char* refusal, int32_t x2, int32_t y2,
                int32_t x, int32_t y) {
    if (!available) {
        refuse(refusal);
        return;
    }
    paste_picture(x2, y2, x, y);
    draw_rows(group);
    // A newly listed craft starts without a selected system; a refusal returns earlier and keeps
    // the selection.
    repair_state.selected = NO_SLOT;
}

}  // namespace

void repair_list_interceptor() {
    const int32_t k = craft_index();
    // Without a valid craft selected nothing is drawn, not even the refusal.
    if (!gamer || k < 0) return;
    // Never refused while the commander flies a craft, even a destroyed one.
    list_craft(GROUP_INTERCEPTOR,
               interceptor_exists(&gamer->interceptors[k]) || gamer->commanded_craft != 0,
               "INTERCEPTOR IS NOT AVAILABLE", 240, 221, 61, 229);
}

void repair_list_shuttle() {
    const int32_t k = craft_index();
    if (!gamer || k < 0) return;
    list_craft(GROUP_SHUTTLE, shuttle_is_operable(&gamer->shuttles[k]), "SHUTTLE IS NOT AVAILABLE",
               271, 220, 21, 233);
}

void repair_list_atv() {
    const int32_t k = craft_index();
    if (!gamer || k < 0) return;
    // Any state other than CRAFT_READY is refused.
    list_craft(GROUP_ATV, gamer->atvs[k].state == CRAFT_READY, "ATV IS NOT AVAILABLE", 271, 220, 29,
               233);
}

// Draws in the colour the caller has set. Without a player, or for a type that is no mount, only
// the number and name appear.
void repair_draw_system_row(PLAYER* player, int32_t type, int32_t row) {
    const int32_t y = row_baseline(row);
    char text[48];
    std::snprintf(text, sizeof text, "%d)", int(row + 1));
    interface_text(text, 365, y);
    const std::string name = logistix_system_name(type);
    interface_text(name.c_str(), 390, y);
    const int32_t mount = row_mount_kind(type);
    if (mount < 0 || !player) return;
    // A fitted byte beyond its table names no variant: no bracket then.
    const int32_t item = upgrade_unit_kind(MOUNT_CODE_FIRST + mount, player->upgrade_levels[mount]);
    if (item < 0) return;
    std::snprintf(text, sizeof text, "[%s]", logistix_item_name(item).c_str());
    // The name starts at 390, so the bracket follows it after a gap of 5: a name 80 wide puts it
    // at 475.
    interface_text(text, 395 + gk_text_width(name.c_str(), int(name.size())), y);
}

// The old figure is painted over first so that digits do not overlap, and the caller's colour is
// restored for the new one. Three digits are always shown: 7 becomes "007".
void repair_draw_integrity(const ComponentStatus* comp, int32_t row) {
    if (!comp) return;
    const int kept = gk_get_colour();
    gk_colour(AREA_COLOUR);
    gk_fill_rect(580, 600, 55 + 15 * row, 70 + 15 * row);
    gk_colour(kept);
    char text[16];
    std::snprintf(text, sizeof text, "%03d", int(component_integrity(comp)));
    interface_text_right(text, 600, row_baseline(row));
}

void repair_box_system_icon(const SystemRecord& rec) {
    gk_box(rec.icon_x, rec.icon_x + 16, rec.icon_y, rec.icon_y + 16);
}

void repair_draw_system_marker(const SystemRecord& rec, int32_t row) {
    // An icon_x of 0 means the system has no place on the picture, so only its row is shown.
    if (rec.icon_x == 0) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(row + 1));
    const int32_t width = gk_text_width(text, int(std::strlen(text)));
    // Centres the number on icon_x + 9: with icon_x 100 and a width of 12 it starts at 103.
    interface_text(text, rec.icon_x + 9 - width / 2, rec.icon_y + 11);
    repair_box_system_icon(rec);
    gk_move(rec.leader[0], rec.leader[1]);
    gk_line_to(rec.leader[2], rec.leader[3]);
    // The leader's second segment and the second box are optional, and a first coordinate of 0
    // leaves them out.
    if (rec.leader_end[0] != 0) gk_line_to(rec.leader_end[0], rec.leader_end[1]);
    // Boxes are stored as corner pairs, but gk_fill_rect takes both x values before both y values,
    // hence the order 0, 2, 1, 3.
    gk_fill_rect(rec.label_box[0], rec.label_box[2], rec.label_box[1], rec.label_box[3]);
    if (rec.second_box[0] != 0)
        gk_fill_rect(rec.second_box[0], rec.second_box[2], rec.second_box[1], rec.second_box[3]);
}

// A null component leaves the current colour as it was.
void repair_row_colour(const ComponentStatus* comp) {
    if (comp) gk_colour(component_colour(comp));
}
void repair_icon_colour(const ComponentStatus* comp) {
    if (comp) gk_colour(component_colour(comp));
}

bool system_icon_hit(const SystemRecord& rec, int32_t x, int32_t y) {
    // Without this test a system without an icon would answer to points near the screen's left
    // edge.
    if (rec.icon_x == 0) return false;
    return rec.icon_x <= x && x <= rec.icon_x + 16 && rec.icon_y <= y && y <= rec.icon_y + 16;
}

// Row 3 answers from y 100 to 109. Each band is 10 high within a pitch of 15, so a point between
// two rows hits neither. The record is not used.
bool system_row_hit(const SystemRecord&, int32_t x, int32_t y, int32_t row) {
    return 365 <= x && x <= 600 && 55 + 15 * row <= y && y <= 64 + 15 * row;
}

// Looks the point up among the icons on the picture; system_at turns the type it hits into the
// slot of the craft or ship listed.
int32_t repair_system_at_icon(int32_t x, int32_t y) {
    return system_at([&](const SystemRecord& rec, int32_t) { return system_icon_hit(rec, x, y); });
}

int32_t repair_system_at_row(int32_t x, int32_t y) {
    return system_at(
        [&](const SystemRecord& rec, int32_t row) { return system_row_hit(rec, x, y, row); });
}
