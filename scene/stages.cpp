/*
 * Takes model groups and terrain from their own axes to clipped screen points through the shared
 * vertex_buffer. A transform pass tests the nodes, leaves FACE_VISIBLE on those that stay, marks
 * the vertices their faces use and then transforms only the marked ones. The clippers read these
 * records through a face's points, put crossings into spare records from first_spare on, and
 * return a list inside clip_lists with its length in clip_count, so a result must be used before
 * the next clip. depth_sort relies on the camera positions the pass left in header_vector, and
 * therefore has to run after it.
 */
#include "scene/stages.h"

#include <utility>

#include "core/profiler.h"
#include "core/satdiv.h"
#include "gfx2d/screen.h"
#include "pte/terrain_mesh.h"
#include "scene/model_face.h"
#include "scene/stars.h"
#include "world/model_group.h"
#include "world/region.h"

ScreenVertex vertex_buffer[VERTEX_BUFFER_SIZE];
WorldObject* draw_list[DRAW_LIST_SIZE];
// Points of the ring after poly_clip3d, but pairs after poly_clip3d_edges, whose list holds twice
// as many entries. A null result leaves the old value.
int32_t clip_count = 0;
int32_t haze_enable = 1;
const Vec3* render_light = &light_vector;

namespace {

// The two vertex lists the clippers fill by turns.
ScreenVertex* clip_lists[2][CLIP_LIST_SIZE];

// Arithmetic as the stages were tuned: wrapping 32-bit sums, the upper
// halves of products.
inline int32_t add32(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}
inline int32_t sub32(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) - uint32_t(b));
}
// A 2.30 factor of 1.0 gives a quarter of the value (1000 becomes 250), and callers shift left by
// 2 where they want it back.
inline int32_t hi32(int32_t a, int32_t b) {
    return int32_t((int64_t(a) * b) >> 32);
}
inline int16_t hi16(int16_t a, int16_t b) {
    return int16_t((int32_t(a) * b) >> 16);
}
inline int16_t top16(int32_t v) {
    return int16_t(v >> 16);
}
inline uint32_t abs32(int32_t v) {
    return v < 0 ? 0u - uint32_t(v) : uint32_t(v);
}
// Left by k when k >= 0, else arithmetically right by -k.
inline int32_t shift_by(int32_t v, int32_t k) {
    if (k >= 0) return int32_t(uint32_t(v) << (k & 31));
    return v >> ((-k) & 31);
}
// Row r of the rotation times a vector, as the sum of the products' upper
// halves.
inline int32_t row_hi32(const Matrix34& m, int r, int32_t x, int32_t y, int32_t z) {
    return add32(add32(hi32(m.m[r][0], x), hi32(m.m[r][1], y)), hi32(m.m[r][2], z));
}

// Records from base to the end of vertex_buffer; 0 for a base outside it.
int32_t buffer_room(const ScreenVertex* base) {
    if (base < vertex_buffer || base >= vertex_buffer + VERTEX_BUFFER_SIZE) return 0;
    return VERTEX_BUFFER_SIZE - int32_t(base - vertex_buffer);
}

// Checks the indices before any record is touched, so one bad index drops the whole face. A count
// of zero or less passes.
bool points_in_buffer(const ModelFace* face, int32_t count, int32_t room) {
    if (count > 0 && !face->points) return false;
    for (int32_t i = 0; i < count; ++i)
        if (face->points[i] < 0 || face->points[i] >= room) return false;
    return true;
}

// Stretches y so that its clip planes, like those of x, lie at plus and minus the depth: with
// scales 320 and 200, y 100 becomes 160.
int32_t scaled_y_of(int32_t y) {
    return div_s64_s32(int64_t(y) * view_scale_x, view_scale_y);
}

// ---- Transform pass ---------------------------------------------------------------

struct XformPass {
    ModelGroup* group;
    ScreenVertex* base;
    int32_t room;
    const Matrix34& view;
    const Matrix34& light;
    int32_t scale_x, scale_y;
    int32_t k;  // node scale (terrain: none, shifted right by 3)
    bool terrain;
    int32_t light_flag;
    int16_t light16[3];  // upper halves of the light vector

    // For models k is 2 - node_shift, so one shift undoes the quarter left by hi32 and applies the
    // node scale.
    int32_t node_value(const WorldObject* n, int r) const {
        int32_t v = row_hi32(view, r, n->position.x, n->position.y, n->position.z);
        v = terrain ? (v >> 3) : shift_by(v, k);
        return add32(v, view.m[r][3]);
    }

    // The sphere tests; true while the node may be seen.
    bool sphere_visible(WorldObject* n) const {
        const uint32_t bound = uint32_t(group->size);
        int32_t r = int32_t(uint32_t(n->radius) << 5);
        if (!terrain) r = shift_by(r, k);
        const int32_t z = node_value(n, 2);
        // The camera position is kept in header_vector for face_visible and depth_sort. The tests
        // return early, so a rejected node may hold old x or y values.
        n->header_vector.z = z;
        if (add32(z, r) < 0) return false;
        // Small things far away are dropped: with r 100 an object goes beyond depth 2400 and a
        // face beyond 19200. FACE_DYNAMIC counts an eighth of the depth, and FACE_LIGHT skips the
        // test.
        if (!(n->flags & FACE_LIGHT)) {
            uint32_t d = abs32(z);
            if (n->flags & FACE_DYNAMIC) d /= 8;
            const uint32_t limit = uint32_t(r) * (node_is_object(n) ? 24u : 192u);
            if (d > limit || d > bound) return false;
        }
        const int32_t y = node_value(n, 1);
        n->header_vector.y = y;
        const uint32_t ay = abs32(y);
        if (ay > bound) return false;
        // Out when the centre lies at least r beyond the 45-degree plane: with r 100 and z 400, a
        // stretched y of 500 is out and 499 stays.
        if (sub32(div_s64_s32(int64_t(ay) * scale_x, scale_y), r) >= z) return false;
        const int32_t x = node_value(n, 0);
        n->header_vector.x = x;
        const uint32_t ax = abs32(x);
        if (ax > bound) return false;
        if (sub32(int32_t(ax), r) >= z) return false;
        return true;
    }

    // Back-face test and flat light; true while the face stays.
    bool face_visible(ModelFace* f) const {
        f->shade = 0;
        if (!(f->flags & FACE_LINE)) {
            int16_t n[3];
            for (int i = 0; i < 3; ++i) {
                int16_t s = 0;
                for (int j = 0; j < 3; ++j)
                    s = int16_t(s + hi16(top16(light.m[i][j]), f->normal[j]));
                n[i] = s;
            }
            // Normals point into the model, so a face turned to the eye gives zero or more.
            // header_vector must be fresh, which is why nodes runs sphere_visible first.
            const int64_t facing = int64_t(n[0]) * f->header_vector.x +
                                   int64_t(n[1]) * f->header_vector.y +
                                   int64_t(n[2]) * f->header_vector.z;
            if (facing < 0) {
                if (terrain || !(f->flags & FACE_DOUBLE_SIDED)) return false;
                for (int16_t& c : n) c = int16_t(-c);
            }
            // Smooth model faces are left to the vertex shades when light_flag is set. Otherwise
            // one flat value is made from the normal: a light sum of 0 gives 64, and 320 gives 54.
            if (terrain || !(light_flag && (f->flags & FACE_SMOOTH))) {
                int16_t s = 0;
                for (int i = 0; i < 3; ++i) s = int16_t(s + hi16(n[i], light16[i]));
                f->shade = int16_t(64 - (s >> 5));
            }
        }
        // Terrain faces mark at most three points. A closed face repeats its first point at the
        // end, which needs no second mark.
        int32_t count = f->point_count;
        if (terrain)
            count = count < 3 ? count : 3;
        else if (f->flags & FACE_CLOSED)
            count -= 1;
        if (!points_in_buffer(f, count, room)) return false;
        const uint8_t mark = (f->flags & FACE_SMOOTH) ? VERTEX_USED | VERTEX_SMOOTH : VERTEX_USED;
        for (int32_t i = 0; i < count; ++i) base[f->points[i]].vertex_flags = mark;
        return true;
    }

    // FACE_VISIBLE is both question and answer: it must be set on the candidates beforehand, and
    // it comes back only on nodes that pass. Objects and animated nodes need the sphere test
    // alone, and the cast to ModelFace is reached only by the rest.
    void nodes(WorldObject* list) const {
        for (WorldObject* n = list; n; n = n->next) {
            if (!(n->flags & FACE_VISIBLE)) continue;
            n->flags &= ~FACE_VISIBLE;
            if (!sphere_visible(n)) continue;
            if (node_is_object(n) || (n->flags & FACE_ANIMATED) ||
                face_visible(static_cast<ModelFace*>(n)))
                n->flags |= FACE_VISIBLE;
        }
    }

    // The light in the group's axes, for the smooth shades.
    void object_light(int16_t out[3]) const {
        // The indices are swapped against face_visible: the transpose turns the light back into
        // the group's axes once, which spares turning a normal for each vertex.
        for (int i = 0; i < 3; ++i) {
            int16_t s = 0;
            for (int j = 0; j < 3; ++j) s = int16_t(s + hi16(light16[j], top16(light.m[j][i])));
            out[i] = s;
        }
    }

    void camera_point(ScreenVertex& v, int32_t x, int32_t y, int32_t z, int32_t shift) const {
        v.cam_x = add32(shift_by(row_hi32(view, 0, x, y, z), shift), view.m[0][3]);
        v.cam_y = add32(shift_by(row_hi32(view, 1, x, y, z), shift), view.m[1][3]);
        v.depth = add32(shift_by(row_hi32(view, 2, x, y, z), shift), view.m[2][3]);
        v.cam_scaled_y = div_s64_s32(int64_t(v.cam_y) * scale_x, scale_y);
        v.outcode = vertex_outcode(v.cam_x, v.cam_scaled_y, v.depth);
    }

    static int16_t normal_light(const int8_t nb[3], const int16_t lo[3]) {
        int16_t s = 0;
        for (int i = 0; i < 3; ++i) s = int16_t(s + hi16(int16_t(nb[i] * 256), lo[i]));
        return s;
    }
};

XformPass make_pass(ModelGroup* group, ScreenVertex* base, const Matrix34& view,
                    const Matrix34& light, int32_t scale_x, int32_t scale_y, int32_t k,
                    bool terrain, int32_t light_flag) {
    XformPass p{group,   base, buffer_room(base), view,       light, scale_x,
                scale_y, k,    terrain,           light_flag, {}};
    const Vec3& l = *render_light;
    p.light16[0] = top16(l.x);
    p.light16[1] = top16(l.y);
    p.light16[2] = top16(l.z);
    return p;
}

void run_nodes(const XformPass& pass, Region* region, int32_t count) {
    // Old marks must go first, or vertices of faces no longer seen would be transformed too.
    for (int32_t i = 0; i < count; ++i) pass.base[i].vertex_flags = 0;
    pass.nodes(pass.group->nodes);
    if (region) {
        pass.nodes(region->objects);
        pass.nodes(region->projectiles);
    }
}

}  // namespace

// Collects a bit for each plane the point lies outside of, with s the stretched y. A point on a
// side plane counts as inside. x 500 at depth 400 is beyond the right plane only, while x 0 at
// depth -10 is beyond right and left at once. The 64-bit negation also holds for the lowest depth.
uint8_t vertex_outcode(int32_t x, int32_t s, int32_t z) {
    uint8_t code = 0;
    if (z < NEAR_PLANE) code |= OUT_NEAR;
    if (z < x) code |= OUT_RIGHT;
    if (z < s) code |= OUT_ABOVE;
    if (-int64_t(z) > s) code |= OUT_BELOW;
    if (-int64_t(z) > x) code |= OUT_LEFT;
    return code;
}

void xform_faces(Region* region, ModelGroup* group, ScreenVertex* base, const Matrix34& view,
                 const Matrix34& light, int32_t scale_x, int32_t scale_y, int32_t node_shift,
                 int32_t vertex_shift, int32_t light_flag) {
    if (!group) return;
    StageScope stage(RENDER_STAGE_XFORM);
    const XformPass pass =
        make_pass(group, base, view, light, scale_x, scale_y, 2 - node_shift, false, light_flag);
    int32_t count = group->vertex_count < pass.room ? group->vertex_count : pass.room;
    if (count < 0) count = 0;
    run_nodes(pass, region, count);
    PackedVertex* packed = group->packed_vertices;
    if (!packed) return;
    int16_t lo[3];
    pass.object_light(lo);
    for (int32_t i = 0; i < count; ++i) {
        ScreenVertex& v = base[i];
        if (!(v.vertex_flags & VERTEX_USED)) continue;
        PackedVertex& p = packed[i];
        pass.camera_point(v, shift_by(p.x, vertex_shift), shift_by(p.y, vertex_shift),
                          shift_by(p.z, vertex_shift), 0);
        if (v.vertex_flags & VERTEX_SMOOTH) {
            const int8_t nb[3] = {p.nx, p.ny, p.nz};
            // A light sum of 640 gives 44 here and 22 on terrain, which uses half the range.
            const uint8_t shade = uint8_t(64 - (XformPass::normal_light(nb, lo) >> 5));
            p.shade = shade;
            v.shade = shade;
        }
    }
}

void xform_faces_alt(Region* region, ModelGroup* group, ScreenVertex* base, const Matrix34& view,
                     const Matrix34& light, int32_t scale_x, int32_t scale_y, int32_t light_flag) {
    if (!group) return;
    StageScope stage(RENDER_STAGE_XFORM);
    const XformPass pass =
        make_pass(group, base, view, light, scale_x, scale_y, 0, true, light_flag);
    int32_t count = group->vertex_count < pass.room ? group->vertex_count : pass.room;
    if (count < 0) count = 0;
    run_nodes(pass, region, count);
    const MeshVertex* mesh = group->mesh_vertices;
    if (!mesh) return;
    int16_t lo[3];
    pass.object_light(lo);
    for (int32_t i = 0; i < count; ++i) {
        ScreenVertex& v = base[i];
        if (!(v.vertex_flags & VERTEX_USED)) continue;
        const MeshVertex& m = mesh[i];
        pass.camera_point(v, m.x, m.y, m.z, 2);
        if (v.vertex_flags & VERTEX_SMOOTH) {
            const int8_t nb[3] = {m.nx, m.ny, m.nz};
            v.shade = uint8_t(32 - (XformPass::normal_light(nb, lo) >> 6));
        }
    }
}

// ---- Clipping and projection ------------------------------------------------------

namespace {

enum class Plane { Near, Upper, Lower, Right, Left };

// Cuts for one face. Crossings take new records from next_spare up to room and leave the face's
// own vertices as they are, since other faces may share them.
struct Clipper {
    ScreenVertex* base;
    int32_t next_spare;
    int32_t room;
    bool textured;
    bool smooth;

    // How far inside the plane a vertex lies (negative: outside).
    static int64_t inside(const ScreenVertex& v, Plane p) {
        switch (p) {
            case Plane::Near:
                return int64_t(v.depth) - NEAR_PLANE;
            case Plane::Upper:
                return int64_t(v.depth) - v.cam_scaled_y;
            case Plane::Lower:
                return int64_t(v.depth) + v.cam_scaled_y;
            case Plane::Right:
                return int64_t(v.depth) - v.cam_x;
            case Plane::Left:
                return int64_t(v.depth) + v.cam_x;
        }
        return 0;
    }

    // The crossing from the outside vertex o toward the inside vertex i, in
    // a new record; null when none is left or the denominator is zero.
    ScreenVertex* crossing(const ScreenVertex& o, const ScreenVertex& i, Plane p) {
        // go is zero or negative and den is the whole span, so num / den is the part of the way
        // from o to i. On the right plane at depth 200, x 300 gives -100 and x 100 gives 100: half
        // way, at x 200.
        const int64_t go = inside(o, p);
        const int64_t num = -go;
        const int64_t den = inside(i, p) - go;
        if (den == 0) return nullptr;
        if (next_spare >= room) return nullptr;
        ScreenVertex& v = base[next_spare++];
        auto lerp = [&](int32_t a, int32_t b) {
            // The product of two 33-bit values needs more than 64 bits.
            const __int128 q = static_cast<__int128>(int64_t(b) - a) * num / den;
            const int32_t step = q > INT32_MAX    ? INT32_MAX
                                 : q < -INT32_MAX ? -INT32_MAX
                                                  : int32_t(q);
            return add32(a, step);
        };
        v = ScreenVertex{};
        v.cam_x = lerp(o.cam_x, i.cam_x);
        v.cam_scaled_y = lerp(o.cam_scaled_y, i.cam_scaled_y);
        if (textured) {
            v.u = lerp(o.u, i.u);
            v.v = lerp(o.v, i.v);
        }
        if (smooth) v.shade = uint8_t(lerp(o.shade, i.shade));
        v.cam_y = div_s64_s32(int64_t(v.cam_scaled_y) * view_scale_y, view_scale_x);
        // Depth is taken from the plane and not interpolated, so rounding cannot leave the new
        // vertex off it.
        switch (p) {
            case Plane::Near:
                v.depth = NEAR_PLANE;
                break;
            case Plane::Upper:
            case Plane::Lower:
                v.depth = int32_t(abs32(v.cam_scaled_y));
                break;
            case Plane::Right:
            case Plane::Left:
                v.depth = int32_t(abs32(v.cam_x));
                break;
        }
        v.vertex_flags = 0;
        return &v;
    }

    // The two-plane code of the vertical (y) or horizontal (x) pass: 1 on
    // the upper or right side, 2 on the lower or left side.
    static int side_code(const ScreenVertex& v, bool vertical) {
        // Unlike in vertex_outcode, a vertex exactly on a plane counts as out here. crossing then
        // takes a step of 0 and copies its place into a new record.
        const int64_t a = vertical ? v.cam_scaled_y : v.cam_x;
        int code = 0;
        if (int64_t(v.depth) <= a) code |= 1;
        if (-int64_t(v.depth) >= a) code |= 2;
        return code;
    }
    static Plane side_plane(const ScreenVertex& o, bool vertical) {
        const int32_t a = vertical ? o.cam_scaled_y : o.cam_x;
        // The sign tells the sides apart only for positive depth, so the near cut has to come
        // first.
        if (vertical) return a >= 0 ? Plane::Upper : Plane::Lower;
        return a >= 0 ? Plane::Right : Plane::Left;
    }
};

// A list being filled, with room for the closing repeat.
struct VertexList {
    ScreenVertex** items;
    int32_t count;
    bool full;
    void add(ScreenVertex* v) {
        // A null crossing and a full list both set full, and the passes then give up the face. The
        // last slot is kept for the ring's closing entry.
        if (!v || count >= CLIP_LIST_SIZE - 1) {
            full = true;
            return;
        }
        items[count++] = v;
    }
};

// One pass over a closed ring (in[0..n], in[n] = in[0]); false ends the face.
bool near_pass(Clipper& c, ScreenVertex** in, int32_t n, VertexList& out) {
    // An edge adds only what comes after p: the crossing, its end q, or both. An inside p was
    // already added by the edge that ends in it.
    for (int32_t e = 0; e < n; ++e) {
        ScreenVertex* p = in[e];
        ScreenVertex* q = in[e + 1];
        const bool pin = p->depth >= NEAR_PLANE;
        const bool qin = q->depth >= NEAR_PLANE;
        if (pin && qin) {
            out.add(q);
        } else if (pin) {
            out.add(c.crossing(*q, *p, Plane::Near));
        } else if (qin) {
            out.add(c.crossing(*p, *q, Plane::Near));
            out.add(q);
        }
        if (out.full) return false;
    }
    return true;
}

bool side_pass(Clipper& c, ScreenVertex** in, int32_t n, VertexList& out, bool vertical) {
    for (int32_t e = 0; e < n; ++e) {
        ScreenVertex* p = in[e];
        ScreenVertex* q = in[e + 1];
        const int cp = Clipper::side_code(*p, vertical);
        const int cq = Clipper::side_code(*q, vertical);
        if (cp & cq) continue;
        if (!cp && !cq) {
            out.add(q);
        } else if (!cq) {
            out.add(c.crossing(*p, *q, Clipper::side_plane(*p, vertical)));
            out.add(q);
        } else if (!cp) {
            out.add(c.crossing(*q, *p, Clipper::side_plane(*q, vertical)));
        } else {
            // The ends lie beyond opposite planes, and the part between the two crossings stays.
            out.add(c.crossing(*p, *q, Clipper::side_plane(*p, vertical)));
            out.add(c.crossing(*q, *p, Clipper::side_plane(*q, vertical)));
        }
        if (out.full) return false;
    }
    return true;
}

uint32_t haze_distance(const ScreenVertex& v) {
    // A length without a square root: the leading part plus half of the others. Depth 400 with x
    // 300 and y 100 gives 600.
    const uint32_t ax = abs32(v.cam_x);
    const uint32_t ay = abs32(v.cam_y);
    const uint32_t z = uint32_t(v.depth);
    if (z > ax) return z + (ax + ay) / 2;
    const uint32_t m = ax > ay ? ax : ay;
    return m + (ax + ay + z - m) / 2;
}

int32_t haze_level(uint32_t d) {
    const uint32_t start = uint32_t(haze_start);
    const uint32_t end = uint32_t(haze_end);
    // These two tests also catch an end at or before the start, so the divisor below is positive.
    // Past the start the level begins at 64: with 1000 and 1630, a distance of 1100 gives 64 + 100
    // x 63 / 630 = 74.
    if (d <= start) return 0;
    if (d >= end) return 127;
    return 64 + int32_t(div_u64_u32(uint64_t(d - start) * 63, end - start));
}

// A screen coordinate: negative values (a crossing left just outside a
// plane by rounding) go to 0, and values above the limit to the limit.
int16_t screen_clamp(int32_t value, int32_t limit) {
    if (value < 0) return 0;
    if (uint32_t(value) > uint32_t(limit)) return int16_t(limit);
    return int16_t(value);
}

void project(ScreenVertex& v, bool haze, int32_t limit_x, int32_t limit_y) {
    // A vertex shared by several faces is projected once and keeps the glow of the first.
    if (v.vertex_flags & VERTEX_PROJECTED) return;
    v.glow = haze ? haze_level(haze_distance(v)) << 16 : 0;
    if (v.depth < 1) v.depth = 1;
    // Results are in sixteenths of a pixel. With centre and scale 320, cam_x 100 at depth 200
    // gives 2560 + 5120 = 7680, which is column 480. y is subtracted because rows count downward.
    const int32_t sx =
        add32(div_s64_s32(int64_t(v.cam_x) * (view_scale_x * 16), v.depth), view_centre_x * 16);
    const int32_t sy = sub32(view_centre_y * 16,
                             div_s64_s32(int64_t(v.cam_scaled_y) * (view_scale_y * 16), v.depth));
    v.x = screen_clamp(sx, limit_x);
    v.y = screen_clamp(sy, limit_y);
    v.vertex_flags |= VERTEX_PROJECTED;
}

Clipper make_clipper(const ModelFace* face, ScreenVertex* base, int32_t first_spare, int32_t room) {
    // A negative first_spare leaves no records, so a face that needs a crossing is given up.
    return Clipper{base, first_spare < 0 ? room : first_spare, room,
                   (face->flags & FACE_TEXTURED) != 0, (face->flags & FACE_SMOOTH) != 0};
}

}  // namespace

ScreenVertex** poly_clip3d(const ModelFace* face, ScreenVertex* base, int32_t first_spare,
                           int32_t haze_flag) {
    StageScope stage(RENDER_STAGE_CLIP3D);
    const bool haze = (haze_flag & haze_enable & 1) != 0;
    if (face->point_count <= 1) return nullptr;
    int32_t n = face->point_count;
    if (face->flags & FACE_CLOSED) n -= 1;
    const int32_t room = buffer_room(base);
    if (n < 1 || n >= CLIP_LIST_SIZE || !points_in_buffer(face, n, room)) return nullptr;

    ScreenVertex** list = clip_lists[0];
    // A bit left in all means the whole face is outside one plane. No bit in any means nothing
    // needs cutting.
    uint8_t any = 0, all = 0xFF;
    for (int32_t i = 0; i < n; ++i) {
        list[i] = &base[face->points[i]];
        any |= list[i]->outcode;
        all &= list[i]->outcode;
    }
    list[n] = list[0];
    if (all) return nullptr;

    if (any) {
        // Folds the higher bit of a pair onto the lower one, so that one test of OUT_BELOW or
        // OUT_LEFT serves both sides. This holds only while OUT_ABOVE and OUT_RIGHT sit one bit
        // above them.
        const uint8_t mask = uint8_t(any | (any >> 1));
        Clipper c = make_clipper(face, base, first_spare, room);
        int which = 0;
        auto run = [&](auto pass) {
            // The two lists swap roles: a pass reads list and fills the other. Storing list and n
            // afterwards feeds the next pass, and the first entry is repeated because the passes
            // need a closed ring.
            VertexList out{clip_lists[1 - which], 0, false};
            if (!pass(out)) return false;
            if (out.count < 2) return false;
            out.items[out.count] = out.items[0];
            which = 1 - which;
            list = out.items;
            n = out.count;
            return true;
        };
        if ((mask & OUT_NEAR) && !run([&](VertexList& out) { return near_pass(c, list, n, out); }))
            return nullptr;
        if ((mask & OUT_BELOW) &&
            !run([&](VertexList& out) { return side_pass(c, list, n, out, true); }))
            return nullptr;
        if ((mask & OUT_LEFT) &&
            !run([&](VertexList& out) { return side_pass(c, list, n, out, false); }))
            return nullptr;
    }

    clip_count = n;
    const int32_t limit_x = (view_centre_x + view_scale_x - 1) * 16;
    const int32_t limit_y = (view_centre_y + view_scale_y - 1) * 16;
    for (int32_t i = 0; i < n; ++i) project(*list[i], haze, limit_x, limit_y);
    return list;
}

ScreenVertex** poly_clip3d_edges(const ModelFace* face, ScreenVertex* base, int32_t first_spare) {
    StageScope stage(RENDER_STAGE_CLIP3D);
    const int32_t points = face->point_count;
    const int32_t room = buffer_room(base);
    if (points < 2 || !points_in_buffer(face, points, room)) return nullptr;
    Clipper c = make_clipper(face, base, first_spare, room);
    ScreenVertex** list = clip_lists[0];
    int32_t pairs = 0;
    // The points form an open line whose edges are clipped one by one, so a closing edge exists
    // only if the first point is repeated.
    for (int32_t e = 0; e + 1 < points; ++e) {
        ScreenVertex* p = &base[face->points[e]];
        ScreenVertex* q = &base[face->points[e + 1]];
        if (p->outcode & q->outcode) continue;
        const uint8_t any = p->outcode | q->outcode;
        const uint8_t mask = uint8_t(any | (any >> 1));
        bool kept = true;
        if (mask & OUT_NEAR) {
            const bool pin = p->depth >= NEAR_PLANE;
            const bool qin = q->depth >= NEAR_PLANE;
            if (!pin && !qin) continue;
            if (!pin) p = c.crossing(*p, *q, Plane::Near);
            if (!qin) q = c.crossing(*q, *p, Plane::Near);
            // With one end in front of the plane and one behind it the denominator is positive, so
            // null means that the records ran out and the face ends.
            if (!p || !q) return nullptr;
        }
        for (const bool vertical : {true, false}) {
            if (!(mask & (vertical ? OUT_BELOW : OUT_LEFT))) continue;
            const int cp = Clipper::side_code(*p, vertical);
            const int cq = Clipper::side_code(*q, vertical);
            if (cp & cq) {
                kept = false;
                break;
            }
            ScreenVertex* np = p;
            ScreenVertex* nq = q;
            // Both cuts start from the uncut p and q, which change only after both have succeeded.
            if (cp) np = c.crossing(*p, *q, Clipper::side_plane(*p, vertical));
            if (cq) nq = c.crossing(*q, *p, Clipper::side_plane(*q, vertical));
            if (!np || !nq) {
                // A zero denominator loses the edge; running out of records
                // loses the face.
                if (c.next_spare >= c.room) return nullptr;
                kept = false;
                break;
            }
            p = np;
            q = nq;
        }
        if (!kept) continue;
        if (2 * pairs + 2 > CLIP_LIST_SIZE) return nullptr;
        list[2 * pairs] = p;
        list[2 * pairs + 1] = q;
        ++pairs;
    }
    if (pairs == 0) return nullptr;
    clip_count = pairs;
    const int32_t limit_x = screen_width * 16 - 1;
    // Lines are limited by the whole screen, polygons by the view.
    const int32_t limit_y = screen_height * 16 - 1;
    for (int32_t i = 0; i < 2 * pairs; ++i) project(*list[i], false, limit_x, limit_y);
    return list;
}

// ---- Depth sort ----------------------------------------------------------------------

namespace {

// Whether the later of two entries (by the gap) goes before the earlier.
bool sort_swaps(const WorldObject* a, const WorldObject* b) {
    // Farther entries go first. When the depths differ by less than both radii together, an object
    // is placed after a face: with radii 50 and 30, an object at 1000 follows a face at 950. Equal
    // depths of one kind also ask for a swap, so this is no strict order and must not be handed to
    // std::sort.
    const int32_t az = a->header_vector.z;
    const int32_t bz = b->header_vector.z;
    const int32_t reach = add32(a->radius, b->radius);
    if (az > add32(bz, reach)) return false;
    if (az <= sub32(bz, reach)) return true;
    const bool a_object = node_is_object(a);
    if (a_object != node_is_object(b)) return a_object;
    return az <= bz;
}

}  // namespace

void depth_sort(WorldObject** list, int32_t count) {
    if (count <= 0) return;
    StageScope stage(RENDER_STAGE_DEPTH_SORT);
    // A Shell sort, with gaps of 5, 2 and 1 for 10 entries. The indices bound the loops, so they
    // end whatever sort_swaps answers.
    for (int32_t gap = count / 2; gap > 0; gap /= 2)
        for (int32_t i = gap; i < count; ++i)
            for (int32_t j = i - gap; j >= 0 && sort_swaps(list[j], list[j + gap]); j -= gap)
                std::swap(list[j], list[j + gap]);
}

int32_t vertex_outcodes(const ModelFace* face, ScreenVertex* base) {
    const int32_t count = face->point_count;
    // A bad index gives 0 before any record is changed.
    if (!points_in_buffer(face, count, buffer_room(base))) return 0;
    for (int32_t i = 0; i < count; ++i) {
        ScreenVertex& v = base[face->points[i]];
        v.cam_scaled_y = scaled_y_of(v.cam_y);
        // Overwrites the flags, so a record projected before is projected again.
        v.vertex_flags = VERTEX_USED;
        v.outcode = vertex_outcode(v.cam_x, v.cam_scaled_y, v.depth);
    }
    return count;
}
