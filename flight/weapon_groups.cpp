// The commanded craft's weapon slots grouped by weapon kind, the keys that
// step and reload through them, and the Weapons page that lists them.
#include "flight/weapon_groups.h"

#include <cstdio>
#include <cstring>

#include "flight/contacts.h"
#include "flight/instruments.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "player/craft_table.h"
#include "world/loadout.h"
#include "world/object_names.h"

// Entries run up to the first one of kind WEAPON_GROUP_END. The marker is set from the start, so
// the list reads as empty before any build. The functions below that use the list rebuild it first
// and do not trust what an earlier call left.
WeaponGroup weapon_groups[WEAPON_GROUP_CAPACITY] = {{WEAPON_GROUP_END, 0, 0}};

namespace {

constexpr int32_t CAPITAL_SLOTS = 30, CRAFT_SLOTS = 10;
constexpr int32_t FIRST_TUBE = 1, LAST_TUBE = 8;
// A pod's slot is an unsigned byte, so "no slot" cannot be negative: values from 128 up mean it.
constexpr uint8_t NO_SLOT_FROM = 128;

int32_t slot_count(const CraftRecord* c) {
    return c->is_capital_ship ? CAPITAL_SLOTS : CRAFT_SLOTS;
}

// The slot a pod holds, or -1.
int32_t pod_slot_of(const CraftRecord* c, int32_t pod) {
    // The count is checked before pods is touched, so pod 0 may be asked of a craft without pods.
    if (pod >= craft_pod_count(c)) return -1;
    const uint8_t s = c->pods[pod].slot;
    return s >= NO_SLOT_FROM ? -1 : s;
}

// Pod 0 is the hardpoint and the tubes start at pod 1, so the result is also the last tube's
// index. 4 pods give 3 tubes, 12 give 8, none gives 0 and the tube loops do not run.
int32_t tube_count(const CraftRecord* c) {
    if (!c->is_capital_ship) return 0;
    const int32_t pods = craft_pod_count(c) - 1;
    return pods < LAST_TUBE ? (pods > 0 ? pods : 0) : LAST_TUBE;
}

void load_hardpoint(CraftRecord* c, int32_t slot) {
    if (craft_pod_count(c) > 0) c->pods[0].slot = uint8_t(slot);
}

}  // namespace

int32_t slot_in_tube(int32_t slot) {
    const CraftRecord* c = commanded_craft;
    if (!c) return 0;
    for (int32_t t = FIRST_TUBE; t <= tube_count(c); ++t)
        if (pod_slot_of(c, t) == slot) return 1;
    return 0;
}

// Groups stand in the order their kinds first appear. Slots holding A, B, A give {A, 2, 0} and {B,
// 1, 1}, then the marker.
int32_t weapon_groups_build() {
    weapon_groups[0] = WeaponGroup{WEAPON_GROUP_END, 0, 0};
    const CraftRecord* c = commanded_craft;
    if (!c) return 0;
    int32_t n = 0;
    for (int32_t slot = 0; slot < slot_count(c); ++slot) {
        const int32_t kind = craft_slot_weapon(c, slot);
        // Only tube slots are left out; the slot on the hardpoint still counts in its group.
        if (kind == ITEM_NONE || slot_in_tube(slot)) continue;
        int32_t g = 0;
        while (g < n && weapon_groups[g].kind != kind) ++g;
        if (g < n) {
            ++weapon_groups[g].count;
        } else if (n + 1 < WEAPON_GROUP_CAPACITY) {
            // The new group overwrites the marker, which moves one entry on. The test above keeps
            // room for it.
            weapon_groups[n++] = WeaponGroup{kind, 1, slot};
            weapon_groups[n] = WeaponGroup{WEAPON_GROUP_END, 0, 0};
        }
    }
    return n;
}

void weapon_group_next() {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    const int32_t n = weapon_groups_build();
    // The current group is found by the hardpoint's weapon kind, not by a remembered index, since
    // the rebuild may have shifted the groups. After the last group it wraps to the first.
    if (pod_slot_of(c, 0) >= 0) {
        const int32_t kind = craft_hardpoint_weapon(c, 0);
        for (int32_t g = 0; g < n; ++g) {
            if (weapon_groups[g].kind != kind) continue;
            load_hardpoint(c, weapon_groups[g + 1 < n ? g + 1 : 0].first_slot);
            return;
        }
    }
    // Reached with an empty hardpoint, or when its kind has no group. Only this path arms the
    // weapons.
    if (n > 0) {
        load_hardpoint(c, weapon_groups[0].first_slot);
        c->weapons_armed = 1;
    } else if (craft_pod_count(c) > 0) {
        // No weapon remains outside the tubes, so the pod's slot, state and object are cleared
        // together.
        c->pods[0].slot = WEAPON_POD_NO_SLOT;
        c->pods[0].state = 0;
        c->pods[0].object = nullptr;
        contact_count = -1;
    }
}

// Takes the lowest matching slot outside the tubes. The hardpoint's own slot is not skipped, so it
// can be chosen again while it still holds that kind. With no match, it steps to another group.
void weapon_reload(int32_t kind) {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    for (int32_t slot = 0; slot < slot_count(c); ++slot) {
        if (craft_slot_weapon(c, slot) == kind && !slot_in_tube(slot)) {
            load_hardpoint(c, slot);
            return;
        }
    }
    weapon_group_next();
}

// With 3 groups and only tubes 1 and 3 loaded, 0 to 2 name the groups, 3 names tube 1, 4 names
// tube 3 and 5 gives -1. Empty tubes take no number, which must match the rows drawn below.
int32_t weapon_number_to_slot(int32_t n) {
    const CraftRecord* c = commanded_craft;
    if (!c) return -1;
    const int32_t groups = weapon_groups_build();
    if (n < 0) return -1;
    if (n < groups) return weapon_groups[n].first_slot;
    // The tube rows follow the groups: the j-th loaded tube is row G + j + 1
    // on the page, so its digit's key names it.
    int32_t row = groups;
    for (int32_t t = FIRST_TUBE; t <= tube_count(c); ++t) {
        const int32_t slot = pod_slot_of(c, t);
        if (slot < 0) continue;
        if (row == n) return slot;
        ++row;
    }
    return -1;
}

void weapons_page_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    const int32_t n = weapon_groups_build();
    int32_t rows = 0;
    const int32_t step = 6 << hires;
    const int32_t digit_x = x0 + 1 + (7 << hires), name_x = x0 + 1 + (16 << hires);
    char text[40];
    auto row_digit = [&](int32_t y) {
        // Row 0 shows 1, row 9 shows 0, and row 10 shows 1 again.
        std::snprintf(text, sizeof text, "%c:", char('0' + (rows + 1) % 10));
        draw_text(text, digit_x, y, TEXT_RIGHT, 0, 15);
    };
    // The CVD's clip is the whole screen: rows below the box still count
    // for the number keys but are not drawn over whatever lies below.
    auto fits = [&](int32_t y) { return y <= y1; };
    for (int32_t g = 0; g < n; ++g) {
        const int32_t y = y0 + 1 + rows * step;
        if (fits(y)) {
            row_digit(y);
            std::snprintf(text, sizeof text, "%d", int(weapon_groups[g].count));
            draw_text(text, digit_x, y, 0, 0, 2);
            const char* name = weapon_kind_name(weapon_groups[g].kind);
            if (!name) name = "";
            // Other craft drop the first four characters of the name; a name of four or fewer
            // becomes empty.
            if (!c->is_capital_ship) name = std::strlen(name) > 4 ? name + 4 : "";
            draw_text(name, name_x, y, 0, 0, weapon_usable_here(weapon_groups[g].kind) ? 10 : 4);
        }
        ++rows;
    }
    for (int32_t t = FIRST_TUBE; t <= tube_count(c); ++t) {
        const int32_t slot = pod_slot_of(c, t);
        if (slot < 0) continue;
        const int32_t y = y0 + 1 + rows * step;
        if (fits(y)) {
            row_digit(y);
            const WeaponPod& pod = c->pods[t];
            const char* name = "";
            if (c->weapon_name_flag)
                name = weapon_kind_name(craft_slot_weapon(c, slot));
            else if (pod.object)
                name = object_display_name(pod.object);
            draw_text(name ? name : "", name_x, y, 0, 0, pod.state ? 4 : 95);
        }
        ++rows;
    }
    if (rows == 0) {
        const int32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        draw_text("WEAPON SLOTS ", cx, cy - 1, 10, 1, 4);
        draw_text("EMPTY", cx, cy + 1, 8, 1, 4);
    }
    // Capped at 10, as there are only ten digits to name rows.
    c->weapon_rows = uint8_t(rows > 10 ? 10 : rows);
}
