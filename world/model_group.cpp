/*
 * Turns compiled .3DC model files, and models that olm_read_group reads, into ModelGroup trees and
 * keeps the loaded files in a linked cache. For a .3DC file, load_compiled reads the bytes, has
 * parse_file run a GroupReader over them, passes the result to group_make_drawable, binds the
 * statics when a region is given, and only then names the group and links it. GroupReader recurses
 * into inline children, while a child named as a .3DC file goes back through load_compiled and
 * becomes a cache entry of its own. That split decides ownership: an inline child is freed with
 * its parent, a file child in its own turn by group_flush_one.
 */
#include "world/model_group.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "scene/drawing_form.h"
#include "scene/model_face.h"
#include "scene/olm_reader.h"
#include "scene/texture_cache.h"
#include "world/region.h"
#include "world/world_data.h"

// Both ends are null while the cache is empty. The head's cache_prev and the tail's cache_next are
// null, and a lookup does not move a group, so the order is that of loading, not of last use.
ModelGroup* group_cache_head = nullptr;
ModelGroup* group_cache_tail = nullptr;

namespace {
// clang-format off
constexpr ImageField model_group_fields[] = {
    IMAGE_FIELD(ModelGroup, vertex_count, 0),
    IMAGE_FIELD(ModelGroup, object_count, 2),
    IMAGE_FIELD(ModelGroup, child_count, 4),
    IMAGE_FIELD(ModelGroup, texture_count, 6),
    IMAGE_FIELD(ModelGroup, vertices, 8),
    IMAGE_FIELD(ModelGroup, nodes, 12),
    IMAGE_FIELD(ModelGroup, children, 16),
    IMAGE_FIELD(ModelGroup, origin, 20),
    IMAGE_FIELD(ModelGroup, name, 32),
    IMAGE_FIELD(ModelGroup, textures, 36),
    IMAGE_FIELD(ModelGroup, texture_names, 40),
    IMAGE_FIELD(ModelGroup, centre, 44),
    IMAGE_FIELD(ModelGroup, zero_words, 56),
    IMAGE_FIELD(ModelGroup, size, 68),
    IMAGE_FIELD(ModelGroup, scale, 72),
    IMAGE_FIELD(ModelGroup, flags, 76),
    IMAGE_FIELD(ModelGroup, one, 78),
    IMAGE_FIELD(ModelGroup, scale_mode, 80),
    IMAGE_FIELD(ModelGroup, vertex_shift, 82),
    IMAGE_FIELD(ModelGroup, cache_next, 84),
    IMAGE_FIELD(ModelGroup, cache_prev, 88),
};
// clang-format on
}  // namespace

// The last field, cache_prev at 88, takes four bytes and so ends the 92-byte image. The ModelGroup
// members declared after it exist in memory only and have no place in the file.
IMAGE_LAYOUT(model_group_layout, "ModelGroup", MODEL_GROUP_HEADER_SIZE, model_group_fields);

namespace {

// Inline children nest as deep as the model does; this only stops a
// damaged file.
constexpr int MAX_GROUP_DEPTH = 32;
// The first fields of the header that every node begins with (link, flags,
// position, camera-space centre, radius: 36 bytes).
constexpr size_t NODE_COMMON_FIELDS = 5;
constexpr size_t NODE_COMMON_SIZE = 36;
// The common fields fill bytes 0 to 35, so this slot is the first thing after them, and only a
// node longer than the 36-byte minimum has it.
constexpr size_t NODE_GROUP_SLOT = 36;

// The text needs no ending zero of its own, since one is added after length bytes. The copy comes
// from new[] and belongs to the caller.
char* copy_text(const char* text, size_t length) {
    char* copy = new (std::nothrow) char[length + 1];
    if (!copy) alloc_failed("group", __LINE__);
    std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

char* copy_text(const char* text) {
    return text ? copy_text(text, std::strlen(text)) : nullptr;
}

// The match is case-sensitive and may lie anywhere in the name. A null name counts as no group
// file, so a nameless child is read as an inline one.
bool names_group_file(const char* name) {
    return name && std::strstr(name, ".3DC");
}

// The files being read, outermost first: a child file that is one of them
// would be read again without end.
std::vector<std::string> loading_files;

// Frees one group's own arrays and leaves its children alone, so free_children has to run first,
// while children and child_is_file still exist. The Texture objects are not freed, only the array
// pointing to them, and mesh_vertices is left to its builder.
void free_one(ModelGroup* group) {
    delete[] group->vertices;
    delete[] group->packed_vertices;
    delete[] group->face_records;
    delete[] group->face_indices;
    delete[] group->placement_records;
    delete[] group->block;
    delete[] group->node_records;
    delete[] group->children;
    delete[] group->child_is_file;
    delete[] group->name;
    for (int i = 0; i < group->texture_count; ++i)
        if (group->texture_names) delete[] group->texture_names[i];
    delete[] group->texture_names;
    delete[] group->textures;
    delete group;
}

ModelGroup* load_compiled(const char* file_name, Region* region, bool as_child);

// The inline children; children that are group files of their own belong
// to the cache.
void free_children(ModelGroup* group) {
    // A file child is skipped without even reading its flags, because its memory may already be
    // gone. Without child_is_file each child goes to group_free_tree, which itself passes over
    // null and cached groups.
    for (int i = 0; i < group->child_count; ++i)
        if (!group->child_is_file || !group->child_is_file[i]) group_free_tree(group->children[i]);
}

// Nested groups share one cursor by reference, so each read starts where the last one ended. The
// order of the reads is therefore the file format itself and cannot be changed.
struct GroupReader {
    ByteCursor& in;

    // A mission-file string: 16-bit length L, then L + 1 bytes; L = 0 has
    // one spare byte and no text.
    char* string(const char* what) {
        int16_t length = in.s16(what);
        if (length < 0) world_bad_file(in.file, "negative string length");
        // The extra byte is taken before the test for zero, so an empty string also moves the
        // cursor on: length 5 uses 2 + 6 bytes, length 0 uses 2 + 1.
        const uint8_t* p = in.take(size_t(length) + 1, what);
        if (length == 0) return nullptr;
        return copy_text(reinterpret_cast<const char*>(p), size_t(length));
    }

    // One group: its 92-byte header, then its body and its children.
    ModelGroup* group_load_node(int32_t size, int depth) {
        if (depth > MAX_GROUP_DEPTH) world_bad_file(in.file, "groups nested too deep");
        if (size < int32_t(MODEL_GROUP_HEADER_SIZE)) world_bad_file(in.file, "group size below 92");
        ModelGroup* g = new (std::nothrow) ModelGroup{};
        if (!g) alloc_failed("group", __LINE__);
        image_read(model_group_layout, g,
                   in.take(MODEL_GROUP_HEADER_SIZE, "group header cut short"));
        // The counts are signed 16-bit values that become array sizes below. A negative one cast
        // to size_t would turn into a huge size, so this check comes before any use of them.
        if (g->vertex_count < 0 || g->object_count < 0 || g->child_count < 0 ||
            g->texture_count < 0)
            world_bad_file(in.file, "negative count in a group header");
        if (g->child_count > 0) {
            g->children = new (std::nothrow) ModelGroup*[size_t(g->child_count)]();
            g->child_is_file = new (std::nothrow) uint8_t[size_t(g->child_count)]();
            if (!g->children || !g->child_is_file) alloc_failed("group", __LINE__);
        }
        // Entry k is the child index that node_records[k] carried. The nodes come before the
        // children in the file, so the indices wait here until the children exist.
        std::vector<int32_t> child_slots;
        if (size == int32_t(MODEL_GROUP_HEADER_SIZE)) {
            // No block: the file holds no vertices, placeholders or nodes.
            if (g->vertex_count || g->object_count)
                world_bad_file(in.file, "group of size 92 with vertices or nodes");
        } else {
            body(*g, size_t(size) - MODEL_GROUP_HEADER_SIZE, child_slots);
        }
        if (g->texture_count > 0) {
            g->texture_names = new (std::nothrow) char*[size_t(g->texture_count)]();
            if (!g->texture_names) alloc_failed("group", __LINE__);
            for (int i = 0; i < g->texture_count; ++i)
                g->texture_names[i] = string("texture name cut short");
        }
        for (int i = 0; i < g->child_count; ++i) {
            char* name = string("child name cut short");
            if (names_group_file(name)) {
                // No region is passed, so a child does not bind statics. A child that cannot be
                // opened or lacks the signature comes back null, and the parent keeps the null
                // entry.
                g->children[i] = load_compiled(name, nullptr, true);
                g->child_is_file[i] = 1;
                delete[] name;
            } else {
                int32_t child_size = in.s32("child size cut short");
                ModelGroup* child = group_load_node(child_size, depth + 1);
                // An inline child lives and dies with its parent, whatever
                // its stored flags say.
                child->flags &= static_cast<uint16_t>(~GROUP_CACHED);
                child->cache_next = child->cache_prev = nullptr;
                child->name = name;
                g->children[i] = child;
            }
        }
        // A placement node's group slot held the index of its child.
        for (size_t k = 0; k < child_slots.size(); ++k) {
            GroupNode& node = g->node_records[k];
            // Faces have no child index, and their entry is still -1, which the range check below
            // would reject.
            if (!object_has_instance_mark(&node)) continue;
            int32_t index = child_slots[k];
            if (index < 0 || index >= g->child_count)
                world_bad_file(in.file, "node names a child the group does not have");
            // With 3 children the valid indices are 0 to 2. The group becomes null when the named
            // child file could not be loaded.
            node.group = g->children[index];
        }
        return g;
    }

    void body(ModelGroup& g, size_t block_size, std::vector<int32_t>& child_slots) {
        // Everything the block holds comes from the file, so a size beyond
        // what is left of it cannot be right.
        if (block_size > in.size - in.pos) world_bad_file(in.file, "group size beyond the file");
        const uint8_t* vertices = in.take(size_t(g.vertex_count) * 12, "vertices cut short");
        // Bytes of the block taken before the nodes: 10 vertices and 2 children give 120 + 8 =
        // 128.
        size_t used = size_t(g.vertex_count) * 12 + size_t(g.child_count) * 4;
        if (used > block_size) world_bad_file(in.file, "group size too small for its contents");
        if (g.vertex_count > 0) {
            g.vertices = new (std::nothrow) Vec3[size_t(g.vertex_count)];
            if (!g.vertices) alloc_failed("group", __LINE__);
            for (int i = 0; i < g.vertex_count; ++i) {
                const uint8_t* v = vertices + 12 * i;
                g.vertices[i] = {le_s32(v), le_s32(v + 4), le_s32(v + 8)};
            }
        }
        // The placeholders count towards the group size but hold nothing that is kept. They are
        // skipped so that the cursor reaches the first node.
        in.take(size_t(g.child_count) * 4, "child placeholders cut short");
        // One allocation takes all node bytes, because each node's bytes pointer points into it
        // and must stay valid as later nodes are added.
        g.block = new (std::nothrow) uint8_t[block_size - used + 1];
        if (!g.block) alloc_failed("group", __LINE__);
        if (g.object_count > 0) {
            g.node_records = new (std::nothrow) GroupNode[size_t(g.object_count)]();
            if (!g.node_records) alloc_failed("group", __LINE__);
        }
        child_slots.assign(size_t(g.object_count), -1);
        size_t fill = 0;
        for (int k = 0; k < g.object_count; ++k) {
            // The comparison is signed, so a negative length is refused here too, before it is
            // cast to size_t.
            int16_t length = in.s16("node length cut short");
            if (length < int16_t(NODE_COMMON_SIZE))
                world_bad_file(in.file, "node shorter than its header fields");
            const uint8_t* bytes = in.take(size_t(length), "node cut short");
            // The 2-byte length before each node is not part of the group size. With 128 bytes
            // used, nodes of 40 and 60 bytes need a block of at least 228, a stored size of 320.
            // The check also keeps the copy below inside the block.
            if (used + fill + size_t(length) > block_size)
                world_bad_file(in.file, "group size too small for its contents");
            uint8_t* stored = g.block + fill;
            std::memcpy(stored, bytes, size_t(length));
            fill += size_t(length);
            GroupNode& node = g.node_records[k];
            // Reads only the fields that every node has, which is enough to test the instance
            // mark. A face may be too short for a whole object header.
            image_read(world_object_layout.fields, NODE_COMMON_FIELDS,
                       static_cast<WorldObject*>(&node), stored);
            if (object_has_instance_mark(&node)) {
                // A placement or scenery object: a whole header.
                if (size_t(length) < WORLD_OBJECT_IMAGE_SIZE)
                    world_bad_file(in.file, "instance node shorter than an object header");
                world_object_read(node, stored);
                child_slots[size_t(k)] = le_s32(stored + NODE_GROUP_SLOT);
            }
            // Comes after both header reads, so that it works on the stored value once: 3200
            // becomes 100.
            node.radius >>= 5;
            node.bytes = stored;
            node.length = length;
            // The list follows file order and runs through the node_records array, so the nodes
            // are freed with that array and not one by one.
            node.next = k + 1 < g.object_count ? &g.node_records[k + 1] : nullptr;
        }
        g.nodes = g.object_count > 0 ? &g.node_records[0] : nullptr;
    }
};

ModelGroup* parse_file(const uint8_t* data, size_t size, const char* file_name) {
    // A short file or a wrong signature gives null and lets the caller decide how serious that is.
    // Damage found after this point ends the program instead.
    if (size < 4 || le_u32(data) != MODEL_FILE_SIGNATURE) return nullptr;
    ByteCursor in{data, size, 4, file_name};
    GroupReader reader{in};
    // The header text is read only to move past it. An empty one is null, which delete[] accepts.
    delete[] reader.string("header text cut short");
    int32_t root_size = in.s32("group size cut short");
    return reader.group_load_node(root_size, 0);
}

void cache_link_head(ModelGroup* g) {
    // This flag makes group_free_tree leave the group alone, so that freeing one user's tree
    // cannot take a shared group away from the others.
    g->flags |= GROUP_CACHED;
    g->cache_prev = nullptr;
    g->cache_next = group_cache_head;
    if (group_cache_head) group_cache_head->cache_prev = g;
    group_cache_head = g;
    if (!group_cache_tail) group_cache_tail = g;
}

// Makes the group the region's scenery and points each static at the node carrying its number. The
// entries are cleared first, so one that is still null at the end had no node in the model.
void bind_statics(ModelGroup* g, Region* region) {
    region->group = g;
    region->projectiles = nullptr;
    for (int i = 0; i < region->static_count; ++i) {
        region->statics[i].node = nullptr;
        region->statics[i].spare = 0;
    }
    for (WorldObject* node = g->nodes; node; node = node->next) {
        if (!object_has_instance_mark(node)) continue;
        node->region = region;
        int32_t n = node->type_index;
        // With first_static 100 and static_count 5, type 103 fills entry 3 and type 105 fills
        // none. When two nodes have the same number, the later one in the list wins.
        if (n >= region->first_static && n < STATIC_NUMBER_LIMIT &&
            n - region->first_static < region->static_count)
            region->statics[n - region->first_static].node = node;
    }
    for (int i = 0; i < region->static_count; ++i) {
        if (!region->statics[i].node) {
            const char* missing = region->statics[i].name ? region->statics[i].name : "";
            world_exit(1, "region %s has missing static: %s\n", region->name ? region->name : "",
                       missing);
        }
    }
}

ModelGroup* load_compiled(const char* file_name, Region* region, bool as_child) {
    if (as_child) {
        // A file still being read is not in the cache yet, so the cache search below would miss it
        // and the reading would go round without end. The comparison covers the whole chain, so A
        // naming B naming A is caught as well.
        for (const std::string& outer : loading_files)
            if (names_equal(outer.c_str(), file_name))
                world_bad_file(file_name, "the model includes itself");
        for (ModelGroup* g = group_cache_head; g; g = g->cache_next)
            if (names_equal(g->name, file_name)) return g;
    }
    std::vector<uint8_t> bytes;
    if (!world_data_read(file_name, &bytes)) {
        if (!as_child) world_exit(1, "Failed to open group %s\n", file_name);
        // Nobody could answer a prompt in graphics mode: the model goes on
        // without this child.
        std::printf("error loading %s\n", file_name);
        std::fflush(stdout);
        log_printf(0, "error loading %s\n", file_name);
        return nullptr;
    }
    // The name stays on the list only while the file is parsed, which is when its children are
    // loaded.
    loading_files.emplace_back(file_name);
    ModelGroup* g = parse_file(bytes.data(), bytes.size(), file_name);
    loading_files.pop_back();
    if (!g) {
        if (region) world_exit(1, "Open of %s failed:\n", file_name);
        if (as_child) {
            std::printf("error loading %s\n", file_name);
            std::fflush(stdout);
            log_printf(0, "error loading %s\n", file_name);
        }
        return nullptr;
    }
    // The renderer's form of the group, before anyone else sees it.
    group_make_drawable(g, file_name);
    // Follows group_make_drawable because that step relinks the node list, and the statics are
    // bound from the list as it then stands.
    if (region) bind_statics(g, region);
    // The cache searches compare this name, so it is set before the group is linked.
    g->name = copy_text(file_name);
    cache_link_head(g);
    return g;
}

}  // namespace

// The root stays out of the cache, but children that are .3DC files are still loaded through
// load_compiled and do enter it.
ModelGroup* group_parse(const uint8_t* data, size_t size, const char* file_name) {
    ModelGroup* g = parse_file(data, size, file_name);
    group_make_drawable(g, file_name);
    return g;
}

ModelGroup* group_find_or_load(const char* file_name) {
    for (ModelGroup* g = group_cache_head; g; g = g->cache_next)
        if (names_equal(g->name, file_name)) return g;
    return group_load(file_name, nullptr);
}

// Does not search the cache first, so a second call for the same file reads it again. Callers that
// want sharing use group_find_or_load.
ModelGroup* group_load(const char* file_name, Region* region) {
    log_printf(0, "Loading group %s\n", file_name);
    // A region's scenery takes the compiled reader whatever its name. Without a region, a name
    // lacking .3DC goes to the OLM reader, and its null result is handed back.
    if (!region && !names_group_file(file_name)) {
        ModelGroup* g = olm_read_group(file_name);
        if (!g) return nullptr;
        // Named after its file, so the next lookup finds it in the cache.
        delete[] g->name;
        g->name = copy_text(file_name);
        cache_link_head(g);
        return g;
    }
    return load_compiled(file_name, region, false);
}

int32_t group_flush_one() {
    // Walks from the oldest entry to the newest. A file child is linked while its parent is still
    // being parsed, so it lies nearer the tail and can be flushed before the parent.
    for (ModelGroup* g = group_cache_tail; g; g = g->cache_prev) {
        // Either bit is enough to spare the group: flags 4 can be flushed, 5 and 12 cannot.
        if (g->flags & (GROUP_LOCKED | GROUP_KEEP)) continue;
        log_printf(2, "Flushing group %s\n", g->name ? g->name : "");
        // Comes before the unlinking and free_one, since it needs the group's child arrays. File
        // children stay cached and wait for their own turn.
        free_children(g);
        if (g->cache_prev)
            g->cache_prev->cache_next = g->cache_next;
        else
            group_cache_head = g->cache_next;
        if (g->cache_next)
            g->cache_next->cache_prev = g->cache_prev;
        else
            group_cache_tail = g->cache_prev;
        free_one(g);
        return 1;
    }
    return 0;
}

void group_free_tree(ModelGroup* group) {
    if (!group || (group->flags & GROUP_CACHED)) return;
    free_children(group);
    free_one(group);
}

void group_unlock_all() {
    // Flags 13 become 4: the group stays cached, but group_flush_one may now free it.
    for (ModelGroup* g = group_cache_head; g; g = g->cache_next)
        g->flags &= static_cast<uint16_t>(~(GROUP_LOCKED | GROUP_KEEP));
}

Texture* group_texture_anim(ModelGroup* group, int32_t slot) {
    if (!group || slot < 0 || slot >= group->texture_count) return nullptr;
    if (!group->textures) {
        group->textures = new (std::nothrow) Texture*[size_t(group->texture_count)]();
        if (!group->textures) alloc_failed("group", __LINE__);
    }
    // A slot that is still null is tried again at the next call. A slot without a name stays null.
    if (!group->textures[slot] && group->texture_names && group->texture_names[slot])
        group->textures[slot] = texture_load(group->texture_names[slot], 0);
    return group->textures[slot];
}
