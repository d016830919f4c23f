/*
 * Keeps a square grid of ground triangles centred on the viewer's cell and hangs the surface
 * objects of those cells into its face list. pteBuildMesh does nothing until the viewer enters
 * another cell, the radius changes or a refresh is asked for. It then reallocates if needed, sets
 * heights and normals, moves mesh_origin, and lets pteFillMeshWindow texture the faces and place
 * the objects. That order matters: refill_faces drops the old instances and sets the face centres,
 * and the placing step reads both those centres and mesh_origin. Faces belong to the arrays here,
 * while instances belong to surface nodes or to the region.
 */
#include "pte/terrain_mesh.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/fixed.h"
#include "flight/contacts.h"
#include "pte/pte_files.h"
#include "pte/pte_game.h"
#include "pte/pte_view.h"
#include "pte/surface_node.h"
#include "scene/model_face.h"
#include "world/dynobject.h"
#include "world/model_group.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/region.h"

ModelGroup* terrain_mesh = nullptr;
Vec3 mesh_origin = {0, 0, 0};
// Both distances start near the int32 limit, so nothing is hazed until pteBuildMesh derives them
// from the mesh radius.
int32_t haze_start = 0x3FFF0000;
int32_t haze_end = 0x3FFFFFFF;
ModelFace* terrain_faces = nullptr;
int32_t (*terrain_normals)[3] = nullptr;

namespace {

constexpr int32_t CELL = 25000;            // game units of a cell
constexpr int32_t HEIGHT_STEP = 390;       // game units of a height step in the mesh
// Half of 25000 x sqrt(2) is 17677.7, rounded up so that the circle reaches the corners.
constexpr int32_t FLAT_RADIUS = 17678;     // half a cell's diagonal
constexpr uint32_t FACE_FLAGS = 0x1006;    // closed, textured, smooth
constexpr uint8_t VERTEX_REFRESHED = 1;    // bit 0
constexpr uint8_t VERTEX_IN_DISC = 2;      // bit 1
constexpr uint8_t VERTEX_FACE_USED = 4;    // bit 2
constexpr int32_t CORNER_OFFSET = 400000;  // half a cell, x 32
constexpr char MESH_NAME[] = "terrain";

// The mesh state between frames.
int32_t previous_cx = -200, previous_cy = -200;
int32_t previous_radius = -1;
bool rebuild = true;
int32_t mesh_side = 0;  // W = 2R + 1
int32_t face_count = 0;
// A triangle takes four entries because its first point is repeated at the end to close the
// outline.
int16_t* face_points = nullptr;  // four a face
int16_t* face_coords = nullptr;  // eight a face
char mesh_name[sizeof MESH_NAME];

// Codes 0 to 15 all lie at level 0; 16 gives step 1 and 255 gives step 240, which is 93600 game
// units in the mesh.
int32_t height_step(uint8_t code) {
    return code > 15 ? code - 15 : 0;
}

int32_t clamp_cell(int32_t v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// The nearest cell inside the map: the window may reach one cell past it.
int32_t map_cell(int32_t x, int32_t y) {
    return clamp_cell(y) * 256 + clamp_cell(x);
}

// An orderly shutdown, the text on the error stream and exit code 1 (a
// failure, not the success code 0 that was once given here).
[[noreturn]] void mesh_exit(const char* text) {
    game_shutdown();
    std::fputs(text, stderr);
    shutdown_and_exit(1);
}

// The face list is cut as well, because nodes points into the deleted face array. Instances linked
// into that list are not deleted here; their nodes or the region hold them.
void free_arrays() {
    delete[] terrain_faces;
    terrain_faces = nullptr;
    delete[] face_points;
    face_points = nullptr;
    delete[] face_coords;
    face_coords = nullptr;
    delete[] terrain_normals;
    terrain_normals = nullptr;
    if (terrain_mesh) {
        delete[] terrain_mesh->mesh_vertices;
        terrain_mesh->mesh_vertices = nullptr;
        terrain_mesh->nodes = nullptr;
    }
    face_count = 0;
}

// The elements are value-initialised, so new arrays start at zero. The caller passes its own line
// number for the failure report.
template <class T>
T* allocate(size_t n, int line) {
    T* p = new (std::nothrow) T[n]{};
    if (!p) alloc_failed("pte", line);
    return p;
}

// Links the faces that are drawn in array order.
void link_faces(ModelGroup* mesh) {
    WorldObject** tail = &mesh->nodes;
    for (int32_t i = 0; i < face_count; ++i) {
        if (terrain_faces[i].point_count == 0) continue;
        *tail = &terrain_faces[i];
        tail = &terrain_faces[i].next;
    }
    *tail = nullptr;
}

// For r = 1 this gives w = 3, with 9 vertices and 8 faces. The counts are stored in 16 bits, which
// holds up to r = 63 (31752 faces); r = 64 would need 32768.
void allocate_mesh(ModelGroup* mesh, int32_t r) {
    free_arrays();
    const int32_t w = 2 * r + 1;
    mesh_side = w;
    face_count = (w - 1) * (w - 1) * 2;
    mesh->vertex_count = int16_t(w * w);
    mesh->object_count = int16_t(face_count);
    mesh->child_count = 0;
    mesh->texture_count = 0;
    std::memcpy(mesh_name, MESH_NAME, sizeof MESH_NAME);
    mesh->name = mesh_name;
    mesh->origin = {0, 0, 0};
    mesh->size = 0x3FFF0000;
    mesh->scale = 0x40000000;
    mesh->one = 1;
    mesh->vertex_shift = 0;
    terrain_normals = allocate<int32_t[3]>(size_t(w * w), __LINE__);
    terrain_faces = allocate<ModelFace>(size_t(face_count), __LINE__);
    face_points = allocate<int16_t>(size_t(face_count) * 4, __LINE__);
    face_coords = allocate<int16_t>(size_t(face_count) * 8, __LINE__);
    MeshVertex* v = allocate<MeshVertex>(size_t(w * w), __LINE__);
    mesh->mesh_vertices = v;
    for (int32_t i = -r; i <= r; ++i)
        for (int32_t j = -r; j <= r; ++j) {
            MeshVertex& m = v[(i + r) * w + (j + r)];
            m.x = j * CELL;
            m.y = i * CELL;
            m.z = 0;
            // The flag is only needed while the faces are set up below. pteBuildMesh clears it on
            // each refill, and the disc lives on in the faces' point counts.
            m.flag = vec_length(m.x, m.y, 0) <= r * CELL ? VERTEX_IN_DISC : 0;
        }
    // Texture x and y for each point, kept one pixel or more inside the 64 x 64 image. The shared
    // diagonal has the same coordinates in both triangles, so one image runs across the whole
    // cell.
    static const int16_t coords[2][8] = {{62, 62, 1, 1, 1, 62, 62, 62},
                                         {1, 1, 62, 62, 62, 1, 1, 1}};
    for (int32_t i = 0; i < w - 1; ++i)
        for (int32_t j = 0; j < w - 1; ++j) {
            const int32_t vi = i * w + j;
            // Both triangles start with the two ends of the cell's diagonal, on which refill_faces
            // relies for the centre height. They are wound so that the cross product of their
            // first two edges points to -z, like the flat normal set below.
            const int32_t points[2][4] = {{vi + w + 1, vi, vi + w, vi + w + 1},
                                          {vi, vi + w + 1, vi + 1, vi}};
            for (int k = 0; k < 2; ++k) {
                // pteFillMeshWindow finds a cell's faces with this same formula, so the two must
                // change together.
                const int32_t n = (i * (w - 1) + j) * 2 + k;
                ModelFace& f = terrain_faces[n];
                f.flags = FACE_FLAGS;
                f.points = face_points + n * 4;
                f.texture_coords = face_coords + n * 8;
                bool in_disc = false;
                for (int p = 0; p < 4; ++p) {
                    f.points[p] = int16_t(points[k][p]);
                    if (p < 3 && (v[points[k][p]].flag & VERTEX_IN_DISC)) in_disc = true;
                }
                std::memcpy(f.texture_coords, coords[k], sizeof coords[k]);
                // One corner inside the disc is enough to draw the triangle. A count of 0 keeps it
                // out of the list and makes pteFillMeshWindow skip it.
                f.point_count = in_disc ? 4 : 0;
                f.normal[0] = f.normal[1] = 0;
                f.normal[2] = -32767;
                // The diagonal's midpoint in mesh units x 32: half the sum times 32 is 16 times
                // the sum. A cell from 0 to 25000 has its centre at 400000.
                f.position = {16 * (v[vi].x + v[vi + w + 1].x), 16 * (v[vi].y + v[vi + w + 1].y),
                              0};
                f.radius = FLAT_RADIUS;
            }
        }
    link_faces(mesh);
}

Vec3 vertex_vector(const MeshVertex& a, const MeshVertex& b) {
    return {b.x - a.x, b.y - a.y, b.z - a.z};
}

// Heights, normals, centres and radii; the instances of the last fill
// leave the face list.
void refill_faces(ModelGroup* mesh) {
    MeshVertex* v = mesh->mesh_vertices;
    WorldObject* n = mesh->nodes;
    while (n) {
        // Only the head of the list can fail here, since instances are stepped over before n moves
        // on. Instances are spliced in behind a face, so the head has to be a face.
        if (node_is_object(n)) mesh_exit("PTE mesh is corrupt\n");
        ModelFace* f = static_cast<ModelFace*>(n);
        MeshVertex& p0 = v[f->points[0]];
        MeshVertex& p1 = v[f->points[1]];
        MeshVertex& p2 = v[f->points[2]];
        p0.flag |= VERTEX_FACE_USED;
        p1.flag |= VERTEX_FACE_USED;
        p2.flag |= VERTEX_FACE_USED;
        const Vec3 u = vec3_unit30(
            vec3_cross30(vec3_unit30(vertex_vector(p0, p1)), vec3_unit30(vertex_vector(p1, p2))));
        // From 2.30 to 1.15: -1.0 is -(1 << 30) and becomes -32768.
        f->normal[0] = int16_t(u.x >> 15);
        f->normal[1] = int16_t(u.y >> 15);
        f->normal[2] = int16_t(u.z >> 15);
        // Each drawn face adds its unit normal to its three corners, so faces count equally
        // whatever their area. pteBuildMesh zeroes the sums beforehand and normalises them
        // afterwards.
        for (int k = 0; k < 3; ++k) {
            int32_t* acc[3] = {terrain_normals[f->points[0]], terrain_normals[f->points[1]],
                               terrain_normals[f->points[2]]};
            for (int32_t* a : acc) a[k] += f->normal[k];
        }
        // Points 0 and 1 are the diagonal's ends in both triangles, so the two faces of a cell get
        // the same centre height. Objects placed on the cell stand at it.
        f->position.z = 16 * (p0.z + p1.z);
        int32_t lo = p0.z, hi = p0.z;
        for (int32_t z : {p1.z, p2.z}) {
            if (z < lo) lo = z;
            if (z > hi) hi = z;
        }
        const int32_t d = hi - lo;
        // The radius grows only when the corners differ by more than a cell's width, that is from
        // 65 height steps on: d = 25350 gives about 21750 instead of 17678.
        f->radius = d > CELL ? vec_length(CELL / 2, CELL / 2, (d >> 1) + 1) : FLAT_RADIUS;
        // Unlinks the instances behind this face without deleting them; pteFillMeshWindow splices
        // in those that are still wanted.
        WorldObject* next = f->next;
        while (next && node_is_object(next)) next = next->next;
        f->next = next;
        n = next;
    }
}

WorldObject make_placement(ModelGroup* model, int32_t type, Region* region, const pteObject* p) {
    WorldObject f{};
    f.flags = OBJ_INSTANCE_MASK;
    f.group = model;
    f.radius = model->size >> 5;
    // 16.16 axes into 2.30; a damaged file's axis beyond 2.0 saturates.
    auto axis = [](int32_t v) {
        const int64_t s = int64_t(v) * (1 << 14);
        return int32_t(s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : s);
    };
    const int32_t* axes[3] = {p->frame.axis_x, p->frame.axis_y, p->frame.axis_z};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) f.orientation.m[r][c] = axis(axes[c][r]);
    f.type_index = uint16_t(type);
    f.destruction = DESTRUCTION_INTACT;
    f.hit_points = 255;
    f.region = region;
    f.race = 1;
    f.role = 0;
    return f;
}

bool dynamic_type(int32_t index) {
    return index >= 0 && index < object_type_count && object_types[index].flags != 0;
}

// Makes one of two kinds. A type with flags becomes a dynamic object in the region's list, and
// SURFACE_NODE_SHARED marks the node so that the object is not spliced into the mesh. Otherwise a
// static instance is allocated, which the caller links and positions.
WorldObject* make_instance(Region* region, SurfaceNode* node, const WorldObject& placement,
                           const WorldObject& element, int32_t sub_object, const pteObject* p) {
    if (dynamic_type(element.type_index)) {
        node->flags |= SURFACE_NODE_SHARED;
        DynObject* o = dynamic_alloc();
        dynamic_init(o, region, element.type_index, nullptr);
        o->orientation = element.orientation;
        region_add_object(region, o, nullptr);
        o->race = uint8_t(p->race);
        log_printf(1, "%s created on surface \n", object_display_name(o));
        return o;
    }
    WorldObject* s = new (std::nothrow) WorldObject{};
    if (!s) alloc_failed("pte", __LINE__);
    s->flags = OBJ_INSTANCE_MASK;
    s->group = element.group;
    s->radius = element.group ? element.group->size >> 5 : 0;
    // A whole model takes the placement's turn (a zero rotation would
    // collapse it to a point); a part's is set below.
    if (sub_object == 0) s->orientation = placement.orientation;
    s->type_index = element.type_index;
    s->destruction = DESTRUCTION_INTACT;
    s->hit_points = 255;
    s->region = region;
    s->race = uint8_t(p->race);
    s->role = placement.role;
    s->disabled = 0;
    return s;
}

// The position is held twice, in the vector and in the matrix's fourth column, and both have to
// agree.
void set_translation(WorldObject* o, const Vec3& p) {
    o->position = p;
    o->orientation.m[0][3] = p.x;
    o->orientation.m[1][3] = p.y;
    o->orientation.m[2][3] = p.z;
}

}  // namespace

// Does not unlink the payload. An instance still in the face list must be taken out first, with
// pte_mesh_remove_instance or pte_mesh_unsplice, or the list would point at freed memory.
void surface_payload_free(WorldObject* payload) {
    delete payload;
}

int32_t pte_mesh_radius() {
    return previous_radius < 0 ? 0 : previous_radius;
}

void pte_mesh_unsplice() {
    surface_objects = nullptr;
    if (terrain_mesh && terrain_faces) link_faces(terrain_mesh);
}

// Searches the list from its head and does nothing if the instance is not in it. The instance's
// node stays in surface_objects.
void pte_mesh_remove_instance(WorldObject* instance) {
    if (!terrain_mesh) return;
    for (WorldObject** link = &terrain_mesh->nodes; *link; link = &(*link)->next)
        if (*link == instance) {
            *link = instance->next;
            instance->next = nullptr;
            return;
        }
}

void pte_mesh_free() {
    // free_arrays reaches the vertices through terrain_mesh, so it has to run before the group is
    // deleted.
    free_arrays();
    delete terrain_mesh;
    terrain_mesh = nullptr;
    surface_objects = nullptr;
    previous_cx = previous_cy = -200;
    previous_radius = -1;
    rebuild = true;
    mesh_side = 0;
}

void pteBuildMesh(const uint8_t* heights, ModelGroup* mesh, int32_t distance, int32_t refresh) {
    if (!mesh) return;
    // A cell is 8 local units, or 1 << 19 in 16.16. A distance of 40 units gives 5 + 1 = 6 cells.
    const int32_t r = (distance >> 19) + 1;
    if (r != previous_radius) rebuild = true;
    previous_radius = r;
    // The shift rounds down, so a position just below zero falls in cell -1 and not in cell 0.
    const int32_t cx = pte_view.position[0] >> 19, cy = pte_view.position[1] >> 19;
    if (cx == previous_cx && cy == previous_cy && !refresh && !rebuild) return;
    previous_cx = cx;
    previous_cy = cy;
    const int32_t x0 = cx - r, y0 = cy - r, x1 = cx + r, y1 = cy + r;
    if (rebuild) {
        rebuild = false;
        allocate_mesh(mesh, r);
    }
    const int32_t w = mesh_side;
    MeshVertex* v = mesh->mesh_vertices;
    for (int32_t i = 0; i < w * w; ++i) v[i].flag = 0;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            MeshVertex& m = v[(y - y0) * w + (x - x0)];
            // Without a height layer the ground is flat. Vertices beyond the map's edge repeat the
            // height of the nearest cell inside.
            m.z = heights ? height_step(heights[map_cell(x, y)]) * HEIGHT_STEP : 0;
            m.nx = m.ny = 0;
            // -127, pointing to -z like a flat face. Vertices that no drawn face uses keep this
            // value, because the normalising loop below skips them.
            m.nz = int8_t(0x81);
            m.flag = VERTEX_REFRESHED;
        }
    std::memset(terrain_normals, 0, sizeof(int32_t[3]) * size_t(w * w));
    refill_faces(mesh);
    for (int32_t i = 0; i < w * w; ++i) {
        if (!(v[i].flag & VERTEX_FACE_USED)) continue;
        Vec3 n;
        vec_normalize30(n, terrain_normals[i][0], terrain_normals[i][1], terrain_normals[i][2]);
        v[i].nx = int8_t(n.x >> 23);
        v[i].ny = int8_t(n.y >> 23);
        v[i].nz = int8_t(n.z >> 23);
    }
    // The game's x runs against the terrain's y, and the game's y along the terrain's x. The
    // factor 100 / 32 turns surface units into game units: 8000 of them make one cell of 25000.
    mesh_origin = {-(fix_muldiv(surface_origin[1] - pte_half_size, 100, 32) + cy * CELL),
                   fix_muldiv(surface_origin[0] - pte_half_size, 100, 32) + cx * CELL, 0};
    pteFillMeshWindow(x0, y0, x1, y1);
    // The haze is complete at the disc's radius and starts half a cell nearer. For r = 6 that is
    // 150000 and 137500.
    haze_end = r * CELL;
    haze_start = haze_end - CELL / 2;
}

// Expects a face list without instances, as refill_faces leaves it; splicing in an instance that
// is already there could link it to itself. x0 and y0 must be the mesh's corner cell, since faces
// are addressed from there. Without a valid entered region, only texture and colour are set.
void pteFillMeshWindow(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    surface_objects = nullptr;
    Region* region = pte_entered_region >= 0 && pte_entered_region < region_count
                         ? &region_table[pte_entered_region]
                         : nullptr;
    const int32_t cells = mesh_side - 1;
    // Each face is addressed by its cell's place in the mesh; cells outside
    // the map take the nearest one inside for texture and colour, and place
    // no objects.
    for (int32_t r = 0; r < cells && r < y1 - y0; ++r)
        for (int32_t q = 0; q < cells && q < x1 - x0; ++q) {
            const int32_t x = x0 + q, y = y0 + r;
            const int32_t cell = map_cell(x, y);
            const bool inside = x >= 0 && x < 256 && y >= 0 && y < 256;
            for (int k = 0; k < 2; ++k) {
                ModelFace& f = terrain_faces[(r * cells + q) * 2 + k];
                if (f.point_count == 0) continue;
                f.texture_slot = int16_t(pte_layer2[cell]);
                f.colour = pte_layer3[cell];
                // Only the second triangle carries the objects, so that a cell places them once.
                // If the disc cuts that triangle away, the cell places none.
                if (k == 1 && region && inside) ptePlaceCellObjects(region, &f, pte_cells[cell]);
            }
        }
    contact_count = -1;
}

void ptePlaceCellObjects(Region* region, ModelFace* face, const pteObject* chain) {
    for (const pteObject* p = chain; p; p = p->next) {
        char model_name[16];
        std::snprintf(model_name, sizeof model_name, "%s.3DC", p->name);
        int32_t t = 0;
        // The type is found by its model file name, the object's name plus ".3DC". A name that is
        // not in the table ends the program.
        while (t < object_type_count && !(type_names[t].model_name &&
                                          std::strcmp(type_names[t].model_name, model_name) == 0))
            ++t;
        if (t == object_type_count) {
            char text[64];
            std::snprintf(text, sizeof text, "PTE reference to unknown object: %s\n", model_name);
            mesh_exit(text);
        }
        ModelGroup* model = group_find_or_load(type_names[t].model_name);
        if (!model) continue;  // a model that cannot be loaded shows nothing
        WorldObject f = make_placement(model, t, region, p);
        set_translation(&f, pteObjectBasePosition(face, p));
        // A model that contains objects is placed part by part, numbered from 1 in list order; any
        // other is placed whole as 0. These numbers are half of the key for finding the nodes
        // again, so the order must stay stable.
        int32_t k = 0;
        for (WorldObject* n = model->nodes; n; n = n->next)
            if (node_is_object(n)) ptePlaceSurfaceInstance(region, p->id, ++k, f, *n, face, p);
        if (k == 0) ptePlaceSurfaceInstance(region, p->id, 0, f, f, face, p);
    }
}

Vec3 pteObjectBasePosition(const ModelFace* face, const pteObject* p) {
    // Half a cell back from the centre is the cell's corner: a centre at -400000 gives -800000,
    // which is -25000 x 32. With a face, p is not read.
    if (face)
        return {face->position.x - CORNER_OFFSET, face->position.y - CORNER_OFFSET,
                face->position.z};
    return {fix_muldiv(p->frame.position[0] - pte_view.position[0], 100000, 65536),
            fix_muldiv(p->frame.position[1] - pte_view.position[1], 100000, 65536),
            fix_muldiv(p->frame.position[2], 100000, 65536) + 1};
}

SurfaceNode* pteFindSurfaceNode(Region* region, int32_t id, int32_t sub_object) {
    for (SurfaceNode* n = region->surface_nodes; n; n = n->next)
        if (n->object_id == id && n->sub_object == sub_object) return n;
    return nullptr;
}

// Finds or makes the node for (id, k), then positions its instance. Later fills reuse the same
// node and instance, so an object keeps its state while the mesh moves with the viewer.
void ptePlaceSurfaceInstance(Region* region, int32_t id, int32_t k, const WorldObject& placement,
                             const WorldObject& element, ModelFace* face, const pteObject* p) {
    SurfaceNode* node = pteFindSurfaceNode(region, id, k);
    if (node) {
        node->last_seen = pte_game_minute;
        // A dynamic object is positioned once. Placing it again would pull it back to its starting
        // point on each refill.
        if (node->flags & SURFACE_NODE_PLACED) return;
        // A node without its instance: gone for good when the world removed
        // it, made again when a save game kept only the node.
        if (!node->payload) {
            if (!(node->flags & SURFACE_NODE_HAS_PAYLOAD)) return;
            node->payload = make_instance(region, node, placement, element, k, p);
            node->payload->static_link = node;
        }
    } else {
        node = new (std::nothrow) SurfaceNode{};
        if (!node) alloc_failed("pte", __LINE__);
        node->last_seen = pte_game_minute;
        node->flags = SURFACE_NODE_CREATED | SURFACE_NODE_HAS_PAYLOAD;
        node->object_id = id;
        node->sub_object = k;
        region_push_node(&region->surface_nodes, node);
        node->payload = make_instance(region, node, placement, element, k, p);
        node->payload->static_link = node;
    }
    WorldObject* o = node->payload;
    Vec3 position = placement.position;
    // A part's turn and offset are given within the model, so both go through the placement's
    // turn. They are computed afresh from the element, so repeated fills do not add up. A whole
    // model already has its turn from make_instance.
    if (k != 0) {
        mat_concat(o->orientation, element.orientation, placement.orientation);
        Vec3 turned;
        mat_mul_vec(turned, element.orientation.m[0][3], element.orientation.m[1][3],
                    element.orientation.m[2][3], placement.orientation);
        position = {position.x + turned.x, position.y + turned.y, position.z + turned.z};
    }
    // Back from mesh units x 32 to game units with the quarter turn: 800000 along the mesh's x is
    // 25000 along the game's y.
    node->position = {mesh_origin.x - (position.y >> 5), mesh_origin.y + (position.x >> 5),
                      mesh_origin.z + (position.z >> 5)};
    if (node->flags & SURFACE_NODE_SHARED) {
        // Dynamic objects get the game position, while static ones below keep mesh units x 32,
        // because they are drawn as part of the mesh.
        set_translation(o, node->position);
        node->flags |= SURFACE_NODE_PLACED;
        return;
    }
    set_translation(o, position);
    // Goes in directly behind its face, so face must not be null for a static instance.
    o->next = face->next;
    face->next = o;
    node->mesh_next = surface_objects;
    surface_objects = node;
}
