// The target indicators: the object marker, the off-screen pointer, the
// autopilot tunnel, the missile seeker and its range dial, the missile scope
// and the turret sight.
#include "flight/target_marks.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx2d/primitives.h"
#include "gfx2d/text.h"
#include "tests/flight/instrument_world.h"
#include "world/alliance.h"
#include "world/loadout.h"
#include "world/object_names.h"
#include "world/objtypes.h"

namespace {

using databuild::SAMPLE_RAIDER;

// Gives the tests a ship, hand-placed objects and a plain view matrix. A test draws one indicator
// inside frame_of, then reads back pixels, colour counts or marker_colour, the shared value that a
// drawn marker sets and the pointer takes.
class TargetMarks : public InstrumentWorld {
   protected:
    void SetUp() override {
        InstrumentWorld::SetUp();
        alliance_init();
        kind_words(0x1030);
        type_names[databuild::SAMPLE_MISSILE].kind_code = 0x1200;
    }
    // The ship at the origin facing +x, seen through exact unit axes (x to
    // the right, y up, depth forward), so that distances come out whole.
    Matrix34 view() const {
        // U stands for one in the matrix's fixed-point scale. Right is world -y, up is z and depth
        // is x, and the last column is minus the rotated position, so the ship itself lands on
        // zero. With the ship at the origin, an object at {100000, 900000, 0} comes out 900000 to
        // the left at depth 100000.
        constexpr int32_t U = 0x40000000;
        Matrix34 m{};
        m.m[0][1] = -U;
        m.m[1][2] = U;
        m.m[2][0] = U;
        const Vec3& at = commanded_craft->position;
        m.m[0][3] = at.y;
        m.m[1][3] = -at.z;
        m.m[2][3] = -at.x;
        return m;
    }
    // A node-less object of the radius, for the marker's own tests.
    DynObject* raider(const Vec3& at, int32_t radius = 20) {
        DynObject* o = object(space, SAMPLE_RAIDER, at);
        o->radius = radius;
        return o;
    }
};

// Pins the near limit from both sides: depth 511 draws nothing and leaves marker_colour at 0,
// while 512 draws and sets it to 9. The reset in each pass keeps one depth's result from standing
// in for the other's.
TEST_F(TargetMarks, MarkerNeedsDepth512) {
    DynObject* o = raider({0, 0, 0});
    for (int32_t depth : {511, 512}) {
        marker_colour = 0;
        frame_of([&] { object_marker_draw(o, Vec3{0, 0, 0}, Vec3{0, 0, depth}, 9, 0, 0); });
        EXPECT_EQ(!drawn_pixels().empty(), depth == 512) << depth;
        EXPECT_EQ(marker_colour, depth == 512 ? 9 : 0);
    }
    // Outside the view rectangle: nothing, and the colour is not taken.
    view_rectangle = ViewRectangle{0, 100, 0, 199};
    marker_colour = 0;
    frame_of([&] { object_marker_draw(o, Vec3{0, 0, 0}, Vec3{300, 0, 1000}, 9, 0, 0); });
    EXPECT_TRUE(drawn_pixels().empty());
    EXPECT_EQ(marker_colour, 0);
}

// In these cases the half size is three times the radius up to 16 (10 gives 30, 16 gives 48). At
// 17 it drops to the small marker of 2 instead of growing to 51, and radius 0 gets that same small
// marker.
TEST_F(TargetMarks, MarkerSizeByRadius) {
    struct Case {
        int32_t radius;
        int32_t half;  // at 320x200
    } cases[] = {{20, 2}, {10, 30}, {0, 2}, {16, 48}, {17, 2}};
    for (int32_t hi : {0, 1}) {
        mode(hi);
        for (const Case& c : cases) {
            DynObject* o = raider({0, 0, 0}, c.radius);
            frame_of([&] { object_marker_draw(o, Vec3{0, 0, 0}, Vec3{0, 0, 100000}, 9, 0, 1); });
            // Sizes double in the high mode, so a half of 30 becomes 60 about the centre of that
            // mode's screen.
            const int32_t s = c.half << hi, cx = screen_width / 2, cy = screen_height / 2;
            EXPECT_EQ(pixel_at(cx + s, cy), 9) << c.radius << " mode " << hi;
            // The edge pixel must be lit and its outer neighbour dark, which fixes the size
            // exactly and not just as a lower bound.
            EXPECT_EQ(pixel_at(cx + s + 1, cy), DRAW_BACKGROUND) << c.radius << " mode " << hi;
        }
    }
}

TEST_F(TargetMarks, MarkerTextsIdentifiedOrByRange) {
    DynObject* o = raider({1000000, 0, 0}, 10);
    o->shields = 33;
    o->hull = 44;
    o->condition = 55;
    o->race = 1;
    o->role = 2;
    // Radius 10 gives a half size of 30, and the texts stand 2 pixels clear of it, so t is 32. The
    // name then starts at y 133 and the race and role line at 141.
    const int32_t cx = 160, cy = 100, t = 30 + 2;
    const Vec3 point{0, 0, 100000};
    const GoldenFrame identified = frame_of([&] {
        object_marker_draw(o, Vec3{0, 0, 0}, point, 9, 0, 1);
    });
    const std::string name = object_display_name(o);
    const std::string tag = std::string(race_names[1]) + "/" + role_names[2];
    // The expected picture is rebuilt from plain drawing calls and compared whole, so a stray
    // pixel fails the test just as a missing text does.
    EXPECT_FRAMES_EQUAL(identified, frame_of([&] {
                            draw_rect(cx - 30, cy - 30, cx + 30, cy + 30, 9, 1);
                            draw_text(name.c_str(), cx, cy + t + 1, TEXT_CENTRE_X, 0, 9);
                            draw_text(tag.c_str(), cx, cy + t + 9, TEXT_CENTRE_X, 0, 9);
                            draw_text("33", cx - t, cy, TEXT_RIGHT | TEXT_CENTRE_Y, 0, 9);
                            draw_text("44", cx + t, cy, TEXT_CENTRE_Y, 0, 9);
                            draw_text("55", cx, cy - t, TEXT_CENTRE_X | TEXT_BOTTOM, 0, 9);
                        }),
                        "marker_identified");
    // Not identified: the range from the eye, opaque with 0x100.
    o->identification = 0;
    type_names[o->type_index].kind_code = 0x1030;
    const GoldenFrame ranged = frame_of([&] {
        object_marker_draw(o, Vec3{0, 0, 0}, point, 9, MARKER_OPAQUE_TEXT, 0);
    });
    // The name is asked for again because identification and the kind code have changed since the
    // first call, and the marker must show what the function gives now.
    const std::string shown = object_display_name(o);
    EXPECT_FRAMES_EQUAL(
        ranged, frame_of([&] {
            draw_rect(cx - 30, cy - 30, cx + 30, cy + 30, 9, 1);
            draw_text(shown.c_str(), cx, cy + t + 1, TEXT_CENTRE_X | TEXT_OPAQUE, 0, 9);
            draw_text("32.2", cx, cy - t + 1, TEXT_CENTRE_X | TEXT_BOTTOM | TEXT_OPAQUE, 0, 9);
        }),
        "marker_ranged");
    // The distress ring pulses with blink_phase; the cross and the brackets.
    o->script_flag581 = 1;
    // With a half size of 30 and a phase of 4, the ring's radius is 34, which is the pixel tested
    // below.
    blink_phase = 4;
    frame_of([&] { object_marker_draw(o, Vec3{0, 0, 0}, point, 9, MARKER_CROSS, 1); });
    EXPECT_EQ(pixel_at(cx + 34, cy), 9) << "ring of radius s + blink_phase";
    EXPECT_EQ(pixel_at(cx + 3, cy), 9) << "the cross";
    frame_of([&] { object_marker_draw(o, Vec3{0, 0, 0}, point, 2, MARKER_BRACKETS, 1); });
    EXPECT_EQ(pixel_at(cx + 4, cy + 4), 2);
    EXPECT_EQ(pixel_at(cx + 2, cy + 4), 2);
    EXPECT_EQ(pixel_at(cx + 4, cy + 1), DRAW_BACKGROUND);
    // Eight strokes of three make 24 pixels, less the four shared corners: 20. The distress flag
    // is still set here, so the exact count also shows that no ring in this colour comes with the
    // brackets.
    EXPECT_EQ(count_colour(2), 4 * 5) << "eight strokes of three pixels (corners shared), no texts";
}

TEST_F(TargetMarks, PointerStopsOnceTheTargetIsInView) {
    CraftRecord& s = ship();
    const int32_t hud = hud_colour_index();
    // The pointer follows selected, whereas the tunnel in the next test follows target.
    DynObject* t = raider({100000, 900000, 0});  // far to the left: out of view
    s.selected = t;
    blink_on = 0;
    frame_parity = 1;
    // A colour left here by an earlier marker is what the pointer draws with. It must be back at 0
    // afterwards, so that one marker colours one pointer.
    marker_colour = 9;
    frame_of([&] { target_pointer_draw(100, view(), 20, 20, 300, 180); });
    EXPECT_GT(count_colour(9), 0) << "the marker's colour";
    EXPECT_GT(count_colour(uint8_t(hud)), 0) << "the cross at the inner end";
    EXPECT_EQ(marker_colour, 0) << "taken";
    for (auto [x, y] : drawn_pixels()) {
        EXPECT_GE(x, 20);
        EXPECT_LE(x, 300);
    }
    t->position = {500000, 10000, 0};  // ahead: in view
    frame_of([&] { target_pointer_draw(100, view(), 20, 20, 300, 180); });
    EXPECT_TRUE(drawn_pixels().empty());
    // Behind: only on frame_parity frames, mirrored.
    t->position = {-500000, 900000, 0};
    frame_parity = 0;
    frame_of([&] { target_pointer_draw(100, view(), 20, 20, 300, 180); });
    EXPECT_TRUE(drawn_pixels().empty());
    frame_parity = 1;
    frame_of([&] { target_pointer_draw(100, view(), 20, 20, 300, 180); });
    EXPECT_FALSE(drawn_pixels().empty());
    s.selected = nullptr;
    // The parity and position that drew a pointer just above are unchanged, so the empty frame can
    // only come from the null selection.
    frame_of([&] { target_pointer_draw(100, view(), 20, 20, 300, 180); });
    EXPECT_TRUE(drawn_pixels().empty());
}

TEST_F(TargetMarks, TunnelColourByDistance) {
    CraftRecord& s = ship();
    s.steer_to_target = 1;
    s.weapons_armed = 0;
    struct Case {
        int32_t distance;
        // The change of colour sits exactly at 10000000: that distance already gives 14, one unit
        // less gives 8.
        uint8_t colour;
    } cases[] = {{10000000, 14}, {9999999, 8}, {20000000, 14}};
    for (const Case& c : cases) {
        DynObject* t = raider({c.distance, 0, 0});
        s.target = t;
        frame_of([&] { autopilot_tunnel_draw(view()); });
        // Column 184, 24 pixels right of the centre, is on the tunnel's outline for a target dead
        // ahead.
        EXPECT_EQ(pixel_at(160 + 24, 100), c.colour) << c.distance;
    }
    // Behind: colour 4, mirrored, no object marker.
    DynObject* t = raider({-20000000, 1000000, 0});
    s.target = t;
    marker_colour = 0;
    frame_of([&] { autopilot_tunnel_draw(view()); });
    EXPECT_GT(count_colour(4), 0);
    EXPECT_EQ(marker_colour, 0);
    s.weapons_armed = 1;
    frame_of([&] { autopilot_tunnel_draw(view()); });
    EXPECT_TRUE(drawn_pixels().empty()) << "not in tactical mode";
}

// Fits a missile of class 257 on the first mount, so that the seeker has a weapon to show. The
// tests change that type's entry in the shared object_types table, so the entry is copied before
// they run and put back after.
class Seeker : public TargetMarks {
   protected:
    void SetUp() override {
        TargetMarks::SetUp();
        p->weapon_mounts[0] = 257;
        slot = weapon_slot_of_class(257);
        saved = object_types[slot];
        type_names[slot].kind_code = 0x1200;
        CraftRecord& s = ship();
        s.weapons_armed = 1;
        s.pods[0].slot = 0;
        s.pods[0].state = 0;
        s.pods[0].object = nullptr;
    }
    void TearDown() override {
        // The entry goes back before the base class takes the world down, so later tests meet the
        // original ranges.
        object_types[slot] = saved;
        TargetMarks::TearDown();
    }
    int32_t slot = 0;
    ObjectType saved{};
};

TEST_F(Seeker, DialRadiusAndTheMaximumTick) {
    struct Case {
        int32_t max_r;
        int32_t radius;  // of the dial, for a given radius of 40
        bool max_tick;
    } cases[] = {
        {3437500, 40, false}, {5000000, 40, false}, {1718750, 20, true}, {859375, 10, true}};
    blink_on = 0;
    for (const Case& c : cases) {
        object_types[slot].max_r = c.max_r;
        object_types[slot].min_r = 0;
        frame_of([] { missile_seeker_draw(100, 100, 40); });
        const int32_t hud = hud_colour_index();
        EXPECT_EQ(pixel_at(100 - c.radius, 100), hud) << c.max_r;
        EXPECT_EQ(pixel_at(100 - c.radius - 1, 100), DRAW_BACKGROUND) << c.max_r;
        // The minimum tick is at the top (range 0); the maximum one lies
        // elsewhere on the dial.
        int outside = 0;
        for (auto [x, y] : drawn_pixels()) {
            const int64_t dx = x - 100, dy = y - 100;
            // Counts pixels more than one beyond the dial, comparing squares to avoid a root: for
            // radius 20 the limit is 21 * 21 = 441. Rows at or above the dial's top are left out,
            // because the minimum tick would otherwise count.
            if (dx * dx + dy * dy > int64_t(c.radius + 1) * (c.radius + 1) && y > 100 - c.radius)
                ++outside;
        }
        EXPECT_EQ(outside > 0, c.max_tick) << c.max_r;
    }
}

TEST_F(Seeker, RecordsWanderBlinkAndFlicker) {
    CraftRecord& s = ship();
    DynObject* t = raider({500000, 0, 0});
    WeaponPod& pod = s.pods[0];
    pod.object = t;
    sim_step_ms = 100;
    // State 0: the stored point wanders about the given point and the phases
    // move on.
    pod.seek_phase1 = 0;
    pod.seek_phase2 = 0x4000;
    frame_of([] { missile_seeker_draw(100, 100, 40); });
    int32_t c1, s1, c2, s2;
    fix_sincos(c1, s1, 0, 4);
    fix_sincos(c2, s2, 0x4000, 4);
    // The offset comes from the phases as they stood before the call, and only then do they
    // advance. A step of 100 ms adds 6400 to the first (64 per ms) and 2900 to the second (29 per
    // ms).
    EXPECT_EQ(pod.screen_x, 100 + 2 * (c1 - s2));
    EXPECT_EQ(pod.screen_y, 100 + c2 - s1);
    EXPECT_EQ(pod.seek_phase1, 6400);
    EXPECT_EQ(pod.seek_phase2, 0x4000 + 2900);
    pod.seek_phase1 = INT32_MAX;
    frame_of([] { missile_seeker_draw(100, 100, 40); });
    // The sum is made in unsigned arithmetic because signed overflow is undefined in C++.
    // INT32_MAX plus 6400 comes round to -2147477249.
    EXPECT_EQ(pod.seek_phase1, int32_t(uint32_t(INT32_MAX) + 6400u)) << "wraps";
    // State 1 shows only while blink_on is clear, state 2 only on
    // frame_parity frames, both in colour 15.
    pod.screen_x = 150;
    pod.screen_y = 120;
    struct Case {
        uint8_t state;
        int32_t blink, parity;
        bool shown;
    } cases[] = {{1, 0, 0, true}, {1, 1, 0, false}, {1, 0, 1, true},
                 {2, 0, 1, true}, {2, 0, 0, false}, {2, 1, 1, true}};
    for (const Case& c : cases) {
        pod.state = c.state;
        blink_on = c.blink;
        frame_parity = c.parity;
        frame_of([] { missile_seeker_draw(100, 100, 40); });
        EXPECT_EQ(pixel_at(150, 120 - 3) == 15, c.shown)
            << int(c.state) << " " << c.blink << " " << c.parity;
        EXPECT_EQ(pod.screen_x, 150) << "only state 0 wanders";
    }
    // A stored point outside the view drops the record to state 0.
    view_rectangle = ViewRectangle{0, 140, 0, 199};
    pod.state = 2;
    frame_of([] { missile_seeker_draw(100, 100, 40); });
    EXPECT_EQ(pod.state, 0);
    // Nothing without a ready weapon.
    s.weapons_armed = 0;
    frame_of([] { missile_seeker_draw(100, 100, 40); });
    EXPECT_TRUE(drawn_pixels().empty());
}

TEST_F(TargetMarks, MissileScopeColours) {
    CraftRecord& s = ship();
    DynObject* ours = object(space, databuild::SAMPLE_MISSILE, {1000000, 0, 0});
    ours->launcher = &s;
    DynObject* incoming = object(space, databuild::SAMPLE_MISSILE, {0, 2000000, 0});
    incoming->target = &s;
    DynObject* other = object(space, databuild::SAMPLE_MISSILE, {0, -2000000, 0});
    // Just past the scope's reach of 6875000. Launched by the craft like the first missile, it
    // would add a second pixel of colour 95 if it were drawn.
    DynObject* far = object(space, databuild::SAMPLE_MISSILE, {7000000, 0, 0});
    far->launcher = &s;
    // It has the craft as its target, as the incoming missile does, but is no missile, so being
    // aimed at the craft is not enough to appear.
    DynObject* plain = raider({0, 0, 1000000});
    plain->target = &s;
    ASSERT_TRUE(ours->type->flags & TYPE_FLAG_GUIDED);
    frame_of([&] { missile_scope_draw(100, 160, 60, 120, view()); });
    const int32_t cx = 130, cy = 90;
    // Ahead 1000000 of 6875000 on a radius of 30: 4 pixels up (3 after the
    // unit vector's rounding); 2000000 to the left: 8 pixels left (or 7).
    EXPECT_TRUE(pixel_at(cx, cy - 4) == 95 || pixel_at(cx, cy - 3) == 95)
        << "launched by the craft";
    EXPECT_TRUE(pixel_at(cx - 8, cy) == 15 || pixel_at(cx - 7, cy) == 15) << "steering at it";
    EXPECT_EQ(count_colour(95), 1);
    EXPECT_EQ(count_colour(15), 1) << "others, the far one and non-missiles are skipped";
    EXPECT_EQ(pixel_at(cx, cy + 20), 64) << "cross-hairs";
    EXPECT_EQ(pixel_at(100, 60), 0) << "the box is cleared";
    (void)other;
}

TEST_F(TargetMarks, TurretSightBrackets) {
    CraftRecord& s = ship();
    ASSERT_NE(s.turrets, nullptr);
    ASSERT_GE(s.type->turret_count, 1);
    s.camera_seat = 1;
    // The full charge belongs to the type, not to this one craft, so it is kept here and restored
    // after the loop. The checks in the loop are EXPECTs, which carry on after a failure and so
    // still reach the restore.
    const int32_t saved = s.type->tgcharge;
    const int32_t hud = hud_colour_index();
    struct Case {
        int32_t charge, full;
        int32_t left;  // the brackets' left edge at 320x200
        bool steady;
    } cases[] = {
        {0, 500, 160 - 8, true},  // charged: the brackets close on the sight
        {500, 500, 80, false},    // just fired: wide open
        {250, 500, 80 + (160 - 8 - 80) / 2, false},
        {300, 0, 160 - 8, true},  // no full charge value: counts as charged
    };
    crew_view = 1;
    frame_parity = 0;
    for (const Case& c : cases) {
        s.type->tgcharge = c.full;
        s.turrets[0].recharge_timer = c.charge;
        frame_of([&] { turret_sight_draw(view(), &s.turrets[0]); });
        EXPECT_EQ(pixel_at(c.left, 100), hud) << c.charge << "/" << c.full;
        EXPECT_EQ(pixel_at(c.left - 1, 100), DRAW_BACKGROUND) << c.charge << "/" << c.full;
        EXPECT_EQ(pixel_at(160 - 6, 100) == hud, c.steady) << "the steady sight's rectangle";
    }
    s.type->tgcharge = saved;
    // The turret's name.
    const GoldenFrame f = frame_of([&] { turret_sight_draw(view(), &s.turrets[0]); });
    // The name is drawn alone and used as a mask: only its lit pixels are looked up in the sight's
    // frame, so the brackets and the rest of the picture do not matter.
    const GoldenFrame name = frame_of(
        [&] { draw_text("AFT TURRET", 160, 200 - 2 - 11, TEXT_RIGHT | TEXT_BOTTOM, 0, hud); });
    for (size_t i = 0; i < name.pixels.size(); ++i)
        if (name.pixels[i] != DRAW_BACKGROUND) {
            ASSERT_EQ(f.pixels[i], hud) << i;
        }
    crew_view = 0;
}

TEST_F(TargetMarks, TurretSightMarksTheTurretTargetsFromTheirOwnEntries) {
    CraftRecord& s = ship();
    s.camera_seat = 1;
    DynObject* a = raider({500000, 50000, 0}, 5);
    DynObject* b = raider({500000, -50000, 0}, 5);
    DynObject* unlisted = raider({500000, 0, 50000}, 5);
    // Listed after the last object joins the region (a new object asks for
    // a rebuild).
    list_contact(0, b, 11);
    list_contact(1, a, 12);
    s.nearest[0] = a;
    s.nearest[1] = b;
    // Entry 1 holds a, so an index alone proves nothing: the entry must also point back at the
    // object before its colour is used.
    unlisted->contact_index = 1;  // stale: entry 1 is another object
    s.nearest[2] = unlisted;
    frame_of([&] { turret_sight_draw(view(), &s.turrets[0]); });
    EXPECT_GT(count_colour(12), 0);
    EXPECT_GT(count_colour(11), 0);
    // With the scan lock only the selected target is marked.
    s.scan_lock = 1;
    // Both objects are still in nearest, so the loss of colour 11 is due to the lock alone.
    s.selected = a;
    frame_of([&] { turret_sight_draw(view(), &s.turrets[0]); });
    EXPECT_GT(count_colour(12), 0);
    EXPECT_EQ(count_colour(11), 0);
    // The craft's list is emptied so that it keeps no pointers to this test's objects.
    for (WorldObject*& n : s.nearest) n = nullptr;
}

TEST_F(TargetMarks, PinnedIndicators) {
    struct Shot {
        const char* name;
        // One checksum for each screen mode. A mismatch says only that some pixel changed, and the
        // tests above help to tell which indicator did.
        uint32_t lowres, hires;
    } shots[] = {{"target_indicators", 0x9fc9be84u, 0xc5267c90u}};
    for (int32_t hi : {0, 1}) {
        mode(hi);
        CraftRecord& s = ship();
        s.steer_to_target = 1;
        s.weapons_armed = 0;
        s.target = raider({3000000, 400000, 200000}, 30);
        s.selected = raider({400000, 800000, 100000}, 30);
        blink_on = 0;
        frame_parity = 1;
        // The order of the calls is part of the pinned picture. Later drawing covers earlier, and
        // the tunnel's object marker can leave a marker_colour which the pointer then takes.
        const GoldenFrame f = frame_of([&] {
            autopilot_tunnel_draw(view());
            target_pointer_draw(screen_height / 2, view(), 10, 10, screen_width - 10,
                                screen_height - 10);
            // Centre and radius double with the mode, 60 and 30 becoming 120 and 60, so the ticks
            // keep their proportions. The two calls differ in range and in the last argument,
            // which covers both of its values.
            range_tick_draw(60 << hi, 60 << hi, 30 << hi, 1000000, 15, 1);
            range_tick_draw(60 << hi, 60 << hi, 30 << hi, 2500000, 15, 0);
        });
        EXPECT_GOLDEN(f, std::string(shots[0].name) + (hi ? "_hires" : "_lowres"),
                      hi ? shots[0].hires : shots[0].lowres);
    }
}

}  // namespace
