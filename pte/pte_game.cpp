/*
 * Ties the game's camera and regions to the terrain engine. Each frame pteUpdateSurface turns the
 * camera into planet coordinates and view rows, enters the planet when the region has changed, and
 * lets pteUpdateLocalView place the view on the local map, reload that map near its edge and build
 * the mesh. pte_view, surface_origin and pte_half_size hold the shared position, which the height,
 * map window and readout code relies on. pteGameInit must come first, since without terrain_mesh a
 * frame does nothing. The map window does not reload by itself: it raises pte_reload_request for
 * the next checked view update.
 */
#include "pte/pte_game.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/fixed.h"
#include "core/profiler.h"
#include "flight/contacts.h"
#include "flight/tacscope_region.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly.h"
#include "gfx2d/ramp.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "pte/pte_config.h"
#include "pte/pte_enter.h"
#include "pte/pte_files.h"
#include "pte/pte_lifecycle.h"
#include "pte/pte_pof.h"
#include "pte/pte_reload.h"
#include "pte/pte_view.h"
#include "pte/surface_node.h"
#include "pte/terrain_mesh.h"
#include "pte/terrain_palette.h"
#include "pte/v3d/gfx.h"
#include "scene/view.h"
#include "world/forget.h"
#include "world/model_group.h"
#include "world/placement.h"
#include "world/region.h"

SurfaceNode* surface_objects = nullptr;
Vec3 ground_normal = {0, 0, 0};
// -1 stands for no region entered, which makes the next frame enter its planet.
int32_t pte_entered_region = -1;
char pte_terrain_name[21] = "";
// Starts at 1, so the first checked view update reloads the map wherever the camera is.
int32_t pte_reload_request = 1;
int32_t pte_game_minute = 0;
int32_t pte_climate = 0;
uint8_t pte_map_image[PTE_MAP_SIDE * PTE_MAP_SIDE];

namespace {

constexpr int32_t MAP_CENTRE = 0x3F80000;  // cell 127
constexpr int32_t CELL_LOCAL = 0x80000;    // 8.0 local units
constexpr int32_t UP = 0x3FFFFFFF;

// Set by a band change of the last local view, for the palette merge.
bool band_changed = false;

// Game units to surface units: 100 become 32.
int32_t surface_units(int32_t v) {
    return fix_muldiv(v, 32, 100);
}

int32_t saturate(int64_t v) {
    return int32_t(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

// Planet coordinates of the camera (the global position is never wrapped:
// the local map and the mesh follow a craft across a small planet's edge).
void global_from_camera() {
    // The axes are turned: planet x follows camera y, planet y follows camera -x. Adding half the
    // planet's size moves the origin from its centre to its corner. The sum is made in 64 bits and
    // clamped, so it cannot overflow.
    pte_view.fine[0] = saturate(int64_t(surface_units(camera_position.y)) + pte_half_size);
    pte_view.fine[1] = saturate(int64_t(surface_units(-camera_position.x)) + pte_half_size);
    pte_view.fine[2] = surface_units(camera_position.z);
}

// Surface units to 16.16 local units: 1000 become 1.0. A cell of 8.0 is thus 8000 surface units,
// and a tile of 2040000 spans 255 cells.
int32_t to_local(int32_t v) {
    return fix_muldiv(v, 65536, 1000);
}

// Height codes 0 to 15 are all level 0. Above them each step adds 0.125: code 16 gives 0x2000,
// code 255 gives 240 steps or 30.0.
int32_t corner_height(uint8_t v) {
    return v >= 16 ? (v - 15) << 13 : 0;
}

// A planet surface is on show: the commanded craft's region or the one the
// tactical scope shows.
bool surface_on_show() {
    if (commanded_craft && commanded_craft->region && commanded_craft->region->surface) return true;
    return scope_region && scope_region->surface;
}

void copy_name(char (&to)[21], const char* from) {
    std::snprintf(to, sizeof to, "%.20s", from ? from : "");
}

// The second letter of the object's class picks the colour; 0 means that no mark is drawn.
uint8_t mark_colour(const pteObject* o) {
    if (!o->descriptor) return 0;
    switch (o->descriptor->obj_class[1]) {
        case 'a':
            return 0x5F;
        case 'f':
        case 'o':
            return 0x0F;
        case 'i':
            return 0x0B;
        case 'y':
            return 0x0A;
        default:
            return 0;
    }
}

}  // namespace

// Bands mirror about the planet's middle: 0 at both edges, n - 1 at the centre. With size 2 and 4
// climates, half is 2040000 and step 510000, so y 600000 is band 1, and y 3500000 is 4 - 2 - 1 = 1
// too. The clamp catches the remainder when half does not divide evenly by n.
int32_t pte_view_band(int32_t gy) {
    if (!current_pplanet || !current_planet_type) return 0;
    const int32_t n = current_planet_type->climate_count;
    if (n <= 0) return 0;
    const int32_t size = current_pplanet->size;
    const int32_t half = size * PTE_TILE / 2;
    const int32_t step = half / n;
    if (step <= 0) return 0;
    const int32_t y = pte_wrap(gy, size);
    int32_t band = y < half ? y / step : n - (y - half) / step - 1;
    if (band < 0) band = 0;
    if (band > n - 1) band = n - 1;
    return band;
}

// ---- Start, end, forgetting ---------------------------------------------------------------

void pteGameInit() {
    const int16_t detail = setup_options[SETUP_VISIBILITY];
    visibility_distance = detail == 1 ? 40.0 : detail == 2 ? 60.0 : 20.0;
    pte_mesh_free();
    terrain_mesh = new (std::nothrow) ModelGroup{};
    if (!terrain_mesh) alloc_failed("pte", __LINE__);
    pteConfigure("orbitane.ini");
    std::memset(pte_view.fine, 0, sizeof pte_view.fine);
    std::memset(pte_view.position, 0, sizeof pte_view.position);
    pte_view.roll = pte_view.pitch = pte_view.yaw = pte_view.speed = 0;
    pteForgetTerrain();
}

// Leaves the terrain mesh allocated; pteGameFree releases it.
void pteGameShutdown() {
    surface_objects = nullptr;
    ptePofClose(nullptr, nullptr);
    gfx_set_mode(0);
}

void pteGameFree() {
    pte_mesh_free();
}

// The next pteUpdateSurface enters its planet again, even if the region is the same as before.
void pteForgetTerrain() {
    pte_entered_region = -1;
    pte_terrain_name[0] = '\0';
    pte_mesh_unsplice();
}

// ---- The surface frame --------------------------------------------------------------------

int32_t pteUpdateSurface(Region* region, const Matrix34& camera) {
    // Returns 0 with nothing changed when there is no mesh or region, and 1 after a full frame.
    if (!terrain_mesh || !region) return 0;
    StageScope stage(RENDER_STAGE_PTE);
    pte_game_minute = gamer ? gamer->clock : 0;
    // Rows (m9, -m8, m10), (m1, -m0, m2), (-m5, m4, -m6) of the camera's
    // rows of four, each element shifted into 16.16 and then negated.
    const auto& m = camera.m;
    // The order of shift and negation matters for small negative values: -1 shifts to -1 and
    // negates to 1, while negating first would give 0.
    auto e = [](int32_t v, bool negate) { return negate ? -(v >> 14) : v >> 14; };
    const int32_t rows[3][3] = {{e(m[2][1], false), e(m[2][0], true), e(m[2][2], false)},
                                {e(m[0][1], false), e(m[0][0], true), e(m[0][2], false)},
                                {e(m[1][1], true), e(m[1][0], false), e(m[1][2], true)}};
    // The rows are built in the order z, x, y, and this table sends each to its place.
    int32_t* view_rows[3] = {pte_view.view_z, pte_view.view_x, pte_view.view_y};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) view_rows[r][c] = rows[r][c];
    bool palette_done = false;
    if (region->index != pte_entered_region) {
        pte_entered_region = region->index;
        char name[21];
        copy_name(name, region->name);
        // The cast keeps characters above 127 from reaching tolower as negative values, which it
        // does not accept.
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        surface_origin[0] = surface_origin[1] = 0;
        const PhysicalPlanetRecord* pp = pteFindPhysicalPlanet(name);
        if (!pp) pp = pteFindPhysicalPlanet("default");
        // pte_half_size must be set before global_from_camera, which adds it. Without any record
        // it is that of a planet one tile wide.
        pte_half_size = pp ? pp->size * PTE_TILE / 2 : 1020000;
        global_from_camera();
        pteEnterPhysicalPlanet(name, &pte_view);
        // The climate entered is in force: setting it again would empty the
        // texture cache this frame fills.
        pte_climate = engine_climate;
        // Without the check this only places the view and builds the mesh. Band and edge are
        // checked by the second call below, in the same frame.
        pteUpdateLocalView(0, 1);
        pteLoadTerrainPalette();
        pteBuildMapImage();
        palette_done = true;
    }
    global_from_camera();
    // A reload rebuilds the map image each time, but loads the palette only if the band changed,
    // no climate is set or its palette differs from the one last loaded.
    if (pteUpdateLocalView(1, visibility_changed)) {
        if (band_changed || !current_climate ||
            std::strncmp(current_climate->palette, pte_terrain_name, 20) != 0)
            pteLoadTerrainPalette();
        pteBuildMapImage();
    } else if (band_changed && !palette_done) {
        // A band crossed without a reload shows the new climate's colours.
        pteLoadTerrainPalette();
    }
    visibility_changed = 0;

    for (SurfaceNode* n = surface_objects; n;) {
        SurfaceNode* next = n->mesh_next;  // object_forget unlinks n
        WorldObject* o = n->payload;
        if (o && (n->flags & SURFACE_NODE_HAS_PAYLOAD) && o->flags >= 0x8000) {
            // A signed count that rises by one a frame and triggers only on reaching 30. The ends
            // -128 and 127 stay put, so it never overflows.
            int8_t d = int8_t(o->destruction);
            if (d != -128 && d != 127) d = int8_t(d + 1);
            o->destruction = uint8_t(d);
            if (d == 30) {
                contact_count = -1;
                object_forget(o, 1);
                n->payload = nullptr;
                n->flags &= ~SURFACE_NODE_HAS_PAYLOAD;
                // Still spliced into the mesh: out of it, and freed.
                pte_mesh_remove_instance(o);
                // The free comes last because the steps above still use o.
                surface_payload_free(o);
            }
        }
        n = next;
    }
    return 1;
}

// Returns the reload's result, or 0 when there was none. band_changed holds for this call only, so
// the caller must look at it before the next one.
int32_t pteUpdateLocalView(int32_t check, int32_t refresh) {
    band_changed = false;
    pte_view.position[0] = to_local(saturate(int64_t(pte_view.fine[0]) - surface_origin[0]));
    pte_view.position[1] = to_local(saturate(int64_t(pte_view.fine[1]) - surface_origin[1]));
    pte_view.position[2] = to_local(pte_view.fine[2]);
    int32_t result = 0;
    if (check) {
        const int32_t band = pte_view_band(pte_view.fine[1]);
        if (band != pte_climate) {
            pteSetClimate(band);
            pte_climate = band;
            band_changed = true;
        }
        const int32_t cx = pte_view.position[0] >> 19, cy = pte_view.position[1] >> 19;
        // Keeps the view at least 12 cells from the map's edge: cells 12 to 243 are allowed, so a
        // position below 0x600000 starts a reload.
        if (cx < 12 || cx > 243 || cy < 12 || cy > 243 || pte_reload_request) {
            pteClearLocalObjects();
            result = pteDynamicMapReload(&pte_view);
            pte_reload_request = 0;
            // The view is put at the centre for this frame's mesh; the next call works it out
            // again from fine and surface_origin.
            pte_view.position[0] = pte_view.position[1] = MAP_CENTRE;
            // The map moved under the mesh: refill it on the new grid.
            refresh = 1;
        }
    }
    pteBuildMesh(height_layer, terrain_mesh, int32_t(visibility_distance * 65536.0), refresh);
    return result;
}

// A point before the map's origin comes back as the map centre at height 0. One past the far edge
// is not caught, so callers must check the cell themselves.
Vec3 pteGameToLocal(const Vec3& p) {
    const int64_t tx = int64_t(surface_units(p.y)) + pte_half_size - surface_origin[0];
    const int64_t ty = int64_t(surface_units(-p.x)) + pte_half_size - surface_origin[1];
    if (tx < 0 || ty < 0) return {MAP_CENTRE, MAP_CENTRE, 0};
    return {to_local(saturate(tx)), to_local(saturate(ty)), to_local(surface_units(p.z))};
}

// Returns the height in game units and, as a second result, sets ground_normal.
int32_t pteGroundHeight(const Vec3& p) {
    // The offsets are worked out here as well because pteGameToLocal hides negative ones behind
    // the map centre.
    const int64_t tx = int64_t(surface_units(p.y)) + pte_half_size - surface_origin[0];
    const int64_t ty = int64_t(surface_units(-p.x)) + pte_half_size - surface_origin[1];
    const Vec3 l = pteGameToLocal(p);
    // Cells stop at 254, since the corners of the next column and row are read too.
    const int32_t cx = l.x >> 19, cy = l.y >> 19;
    // Off the map on either side, or no map yet: sea level, facing up.
    if (!height_layer || tx < 0 || ty < 0 || cx < 0 || cx > 254 || cy < 0 || cy > 254) {
        ground_normal = {0, 0, UP};
        return 0;
    }
    const int32_t fx = l.x - (cx << 19), fy = l.y - (cy << 19);
    const uint8_t* c = height_layer + cx + cy * 256;
    const int32_t h00 = corner_height(c[0]), h10 = corner_height(c[1]);
    const int32_t h01 = corner_height(c[256]), h11 = corner_height(c[257]);
    int32_t h;
    Vec3 a, b;
    // The cell is split along the diagonal from its first corner to the opposite one, and both
    // halves agree on that line. With corners 0, 0x2000 and 0x4000, fx 0x40000 and fy 0x20000 the
    // height is 0x1000 + 0x800 = 0x1800.
    if (fx > fy) {
        h = h00 + fix_muldiv(fx, h10 - h00, CELL_LOCAL) + fix_muldiv(fy, h11 - h10, CELL_LOCAL);
        a = {0, -CELL_LOCAL, h11 - h10};
        b = {CELL_LOCAL, 0, h10 - h00};
    } else {
        h = h00 + fix_muldiv(fx, h11 - h01, CELL_LOCAL) + fix_muldiv(fy, h01 - h00, CELL_LOCAL);
        a = {0, -CELL_LOCAL, h01 - h00};
        b = {CELL_LOCAL, 0, h11 - h01};
    }
    // The edge vectors have y negated against the local map, and taken in this order their cross
    // product has a positive z, so the normal points up.
    ground_normal = vec3_unit30(vec3_cross30(a, b));
    // Undoes both scalings, 32/100 and 65536/1000, in one step: a local height of 1.0 becomes 3125
    // game units.
    return fix_muldiv(h, 100000, 0x200000);
}

// ---- Palette, map image, map window, readouts, debug lines ----------------------------------

void pteLoadTerrainPalette() {
    palette_fade_out();
    // Leaving here keeps pte_terrain_name as it was, after the fade has already been started.
    if (!current_climate || !surface_on_show()) return;
    copy_name(pte_terrain_name, current_climate->palette);
    uint8_t kept[768];
    // The file replaces all 256 colours, so entries 0 to 15 and 64 to 159 are saved and put back.
    // The terrain's own are 16 to 63 and 160 to 255.
    std::memcpy(kept, palette, sizeof kept);
    char file[32];
    std::snprintf(file, sizeof file, "%s.pal", current_climate->palette);
    pteReadPalette(file, &palette[0][0]);
    std::memcpy(&palette[0][0], kept, 16 * 3);
    std::memcpy(&palette[64][0], kept + 64 * 3, (160 - 64) * 3);
    // Three ramps of 32 colours, each shaded within itself. Row 32 leaves colours unchanged, lower
    // rows squeeze the ramp towards its start and higher ones towards its end: for base 160, row 8
    // spans 160 to 168 and row 40 spans 168 to 191.
    for (int32_t b : {160, 192, 224})
        for (int32_t r = 0; r < 64; ++r) {
            uint8_t* row = &shade_table[r][b];
            if (r == 32)
                for (int32_t i = 0; i < 32; ++i) row[i] = uint8_t(b + i);
            else if (r > 32)
                ramp_bytes(row, uint8_t(b + (r - 32)), uint8_t(b + 31), 32);
            else
                ramp_bytes(row, uint8_t(b), uint8_t(b + r), 32);
        }
}

// Only the low four bits of a height code count: 0 gives colour 0x78, 15 gives 0x70. Marks go on
// in a second pass so that terrain cannot cover them.
void pteBuildMapImage() {
    for (int32_t i = 0; i < PTE_CELLS; ++i)
        pte_map_image[i] = uint8_t(0x70 + ((16 - (pte_layer1[i] & 15)) >> 1));
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x) {
            // Only the first object of a cell's chain is looked at.
            const pteObject* o = pte_cells[y * 256 + x];
            if (!o) continue;
            const uint8_t colour = mark_colour(o);
            if (!colour) continue;
            for (int32_t dy = 0; dy < 2 && y + dy < 256; ++dy)
                for (int32_t dx = 0; dx < 2 && x + dx < 256; ++dx)
                    pte_map_image[(y + dy) * 256 + x + dx] = colour;
        }
}

void pteCopyMapWindow(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t) {
    const int32_t mx = (x0 + x1) >> 1, my = (y0 + y1) >> 1;
    const int32_t cx = pte_view.position[0] >> 19, cy = pte_view.position[1] >> 19;
    // A window reaching the map's edge asks for a reload, but this call still draws from the
    // present map.
    if (cy <= my - y0 || (y1 - my) + cy >= 255 || cx <= mx - x0 || (x1 - mx) + cx >= 255)
        pte_reload_request = 1;
    const int32_t first_row = cy + (y0 - my), first_column = cx + (x0 - mx);
    const int32_t width = x1 - x0 + 1;
    // Every copy stays inside the map's 256 columns and the back buffer.
    int32_t column = first_column, screen_x = x0, count = width;
    // Each cut on the left moves the screen and map columns together, so the picture does not
    // shift: column -5 at screen x 10 with 100 columns becomes column 0 at x 15 with 95.
    if (column < 0) {
        screen_x -= column;
        count += column;
        column = 0;
    }
    if (column + count > 256) count = 256 - column;
    if (screen_x < 0) {
        column -= screen_x;
        count += screen_x;
        screen_x = 0;
    }
    if (screen_x + count > screen_width) count = screen_width - screen_x;
    if (count <= 0) return;
    for (int32_t y = y0; y <= y1; ++y) {
        const int32_t row = first_row + (y - y0);
        if (row < 0) continue;
        if (row >= 256) break;
        if (y < 0 || y >= screen_height) continue;
        std::memcpy(row_table[y] + screen_x, pte_map_image + row * 256 + column, size_t(count));
    }
}

// Counts steps of 10000 surface units from the planet's centre. Division truncates towards zero,
// so -9999 to 9999 is all 0.
int32_t pteSurfaceGridX() {
    return (pte_view.fine[0] - pte_half_size) / 10000;
}

int32_t pteSurfaceGridY() {
    return (pte_view.fine[1] - pte_half_size) / 10000;
}

// Draws only while the log file is open. LOC is the camera in game units and HM its cell on the
// local map; negative values show as large hexadecimal numbers.
void pteDrawDebugInfo() {
    if (!log_file) return;
    char line[96];
    const Vec3 cell = pteGameToLocal(camera_position);
    const int32_t values[4][3] = {
        {pte_view.position[0], pte_view.position[1], pte_view.position[2]},
        {pte_view.fine[0], pte_view.fine[1], pte_view.fine[2]},
        {camera_position.x, camera_position.y, camera_position.z},
        {cell.x >> 19, cell.y >> 19, cell.z >> 19}};
    const char* const labels[4] = {"POS", "GLB", "LOC", "HM "};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(line, sizeof line, "%s %08X:%08X:%08X:", labels[i], unsigned(values[i][0]),
                      unsigned(values[i][1]), unsigned(values[i][2]));
        draw_text(line, 0, i * 8, 0, 0, 1);
    }
    if (!current_climate) return;
    // The height query also sets ground_normal to the ground below the camera.
    std::snprintf(line, sizeof line, "%d,%s,%ld", int(pte_half_size), current_climate->palette,
                  long(pteGroundHeight(camera_position)));
    draw_text(line, 0, 32, 0, 0, 1);
}
