/*
 * Fills one clipped polygon at a time, row by row, into a memory image or straight into video
 * memory. v3dPolyScan picks a filler, walks the polygon's two sides from the top vertex to the
 * bottom one and has v3d_edge_step write x and the values that filler needs into one of two static
 * tables, an entry per row. Each row of the tables then becomes a span for the filler. The tables
 * are shared, so two polygons can't be scanned at once. Screen points and texture terms must
 * already be in the owner's arrays.
 */
#include "pte/v3d/raster.h"

#include <algorithm>
#include <cstring>

#include "core/satdiv.h"
#include "platform/video.h"
#include "pte/pte_fatal.h"
#include "pte/v3d/palette.h"

V3dCorrectionProbe* v3d_correction_probe = nullptr;

namespace {

constexpr int RUN = 32;  // pixels between perspective corrections
// A texture size is the log2 of the side: 8 means 256 by 256 texels.
constexpr int MAX_TEXTURE_SIZE = 8;

// One chain's values per row.
struct EdgeTable {
    int32_t x[V3D_SCAN_ROWS];
    int32_t shade[V3D_SCAN_ROWS];
    int32_t u[V3D_SCAN_ROWS], v[V3D_SCAN_ROWS];
    int32_t uz[V3D_SCAN_ROWS], vz[V3D_SCAN_ROWS], iz[V3D_SCAN_ROWS];
    int32_t fog[V3D_SCAN_ROWS];
};
// Not cleared between polygons: fields and rows the present one does not write hold older values,
// so a filler may use just the fields written for it.
EdgeTable tables[2];

struct Vertex {
    int32_t x, y, shade, u, v, uz, vz, iz, fog;
};

// The values at one end of a span.
struct SpanEnd {
    int32_t x, shade, u, v, uz, vz, iz, fog;
};

SpanEnd end_of(const EdgeTable& t, int row) {
    return {t.x[row],  t.shade[row], t.u[row],  t.v[row],
            t.uz[row], t.vz[row],    t.iz[row], t.fog[row]};
}

// A one-pixel span comes in with n = 0 and gets a zero step instead of a division by zero.
int32_t step_of(int32_t a, int32_t b, int32_t n) {
    return n > 0 ? div_s64_s32(int64_t(b) - a, n) : 0;
}

const V3dColourRange& range_of(int32_t colour) {
    return v3d_colour_ranges[colour & 0xFF];
}

// Holds the index inside the colour's ramp: colour 40 with index 50 gives 32 + 31 = 63. A ramp of
// length 0 gives its first colour.
uint8_t ramp_colour(int32_t colour, int64_t index) {
    const V3dColourRange& r = range_of(colour);
    int64_t last = r.length > 0 ? r.length - 1 : 0;
    if (index < 0) index = 0;
    if (index > last) index = last;
    return uint8_t(r.first + index);
}

struct Span {
    uint8_t* row;  // destination row
    SpanEnd left, right;
    int32_t n;  // pixels, left.x .. right.x inclusive
};

void fill_flat(const Span& s, const V3dPolygon* p) {
    const V3dColourRange& r = range_of(p->colour);
    // Light 0.5 is 32768; shifted up by 5 and down by 16 it is index 16 of a 32-colour ramp. Light
    // 1.0 gives 32, which ramp_colour holds at 31.
    uint8_t c = ramp_colour(p->colour, (int64_t(p->light) << r.shift) >> 16);
    std::memset(s.row + s.left.x, c, size_t(s.n));
}

void fill_shaded(const Span& s, const V3dPolygon* p) {
    int64_t shade = s.left.shade;
    int32_t d = step_of(s.left.shade, s.right.shade, s.n - 1);
    uint8_t* out = s.row + s.left.x;
    for (int i = 0; i < s.n; ++i, shade += d) out[i] = ramp_colour(p->colour, shade >> 16);
}

template <int SIZE>
inline uint8_t texel(const uint8_t* texture, int32_t u, int32_t v) {
    constexpr int32_t mask = (1 << SIZE) - 1;
    // The masks repeat the texture both ways, negative coordinates included. With SIZE 6, u = 70
    // and v = 2 read column 6 of row 2, byte 134.
    return texture[(((v >> 16) & mask) << SIZE) + ((u >> 16) & mask)];
}

void record_correction(int offset) {
    V3dCorrectionProbe* probe = v3d_correction_probe;
    if (probe && probe->count < 64) probe->offsets[probe->count++] = offset;
}

// Perspective-corrected texturing without fog: true u and v at the start of
// every run of 32 pixels and at the span's end, linear inside.
template <int SIZE, bool SHADED>
void fill_textured(const Span& s, const V3dPolygon* p) {
    if (v3d_correction_probe) v3d_correction_probe->count = 0;
    const int32_t last = s.n - 1;
    const int32_t duz = step_of(s.left.uz, s.right.uz, last);
    const int32_t dvz = step_of(s.left.vz, s.right.vz, last);
    const int32_t diz = step_of(s.left.iz, s.right.iz, last);
    const int32_t dshade = step_of(s.left.shade, s.right.shade, last);
    // Light 1.0 becomes 16 colour steps, the same scale as the interpolated shade of textured
    // faces.
    const int32_t light_step = p->light >> 12;
    // Divides u/z by 1/z to get u back, and v likewise; the factor 65536 keeps the quotient in
    // 16.16.
    auto corrected = [&](int32_t at, int32_t* u, int32_t* v) {
        record_correction(at);
        int32_t iz = int32_t(s.left.iz + int64_t(diz) * at);
        int32_t uz = int32_t(s.left.uz + int64_t(duz) * at);
        int32_t vz = int32_t(s.left.vz + int64_t(dvz) * at);
        *u = div_s64_s32(int64_t(uz) * 65536, iz);
        *v = div_s64_s32(int64_t(vz) * 65536, iz);
    };
    uint8_t* out = s.row + s.left.x;
    int64_t shade = s.left.shade;
    int32_t u0, v0;
    corrected(0, &u0, &v0);
    int32_t at = 0;
    // A span of 70 pixels has last = 69 and is corrected at 0, 32, 64 and 69. The runs fill 0 to
    // 31, 32 to 63 and 64 to 68, and pixel 69 is written after the loop. A one-pixel span skips
    // the loop.
    while (at < last) {
        int32_t end = std::min(at + RUN, last);
        int32_t u1, v1;
        corrected(end, &u1, &v1);
        int32_t len = end - at;
        int64_t du = (int64_t(u1) - u0) / len, dv = (int64_t(v1) - v0) / len;
        int64_t u = u0, v = v0;
        for (int32_t i = at; i < end; ++i, u += du, v += dv, shade += dshade) {
            int add = SHADED ? int(shade >> 16) : light_step;
            out[i] =
                v3d_fog_table[(texel<SIZE>(p->texture, int32_t(u), int32_t(v)) + add) & 255][0];
        }
        u0 = u1;
        v0 = v1;
        at = end;
    }
    int add = SHADED ? int(shade >> 16) : light_step;
    out[last] = v3d_fog_table[(texel<SIZE>(p->texture, u0, v0) + add) & 255][0];
}

// Turns 16.16 fog into a table column. Levels above 31 are held there, since v3dInitFogTable fills
// columns 0 to 31 and a higher one would draw colour 0.
int fog_column(int64_t fog) {
    fog >>= 16;
    return fog < 0 ? 0 : fog > 31 ? 31 : int(fog);
}

// Fog fillers step u and v linearly over the whole span.
template <int SIZE, bool SHADED>
void fill_textured_fog(const Span& s, const V3dPolygon* p) {
    const int32_t last = s.n - 1;
    const int32_t du = step_of(s.left.u, s.right.u, last);
    const int32_t dv = step_of(s.left.v, s.right.v, last);
    const int32_t dfog = step_of(s.left.fog, s.right.fog, last);
    uint8_t* out = s.row + s.left.x;
    if (SHADED) {
        const int32_t dshade = step_of(s.left.shade, s.right.shade, last);
        int64_t u = s.left.u, v = s.left.v, fog = s.left.fog, shade = s.left.shade;
        for (int32_t i = 0; i <= last; ++i, u += du, v += dv, fog += dfog, shade += dshade)
            out[i] =
                v3d_fog_table[(texel<SIZE>(p->texture, int32_t(u), int32_t(v)) + int(shade >> 16)) &
                              255][fog_column(fog)];
        return;
    }
    // From both ends towards the middle.
    const int32_t light_step = p->light >> 12;
    // Each end starts from its exact values, so the rounding of the steps adds up over half the
    // span at most. Five pixels are written as 0 and 4, 1 and 3, then 2 once.
    int64_t lu = s.left.u, lv = s.left.v, lf = s.left.fog;
    int64_t ru = s.right.u, rv = s.right.v, rf = s.right.fog;
    int32_t i = 0, j = last;
    while (i <= j) {
        out[i] =
            v3d_fog_table[(texel<SIZE>(p->texture, lu, lv) + light_step) & 255][fog_column(lf)];
        if (j != i)
            out[j] =
                v3d_fog_table[(texel<SIZE>(p->texture, ru, rv) + light_step) & 255][fog_column(rf)];
        ++i;
        --j;
        lu += du, lv += dv, lf += dfog;
        ru -= du, rv -= dv, rf -= dfog;
    }
}

// Flat colour into video memory through the bank window, a span split where
// it crosses a bank end.
void fill_flat_screen(int row, int32_t x, int32_t n, int32_t pitch, uint8_t colour) {
    int64_t address = int64_t(row) * pitch + x;
    while (n > 0) {
        int bank = int(address / PLAT_BANK_SIZE);
        int32_t offset = int32_t(address % PLAT_BANK_SIZE);
        if (bank >= PLAT_VIDEO_BANKS) return;
        // Thirty pixels that start 10 before a bank end are written as 10, then as 20 from the
        // next bank's start.
        int32_t part = std::min<int32_t>(n, PLAT_BANK_SIZE - offset);
        plat_video_bank_select(bank);
        std::memset(plat_video_bank_window() + offset, colour, size_t(part));
        address += part;
        n -= part;
    }
}

using SpanFiller = void (*)(const Span&, const V3dPolygon*);

// A function template can't be passed as a template template argument, so these structs carry the
// fillers into for_size.
template <int SIZE, bool SHADED>
struct Textured {
    static void fill(const Span& s, const V3dPolygon* p) { fill_textured<SIZE, SHADED>(s, p); }
};
template <int SIZE, bool SHADED>
struct TexturedFog {
    static void fill(const Span& s, const V3dPolygon* p) { fill_textured_fog<SIZE, SHADED>(s, p); }
};

// The texture size is fixed for a call: pick the filler compiled for it.
template <template <int, bool> class F, bool SHADED>
SpanFiller for_size(int size) {
    switch (size) {
        case 0:
            return F<0, SHADED>::fill;
        case 1:
            return F<1, SHADED>::fill;
        case 2:
            return F<2, SHADED>::fill;
        case 3:
            return F<3, SHADED>::fill;
        case 4:
            return F<4, SHADED>::fill;
        case 5:
            return F<5, SHADED>::fill;
        case 6:
            return F<6, SHADED>::fill;
        case 7:
            return F<7, SHADED>::fill;
        default:
            return F<8, SHADED>::fill;
    }
}

}  // namespace

// Gives the largest n with 2^n not above half the width: 640 has half 320 and gives 8, as 256 fits
// and 512 does not. Widths below 4 give 0.
int32_t v3d_default_focal_shift(int32_t viewport_width) {
    int32_t half = viewport_width / 2;
    int32_t n = 0;
    while (n < 30 && (int64_t(1) << (n + 1)) <= half) ++n;
    return n;
}

void v3d_target_init(V3dRenderTarget* t, uint8_t* destination, int width, int height, int pitch) {
    t->destination = destination;
    t->width = width;
    t->height = height;
    t->pitch = pitch;
    t->mode = V3D_RENDER_SHADING;
    t->direct = 0;
    t->viewport = {0, width - 1, 0, height - 1, width / 2, height / 2};
    t->focal_shift = v3d_default_focal_shift(width);
}

// Clipping to this viewport rather than the stored one keeps a polygon within the target and
// within the edge tables; v3dPolyScan ends the program on rows outside those tables.
V3dViewport v3d_target_viewport(const V3dRenderTarget* t) {
    V3dViewport v = t->viewport;
    v.xmin = std::max(v.xmin, 0);
    v.ymin = std::max(v.ymin, 0);
    v.xmax = std::min(v.xmax, t->width - 1);
    v.ymax = std::min({v.ymax, t->height - 1, V3D_SCAN_ROWS - 1});
    return v;
}

// The order of the tests matters: output to video memory overrides the mode, and shading alone is
// matched as the exact mode before its bit is read together with texturing. A missing texture or a
// size outside 0 to 8 falls back to flat.
V3dFiller v3d_filler_for(const V3dPolygon* p, int fog, const V3dRenderTarget* t) {
    if (t->direct) return V3D_FILL_FLAT_SCREEN;
    if (t->mode == V3D_RENDER_SHADING) return V3D_FILL_SHADED;
    bool texturing = t->mode & V3D_RENDER_TEXTURING;
    if (!texturing || !p->textured() || !p->texture || p->texture_size < 0 ||
        p->texture_size > MAX_TEXTURE_SIZE)
        return V3D_FILL_FLAT;
    bool shading = t->mode & V3D_RENDER_SHADING;
    if (shading) return fog ? V3D_FILL_TEXTURED_SHADED_FOG : V3D_FILL_TEXTURED_SHADED;
    return fog ? V3D_FILL_TEXTURED_FOG : V3D_FILL_TEXTURED;
}

// Steps in integers without drift: q is the whole step per row, and err collects the remainder r.
// Values round up in both directions: 0 to 10 in 4 rows gives 0, 3, 5, 8, and 10 to 0 gives 10, 8,
// 5, 3. The end value is not written, as its row belongs to the next edge.
void v3d_edge_step(int32_t top, int32_t bottom, int32_t rows, int skip_first, int32_t* table) {
    if (rows <= 0) return;
    int64_t d = int64_t(bottom) - top;
    const bool rising = d >= 0;
    const int64_t ad = rising ? d : -d;
    const int64_t q = ad / rows, r = ad % rows;
    const int64_t sign = rising ? 1 : -1;
    int64_t err = rising ? 0 : 1 - rows;
    int64_t v = top;
    for (int32_t i = 0; i < rows; ++i) {
        if (!(skip_first && i == 0)) table[i] = int32_t(v);
        v += sign * q;
        err += r;
        if (err > 0) {
            v += sign;
            err -= rows;
        }
    }
}

int v3dPolyScan(const V3dPolygon* p, int fog, const V3dRenderTarget* t) {
    const int n = p->count;
    if (n < 3) return 1;
    if (!t->direct && !t->destination) return 1;
    const V3dObject* o = p->owner;
    const V3dFiller filler = v3d_filler_for(p, fog, t);
    // This relies on the order of V3dFiller: the fillers that read a texture have to be numbered
    // from V3D_FILL_TEXTURED on.
    const bool textured = filler >= V3D_FILL_TEXTURED;
    const bool needs_shade = filler == V3D_FILL_SHADED || filler == V3D_FILL_TEXTURED_SHADED ||
                             filler == V3D_FILL_TEXTURED_SHADED_FOG;
    const bool needs_fog =
        fog && (filler == V3D_FILL_TEXTURED_FOG || filler == V3D_FILL_TEXTURED_SHADED_FOG);
    // With texturing, brightness 1.0 adds 16 to the texel's colour; without it, the shade runs
    // over the 32 colours of a ramp.
    const int shade_shift = (t->mode & V3D_RENDER_TEXTURING) ? 4 : 5;

    auto vertex = [&](int i) {
        Vertex v{};
        int32_t at = p->index[size_t(i)];
        v.x = o->projected[at][0];
        v.y = o->projected[at][1];
        if (needs_shade) v.shade = int32_t(uint32_t(o->brightness[at]) << shade_shift);
        if (needs_fog) v.fog = o->fog[at];
        if (textured) {
            const int32_t* tp = o->texture_points[p->tindex[size_t(i)]];
            v.u = tp[0];
            v.v = tp[1];
            v.iz = tp[2];
            v.uz = tp[3];
            v.vz = tp[4];
        }
        return v;
    };

    int top = 0, bottom = 0;
    for (int i = 1; i < n; ++i) {
        int32_t y = o->projected[p->index[size_t(i)]][1];
        if (y < o->projected[p->index[size_t(top)]][1]) top = i;
        if (y > o->projected[p->index[size_t(bottom)]][1]) bottom = i;
    }
    const int32_t y_top = o->projected[p->index[size_t(top)]][1];
    const int32_t y_bottom = o->projected[p->index[size_t(bottom)]][1];
    if (y_top == y_bottom) return 1;

    // The two chains from the top vertex to the bottom one, one each way round.
    // Each edge fills its rows from its top one, the bottom vertex's row being
    // left to the face below; a flat top's own row is filled as well, or two
    // faces stacked on a horizontal edge would show a row of gap between them.
    for (int chain = 0; chain < 2; ++chain) {
        EdgeTable& tab = tables[chain];
        int step = chain == 0 ? 1 : n - 1;
        int a = top;
        while (a != bottom) {
            int b = (a + step) % n;
            Vertex va = vertex(a), vb = vertex(b);
            int32_t rows = vb.y - va.y;
            // A horizontal edge has no rows to write; an edge that follows it down starts on the
            // same row and fills it.
            if (rows > 0) {
                // The last row written is vb.y - 1; rows outside the tables would overwrite other
                // memory.
                if (va.y < 0 || vb.y - 1 > V3D_SCAN_ROWS - 1)
                    pteEngineAbort("v3dPolyScan(): bounds check failed");
                v3d_edge_step(va.x, vb.x, rows, 0, tab.x + va.y);
                if (needs_shade) v3d_edge_step(va.shade, vb.shade, rows, 0, tab.shade + va.y);
                if (textured) {
                    v3d_edge_step(va.u, vb.u, rows, 0, tab.u + va.y);
                    v3d_edge_step(va.v, vb.v, rows, 0, tab.v + va.y);
                    v3d_edge_step(va.uz, vb.uz, rows, 0, tab.uz + va.y);
                    v3d_edge_step(va.vz, vb.vz, rows, 0, tab.vz + va.y);
                    v3d_edge_step(va.iz, vb.iz, rows, 0, tab.iz + va.y);
                }
                if (needs_fog) v3d_edge_step(va.fog, vb.fog, rows, 0, tab.fog + va.y);
            }
            a = b;
        }
    }

    SpanFiller fill = nullptr;
    switch (filler) {
        case V3D_FILL_FLAT:
            fill = fill_flat;
            break;
        case V3D_FILL_SHADED:
            fill = fill_shaded;
            break;
        case V3D_FILL_TEXTURED:
            fill = for_size<Textured, false>(p->texture_size);
            break;
        case V3D_FILL_TEXTURED_SHADED:
            fill = for_size<Textured, true>(p->texture_size);
            break;
        case V3D_FILL_TEXTURED_FOG:
            fill = for_size<TexturedFog, false>(p->texture_size);
            break;
        case V3D_FILL_TEXTURED_SHADED_FOG:
            fill = for_size<TexturedFog, true>(p->texture_size);
            break;
        case V3D_FILL_FLAT_SCREEN:
            break;
    }
    const uint8_t screen_colour = uint8_t(p->colour);
    // Clipped polygons lie inside the viewport; anything else is held there
    // so that no span is written outside the destination.
    const V3dViewport vp = v3d_target_viewport(t);
    // Stops before y_bottom, a row the edges do not write: y from 10 to 14 fills rows 10 to 13.
    for (int32_t row = std::max(y_top, vp.ymin); row < y_bottom && row <= vp.ymax; ++row) {
        Span s;
        s.left = end_of(tables[0], row);
        s.right = end_of(tables[1], row);
        // Which chain is on the left depends on the order of the vertices, so the ends are swapped
        // whole, with their shade, texture and fog values.
        if (s.left.x > s.right.x) std::swap(s.left, s.right);
        if (s.left.x > vp.xmax || s.right.x < vp.xmin) continue;
        s.left.x = std::max(s.left.x, vp.xmin);
        s.right.x = std::min(s.right.x, vp.xmax);
        s.n = s.right.x - s.left.x + 1;
        if (filler == V3D_FILL_FLAT_SCREEN) {
            fill_flat_screen(row, s.left.x, s.n, t->pitch, screen_colour);
            continue;
        }
        s.row = t->destination + int64_t(row) * t->pitch;
        fill(s, p);
    }
    return 1;
}
