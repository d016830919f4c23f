/*
 * Keeps loaded objects and their placed instances in two slot tables and settles who frees what.
 * An object owns its points, normals, texture points, face index arrays and links; an instance
 * borrows those and owns its world, camera and shading arrays and its face records. instance_count
 * ties them together: instancing raises it, killing lowers it, and at zero the object goes too.
 * v3dInstanceByName3D finds or loads an object and hands it to v3dInstanceObject3D, which calls
 * itself for each link and tells the nested call its role through two globals.
 */
#include "pte/v3d/object_db.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pte/pte_fatal.h"
#include "pte/pte_log.h"
#include "pte/v3d/geometry.h"
#include "pte/v3d/load3d.h"

// A null entry is a free slot, and a record's id is its index here.
V3dObject* v3d_object_db[V3D_OBJECT_SLOTS];
V3dObject* v3d_instance_db[V3D_INSTANCE_SLOTS];
// Says what the next v3dInstanceObject3D call creates. It is raised to the sub-instance kind just
// before a nested call, which sets it back.
int32_t v3d_instance_mode = V3D_KIND_INSTANCE;
// The instance that nested calls take as their parent; null between complete top-level calls.
V3dObject* v3d_top_instance = nullptr;
int32_t v3d_extent[9];

namespace {

template <class T>
T* alloc_array(size_t count, const char* message) {
    return static_cast<T*>(v3d_alloc(count * sizeof(T), message));
}

// The arrays an instance owns; an object owns these and the shared ones.
void alloc_own_arrays(V3dObject* o, const char* message) {
    // Some arrays get spare entries beyond the points, so their length is not point_count. An
    // array added here must also be released in free_own_arrays.
    size_t n = size_t(o->point_count);
    o->world_points = alloc_array<int32_t[4]>(n, message);
    o->camera_points = alloc_array<int32_t[4]>(n + V3D_CAMERA_SPARE, message);
    o->projected = alloc_array<int32_t[5]>(n + V3D_PROJECTED_SPARE, message);
    o->world_normals = alloc_array<int32_t[4]>(n, message);
    o->spare_vectors = alloc_array<int32_t[4]>(n, message);
    o->brightness = alloc_array<int32_t>(n + V3D_SHADE_SPARE, message);
    o->fog = alloc_array<int32_t>(n + V3D_SHADE_SPARE, message);
}

void free_own_arrays(V3dObject* o) {
    std::free(o->world_points);
    std::free(o->camera_points);
    std::free(o->projected);
    std::free(o->world_normals);
    std::free(o->spare_vectors);
    std::free(o->brightness);
    std::free(o->fog);
}

// An instance's face records and face array (the arrays in them are shared).
void free_instance_faces(V3dObject* o) {
    for (int f = 0; f < o->face_count && o->faces; ++f) std::free(o->faces[f]);
    std::free(o->faces);
    o->faces = nullptr;
}

int slot_of(V3dObject* const* db, int slots, const V3dObject* record) {
    // A null record would otherwise match the first free slot.
    if (!record) return -1;
    // Compares addresses without reading the record, so a pointer to freed memory can be looked up
    // too.
    for (int i = 0; i < slots; ++i)
        if (db[i] == record) return i;
    return -1;
}

// Takes the lowest free slot, so the id of a killed record is given out again.
int register_in(V3dObject** db, int slots, V3dObject* record) {
    for (int i = 0; i < slots; ++i)
        if (!db[i]) {
            db[i] = record;
            record->id = i;
            return i;
        }
    return -1;
}

// Drops one instance from its object; the last one takes the object along.
void drop_from_original(V3dObject* instance) {
    V3dObject* o = instance->original;
    if (!o) pteEngineAbort("v3dKillInstance(): Instance has no original");
    // The object may be gone after this, so the caller must be finished with the arrays it
    // borrowed.
    if (--o->instance_count == 0) {
        pte_log_printf("$OBJ$  object \"%s\" instance counter zeroed, removing object\n", o->name);
        v3dKillObject(o);
    }
}

}  // namespace

void* v3d_alloc(size_t bytes, const char* message) {
    // A request for 0 bytes becomes 1, because calloc may answer 0 with null, which would look
    // like a failure. Callers rely on the zeroed memory, for example for a new link's next
    // pointer.
    void* p = std::calloc(bytes ? bytes : 1, 1);
    if (!p) pteEngineAbort("%s", message);
    return p;
}

// point_count and face_count must be set first, since the arrays are sized from them. Pointers
// already in the object are overwritten without being freed.
void v3dInitializeObject3D(V3dObject* o) {
    const char* message = "v3dInitializeObject3D(): out off memory";
    size_t n = size_t(o->point_count > 0 ? o->point_count : 0);
    o->object_points = alloc_array<int32_t[4]>(n, message);
    o->object_normals = alloc_array<int32_t[4]>(n, message);
    alloc_own_arrays(o, message);
    size_t faces = size_t(o->face_count > 0 ? o->face_count : 0);
    o->texture_capacity = int32_t(faces * V3D_TEXTURE_PER_FACE + V3D_TEXTURE_SPARE);
    o->texture_points = alloc_array<int32_t[5]>(size_t(o->texture_capacity), message);
    o->sub_objects = nullptr;
    o->faces = nullptr;
    if (faces == 0) return;
    o->faces = alloc_array<V3dPoly*>(faces, message);
    for (size_t f = 0; f < faces; ++f) {
        o->faces[f] =
            alloc_array<V3dPoly>(1, "v3dInitializeObject3D(): malloc for struct* failed!");
        o->faces[f]->owner = o;
    }
}

// Sizes both index arrays from point_count, which the caller sets first; earlier pointers in the
// face are replaced, not freed.
void v3dInitializePoly3D(V3dPoly* face) {
    face->flags = V3D_FACE_POLYGON;
    size_t n = size_t(face->point_count > 0 ? face->point_count : 0);
    face->index =
        alloc_array<int32_t>(n, "v3dInitializePoly3D(): malloc for struct->index failed ");
    face->tindex =
        alloc_array<int32_t>(n, "v3dInitializePoly3D(): malloc for struct->tindex failed ");
    face->name = nullptr;
}

int v3dRegisterObjects(V3dObject* o) {
    int slot = register_in(v3d_object_db, V3D_OBJECT_SLOTS, o);
    if (slot < 0) pteEngineAbort("v3dRegisterObjects(): Object Db full");
    pte_log_printf("$OBJ$  registering object \"%s\" as id:%d\n", o->name, slot);
    return slot;
}

int v3dRegisterInstance(V3dObject* o) {
    int slot = register_in(v3d_instance_db, V3D_INSTANCE_SLOTS, o);
    if (slot < 0) pteEngineAbort("v3dRegisterInstance(): Instance Db full");
    pte_log_printf("$OBJ$  registering instance \"%s\" as id:%d\n", o->name, slot);
    return slot;
}

// Places an object and, one level deep, the objects it links to. For an object with two links the
// outer call registers the top instance, then runs twice as a nested call; each of those registers
// a sub-instance and returns early, so links of a linked object are not followed. The outer call
// returns the top instance.
V3dObject* v3dInstanceObject3D(V3dObject* o, const V3dFrame* frame) {
    const char* message = "v3dInstanceObject3D(): out off memory";
    ++o->instance_count;
    auto* in = alloc_array<V3dObject>(1, message);
    in->original = o;
    // In a nested call this is already set, so the sub-instance takes the outer instance as its
    // parent.
    if (!v3d_top_instance) v3d_top_instance = in;
    in->parent = v3d_instance_mode == V3D_KIND_SUB_INSTANCE ? v3d_top_instance : nullptr;
    std::memcpy(in->name, o->name, sizeof in->name);
    in->point_count = o->point_count;
    in->face_count = o->face_count;
    std::memcpy(in->extent, o->extent, sizeof in->extent);
    in->sub_objects = o->sub_objects;
    in->frame = *frame;
    in->kind = o->kind | v3d_instance_mode;
    alloc_own_arrays(in, message);
    // Borrowed from the object along with the links and the faces' index arrays and names.
    // free_own_arrays leaves them alone, and the object must outlive its instances.
    in->object_points = o->object_points;
    in->texture_points = o->texture_points;
    in->texture_capacity = o->texture_capacity;
    in->object_normals = o->object_normals;
    if (o->face_count > 0 && o->faces) {
        char list_message[96];
        std::snprintf(list_message, sizeof list_message,
                      "v3dInstanceObject3D(): \"%s\": malloc for %d structs (list) failed", o->name,
                      o->face_count);
        in->faces = alloc_array<V3dPoly*>(size_t(o->face_count), list_message);
        for (int f = 0; f < o->face_count; ++f) {
            const V3dPoly* from = o->faces[f];
            auto* face =
                alloc_array<V3dPoly>(1, "v3dInstanceObject3D(): malloc for struct* failed!");
            // Each instance has its own face records, but the arrays they point to stay the
            // object's; free_instance_faces therefore frees the records alone.
            face->index = from->index;
            face->tindex = from->tindex;
            face->texture = from->texture;
            face->texture_size = from->texture_size;
            face->name = from->name;
            face->flags = from->flags;
            std::memcpy(face->object_normal, from->object_normal, sizeof face->object_normal);
            std::memcpy(face->object_centre, from->object_centre, sizeof face->object_centre);
            face->colour = from->colour;
            face->number = from->number;
            face->point_count = from->point_count;
            std::memcpy(face->texture_name, from->texture_name, sizeof face->texture_name);
            face->owner = in;
            in->faces[f] = face;
        }
    }
    // Called once the frame, parent, arrays and faces are filled in.
    v3dComputeInstance3D(in);
    v3dRegisterInstance(in);
    if (v3d_instance_mode == V3D_KIND_SUB_INSTANCE) {
        // Set back before returning, so the mode covers a single nested call; the loop below
        // raises it again for each link.
        v3d_instance_mode = V3D_KIND_INSTANCE;
        return in;
    }
    for (const V3dSubObject* link = o->sub_objects; link; link = link->next) {
        // Linked objects must already be in the table; they are not loaded from here.
        V3dObject* sub = v3d_find_object(link->name);
        if (!sub)
            pteEngineAbort("v3dInstanceObject3D(): could not find sub object \"%s\" ", link->name);
        // The link adds an offset and no turn: a parent at x 10.0 (655360) with a link at 2.5
        // (163840) puts the sub-instance at 12.5 (819200).
        V3dFrame at{};
        v3dInitializeFrame3D(&at, int32_t(int64_t(frame->position[0]) + link->position[0]),
                             int32_t(int64_t(frame->position[1]) + link->position[1]),
                             int32_t(int64_t(frame->position[2]) + link->position[2]));
        v3d_instance_mode = V3D_KIND_SUB_INSTANCE;
        v3dInstanceObject3D(sub, &at);
    }
    v3d_instance_mode = V3D_KIND_INSTANCE;
    V3dObject* top = v3d_top_instance;
    // Cleared so that the next top-level call starts a group of its own.
    v3d_top_instance = nullptr;
    return top;
}

V3dObject* v3d_find_object(const char* name) {
    // The match is exact and case-sensitive; among equal names the lowest slot wins.
    for (V3dObject* o : v3d_object_db)
        if (o && std::strcmp(o->name, name) == 0) return o;
    return nullptr;
}

V3dObject* v3dInstanceByName3D(const char* name, const V3dFrame* frame) {
    V3dObject* o = v3d_find_object(name);
    if (!o) o = v3dLoad3D(name, V3D_KIND_PLACED);
    // The loader gives null for a file that is not a model; other load failures do not return.
    if (!o) return nullptr;
    return v3dInstanceObject3D(o, frame);
}

void v3dKillInstance(V3dObject* in, int with_subs) {
    // A stale pointer must not free whatever now lives at its address.
    int slot = slot_of(v3d_instance_db, V3D_INSTANCE_SLOTS, in);
    if (slot < 0) pteEngineAbort("v3dKillInstance(): trying to remove NULL instance");
    pte_log_printf("$OBJ$  killing instance \"%s\", id:%d\n", in->name, slot);
    for (int i = 0; i < V3D_INSTANCE_SLOTS; ++i) {
        V3dObject* sub = v3d_instance_db[i];
        // Sub-instances are found by their parent pointer, since the parent keeps no list of them.
        if (!sub || sub->parent != in) continue;
        if (!with_subs) {
            // Left behind, it is placed by its own frame from now on.
            sub->parent = nullptr;
            continue;
        }
        pte_log_printf("$OBJ$  killing sub instance \"%s\", id:%d\n", sub->name, i);
        free_instance_faces(sub);
        free_own_arrays(sub);
        // Has to come before the record is freed, because it reads the original pointer, and after
        // the face records are gone, because it may remove the object they borrow from.
        drop_from_original(sub);
        std::free(sub);
        v3d_instance_db[i] = nullptr;
    }
    free_instance_faces(in);
    free_own_arrays(in);
    drop_from_original(in);
    std::free(in);
    v3d_instance_db[slot] = nullptr;
}

void v3dKillObject(V3dObject* o) {
    int slot = slot_of(v3d_object_db, V3D_OBJECT_SLOTS, o);
    if (slot < 0) pteEngineAbort("v3dKillObject(): trying to remove NULL object");
    // Its instances share its geometry.
    if (o->instance_count > 0) pteEngineAbort("v3dKillObject(): object still instanced");
    pte_log_printf("$OBJ$  killing object \"%s\", id:%d\n", o->name, slot);
    v3d_free_geometry(o, o->face_count);
    std::free(o);
    v3d_object_db[slot] = nullptr;
}

// Frees what the object owns but not the record itself. Null entries among the first face_count
// faces are skipped.
void v3d_free_geometry(V3dObject* o, int32_t face_count) {
    for (int f = 0; f < face_count && o->faces; ++f) {
        V3dPoly* face = o->faces[f];
        if (!face) continue;
        std::free(face->index);
        std::free(face->tindex);
        std::free(face->name);
        std::free(face);
    }
    std::free(o->faces);
    std::free(o->object_points);
    std::free(o->object_normals);
    free_own_arrays(o);
    std::free(o->texture_points);
    for (V3dSubObject* link = o->sub_objects; link;) {
        // The next pointer is read before its link is freed.
        V3dSubObject* next = link->next;
        std::free(link);
        link = next;
    }
}

// Gives a frame at rest at the position: angles and speed 0, axes along x, y and z with length
// 1.0. v3dUpdateFrame comes last, when the fields are set.
void v3dInitializeFrame3D(V3dFrame* f, int32_t x, int32_t y, int32_t z) {
    f->roll = f->pitch = f->yaw = 0;
    f->speed = 0;
    for (int i = 0; i < 3; ++i) {
        f->axis_x[i] = i == 0 ? V3D_ONE : 0;
        f->axis_y[i] = i == 1 ? V3D_ONE : 0;
        f->axis_z[i] = i == 2 ? V3D_ONE : 0;
    }
    f->position[0] = x;
    f->position[1] = y;
    f->position[2] = z;
    v3dUpdateFrame(f);
}

// Makes a temporary instance, copies its extent and kills it with its sub-instances. If it was the
// object's only instance, the object is removed as well and the next query loads the file again.
// The result lies in a shared array that the next call overwrites.
const int32_t* v3dGetExtent3D(const char* name) {
    V3dFrame frame{};
    v3dInitializeFrame3D(&frame, V3D_ONE, V3D_ONE, V3D_ONE);
    V3dObject* in = v3dInstanceByName3D(name, &frame);
    if (!in) pteEngineAbort("v3dGetExtent3D(): couldn't create 3D object: %s", name);
    // Copied before the kill, which frees the instance.
    std::memcpy(v3d_extent, in->extent, sizeof v3d_extent);
    v3dKillInstance(in, 1);
    return v3d_extent;
}

int v3d_object_count() {
    int n = 0;
    for (V3dObject* o : v3d_object_db) n += o != nullptr;
    return n;
}

int v3d_instance_count() {
    int n = 0;
    for (V3dObject* o : v3d_instance_db) n += o != nullptr;
    return n;
}

void v3d_databases_reset() {
    for (V3dObject*& in : v3d_instance_db)
        if (in) {
            // With the parents cleared, the instances can be killed one by one in slot order.
            in->parent = nullptr;
        }
    for (int i = 0; i < V3D_INSTANCE_SLOTS; ++i)
        if (v3d_instance_db[i]) v3dKillInstance(v3d_instance_db[i], 0);
    // Objects that had instances normally went with their last one; this loop takes those still
    // registered, such as loaded objects that were not placed.
    for (int i = 0; i < V3D_OBJECT_SLOTS; ++i)
        if (v3d_object_db[i]) {
            v3d_object_db[i]->instance_count = 0;
            v3dKillObject(v3d_object_db[i]);
        }
    // Instancing that was cut short can leave these set, and the next instance would then be made
    // as a sub-instance of an old one.
    v3d_instance_mode = V3D_KIND_INSTANCE;
    v3d_top_instance = nullptr;
}
