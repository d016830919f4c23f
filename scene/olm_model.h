// The model editor's .3D files as the reader holds them before they become
// drawable groups: a tree of groups with 32-bit vertices, faces, group
// calls and, after the shape pass, placement records.
//
// .3D file (little-endian). A number N is 2 bytes in versions 7 and 8 and 4
// bytes from version 9, of which only the low 16 bits count (signed); a
// string S is a number L and L + 1 bytes (text and zero); a byte B is
// skipped.
//   magic 0x0B6AD3D6, version (u16, 7 or more), units N, S, S, root body.
// Body: B; origin (3 x int32); V (N); V vertices (3 x int32); R (N); R
//   records; G (N); G sub-groups, each a name S and then, from version 8,
//   for a name ending in ".3D", the file of that name, else a body.
// Record: point count P (N). P != 0 is a face: S name, N, N colour, N, P
//   point indices (versions 7 to 9); S name, N, N colour, S texture, N, N,
//   then P x (index, u, v) (from version 10). P = 0 is a group call: S name,
//   N N N, B, N position vertex, N N N, B B B B, N N N scale exponents,
//   N N N angles in degrees, N, S called group.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/vector.h"

constexpr uint32_t OLM_MAGIC = 0x0B6AD3D6;
constexpr int32_t OLM_NAME_MAX = 99;

// Face and call flags.
constexpr uint32_t OLM_SMOOTH = 0x0002;    // '*': takes part in vertex normals
constexpr uint32_t OLM_TEXTURED = 0x0004;  // has a texture name
constexpr uint32_t OLM_EQUALS = 0x0008;    // '='
constexpr uint32_t OLM_LIGHT = 0x0010;     // "strobe" with a parameter
constexpr uint32_t OLM_ANIMATED = 0x0020;  // with 0x0004 and 0x0008: 0x002C
constexpr uint32_t OLM_BANG = 0x0040;      // '!'; on a call: it scales
constexpr uint32_t OLM_LINE = 0x0100;      // '+', belts, rings, open faces
constexpr uint32_t OLM_PLAIN_CALL = 0x0200;
constexpr uint32_t OLM_PATCH = 0x0400;
constexpr uint32_t OLM_FLAT_GROUND = 0x0800;
constexpr uint32_t OLM_CLOSED = 0x1000;
constexpr uint32_t OLM_GROUND_FIRST = 0x2000;  // '^'
constexpr uint32_t OLM_WRECK = 0x4000;         // '@'
constexpr uint32_t OLM_CALL_BITS = 0xFFFF8000;

struct OlmVertex {
    int32_t x, y, z;
    int8_t normal[3];
};

struct OlmNode {
    bool call = false;  // a group call (a placement record after the shape pass)
    uint32_t flags = 0;
    Vec3 centre{};
    int32_t radius = 0;
    // A face.
    int16_t colour = 0;
    int16_t values[3] = {};  // the unit normal (32768 = 1.0), or an animation's values
    std::vector<int16_t> points;
    int16_t texture_slot = 0;  // 1-based; 0 on an animated face
    std::vector<int16_t> uv;   // u, v per point (textured and animated faces)
    // A group call.
    Vec3 position{};
    std::string called;
    int16_t scale[3] = {}, angle[3] = {};
    int16_t sub_index = 0;
    Matrix34 orientation{};  // the placement, after the shape pass
};

struct OlmGroup {
    std::string name;
    Vec3 origin{};
    std::vector<OlmVertex> vertices;
    std::vector<OlmNode> nodes;
    std::vector<std::unique_ptr<OlmGroup>> subs;
    std::vector<std::string> texture_names;
    Vec3 centre{};
    int32_t radius = 0;
    int16_t scale_mode = 0;
    bool from_file = false;  // read from a referenced file
    // After packing: coordinates shifted right by this, kept in 16 bits.
    bool packed = false;
    int16_t vertex_shift = 0;
};

// The reader's state for one read.
extern char olm_current_file[OLM_NAME_MAX + 1];
extern uint16_t olm_version;

// The whole reading of a file into a finished tree: read (with referenced
// files), link, shape and pack. Every failure ends the program.
std::unique_ptr<OlmGroup> olm_read_model(const char* file_name);

// The steps, for tests.
int32_t olm_texture_slot(OlmGroup& group, const std::string& name);
void olm_compact_vertices(OlmGroup& group);
void olm_scale_group(OlmGroup& group, double factor);
