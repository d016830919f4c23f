// The polygon filler: the colour-shading tables, the per-row edge tables of a
// projected polygon, the choice of fill kind from a face's material, and the
// fill kinds themselves (flat, Gouraud, dithered fade, perspective texture,
// scaled sprite) plus a scan-line filler for polygons of any shape.
//
// The filler does not clip: the scene renderer hands it faces already clipped
// to the screen. As a guard, rows outside the screen and pixels outside the
// screen's columns are never written, so a bad vertex costs a wrong picture,
// not memory.
#pragma once
#include <cstdint>

struct Texture;
struct FaceMaterial;

// A projected vertex, filled by the scene renderer and by fill_polygon_xy:
// the records of the renderer's vertex buffer. The camera-space fields are
// the renderer's; the filler reads depth, shade, u, v, x, y and glow.
struct ScreenVertex {
    int32_t depth;  // along the view axis, world units
    uint8_t shade;  // vertex brightness 0..127, 64 unshaded
    int32_t u, v;   // texture column and row, 16.16
    int16_t x, y;   // screen column and row, 12.4
    int32_t glow;   // a second brightness, 16.16 (integer part used); the haze level
    // Work fields of the textured fill.
    int32_t inv_depth, u_over_depth, v_over_depth;
    // Camera space: right, up, and up scaled by the view's aspect (the value
    // the frustum is tested with).
    int32_t cam_x, cam_y, cam_scaled_y;
    uint8_t vertex_flags;  // VERTEX_* of the renderer
    uint8_t outcode;       // OUT_* of the renderer
};

// ---- Shading tables (built by init_gmap) --------------------------------------
// Row r maps a colour to the colour that shows it at brightness r; row 32 is
// the identity for colours 16..255. Writable: the terrain engine rewrites the
// rows of colours 160..255 when a terrain palette loads.
extern uint8_t shade_table[64][256];
// Ramps 0..15 of colours 0..15, 16..18 of colours 192, 176, 255; entries
// 64..79 repeat entry 63 so a brightness plus a small noise stays inside.
constexpr int RAMP_COUNT = 19;
constexpr int RAMP_LENGTH = 80;
extern uint8_t ramp_table[RAMP_COUNT][RAMP_LENGTH];
extern const uint8_t noise_masks[RAMP_COUNT];
// Position of the last noise value used by the dithered fade (counts down
// from 96 to 0, then 96 again) in noise_table, which start-up fills from the
// game's random source.
extern int32_t noise_index;
extern int16_t noise_table[97];

// ---- Switches read by the filler ------------------------------------------------
extern int32_t perspective_on;    // perspective correction of textured faces
extern Texture* current_texture;  // texture of the face being drawn, or null
extern int32_t poly_translucent;  // non-zero while a fading group is drawn; low byte the level

// ---- Edge tables -----------------------------------------------------------------
constexpr int EDGE_ROWS = 481;  // rows 0..480
enum EdgeTable : int {
    EDGE_A_X = 0,
    EDGE_A_INV_DEPTH,
    EDGE_A_U,
    EDGE_A_V,
    EDGE_A_SHADE,
    EDGE_A_GLOW,
    EDGE_B_X,
    EDGE_B_INV_DEPTH,
    EDGE_B_U,
    EDGE_B_V,
    EDGE_B_SHADE,
    EDGE_B_GLOW,
    EDGE_TABLE_COUNT
};
extern int32_t edge_tables[EDGE_TABLE_COUNT][EDGE_ROWS];

// ---- Interface -----------------------------------------------------------------
// Builds shade_table and ramp_table.
void init_gmap();

// The ramp of a colour for the shaded fills: its own for 1..15, 16 for 192,
// 17 for 176, 18 for 255, else 0.
int32_t colour_ramp(int32_t colour);

// Every polygon below is an array of count + 1 vertex pointers: the filler
// stores the first vertex in the spare last slot to close the ring.

// One projected face: allow bit 0 permits Gouraud shading, bit 1 texturing.
// An animated material draws nothing here: its frame is the renderer's.
void poly_draw(ScreenVertex** vertices, int32_t count, int32_t brightness,
               const FaceMaterial* material, int32_t allow);

// Into the row table rows: the back buffer's, or a texture's that holds every
// row and column the face covers (the guard knows only the screen's size).
// brightness is used when per_vertex_shade is 0.
void poly_fill_textured(ScreenVertex** vertices, int32_t count, const Texture* texture,
                        uint8_t* const* rows, int32_t brightness, int32_t per_vertex_shade,
                        const FaceMaterial* material);
void poly_fill_gouraud(ScreenVertex** vertices, int32_t count, int32_t colour);
void poly_fill_fade(ScreenVertex** vertices, int32_t count, int32_t colour);
void poly_fill_flat(ScreenVertex** vertices, int32_t count, int32_t colour);
void poly_fill_sprite(ScreenVertex** vertices, int32_t count, const Texture* texture);
// Any shape, one shaded colour, by scan lines.
void poly_fill_concave(ScreenVertex** vertices, int32_t count, int32_t brightness, int32_t colour);

// ---- Span drawers (over the edge tables, rows top..bottom) -----------------------
void fill_span_flat(int32_t top, int32_t bottom, int32_t colour, const int32_t* side_a_x,
                    const int32_t* side_b_x, uint8_t* const* rows);
// Per pixel column_base[shade x 256] (column_base = &shade_table[0][colour]).
void fill_edge_spans(int32_t top, int32_t bottom, const uint8_t* column_base);
void tmap_spans(int32_t top, int32_t bottom, const Texture* texture, uint8_t* const* rows);
void tmap_spans_alt(int32_t top, int32_t bottom, const Texture* texture, uint8_t* const* rows);
void fade_spans(int32_t top, int32_t bottom, int32_t ramp, int32_t mask, int32_t& noise,
                int32_t level);
