// Model groups: vertices, drawable nodes and child groups of a model, read
// from the compiled model files (.3DC) and kept in a cache shared by every
// user. Drawing them is the scene renderer's.
//
// .3DC file (little-endian; a string is a 16-bit length L and L + 1 bytes,
// or one spare byte and no text when L is 0):
//   signature 0x0B6AD3D5; a string (dropped); S, the root's size: 92 plus
//   12 x vertices + 4 x children + the node byte lengths; the root group.
// A group: its 92-byte header (model_group_layout), then vertex count x 12
//   bytes of vertices (three signed 32-bit coordinates), child count x 4
//   placeholder bytes, node count nodes (a 16-bit length c and c bytes, which
//   begin as a WorldObject header does; instance-marked nodes are whole
//   headers whose model-group slot holds a child index), texture count
//   strings, then child count children: a name, and unless the name contains
//   ".3DC" (a group file of its own) a 32-bit size S and a group.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/record_image.h"
#include "core/vector.h"
#include "world/world_object.h"

struct Region;
struct Texture;  // the renderer's
struct PackedVertex;
struct MeshVertex;
struct ModelFace;

constexpr uint32_t MODEL_FILE_SIGNATURE = 0x0B6AD3D5;
constexpr size_t MODEL_GROUP_HEADER_SIZE = 92;

// Group flags.
constexpr uint16_t GROUP_LOCKED = 1;  // by a region or the capital ship
constexpr uint16_t GROUP_CACHED = 4;  // held in the cache (shared)
constexpr uint16_t GROUP_KEEP = 8;    // also never flushed (may come with the file)

// A node of a group's node list as read. Every node begins with the
// header's first fields (link, flags, position, camera-space centre,
// radius); a node with the instance mark is a whole header, and stays in the
// list. Before a loaded group is cached the renderer turns the other nodes,
// the faces, into its own face records (group_make_drawable) and links those
// in their place; the stored bytes stay with the node.
struct GroupNode : WorldObject {
    const uint8_t* bytes;
    int16_t length;
};

struct ModelGroup {
    int16_t vertex_count;
    int16_t object_count;  // nodes read, plus what the region lists add
    int16_t child_count;
    int16_t texture_count;
    Vec3* vertices;
    WorldObject* nodes;  // head of the node list, in file order
    ModelGroup** children;
    Vec3 origin;
    char* name;
    Texture** textures;  // null until first use
    char** texture_names;
    Vec3 centre;            // of the bounding sphere
    int32_t zero_words[3];  // left zero
    int32_t size;           // the bounding radius; an object's radius is this >> 5
    int32_t scale;          // 2.30, 0x40000000
    uint16_t flags;
    int16_t one;           // set to 1
    int16_t scale_mode;    // 0
    int16_t vertex_shift;  // the packed vertices are shifted right by it
    ModelGroup* cache_next;
    ModelGroup* cache_prev;
    // In memory only: the group's node bytes and the node records, and per
    // child whether it is a group file of its own (cached and shared: it may
    // already be gone when this group is flushed, so it is never touched).
    uint8_t* block;
    GroupNode* node_records;
    uint8_t* child_is_file;
    // The vertices the renderer transforms: the packed form of every
    // drawable group (vertex_count of them, or null; new[], freed with the
    // group), and the terrain mesh's full form (its builder's).
    PackedVertex* packed_vertices;
    MeshVertex* mesh_vertices;
    // The drawing form the renderer made of the group's nodes (new[], freed
    // with the group): its faces, their point indices and texture
    // coordinates, and its placed sub-groups.
    ModelFace* face_records;
    int16_t* face_indices;
    WorldObject* placement_records;
};
extern const ImageRecord model_group_layout;

// The cache: new groups at the head, flushing from the tail.
extern ModelGroup* group_cache_head;
extern ModelGroup* group_cache_tail;

// The cached group of this name (case ignored), else group_load without a
// region.
ModelGroup* group_find_or_load(const char* file_name);
// Loads a group and caches it. With a region it becomes the region's
// scenery and binds the region's static instances to its nodes (a missing
// static ends the program). Returns null for a file without the signature
// (fatal with a region). A missing file ends the program.
ModelGroup* group_load(const char* file_name, Region* region);
// Builds a group from a .3DC file's bytes, without caching it; null when the
// signature is wrong. Damaged contents end the program naming file_name.
ModelGroup* group_parse(const uint8_t* data, size_t size, const char* file_name);
// Frees the oldest group that is neither locked nor flagged 8: 1, or 0 when
// there is none.
int32_t group_flush_one();
// Frees a group and its children, except groups held in the cache.
void group_free_tree(ModelGroup* group);
// Clears the lock bits (1 and 8) of every cached group.
void group_unlock_all();
// The texture of a slot, loaded by its name on first use.
Texture* group_texture_anim(ModelGroup* group, int32_t slot);
