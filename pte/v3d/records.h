// The records of the terrain engine's 3D library: objects and their
// instances (V3dObject), faces (V3dPoly), sub-object links and frames. All
// coordinates are 16.16 fixed point (0x10000 = 1.0); vectors are four words,
// x, y, z and a fourth word the library carries along untouched.
//
// V3dFrame is also a file image (inside the terrain files' object records):
// v3d_frame_layout is its one table for every reader and writer.
#pragma once
#include <cstdint>

#include "core/record_image.h"

constexpr int32_t V3D_ONE = 0x10000;

// Kind bits of an object or instance.
enum : int32_t {
    V3D_KIND_PLACED = 1,   // object-space geometry placed by the frame
    V3D_KIND_WORLD = 2,    // geometry given in world space
    V3D_KIND_NORMALS = 4,  // object-space normals and centres only
    V3D_KIND_INSTANCE = 512,
    V3D_KIND_SUB_INSTANCE = 1024
};

// Face flags.
enum : int32_t {
    V3D_FACE_POLYGON = 1,     // three points or more
    V3D_FACE_HIDDEN = 2,      // neither shaded nor drawn
    V3D_FACE_NO_TEXTURE = 4,  // no texture vertices
    V3D_FACE_TWO_SIDED = 8,
    V3D_FACE_CUT = 16  // cut by the near plane in the last frame
};

// Spare entries behind an object's own points: near-plane clip points from
// point_count on, screen clip points from point_count + 32 on.
constexpr int V3D_NEAR_SPARE = 32;
constexpr int V3D_SCREEN_SPARE = 19;
constexpr int V3D_CAMERA_SPARE = 64;
constexpr int V3D_PROJECTED_SPARE = V3D_NEAR_SPARE + V3D_SCREEN_SPARE;  // 51
constexpr int V3D_SHADE_SPARE = 256;
// The texture-point table: eight entries a face and the clip's spare ones.
constexpr int V3D_TEXTURE_PER_FACE = 8;
constexpr int V3D_TEXTURE_SPARE = V3D_PROJECTED_SPARE;

struct V3dFrame {
    int32_t view_z[4];  // the view rows of a frame used as a camera
    int32_t view_x[4];
    int32_t view_y[4];
    int32_t roll;   // steps in 16.16 degrees: about the z axis
    int32_t pitch;  // about the x axis
    int32_t yaw;    // about the y axis
    int32_t axis_z[4];
    int32_t axis_x[4];
    int32_t axis_y[4];
    int32_t speed;
    int32_t position[3];
    int32_t fine[3];  // integers advanced by a thousand times the distance moved
    int32_t unused[7];
};
static_assert(sizeof(V3dFrame) == 41 * 4);
constexpr uint32_t V3D_FRAME_IMAGE_SIZE = 164;
extern const ImageRecord v3d_frame_layout;

struct V3dObject;

struct V3dPoly {
    V3dObject* owner;
    int32_t flags;
    int32_t object_normal[4];
    int32_t world_normal[4];
    int32_t camera_normal[4];
    int32_t object_centre[4];
    int32_t world_centre[4];
    int32_t camera_centre[4];  // its depth is the sort key
    int32_t brightness;
    const uint8_t* texture;  // texels, 2^texture_size a row; null: none
    int32_t* tindex;         // per point: its texture point
    int32_t texture_size;    // log2 of the texture's width
    char* name;
    int32_t number;  // the first number after the name in a model file
    int32_t colour;
    int32_t point_count;
    int32_t* index;  // per point: its index into the owner's point arrays
    char texture_name[9];
};

struct V3dSubObject {
    char name[9];
    int32_t position[3];
    V3dSubObject* next;
};

struct V3dObject {
    int32_t id;
    int32_t kind;
    char name[9];
    int32_t face_count;
    V3dPoly** faces;
    int32_t point_count;
    int32_t (*object_points)[4];
    int32_t (*world_points)[4];
    int32_t (*camera_points)[4];   // + V3D_CAMERA_SPARE
    int32_t (*projected)[5];       // x, y in pixels; + V3D_PROJECTED_SPARE
    int32_t (*texture_points)[5];  // u, v, 1/z, u/z, v/z
    int32_t (*object_normals)[4];
    int32_t (*world_normals)[4];
    int32_t (*spare_vectors)[4];  // allocated and freed, never used
    int32_t* brightness;          // + V3D_SHADE_SPARE
    int32_t* fog;                 // + V3D_SHADE_SPARE
    V3dFrame frame;
    int32_t extent[9];  // min x, max x, min y, max y, min z, max z, sizes
    V3dSubObject* sub_objects;
    int32_t sub_file_count;
    int32_t instance_count;
    V3dObject* parent;
    V3dObject* original;
    int32_t texture_capacity;  // entries of texture_points
};
