/*
 * Draws a region and what stands in it from back to front. The region pass marks visible nodes,
 * transforms them, gathers them into the shared draw list, sorts by depth and draws each; an
 * object's group then goes through the same steps recursively. Nested groups take list slots after
 * the caller's end and vertex records after the caller's vertices, so the outer level's data
 * survives. Planets are drawn as a sphere, directly or through an off-screen image shown as a
 * sprite, or as a plain disc. Globals such as the object clock and the view scale are changed for
 * a nested draw and put back afterwards.
 */
#include "scene/draw_grp.h"

#include <strings.h>

#include <cmath>
#include <cstring>

#include "core/fixed.h"
#include "core/profiler.h"
#include "core/random.h"
#include "core/switches.h"
#include "flight/flight_loop.h"
#include "flight/tacscope_region.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "gfx2d/texture.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "pte/pte_game.h"
#include "pte/surface_node.h"
#include "pte/terrain_mesh.h"
#include "scene/anim_texture.h"
#include "scene/billboard.h"
#include "scene/model_face.h"
#include "scene/planet_sphere.h"
#include "scene/sky.h"
#include "scene/stages.h"
#include "scene/stars.h"
#include "scene/view.h"
#include "scene/visible_nodes.h"
#include "world/dynobject.h"
#include "world/model_group.h"
#include "world/region.h"

namespace {

constexpr int16_t SURFACE_PLAIN = 2;
// Compared for equality, so an object at any lower value still counts as unidentified.
constexpr int32_t IDENTIFIED = 0x7FFFFFFF;
constexpr int32_t GLOW_HIDDEN = 64;
constexpr int32_t BEAM_COUNT = 8;
constexpr int32_t BEAM_COLOUR_BASE = 102;
// A full turn is 65536 angle units, so a dish goes round once in 2048 ms.
constexpr int32_t DISH_TURN_PER_MS = 32;
constexpr int32_t PLANET_COLOUR_CLOUDS = 105;
constexpr int32_t PLANET_COLOUR_PLAIN = 32;
// The sphere's centre sits at this one depth in the image camera, so its size in the image does
// not follow the planet's real distance.
constexpr int32_t PLANET_IMAGE_DEPTH = 0x5C0000;
// The gap holds what is built on the spot: a beam's ends at n and n + 1, the planet sprite's
// corners at n to n + 3.
constexpr int32_t SPARE_GAP = 5;  // spare clip records start this far after a group's
constexpr int32_t TILE_SIDE = 64;
constexpr int32_t DISH_TABLE = 64;

// The 64 x 64 texture a terrain face is filled with, and the pixels its
// rows point into (neighbouring faces mostly share a tile: the rows are
// set again only when the tile changes).
uint8_t* tile_rows[TILE_SIDE];
// The mask 0xFFF is 64 x 64 - 1 and the width is 2 to the power 6; both must change together with
// TILE_SIDE.
Texture terrain_tile{TILE_SIDE, TILE_SIDE, tile_rows, 12, 0xFFF, 6, nullptr, nullptr};
const uint8_t* tile_rows_of = nullptr;

// The frame each DISH node last turned in: a shared group is drawn once
// for every object that shows it, and it turns once a frame.
struct DishTurn {
    const WorldObject* node;
    int32_t frame;
};
// Used as a ring: once 64 nodes are known, a new one replaces the entry at dish_next.
DishTurn dish_turns[DISH_TABLE];
int32_t dish_next = 0;

// Nesting level of draw_mesh_group, which refuses to go deeper than DRAW_GROUP_DEPTH.
int32_t group_depth = 0;

// True at a node's first call in a frame, and the call itself records the turn, so ask only when
// the turn will really be made.
bool dish_turn_due(const WorldObject* node) {
    for (DishTurn& d : dish_turns)
        if (d.node == node) {
            if (d.frame == anim_frame_clock) return false;
            d.frame = anim_frame_clock;
            return true;
        }
    dish_turns[dish_next] = DishTurn{node, anim_frame_clock};
    dish_next = (dish_next + 1) % DISH_TABLE;
    return true;
}

int32_t vertex_count_of(const ModelGroup* g) {
    return g && g->vertex_count > 0 ? g->vertex_count : 0;
}

// The blink mask of a light: its colour's high byte, the colour taken signed.
bool light_blinked_off(const ModelFace* f) {
    // Colour 0x0105 gives mask 1, so the light shows only while bit 0 of blink_phase is set. A
    // negative colour extends its sign into the mask: -1 gives 0xFFFFFF and shows in any phase
    // with one of those bits set.
    const uint32_t mask = uint32_t(int32_t(f->colour)) >> 8;
    return (mask & uint32_t(blink_phase)) == 0;
}

bool node_hidden(WorldObject* n, bool tactical_rule) {
    // The clock is that of the object being drawn, so the same node of a shared group can be
    // hidden for one object and shown for the next.
    if (wreck_hidden(n->flags, anim_object_clock)) return true;
    if (tactical_rule && (n->flags & OBJ_DYNAMIC) && node_is_object(n) &&
        view_kind == VIEW_TACTICAL && static_cast<DynObject*>(n)->identification != IDENTIFIED)
        return true;
    // Objects are ruled out first because the blink test casts the node to a face to read its
    // colour.
    if (!node_is_object(n) && (n->flags & FACE_LIGHT) &&
        light_blinked_off(static_cast<ModelFace*>(n)))
        return true;
    return false;
}

// Flags are worked out afresh at each draw, since a group shared by several objects still carries
// the marks of the last one.
void mark_list(WorldObject* list, bool tactical_rule) {
    for (WorldObject* n = list; n; n = n->next) {
        n->flags &= ~FACE_VISIBLE;
        if (!node_hidden(n, tactical_rule)) n->flags |= FACE_VISIBLE;
    }
}

// Skips the hiding rules; used for the terrain mesh and the planet sphere.
void mark_all(WorldObject* list) {
    for (WorldObject* n = list; n; n = n->next) n->flags |= FACE_VISIBLE;
}

// Columns 0..2 of m scaled back to unit length.
void renormalise(Matrix34& m) {
    // The translation column is left alone. Callers use this on the light matrix of scaled
    // objects, so that the scale does not reach the shading.
    for (int j = 0; j < 3; ++j) {
        Vec3 c;
        vec_normalize30(c, m.m[0][j], m.m[1][j], m.m[2][j]);
        m.m[0][j] = c.x;
        m.m[1][j] = c.y;
        m.m[2][j] = c.z;
    }
}

// view's rotation with the translation view x p + view's translation.
Matrix34 moved_to(const Matrix34& view, const Vec3& p) {
    Matrix34 m = view;
    Vec3 t;
    mat_mul_vec(t, p.x, p.y, p.z, view);
    // Sums are taken unsigned so that far positions wrap instead of overflowing a signed integer.
    m.m[0][3] = int32_t(uint32_t(t.x) + uint32_t(view.m[0][3]));
    m.m[1][3] = int32_t(uint32_t(t.y) + uint32_t(view.m[1][3]));
    m.m[2][3] = int32_t(uint32_t(t.z) + uint32_t(view.m[2][3]));
    return m;
}

Vec3 translation_of(const Matrix34& m) {
    return {m.m[0][3], m.m[1][3], m.m[2][3]};
}

// A filled disc at a camera-space point: planets far away and lights.
void camera_disc(const Vec3& c, int32_t radius, int32_t colour) {
    // Both axes scale by half the width, which keeps proportions equal, and y is subtracted
    // because screen rows count downward. At width 640, c.x equal to half of z lands at 320 + 160
    // = 480. The callers' depth tests keep z away from zero.
    const int32_t half = screen_width / 2;
    const int32_t z = c.z;
    const int32_t x = half + fix_muldiv(half, c.x, z);
    const int32_t y = screen_height / 2 - fix_muldiv(half, c.y, z);
    fill_circle(x, y, fix_muldiv(150, radius, z), colour);
}

int64_t abs64(int32_t v) {
    // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
    // bits.
    return v < 0 ? -int64_t(v) : int64_t(v);
}

void copy_texture_coords(const ModelFace* f, ScreenVertex* base) {
    if (!f->texture_coords || !f->points) return;
    int32_t count = f->point_count;
    // The last point of a closed face repeats the first, whose coordinates are already set.
    if (f->flags & FACE_CLOSED) --count;
    for (int32_t i = 0; i < count; ++i) {
        ScreenVertex& v = base[f->points[i]];
        // Coordinates become 16.16 fixed point: 63 is stored as 63 x 65536. The records are shared
        // by faces meeting at a vertex, so the copy must be made for each face just before it is
        // clipped.
        v.u = int32_t(uint32_t(int32_t(f->texture_coords[2 * i])) << 16);
        v.v = int32_t(uint32_t(int32_t(f->texture_coords[2 * i + 1])) << 16);
    }
}

// Whether the face's points name records inside the buffer from base.
bool face_points_fit(const ModelFace* f, const ScreenVertex* base) {
    // The base may lie well inside the buffer, so the limit is what remains after it. A face with
    // no points passes.
    const int32_t room = VERTEX_BUFFER_SIZE - int32_t(base - vertex_buffer);
    if (room <= 0) return false;
    if (f->point_count > 0 && !f->points) return false;
    for (int32_t i = 0; i < f->point_count; ++i)
        if (f->points[i] < 0 || f->points[i] >= room) return false;
    return true;
}

// Line faces and lights, as every group draws them; true when done.
bool draw_line_or_light(ModelFace* f, ScreenVertex* base, int32_t spare) {
    // Clipped edges come back as pairs, entries 2i and 2i + 1 being the ends of edge i. A line
    // clipped away still returns true, as the caller has nothing more to do with it.
    if (f->flags & FACE_LINE) {
        ScreenVertex** e = poly_clip3d_edges(f, base, spare);
        if (e)
            for (int32_t i = 0; i < clip_count; ++i)
                draw_line(e[2 * i]->x >> 4, e[2 * i]->y >> 4, e[2 * i + 1]->x >> 4,
                          e[2 * i + 1]->y >> 4, f->colour, 0);
        return true;
    }
    if (f->flags & FACE_LIGHT) {
        // At width 640 a light within 320 units of the camera plane is left out, which also keeps
        // the division by z off zero. Only the low byte is the colour; the rest is the blink mask.
        if (abs64(f->header_vector.z) > screen_width / 2)
            camera_disc(f->header_vector, f->radius, f->colour & 0xFF);
        return true;
    }
    return false;
}

void draw_region_face(Region* region, ModelGroup* group, ModelFace* f, int32_t detail) {
    ScreenVertex* base = vertex_buffer;
    const int32_t spare = vertex_count_of(group) + SPARE_GAP;
    if (!face_points_fit(f, base)) return;
    if (draw_line_or_light(f, base, spare)) return;
    if (f->flags & FACE_TEXTURED) copy_texture_coords(f, base);
    if (f->flags & FACE_ANIMATED) {
        // An animated face is not lit: its own colour field serves as the brightness. Its corners
        // are built here, as the square must face the camera.
        f->shade = f->colour;
        if (!billboard_square(base, f, 0)) return;
    }
    ScreenVertex** list = poly_clip3d(f, base, spare, region ? region->surface : 0);
    if (!list) return;
    const FaceMaterial material = face_material(*f);
    // A closed four-sided face counts five points, so only outlines with more sides, neither
    // smooth nor textured, go to the concave filler.
    if (f->point_count > 5 && !(f->flags & (FACE_SMOOTH | FACE_TEXTURED)))
        poly_fill_concave(list, clip_count, f->shade, f->colour);
    else
        face_poly_draw(list, clip_count, f->shade, &material, detail);
}

void draw_tractor_beams(ModelGroup* group, const Matrix34& view, DynObject* o) {
    WorldObject* target = o->tractor_target;
    // The link must hold both ways: a target that now names another holder gets no beams.
    if (!target || !(target->flags & OBJ_DYNAMIC) ||
        static_cast<DynObject*>(target)->tractor_holder != o)
        return;
    const int32_t r = target->radius;
    for (int32_t i = 0; i < BEAM_COUNT; ++i) {
        // Keep this call even though the beam is drawn in random colours: the number of calls
        // moves the shared random sequence. The same goes for the three jitter numbers, which are
        // taken at small radii too.
        const int32_t colour = BEAM_COLOUR_BASE + game_rand() % 10;
        int32_t jitter[3];
        for (int32_t& j : jitter) {
            // With a target radius of 80 the offset is 10 - n % 20, between -9 and 10 for n of
            // zero or more.
            const int32_t n = game_rand();
            // Below radius 4 the spread would divide by zero: no jitter.
            j = r / 4 > 0 ? r / 8 - n % (r / 4) : 0;
        }
        const Vec3 end = {target->position.x + jitter[0], target->position.y + jitter[1],
                          target->position.z + jitter[2]};
        draw_beam_3d(vertex_buffer, group, view, o->position, end, colour, 1);
    }
}

// The craft the player sits in is left out of the picture, but only in the ordinary view from seat
// 0.
bool commanded_in_own_cockpit(const WorldObject* o) {
    const CraftRecord* c = commanded_craft;
    return o == c && !camera_external && !scope_region && c->camera_seat == 0 &&
           view_kind != VIEW_TACTICAL;
}

void draw_region_object(Region* region, ModelGroup* group, WorldObject* o, const Matrix34& view,
                        const Matrix34& light, int32_t detail, int32_t list_end) {
    object_glow = 0;
    if (o->flags & OBJ_DYNAMIC) {
        DynObject* d = static_cast<DynObject*>(o);
        // Beams come before the cloak test, so an object too cloaked to be drawn still shows them.
        draw_tractor_beams(group, view, d);
        // The sign is dropped and 1 counts as uncloaked: -40 glows at 40, 1 at 0, and 64 or more
        // returns with nothing further drawn.
        int32_t glow = d->cloak_level;
        glow = glow < 0 ? -glow : glow;
        if (glow == 1) glow = 0;
        if (glow >= GLOW_HIDDEN) return;
        object_glow = glow;
    }
    if (!o->group) {
        object_glow = 0;
        return;
    }
    const int32_t saved_clock = anim_object_clock;
    // The nested marking reads this clock to choose between intact and wrecked parts, so it must
    // be set before the group is drawn and restored after.
    anim_object_clock = int8_t(o->destruction);
    const int32_t vertex_base = vertex_count_of(group);
    if (o->flags & FACE_UNROTATED) {
        // Static objects are numbered from first_static, so the difference indexes the region's
        // table. Anything outside it, or on a surface, is drawn as an ordinary mesh.
        const int32_t i = int32_t(o->type_index) - region->first_static;
        const StaticInstance* s =
            (region->surface == 0 && i >= 0 && i < region->static_count && region->statics)
                ? &region->statics[i]
                : nullptr;
        if (s && (s->kind == 1 || s->kind == 2)) {
            const Vec3& c = o->header_vector;
            // Squares of large coordinates would overflow 32 bits, hence doubles.
            const double len = std::sqrt(double(c.x) * c.x + double(c.y) * c.y + double(c.z) * c.z);
            // One planet gets the sphere until impostor_drawn is cleared; further ones, and those
            // out of range, become discs.
            if (!impostor_drawn && len < PLANET_SPHERE_RANGE) {
                planet_draw(region, view, o, vertex_base, list_end);
                if (!planet_draw_direct) planet_sprite_draw(o, group, vertex_buffer, light);
                impostor_drawn = 1;
            } else if (c.z > screen_width / 2 || c.z < -(screen_width / 2)) {
                camera_disc(c, o->radius,
                            s->kind == 2 ? PLANET_COLOUR_PLAIN : PLANET_COLOUR_CLOUDS);
            }
        } else {
            // Only the translation of the orientation is used, so the object keeps the region's
            // axes and the light matrix passes unchanged.
            const Matrix34 v = moved_to(view, translation_of(o->orientation));
            draw_mesh_group(region, o->group, list_end, v, light, detail, vertex_base);
        }
    } else {
        Matrix34 v, l;
        mat_concat(v, view, o->orientation);
        mat_concat(l, view, o->orientation);
        if (o->flags & FACE_SCALED) renormalise(l);
        // The object's vertices follow the region group's, which later region faces in the list
        // still need.
        draw_mesh_group(region, o->group, list_end, v, l, detail, vertex_base);
    }
    object_glow = 0;
    anim_object_clock = saved_clock;
}

// The three lists of a region's drawing: its group's nodes, the dynamic
// objects and the projectiles.
template <typename F>
void each_region_node(Region* region, ModelGroup* group, F f) {
    // The link is read after f returns, so f must not unlink the node.
    if (group)
        for (WorldObject* n = group->nodes; n; n = n->next) f(n);
    for (WorldObject* n = region->objects; n; n = n->next) f(n);
    for (WorldObject* n = region->projectiles; n; n = n->next) f(n);
}

void draw_terrain(Region* region, ModelGroup* group, int32_t start, const Matrix34& view,
                  const Matrix34& light) {
    if (!pteUpdateSurface(region, view) || !terrain_mesh) return;
    Matrix34 v = view, l = light;
    // The mesh's axes are three quarters of a turn (0xC000 of 0x10000) from the region's. Its
    // origin is in region axes and so goes through the unturned view below.
    mat_rotate_z(v, 0xC000);
    mat_rotate_z(l, 0xC000);
    Vec3 t;
    mat_mul_vec(t, mesh_origin.x, mesh_origin.y, mesh_origin.z, view);
    v.m[0][3] = int32_t(uint32_t(t.x) + uint32_t(view.m[0][3]));
    v.m[1][3] = int32_t(uint32_t(t.y) + uint32_t(view.m[1][3]));
    v.m[2][3] = int32_t(uint32_t(t.z) + uint32_t(view.m[2][3]));
    const int32_t word = setup_options[SETUP_TERRAIN_RENDERING];
    // A setting outside 0 to 3 falls back to 0.
    const int32_t detail = word >= 0 && word <= 3 ? word : 0;
    draw_mesh_group(region, terrain_mesh, start, v, l, detail, vertex_count_of(group));
    pteDrawDebugInfo();
}

}  // namespace

bool wreck_hidden(uint32_t flags, int32_t clock) {
    // Clock -128 means intact: wreck parts are hidden, animated ones included. At other values
    // animated faces always stay; below zero wreck parts are hidden, and from zero on the intact
    // parts are. At clock 5 a plain face is hidden and a wreck face shown.
    if (clock == -128) return (flags & FACE_WRECK) != 0;
    if (flags & FACE_ANIMATED) return false;
    if (clock < 0) return (flags & FACE_WRECK) != 0;
    return (flags & FACE_WRECK) == 0;
}

void draw_region(Region* region, ModelGroup* group, int32_t start, const Matrix34& view,
                 const Matrix34& light, int32_t detail, int32_t terrain) {
    if (!region || start < 0 || start >= DRAW_LIST_SIZE) return;
    StageScope stage(RENDER_STAGE_DRAWGRP);
    const int16_t kind = region->surface;
    // The caller's flag decides whether the terrain is drawn at all; split
    // says whether the surface is drawn in a sky and a ground pass.
    bool split = terrain && kind != 0;
    // In a split draw, low names the side of the sky ceiling skipped in the current pass: true
    // skips what is below it.
    bool low = false;
    if (split) {
        // Without cloud cover there is no layer to draw between, so the horizon goes first and one
        // pass follows.
        if (setup_options[SETUP_CLOUD_COVER] == 0) {
            horizon_draw(228, 240, view, 0, 1);
            split = false;
        } else {
            // The side away from the camera is drawn first. With the ceiling at 1000 and the
            // camera at 200, pass one draws objects at 1000 and above, then comes the sky, then
            // pass two draws the terrain and the objects below.
            low = camera_position_copy.z <= sky_ceiling;
        }
    }

    each_region_node(region, group, [](WorldObject* n) {
        n->flags &= ~FACE_VISIBLE;
        if (!node_hidden(n, true)) n->flags |= FACE_VISIBLE;
    });
    xform_faces(region, group, vertex_buffer, view, light, view_scale_x, view_scale_y, 0,
                (group ? group->vertex_shift : 0) + 2, detail & 1);
    // Only the region's own group starts a new picture; another group must not clear the planet
    // mark or the visible nodes.
    if (group == region->group) {
        impostor_drawn = 0;
        visible_nodes_clear();
    }

    const int32_t passes = split ? 2 : 1;
    for (int32_t pass = 0; pass < passes; ++pass) {
        // A split draw reaches the terrain in just one pass, the one for the side below the
        // ceiling.
        if (kind && terrain && !(low && split)) draw_terrain(region, group, start, view, light);

        int32_t end = start;
        int32_t sorted_from = start;
        auto collect = [&](uint32_t mask, uint32_t want) {
            each_region_node(region, group, [&](WorldObject* n) {
                // A full list drops further nodes.
                if (end >= DRAW_LIST_SIZE || !(n->flags & FACE_VISIBLE)) return;
                if ((n->flags & mask) != want) return;
                if (split && ((n->position.z < sky_ceiling) == low)) return;
                if (commanded_in_own_cockpit(n)) return;
                draw_list[end++] = n;
            });
        };
        if (kind) {
            // Flat ground is painted before everything else and in list order: nodes with both
            // flags, then those with only the flat one. Sorting starts after them, so a depth
            // value cannot bring ground over the objects standing on it.
            collect(FACE_FLAT_GROUND | FACE_GROUND_FIRST, FACE_FLAT_GROUND | FACE_GROUND_FIRST);
            collect(FACE_FLAT_GROUND | FACE_GROUND_FIRST, FACE_FLAT_GROUND);
            sorted_from = end;
            collect(FACE_FLAT_GROUND, 0);
        } else {
            collect(0, 0);
        }
        if (end - sorted_from >= 2) depth_sort(draw_list + sorted_from, end - sorted_from);

        for (int32_t i = start; i < end; ++i) {
            WorldObject* n = draw_list[i];
            // An object gets end as its first free list slot; a smaller value would overwrite
            // entries this loop has yet to draw.
            if (node_is_object(n))
                draw_region_object(region, group, n, view, light, detail, end);
            else
                draw_region_face(region, group, static_cast<ModelFace*>(n), detail);
        }

        if (pass == 0 && split) {
            // Must come before the horizon, as it selects the cloud texture. The flip of low then
            // lets the second pass take the nodes the first one skipped.
            surface_sky_select(region);
            horizon_draw(228, 240, view, 0, 1);
            low = !low;
        }
    }
}

void draw_mesh_group(Region* region, ModelGroup* group, int32_t start, const Matrix34& view,
                     const Matrix34& light, int32_t detail, int32_t vertex_base) {
    // These checks come before the depth is raised. Past that point the function must not return
    // early, or the count would stay too high and groups would stop being drawn.
    if (!group || start < 0 || start >= DRAW_LIST_SIZE || vertex_base < 0 ||
        vertex_base >= VERTEX_BUFFER_SIZE || group_depth >= DRAW_GROUP_DEPTH)
        return;
    ++group_depth;
    ScreenVertex* base = vertex_buffer + vertex_base;
    const bool mesh = group == terrain_mesh;
    if (mesh) {
        mark_all(group->nodes);
        xform_faces_alt(region, group, base, view, light, view_scale_x, view_scale_y, detail & 1);
    } else {
        // The tactical rule is off: identification was already judged on the object in the
        // region's lists.
        mark_list(group->nodes, false);
        xform_faces(nullptr, group, base, view, light, view_scale_x, view_scale_y, 5,
                    group->vertex_shift - 3, detail & 1);
    }

    int32_t end = start;
    for (WorldObject* n = group->nodes; n && end < DRAW_LIST_SIZE; n = n->next)
        if (n->flags & FACE_VISIBLE) draw_list[end++] = n;
    if (end - start >= 2) depth_sort(draw_list + start, end - start);

    const int32_t count = vertex_count_of(group);
    const int32_t spare = count + SPARE_GAP;
    for (int32_t i = start; i < end; ++i) {
        WorldObject* n = draw_list[i];
        if (node_is_object(n)) {
            object_glow = 0;
            // Only terrain nodes linked to a surface node are recorded, with that node's position.
            if (mesh && n->static_link)
                visible_nodes_add(n, static_cast<SurfaceNode*>(n->static_link)->position);
            ModelGroup* sub = n->group;
            if (!sub) continue;
            int32_t sub_detail = detail;
            if (mesh) {
                // Objects on the terrain follow their own detail setting, where 4 is passed on as
                // 7; deeper groups inherit the result.
                sub_detail = setup_options[SETUP_PLANET_OBJECT_RENDERING];
                if (sub_detail == 4) sub_detail = 7;
            }
            const int32_t saved_clock = anim_object_clock;
            anim_object_clock = int8_t(n->destruction);
            // A dish must lose the unrotated flag or its turning orientation would be ignored
            // below. A 20 ms step turns it by 640 units, about 3.5 degrees.
            if (sub->name && strcasecmp(sub->name, "DISH") == 0) {
                n->flags &= ~FACE_UNROTATED;
                if (dish_turn_due(n)) mat_rotate_z(n->orientation, DISH_TURN_PER_MS * sim_step_ms);
            }
            Matrix34 v, l;
            const Vec3 t = translation_of(n->orientation);
            // A nested part's translation is divided by 32, so 640 counts as 20;
            // draw_region_object uses a region object's undivided.
            const Vec3 t32 = {t.x >> 5, t.y >> 5, t.z >> 5};
            if (n->flags & FACE_UNROTATED) {
                v = moved_to(view, t32);
                l = light;
            } else {
                // A copy is scaled, because the node's own orientation must keep its stored
                // translation for the next draw.
                Matrix34 placement = n->orientation;
                placement.m[0][3] = t32.x;
                placement.m[1][3] = t32.y;
                placement.m[2][3] = t32.z;
                mat_concat(v, view, placement);
                mat_concat(l, light, placement);
                if (n->flags & FACE_SCALED) renormalise(l);
            }
            // The child's records start where this group's spares also lie. That works because
            // spares matter only while one face is clipped and filled, and the child is finished
            // before the next face.
            draw_mesh_group(region, sub, end, v, l, sub_detail, vertex_base + count);
            anim_object_clock = saved_clock;
            object_glow = 0;
            continue;
        }
        ModelFace* f = static_cast<ModelFace*>(n);
        if (!face_points_fit(f, base)) continue;
        if (draw_line_or_light(f, base, spare)) continue;
        if (f->flags & FACE_ANIMATED) {
            // The square is built unscaled here, whereas region faces use 32 times the radius.
            f->shade = f->colour;
            current_texture = &anim_texture;
            if (!billboard_square(base, f, 1)) continue;
        } else if (f->flags & FACE_TEXTURED) {
            copy_texture_coords(f, base);
            if (mesh) {
                uint8_t* pixels = pteGetTerrainTexture(f->texture_slot);
                // The rows hold pointers, not copies, so a tile whose pixels change in place needs
                // no new rows.
                if (pixels && pixels != tile_rows_of) {
                    for (int32_t r = 0; r < TILE_SIDE; ++r) tile_rows[r] = pixels + r * TILE_SIDE;
                    tile_rows_of = pixels;
                }
                current_texture = pixels ? &terrain_tile : nullptr;
            } else {
                // Slots count from 1: slot 1 is the group's texture 0.
                current_texture = group_texture_anim(group, f->texture_slot - 1);
            }
        }
        ScreenVertex** list = poly_clip3d(f, base, spare, region ? region->surface : 0);
        if (!list) continue;
        const FaceMaterial material = face_material(*f);
        face_poly_draw(list, clip_count, f->shade, &material, detail);
    }
    --group_depth;
}

void planet_group_draw(ModelGroup* sphere, int32_t start, const Matrix34& placement, int32_t flags,
                       int32_t vertex_base, WorldObject* planet) {
    if (!sphere || !planet || start < 0 || start >= DRAW_LIST_SIZE || vertex_base < 0 ||
        vertex_base >= VERTEX_BUFFER_SIZE)
        return;
    const bool direct = planet_draw_direct != 0;
    const Texture* image = planet_image_texture;
    if (!direct && !image) return;
    const Vec3 d = vec3_unit30(vec3_minus(planet->position, camera_position));
    Matrix34 camera;
    // Saved ahead of the first change; the return for a kept image happens before any of them is
    // touched.
    const int32_t saved[6] = {view_scale_x,  view_scale_y, view_centre_x,
                              view_centre_y, screen_width, screen_height};
    if (!direct) {
        const int32_t dot =
            vec_dot30(d.x, d.y, d.z, planet_view_dir.x, planet_view_dir.y, planet_view_dir.z);
        // The image is kept while the line of sight stays close to the one it was drawn for. That
        // direction is stored only on a redraw, so small movements add up until they force one.
        if (abs64(dot) >= PLANET_VIEW_KEEP) return;
        planet_view_dir = d;
        // An image side of 256 gives scale and centre 128.
        view_scale_x = view_centre_x = image->width / 2;
        view_scale_y = view_centre_y = image->height / 2;
        // The clipper and the filler keep to the screen's size: while they
        // draw into the image, the image is the screen, so that no span
        // runs past its rows.
        screen_width = image->width;
        screen_height = image->height;
        // One clear covers the whole image because its rows lie in a single block.
        std::memset(image->rows[0], 0, size_t(image->width) * size_t(image->height));
        Matrix34 f;
        matrix_from_direction(f, d);
        // The rows are reordered so that the direction matrix's second row becomes the camera's
        // depth axis and its negated third the vertical one.
        for (int j = 0; j < 3; ++j) {
            camera.m[0][j] = f.m[0][j];
            camera.m[1][j] = -f.m[2][j];
            camera.m[2][j] = f.m[1][j];
        }
        camera.m[0][3] = camera.m[1][3] = 0;
        camera.m[2][3] = PLANET_IMAGE_DEPTH;
    } else {
        camera = moved_to(placement, translation_of(planet->orientation));
    }

    ScreenVertex* base = vertex_buffer + vertex_base;
    mark_all(sphere->nodes);
    xform_faces(nullptr, sphere, base, camera, camera, view_scale_x, view_scale_y, 5,
                sphere->vertex_shift - 3, flags & 1);
    int32_t end = start;
    // Objects are filtered out because the loop below casts each entry to a face unchecked.
    for (WorldObject* n = sphere->nodes; n && end < DRAW_LIST_SIZE; n = n->next)
        if ((n->flags & FACE_VISIBLE) && !node_is_object(n)) draw_list[end++] = n;
    if (end - start >= 2) depth_sort(draw_list + start, end - start);

    const int32_t spare = vertex_count_of(sphere) + SPARE_GAP;
    uint8_t* const* rows = direct ? row_table : image->rows;
    for (int32_t i = start; i < end; ++i) {
        ModelFace* f = static_cast<ModelFace*>(draw_list[i]);
        if (!face_points_fit(f, base)) continue;
        const FaceMaterial material = face_material(*f);
        // At setting 0 the faces are filled without the planet map.
        if (setup_options[SETUP_EXTERNAL_PLANET_RENDERING] == 0) {
            ScreenVertex** list = poly_clip3d(f, base, spare, 0);
            if (list) face_poly_draw(list, clip_count, f->shade, &material, 1);
            continue;
        }
        copy_texture_coords(f, base);
        ScreenVertex** list = poly_clip3d(f, base, spare, 0);
        // Without a map nothing is filled. The shade is halved for this filler: 64 becomes 32, the
        // level the sprite is drawn at.
        if (list && planet_map_texture)
            poly_fill_textured(list, clip_count, planet_map_texture, rows, f->shade / 2, flags & 1,
                               &material);
    }
    // The rest of the frame is drawn with these values, so any new exit added above must restore
    // them too.
    view_scale_x = saved[0];
    view_scale_y = saved[1];
    view_centre_x = saved[2];
    view_centre_y = saved[3];
    screen_width = saved[4];
    screen_height = saved[5];
}

void planet_sprite_draw(WorldObject* planet, ModelGroup* group, ScreenVertex* base,
                        const Matrix34& view) {
    const Texture* image = planet_image_texture;
    if (!planet || !image || base != vertex_buffer) return;
    const int16_t n = int16_t(vertex_count_of(group));
    // With n = 100 the sprite needs a buffer of more than 113 records, for its corners and the
    // clipper's spares.
    if (n + SPARE_GAP + 8 >= VERTEX_BUFFER_SIZE) return;
    int16_t points[5] = {n, int16_t(n + 1), int16_t(n + 2), int16_t(n + 3), n};
    ModelFace face{};
    face.next = planet->next;
    face.position = planet->position;
    face.header_vector = planet->header_vector;
    // The sprite is as large as the sphere would be.
    face.radius = planet_sphere ? planet_sphere->size / 32 : planet->radius;
    // Double-sided, so the winding of the corners cannot hide the sprite.
    face.flags = FACE_CLOSED | FACE_DOUBLE_SIDED | FACE_TEXTURED | FACE_VISIBLE;
    face.point_count = 5;
    face.colour = 2;
    face.points = points;
    if (!sprite_square(base, &face, view)) return;
    // The far corners name the last texel, 255 for a side of 256. Four records suffice, as the
    // fifth point is the first one again.
    const int32_t w = image->width - 1, h = image->height - 1;
    const int32_t uv[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i) {
        base[n + i].u = uv[i][0] << 16;
        base[n + i].v = uv[i][1] << 16;
    }
    ScreenVertex** list = poly_clip3d(&face, base, n + SPARE_GAP, 0);
    if (!list) return;
    const FaceMaterial material = face_material(face);
    // This fill goes to the screen's rows. The level is constant because the sphere's shading is
    // already in the image.
    poly_fill_textured(list, clip_count, image, row_table, 32, 0, &material);
}

void surface_sky_select(Region* region) {
    if (!region) return;
    // A surface region takes its sky from its parent planet; one without a parent describes
    // itself.
    Region* planet = region->parent ? region->parent : region;
    if (planet->surface & SURFACE_PLAIN) return;
    const char* name = planet->fifth_name;
    // Equal pointers settle it first, which also covers two nulls; strcmp runs only when both
    // names exist.
    const bool same = name == loaded_cloud_key ||
                      (name && loaded_cloud_key && std::strcmp(name, loaded_cloud_key) == 0);
    if (!same) {
        // The pointer is kept, not the text, so the name must outlive it or clouds_reset must be
        // called.
        loaded_cloud_key = name;
        if (cloud_texture && setup_options[SETUP_CLOUD_COVER] != 0 && name) clouds_load_cld(name);
        palette_load(planet->palette_name, region->surface);
    }
    // Set on each call that gets here, loaded or not, since other drawing changes the current
    // texture in between.
    current_texture = cloud_texture;
}
