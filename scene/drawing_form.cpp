/*
 * Converts groups from compiled model files into drawable records and computes normals.
 * group_make_drawable hands each group to make_one, which rebuilds the node list with ModelFace
 * records, widens the vertices into mesh_vertices, sums vertex normals over the new faces, packs
 * the vertices and then descends into inline children. Each step reads what the one before it left
 * in the group, so their order matters. The conversion keeps the face normals stored in the file;
 * group_face_normals is a separate entry that derives them from mesh_vertices.
 */
#include "scene/drawing_form.h"

#include <new>
#include <vector>

#include "core/fatal.h"
#include "core/fixed.h"
#include "platform/byte_order.h"
#include "scene/model_face.h"
#include "scene/pack.h"
#include "world/model_group.h"
#include "world/world_data.h"

namespace {

// The points a face goes round: a closed face's repeat of its first is not
// counted again.
int32_t open_points(const ModelFace& f) {
    // A closed quad holds five indices such as 0,1,2,3,0 and gives 4, so its first vertex is not
    // weighted twice in a normal sum.
    return (f.flags & FACE_CLOSED) ? f.point_count - 1 : f.point_count;
}

Vec3 full_at(const ModelGroup& g, int16_t index) {
    const MeshVertex& v = g.mesh_vertices[index];
    return Vec3{v.x, v.y, v.z};
}

// The cast is unchecked: a node below FACE_OBJECT_NODE must really be a ModelFace, so a compiled
// group has to pass through faces_from_nodes before it is walked here.
template <class F>
void each_face(ModelGroup* group, F f) {
    for (WorldObject* n = group->nodes; n; n = n->next)
        if (!node_is_object(n)) f(*static_cast<ModelFace*>(n));
}

template <class T>
T* new_array(size_t n) {
    // The trailing () zeroes the elements, and at least one is allocated, so a count of 0 still
    // yields a usable pointer.
    T* p = new (std::nothrow) T[n > 0 ? n : 1]();
    if (!p) alloc_failed("drawing_form", __LINE__);
    return p;
}

// The faces of one compiled group as ModelFace records, with their point
// indices and texture coordinates in one block.
void faces_from_nodes(ModelGroup& g, const char* file) {
    // The first pass checks every face node and counts the storage; the second copies without
    // checks and relies on both passes skipping the same nodes.
    size_t faces = 0, words = 0;
    for (int k = 0; k < g.object_count; ++k) {
        const GroupNode& node = g.node_records[k];
        if (object_has_instance_mark(&node)) continue;
        // The fixed part must be present before the point count inside it can be read.
        if (size_t(node.length) < FACE_NODE_POINTS) world_bad_file(file, "face node cut short");
        const int16_t count = le_s16(node.bytes + FACE_NODE_POINT_COUNT);
        if (count < 0) world_bad_file(file, "negative point count in a face");
        size_t need = FACE_NODE_POINTS + 2 * size_t(count);
        words += size_t(count);
        // A textured face adds a slot word and two coordinates per point: with 4 points it needs
        // 48 + 8 + 2 + 16 = 74 bytes and 12 words of the shared block.
        if (node.flags & (FACE_TEXTURED | FACE_ANIMATED)) {
            need += 2 + 4 * size_t(count);
            words += 2 * size_t(count);
        }
        if (size_t(node.length) < need) world_bad_file(file, "face node too short for its points");
        for (int i = 0; i < count; ++i) {
            const int16_t p = le_s16(node.bytes + FACE_NODE_POINTS + 2 * i);
            if (p < 0 || p >= g.vertex_count)
                world_bad_file(file, "face names a vertex the group does not have");
        }
        ++faces;
    }
    // Without faces the node list stays as it was read.
    if (faces == 0) return;
    g.face_records = new_array<ModelFace>(faces);
    g.face_indices = new_array<int16_t>(words);
    ModelFace* face = g.face_records;
    int16_t* data = g.face_indices;
    // The list is relinked in record order, each face node replaced by its ModelFace and marked
    // nodes kept in place, so the drawing order of the file survives.
    WorldObject** link = &g.nodes;
    for (int k = 0; k < g.object_count; ++k) {
        GroupNode& node = g.node_records[k];
        WorldObject* kept = &node;
        if (!object_has_instance_mark(&node)) {
            ModelFace& f = *face++;
            f.flags = node.flags;
            f.position = node.position;
            f.header_vector = node.header_vector;
            f.radius = node.radius;  // already in world units
            const uint8_t* b = node.bytes;
            f.point_count = le_s16(b + FACE_NODE_POINT_COUNT);
            f.colour = le_s16(b + FACE_NODE_COLOUR);
            for (int i = 0; i < 3; ++i) f.normal[i] = le_s16(b + FACE_NODE_NORMAL + 2 * i);
            f.shade = le_s16(b + FACE_NODE_SHADE);
            // points and texture_coords point into the one face_indices block, so they live only
            // as long as it does.
            f.points = data;
            for (int i = 0; i < f.point_count; ++i) *data++ = le_s16(b + FACE_NODE_POINTS + 2 * i);
            if (f.flags & (FACE_TEXTURED | FACE_ANIMATED)) {
                const uint8_t* t = b + FACE_NODE_POINTS + 2 * size_t(f.point_count);
                f.texture_slot = le_s16(t);
                f.texture_coords = data;
                for (int i = 0; i < 2 * f.point_count; ++i) *data++ = le_s16(t + 2 + 2 * i);
            }
            kept = &f;
        }
        *link = kept;
        link = &kept->next;
    }
    *link = nullptr;
}

void make_one(ModelGroup& g, const char* file) {
    faces_from_nodes(g, file);
    const size_t count = g.vertex_count > 0 ? size_t(g.vertex_count) : 0;
    g.mesh_vertices = new_array<MeshVertex>(count);
    // Without source vertices the zeroed records stay as they are.
    for (size_t i = 0; i < count && g.vertices; ++i)
        g.mesh_vertices[i] =
            MeshVertex{g.vertices[i].x, g.vertices[i].y, g.vertices[i].z, 0, 0, 0, 0};
    // Needs both the face list and mesh_vertices from above, and must come before packing so that
    // the packed vertices can take the normals.
    group_vertex_normals(&g);
    pack_vertices(&g);
    g.flags |= 0x0080;
    g.one = 1;
    // A missing child_is_file array means that every child is inline.
    for (int i = 0; i < g.child_count; ++i)
        if (g.children[i] && !(g.child_is_file && g.child_is_file[i]))
            make_one(*g.children[i], file);
}

}  // namespace

void group_face_normals(ModelGroup* group) {
    if (!group) return;
    each_face(group, [&](ModelFace& f) {
        // The count test keeps a single point, which is trivially its own last point, from passing
        // as closed.
        if (f.point_count > 1 && f.points[f.point_count - 1] == f.points[0]) f.flags |= FACE_CLOSED;
        if (f.point_count < 3 || !(f.flags & FACE_CLOSED)) {
            f.flags |= FACE_LINE;
            return;
        }
        // An animated face keeps its animation where the normal would be.
        if ((f.flags & FACE_ANIMATED) || !group->mesh_vertices) return;
        // Only the first three points decide the normal; later points are not checked for lying in
        // the same plane.
        const Vec3 a =
            vec3_unit30(vec3_minus(full_at(*group, f.points[1]), full_at(*group, f.points[0])));
        const Vec3 b =
            vec3_unit30(vec3_minus(full_at(*group, f.points[2]), full_at(*group, f.points[1])));
        const Vec3 n = vec3_unit30(vec3_cross30(a, b));
        f.normal[0] = int16_t(n.x >> 15);
        f.normal[1] = int16_t(n.y >> 15);
        f.normal[2] = int16_t(n.z >> 15);
    });
}

void group_vertex_normals(ModelGroup* group) {
    if (!group || !group->mesh_vertices || group->vertex_count <= 0) return;
    const size_t count = size_t(group->vertex_count);
    std::vector<int64_t> sum(count * 3, 0);
    each_face(group, [&](const ModelFace& f) {
        // An animated face holds animation values in normal, which would corrupt the sum.
        if (!(f.flags & FACE_SMOOTH) || (f.flags & FACE_ANIMATED) || !f.points) return;
        for (int32_t i = 0; i < open_points(f); ++i) {
            const size_t v = size_t(f.points[i]);
            // A negative index becomes a huge size_t, so this one test rejects both ends of the
            // range.
            if (v >= count) continue;
            for (int k = 0; k < 3; ++k) sum[v * 3 + k] += f.normal[k];
        }
    });
    for (size_t v = 0; v < count; ++v) {
        MeshVertex& m = group->mesh_vertices[v];
        // Cleared first, so a vertex whose sum is too short does not keep a normal from an earlier
        // call.
        m.nx = m.ny = m.nz = 0;
        m.flag = 0;
        // At most 32767 faces of 16-bit normals: the sums fit 32 bits.
        const Vec3 s{int32_t(sum[v * 3]), int32_t(sum[v * 3 + 1]), int32_t(sum[v * 3 + 2])};
        if (vec_length(s.x, s.y, s.z) < 10) continue;
        const Vec3 n = vec3_unit30(s);
        m.nx = int8_t(n.x >> 23);
        m.ny = int8_t(n.y >> 23);
        m.nz = int8_t(n.z >> 23);
    }
}

void group_make_drawable(ModelGroup* group, const char* file_name) {
    if (group) make_one(*group, file_name ? file_name : "");
}
