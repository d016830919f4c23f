// Compiled model files and the group cache.
#include "world/model_group.h"

#include <gtest/gtest.h>

#include "scene/model_face.h"
#include "tests/support/temp_dir.h"
#include "tests/world/world_files.h"
#include "tools/databuild/model_writer.h"

namespace {

using namespace databuild;

// Group specs are written out as compiled model bytes, which are either parsed directly or put
// into a sample library and loaded by name through the group cache. The parsing tests own the
// group they get and free it with group_free_tree, while groups loaded by name belong to the cache
// and leave it by flushing. Two failures are kept apart: bytes without the signature give a null
// group, and damage behind a good signature ends the program with a message.
LibraryEntry entry(const std::string& name, std::vector<uint8_t> data) {
    return LibraryEntry{name, std::move(data)};
}

// The smallest useful group: two vertices and a chosen number of faces. It holds no textures and
// no children, so a test adds just what it is about.
GroupSpec leaf(int32_t size_value, int faces = 1) {
    const int16_t normal[3] = {0, 0, 0x4000};
    GroupSpec g;
    g.size_value = size_value;
    g.vertices = {{1, 2, 3}, {-4, 5, -6}};
    // Position and size grow with the index so that the nodes can be told apart. The sizes 64 and
    // 128 come back as radii 2 and 4 after the shift by 5.
    for (int i = 0; i < faces; ++i)
        g.nodes.push_back(node_model_face(0x1000, {i, 0, 0}, 64 * (i + 1), 15, normal, {0, 1, 0}));
    return g;
}

TEST(ModelParse, VerticesNodesTexturesAndInlineChildren) {
    GroupSpec root = leaf(3200, 2);
    root.texture_names = {"HULL", ""};
    // The negative size shows that the shift keeps the sign: -96 becomes -3. The 1 is a child
    // index, so this node must end up with the second child, not the first.
    root.nodes.push_back(node_instance(0x200, {10, 20, 30}, -96, 1, 7));
    GroupSpec inner = leaf(640);
    GroupSpec grandchild = leaf(320);
    // A child given with a group spec is stored inline in the parent's file. The cache tests use
    // an empty list instead, which leaves a name to be loaded as a file of its own.
    inner.children.push_back({"PART", {grandchild}});
    inner.nodes.push_back(node_instance(0, {0, 0, 0}, 32, 0, 0));
    root.children.push_back({"FIRST", {leaf(100)}});
    root.children.push_back({"SECOND", {inner}});
    std::vector<uint8_t> bytes = model_build(root);
    ModelGroup* g = group_parse(bytes.data(), bytes.size(), "TEST.3DC");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->vertex_count, 2);
    EXPECT_EQ(g->vertices[1].z, -6);
    // Instances count as well as faces: two faces and one instance make 3.
    EXPECT_EQ(g->object_count, 3);
    EXPECT_EQ(g->size, 3200);
    // The node list in file order, each radius shifted right by 5
    // (arithmetically), the last link null.
    WorldObject* n0 = g->nodes;
    ASSERT_NE(n0, nullptr);
    WorldObject* n1 = n0->next;
    WorldObject* n2 = n1->next;
    EXPECT_EQ(n2->next, nullptr);
    EXPECT_EQ(n0->radius, 2);
    EXPECT_EQ(n1->radius, 4);
    EXPECT_EQ(n1->position.x, 1);
    EXPECT_EQ(n2->radius, -3);
    // A face node is the renderer's face record.
    EXPECT_EQ(static_cast<ModelFace*>(n0)->point_count, 3);
    EXPECT_EQ(static_cast<ModelFace*>(n0)->points[1], 1);
    EXPECT_EQ(static_cast<ModelFace*>(n0)->colour, 15);
    // The instance node is a whole header; its group is its child.
    EXPECT_TRUE(object_has_instance_mark(n2));
    EXPECT_EQ(n2->type_index, 7);
    EXPECT_EQ(n2->position.z, 30);
    EXPECT_EQ(n2->orientation.m[1][1], MATRIX_ONE);
    ASSERT_EQ(g->child_count, 2);
    EXPECT_EQ(n2->group, g->children[1]);
    EXPECT_STREQ(g->children[0]->name, "FIRST");
    ModelGroup* second = g->children[1];
    // Inline children belong to their parent and are not linked into the cache list.
    EXPECT_EQ(second->cache_next, nullptr);
    EXPECT_STREQ(second->children[0]->name, "PART");
    EXPECT_EQ(second->nodes->next->group, second->children[0]);
    ASSERT_EQ(g->texture_count, 2);
    EXPECT_STREQ(g->texture_names[0], "HULL");
    EXPECT_EQ(g->texture_names[1], nullptr);
    EXPECT_EQ(g->name, nullptr);  // named by the loader
    group_free_tree(g);
}

TEST(ModelParse, SizeOf92HasNoBlockButTexturesAndChildrenFollow) {
    GroupSpec root;
    root.texture_names = {"SKY"};
    root.children.push_back({"INLINE", {leaf(64)}});
    // 92 is the size with no vertex or node data behind it. The parser then leaves the block
    // pointers null but must still read on, since the texture names and children come after.
    root.size_override = 92;
    std::vector<uint8_t> bytes = model_build(root);
    ModelGroup* g = group_parse(bytes.data(), bytes.size(), "EMPTY.3DC");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->vertices, nullptr);
    EXPECT_EQ(g->nodes, nullptr);
    EXPECT_EQ(g->block, nullptr);
    EXPECT_STREQ(g->texture_names[0], "SKY");
    EXPECT_EQ(g->children[0]->vertex_count, 2);
    group_free_tree(g);
}

TEST(ModelParse, WrongSignatureGivesNothing) {
    std::vector<uint8_t> bytes = model_build(leaf(64));
    bytes[0] ^= 1;
    EXPECT_EQ(group_parse(bytes.data(), bytes.size(), "X.3DC"), nullptr);
    // Two bytes are too few to hold the signature. That counts as a wrong signature, not as a
    // damaged file.
    EXPECT_EQ(group_parse(bytes.data(), 2, "X.3DC"), nullptr);
}

// Every spec here is damaged in one way and otherwise complete, so that the message can be traced
// to a single check. The short instance, for example, still has the child that it names.
TEST(ModelParse, DamagedFilesEndTheProgram) {
    GroupSpec short_instance = leaf(64);
    std::vector<uint8_t> cut_header = node_instance(0, {0, 0, 0}, 32, 0, 0);
    cut_header.resize(60);
    short_instance.nodes.push_back(cut_header);
    short_instance.children.push_back({"C", {leaf(1)}});

    GroupSpec bad_child = leaf(64);
    bad_child.nodes.push_back(node_instance(0, {0, 0, 0}, 32, 1, 0));  // one child only
    bad_child.children.push_back({"C", {leaf(1)}});

    GroupSpec short_node = leaf(64, 0);
    short_node.nodes.push_back(std::vector<uint8_t>(20, 0));

    GroupSpec small = leaf(64, 3);
    // 92 for the fixed part and 24 for two vertices of 12 bytes leave 40 bytes, while the group
    // claims three faces.
    small.size_override = 92 + 24 + 40;  // room for the vertices and one node

    GroupSpec huge = leaf(64);
    // The size lies so close to the largest 32-bit signed value that adding 16 to it would
    // overflow. The check has to refuse it before such a sum is trusted.
    huge.size_override = 0x7FFFFFF0;

    GroupSpec liar = leaf(64);
    liar.node_count_override = 5;

    GroupSpec deep = leaf(8);
    // Each round wraps the result of the last one in a new group, so the innermost leaf ends up 40
    // levels below the root.
    for (int i = 0; i < 40; ++i) {
        GroupSpec outer = leaf(8);
        outer.children.push_back({"IN", {deep}});
        deep = outer;
    }
    const struct {
        const char* what;
        GroupSpec spec;
        const char* message;
    } cases[] = {
        {"instance node shorter than a header", short_instance, "instance node shorter"},
        {"child index beyond the children", bad_child, "names a child"},
        {"node shorter than the common fields", short_node, "node shorter than its header"},
        {"size too small", small, "group size too small"},
        {"size beyond the file", huge, "group size beyond the file"},
        {"more nodes than the file holds", liar, "cut short"},
        {"nesting without end", deep, "nested too deep"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = model_build(c.spec);
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                group_parse(bytes.data(), bytes.size(), "BAD.3DC");
            },
            ::testing::ExitedWithCode(1), std::string("Bad data in BAD.3DC: .*") + c.message)
            << c.what;
    }
    std::vector<uint8_t> whole = model_build(leaf(64, 2));
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            group_parse(whole.data(), whole.size() - 3, "BAD.3DC");
        },
        ::testing::ExitedWithCode(1), "Bad data in BAD.3DC: .*cut short");
}

class GroupCache : public ::testing::Test {
   protected:
    // The ship has one child file that exists and one that does not. LOOP names itself, while
    // LOOPA and LOOPB name each other, so that loop closes one file later. JUNK is there but lacks
    // the signature.
    static std::vector<LibraryEntry> entries() {
        GroupSpec ship = leaf(6400);
        ship.nodes.push_back(node_instance(0, {0, 0, 0}, 32, 0, 0));
        ship.children.push_back({"ENGINE.3DC", {}});
        ship.children.push_back({"GONE.3DC", {}});
        GroupSpec self = leaf(64);
        self.children.push_back({"LOOP.3DC", {}});
        GroupSpec a = leaf(64);
        a.children.push_back({"LOOPB.3DC", {}});
        GroupSpec b = leaf(64);
        b.children.push_back({"LOOPA.3DC", {}});
        return {
            entry("SHIP.3DC", model_build(ship)),      entry("ENGINE.3DC", model_build(leaf(320))),
            entry("OTHER.3DC", model_build(leaf(32))), entry("LOOP.3DC", model_build(self)),
            entry("LOOPA.3DC", model_build(a)),        entry("LOOPB.3DC", model_build(b)),
            entry("JUNK.3DC", {1, 2, 3, 4, 5, 6})};
    }
    WorldFiles files{entries()};
};

TEST_F(GroupCache, FileChildrenAreSharedAndLookupsIgnoreCase) {
    // The report on the child that cannot be loaded goes to standard output, so the output is
    // captured around the load and compared below.
    testing::internal::CaptureStdout();
    ModelGroup* ship = group_find_or_load("SHIP.3DC");
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(ship, nullptr);
    // A child file that cannot be loaded is reported and left out.
    EXPECT_EQ(out, "error loading GONE.3DC\n");
    // The slot stays in place as a null pointer, which keeps the child indexes in the nodes valid.
    // Code that walks the children must expect such gaps.
    EXPECT_EQ(ship->children[1], nullptr);
    ModelGroup* engine = ship->children[0];
    ASSERT_NE(engine, nullptr);
    EXPECT_STREQ(engine->name, "ENGINE.3DC");
    EXPECT_EQ(ship->nodes->next->group, engine);
    EXPECT_EQ(group_find_or_load("engine.3dc"), engine);
    EXPECT_EQ(group_find_or_load("Ship.3dc"), ship);
    EXPECT_TRUE(ship->flags & GROUP_CACHED);
    EXPECT_TRUE(engine->flags & GROUP_CACHED);
    // Newest first: the ship was cached after its engine.
    EXPECT_EQ(group_cache_head, ship);
    EXPECT_EQ(group_cache_tail, engine);
    // A file that is present but has no signature gives null, whereas asking for an absent file by
    // name ends the program.
    EXPECT_EQ(group_find_or_load("JUNK.3DC"), nullptr);  // no signature
}

TEST_F(GroupCache, FlushTakesTheOldestUnlockedAndSparesSharedChildren) {
    ModelGroup* other = group_find_or_load("OTHER.3DC");
    // Loading the ship caches its engine first, so the list now runs ship, engine, other from
    // newest to oldest. The lookup of the engine that follows finds it there and leaves the order
    // alone.
    ModelGroup* ship = group_find_or_load("SHIP.3DC");
    ModelGroup* engine = group_find_or_load("ENGINE.3DC");
    ASSERT_EQ(group_cache_tail, other);
    // GROUP_LOCKED and GROUP_KEEP each hold a group back from flushing, which leaves the ship as
    // the one candidate although it is the newest.
    other->flags |= GROUP_LOCKED;
    engine->flags |= GROUP_KEEP;
    testing::internal::CaptureStdout();
    EXPECT_EQ(group_flush_one(), 1);  // the ship; its engine stays (shared)
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(group_cache_head, engine);
    EXPECT_EQ(group_find_or_load("ENGINE.3DC"), engine);
    EXPECT_EQ(group_flush_one(), 0);  // the rest are locked
    // This lifts both kinds of hold, as the next two flushes show by taking the engine and the
    // other group. The third finds the cache empty and answers 0.
    group_unlock_all();
    EXPECT_EQ(group_flush_one(), 1);
    EXPECT_EQ(group_flush_one(), 1);
    EXPECT_EQ(group_flush_one(), 0);
    EXPECT_EQ(group_cache_head, nullptr);
    EXPECT_EQ(group_cache_tail, nullptr);
    (void)ship;
}

TEST_F(GroupCache, AChildFileFlushedBeforeItsParentIsNotTouchedAgain) {
    testing::internal::CaptureStdout();
    ModelGroup* ship = group_find_or_load("SHIP.3DC");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(group_cache_tail, ship->children[0]);  // the engine is the older
    EXPECT_EQ(group_flush_one(), 1);                 // the engine goes first
    EXPECT_EQ(group_cache_tail, ship);
    // By now the engine has been flushed, so freeing the ship must not follow its pointer to that
    // child. Only inline children may be freed along with their parent.
    EXPECT_EQ(group_flush_one(), 1);  // the ship leaves its file child alone
    EXPECT_EQ(group_cache_head, nullptr);
}

TEST_F(GroupCache, MissingFilesAndModelsThatIncludeThemselves) {
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            group_find_or_load("NOTHERE.3DC");
        },
        ::testing::ExitedWithCode(1), "Failed to open group NOTHERE.3DC\n");
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            group_find_or_load("LOOP.3DC");
        },
        ::testing::ExitedWithCode(1), "Bad data in LOOP.3DC: the model includes itself");
    // The loop is noticed when LOOPB asks for LOOPA, which is still being loaded. The message
    // names the file that came round again.
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            group_find_or_load("LOOPA.3DC");
        },
        ::testing::ExitedWithCode(1), "Bad data in LOOPA.3DC: the model includes itself");
}

TEST_F(GroupCache, TexturesAreLookedUpOnFirstUse) {
    ModelGroup* g = group_find_or_load("OTHER.3DC");
    // This group has no texture names, so index 0 is already past the end, and -1 lies before the
    // start. Both must give null without touching a slot.
    EXPECT_EQ(group_texture_anim(g, 0), nullptr);  // no slots at all
    EXPECT_EQ(group_texture_anim(g, -1), nullptr);
}

}  // namespace
