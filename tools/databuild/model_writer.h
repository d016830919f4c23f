// Writer of compiled model files (.3DC): a signature, a header text, the
// root group's size and the root group with its nodes, texture names and
// children (inline, or named ".3DC" files of their own).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/vector.h"

struct OlmGroup;

namespace databuild {

struct Model3dSpec;

struct GroupSpec;

struct ChildSpec {
    std::string name;                     // containing ".3DC": a separate file
    std::vector<GroupSpec> inline_group;  // one group for an inline child
};

struct GroupSpec {
    int32_t size_value = 0;  // the header's size (an object's radius x 32)
    uint16_t flags = 0;
    Vec3 origin{}, centre{};  // the group's origin and bounding-sphere centre
    std::vector<Vec3> vertices;
    std::vector<std::vector<uint8_t>> nodes;  // each node's bytes
    std::vector<std::string> texture_names;
    std::vector<ChildSpec> children;
    // Written instead of the computed size when not 0 (for damaged files).
    int32_t size_override = 0;
    // Written instead of the node count when not -1.
    int32_t node_count_override = -1;
};

// A face-like node: the 36 common bytes (link, flags, position, camera
// centre, radius in model units) and extra bytes after them.
std::vector<uint8_t> node_face(uint32_t flags, Vec3 position, int32_t radius,
                               std::vector<uint8_t> extra = {});
// An instance-marked node, a whole 104-byte object header: its flags get
// the instance mark, its group slot the child index, its index field the
// static-instance number.
std::vector<uint8_t> node_instance(uint32_t flags, Vec3 position, int32_t radius,
                                   int32_t child_index, uint16_t number);

// A face node as the renderer reads it, 32-bit slots for its pointers: the
// common bytes (radius in model units), point count 36, colour 38, the three
// 16-bit values (the normal) 40, shade 46 (0), the point indices from 48;
// a textured or animated face then its slot and a (u, v) pair per point, a
// textured one a zero word after them.
std::vector<uint8_t> node_model_face(uint32_t flags, Vec3 centre, int32_t radius, int16_t colour,
                                     const int16_t values[3], const std::vector<int16_t>& points,
                                     int16_t slot = 0, const std::vector<int16_t>& uv = {});

// A model as the model reader finished it, as a compiled group tree: the
// vertices (unpacked again: in model units), the faces and placements with
// their radii back in model units, the bounding sphere, the texture names,
// the sub-groups inline.
GroupSpec group_spec_of(const OlmGroup& tree);
// A model description written as a .3D file, read back by the model reader
// and written as a compiled model file: so both forms hold one model.
std::vector<uint8_t> model_build_from(const Model3dSpec& spec);
// The same as a group description, before it is written.
GroupSpec group_spec_from(const Model3dSpec& spec);

// The sample data's models as descriptions: a box whose bounding sphere has
// about this radius (model units), each side in its own colour from this
// one; and a ship, a long box with a smaller box (the sub-group "DECK",
// inline) placed on its top corner.
Model3dSpec sample_box_spec(int32_t size_value, int32_t colour);
Model3dSpec sample_ship_spec(int32_t size_value, int32_t colour);

// The file's bytes; the header text is dropped by the reader.
std::vector<uint8_t> model_build(const GroupSpec& root, const std::string& header_text = "OLM");

}  // namespace databuild
