// Hyperspace anomalies: when a jump is needed, the two discs, the per-step
// state machine and the removal.
#include "world/anomalies.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "core/random.h"
#include "flight/contacts.h"
#include "world/dynobject.h"
#include "world/model_group.h"
#include "world/region.h"

namespace {

// A region with a scenery group of seven vertices and two craft heading for
// a target, all on the x axis.
struct Scene {
    Region region{};
    ModelGroup group{};
    DynObject* ships[2];
    DynObject* target;

    // Both ships start at the origin with radius 1000 and share one target on the x axis, so the
    // expected positions below can be worked out from x alone.
    Scene(int32_t distance, int32_t target_radius) {
        region_init(&region);
        group.vertex_count = 7;
        // Counts the two ships and the target. An anomaly adds its two discs to this number, so
        // the tests expect 5 with one open and 7 with two.
        group.object_count = 3;
        region.group = &group;
        target = make({distance, 0, 0}, target_radius);
        for (DynObject*& s : ships) {
            s = make({0, 0, 0}, 1000);
            s->target = target;
        }
        // List: ship 0, ship 1, target.
        region.objects = ships[0];
        ships[0]->next = ships[1];
        ships[1]->next = target;
    }
    ~Scene() {
        // The list is detached before the region is freed, because the ships and the target are
        // deleted by hand right after; region_free_contents must not reach them through the list.
        region.objects = nullptr;
        region_free_contents(&region);
        for (DynObject* s : ships) dynamic_delete(s);
        dynamic_delete(target);
    }
    DynObject* make(Vec3 at, int32_t radius) {
        DynObject* o = dynamic_alloc();
        o->flags = OBJ_DYNAMIC;
        o->position = at;
        o->radius = radius;
        o->region = &region;
        o->destruction = DESTRUCTION_INTACT;
        o->identification = 0x7FFFFFFF;
        return o;
    }
};

// The cast is unchecked, so the node has to be an entry_node or exit_node of an anomaly, not a
// ship from the region's object list.
const AnomalyNode& disc(const WorldObject* node) {
    return *static_cast<const AnomalyNode*>(node);
}

TEST(HyperspaceJump, NeededBeyondTheMarginWithTheTargetRadiusCapped) {
    // The limit is 800000 + 10 x min(radius, 1600000). Radius 1000000 gives 10800000; radius
    // 5000000 is capped and gives 16800000, the same as radius 1600000. The distances lie 100
    // units to either side of a limit.
    struct Case {
        int32_t target_radius;
        int32_t distance;
        int32_t expected;
    } cases[] = {
        {1000000, 10800000 + 100, 1},                                // 800000 + 10 x radius
        {1000000, 10800000 - 100, 0}, {5000000, 16800000 + 100, 1},  // capped at 1600000
        {5000000, 16800000 - 100, 0}, {1600000, 16800000 + 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Scene s(c.distance, c.target_radius);
        EXPECT_EQ(hyperspace_jump_needed(s.ships[0]), c.expected);
    }
    Scene none(0, 0);
    none.ships[0]->target = nullptr;
    EXPECT_EQ(hyperspace_jump_needed(none.ships[0]), 0) << "without a target nothing to jump to";
}

TEST(Anomaly, CreatesTwoDiscsInTheSceneryGroup) {
    Scene s(50000000, 5000000);
    // A value other than -1 is set first, so that the -1 checked below is known to come from
    // anomaly_create.
    contact_count = 12;
    Anomaly* a = anomaly_create(s.ships[0], 3000);
    ASSERT_EQ(s.region.anomalies, a);
    EXPECT_EQ(a->size, 1000);
    EXPECT_EQ(a->duration, 3000);
    EXPECT_EQ(a->elapsed, 0);
    EXPECT_EQ(a->state, ANOMALY_OPENING);
    EXPECT_EQ(s.group.object_count, 5);
    EXPECT_EQ(contact_count, -1);
    EXPECT_EQ(s.group.nodes, a->exit_node) << "each disc linked at the head";
    EXPECT_EQ(a->exit_node->next, a->entry_node);
    // Entry 5 radii ahead of the ship, exit 10 capped target radii short.
    EXPECT_NEAR(a->entry_node->position.x, 5000, 5);
    // 2.30 units fall just short of unit length.
    EXPECT_NEAR(a->exit_node->position.x, 50000000 - 16000000, 16000000 * 3e-4);
    for (const WorldObject* n : {a->entry_node, a->exit_node}) {
        // The region drawer reads every face of the list as a model face:
        // the disc must be one, its points and texels its own.
        const ModelFace& f = disc(n);
        EXPECT_FALSE(node_is_object(n));
        EXPECT_EQ(n->flags, 0x2Cu);
        EXPECT_EQ(n->position.y, 0);
        EXPECT_EQ(n->position.z, 0);
        // Integer division: 1000 / 32 = 31.
        EXPECT_EQ(n->radius, 1000 / 32);
        EXPECT_EQ(f.point_count, 5);
        EXPECT_EQ(f.colour, 1) << "animation table index";
        EXPECT_EQ(f.normal[FACE_ANIM_THIRD], 1);
        EXPECT_EQ(f.normal[FACE_ANIM_PLAY_MODE], 0);
        // The field holds -g - 128 for a glow of g, so -128 is a glow of 0, as anomaly_glow
        // confirms at the end of the loop.
        EXPECT_EQ(f.normal[FACE_ANIM_START_STEP], -128);
        EXPECT_EQ(f.texture_slot, 0);
        ASSERT_NE(f.points, nullptr);
        ASSERT_NE(f.texture_coords, nullptr);
        // The fifth point repeats the first to close the square, and so does the fifth texel pair.
        const int16_t points[] = {7, 8, 9, 10, 7};  // past the group's 7 vertices
        const int16_t texels[] = {0, 0, 127, 0, 127, 127, 0, 127, 0, 0};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(f.points[i], points[i]) << i;
        for (int i = 0; i < 10; ++i) EXPECT_EQ(f.texture_coords[i], texels[i]) << i;
        EXPECT_EQ(anomaly_glow(n), 0);
    }
}

TEST(Anomaly, ExitOfATargetThatIsTravellingToo) {
    Scene s(50000000, 1000);
    s.target->target = s.ships[0];
    s.target->position = {90000000, 0, 0};
    // The target's own trip is aimed at ship 0, whose radius is 1000, so the exit disc of this
    // anomaly stands about 10 x 1000 = 10000 short of the ship, at x of about 10000.
    Anomaly* far = anomaly_create(s.target, 0);
    s.target->anomaly = far;
    // With the target back at 50000000, an exit aimed at the target itself would land near
    // 49990000. Aimed at the disc near 10000 it lands near 0, so the two outcomes cannot be
    // confused.
    s.target->position = {50000000, 0, 0};
    Anomaly* a = anomaly_create(s.ships[0], 0);
    // Aimed at the target's exit disc, not the target.
    EXPECT_LT(a->exit_node->position.x, far->exit_node->position.x);
    EXPECT_NEAR(a->exit_node->position.x, far->exit_node->position.x - 10000, 10);
}

TEST(Anomaly, StepsThroughItsStatesAndIsRemoved) {
    Scene s(50000000, 1000);
    Anomaly* a = anomaly_create(s.ships[0], 0);
    // Both ships hold the same anomaly, so that its removal has to clear more than one pointer.
    s.ships[0]->anomaly = a;
    s.ships[1]->anomaly = a;
    anomaly_update_region(&s.region, 100);
    EXPECT_EQ(anomaly_glow(a->entry_node), 16);
    EXPECT_EQ(anomaly_glow(a->exit_node), 16);
    EXPECT_EQ(disc(a->entry_node).normal[FACE_ANIM_START_STEP], -16 - 128);
    anomaly_update_region(&s.region, 100);
    EXPECT_EQ(a->state, ANOMALY_OPENING) << "only the traveller turns it into state 1";
    // Set by hand in the traveller's place, since the region update does not leave the opening
    // state by itself.
    a->state = ANOMALY_CLOSING_IN;
    // The glow falls by 1 a step from 16, so fourteen steps bring it to 2. The next step changes
    // the state and leaves the glow at 2.
    for (int g = 15; g >= 2; --g) {
        anomaly_update_region(&s.region, 100);
        ASSERT_EQ(anomaly_glow(a->exit_node), g);
        ASSERT_EQ(a->state, ANOMALY_CLOSING_IN);
    }
    anomaly_update_region(&s.region, 100);
    EXPECT_EQ(a->state, ANOMALY_TRAVELLING);
    EXPECT_EQ(anomaly_glow(a->entry_node), 2);
    // A duration of 0 ends the trip in its first travelling step.
    anomaly_update_region(&s.region, 100);
    EXPECT_EQ(a->state, ANOMALY_OPENING_OUT);
    EXPECT_EQ(a->elapsed, 0);
    EXPECT_EQ(anomaly_glow(a->entry_node), 1);
    // 18 - 1 steps to open out; the last one removes it.
    char* text = nullptr;
    size_t size = 0;
    log_file = open_memstream(&text, &size);
    log_level = 1;
    s.ships[0]->texts[2] = new char[6];
    std::strcpy(s.ships[0]->texts[2], "ALPHA");
    // The glow rises from 1 to 17 in these sixteen steps; the seventeenth removes the anomaly
    // instead of raising it further.
    for (int step = 1; step < 17; ++step) {
        anomaly_update_region(&s.region, 100);
        ASSERT_EQ(s.region.anomalies, a) << step;
    }
    EXPECT_EQ(anomaly_glow(a->entry_node), 17);
    anomaly_update_region(&s.region, 100);
    // A memory stream guarantees its buffer and size after a flush or close, so it is closed
    // before the text is read. The buffer belongs to the caller, hence the free below.
    std::fclose(log_file);
    log_file = nullptr;
    log_level = 0;
    const std::string log(text, size);
    std::free(text);
    EXPECT_EQ(s.region.anomalies, nullptr);
    EXPECT_EQ(s.ships[0]->anomaly, nullptr);
    EXPECT_EQ(s.ships[1]->anomaly, nullptr) << "every holder, not only the first";
    EXPECT_EQ(s.group.object_count, 3);
    EXPECT_EQ(s.group.nodes, nullptr);
    EXPECT_NE(log.find("ALPHA leaving hyperspace\n"), std::string::npos) << log;
}

TEST(Anomaly, TravellingCountsTheTripAndFlickersOnlyWhenClosed) {
    Scene s(50000000, 1000);
    Anomaly* a = anomaly_create(s.ships[0], 1000);
    a->state = ANOMALY_TRAVELLING;
    // Starts the disc at a glow of 2, so that two steps dim it to 0 before the flicker can begin.
    static_cast<AnomalyNode*>(a->entry_node)->normal[FACE_ANIM_START_STEP] = -2 - 128;
    game_srand(77);
    const uint32_t before = game_rand_state();
    anomaly_update_region(&s.region, 300);  // g 2 -> 1
    anomaly_update_region(&s.region, 300);  // 1 -> 0
    EXPECT_EQ(game_rand_state(), before) << "no draw while g was above 0";
    EXPECT_EQ(anomaly_glow(a->entry_node), 0);
    EXPECT_EQ(a->elapsed, 600);
    game_srand(77);
    // Replays the draw the flicker is about to make: the same seed, one number, modulo 3. The seed
    // is then set again so that the update sees the same sequence.
    const int32_t expected = game_rand() % 3;
    game_srand(77);
    anomaly_update_region(&s.region, 300);  // flicker
    EXPECT_EQ(anomaly_glow(a->entry_node), expected);
    EXPECT_EQ(a->state, ANOMALY_TRAVELLING);
    // The third step brought the elapsed time to 900, still short of 1000. This one would make it
    // 1200, so it is cut to the duration and the trip ends.
    anomaly_update_region(&s.region, 300);
    EXPECT_EQ(a->state, ANOMALY_OPENING_OUT);
    EXPECT_EQ(a->elapsed, 1000) << "held at the duration";
}

TEST(Anomaly, FreeingTheRegionFreesOpenAnomalies) {
    Scene s(50000000, 1000);
    anomaly_create(s.ships[0], 100);
    anomaly_create(s.ships[1], 100);
    EXPECT_EQ(s.group.object_count, 7);
    // The ships stay out of the freeing here as in the destructor, which later frees this already
    // emptied region a second time and deletes the ships itself.
    s.region.objects = nullptr;
    region_free_contents(&s.region);
    EXPECT_EQ(s.region.anomalies, nullptr);
    EXPECT_EQ(s.group.object_count, 3);
}

}  // namespace
