// The frame the three cockpit displays share, the choice of page per craft
// kind, the Radar Mask page and target selection.
#include "flight/displays.h"

#include <cstdint>

#include "core/fixed.h"
#include "flight/cockpit.h"
#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "flight/crew_messages.h"
#include "flight/cvd_pages.h"
#include "flight/instruments.h"
#include "flight/nid_pages.h"
#include "flight/self_destruct.h"
#include "flight/tacscan.h"
#include "flight/weapon_groups.h"
#include "gfx2d/clip.h"
#include "gfx2d/poly.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "player/craft_table.h"
#include "scene/view.h"
#include "world/alliance.h"
#include "world/dynobject.h"
#include "world/loadout.h"
#include "world/object_names.h"
#include "world/region.h"

namespace {

// Draws the three cockpit displays and picks the object they and the view follow. Each display's
// draw function hands a page lambda to display_frame, which may return before running it. For the
// CVD and NID the lambda first turns the craft's stored page number into one page per craft kind,
// and that step can rewrite the stored number. Target selection rebuilds the contact list, scans
// it once, and writes its choice through select_object. Drawing and selection both work on
// commanded_craft and do little or nothing while it is null.
constexpr int32_t KIND_NAVIGATION = 0x0002;
constexpr int32_t SYSTEM_SENSORS = 4, SYSTEM_NAVIGATION = 6, DISPLAY_UNITS = 5;
// The picture interference slots: the CVD and the TACSCAN share one.
constexpr int32_t INTERFERENCE_NID = 1, INTERFERENCE_CVD_TACSCAN = 2;

// The order matters: cvd_page_of_kind tests ranges with <= CVD_WEAPONS and > CVD_RADAR_MASK, so a
// page added or moved here changes which craft kinds may show it.
enum : int32_t {
    CVD_DAMAGE,
    CVD_CAMERA,
    CVD_WEAPONS,
    CVD_PERSONNEL,
    CVD_CRAFT,
    CVD_SHIP_STATUS,
    CVD_ACM,
    CVD_RADAR_MASK
};
// nid_page_of_kind treats a number above NID_LOCATION as out of range, so that page must stay
// last.
enum : int32_t { NID_MAP, NID_WAYPOINTS, NID_PROBES, NID_LOCATION };

// The kinds a record carries, in the order their pages are drawn.
int32_t craft_kinds(const CraftRecord& c, int32_t kinds[4]) {
    // The flags are tested independently, so a record with several of them yields several kinds,
    // and a record with none yields 0 and draws no page. Callers supply room for four.
    int32_t n = 0;
    if (c.is_capital_ship) kinds[n++] = 0;
    if (c.is_interceptor) kinds[n++] = 1;
    if (c.is_shuttle) kinds[n++] = 2;
    if (c.is_atv) kinds[n++] = 3;
    return n;
}

// A CVD page that no kind shows becomes 0 and shows from the next frame.
int32_t cvd_reset(CraftRecord& c) {
    // The -1 returned below matches no case in cvd_draw, which is why this kind draws nothing for
    // the current frame.
    c.cvd_page = 0;
    c.cvd_saved_page = 0;
    return -1;
}

// Checks the stored page against what one kind may show, and may overwrite it. An interceptor
// keeps pages 0 to 2 and 7, so a stored 6 is reset and gives -1. A capital ship keeps 0 to 7.
int32_t cvd_page_of_kind(CraftRecord& c, int32_t kind) {
    const int32_t p = c.cvd_page;
    if (p > CVD_RADAR_MASK) return cvd_reset(c);
    switch (kind) {
        case 0:
            return p;
        case 1:
            return p <= CVD_WEAPONS || p == CVD_RADAR_MASK ? p : cvd_reset(c);
        default: {
            // Shuttles and ATVs fall back to the ACM page at once; a shuttle
            // has no Weapons page.
            const int32_t last_own = kind == 2 ? CVD_CAMERA : CVD_WEAPONS;
            // With page 2 stored, an ATV keeps it because its last_own is 2, while a shuttle's
            // last_own is 1, so the shuttle stores and returns 6.
            if (p <= last_own || p == CVD_RADAR_MASK || p == CVD_ACM) return p;
            c.cvd_page = CVD_ACM;
            return CVD_ACM;
        }
    }
}

// Corrects the stored page before returning it: a number past the last page becomes the map, and
// kinds other than the capital ship get the location page in place of waypoints or probes. Unlike
// the CVD, a replacement is shown in the same frame.
int32_t nid_page_of_kind(CraftRecord& c, int32_t kind) {
    if (c.nid_page > NID_LOCATION) c.nid_page = NID_MAP;
    if (kind != 0 && (c.nid_page == NID_WAYPOINTS || c.nid_page == NID_PROBES))
        c.nid_page = NID_LOCATION;
    return c.nid_page;
}

void text(const char* s, int32_t x, int32_t y, int32_t flags, int32_t font, int32_t colour) {
    draw_text(s, x, y, flags, font, colour);
}

// What every display draws around its page: the background, the power test,
// the self-destruct overlay, then the page, the jammer's static and the
// interference. page draws into the shrunk box.
template <class Page>
void display_frame(int32_t display, int32_t x0, int32_t x1, int32_t y0, int32_t y1, Page page) {
    // Runs even when there is no commanded craft, since the null test comes after it.
    display_idle_hook(display);
    CraftRecord* c = commanded_craft;
    if (!c) return;
    ClipHold hold;
    if (display == DISPLAY_CVD) {
        clip_reset();
    } else {
        clip_rect = ClipRect{x0, x1, y0, y1};
    }
    // The tint remaps pixels already on the screen, so the scene stays visible behind the display
    // on the bridge. The other views get a filled box instead.
    if (view_kind == VIEW_BRIDGE && !crew_view) {
        display_tint_box(x0, x1, y0, y1, display);
    } else {
        // Each pair is y first, then x, and the fifth point repeats the first to close the
        // outline.
        const int32_t corners[10] = {y0, x0, y0, x1, y1, x1, y1, x0, y0, x0};
        fill_polygon_xy(5, 0, corners);
    }
    const int32_t in = 1 << hires;
    // The TACSCAN loses twice as much at the sides as at the top and bottom: with hires at 1 that
    // is 4 pixels against 2.
    const int32_t side = display == DISPLAY_TACSCAN ? 2 << hires : in;
    x0 += side;
    x1 -= side;
    y0 += in;
    y1 -= in;
    // When face_draw returns true it takes over the NID for this frame: the power test, the
    // destruct overlay, the page and the static are all skipped.
    if (display == DISPLAY_NID && face_draw(x0, x1, y0, y1, 1, 0, 1)) return;
    const int32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // The CVD and the TACSCAN are tested against the same system, while the NID depends on
    // navigation.
    const int32_t system = display == DISPLAY_NID ? SYSTEM_NAVIGATION : SYSTEM_SENSORS;
    if (!craft_power_available(c, system, DISPLAY_UNITS)) {
        text("MALFUNCTION", cx, cy, 9, 1, 4);
        return;
    }
    if (self_destruct_ms > 0) {
        // The colour runs from 64 to 78 with the milliseconds left in the current second: 2500
        // gives 500 * 15 / 1000 = 7, so 71, and an exact second gives 64.
        const int32_t colour = (self_destruct_ms % 1000) * 15 / 1000 + 64;
        if (self_destruct_ms > 5000) {
            text("AUTO", cx, cy - 1, 10, 1, colour);
            text("DESTRUCT", cx, cy + 1, 8, 1, colour);
        } else {
            text("DESTRUCT", cx, cy - 1, 10, 1, colour);
            // Drawn only in frames where frame_parity is zero, so the word blinks, in a colour one
            // above the ramp's top.
            if (!frame_parity) text("COMMIT", cx, cy + 1, 8, 1, 79);
        }
        // The overlay replaces the page on all three displays, but only the CVD goes on to the
        // static and interference below.
        if (display != DISPLAY_CVD) return;
    } else {
        page(x0, x1, y0, y1);
    }
    // Comes after the page so that the static and interference land on top of it.
    if (c->jammer) hud_static(x0, y0, x1, y1);
    hud_interference(x0, y0, x1, y1,
                     display == DISPLAY_NID ? INTERFERENCE_NID : INTERFERENCE_CVD_TACSCAN, c);
}

// Reads the object's kind code, so focus_admits rejects a null object before calling this.
bool navigation_contact(const ContactEntry& e) {
    return (object_kind_code(e.object) & KIND_NAVIGATION) != 0;
}

// Whether the focused display offers the contact for selection.
bool focus_admits(const CraftRecord& c, const ContactEntry& e) {
    if (!e.object) return false;
    switch (c.display_focus) {
        case DISPLAY_TACSCAN:
            return !navigation_contact(e);
        case DISPLAY_NID:
            return navigation_contact(e);
        default:
            return true;
    }
}

// Keeps the craft's selection and the viewed object in step. Passing null clears both.
void select_object(CraftRecord& c, WorldObject* o) {
    c.selected = o;
    view_object = o;
}

}  // namespace

// Darkens or tints in place by looking up each pixel in a shade row, so calling it twice on one
// box applies the shade twice. The display holding the focus uses row 5 and the others row 1. The
// box is inclusive and clamped to the screen; one lying wholly outside touches no pixel.
void display_tint_box(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t display) {
    const CraftRecord* c = commanded_craft;
    const uint8_t* shade = shade_table[c && display == c->display_focus ? 5 : 1];
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, screen_width - 1);
    y1 = std::min(y1, screen_height - 1);
    for (int32_t y = y0; y <= y1; ++y) {
        uint8_t* row = row_table[y];
        for (int32_t x = x0; x <= x1; ++x) row[x] = shade[row[x]];
    }
}

// The kinds are taken in order and each sees what the one before stored. With page 3 on a record
// that is both interceptor and shuttle, the interceptor resets it to 0 and yields -1, then the
// shuttle finds 0 and yields the damage page.
DisplayPages cvd_pages_choose(CraftRecord& craft) {
    DisplayPages out{};
    int32_t kinds[4];
    out.count = craft_kinds(craft, kinds);
    for (int32_t k = 0; k < out.count; ++k) out.pages[k] = cvd_page_of_kind(craft, kinds[k]);
    return out;
}

DisplayPages nid_pages_choose(CraftRecord& craft) {
    DisplayPages out{};
    int32_t kinds[4];
    out.count = craft_kinds(craft, kinds);
    for (int32_t k = 0; k < out.count; ++k) out.pages[k] = nid_page_of_kind(craft, kinds[k]);
    return out;
}

void cvd_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    instrument_call("cvd_draw", {x0, x1, y0, y1});
    display_frame(DISPLAY_CVD, x0, x1, y0, y1, [](int32_t a0, int32_t a1, int32_t b0, int32_t b1) {
        // Dereferenced without a test because display_frame returns before calling the page when
        // there is no commanded craft.
        CraftRecord& c = *commanded_craft;
        const DisplayPages chosen = cvd_pages_choose(c);
        for (int32_t k = 0; k < chosen.count; ++k) {
            switch (chosen.pages[k]) {
                case CVD_DAMAGE:
                    damage_status_draw(a0, a1, b0, b1);
                    break;
                case CVD_CAMERA:
                    target_camera_draw(a0, a1, b0, b1);
                    break;
                case CVD_WEAPONS:
                    weapons_page_draw(a0, a1, b0, b1);
                    break;
                case CVD_PERSONNEL:
                    personnel_page_draw(a0, a1, b0, b1);
                    break;
                case CVD_CRAFT:
                    craft_page_draw(a0, a1, b0, b1);
                    break;
                case CVD_SHIP_STATUS:
                    ship_status_page_draw(a0, a1, b0, b1);
                    break;
                case CVD_ACM:
                    acm_status_draw(a0, a1, b0, b1);
                    break;
                case CVD_RADAR_MASK:
                    // On a capital ship the list is inset from the box's corner, with separate
                    // offsets for each resolution; the high one is not a plain doubling.
                    if (!c.is_capital_ship)
                        target_filter_list_draw(a0, b0);
                    else if (hires)
                        target_filter_list_draw(a0 + 24, b0 + 20);
                    else
                        target_filter_list_draw(a0 + 4, b0 + 3);
                    break;
                default:
                    break;
            }
        }
    });
}

void nid_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const Matrix34& view_matrix) {
    instrument_call("nid_draw", {x0, x1, y0, y1}, "m");
    display_frame(DISPLAY_NID, x0, x1, y0, y1, [&](int32_t a0, int32_t a1, int32_t b0, int32_t b1) {
        const DisplayPages chosen = nid_pages_choose(*commanded_craft);
        for (int32_t k = 0; k < chosen.count; ++k) {
            switch (chosen.pages[k]) {
                case NID_MAP:
                    nid_map_draw(a0, a1, b0, b1, view_matrix);
                    break;
                case NID_WAYPOINTS:
                    waypoints_page_draw(a0, a1, b0, b1);
                    break;
                case NID_PROBES:
                    probes_page_draw(a0, a1, b0, b1);
                    break;
                // Stands for the location page, since nid_page_of_kind lets no number above it
                // through.
                default:
                    location_page_draw(a0, a1, b0, b1);
                    break;
            }
        }
    });
}

// There is one scope for all craft kinds, so no page is chosen here; the frame still supplies the
// power test, overlay and static.
void tacscan_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const Matrix34& view_matrix) {
    instrument_call("tacscan_draw", {x0, x1, y0, y1}, "m");
    display_frame(DISPLAY_TACSCAN, x0, x1, y0, y1,
                  [&](int32_t a0, int32_t a1, int32_t b0, int32_t b1) {
                      tacscan_scope_draw(a0, a1, b0, b1, view_matrix);
                  });
}

void target_filter_list_draw(int32_t x, int32_t y) {
    static const struct {
        const char* text;
        uint16_t bit;
    } lines[9] = {
        {"1: INTERSTELLAR", 0x0080}, {"2: NAV WAYPOINTS", 0x0008},   {"3: TACTICAL", 0x0010},
        {"4: CRAFT", 0x0020},        {"5: RADAR EMISSIONS", 0x0100}, {"6: FRIENDLY", 0x4000},
        {"7: ENEMY", 0x2000},        {"8: MISSILES/MINES", 0x0200},  {"9: MISCELLANEOUS", 0x0001}};
    const CraftRecord* c = commanded_craft;
    if (!c) return;
    // A craft without a region counts as not on a surface.
    const bool surface = c->region && c->region->surface;
    const bool copilot = view_kind == VIEW_COPILOT;
    if (copilot) y += 2;
    const int32_t step = 6 << hires;
    for (int32_t i = 0; i < 9; ++i) {
        int32_t colour = (c->target_filter & lines[i].bit) ? 111 : 68;
        // On a surface the interstellar line takes this colour whether or not its filter bit is
        // set.
        if (i == 0 && surface) colour = 8;
        int32_t lx = x, row = i;
        // The copilot's list has two columns, five lines and then four. Line index 7 goes to row 2
        // of the second column, 55 pixels to the right, or 110 with hires at 1.
        if (copilot && i >= 5) {
            lx += 55 << hires;
            row = i - 5;
        }
        text(lines[i].text, lx, y + row * step, 0, 0, colour);
    }
}

void hud_target_filter_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    instrument_call("hud_target_filter_draw", {x0, x1, y0, y1});
    if (view_kind != VIEW_COPILOT) return;
    fill_rect(x0, y0, x1, y1, 0, 1);
    target_filter_list_draw(x0, y0);
}

// Steps the selection through the contacts that the focused display admits. Mode 0 keeps a
// selection still listed, 1 and 2 go to the previous and next contact, and 3 and 4 do the same but
// prefer a different type_index. Stepping wraps at either end.
void target_select(int32_t mode) {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    const int32_t current = c->selected ? c->selected->type_index : -1;
    contact_list_build(sensor_region());
    int32_t first = -1, last = -1, found = -1, before = -1, after = -1;
    int32_t before_other = -1, after_other = -1;
    for (int32_t i = 0; i < contact_count; ++i) {
        const ContactEntry& e = contact_list[i];
        if (!focus_admits(*c, e)) continue;
        if (first < 0) first = i;
        last = i;
        const bool other = int32_t(e.object->type_index) != current;
        if (c->selected && e.object == c->selected) {
            found = i;
        } else if (found < 0) {
            // Overwritten on each pass, so it ends as the nearest entry before the selection,
            // whereas after keeps its first value. If the selection is not in the list, every
            // admitted entry lands here, so mode 1 takes the last and mode 2 the first.
            before = i;
            if (other) before_other = i;
        } else {
            if (after < 0) after = i;
            if (other && after_other < 0) after_other = i;
        }
    }
    int32_t chosen = -1;
    switch (mode) {
        case 0:
            if (found >= 0) return;
            break;
        case 1:
            chosen = before >= 0 ? before : last;
            break;
        case 2:
            chosen = after >= 0 ? after : first;
            break;
        case 3:
            // With types A, B, B and the last one selected, mode 1 picks the middle entry and this
            // picks the first. When no earlier entry differs in type it falls back to mode 1's
            // choice.
            chosen = before_other >= 0 ? before_other : (before >= 0 ? before : last);
            break;
        case 4:
            chosen = after_other >= 0 ? after_other : (after >= 0 ? after : first);
            break;
        default:
            break;
    }
    // The scan lock only preserves the old selection when nothing was chosen; a chosen contact
    // replaces it on the next line either way.
    if (!c->scan_lock) select_object(*c, nullptr);
    if (chosen >= 0) select_object(*c, contact_list[chosen].object);
}

// Picks the admitted contact at the smallest angle from the nose. Directions are normalised before
// the comparison, so distance plays no part.
void target_select_ahead() {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    contact_list_build(sensor_region());
    // Starting from 0 with a strict comparison excludes contacts abeam or behind. If none lies
    // ahead, the current selection stays.
    int64_t best = 0;
    WorldObject* chosen = nullptr;
    for (int32_t i = 0; i < contact_count; ++i) {
        const ContactEntry& e = contact_list[i];
        if (!focus_admits(*c, e)) continue;
        const Vec3 d = vec3_minus(e.position, c->position);
        Vec3 u;
        vec_normalize30(u, d.x, d.y, d.z);
        // The forward axis is the orientation's first column.
        const int64_t forward = int64_t(u.x) * c->orientation.m[0][0] +
                                int64_t(u.y) * c->orientation.m[1][0] +
                                int64_t(u.z) * c->orientation.m[2][0];
        if (forward > best) {
            best = forward;
            chosen = e.object;
        }
    }
    if (chosen) select_object(*c, chosen);
}

// Bit 0 of flags measures range and hostility from the selected object instead of the commanded
// craft, and gives up when nothing is selected. Bit 1 admits only contacts whose target is that
// reference. With flags at 3 it finds the nearest hostile targeting the selected object. The
// display focus is not consulted, and the selection stays if nothing qualifies.
void target_select_nearest_hostile(int32_t flags) {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    contact_list_build(sensor_region());
    WorldObject* reference = c;
    if (flags & 1) {
        if (!c->selected) return;
        reference = c->selected;
    }
    // Negative means no candidate yet, so a range of 0 can still be accepted. On equal ranges the
    // earlier contact wins.
    int64_t best = -1;
    WorldObject* chosen = nullptr;
    for (int32_t i = 0; i < contact_count; ++i) {
        const ContactEntry& e = contact_list[i];
        DynObject* d = e.object ? as_dynamic(e.object) : nullptr;
        if (!d || d->destruction != DESTRUCTION_INTACT || d->disabled) continue;
        if (!alliance_is_hostile(reference, d)) continue;
        if ((flags & 2) && d->target != reference) continue;
        const Vec3 v = vec3_minus(e.position, reference->position);
        const int64_t range = vec_length(v.x, v.y, v.z);
        if (best < 0 || range < best) {
            best = range;
            chosen = d;
        }
    }
    if (chosen) select_object(*c, chosen);
}
