/*
 * Keeps a square grid of terrain triangles around the viewer, with its textures and the object
 * instances standing on it. For each update pteUpdateV3dTerrain reloads the map if asked, builds
 * or re-transforms the grid, and brings the instances into line once the viewer has moved far
 * enough. File-level variables remember the cells of the last build and synchronisation, and
 * pteFreeV3dTerrain resets them so that the next update allocates again. The later functions
 * choose ground codes from heights and write them to pte_layer2 and pte_layer3, which
 * pteTextureV3dTerrain reads. A cell is 0x80000 units wide, hence the shifts by 19.
 */
#include "pte/pte_v3d_terrain.h"

#include <cstdlib>
#include <cstring>

#include "pte/pte_config.h"
#include "pte/pte_enter.h"
#include "pte/pte_fatal.h"
#include "pte/pte_files.h"
#include "pte/pte_game.h"
#include "pte/pte_log.h"
#include "pte/pte_reload.h"
#include "pte/pte_textures.h"
#include "pte/pte_transition.h"
#include "pte/terrain_mesh.h"
#include "pte/v3d/geometry.h"
#include "pte/v3d/object_db.h"

namespace {

constexpr int32_t MAX_RADIUS = 12;  // the first build's allocation
constexpr int32_t STEP_UNITS = 8192;
constexpr int32_t MAP_CENTRE = 0x3F80000;
constexpr int32_t WATER = 1023, ROCK = 0, SOIL = 341, VEGETATION = 682;

bool first_build = true;
// A cell far off the map, so the first comparison with a viewer on the map finds a move.
int32_t built_d = -200, built_e = -200;  // the cell of the last build
int32_t sync_d = -200, sync_e = -200;    // the cell of the last synchronisation
int32_t allocated_faces = 0;

int32_t cell_height(const uint8_t* heights, int32_t x, int32_t y) {
    if (!heights) return 0;
    // The nearest cell inside the map: the per-frame step may run without
    // the reload that keeps the grid inside.
    x = x < 0 ? 0 : x > 255 ? 255 : x;
    y = y < 0 ? 0 : y > 255 ? 255 : y;
    const uint8_t v = heights[y * 256 + x];
    // Values up to 15 are all height 0; 20 gives 5 x 8192 = 40960.
    return (v > 15 ? v - 15 : 0) * STEP_UNITS;
}

int32_t clamp_cell(int32_t v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// The first build ignores the view distance and takes the full radius, because later builds reuse
// its arrays and must fit in them. Afterwards a distance of 0x300000, six cells, gives radius 7.
int32_t grid_radius(int32_t first, int32_t vd) {
    if (first) return MAX_RADIUS;
    const int32_t c = (vd >> 19) + 1;
    return c > MAX_RADIUS ? MAX_RADIUS : c;
}

void set_uv(V3dObject* o, int32_t t, int32_t u, int32_t v) {
    o->texture_points[t][0] = u;
    o->texture_points[t][1] = v;
}

}  // namespace

int32_t pteUpdateV3dTerrain(V3dObject* o, PteView* view, int32_t f, int32_t force) {
    // The reload comes first because it may move the view to the map centre, and the build and the
    // cell numbers below must use the new position.
    const int32_t result = f ? pteV3dTerrainReload(view) : 0;
    pteBuildV3dTerrain(view, height_layer, o, first_build, v3d_view_distance, force);
    first_build = false;
    v3dComputeInstance3D(o);
    const int32_t lx = view->position[0], ly = view->position[1];
    const int32_t d = lx >> 19, e = ly >> 19;
    // Instances are matched again only after a move of more than 4 cells on either axis, or on
    // force, since the search is costly.
    if (std::abs(d - sync_d) <= 4 && std::abs(e - sync_e) <= 4 && !force) return result;
    sync_d = d;
    sync_e = e;
    // The limits keep the window on the map: 0x600000 is the start of cell 12 and 0x7A00000 that
    // of cell 244. At cell 100 the window is 88 to 112, with the upper end left out.
    pteSyncV3dInstances(lx > 0x5FFFFF ? d - 12 : 0, ly > 0x5FFFFF ? e - 12 : 0,
                        lx < 0x7A00000 ? d + 12 : 255, ly < 0x7A00000 ? e + 12 : 255);
    return result;
}

// The climate follows the view even when the map stays. The map is reloaded only when the view
// leaves cells 48 to 207 on either axis.
int32_t pteV3dTerrainReload(PteView* view) {
    const int32_t band = pte_view_band(view->fine[1]);
    if (band != engine_climate) {
        pteSetClimate(band);
        engine_climate = band;
    }
    const int32_t lx = view->position[0], ly = view->position[1];
    if (lx > 0x17FFFFF && lx < 0x6800000 && ly > 0x17FFFFF && ly < 0x6800000) return 0;
    pteClearLocalObjects();
    // pteDynamicMapReload gets the view with its old position; only afterwards is the view put at
    // cell 127 of the new map.
    const int32_t result = pteDynamicMapReload(view);
    view->position[0] = view->position[1] = MAP_CENTRE;
    return result;
}

void pteBuildV3dTerrain(PteView* view, const uint8_t* heights, V3dObject* o, int32_t first,
                        int32_t vd, int32_t force) {
    const int32_t c = grid_radius(first, vd);
    const int32_t d = view->position[0] >> 19, e = view->position[1] >> 19;
    // Within the same cell only the camera points and hidden flags are renewed. Changed heights,
    // ground codes or view distance show after a move to another cell or with force.
    if (!first && d == built_d && e == built_e && !force) {
        v3dTransformPoints3D(o->world_points, o->camera_points, o->point_count, view);
        for (int32_t i = 0; i < o->face_count; ++i) {
            V3dPoly* face = o->faces[i];
            face->flags = (face->flags & ~V3D_FACE_HIDDEN) |
                          (v3dClassifyPoly3D(face) != 0 ? V3D_FACE_HIDDEN : 0);
        }
        return;
    }
    built_d = d;
    built_e = e;
    const int32_t g = 2 * c + 1;
    // Radius 12 gives 25 x 25 = 625 points and 2 x 24 x 24 = 1152 faces.
    o->point_count = g * g;
    o->face_count = 2 * (2 * c) * (2 * c);
    if (first) {
        pteLogPrint("$M2P$  reallocating terrain\n");
        v3dInitializeObject3D(o);
        // Later builds may lower face_count, so the allocated number is kept for
        // pteFreeV3dTerrain.
        allocated_faces = o->face_count;
        o->kind = V3D_KIND_WORLD;
        std::memcpy(o->name, "terrain", 8);
    }
    int32_t m = 0;
    // Points are stored row by row, y outside and x inside; the face indices below rely on this
    // order.
    for (int32_t i = e - c; i <= e + c; ++i)
        for (int32_t j = d - c; j <= d + c; ++j, ++m) {
            o->world_points[m][0] = j << 19;
            o->world_points[m][1] = i << 19;
            o->world_points[m][2] = cell_height(heights, j, i);
        }
    v3dTransformPoints3D(o->world_points, o->camera_points, o->point_count, view);
    int32_t n = 0, k = 0;
    for (int32_t r = 0; r < 2 * c; ++r)
        for (int32_t q = 0; q < 2 * c; ++q, ++k) {
            // p is the cell's first point and p + g the one in the next row. With g = 25, row 1
            // and column 2 give p = 27 and the faces (27, 52, 53) and (27, 53, 28), which share
            // the diagonal. Each cell has six texture points of its own, so neighbours can carry
            // different coordinates.
            const int32_t p = r * g + q, l = 6 * k;
            const int32_t points[2][3] = {{p, p + g, p + g + 1}, {p, p + g + 1, p + 1}};
            // Coordinates stay one texel inside the edges of a 64 x 64 texture. They are written
            // anew on each full build, which clears those an extended texture left on the same
            // faces.
            const int32_t uv[2][3][2] = {{{1, 1}, {1, 62}, {62, 62}}, {{1, 1}, {62, 62}, {62, 1}}};
            for (int h = 0; h < 2; ++h, ++n) {
                V3dPoly* face = o->faces[n];
                if (first) {
                    face->point_count = 3;
                    v3dInitializePoly3D(face);
                }
                for (int s = 0; s < 3; ++s) {
                    const int32_t t = l + 3 * h + s;
                    set_uv(o, t, uv[h][s][0], uv[h][s][1]);
                    face->tindex[s] = t;
                    face->index[s] = points[h][s];
                }
                face->flags = (face->flags & ~V3D_FACE_HIDDEN) |
                              (v3dClassifyPoly3D(face) != 0 ? V3D_FACE_HIDDEN : 0);
            }
        }
    // Comes last, because it finds the texture points to change through the tindex values set
    // above.
    pteTextureV3dTerrain(o, d - c, e - c, d + c, e + c);
}

// The range must be the one the faces were built for, upper ends left out, since faces are matched
// to cells only by counting two per cell.
void pteTextureV3dTerrain(V3dObject* o, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Each face pair is its cell's place in the grid; a cell outside the map
    // reads the nearest one inside.
    int32_t n = 0;
    for (int32_t i = y0; i < y1; ++i)
        for (int32_t j = x0; j < x1; ++j, n += 2) {
            if (n + 1 >= o->face_count) return;
            const int32_t cell = clamp_cell(i) * 256 + clamp_cell(j);
            const int32_t id = pte_layer2[cell];
            // The side as a power of two, 64 pixels, for ids below 2048.
            int32_t size = 6;
            if (id >= 2048) {
                size = pteGetTextureRecord(id)->size;
                const PteExtNode* desc =
                    pteFindExtendedTexture(clamp_cell(j), clamp_cell(i), ext_texture_list);
                if (!desc) pteFatalError("Extended Texture Descriptor not found");
                const int32_t* k = desc->texture.corners;
                // Face A: corners 1, 4, 3; face B: corners 1, 3, 2.
                const int corner[2][3] = {{0, 3, 2}, {0, 2, 1}};
                for (int h = 0; h < 2; ++h)
                    for (int s = 0; s < 3; ++s)
                        set_uv(o, o->faces[n + h]->tindex[s], k[corner[h][s] * 2],
                               k[corner[h][s] * 2 + 1]);
            }
            for (int h = 0; h < 2; ++h) {
                V3dPoly* face = o->faces[n + h];
                face->texture = pteGetTerrainTexture(id);
                face->colour = pte_layer3[cell];
                face->texture_size = size;
            }
        }
}

// Marks the instances present, unmarks those that an object in the window still matches, creates
// the missing ones and kills what stays marked. Slot 0 and sub-instances are left alone.
void pteSyncV3dInstances(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    static bool marked[V3D_INSTANCE_SLOTS];
    for (int s = 1; s < V3D_INSTANCE_SLOTS; ++s) {
        const V3dObject* in = v3d_instance_db[s];
        // An empty slot is set to false, so an instance created in it during this call is not
        // killed at the end.
        marked[s] = in && !(in->kind & V3D_KIND_SUB_INSTANCE);
    }
    x0 = clamp_cell(x0), y0 = clamp_cell(y0);
    for (int32_t y = y0; y < y1 && y < 256; ++y)
        for (int32_t x = x0; x < x1 && x < 256; ++x)
            for (const pteObject* p = pte_cells[y * 256 + x]; p; p = p->next) {
                bool found = false;
                for (int s = 1; s < V3D_INSTANCE_SLOTS; ++s) {
                    const V3dObject* in = v3d_instance_db[s];
                    if (!in || (in->kind & V3D_KIND_SUB_INSTANCE)) continue;
                    if (std::strcmp(in->name, p->name) != 0) continue;
                    // Position and all three axes must agree, so an object that moved or turned
                    // gets a new instance and the old one goes.
                    if (!v3dVectorEqual(in->frame.position, p->frame.position) ||
                        !v3dVectorEqual(in->frame.axis_z, p->frame.axis_z) ||
                        !v3dVectorEqual(in->frame.axis_y, p->frame.axis_y) ||
                        !v3dVectorEqual(in->frame.axis_x, p->frame.axis_x))
                        continue;
                    marked[s] = false;  // one instance may stand for several objects
                    found = true;
                    break;
                }
                if (!found) v3dInstanceByName3D(p->name, &p->frame);
            }
    for (int s = 1; s < V3D_INSTANCE_SLOTS; ++s)
        if (marked[s] && v3d_instance_db[s]) v3dKillInstance(v3d_instance_db[s], 1);
}

// Gives a place in face->index, not a point number, which is what pteSlopeAngle expects. On equal
// heights the earliest place wins.
int32_t pteHighestPoint(const V3dPoly* face, const int32_t (*points)[4]) {
    int32_t best = 0;
    for (int32_t i = 1; i < face->point_count; ++i)
        if (points[face->index[i]][2] > points[face->index[best]][2]) best = i;
    return best;
}

int32_t pteLowestPoint(const V3dPoly* face, const int32_t (*points)[4]) {
    int32_t best = 0;
    for (int32_t i = 1; i < face->point_count; ++i)
        if (points[face->index[i]][2] < points[face->index[best]][2]) best = i;
    return best;
}

// The angle between the line from the high point to the low one and the vertical, in degrees times
// V3D_ONE. Steep ground gives a small angle: a drop of 1 over a run of 2 is about 63 degrees, over
// 4 about 76.
int32_t pteSlopeAngle(int32_t lo, int32_t hi, const V3dPoly* face, const int32_t (*points)[4]) {
    const int32_t* l = points[face->index[lo]];
    const int32_t* h = points[face->index[hi]];
    int32_t a[4] = {l[0] - h[0], l[1] - h[1], l[2] - h[2], 0};
    // A vertical vector with the length of the high point's height, so that height must not be 0;
    // pteClassifyCellTexture calls only when some point is above 0.
    int32_t b[4] = {0, 0, -h[2], 0};
    v3dNormalize(a);
    v3dNormalize(b);
    int32_t dot = v3d_mul(a[0], b[0]) + v3d_mul(a[1], b[1]) + v3d_mul(a[2], b[2]);
    if (dot < 0) dot = -dot;
    // Scales the cosine to a table index in thousandths: 0.5 is 32768 and picks entry 500.
    int32_t k = int32_t(int64_t(dot) * 1000 >> 16);
    if (k > V3D_ACOS_ENTRIES - 1) k = V3D_ACOS_ENTRIES - 1;  // d = 1.0 is the last entry's
    return int32_t(int64_t(v3d_acos_table[k]) * 180 * V3D_ONE / 0x3243F);
}

// Water when no point rises above 0, otherwise by slope: below 70 degrees from the vertical rock,
// below 75 soil, and flatter ground vegetation. It also loads the chosen texture, so a climate
// must be in force.
int32_t pteClassifyCellTexture(V3dPoly* face, const int32_t (*points)[4]) {
    bool above = false;
    for (int32_t i = 0; i < face->point_count; ++i)
        if (points[face->index[i]][2] > 0) above = true;
    int32_t id = WATER, ramp = 0xE0;
    if (above) {
        const int32_t theta = pteSlopeAngle(pteLowestPoint(face, points),
                                            pteHighestPoint(face, points), face, points);
        if (theta < 70 * V3D_ONE)
            id = ROCK, ramp = 0x20;
        else if (theta < 75 * V3D_ONE)
            id = SOIL, ramp = 0xC0;
        else
            id = VEGETATION, ramp = 0xA0;
    }
    face->texture = pteGetTerrainTexture(id);
    face->colour = ramp;
    return id;
}

void pteAssignTransitions() {
    // Old edges are dropped first, so a second run gives the same result. Ids from 1024 up stay as
    // they are.
    for (int32_t i = 0; i < PTE_CELLS; ++i)
        if (!(pte_layer2[i] & 0xC00)) pte_layer2[i] = uint16_t(pteTextureBase(pte_layer2[i]));
    static const struct {
        int32_t di, dj, mask;
    } sides[4] = {{-1, 0, 831}, {0, 1, 975}, {1, 0, 1011}, {0, -1, 1020}};
    // Stopping one cell short of the outer rows keeps the neighbour index inside the grid. The
    // order of cells does not matter: an edge field is written from one side only, and the kind in
    // bits 8-9 that decides it is never changed.
    for (int32_t i = 1; i <= 253; ++i)
        for (int32_t j = 1; j <= 253; ++j) {
            const int32_t a = pte_layer2[i * 256 + j];
            for (const auto& s : sides) {
                uint16_t& neighbour = pte_layer2[(i + s.di) * 256 + j + s.dj];
                const int32_t r = pteTransitionEdge(a, neighbour, s.mask);
                // A rock cell, 0, beside plain water, 1023, on the first side turns the water cell
                // into 831, while the rock cell keeps its code.
                if (r != 0xFFFF) neighbour = uint16_t(r);
            }
        }
}

void pteAutoTextureMap(const uint8_t* heights, int32_t apply) {
    if (!apply) return;
    int32_t points[4][4] = {};
    int32_t index[4] = {0, 1, 2, 3};
    V3dPoly face{};
    face.point_count = 4;
    face.index = index;
    // Each cell needs the corner heights of the next row and column, so row and column 255 are not
    // classified and keep their values.
    for (int32_t i = 0; i <= 254; ++i)
        for (int32_t j = 0; j <= 254; ++j) {
            const int32_t corners[4][2] = {{j, i}, {j, i + 1}, {j + 1, i + 1}, {j + 1, i}};
            for (int k = 0; k < 4; ++k) {
                const int32_t x = corners[k][0], y = corners[k][1];
                points[k][0] = (x - 128) * 0x80000;
                points[k][1] = (y - 128) * 0x80000;
                points[k][2] = cell_height(heights, x, y);
            }
            const int32_t id = pteClassifyCellTexture(&face, points);
            pte_layer2[i * 256 + j] = uint16_t(id);
            pte_layer3[i * 256 + j] = uint8_t(face.colour);
        }
    // Runs after the whole sweep, since a cell's edges depend on neighbours that must already have
    // their new kinds.
    pteAssignTransitions();
}

void pteFreeV3dTerrain(V3dObject* o) {
    // Takes the count of the first build, not the object's current face_count, which may be
    // smaller.
    v3d_free_geometry(o, allocated_faces);
    *o = V3dObject{};
    first_build = true;
    built_d = built_e = sync_d = sync_e = -200;
    allocated_faces = 0;
}
