#include "gfx2d/poly.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/fixed.h"
#include "core/profiler.h"
#include "core/satdiv.h"
#include "gfx2d/blit.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly_dda.h"
#include "gfx2d/ramp.h"
#include "gfx2d/screen.h"
#include "gfx2d/texture.h"

int16_t noise_table[97] = {};

uint8_t shade_table[64][256];
uint8_t ramp_table[RAMP_COUNT][RAMP_LENGTH];
const uint8_t noise_masks[RAMP_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 7, 1};
int32_t noise_index = 0;

int32_t perspective_on = 0;
Texture* current_texture = nullptr;
int32_t poly_translucent = 0;

int32_t edge_tables[EDGE_TABLE_COUNT][EDGE_ROWS];

namespace {

// Start and end colour of the ramps of colours 0..15 (7 and 8 are replaced
// by the shading of colours 58 and 37).
constexpr uint8_t ramp_start[16] = {0,  104, 96, 102, 64, 112, 112, 16,
                                    16, 176, 96, 102, 64, 116, 86,  144};
constexpr uint8_t ramp_end[16] = {0,  111, 103, 104, 82, 127, 127, 52,
                                  63, 185, 103, 104, 79, 121, 95,  159};

// The palette's shading blocks, each running from dark to bright, with the
// divisor of the darkening step: the long block 16-63 darkens 3/2 colour per
// row, the blocks of 16 one per two rows, the blocks of 8 one per four.
struct ShadeBlock {
    int32_t base, length;
    int32_t numerator, denominator;
};
constexpr ShadeBlock shade_blocks[] = {
    {16, 48, 3, 2},  {64, 16, 1, 2},  {80, 16, 1, 2},  {96, 8, 1, 4},   {104, 8, 1, 4},
    {112, 16, 1, 2}, {128, 16, 1, 2}, {144, 16, 1, 2}, {160, 16, 1, 2}, {176, 16, 1, 2},
    {192, 16, 1, 2}, {208, 16, 1, 2}, {224, 16, 1, 2}, {240, 16, 1, 2},
};

// Last row the filler writes: the screen's, and never past the edge tables
// or the row table.
int32_t last_row() {
    return std::min<int32_t>(std::min<int32_t>(screen_height, SCREEN_MAX_HEIGHT), EDGE_ROWS - 1) -
           1;
}

// Per-vertex values that go into the edge tables, in the order of the
// EdgeTable enum's side A.
constexpr int EDGE_VALUES = 6;
enum : uint32_t {
    WANT_X = 1u << 0,
    WANT_INV_DEPTH = 1u << 1,
    WANT_U = 1u << 2,
    WANT_V = 1u << 3,
    WANT_SHADE = 1u << 4,
    WANT_GLOW = 1u << 5,
};

using VertexValues = std::array<int32_t, EDGE_VALUES>;

using PairDouble = double __attribute__((vector_size(16)));  // two doubles
using PairInt = int32_t __attribute__((vector_size(8)));     // two 32-bit integers
using QuadWord = uint32_t __attribute__((vector_size(16)));  // four 32-bit words

// Rows of a polygon after its edge tables are built.
struct RowRange {
    int32_t top, bottom;  // of the polygon, unclipped
    bool empty;
};

// One edge from value set s at row ys to value set e at row ye into the
// tables of one side; only rows 0..EDGE_ROWS - 1 are written. Want is the
// set of WANT_* values, fixed per fill kind, so one loop over the rows
// serves every wanted value.
template <uint32_t Want>
void fill_edge(int side_base, const int32_t* s, const int32_t* e, int32_t ys, int32_t ye) {
    int32_t n = ye - ys + 1;
    if (n <= 0) return;
    int32_t first = std::max(ys, 0);
    int32_t last = std::min(ye, EDGE_ROWS - 1);
    if (first > last) return;
    int64_t steps = n - 1;
    if (steps == 0 || 2 * steps > SMALL_DIVISOR_MAX) {
        // One row holds the first value; longer edges than any row range of
        // 12.4 vertices take the stepper.
        for (int k = 0; k < EDGE_VALUES; ++k) {
            if (!(Want & (1u << k))) continue;
            int32_t* table = edge_tables[side_base + k];
            LineStepper line;
            line.start(s[k], e[k], n, first - ys);
            for (int32_t row = first; row <= last; ++row) {
                table[row] = line.get();
                line.step();
            }
        }
        return;
    }
    // The stepper's values in closed form, a + round(i (b - a) / (n - 1)):
    // each row alone through the reciprocal of 2 (n - 1), so no row waits on
    // the carry of the one before. A value that does not change comes out as
    // its first value (a numerator of n - 1 over 2 (n - 1)).
    struct Value {
        uint64_t numerator, twice;
        int64_t negate;  // q ^ negate - negate: q or -q
        int32_t start;
        int32_t* table;
    } values[EDGE_VALUES];
    for (int k = 0; k < EDGE_VALUES; ++k) {
        if (!(Want & (1u << k))) continue;
        int64_t d = int64_t(e[k]) - s[k];
        Value& v = values[k];
        v.twice = uint64_t(d < 0 ? -d : d) * 2;
        v.negate = d < 0 ? -1 : 0;
        v.numerator = v.twice * uint64_t(first - ys) + uint64_t(steps);
        v.start = s[k];
        v.table = edge_tables[side_base + k];
    }
    // Four rows at a time in vector lanes where every numerator of a value is
    // below 2^32 (the double quotient: a divisor of at least 2 keeps the
    // quotients below 2^31), else row by row with the 128-bit product. A
    // value that does not change is its first value throughout.
    uint64_t reciprocal = small_reciprocals[size_t(2 * steps)];
    double narrow = biased_reciprocal(double(2 * steps));
    for (int k = 0; k < EDGE_VALUES; ++k) {
        if (!(Want & (1u << k))) continue;
        const Value& v = values[k];
        int32_t row = first;
        if (v.twice == 0) {
            std::fill(v.table + first, v.table + last + 1, v.start);
            continue;
        }
        if (v.twice * uint64_t(steps) + uint64_t(steps) > UINT32_MAX) {
            uint64_t numerator = v.numerator;
            for (; row <= last; ++row, numerator += v.twice) {
                auto q = int64_t(times_reciprocal(numerator, reciprocal));
                v.table[row] = int32_t(v.start + ((q ^ v.negate) - v.negate));
            }
            continue;
        }
        auto start = uint32_t(v.start), negate = uint32_t(v.negate);
        auto twice = double(v.twice);
        PairDouble low = PairDouble{0, 1} * twice + double(v.numerator), high = low + 2 * twice;
        for (; row + 3 <= last; row += 4) {
            auto q = QuadWord(__builtin_shufflevector(
                __builtin_convertvector(low * narrow, PairInt),
                __builtin_convertvector(high * narrow, PairInt), 0, 1, 2, 3));
            QuadWord out = start + ((q ^ negate) - negate);
            std::memcpy(v.table + row, &out, sizeof out);
            low += 4 * twice;
            high += 4 * twice;
        }
        for (double numerator = low[0]; row <= last; ++row, numerator += twice) {
            uint32_t q = div_by_biased(numerator, narrow);
            v.table[row] = int32_t(start + ((q ^ negate) - negate));
        }
    }
}

// Walks both sides of the ring from the top vertex to the bottom vertex and
// fills their edge tables with the wanted values (values[i] for vertex i;
// values[count] is the closing copy of vertex 0).
template <uint32_t Want>
RowRange build_edges(ScreenVertex* const* ring, int32_t count, const VertexValues* values) {
    StageScope stage(RENDER_STAGE_INTERPOLATE);
    int32_t top = 0;
    for (int32_t i = 1; i < count; ++i)
        if (ring[i]->y < ring[top]->y) top = i;
    // The bottom search runs 1..count, so vertex 0 counts as the closing
    // copy and loses a tie to any earlier vertex.
    int32_t bottom = 1;
    for (int32_t i = 2; i <= count; ++i)
        if (ring[i]->y > ring[bottom]->y) bottom = i;

    auto row_of = [&](int32_t i) { return int32_t(ring[i]->y) >> 4; };
    // Side A toward lower indices (0 steps to the closing copy), side B
    // toward higher ones; both end on the bottom vertex.
    for (int32_t i = top, guard = 0; i != bottom && guard <= count; ++guard) {
        int32_t next = i == 0 ? count : i - 1;
        fill_edge<Want>(EDGE_A_X, values[i].data(), values[next].data(), row_of(i), row_of(next));
        i = next;
    }
    for (int32_t i = top, guard = 0; i != bottom && guard <= count; ++guard) {
        int32_t next = i == count ? 1 : i + 1;
        fill_edge<Want>(EDGE_B_X, values[i].data(), values[next].data(), row_of(i), row_of(next));
        i = next;
    }

    RowRange range{row_of(top), row_of(bottom), false};
    if (range.top == range.bottom && range.top >= 0 && range.top < EDGE_ROWS) {
        // Every vertex on one row: one span between the extreme columns.
        int32_t left = 0, right = 0;
        for (int32_t i = 1; i < count; ++i) {
            if (ring[i]->x < ring[left]->x) left = i;
            if (ring[i]->x > ring[right]->x) right = i;
        }
        for (int k = 0; k < EDGE_VALUES; ++k) {
            if (!(Want & (1u << k))) continue;
            edge_tables[EDGE_A_X + k][range.top] = values[left][k];
            edge_tables[EDGE_B_X + k][range.top] = values[right][k];
        }
    }
    range.empty = range.bottom < 0 || range.top > last_row() || range.top > range.bottom;
    return range;
}

// Per-polygon value store: count + 1 entries, reused between polygons.
std::vector<VertexValues>& value_store(int32_t count) {
    static std::vector<VertexValues> store;
    if (store.size() < size_t(count) + 1) store.resize(size_t(count) + 1);
    return store;
}

// Closes the ring and checks it; false when there is nothing to draw.
bool close_ring(ScreenVertex** vertices, int32_t count) {
    if (!back_buffer) return false;  // no screen yet
    if (!vertices || count <= 0 || !vertices[0]) return false;
    for (int32_t i = 1; i < count; ++i)
        if (!vertices[i]) return false;
    vertices[count] = vertices[0];
    return true;
}

template <uint32_t Want, class Fill>
RowRange edges_for(ScreenVertex** vertices, int32_t count, Fill fill_values) {
    auto& store = value_store(count);
    for (int32_t i = 0; i < count; ++i) {
        store[i].fill(0);
        fill_values(*vertices[i], store[i].data());
    }
    store[count] = store[0];
    return build_edges<Want>(vertices, count, store.data());
}

int32_t clamp_index(int32_t value, int32_t high) {
    return value < 0 ? 0 : (value > high ? high : value);
}

}  // namespace

// ---- Tables --------------------------------------------------------------------

void init_gmap() {
    // Darker rows 0..31: each block ramps from its darkest colour up to a
    // top that rises with the row.
    for (int32_t j = 0; j < 32; ++j)
        for (const ShadeBlock& b : shade_blocks) {
            int32_t t = j * b.numerator / b.denominator;
            ramp_bytes(&shade_table[j][b.base], uint8_t(b.base), uint8_t(b.base + t), b.length);
        }
    for (int32_t c = 0; c < 256; ++c) shade_table[32][c] = uint8_t(c);
    // Brighter rows 33..63: each colour climbs toward the top of its block,
    // brighter colours of the block further.
    for (const ShadeBlock& b : shade_blocks) {
        int32_t top = b.base + b.length - 1;
        for (int32_t c = b.base; c <= top; ++c) {
            int32_t p = c - b.base;
            int32_t t = std::min(top, c + 2 * p);
            int32_t d = t - c;
            for (int32_t k = 0; k <= 30; ++k)
                shade_table[33 + k][c] = uint8_t(c + d * (k + 2) / 32);
        }
    }
    // Colours 0..15 have ramps of their own.
    for (int32_t k = 0; k < 16; ++k) {
        if (k == 7 || k == 8) continue;
        ramp_bytes(ramp_table[k], ramp_start[k], ramp_end[k], 64);
        for (int32_t r = 0; r < 64; ++r)
            shade_table[r][k] = uint8_t(ramp_start[k] + r * (ramp_end[k] - ramp_start[k]) / 63);
    }
    for (int32_t r = 0; r < 64; ++r) {
        shade_table[r][7] = ramp_table[7][r] = shade_table[r][58];
        shade_table[r][8] = ramp_table[8][r] = shade_table[r][37];
    }
    ramp_bytes(ramp_table[16], 192, 239, 64);
    ramp_bytes(ramp_table[17], 176, 191, 64);
    ramp_bytes(ramp_table[18], 240, 255, 64);
    for (auto& ramp : ramp_table)
        for (int32_t i = 64; i < RAMP_LENGTH; ++i) ramp[i] = ramp[63];
}

int32_t colour_ramp(int32_t colour) {
    if (colour >= 1 && colour <= 15) return colour;
    if (colour == 192) return 16;
    if (colour == 176) return 17;
    if (colour == 255) return 18;
    return 0;
}

// ---- Choosing the fill ------------------------------------------------------------

void poly_draw(ScreenVertex** vertices, int32_t count, int32_t brightness,
               const FaceMaterial* material, int32_t allow) {
    if (!material) return;
    uint8_t flags = material->flags;
    // The renderer draws an animated face's current frame as a sprite itself.
    if (flags & MATERIAL_ANIMATED) return;
    bool shaded = (flags & MATERIAL_GOURAUD) && (allow & 1);
    bool textured = (flags & MATERIAL_TEXTURED) && (allow & 2) && current_texture;
    bool translucent = false;
    if (textured && (flags & MATERIAL_FULL_BRIGHT)) {
        brightness = 128;
        shaded = false;
    }
    if (poly_translucent) {
        shaded = true;
        textured = false;
        translucent = true;
    }
    if (textured) {
        poly_fill_textured(vertices, count, current_texture, row_table, brightness / 2, shaded,
                           material);
        return;
    }
    int32_t c = material_colour(*material) & 0xFF;
    if (shaded) {
        if (translucent && colour_ramp(c) < 18)
            poly_fill_fade(vertices, count, c);
        else
            poly_fill_gouraud(vertices, count, c);
        return;
    }
    if (palette_daylight == 63 && c >= 189 && c <= 191) c = 0;
    int32_t row = clamp_index(brightness / 2, 63);
    int32_t drawn;
    if (c == 189)
        drawn = 15;
    else if (c == 190)
        drawn = 4;
    else if (c == 191)
        drawn = 14;
    else if (c == 0)
        drawn = 0;
    else if (c < 16)
        drawn = ramp_table[c][row];
    else
        drawn = shade_table[row][c];
    poly_fill_flat(vertices, count, drawn);
}

// ---- Fill kinds ---------------------------------------------------------------------

void poly_fill_flat(ScreenVertex** vertices, int32_t count, int32_t colour) {
    if (!close_ring(vertices, count)) return;
    StageScope stage(RENDER_STAGE_FILLS);
    RowRange rows = edges_for<WANT_X>(
        vertices, count, [](const ScreenVertex& v, int32_t* out) { out[0] = v.x >> 4; });
    if (rows.empty) return;
    fill_span_flat(rows.top, rows.bottom, colour, edge_tables[EDGE_A_X], edge_tables[EDGE_B_X],
                   row_table);
}

void poly_fill_gouraud(ScreenVertex** vertices, int32_t count, int32_t colour) {
    if (!close_ring(vertices, count)) return;
    StageScope stage(RENDER_STAGE_FILLG);
    RowRange rows =
        edges_for<WANT_X | WANT_SHADE>(vertices, count, [](const ScreenVertex& v, int32_t* out) {
            out[0] = v.x >> 4;
            out[4] = clamp_index(v.shade / 2, 63);
        });
    if (rows.empty) return;
    fill_edge_spans(rows.top, rows.bottom, &shade_table[0][colour & 0xFF]);
}

void poly_fill_fade(ScreenVertex** vertices, int32_t count, int32_t colour) {
    if (!close_ring(vertices, count)) return;
    StageScope stage(RENDER_STAGE_FILLG);
    RowRange rows =
        edges_for<WANT_X | WANT_SHADE>(vertices, count, [](const ScreenVertex& v, int32_t* out) {
            out[0] = v.x >> 4;
            out[4] = v.shade;
        });
    if (rows.empty) return;
    int32_t ramp = colour_ramp(colour & 0xFF);
    fade_spans(rows.top, rows.bottom, ramp, noise_masks[ramp], noise_index,
               poly_translucent & 0xFF);
}

void poly_fill_textured(ScreenVertex** vertices, int32_t count, const Texture* texture,
                        uint8_t* const* rows, int32_t brightness, int32_t per_vertex_shade,
                        const FaceMaterial* /*material*/) {
    if (!texture || !rows || !close_ring(vertices, count)) return;
    StageScope stage(RENDER_STAGE_FILLM);
    bool near = true;
    for (int32_t i = 0; i < count; ++i)
        if (vertices[i]->depth >= 65536) near = false;
    for (int32_t i = 0; i < count; ++i) {
        ScreenVertex& v = *vertices[i];
        if (perspective_on && near) {
            // A vertex at or behind the eye saturates instead of trapping.
            v.inv_depth = div_s32(65536, v.depth);
            v.u_over_depth = fix_mul16(v.u, v.inv_depth);
            v.v_over_depth = fix_mul16(v.v, v.inv_depth);
        } else {
            v.inv_depth = 65536;
            v.u_over_depth = v.u;
            v.v_over_depth = v.v;
        }
    }
    RowRange range = edges_for<WANT_X | WANT_INV_DEPTH | WANT_U | WANT_V | WANT_SHADE | WANT_GLOW>(
        vertices, count, [&](const ScreenVertex& v, int32_t* out) {
            out[0] = v.x;
            out[1] = v.inv_depth;
            out[2] = v.u_over_depth;
            out[3] = v.v_over_depth;
            out[4] = per_vertex_shade ? int32_t(v.shade) : brightness;
            out[5] = v.glow >> 16;
        });
    if (range.empty) return;
    if (texture->flags & TEXTURE_TILE64)
        tmap_spans_alt(range.top, range.bottom, texture, rows);
    else
        tmap_spans(range.top, range.bottom, texture, rows);
}

void poly_fill_sprite(ScreenVertex** vertices, int32_t count, const Texture* texture) {
    if (!texture || !texture->rows || texture->width <= 0 || texture->height <= 0) return;
    if (!close_ring(vertices, count)) return;
    StageScope stage(RENDER_STAGE_FILLA);
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    for (int32_t i = 1; i < count; ++i) {
        if (vertices[i]->x < vertices[left]->x) left = i;
        if (vertices[i]->x > vertices[right]->x) right = i;
        if (vertices[i]->y < vertices[top]->y) top = i;
        if (vertices[i]->y > vertices[bottom]->y) bottom = i;
    }
    // The source corners stay inside the frame whatever the vertices say.
    auto column = [&](int32_t i) { return clamp_index(vertices[i]->u >> 16, texture->width - 1); };
    auto row = [&](int32_t i) { return clamp_index(vertices[i]->v >> 16, texture->height - 1); };
    blit_scaled(vertices[top]->y >> 4, vertices[bottom]->y >> 4, vertices[left]->x >> 4,
                vertices[right]->x >> 4, row(top), row(bottom), column(left), column(right),
                texture->rows);
}

// ---- Polygons of any shape -------------------------------------------------------------

namespace {

struct ScanEdge {
    int32_t upper, lower;  // rows
    int32_t x;
    int32_t direction;  // +1 or -1 per column moved
    int32_t rows;
    int32_t dx;
    bool steep;            // dx < rows: at most one column per row
    int32_t whole, error;  // shallow edges: whole columns per row, error term
    int32_t fraction;      // shallow edges: (dx + 1) mod rows
    int32_t next;          // bucket or active-list link, -1 at the end
};

void step_edge(ScanEdge& e) {
    if (e.steep) {
        if (e.error > 0) {
            e.x += e.direction;
            e.error += 2 * e.dx - 2 * e.rows;
        } else {
            e.error += 2 * e.dx;
        }
    } else {
        e.x += e.direction * e.whole;
        e.error += e.fraction;
        if (e.error >= e.rows) {
            e.x += e.direction;
            e.error -= e.rows;
        }
    }
}

}  // namespace

void poly_fill_concave(ScreenVertex** vertices, int32_t count, int32_t brightness, int32_t colour) {
    if (!close_ring(vertices, count)) return;
    int32_t level = clamp_index(brightness / 2, RAMP_LENGTH - 1);
    int32_t c = colour & 0xFF;
    if (c >= 1 && c <= 15)
        c = ramp_table[c][level];
    else if (c == 192 || c == 176 || c == 255)
        c = ramp_table[colour_ramp(c)][level];

    int32_t height = last_row() + 1;
    static std::vector<ScanEdge> edges;
    static std::vector<int32_t> buckets;
    edges.clear();
    buckets.assign(size_t(height) + 1, -1);
    for (int32_t i = 0; i < count; ++i) {
        const ScreenVertex* a = vertices[i];
        const ScreenVertex* b = vertices[i + 1];
        if (b->y < a->y) std::swap(a, b);
        ScanEdge e{};
        e.upper = a->y >> 4;
        e.lower = b->y >> 4;
        if (e.upper < 0 || e.upper > height) continue;
        int32_t xa = a->x >> 4, xb = b->x >> 4;
        e.x = xa;
        e.direction = xb >= xa ? 1 : -1;
        e.dx = xb >= xa ? xb - xa : xa - xb;
        e.rows = e.lower - e.upper + 1;
        e.steep = e.dx < e.rows;
        if (e.steep) {
            e.error = 2 * e.dx - e.rows;
        } else {
            e.whole = (e.dx + 1) / e.rows;
            e.fraction = (e.dx + 1) % e.rows;
            e.error = -(e.rows / 2);
        }
        e.next = buckets[size_t(e.upper)];
        buckets[size_t(e.upper)] = int32_t(edges.size());
        edges.push_back(e);
    }

    static std::vector<int32_t> active;
    active.clear();
    int32_t width = screen_width;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t i = buckets[size_t(y)]; i >= 0; i = edges[size_t(i)].next) active.push_back(i);
        if (active.empty()) continue;
        // Bubble passes: the list is nearly sorted from the row before.
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (size_t k = 1; k < active.size(); ++k)
                if (edges[size_t(active[k])].x < edges[size_t(active[k - 1])].x) {
                    std::swap(active[k], active[k - 1]);
                    swapped = true;
                }
        }
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](int32_t i) { return edges[size_t(i)].lower == y; }),
                     active.end());
        uint8_t* row = row_table[y];
        for (size_t k = 0; k + 1 < active.size(); k += 2) {
            int32_t x0 = std::max(edges[size_t(active[k])].x, 0);
            int32_t x1 = std::min(edges[size_t(active[k + 1])].x, width - 1);
            if (x0 <= x1) std::memset(row + x0, c, size_t(x1 - x0 + 1));
        }
        for (int32_t i : active) step_edge(edges[size_t(i)]);
    }
}
