// Writer of compiled model files (.3DC): a signature, a header text, the
// root group's size and the root group with its nodes, texture names and
// children (inline, or named ".3DC" files of their own).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/vector.h"

namespace databuild {

struct GroupSpec;

struct ChildSpec {
    std::string name;                     // containing ".3DC": a separate file
    std::vector<GroupSpec> inline_group;  // one group for an inline child
};

struct GroupSpec {
    int32_t size_value = 0;  // the header's size (an object's radius x 32)
    uint16_t flags = 0;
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

// The file's bytes; the header text is dropped by the reader.
std::vector<uint8_t> model_build(const GroupSpec& root, const std::string& header_text = "OLM");

}  // namespace databuild
