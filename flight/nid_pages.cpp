// The NID's pages: the Map, Waypoints, Probes and Location.
#include "flight/nid_pages.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/fixed.h"
#include "core/global.h"
#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "flight/craft_orders.h"
#include "flight/displays.h"
#include "flight/instruments.h"
#include "flight/target_marks.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "player/craft_table.h"
#include "player/probe_slot.h"
#include "pte/pte_game.h"
#include "scene/view.h"
#include "world/dynobject.h"
#include "world/object_names.h"
#include "world/region.h"
#include "world/routes.h"

namespace {

// Draws the four pages of the NID and the map helpers they share, working from commanded_craft and
// drawing nothing when there is none. The map runs in two passes: the first plots the contacts and
// hands back where the selected and steered-to ones fell, the second draws highlights over the
// finished dots. The contact list must be built before either map variant reads it. The waypoint
// and probe pages share the craft's nid_item as their cursor, wrap it into range and store it back
// before using it as an index.
constexpr int32_t KIND_NAVIGATION = 0x0002;
constexpr int32_t UNIDENTIFIED_COLOUR = 9;

void text(const char* s, int32_t x, int32_t y, int32_t flags, int32_t font, int32_t colour) {
    draw_text(s, x, y, flags, font, colour);
}

// A signed offset shifted by the zoom; shifts outside 0..31 are held there.
int32_t zoomed(int32_t v, int32_t z) {
    // The shift rounds downwards, so a small negative offset ends at -1 and not 0: -5 at zoom 4
    // gives -1, while 5 gives 0.
    return v >> std::clamp(z, 0, 31);
}

bool on_surface(const CraftRecord* c) {
    // A craft without a region counts as being in space.
    return c->region && c->region->surface;
}

const char* region_short_name(int32_t index) {
    // The index comes from route data and is checked against the table before use; an entry
    // without a name reads the same as one outside it.
    if (index < 0 || index >= region_count || !region_table[index].name) return "---";
    return strip_trailing_z(region_table[index].name);
}

const char* region_long_name(int32_t index) {
    if (index < 0 || index >= region_count || !region_table[index].display_name) return "---";
    return region_table[index].display_name;
}

void pixel(int32_t x, int32_t y, int32_t colour) {
    // The write goes straight into the row table, so this test is what keeps it inside the screen.
    // All four edges of the clip rectangle are inclusive.
    if (x < clip_rect.xmin || x > clip_rect.xmax || y < clip_rect.ymin || y > clip_rect.ymax)
        return;
    row_table[y][x] = uint8_t(colour);
}

// The point of a world position in the 3D view's camera space.
Vec3 camera_space(const Vec3& p, const Matrix34& view) {
    Vec3 out;
    mat_mul_vec(out, p.x, p.y, p.z, view);
    // The product gives only the turned vector; the view's offset, held in the fourth column, is
    // added here.
    out.x += view.m[0][3];
    out.y += view.m[1][3];
    out.z += view.m[2][3];
    return out;
}

// The range and speed readout of a navigation target, and its mark in the
// 3D view unless the craft steers to it already.
void target_readout(CraftRecord* c, const ContactEntry& e, const Vec3& d, int32_t x0, int32_t x1,
                    int32_t y0, const Matrix34& view_matrix) {
    char line[32];
    // The vector d runs from the craft to the target, so its length is the range.
    const int32_t range = vec_length(d.x, d.y, d.z);
    format_distance(line, sizeof line, "", range);
    text(line, x0 + 1, y0 + 3, TEXT_CENTRE_Y, 0, range > 999999 ? 95 : 79);
    const Vec3& v = c->velocity;
    const Vec3 u = vec3_unit30(d);
    const bool away = vec_dot30_negative(u.x, u.y, u.z, v.x, v.y, v.z) != 0;
    // This is the craft's own speed, not the target's. Only its colour depends on the target,
    // through the sign of the dot product of the direction and the velocity.
    std::snprintf(line, sizeof line, "%ld", long(vec_length(v.x, v.y, v.z) / 1000));
    text(line, x1 - 1, y0 + 3, TEXT_RIGHT | TEXT_CENTRE_Y, 0, away ? 79 : 95);
    if (e.object != dynamic_effective_target(c))
        object_marker_draw(e.object, camera_position, camera_space(e.position, view_matrix),
                           e.iff_colour, MARKER_OPEN_BOX, 0);
}

// Screen positions and colours for the highlight pass. Each group is meaningful only when its flag
// is set, which happens only for a contact that fell inside the map.
struct MapMarks {
    bool target = false, steered = false;
    int32_t tx = 0, ty = 0, tc = 0, sx = 0, sy = 0, sc = 0;
};

// The contacts of the Map page; plan 1 draws the surface plan (no turn, no
// shading), else the view of space turned by the view matrix.
MapMarks map_contacts(CraftRecord* c, int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                      const Matrix34& view_matrix, bool plan) {
    MapMarks marks;
    const int32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, z = c->map_zoom;
    WorldObject* steered = dynamic_effective_target(c);
    for (int32_t i = 0; i < contact_count; ++i) {
        const ContactEntry& e = contact_list[i];
        if (!e.object) continue;
        const bool navigation = (object_kind_code(e.object) & KIND_NAVIGATION) != 0;
        const bool is_target = e.object == c->selected;
        // Only navigation objects are plotted, plus the selected object whatever its kind.
        if (!navigation && !is_target) continue;
        const Vec3 d = vec3_minus(e.position, c->position);
        int32_t px, py;
        if (plan) {
            // In the plan world y runs to the right and world x up the screen, hence the
            // subtraction for py. At zoom 16 an offset of 1048576 in y lands 16 pixels right of
            // the centre.
            px = cx + zoomed(d.y, z);
            py = cy - zoomed(d.x, z);
        } else {
            Vec3 t;
            mat_mul_vec(t, d.x, d.y, d.z, view_matrix);
            // After the turn x is rightwards and z upwards; the depth t.y takes no part in the
            // position.
            px = cx + zoomed(t.x, z);
            py = cy - zoomed(t.z, z);
        }
        // This comes before the bounds test so that a target off the map still shows its range.
        // The craft itself is left out, having no direction to itself.
        if (is_target && navigation && e.object != c)
            target_readout(c, e, d, x0, x1, y0, view_matrix);
        // Points on the frame itself are dropped too, which leaves the border intact.
        if (px <= x0 || px >= x1 || py <= y0 || py >= y1) continue;
        int32_t colour = e.iff_colour;
        if (colour == UNIDENTIFIED_COLOUR && !plan) {
            const Vec3 u = vec3_unit30(d);
            // Shades by the world y part of the direction, taken before the turn. With a unit of
            // 2^30 the shift gives -8 to 8, so the sum runs from 127 to 143 and the clamp lifts
            // the lowest to 128.
            colour = std::clamp(135 + (u.y >> 27), 128, 143);
        }
        if (hires)
            fill_circle(px, py, 2, colour);
        else
            pixel(px, py, colour);
        if (is_target) marks.target = true, marks.tx = px, marks.ty = py, marks.tc = colour;
        if (e.object == steered)
            marks.steered = true, marks.sx = px, marks.sy = py, marks.sc = colour;
    }
    return marks;
}

void map_highlights(const MapMarks& m, bool plan) {
    // The highlights appear only on frames with the parity set, which makes them blink.
    if (!frame_parity) return;
    if (m.steered) {
        if (hires && !plan)
            draw_circle(m.sx, m.sy, 6, m.sc);
        else
            draw_rect(m.sx - 2, m.sy - 2, m.sx + 2, m.sy + 2, m.sc, 1);
    }
    // Drawn after the steered mark and smaller than it, so when both fall on one object the two
    // stay visible.
    if (m.target) {
        if (hires && !plan)
            fill_circle(m.tx, m.ty, 4, m.tc);
        else
            draw_rect(m.tx - 1, m.ty - 1, m.tx + 1, m.ty + 1, m.tc, 1);
    }
}

void zoom_scale(const CraftRecord* c, int32_t x0, int32_t cy) {
    const int32_t colour = c->display_focus == DISPLAY_NID ? 15 : 64;
    // Here hires serves as a shift count and must be 0 or 1: reach and step double together,
    // giving 17 ticks in either mode.
    const int32_t reach = 16 << hires, step = 2 << hires;
    for (int32_t y = cy - reach; y <= cy + reach; y += step) pixel(x0 + 1, y, colour);
    const int32_t z = std::clamp(c->map_zoom, -64, 64);
    // Zoom 18 sits at the centre. In low resolution zoom 10 gives 8 * 2 = 16 pixels above it, the
    // top tick, and zoom 26 the bottom one. A marker further out is not held at the end of the
    // scale; pixel drops it only outside the clip rectangle.
    pixel(x0 + 1, int32_t(cy - (int64_t(18 - z) << (hires + 1))), 95);
}

// Texts of the page kept within their buffer.
template <class... A>
void line_text(char* out, size_t size, const char* format, A... args) {
    std::snprintf(out, size, format, args...);
}

}  // namespace

void heading_line_draw(int32_t cx, int32_t cy, int32_t x0, int32_t colour) {
    const CraftRecord* c = commanded_craft;
    if (!c) return;
    const int32_t d = x0 - cx - 2;
    draw_line(cx, cy, cx - fix_mul30(d, c->sin_heading), cy + fix_mul30(d, c->cos_heading), colour,
              1);
}

void map_grid_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t colour) {
    (void)y1;
    const CraftRecord* c = commanded_craft;
    if (!c) return;
    Matrix34 frame{};
    frame.m[0][0] = frame.m[1][1] = frame.m[2][2] = MATRIX_ONE;
    // With a selected object in space the grid's plane follows the direction to it; otherwise the
    // grid keeps to the world axes.
    if (c->selected && !on_surface(c))
        matrix_from_direction(frame, vec3_minus(c->selected->position, c->position));
    const int32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const int32_t w = x1 - x0;
    // Half the map's width in 16.16 fixed point, the scale of all grid coordinates here.
    const int32_t reach = (cx - x0) << 16;
    // An end point (a, b) in the frame's first two axes, into the craft's
    // frame and onto the screen.
    auto screen_point = [&](int32_t a, int32_t b, int32_t& sx, int32_t& sy) {
        Vec3 world, craft;
        mat_mul_vec(world, a, b, 0, frame);
        mat_mul_vec_transposed(craft, world.x, world.y, world.z, c->orientation);
        // Same axes as the surface plan: y to the right, x up.
        sx = cx + (craft.y >> 16);
        sy = cy - (craft.x >> 16);
    };
    for (int32_t i = -5; i <= 5; ++i) {
        // Eleven lines each way, a tenth of the width apart. The fixed-point scale keeps the
        // fraction: a width of 64 puts them 6.4 pixels apart.
        const int32_t at = int32_t((int64_t(i) * w << 16) / 10);
        int32_t ax, ay, bx, by;
        screen_point(at, -reach, ax, ay);
        screen_point(at, reach, bx, by);
        draw_line(ax, ay, bx, by, colour, 1);
        screen_point(-reach, at, ax, ay);
        screen_point(reach, at, bx, by);
        draw_line(ax, ay, bx, by, colour, 1);
    }
}

void surface_map_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const Matrix34& view_matrix) {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    // Reads contact_list as it stands, so the caller must have built it for this region. The
    // contacts are plotted first, as the call is the argument of the highlights.
    map_highlights(map_contacts(c, x0, x1, y0, y1, view_matrix, true), true);
    zoom_scale(c, x0, (y0 + y1) / 2);
}

void nid_map_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1, const Matrix34& view_matrix) {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    // Has to precede both the surface and the space branch, which plot from this list.
    contact_list_build(c->region);
    const int32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    if (on_surface(c)) {
        // Beyond zoom 24 the surface shows the copied map window with the heading line over it,
        // and neither contacts nor the zoom scale.
        if (c->map_zoom > 24) {
            pteCopyMapWindow(x0, y0, x1, y1, 95);
            heading_line_draw(cx, cy, x0, 95);
            return;
        }
        heading_line_draw(cx, cy, x0, 95);
        surface_map_draw(x0, x1, y0, y1, view_matrix);
        return;
    }
    // The grid goes down first so that contacts and highlights lie over it.
    map_grid_draw(x0, x1, y0, y1, 111);
    map_highlights(map_contacts(c, x0, x1, y0, y1, view_matrix, false), false);
    zoom_scale(c, x0, cy);
}

void waypoints_page_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    const int32_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const Route* route = c->route;
    int32_t n = 0;
    while (route && n < ROUTE_HOP_COUNT && route->hops[n].instance != 0) ++n;
    if (n == 0) {
        text("No Waypoints", cx, cy - 1, 10, 1, 4);
        text("Programmed", cx, cy + 1, 8, 1, 4);
        return;
    }
    // Wraps at both ends: with three hops 3 becomes 0 and -1 becomes 2. The empty route has
    // returned by now, so n - 1 is a valid index.
    if (c->nid_item > n - 1) c->nid_item = 0;
    if (c->nid_item < 0) c->nid_item = int8_t(n - 1);
    const int32_t item = c->nid_item;
    // With route_hop at 1, item 0 reads Prior, item 1 Next and item 2 Upcoming.
    const char* when = item == c->route_hop ? "Next" : item < c->route_hop ? "Prior" : "Upcoming";
    const int32_t font = hires ? 1 : 0, step = 6 << hires;
    int32_t y = y0 + (4 << hires);
    char line[48];
    auto put = [&](const char* s, int32_t colour) {
        text(s, cx, y, TEXT_CENTRE_X, font, colour);
        y += step;
    };
    line_text(line, sizeof line, "Waypoint %d of %d", int(item + 1), int(n));
    put(line, 15);
    line_text(line, sizeof line, "%s jump region:", when);
    put(line, 15);
    put(region_long_name(route->hops[item].to_region), 7);
    put(region_short_name(route->hops[item].to_region), 7);
    put("---/---", 7);
    put("Destination:", 15);
    // The destination is the last hop's region whichever waypoint is shown.
    put(region_long_name(route->hops[n - 1].to_region), 7);
    put(region_short_name(route->hops[n - 1].to_region), 7);
    put("---/---", 7);
}

void probes_page_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    (void)y1;
    CraftRecord* c = commanded_craft;
    if (!c) return;
    // The cursor must lie in 0..9 before it indexes the probe slots; stepping past either end
    // wraps to the other.
    if (c->nid_item > 9) c->nid_item = 0;
    if (c->nid_item < 0) c->nid_item = 9;
    const ProbeSlot& slot = capital_ship().probes[c->nid_item];
    // Null for a slot without a probe; the fields that depend on the probe then show "---".
    WorldObject* probe = slot.probe;
    const int32_t cx = (x0 + x1) / 2, step = 6 << hires;
    char line[64];
    probe_label(line, sizeof line, c->nid_item);
    text(line, cx, y0 + 1, TEXT_CENTRE_X, 0, 15);
    int32_t y = y0 + 1 + step;
    auto put = [&](const char* s) {
        text(s, x0 + 1, y, 0, 0, 15);
        y += step;
    };
    line_text(line, sizeof line, "STATUS: %s", probe_state_name(&slot));
    put(line);
    line_text(line, sizeof line, "REGION: %s",
              probe && probe->region && probe->region->name ? strip_trailing_z(probe->region->name)
                                                            : "---");
    put(line);
    const DynObject* d = as_dynamic(probe);
    put(d && d->orbit_object ? "PLANET: <planet>" : "PLANET: ---");
    char date[32] = "---", time[32] = "---";
    if (probe) {
        const char* when = game_datetime_string(uint32_t(slot.launch_time));
        // The date and time text is split at its first blank. Without one, the whole text counts
        // as the date and the time is left empty.
        const char* blank = std::strchr(when, ' ');
        const size_t n = blank ? size_t(blank - when) : std::strlen(when);
        line_text(date, sizeof date, "%.*s", int(std::min<size_t>(n, sizeof date - 1)), when);
        line_text(time, sizeof time, "%s", blank ? blank + 1 : "");
    }
    line_text(line, sizeof line, "DATE: %s", date);
    put(line);
    line_text(line, sizeof line, "TIME: %s", time);
    put(line);
    static const char* const programs[3] = {"NORMAL", "TACLINK", "SILENT"};
    const char* program = "---";
    if (probe) program = slot.silenced >= 0 && slot.silenced < 3 ? programs[slot.silenced] : "---";
    line_text(line, sizeof line, "PROGRAM: %s", program);
    put(line);
    WorldObject* after = d ? dynamic_effective_target(const_cast<DynObject*>(d)) : nullptr;
    // A probe whose effective target is itself is shown as having none.
    line_text(line, sizeof line, "TARGET: %s",
              after && after != probe ? object_display_name(after) : "---");
    put(line);
    line_text(line, sizeof line, "JUMPS: %d/%d", int(slot.jumps_made),
              int(probe_range_class(&slot)));
    put(line);
}

void location_page_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    (void)x1;
    CraftRecord* c = commanded_craft;
    if (!c || !c->region) return;
    const Region* here = c->region;
    const bool surface = here->surface != 0;
    // On a surface the quadrant and sector names come from the parent region, while the region
    // lines below still name the surface itself.
    const Region* system = surface && here->parent ? here->parent : here;
    const bool narrow = !hires && (view_kind == VIEW_INTERCEPTOR || view_kind == VIEW_COPILOT);
    const int32_t s = hires ? 8 : 6;
    const int32_t x = hires ? x0 + 50 : narrow ? x0 + 18 : x0 + 30;
    // Centres the block by its row count, nine on a surface and six in space, so a row added or
    // removed below must change these numbers. In high resolution with y0 = 0 and y1 = 200 a
    // surface page starts at (200 - 72) / 2 = 64.
    int32_t y = (y0 + y1 - (surface ? 9 : 6) * s) / 2;
    const int32_t colour = hud_colour_index();
    // The label ends at x and the value begins there, so the two columns meet on one line. A null
    // label leaves its column blank but still uses up a row.
    auto put = [&](const char* label, const char* value) {
        if (label) text(label, x, y, TEXT_RIGHT, 0, colour);
        text(value ? value : "", x, y, 0, 0, colour);
        y += s;
    };
    put(narrow ? "QUAD:" : "QUAD: ", system->fourth_name);
    put(narrow ? "SEC:" : "SECTOR: ", system->display_name);
    put(nullptr, here->third_name);
    put(narrow ? "REG:" : "REGION: ", here->name ? strip_trailing_z(here->name) : "");
    char date[64], part[64];
    game_date_text(date, sizeof date);
    line_text(part, sizeof part, "%.10s", date);
    put(narrow ? "DATE:" : "DATE: ", part);
    // The first ten characters are the date and the time starts at index 11; the length test keeps
    // the pointer within a shorter text.
    put(narrow ? "TIME:" : "TIME: ", std::strlen(date) > 11 ? date + 11 : "");
    if (!surface) return;
    planet_local_time(part, sizeof part);
    put(nullptr, part);
    const int64_t north = pteSurfaceGridY(), east = pteSurfaceGridX();
    line_text(part, sizeof part, "%08" PRId64 " km", north < 0 ? -north : north);
    // Negative grid values count as north and west, and zero reads as both. The sign is shown by
    // the label alone: -1234 prints as "00001234 km" beside NORTH.
    put(north <= 0 ? "NORTH:" : "SOUTH:", part);
    line_text(part, sizeof part, "%08" PRId64 " km", east < 0 ? -east : east);
    put(east <= 0 ? "WEST:" : "EAST:", part);
}
