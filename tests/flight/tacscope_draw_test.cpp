// What the tactical scope draws over its backdrop: the missile and deploy
// targets, the contacts with the items a click picks from, the step-target
// cue, the order routes, the camera window, the launch countdown, the
// readout and the hover list. The camera looks straight down on the scope
// region from a height at which one pixel is 1000 world units.
#include "flight/tacscope_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "flight/menu.h"
#include "flight/tacscope.h"
#include "flight/tacscope_panel.h"
#include "gfx2d/primitives.h"
#include "gfx2d/text.h"
#include "platform/testsupport.h"
#include "scene/view.h"
#include "tests/flight/instrument_world.h"
#include "tools/databuild/world_writer.h"
#include "world/object_names.h"
#include "world/orders.h"
#include "world/region.h"

namespace {

// Draws one piece of the scope at a time into the back buffer and compares single pixels, or a
// whole frame, with what is expected there. A test places objects through at(), which turns a
// screen pixel into the world point that lands on it under the camera set by use(). contact() also
// lists the object, and contacts_pass() then draws the list from a clean buffer. The inputs are
// globals shared with the scope, so SetUp gives each one a known value and TearDown puts them back
// before the world below goes.
class ScopeDrawing : public InstrumentWorld {
   protected:
    void SetUp() override {
        InstrumentWorld::SetUp();
        scope_region = space;
        // The platform's pointer away from the border: the frame's copy
        // would otherwise outline the panel's box as the edge hint.
        plat_inject_mouse(100, 100, 0);
        // The low resolution comes first because the tests name literal pixels of a 320 by 200
        // screen. Tests that want the other resolution call use() again themselves.
        use(0);
        scope_object = nullptr;
        scope_display_flags = 3;
        scope_mode = SCOPE_MODE_VIEW;
        scope_camera_on = 0;
        scope_item_count = 0;
        // The pointer stands off the screen so that the hover list finds no contact near it in
        // tests about something else.
        scope_mouse_x = scope_mouse_y = -100;
        scope_mouse_buttons = scope_left_held = scope_right_held = 0;
        scope_pan_drag = scope_rotate_drag = 0;
        std::strcpy(scope_link_label, "SCI-LINK: LOCAL");
        launch_state = LAUNCH_IDLE;
        launch_countdown = 0;
        missile_slot = -1;
        deploy_target_set = 0;
        // Unit 20 is neither of the slots 2 and 9 that the route test fills, so those routes first
        // appear in their own colours and turn white only when the test selects one.
        scope_unit = 20;
        orders_clear_all();
        ship().bridge_readout = 0;
        view_kind = VIEW_TACTICAL;
        game_paused = 0;
    }
    void TearDown() override {
        menu_close_all();
        game_paused = 0;
        scope_object = nullptr;
        scope_camera_on = 0;
        scope_item_count = 0;
        scope_display_flags = 3;
        scope_mode = SCOPE_MODE_VIEW;
        launch_state = LAUNCH_IDLE;
        launch_countdown = 0;
        deploy_target_set = 0;
        scope_unit = 0;
        // The camera window test stores an object of its world in a probe slot. The pointer is
        // dropped here, before the base class takes that world down.
        for (ProbeSlot& s : ship().probes) s.probe = nullptr;
        camera_matrix = Matrix34{};
        camera_position = Vec3{0, 0, 0};
        view_kind = 0;
        InstrumentWorld::TearDown();
    }
    // The resolution, looking down from hw x 1000 over the origin: the
    // screen point (x, y) is the world point ((x - hw) x 1000, (hh - y) x
    // 1000, 0). The presenter has the scope's panel up already.
    void use(int32_t hi) {
        // This has to run before the lines below, which take the half width and half height from
        // the new screen size.
        mode(hi);
        hw = screen_width / 2;
        hh = screen_height / 2;
        // With the scale equal to half the width, a point as far to the side as it is deep lands
        // on the screen's edge. At low resolution the eye is 160000 up, so 160000 units to the
        // right is 160 pixels from the centre, or 1000 units a pixel.
        view_centre_x = view_scale_x = hw;
        view_centre_y = view_scale_y = hh;
        const int32_t height = hw * 1000;
        camera_matrix = Matrix34{};
        camera_matrix.m[0][0] = camera_matrix.m[1][1] = 0x40000000;
        // The negative third row makes depth equal to height minus z. A point on the ground plane
        // has depth 160000 at low resolution, and one higher than the eye gets a negative depth
        // and is behind it.
        camera_matrix.m[2][2] = -0x40000000;
        camera_matrix.m[2][3] = height;
        camera_position = Vec3{0, 0, height};
        panel_view = VIEW_TACTICAL;
        panel_hires_shown = hires;
    }
    // This undoes the projection for points with z = 0: at low resolution at(100, 60) is (-60000,
    // 40000, 0). A z above 0 brings the point nearer the eye and pushes it away from the pixel
    // asked for, unless that is the screen's centre. The result uses the current hw and hh, so
    // call it after use().
    Vec3 at(int32_t x, int32_t y, int32_t z = 0) const {
        return Vec3{(x - hw) * 1000, (hh - y) * 1000, z};
    }
    // A named object of the sample type at the screen point, listed as
    // contact i in the colour.
    DynObject* contact(int i, int32_t x, int32_t y, const char* name, int16_t colour = 10) {
        DynObject* o = object(space, databuild::SAMPLE_ZODIAC, at(x, y), name);
        // The listing keeps a position of its own. A test that moves the object afterwards has to
        // set contacts[i].position as well if the drawing is to follow.
        list_contact(i, o, colour);
        return o;
    }
    void contacts_pass() {
        // Both the item count and the buffer are reset so that what a test reads afterwards comes
        // from this pass alone, and a pixel still at DRAW_BACKGROUND means nothing was drawn
        // there.
        scope_item_count = 0;
        std::memset(back_buffer, DRAW_BACKGROUND, BACK_BUFFER_SIZE);
        scope_draw_contacts();
    }
    // The menu the item string makes at (x, y), drawn and taken down.
    static void menu_alone(const char* items, int32_t x, int32_t y) {
        Menu m{};
        menu_create(&m);
        menu_build(nullptr, &m, items, x, y, 1);
        menu_draw_chain(&m);
        // The menu is a local variable, so it has to leave the menu chain before this function
        // returns; otherwise the chain would point at dead stack memory.
        menu_destroy(&m);
    }
    int32_t hw = 160, hh = 100;
};

// The launch state decides whether the circle appears, and blink_on matters only while counting:
// colour 15 when on and 4 when off. Ready gives 15 for both blink values and idle draws nothing.
// missile_slot stays at -1 from SetUp, which is why no missile type supplies a radius.
TEST_F(ScopeDrawing, MissileTargetCircleBlinksWhileCountingAndStaysWhiteOnceReady) {
    missile_target = at(100, 60);
    const struct {
        uint8_t state;
        int32_t blink;
        int colour;
    } cases[] = {
        {LAUNCH_COUNTING, 1, 15}, {LAUNCH_COUNTING, 0, 4},           {LAUNCH_READY, 0, 15},
        {LAUNCH_READY, 1, 15},    {LAUNCH_IDLE, 1, DRAW_BACKGROUND},
    };
    for (const auto& c : cases) {
        // State and blink are folded into one number so that a failure names its case.
        SCOPED_TRACE(int(c.state) * 10 + c.blink);
        launch_state = c.state;
        blink_on = c.blink;
        contacts_pass();
        // No type to read a blast radius from: the circle of radius 1.
        EXPECT_EQ(pixel_at(101, 60), c.colour);
        EXPECT_EQ(pixel_at(99, 60), c.colour);
        EXPECT_EQ(pixel_at(100, 59), c.colour);
        EXPECT_EQ(pixel_at(103, 60), DRAW_BACKGROUND);
    }
}

TEST_F(ScopeDrawing, DeployTargetIsACircleWithFourStrokes) {
    deploy_target_set = 1;
    deploy_target = at(200, 50, 0);
    // If the height were used, depth would shrink from 160000 to 82223 and the 40 pixels right of
    // centre would become about 78. The circle would then stand near x = 237 instead of 200.
    deploy_target.z = 77777;  // the target's height is not drawn
    contacts_pass();
    // r = 1000000 / 160000 + 1 = 7.
    const int r = 7;
    // The first four points are the circle's extremes and the last four the outer ends of the
    // strokes, 25 pixels further out. On the right that is x = 207 and x = 232.
    for (auto [x, y] : {std::pair{200 + r, 50},
                        {200 - r, 50},
                        {200, 50 - r},
                        {200, 50 + r},
                        {200 + r + 25, 50},
                        {200 - r - 25, 50},
                        {200, 50 - r - 25},
                        {200, 50 + r + 25}})
        EXPECT_EQ(pixel_at(x, y), 15) << x << "," << y;
    // One pixel past the right stroke, x = 233, is clear, and so is the centre, which shows that
    // the circle is an outline.
    EXPECT_EQ(pixel_at(200 + r + 26, 50), DRAW_BACKGROUND);
    EXPECT_EQ(pixel_at(200, 50), DRAW_BACKGROUND);
}

// Five contacts are listed but two cannot be seen, so three items are expected, for contacts 0, 1
// and 4. An item therefore has to carry the contact's index in data, as its own place in
// scope_items differs from it.
TEST_F(ScopeDrawing, TheItemsAreTheContactsDrawnWithTheirMarks) {
    DynObject* plain = contact(0, 60, 50, "PLAIN", 10);
    DynObject* marked = contact(1, 200, 120, "MARKED", 4);
    DynObject* behind = contact(2, 100, 100, "BEHIND", 9);
    behind->position.z = 2 * hw * 1000;  // above the eye
    // contact() copied the old position into the listing, so the raised one is stored there too.
    // Its z is 320000 against an eye at 160000.
    contacts[2].position = behind->position;
    contact(3, 100, 100, "AWAY", 9);
    // At 1000 units a pixel this is 50000 pixels to the right. Only the listing is moved while the
    // object stays at (100, 100), so the test also shows that the pass projects the listed
    // position.
    contacts[3].position.x = 50000000;  // far out to the side
    DynObject* selected = contact(4, 250, 40, "CHOSEN", 14);
    // This flag bit is the transporter mark. It gives the contact its X and, with display bit 1,
    // its marker box.
    marked->flags |= 0x0400;
    scope_object = selected;
    // With both display bits clear no marker box is drawn, and the contact's own pixel, the X and
    // the selection circle can be checked alone.
    scope_display_flags = 0;

    contacts_pass();
    ASSERT_EQ(scope_item_count, 3);
    const int expected[3][3] = {{0, 60, 50}, {1, 200, 120}, {4, 250, 40}};
    for (int k = 0; k < 3; ++k) {
        const ScopeItem& item = scope_items[k];
        EXPECT_EQ(item.data, expected[k][0]);
        EXPECT_EQ(item.x, expected[k][1]);
        EXPECT_EQ(item.y, expected[k][2]);
        EXPECT_EQ(item.kind, SCOPE_ITEM_CONTACT);
        EXPECT_EQ(item.step, 0);
        EXPECT_EQ(item.picked, 0);
        EXPECT_EQ(pixel_at(item.x, item.y), contacts[item.data].iff_colour);
    }
    // The transporter mark's X and the selection's circle.
    EXPECT_EQ(pixel_at(203, 123), 15);
    EXPECT_EQ(pixel_at(197, 123), 15);
    EXPECT_EQ(pixel_at(255, 40), 15);
    EXPECT_EQ(pixel_at(245, 40), 15);
    EXPECT_EQ(pixel_at(60, 47), DRAW_BACKGROUND) << "no markers with both bits clear";

    // The markers: for every contact with bit 0, for the selected and marked
    // ones with bit 1 alone: the open box's top edge.
    int32_t half = std::max(3 * plain->radius, 2);
    // Three times the radius counts up to 50 and anything larger falls back to 2, so a radius of
    // 17, giving 51, yields 2. The three contacts share one sample type, and one value serves them
    // all.
    if (half > 50) half = 2;
    // The top edge lies one row outside the half size: with half at 2 and a contact at y = 50 it
    // is row 47.
    auto box_edge = [&](int x, int y, int colour) { return pixel_at(x, y - half - 1) == colour; };
    scope_display_flags = 2;
    contacts_pass();
    EXPECT_FALSE(box_edge(60, 50, 10));
    EXPECT_TRUE(box_edge(200, 120, 4));
    EXPECT_TRUE(box_edge(250, 40, 14));
    scope_display_flags = 1;
    contacts_pass();
    EXPECT_TRUE(box_edge(60, 50, 10));
}

// The ring's radius and colour both follow the emission level: level 8 puts a pixel of colour 87
// eight pixels to the right of the contact. It appears in sensor mode 2 and not in mode 1.
TEST_F(ScopeDrawing, EmittersGetTheirRingInTheEmissionRadar) {
    DynObject* o = contact(0, 100, 100, "LOUD");
    o->emission_level = 8;
    ObjectType& type = *o->type;
    // The type record is shared by the objects of that type, so its flags are saved here and put
    // back at the end of the test. The checks between are EXPECTs, which do not leave the function
    // early.
    const int16_t flags = type.flags;
    type.flags = int16_t(flags | TYPE_FLAG_RADAR_EMITTER);
    scope_display_flags = 0;
    ship().sensor_mode = 2;
    contacts_pass();
    EXPECT_EQ(pixel_at(108, 100), 95 - 8);
    ship().sensor_mode = 1;
    contacts_pass();
    EXPECT_EQ(pixel_at(108, 100), DRAW_BACKGROUND);
    type.flags = flags;
}

TEST_F(ScopeDrawing, StepTargetCueStandsOnTheSelectionOrWhereItWasLastDrawn) {
    DynObject* a = contact(0, 100, 100, "A");
    scope_mode = SCOPE_MODE_STEP_TARGET;
    scope_display_flags = 3;
    scope_object = a;
    contacts_pass();
    // The two pixels checked lie 20 across and 20 down from the contact at (100, 100), one on each
    // side.
    EXPECT_EQ(pixel_at(120, 120), 15);
    EXPECT_EQ(pixel_at(80, 120), 15);
    // With every contact marked nothing is remembered: no selection, no cue.
    scope_object = nullptr;
    contacts_pass();
    EXPECT_EQ(pixel_at(120, 120), DRAW_BACKGROUND);
    // With bit 0 clear the selection's place is kept for the next frames.
    scope_display_flags = 2;
    scope_object = a;
    contacts_pass();
    scope_object = nullptr;
    // Moving the contact with nothing selected tells a remembered screen place from a followed
    // object. The cue must still show at (120, 120); following the contact would have taken that
    // corner to (60, 60).
    contacts[0].position = a->position = at(40, 40);
    contacts_pass();
    EXPECT_EQ(pixel_at(120, 120), 15);
    // Not in the other modes.
    scope_mode = SCOPE_MODE_PANEL;
    contacts_pass();
    EXPECT_EQ(pixel_at(120, 120), DRAW_BACKGROUND);
}

// Steps 0, 2 and 3 of slot 2 are in the scope's region and steps 1 and 4 are not. A step elsewhere
// makes no item but keeps its number, so the items say 0, 2 and 3. Steps 2 and 3 are neighbours
// and get a line; 0 and 2 have step 1 between them and get none. The messages below count the
// steps from 1.
TEST_F(ScopeDrawing, RoutePartlyInOtherRegionsShowsItsStepsHereJoinedOnlyWhenConsecutive) {
    OrderSlot& s = order_slots[2];  // IC-3's programme, colour 10
    DynObject* elsewhere = object(other, databuild::SAMPLE_ZODIAC, at(160, 160), "FAR");
    const struct {
        uint8_t kind;
        Region* region;
        Vec3 point;
        WorldObject* object;
    } steps[] = {
        {STEP_POINT, space, at(40, 50), nullptr},  {STEP_POINT, other, at(80, 150), nullptr},
        {STEP_POINT, space, at(120, 50), nullptr}, {STEP_POINT, space, at(120, 150), nullptr},
        {STEP_OBJECT, other, {}, elsewhere},
    };
    for (int k = 0; k < 5; ++k) {
        s.codes[k] = ORDER_CODE_PROCEED;
        s.kinds[k] = steps[k].kind;
        s.regions[k] = steps[k].region;
        s.points[k] = steps[k].point;
        s.objects[k] = steps[k].object;
    }
    s.last_completed = 1;  // step 2 is under way
    DynObject* here = object(space, databuild::SAMPLE_ZODIAC, at(250, 100), "NEAR");
    OrderSlot& t = order_slots[9];  // a team's object step after the empty code
    t.codes[0] = ORDER_CODE_PROCEED;
    t.kinds[0] = STEP_OBJECT;
    t.objects[0] = here;
    t.regions[0] = space;

    std::memset(back_buffer, DRAW_BACKGROUND, BACK_BUFFER_SIZE);
    // The order drawing adds to the item list, so the count has to start at zero for the four
    // items below to be the first ones.
    scope_item_count = 0;
    scope_draw_orders();
    ASSERT_EQ(scope_item_count, 4);
    // The columns are x, y, slot, step and kind. For an order item data holds the slot, where for
    // a contact item it holds the contact's index.
    const int expected[4][5] = {{40, 50, 2, 0, SCOPE_ITEM_POSITION_STEP},
                                {120, 50, 2, 2, SCOPE_ITEM_POSITION_STEP},
                                {120, 150, 2, 3, SCOPE_ITEM_POSITION_STEP},
                                {250, 100, 9, 0, SCOPE_ITEM_OBJECT_STEP}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const ScopeItem& item = scope_items[k];
        EXPECT_EQ(item.x, expected[k][0]);
        EXPECT_EQ(item.y, expected[k][1]);
        EXPECT_EQ(item.data, expected[k][2]);
        EXPECT_EQ(item.step, expected[k][3]);
        EXPECT_EQ(item.kind, expected[k][4]);
    }
    EXPECT_EQ(pixel_at(120, 100), 10) << "steps 3 and 4 are joined";
    EXPECT_EQ(pixel_at(80, 50), DRAW_BACKGROUND) << "steps 1 and 3 are not";
    EXPECT_EQ(pixel_at(43, 47), 10) << "the square";
    EXPECT_EQ(pixel_at(115, 50), 10) << "the brackets of the step under way";
    EXPECT_EQ(pixel_at(35, 50), DRAW_BACKGROUND) << "no brackets on the others";
    EXPECT_EQ(pixel_at(253, 100), 9) << "the team's disc";
    // The tag under the first shown step only, then under the current step
    // as well once the slot is selected.
    auto tag_at = [&](int x, int y, int colour) {
        // The search covers 25 by 5 pixels around a point 7 rows below the step, which finds a tag
        // without tying the test to the shapes of its letters.
        for (int yy = y - 1; yy <= y + 3; ++yy)
            for (int xx = x - 12; xx <= x + 12; ++xx)
                if (pixel_at(xx, yy) == colour) return true;
        return false;
    };
    EXPECT_TRUE(tag_at(40, 57, 10));
    EXPECT_FALSE(tag_at(120, 157, 10));
    // current_step is separate from last_completed: the brackets stand on the step after
    // last_completed, while a selected slot's second tag goes under current_step, here step 3 at
    // (120, 150).
    s.current_step = 3;
    scope_unit = 2;
    std::memset(back_buffer, DRAW_BACKGROUND, BACK_BUFFER_SIZE);
    scope_draw_orders();
    EXPECT_TRUE(tag_at(40, 57, 15));
    EXPECT_TRUE(tag_at(120, 157, 15));
    EXPECT_EQ(pixel_at(120, 100), 15) << "the selected slot in white";
}

// The camera window at the lower left: its box and outline.
struct Window {
    int x0, x1, y0, y1;
};
// The bounds are those of the inner box; the outline lies one pixel outside them. At low
// resolution this gives x 3 to 99 and y 133 to 197, at high resolution x 3 to 195 and y 349 to
// 477.
Window camera_window() {
    return Window{3, (96 << hires) + 3, screen_height - (64 << hires) - 3, screen_height - 3};
}

TEST_F(ScopeDrawing, CameraWindowWithoutAnObjectIsItsBlackBoxAndOutline) {
    DynObject* gone = object(other, databuild::SAMPLE_ZODIAC, at(10, 10), "GONE");
    scope_camera_on = 1;
    for (int32_t hi : {0, 1}) {
        use(hi);
        for (WorldObject* o :
             {static_cast<WorldObject*>(nullptr), static_cast<WorldObject*>(gone)}) {
            SCOPED_TRACE(hi * 10 + (o != nullptr));
            scope_object = o;
            std::memset(back_buffer, DRAW_BACKGROUND, BACK_BUFFER_SIZE);
            // A clip rectangle unlike the window's own shows that the call puts the caller's
            // clipping back.
            const ClipRect clip{5, 100, 6, 90};
            clip_rect = clip;
            scope_camera_window();
            EXPECT_EQ(scope_object, nullptr) << "an object out of the scope region is dropped";
            EXPECT_EQ(clip_rect.xmin, clip.xmin);
            EXPECT_EQ(clip_rect.ymax, clip.ymax);
            const Window w = camera_window();
            GoldenFrame want = frame_of([&] {
                fill_rect(w.x0, w.y0, w.x1, w.y1, 0, 0);
                draw_rect(w.x0 - 1, w.y0 - 1, w.x1 + 1, w.y1 + 1, 15, 0);
            });
            // The wanted frame was drawn in the same back buffer, so the window is drawn once more
            // on a clean background before the two are compared.
            std::memset(back_buffer, DRAW_BACKGROUND, BACK_BUFFER_SIZE);
            scope_camera_window();
            EXPECT_TRUE(golden_from_back_buffer().pixels == want.pixels);
        }
    }
    scope_camera_on = 0;
    std::memset(back_buffer, DRAW_BACKGROUND, BACK_BUFFER_SIZE);
    scope_camera_window();
    EXPECT_TRUE(drawn_pixels().empty());
}

TEST_F(ScopeDrawing, CameraWindowNamesTheObjectWithItsProbeNumberAndHoldsItsGauges) {
    DynObject* o = object(space, databuild::SAMPLE_ZODIAC, at(200, 60), "WATCHED");
    ASSERT_NE(o->group, nullptr);
    scope_camera_on = 1;
    scope_object = o;
    // The number shown is one more than the index, so slot 3 appears as "#4" after the name.
    ship().probes[3].probe = o;
    o->shield_max = 100;
    o->hull_max = 100;
    const Window w = camera_window();
    const int32_t hud = hud_colour_index();
    // A full bar of y1 - y0 - 10 rows from row y1 - 4 up.
    const int full_top = w.y1 - 4 - (w.y1 - w.y0 - 10) + 1;
    // Shields are the left gauge and hull the right. A value of 5000 out of 100 must stop at the
    // full bar, and a negative one must draw no row at all.
    const struct {
        int16_t shields, hull;
        int left_top, right_top;  // the highest gauge row drawn, or -1
    } cases[] = {
        {100, -5, full_top, -1},
        {5000, -5, full_top, -1},
        {-5, 100, -1, full_top},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shields);
        o->shields = c.shields;
        o->hull = c.hull;
        const GoldenFrame got = frame_of([] { scope_camera_window(); });
        EXPECT_EQ(scope_object, o);
        const int gx = w.x0 + 3, bottom = w.y1 - 4;
        if (c.left_top >= 0) {
            EXPECT_EQ(pixel_at(gx, bottom), 67);
            EXPECT_EQ(pixel_at(gx + 1, c.left_top), pixel_at(gx, c.left_top));
            EXPECT_NE(pixel_at(gx, c.left_top), 0);
            EXPECT_EQ(pixel_at(gx, c.left_top - 1), 0) << "held inside the window";
        } else {
            EXPECT_EQ(pixel_at(gx, bottom), 0);
        }
        const int hx = w.x1 - 3;
        if (c.right_top >= 0) {
            EXPECT_EQ(pixel_at(hx, bottom), 24);
            EXPECT_NE(pixel_at(hx, c.right_top), 0);
            EXPECT_EQ(pixel_at(hx, c.right_top - 1), 0);
        } else {
            EXPECT_EQ(pixel_at(hx, bottom), 0);
        }
        const int cx = (w.x0 + w.x1) / 2;
        EXPECT_TRUE(shows(got, [&] {
            draw_text("WATCHED #4", cx, w.y0 + 7, TEXT_CENTRE_X | TEXT_BOTTOM, 0, hud);
        }));
    }
    // 24 + the rows of a full bar of 50 rows, one colour step every two.
    o->hull = 100;
    frame_of([] { scope_camera_window(); });
    EXPECT_EQ(pixel_at(w.x1 - 3, w.y1 - 4 - 1), 25);
    EXPECT_EQ(pixel_at(w.x1 - 3, w.y1 - 4 - 2), 25);
    EXPECT_EQ(pixel_at(w.x1 - 3, w.y1 - 4 - 3), 26);
}

// Each overlay takes sim_step_ms off the countdown: 250, 150, 50, and then the third step would
// pass zero, so it is held at 0 and the state turns ready. The fourth overlay shows that the voice
// is queued once and not on each later frame.
TEST_F(ScopeDrawing, LaunchCountdownRunsOutIntoReadyWithTheVoice) {
    launch_state = LAUNCH_COUNTING;
    launch_countdown = 250;
    sim_step_ms = 100;
    scope_overlay();
    scope_overlay();
    EXPECT_EQ(launch_state, LAUNCH_COUNTING);
    EXPECT_EQ(launch_countdown, 50);
    EXPECT_TRUE(cockpit_sounds_heard.empty());
    scope_overlay();
    EXPECT_EQ(launch_state, LAUNCH_READY);
    EXPECT_EQ(launch_countdown, 0);
    scope_overlay();
    EXPECT_EQ(cockpit_sounds_heard, std::vector<std::string>{"voice SBV5.WAV 4000"});
}

TEST_F(ScopeDrawing, ReadoutReadsFromTheBottomUp) {
    ship().bridge_readout = 1;
    blink_on = 0;
    for (Region* r : {surface, space}) {
        SCOPED_TRACE(r->name);
        scope_region = r;
        const GoldenFrame got = frame_of([] { scope_overlay(); });
        char local[64], date[64], day[16];
        planet_local_time(local, sizeof local);
        game_date_text(date, sizeof date);
        // The date text is used in two parts: the first ten characters make one line and what
        // starts at position 11 makes another.
        std::snprintf(day, sizeof day, "%.10s", date);
        std::vector<std::pair<std::string, int>> lines;
        const int32_t hud = hud_colour_index();
        if (r == surface) lines.push_back({local, hud});
        lines.push_back({date + 11, hud});
        lines.push_back({day, hud});
        lines.push_back({r == surface ? "EARTHS" : "EARTH", hud});
        lines.push_back({"SCI-LINK: LOCAL", 15});
        // The lowest line ends at screen_height - 2 and each further one is 7 rows higher, at low
        // resolution 198, 191, 184 and so on. The local time is listed first and only for the
        // surface, so there it moves the others up by one line.
        int32_t y = screen_height - 2;
        for (const auto& [text, colour] : lines) {
            SCOPED_TRACE(text);
            EXPECT_TRUE(shows(got, [&] {
                draw_text(text.c_str(), screen_width - 2, y, TEXT_RIGHT | TEXT_BOTTOM, 0, colour);
            }));
            y -= 7;
        }
    }
    ship().bridge_readout = 0;
    const GoldenFrame got = frame_of([] { scope_overlay(); });
    EXPECT_FALSE(shows(got, [&] {
        // The loop ended with space, where the link label was the fourth line, so its old place is
        // three steps of 7 above the bottom one.
        draw_text("SCI-LINK: LOCAL", screen_width - 2, screen_height - 2 - 3 * 7,
                  TEXT_RIGHT | TEXT_BOTTOM, 0, 15);
    }));
}

TEST_F(ScopeDrawing, HoverListZoomsToTheOneContactInReach) {
    // A '|' begins a new entry in a menu string, so the name has to reach the menu with its '|'
    // and '@' turned into spaces.
    contact(0, 150, 90, "A|B@C");
    contact(1, 190, 90, "FAR OFF");
    scope_item_add(150, 90, 0, 0, SCOPE_ITEM_CONTACT);
    scope_item_add(190, 90, 1, 0, SCOPE_ITEM_CONTACT);
    // The pointer is 3 across and 2 down from the first contact but 37 pixels from the second, so
    // one name is in reach and the list shrinks to a single zoom entry.
    scope_mouse_x = 153;
    scope_mouse_y = 92;
    const GoldenFrame got = frame_of([] { scope_overlay(); });
    // The list lives for one frame: it is in the picture, yet the menu chain is empty again and
    // the game is not left paused.
    EXPECT_EQ(menu_chain_head, nullptr);
    EXPECT_EQ(menu_current, nullptr);
    EXPECT_EQ(game_paused, 0);
    EXPECT_EQ(scope_items[0].picked, 1);
    EXPECT_EQ(scope_items[1].picked, 0);
    EXPECT_TRUE(shows(got, [] { menu_alone("|O:Zoom to A B C", 153, 92); }));

    // Not while a button is held.
    scope_mouse_buttons = 1;
    const GoldenFrame held = frame_of([] { scope_overlay(); });
    EXPECT_FALSE(shows(held, [] { menu_alone("|O:Zoom to A B C", 153, 92); }));
}

// Eleven names at 320x200, twenty-six at 640x480, then the last item.
TEST_F(ScopeDrawing, HoverListOfThirtyContactsStopsAtElevenNamesLowAndTwentySixHigh) {
    char names[30][8];
    for (int i = 0; i < 30; ++i) {
        std::snprintf(names[i], sizeof names[i], "N%02d", i + 1);
        // The contacts form a block five wide and six high, x 100 to 104 and y 100 to 105, so all
        // thirty are within a few pixels of the pointer at (102, 102).
        contact(i, 100 + i % 5, 100 + i / 5, names[i]);
        scope_item_add(100 + i % 5, 100 + i / 5, i, 0, SCOPE_ITEM_CONTACT);
    }
    for (int32_t hi : {0, 1}) {
        SCOPED_TRACE(hi);
        use(hi);
        // Each frame's copy reads the platform's pointer into these.
        scope_mouse_x = scope_mouse_y = 102;
        std::string items = "Zoom to:";
        for (int i = 0; i < (hi ? 26 : 11); ++i) items += std::string("|O:") + names[i];
        // The closing entry stands for the names left out, 19 of them at low resolution and 4 at
        // high.
        items += "|:More not shown...";
        const GoldenFrame got = frame_of([] { scope_overlay(); });
        EXPECT_EQ(game_paused, 0);
        EXPECT_EQ(menu_chain_head, nullptr);
        EXPECT_TRUE(shows(got, [&] { menu_alone(items.c_str(), 102, 102); }));
    }
}

}  // namespace
