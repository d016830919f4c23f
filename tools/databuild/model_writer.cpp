/*
 * Turns a tree of groups into the bytes of a compiled model file, and derives such trees from
 * model descriptions. A description is written as a .3D file in a scratch directory, read back by
 * the model reader, converted group by group and then serialised. A group's header, vertices,
 * nodes and texture names come before its children, which follow recursively. The node builders
 * return finished bytes that the group writer copies unchanged behind a length.
 */
#include "tools/databuild/model_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/record_image.h"
#include "scene/model_face.h"
#include "scene/olm_model.h"
#include "tools/databuild/byte_out.h"
#include "tools/databuild/model3d_writer.h"
#include "world/model_group.h"
#include "world/world_object.h"

namespace databuild {

namespace {

// Counts the header, 12 bytes per vertex, a 4-byte slot per child and the node bytes. The 2-byte
// lengths before the nodes, the texture names and the children's bodies are left out. Eight
// vertices, one child and two 56-byte nodes add 96 + 4 + 112 = 212 bytes to the header size.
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
    header.origin = g.origin;
    header.centre = g.centre;
    header.scale = 0x40000000;
    header.one = 1;
    uint8_t image[MODEL_GROUP_HEADER_SIZE];
    image_write(model_group_layout, &header, image);
    out.insert(out.end(), image, image + sizeof image);
    // A group of header size has no vertices, child slots or nodes to write. A size override equal
    // to the header size also leaves them out, while the header keeps its counts.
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
        // A child in a separate file, or one without a body, ends after its name. Otherwise its
        // size and group follow, the same pair model_build writes for the root.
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
    // This overwrites four bytes of the finished image, so it must come after world_object_write.
    put_le32(out.data() + 36, static_cast<uint32_t>(child_index));
    return out;
}

std::vector<uint8_t> node_model_face(uint32_t flags, Vec3 centre, int32_t radius, int16_t colour,
                                     const int16_t values[3], const std::vector<int16_t>& points,
                                     int16_t slot, const std::vector<int16_t>& uv) {
    std::vector<uint8_t> extra;
    put16(extra, static_cast<uint16_t>(points.size()));
    put16(extra, static_cast<uint16_t>(colour));
    for (int i = 0; i < 3; ++i) put16(extra, static_cast<uint16_t>(values[i]));
    put16(extra, 0);
    for (int16_t p : points) put16(extra, static_cast<uint16_t>(p));
    if (flags & (FACE_TEXTURED | FACE_ANIMATED)) {
        put16(extra, static_cast<uint16_t>(slot));
        // Each point gets one pair whatever the length of uv: missing values become 0 and surplus
        // ones are dropped. A textured face with 4 points takes 36 + 12 + 8 + 2 + 16 + 2 = 76
        // bytes.
        for (size_t i = 0; i < 2 * points.size(); ++i)
            put16(extra, static_cast<uint16_t>(i < uv.size() ? uv[i] : 0));
        if (flags & FACE_TEXTURED) put16(extra, 0);
    }
    return node_face(flags, centre, radius, extra);
}

GroupSpec group_spec_of(const OlmGroup& tree) {
    GroupSpec g;
    g.origin = tree.origin;
    g.centre = tree.centre;
    g.size_value = tree.radius;
    // With a shift of 3, a packed coordinate of 100 becomes 800; unpacked vertices pass unchanged.
    // The casts to uint32_t below keep the shift of negative coordinates well defined.
    const int shift = tree.packed ? tree.vertex_shift : 0;
    for (const OlmVertex& v : tree.vertices)
        g.vertices.push_back(Vec3{int32_t(uint32_t(v.x) << shift), int32_t(uint32_t(v.y) << shift),
                                  int32_t(uint32_t(v.z) << shift)});
    g.texture_names = tree.texture_names;
    for (const OlmNode& n : tree.nodes) {
        // The reader keeps node radii in world units; the file holds them
        // in model units.
        const int32_t radius = int32_t(uint32_t(n.radius) << 5);
        if (n.call) {
            WorldObject o{};
            o.flags = n.flags;
            o.position = n.centre;
            o.radius = radius;
            o.orientation = n.orientation;
            o.destruction = DESTRUCTION_INTACT;
            o.hit_points = 255;
            std::vector<uint8_t> bytes(WORLD_OBJECT_IMAGE_SIZE);
            world_object_write(o, bytes.data());
            put_le32(bytes.data() + 36, static_cast<uint32_t>(n.sub_index));
            g.nodes.push_back(bytes);
        } else {
            g.nodes.push_back(node_model_face(n.flags, n.centre, radius, n.colour, n.values,
                                              n.points, n.texture_slot, n.uv));
        }
    }
    // Children keep the order of tree.subs, because the placements above refer to them by index.
    for (const auto& sub : tree.subs) g.children.push_back({sub->name, {group_spec_of(*sub)}});
    return g;
}

std::vector<uint8_t> model_build_from(const Model3dSpec& spec) {
    return model_build(group_spec_from(spec));
}

GroupSpec group_spec_from(const Model3dSpec& spec) {
    // The reader reads files: the model goes through a scratch directory.
    std::string pattern = (std::filesystem::temp_directory_path() / "orbitane-3d-XXXXXX").string();
    // mkdtemp fills in the name in place, so it needs a writable buffer ending in a zero byte. If
    // it fails, the result is an empty group, which model_build_from still writes as a file.
    std::vector<char> dir(pattern.begin(), pattern.end());
    dir.push_back(0);
    if (!mkdtemp(dir.data())) return GroupSpec{};
    const std::string path = std::string(dir.data()) + "/MODEL.3D";
    std::vector<uint8_t> text = model3d_build(spec);
    {
        // The inner scope closes the stream, so its buffered bytes are written out before the
        // reader opens the file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(text.data()), std::streamsize(text.size()));
    }
    // The reader names files relative to the current directory.
    std::error_code ec;
    // The current directory is shared by the whole process, so it is saved here and set back
    // before the scratch directory is removed.
    const std::filesystem::path back = std::filesystem::current_path(ec);
    std::filesystem::current_path(dir.data(), ec);
    std::unique_ptr<OlmGroup> tree = olm_read_model("MODEL.3D");
    std::filesystem::current_path(back, ec);
    std::filesystem::remove_all(dir.data(), ec);
    return group_spec_of(*tree);
}

namespace {

// Eight corners (bit 0: +x, bit 1: +y, bit 2: +z) and six sides, each wound
// so that its normal by the reader's rule points into the box: the side a
// viewer outside sees.
void add_box(Model3dSpec& m, int32_t hx, int32_t hy, int32_t hz, int32_t colour) {
    // Indices are offset by the points already present, so a box can join a description that has
    // some. Corner 5 is binary 101, giving (+hx, -hy, +hz).
    const int32_t first = int32_t(m.points.size());
    for (int i = 0; i < 8; ++i)
        m.points.push_back({(i & 1) ? hx : -hx, (i & 2) ? hy : -hy, (i & 4) ? hz : -hz});
    const int32_t sides[6][4] = {{1, 5, 7, 3}, {0, 2, 6, 4}, {2, 3, 7, 6},
                                 {0, 4, 5, 1}, {4, 6, 7, 5}, {0, 1, 3, 2}};
    for (int s = 0; s < 6; ++s) {
        std::vector<int32_t> pts;
        for (int32_t p : sides[s]) pts.push_back(first + p);
        m.records.push_back(model3d_face(pts, colour + 4 * s));
    }
}

}  // namespace

Model3dSpec sample_box_spec(int32_t size_value, int32_t colour) {
    Model3dSpec m;
    m.version = 9;
    m.full_calls = true;
    // The factor approximates 1 / sqrt(3), the half edge of a cube whose corners lie at distance
    // 1. Size 1000 gives h = 577 and corners about 999 from the centre.
    const int32_t h = std::max<int32_t>(1, size_value * 577 / 1000);
    add_box(m, h, h, h, colour);
    return m;
}

Model3dSpec sample_ship_spec(int32_t size_value, int32_t colour) {
    Model3dSpec m;
    m.version = 9;
    m.full_calls = true;
    // The minimum of 4 keeps the hull's h / 4 from rounding down to 0. Size 400 gives half extents
    // of 200, 100 and 50 for the hull, and 50, 50 and 25 for the deck.
    const int32_t h = std::max<int32_t>(4, size_value / 2);
    add_box(m, h, h / 2, h / 4, colour);
    // Record 4 is the +z side only while the hull's box is the first thing added to the
    // description.
    m.records[4].name = "top*";  // smooth: its corners take vertex normals
    Model3dSpec deck;
    deck.version = 9;
    add_box(deck, h / 4, h / 4, h / 8, colour + 60);
    // The deck stands on the hull's top corner (point 7).
    m.records.push_back(model3d_call("DECK", 7));
    m.subs.push_back({"DECK", {deck}});
    return m;
}

std::vector<uint8_t> model_build(const GroupSpec& root, const std::string& header_text) {
    std::vector<uint8_t> out;
    put32(out, MODEL_FILE_SIGNATURE);
    put_text(out, header_text);
    // A size_override on the root reaches the file here, not in the group's header.
    put32(out, static_cast<uint32_t>(group_size(root)));
    put_group(out, root);
    return out;
}

}  // namespace databuild
