// The drawable records of a model group as the renderer's stages read them:
// faces, and the two vertex forms.
//
// A face is a node of its group's node list: it begins with the node header
// every node shares (link, flags, centre, camera-space centre, radius), which
// is the head of a WorldObject, so one list holds faces, placed sub-groups
// and region objects. A face's centre is `position` (group coordinates) and
// its camera-space centre `header_vector`, written by the transform pass.
// Nodes whose flags, read as unsigned, are FACE_OBJECT_NODE or more are
// objects, anything else a face.
#pragma once
#include <cstdint>

#include "gfx2d/texture.h"
#include "world/world_object.h"

// Node flags.
constexpr uint32_t FACE_VISIBLE = 0x0001;       // visible mark of the current frame
constexpr uint32_t FACE_SMOOTH = 0x0002;        // shaded per vertex
constexpr uint32_t FACE_TEXTURED = 0x0004;      // slot and coordinates follow the points
constexpr uint32_t FACE_DOUBLE_SIDED = 0x0008;  // kept from behind, lit reversed
constexpr uint32_t FACE_LIGHT = 0x0010;         // a light: no distance limit
constexpr uint32_t FACE_ANIMATED = 0x0020;      // a camera-facing square
constexpr uint32_t FACE_SCALED = 0x0040;        // scaled placement
constexpr uint32_t FACE_DYNAMIC = 0x0080;       // a dynamic object
constexpr uint32_t FACE_LINE = 0x0100;          // its edges are drawn as lines
constexpr uint32_t FACE_UNROTATED = 0x0200;     // placement without rotation
constexpr uint32_t FACE_FLAT_GROUND = 0x0800;   // all points at z = 0
constexpr uint32_t FACE_CLOSED = 0x1000;        // the last point repeats the first
constexpr uint32_t FACE_GROUND_FIRST = 0x2000;  // ground drawn first
constexpr uint32_t FACE_WRECK = 0x4000;         // shown only while destroyed
constexpr uint32_t FACE_OBJECT_NODE = 0x8000;   // this flag value or more: an object

// Where an animated face keeps its animation in the normal's place.
enum : int {
    FACE_ANIM_THIRD = 0,  // the animation's third value
    FACE_ANIM_PLAY_MODE = 1,
    FACE_ANIM_START_STEP = 2,
};

struct ModelFace : WorldObject {
    int16_t point_count;  // a closed face counts its repeated first point
    int16_t colour;       // palette colour; a light's high byte is its blink mask
    // The unit normal (x, y, z, 1.0 = 32768) in group axes; an animated face
    // keeps its animation's values here instead (FACE_ANIM_*).
    int16_t normal[3];
    int16_t shade;    // flat brightness, written by the transform pass
    int16_t* points;  // point_count indices into the group's vertex records
    // A textured face: its texture slot (1 = the group's first texture) and
    // one (u, v) pair of texels per point.
    int16_t texture_slot;
    int16_t* texture_coords;
};

inline bool node_is_object(const WorldObject* node) {
    return node->flags >= FACE_OBJECT_NODE;
}

// The material poly_draw reads: the low byte of the flags and the colour in
// the high half of the colour word.
inline FaceMaterial face_material(const ModelFace& face) {
    return FaceMaterial{uint8_t(face.flags & 0xFF), int32_t(uint32_t(uint16_t(face.colour)) << 16),
                        &face};
}

// A vertex as every drawable group holds it: coordinates shifted right by
// the group's vertex shift, the normal in bytes (127 = 1.0), and the smooth
// shade the transform pass leaves in it.
struct PackedVertex {
    int16_t x, y, z;
    int8_t nx, ny, nz;
    uint8_t shade;
};

// A vertex of the terrain mesh: full coordinates, the normal in bytes and a
// flag byte of the mesh builder's.
struct MeshVertex {
    int32_t x, y, z;
    int8_t nx, ny, nz;
    uint8_t flag;
};
