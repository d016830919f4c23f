/*
 * Takes a face from camera space to a screen polygon ready for filling. v3dClipNear cuts the face
 * and sets up the polygon, v3dProject turns its points into pixels and texture terms, and
 * v3dClipScreen cuts the result to the viewport; each step reads what the one before wrote into
 * the owner's arrays. The next face reuses the same spare slots for its cut points, and projection
 * rewrites shared texture entries, so a polygon has to be filled before another face of its object
 * goes through. Light and sorting are separate helpers.
 */
#include "pte/v3d/polyclip.h"

#include <algorithm>

#include "core/satdiv.h"
#include "pte/pte_fatal.h"
#include "pte/v3d/geometry.h"

namespace {

constexpr int32_t Z_LIMIT = 0x640000;  // 100.0
constexpr int32_t HALF = 0x8000;

struct LightDirection {
    int32_t v[3];
    LightDirection(int32_t x, int32_t y, int32_t z) : v{x, y, z} { v3dNormalizePrecise(v); }
};

int32_t light_with(const int32_t* n, const LightDirection& d) {
    // Summed in 64 bits so that three large products can't wrap. A normal turned away from the
    // direction gives a negative sum and so no light.
    int64_t sum = int64_t(v3d_mul(n[0], d.v[0])) + v3d_mul(n[1], d.v[1]) + v3d_mul(n[2], d.v[2]);
    if (sum < 0) return 0;
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

// t = (bound - a) / (b - a) in 16.16, and a value moved by it.
int32_t fraction(int64_t bound, int64_t a, int64_t b) {
    // Bound 10 between 4 and 16 gives (6 << 16) / 12 = 0x8000, one half.
    int64_t d = b - a;
    if (d == 0) return 0;
    int64_t t = ((bound - a) << 16) / d;
    return int32_t(std::clamp<int64_t>(t, 0, 0x10000));
}
// The product needs 64 bits. From 100 to 40 with t = 0x8000 the result is 100 - 30 = 70, and t =
// 0x10000 gives exactly b.
int32_t lerp(int32_t a, int32_t b, int32_t t) {
    return int32_t(a + (((int64_t(b) - a) * t) >> 16));
}

// What the scan converter draws a polygon with.
void set_drawing(V3dPolygon* p, V3dObject* owner, int32_t flags, int32_t colour, int32_t light,
                 const uint8_t* texture, int32_t texture_size) {
    p->owner = owner;
    p->flags = flags;
    p->colour = colour;
    p->light = light;
    p->texture = texture;
    p->texture_size = texture_size;
}

int32_t texture_spare_start(const V3dObject* o) {
    return o->texture_capacity - V3D_TEXTURE_SPARE;
}

}  // namespace

void V3dPolygon::reserve_points(int n) {
    // Both arrays grow together, so checking one is enough. They can be longer than the polygon's
    // count, so readers have to stop at count.
    if (int(index.size()) < n) {
        index.resize(size_t(n));
        tindex.resize(size_t(n));
    }
}

int32_t v3dFaceLight(const V3dPoly* face) {
    static const LightDirection direction(-22937, -49152, -22937);
    return light_with(face->world_normal, direction);
}

int32_t v3dPointLight(const int32_t* normal) {
    static const LightDirection direction(-9830, -49152, -16384);
    return light_with(normal, direction);
}

void v3dSortFaces(V3dPoly** faces, int count) {
    std::stable_sort(faces, faces + count, [](const V3dPoly* a, const V3dPoly* b) {
        return a->camera_centre[2] > b->camera_centre[2];
    });
}

int v3dClipNear(V3dPoly* face, V3dPolygon* poly) {
    V3dObject* o = face->owner;
    const int n = face->point_count;
    const bool textured = !(face->flags & V3D_FACE_NO_TEXTURE);
    set_drawing(poly, o, face->flags, face->colour, face->brightness, face->texture,
                face->texture_size);
    // An edge adds two points at most, its cut and its end, so 2n entries are enough.
    poly->reserve_points(2 * n + 2);
    poly->count = 0;
    bool all_front = true;
    for (int i = 0; i < n; ++i)
        if (o->camera_points[face->index[i]][2] < V3D_NEAR_Z) all_front = false;
    if (all_front) {
        for (int i = 0; i < n; ++i) {
            poly->index[size_t(i)] = face->index[i];
            poly->tindex[size_t(i)] = textured ? face->tindex[i] : 0;
        }
        poly->count = n;
        return n;
    }
    int made = 0;
    int count = 0;
    const int32_t tex_base = texture_spare_start(o);
    // Each edge runs from the previous point to this one and emits its cut, if any, then its end
    // if that is in front. A triangle A, B, C with B behind the plane gives A, the cut on AB, the
    // cut on BC, then C: four points.
    for (int i = 0; i < n; ++i) {
        int prev = (i + n - 1) % n;
        int32_t ia = face->index[prev], ib = face->index[i];
        const int32_t* a = o->camera_points[ia];
        const int32_t* b = o->camera_points[ib];
        bool a_front = a[2] >= V3D_NEAR_Z, b_front = b[2] >= V3D_NEAR_Z;
        if (a_front && b_front) {
            poly->index[size_t(count)] = ib;
            poly->tindex[size_t(count)] = textured ? face->tindex[i] : 0;
            ++count;
            continue;
        }
        if (!a_front && !b_front) {
            face->flags |= V3D_FACE_CUT;
            continue;
        }
        // One more cut would land in the slots kept for screen cuts, so a face that needs it is
        // dropped whole.
        if (made >= V3D_NEAR_SPARE) {
            poly->count = 0;
            return 0;
        }
        int32_t t = fraction(V3D_NEAR_Z, a[2], b[2]);
        int32_t at = o->point_count + made;
        int32_t* p = o->camera_points[at];
        p[0] = lerp(a[0], b[0], t);
        p[1] = lerp(a[1], b[1], t);
        // Set rather than interpolated, so that rounding can't leave the cut short of the plane.
        p[2] = V3D_NEAR_Z;
        p[3] = 0;
        o->brightness[at] = lerp(o->brightness[ia], o->brightness[ib], t);
        int32_t tat = 0;
        if (textured) {
            tat = tex_base + made;
            const int32_t* ta = o->texture_points[face->tindex[prev]];
            const int32_t* tb = o->texture_points[face->tindex[i]];
            o->texture_points[tat][0] = lerp(ta[0], tb[0], t);
            o->texture_points[tat][1] = lerp(ta[1], tb[1], t);
        }
        ++made;
        poly->index[size_t(count)] = at;
        poly->tindex[size_t(count)] = tat;
        ++count;
        if (b_front) {
            poly->index[size_t(count)] = ib;
            poly->tindex[size_t(count)] = textured ? face->tindex[i] : 0;
            ++count;
        }
    }
    poly->count = count;
    return count;
}

void v3dProject(V3dPolygon* poly, const V3dViewport* vp, int32_t focal_shift) {
    V3dObject* o = poly->owner;
    for (int i = 0; i < poly->count; ++i) {
        int32_t at = poly->index[size_t(i)];
        const int32_t* p = o->camera_points[at];
        int32_t z = p[2];
        if (z > Z_LIMIT || z < 0) pteEngineAbort("z out of bounds: %d", z >> 16);
        int64_t depth = z > 0 ? z : 1;
        int64_t qx = (int64_t(p[0]) * 65536) / depth;
        int64_t qy = (int64_t(p[1]) * 65536) / depth;
        // x = 0.5 at z = 2.0 gives qx = 16384, and a focal shift of 8 makes that 64 pixels from
        // the centre. HALF rounds to the nearest pixel.
        int64_t sx = ((qx * (int64_t(1) << focal_shift)) + HALF) >> 16;
        int64_t sy = ((qy * (int64_t(1) << focal_shift)) + HALF) >> 16;
        int32_t* s = o->projected[at];
        // These limits keep the difference of two coordinates within 32 bits; the scan converter
        // subtracts rows as int32_t.
        s[0] = int32_t(std::clamp<int64_t>(sx + vp->cx, INT32_MIN / 2, INT32_MAX / 2));
        s[1] = int32_t(std::clamp<int64_t>(sy + vp->cy, INT32_MIN / 2, INT32_MAX / 2));
        s[2] = z;
        if (poly->textured()) {
            int32_t* t = o->texture_points[poly->tindex[size_t(i)]];
            // 1/z in 16.16: z = 2.0 gives 0.5. Unlike u and v, the terms 1/z, u/z and v/z change
            // linearly across the screen, so the screen clip can interpolate them.
            int32_t iz = div_s64_s32(int64_t(1) << 32, int32_t(depth));
            t[2] = iz;
            t[3] = v3d_mul(t[0], iz);
            t[4] = v3d_mul(t[1], iz);
        }
    }
}

namespace {

enum { OUT_LEFT = 1, OUT_RIGHT = 2, OUT_ABOVE = 4, OUT_BELOW = 8 };

int outcode(const int32_t* s, const V3dViewport* vp) {
    int code = 0;
    if (s[0] < vp->xmin) code |= OUT_LEFT;
    if (s[0] > vp->xmax) code |= OUT_RIGHT;
    if (s[1] < vp->ymin) code |= OUT_ABOVE;
    if (s[1] > vp->ymax) code |= OUT_BELOW;
    return code;
}

struct Work {
    std::vector<int32_t> index, tindex;
    int count = 0;
};

// One Sutherland-Hodgman pass against one boundary: axis 0 (x) or 1 (y),
// keeping the side where the coordinate is below (keep_low) or above the bound.
bool clip_pass(V3dObject* o, bool textured, const Work& in, Work& out, int axis, int32_t bound,
               bool keep_low, int& made) {
    out.count = 0;
    const int n = in.count;
    if (int(out.index.size()) < 2 * n + 2) {
        out.index.resize(size_t(2 * n + 2));
        out.tindex.resize(size_t(2 * n + 2));
    }
    auto inside = [&](const int32_t* s) { return keep_low ? s[axis] <= bound : s[axis] >= bound; };
    for (int i = 0; i < n; ++i) {
        int prev = (i + n - 1) % n;
        int32_t ia = in.index[size_t(prev)], ib = in.index[size_t(i)];
        const int32_t* a = o->projected[ia];
        const int32_t* b = o->projected[ib];
        bool a_in = inside(a), b_in = inside(b);
        if (a_in && b_in) {
            out.index[size_t(out.count)] = ib;
            out.tindex[size_t(out.count)] = in.tindex[size_t(i)];
            ++out.count;
            continue;
        }
        if (!a_in && !b_in) continue;
        // made runs on through the four passes, since cut points of an earlier pass can still be
        // in use. Running out ends the clip, and the caller leaves the polygon with 0 points.
        if (made >= V3D_SCREEN_SPARE) return false;
        int32_t t = fraction(bound, a[axis], b[axis]);
        int32_t at = o->point_count + V3D_NEAR_SPARE + made;
        int32_t* s = o->projected[at];
        s[axis] = bound;
        s[1 - axis] = lerp(a[1 - axis], b[1 - axis], t);
        s[2] = lerp(a[2], b[2], t);
        o->brightness[at] = lerp(o->brightness[ia], o->brightness[ib], t);
        o->fog[at] = lerp(o->fog[ia], o->fog[ib], t);
        int32_t tat = 0;
        if (textured) {
            tat = o->texture_capacity - V3D_SCREEN_SPARE + made;
            const int32_t* ta = o->texture_points[in.tindex[size_t(prev)]];
            const int32_t* tb = o->texture_points[in.tindex[size_t(i)]];
            int32_t* tt = o->texture_points[tat];
            for (int k = 2; k < 5; ++k) tt[k] = lerp(ta[k], tb[k], t);
            // Division gives back u and v. Halfway between u = 0 at z = 1 and u = 8 at z = 2, 1/z
            // is 0.75 and u/z is 2, so u is 2.67 and not 4.
            tt[0] = v3d_div(tt[3], tt[2]);
            tt[1] = v3d_div(tt[4], tt[2]);
        }
        ++made;
        out.index[size_t(out.count)] = at;
        out.tindex[size_t(out.count)] = tat;
        ++out.count;
        if (b_in) {
            out.index[size_t(out.count)] = ib;
            out.tindex[size_t(out.count)] = in.tindex[size_t(i)];
            ++out.count;
        }
    }
    return true;
}

}  // namespace

void v3dClipScreen(const V3dPolygon* poly, V3dPolygon* clipped, const V3dViewport* vp) {
    V3dObject* o = poly->owner;
    set_drawing(clipped, o, poly->flags, poly->colour, poly->light, poly->texture,
                poly->texture_size);
    clipped->count = 0;
    const int n = poly->count;
    int all = 0, common = ~0;
    for (int i = 0; i < n; ++i) {
        int code = outcode(o->projected[poly->index[size_t(i)]], vp);
        all |= code;
        common &= code;
    }
    // A bit left in common means that every point lies beyond the same side, so nothing can show.
    // If all is 0 no point is outside, and the indices are copied without clipping.
    if (n == 0 || common != 0) return;
    clipped->reserve_points(n + 2 * V3D_SCREEN_SPARE + 2);
    if (all == 0) {
        std::copy_n(poly->index.begin(), n, clipped->index.begin());
        std::copy_n(poly->tindex.begin(), n, clipped->tindex.begin());
        clipped->count = n;
        return;
    }
    // Static, so the buffers keep their storage between calls; two threads can't clip at the same
    // time.
    static Work a, b;
    a.index.assign(poly->index.begin(), poly->index.begin() + n);
    a.tindex.assign(poly->tindex.begin(), poly->tindex.begin() + n);
    a.count = n;
    int made = 0;
    const bool textured = poly->textured();
    // The passes take turns between the two buffers, so the fourth leaves its result in a.
    if (!clip_pass(o, textured, a, b, 0, vp->xmax, true, made) ||
        !clip_pass(o, textured, b, a, 1, vp->ymin, false, made) ||
        !clip_pass(o, textured, a, b, 0, vp->xmin, false, made) ||
        !clip_pass(o, textured, b, a, 1, vp->ymax, true, made))
        return;
    clipped->reserve_points(a.count);
    std::copy_n(a.index.begin(), a.count, clipped->index.begin());
    std::copy_n(a.tindex.begin(), a.count, clipped->tindex.begin());
    clipped->count = a.count;
}
