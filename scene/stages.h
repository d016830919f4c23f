// The object renderer's inner stages, which every model group passes
// through: the transform pass (cull nodes by their spheres, cull back faces,
// light faces, transform and outcode only the vertices visible faces use),
// its terrain-mesh form, the polygon clipper and projector, the edge clipper
// of line faces, and the depth sort of the draw list.
//
// Coordinates: view and light matrices are 2.30 rotations with a translation
// column. Camera space has x to the right, y up and depth forward; screen
// coordinates are 12.4 (pixel x 16). The vertex records live in
// vertex_buffer; a group's vertices occupy consecutive records from the
// base its caller gives, and clipping makes new ones from a spare index on.
//
// Bounds: the stages never write past vertex_buffer or the two 128-entry
// clip lists. A face that would need more is dropped for the frame, and so
// is a face with a point index outside the buffer.
#pragma once
#include <cstdint>

#include "core/vector.h"
#include "gfx2d/poly.h"

struct ModelGroup;
struct ModelFace;
struct Region;
struct WorldObject;

constexpr int32_t VERTEX_BUFFER_SIZE = 4096;
constexpr int32_t DRAW_LIST_SIZE = 4096;
constexpr int32_t CLIP_LIST_SIZE = 128;
constexpr int32_t NEAR_PLANE = 8;

// Vertex flags of a record.
constexpr uint8_t VERTEX_PROJECTED = 1;  // screen x and y are this frame's
constexpr uint8_t VERTEX_USED = 2;       // a visible face uses it: transform it
constexpr uint8_t VERTEX_SMOOTH = 4;     // compute its shade

// Outcode bits of a camera-space vertex (x, scaled y s, depth z).
constexpr uint8_t OUT_LEFT = 0x01;   // -z > x
constexpr uint8_t OUT_RIGHT = 0x02;  // z < x
constexpr uint8_t OUT_BELOW = 0x04;  // -z > s
constexpr uint8_t OUT_ABOVE = 0x08;  // z < s
constexpr uint8_t OUT_NEAR = 0x10;   // z < 8

// The frame's shared tables, reused every frame.
extern ScreenVertex vertex_buffer[VERTEX_BUFFER_SIZE];
extern WorldObject* draw_list[DRAW_LIST_SIZE];
// Vertices (or edges) of the last clipped polygon.
extern int32_t clip_count;
// 1 lets planet-surface faces take haze; the view sets it every frame.
extern int32_t haze_enable;
// The light the faces are shaded with (camera space; only the upper 16 bits
// of each component count). Never null: it starts at light_vector.
extern const Vec3* render_light;

// The outcode of a camera-space point.
uint8_t vertex_outcode(int32_t x, int32_t scaled_y, int32_t z);

// Marks the visible nodes of the group, and of the region's dynamic and
// projectile lists when a region is given; shades faces; transforms the
// vertices visible faces use into the records from base. node_shift scales
// node values (0: x 4, 5: / 8), vertex_shift the packed coordinates (left
// when positive). light_flag set leaves smooth faces to per-vertex shading.
void xform_faces(Region* region, ModelGroup* group, ScreenVertex* base, const Matrix34& view,
                 const Matrix34& light, int32_t scale_x, int32_t scale_y, int32_t node_shift,
                 int32_t vertex_shift, int32_t light_flag);
// The same for the terrain mesh (full vertices, triangles, every face lit,
// back faces always culled).
void xform_faces_alt(Region* region, ModelGroup* group, ScreenVertex* base, const Matrix34& view,
                     const Matrix34& light, int32_t scale_x, int32_t scale_y, int32_t light_flag);

// Clips the face against the near plane and the four frustum planes and
// projects what remains: a list of clip_count records (with one spare slot
// after them for the filler), or null. New records come from
// base[first_spare] on. haze_flag bit 0 (with haze_enable) sets haze levels.
ScreenVertex** poly_clip3d(const ModelFace* face, ScreenVertex* base, int32_t first_spare,
                           int32_t haze_flag);
// The edges of a line face, each clipped alone: clip_count pairs of records
// (list[2i], list[2i + 1]), or null.
ScreenVertex** poly_clip3d_edges(const ModelFace* face, ScreenVertex* base, int32_t first_spare);

// Sorts node pointers far to near; an object overlapping a face in depth
// goes after it. Not a strict order: a Shell sort, never std::sort.
void depth_sort(WorldObject** list, int32_t count);

// Scaled y, the used flag and the outcode of each point of a face whose
// camera-space points the caller wrote; the face's point count, or 0 when a
// point lies outside the buffer (the face is then not drawn).
int32_t vertex_outcodes(const ModelFace* face, ScreenVertex* base);
