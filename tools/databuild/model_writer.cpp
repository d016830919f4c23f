#include "tools/databuild/model_writer.h"

#include "core/record_image.h"
#include "tools/databuild/byte_out.h"
#include "world/model_group.h"
#include "world/world_object.h"

namespace databuild {

namespace {

int32_t group_size(const GroupSpec& g) {
    if (g.size_override) return g.size_override;
    size_t size = MODEL_GROUP_HEADER_SIZE + 12 * g.vertices.size() + 4 * g.children.size();
    for (const auto& n : g.nodes) size += n.size();
    return static_cast<int32_t>(size);
}

void put_group(std::vector<uint8_t>& out, const GroupSpec& g) {
    ModelGroup header{};
    header.vertex_count = static_cast<int16_t>(g.vertices.size());
    header.object_count = static_cast<int16_t>(
        g.node_count_override >= 0 ? g.node_count_override : int32_t(g.nodes.size()));
    header.child_count = static_cast<int16_t>(g.children.size());
    header.texture_count = static_cast<int16_t>(g.texture_names.size());
    header.size = g.size_value;
    header.flags = g.flags;
    uint8_t image[MODEL_GROUP_HEADER_SIZE];
    image_write(model_group_layout, &header, image);
    out.insert(out.end(), image, image + sizeof image);
    bool has_block = group_size(g) != int32_t(MODEL_GROUP_HEADER_SIZE);
    if (has_block) {
        for (const Vec3& v : g.vertices) {
            put32(out, static_cast<uint32_t>(v.x));
            put32(out, static_cast<uint32_t>(v.y));
            put32(out, static_cast<uint32_t>(v.z));
        }
        for (size_t i = 0; i < g.children.size(); ++i) put32(out, 0);
        for (const auto& n : g.nodes) {
            put16(out, static_cast<uint16_t>(n.size()));
            out.insert(out.end(), n.begin(), n.end());
        }
    }
    for (const auto& t : g.texture_names) put_text(out, t);
    for (const ChildSpec& c : g.children) {
        put_text(out, c.name);
        if (c.name.find(".3DC") != std::string::npos || c.inline_group.empty()) continue;
        put32(out, static_cast<uint32_t>(group_size(c.inline_group[0])));
        put_group(out, c.inline_group[0]);
    }
}

}  // namespace

std::vector<uint8_t> node_face(uint32_t flags, Vec3 position, int32_t radius,
                               std::vector<uint8_t> extra) {
    std::vector<uint8_t> out;
    put32(out, 0);
    put32(out, flags);
    put32(out, static_cast<uint32_t>(position.x));
    put32(out, static_cast<uint32_t>(position.y));
    put32(out, static_cast<uint32_t>(position.z));
    for (int i = 0; i < 3; ++i) put32(out, 0);
    put32(out, static_cast<uint32_t>(radius));
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

std::vector<uint8_t> node_instance(uint32_t flags, Vec3 position, int32_t radius,
                                   int32_t child_index, uint16_t number) {
    WorldObject o{};
    o.flags = flags | OBJ_INSTANCE_MASK;
    o.position = position;
    o.radius = radius;
    matrix_identity(o.orientation);
    o.type_index = number;
    o.destruction = DESTRUCTION_INTACT;
    o.hit_points = 255;
    std::vector<uint8_t> out(WORLD_OBJECT_IMAGE_SIZE);
    world_object_write(o, out.data());
    put_le32(out.data() + 36, static_cast<uint32_t>(child_index));
    return out;
}

std::vector<uint8_t> model_build(const GroupSpec& root, const std::string& header_text) {
    std::vector<uint8_t> out;
    put32(out, MODEL_FILE_SIGNATURE);
    put_text(out, header_text);
    put32(out, static_cast<uint32_t>(group_size(root)));
    put_group(out, root);
    return out;
}

}  // namespace databuild
