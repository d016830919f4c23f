// The tactical scope's view: opening it on the craft's region, a targeted
// planet's surface or a linked probe's region, closing it, the key filter,
// the mouse with scripted pointer states, picking, and the frame's camera,
// static, palette and dust.
#include "flight/tacscope.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "core/debuglog.h"
#include "core/keyboard.h"
#include "core/random.h"
#include "flight/flight_loop.h"
#include "flight/menu.h"
#include "flight/tacscope_mouse.h"
#include "flight/tacscope_panel.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly.h"
#include "platform/gkit.h"
#include "platform/input.h"
#include "platform/testsupport.h"
#include "player/setup_file.h"
#include "tests/flight/bridge_world.h"
#include "world/object_names.h"
#include "world/orders.h"
#include "world/region.h"

namespace {

// Angles count 0x10000 to the turn, so the home yaw 0x4000 is a quarter turn and the home pitch
// 0xC000 is three quarters.
constexpr int32_t FULL_TURN = 0x10000;

// Fixture for the scope tests. The scope keeps its state in globals, so every test starts and ends
// with reset_scope. The tests then drive it through tacscope_toggle, tacscope_draw and
// tacscope_key, with pointer states injected into the platform layer and keys written straight
// into keyboard_state.
class Scope : public BridgeWorld {
   protected:
    void SetUp() override {
        BridgeWorld::SetUp();
        draw_setup(1);
        sound_effects_on = 0;  // no chatter from the frames' sound step
        reset_scope();
        gk_mouse_limits(0, 639, 0, 479);
        plat_inject_mouse(0, 0, 0);
        int b;
        // Reading the state uses up a press latched by an earlier test; otherwise the first poll
        // here could take it for a click.
        gk_mouse_state(nullptr, nullptr, &b);  // no press left over
    }
    void TearDown() override {
        menu_close_all();
        // hold() leaves a key down until it is released, so a test that ends early would otherwise
        // hand its held keys to the next one.
        std::memset(keyboard_state.key_down, 0, sizeof keyboard_state.key_down);
        if (log_file) std::fclose(log_file);
        log_file = nullptr;
        reset_scope();
        game_paused = 0;
        palette_region = nullptr;
        BridgeWorld::TearDown();
    }
    // Writes the globals directly instead of closing the scope, so it works from any state a test
    // leaves behind. Zoom, centre and camera angles are left out because opening the scope sets
    // the home view. Display flags of 3 mean both bits set, which the Enter and Space rows of the
    // key table rely on.
    static void reset_scope() {
        scope_region = nullptr;
        scope_object = nullptr;
        scope_mode = SCOPE_MODE_VIEW;
        scope_close_request = 0;
        scope_mouse_ready = 0;
        scope_left_held = scope_right_held = scope_pan_drag = scope_rotate_drag = 0;
        scope_item_count = 0;
        scope_display_flags = 3;
        scope_grid_on = 1;
        camera_external = 0;
        view_object = nullptr;
        missile_slot = -1;
        launch_state = LAUNCH_IDLE;
    }
    // The scope open on the ship's region with the first frame drawn, so
    // the camera stands at the home view.
    void open() {
        ship();
        tacscope_toggle();
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_EQ(scope_region, space);
        tacscope_draw(20);
    }
    // One poll with the pointer as given (the scope's code-0 call).
    static void poll(int x, int y, int buttons) {
        // Injecting only sets the platform's pointer state. The scope sees it when key code 0
        // makes it read the mouse, so two injections without a poll between them reach it as one
        // reading.
        plat_inject_mouse(x, y, buttons);
        EXPECT_EQ(tacscope_key(0), 0);
    }
    // A click that is no drag: the pointer there first, then press, release.
    static void click(int x, int y, int button = 1) {
        // The move without a button comes first so that press and release share one position.
        // Without it the jump from the old position could fall inside the press and count as a
        // drag.
        poll(x, y, 0);
        poll(x, y, button);
        poll(x, y, 0);
    }
    static void hold(int scan, bool down) { keyboard_state.key_down[scan] = down ? 255 : 0; }
    static Vec3 pointer() {
        int x, y;
        gk_mouse_state(&x, &y, nullptr);
        return {x, y, 0};
    }
};

// ---------------------------------------------------------------- opening and closing

TEST_F(Scope, TheToggleOpensTheCraftsRegionAtTheHomeViewAndClosesToTheCapitalShip) {
    // A second craft is put in command so that the last check shows the toggle handing command
    // back to the capital ship.
    CraftRecord& ic = fly(CRAFT_IC1, space, {50000, 0, 0});
    ship();
    commanded_craft = &ic;
    // Values that opening must overwrite; without them the checks below could pass on leftovers.
    panel_view = 3;
    scope_zoom = 5;
    camera_yaw = camera_pitch = 7;
    plat_inject_mouse(10, 10, 0);
    tacscope_toggle();
    EXPECT_EQ(scope_region, space);
    EXPECT_EQ(camera_yaw, 0x4000);
    EXPECT_EQ(camera_pitch, 0xC000);
    EXPECT_EQ(scope_zoom, 0x30000000);
    EXPECT_EQ(view_kind, VIEW_TACTICAL);
    EXPECT_EQ(panel_view, -1);
    EXPECT_EQ(contact_count, -1);
    EXPECT_EQ(scope_mouse_ready, 1);
    EXPECT_EQ(pointer().x, 320);  // the pointer at the screen's centre
    EXPECT_EQ(pointer().y, 240);
    EXPECT_STREQ(scope_link_label, "SCI-LINK: LOCAL");
    EXPECT_EQ(scope_planet_object, nullptr);
    tacscope_toggle();
    EXPECT_EQ(scope_region, nullptr);
    EXPECT_EQ(commanded_craft, &craft_table[CRAFT_CAPITAL_SHIP]);
}

TEST_F(Scope, ATargetedPlanetOpensItsSurfaceAndOneWithoutASurfaceTheCraftsRegion) {
    CraftRecord& s = ship();
    StaticInstance* planet = statics(1);
    planet->kind = STATIC_PLANET;
    // The planet points into this local array, so its links must be cleared before the test
    // returns.
    Region* links[1] = {surface};
    planet->links = links;
    planet->link_count = 1;
    s.selected = planet->node;
    tacscope_toggle();
    EXPECT_EQ(scope_region, surface);
    EXPECT_TRUE(surface->loaded);
    EXPECT_EQ(scope_planet_object, planet->node);
    EXPECT_EQ(s.static_at, planet);

    // Each row breaks one condition for a surface view: the first has no linked region, the second
    // has one but a non-zero steering value.
    const struct {
        int16_t link_count;
        uint8_t steering;
    } own_region[] = {{0, 0}, {1, 7}};
    for (const auto& c : own_region) {
        // The first toggle closes the scope left open by the previous round and the second opens
        // it with the new settings. static_at is cleared between them, so a null afterwards shows
        // that this opening did not set it.
        tacscope_toggle();
        s.static_at = nullptr;
        planet->link_count = c.link_count;
        s.steering = c.steering;
        tacscope_toggle();
        EXPECT_EQ(scope_region, space) << c.link_count;
        EXPECT_EQ(scope_planet_object, nullptr);
        EXPECT_EQ(s.static_at, nullptr);
    }
    planet->links = nullptr;
}

TEST_F(Scope, ATaclinkProbeOnTheProbesPageOpensItsRegionWithItsLabel) {
    CraftRecord& s = ship();
    WorldObject* probe = object(other, 0, {1000, 2000, 0});
    ProbeSlot& slot = s.probes[9];
    slot.probe = probe;
    // The link depends on this flag: with it cleared further down, the same probe on the same page
    // opens the craft's own region.
    slot.silenced = 1;
    slot.kind = 196;
    slot.state = PROBE_NAVSCAN;
    slot.jumps_made = 2;
    s.nid_page = 2;
    s.nid_item = -1;  // the keys step it below 0: the last slot
    tacscope_toggle();
    EXPECT_EQ(scope_region, other);
    char label[48];
    // The expected text is built with probe_label for slot 9, so this test fixes only the prefix,
    // the program name and the jump count: jumps_made of 2 appears as 2/8.
    probe_label(label, sizeof label, 9);
    EXPECT_EQ(std::string(scope_link_label), "SCI-LINK: " + std::string(label) + " NAVSCAN 2/8 ");
    // Another page keeps the region until the scope closes.
    s.nid_page = 1;
    tacscope_draw(20);
    EXPECT_EQ(scope_region, other);
    tacscope_toggle();

    // A probe in a normal program, or a carried craft commanded: no link.
    s.nid_page = 2;
    slot.silenced = 0;
    tacscope_toggle();
    EXPECT_EQ(scope_region, space);
    tacscope_toggle();
    slot.silenced = 1;
    CraftRecord& ic = fly(CRAFT_IC1, space, {50000, 0, 0});
    // The page is right but the commanded craft is not the capital ship, whose record holds the
    // probe, so the scope stays local.
    ic.nid_page = 2;
    commanded_craft = &ic;
    tacscope_toggle();
    EXPECT_EQ(scope_region, space);
    EXPECT_STREQ(scope_link_label, "SCI-LINK: LOCAL");
    slot.probe = nullptr;
}

TEST_F(Scope, TheLinkFollowsTheProbeIntoAnotherRegion) {
    CraftRecord& s = ship();
    WorldObject* probe = object(space, 0, {1000, 2000, 0});
    s.probes[0].probe = probe;
    s.probes[0].silenced = 1;
    s.nid_page = 2;
    s.nid_item = 0;
    tacscope_toggle();
    ASSERT_EQ(scope_region, space);
    // A selected object and a zoom other than home are set so that the frame has something to
    // reset when it follows the probe.
    scope_object = probe;
    scope_zoom = 5000;
    // The region is changed behind the scope's back; the next tacscope_draw must notice it without
    // a new toggle.
    probe->region = other;
    tacscope_draw(20);
    EXPECT_EQ(scope_region, other);
    EXPECT_EQ(scope_zoom, 0x30000000);
    EXPECT_EQ(scope_object, nullptr);
    EXPECT_EQ(view_kind, VIEW_TACTICAL);
    // The probe goes back to the region it was created in before the fixture takes the world down.
    probe->region = space;
    s.probes[0].probe = nullptr;
}

TEST_F(Scope, CloseClearsThePauseAndKeepsTheCommandedCraft) {
    CraftRecord& ic = fly(CRAFT_IC1, space, {50000, 0, 0});
    ship();
    commanded_craft = &ic;
    tacscope_toggle();
    game_paused = 1;
    // Unlike tacscope_toggle, which returns command to the capital ship, tacscope_close leaves
    // commanded_craft as it is.
    tacscope_close();
    EXPECT_EQ(game_paused, 0);
    EXPECT_EQ(scope_region, nullptr);
    EXPECT_EQ(commanded_craft, &ic);
}

TEST_F(Scope, OpenRegionFindsTheNameWithoutDashesAndAnUnknownNameChangesNothing) {
    open();
    // A zoom other than home tells a real opening, which resets it to 0x30000000, from a call that
    // found no region and must leave it alone.
    scope_zoom = 4096;
    std::string name = "OTHER-Z";
    tacscope_open_region(name.c_str());
    EXPECT_EQ(scope_region, other);
    EXPECT_EQ(scope_zoom, 0x30000000);
    EXPECT_EQ(name, "OTHER-Z");  // the caller's text is left alone
    tacscope_open_region("EARTH-Z");
    EXPECT_EQ(scope_region, space);
    scope_zoom = 4096;
    tacscope_open_region("NOWHEREZ");
    EXPECT_EQ(scope_region, space);
    EXPECT_EQ(scope_zoom, 4096);
    // A name longer than any region's is cut, not overrun.
    tacscope_open_region(std::string(500, 'E').c_str());
    EXPECT_EQ(scope_region, space);
}

// ---------------------------------------------------------------- keys

TEST_F(Scope, TheKeyFilter) {
    // Shared by several rows through reference captures, which stay valid because the rows run
    // inside this test. The row that destroys it comes after those that need it intact.
    DynObject* target = object(space, 0, {5000, 0, 0});
    // One key press: before prepares the open scope, returned is what tacscope_key must hand back,
    // and check looks at the result. A key the scope uses up gives 0; others, such as 30 and 131,
    // come back unchanged for the caller.
    struct Case {
        int32_t key;
        std::function<void()> before;
        int32_t returned;
        std::function<void()> check;
    };
    const Case cases[] = {
        {1, [] {}, 0, [] { EXPECT_EQ(scope_mode, SCOPE_MODE_PANEL); }},
        {1, [] { scope_mode = SCOPE_MODE_PANEL; }, 0, [] { EXPECT_EQ(scope_region, nullptr); }},
        {12, [] { scope_zoom = 0x1000; }, 0, [] { EXPECT_EQ(scope_zoom, 0x2000); }},
        {13, [] { scope_zoom = 0x1000; }, 0, [] { EXPECT_EQ(scope_zoom, 0x800); }},
        {28, [] {}, 0, [] { EXPECT_EQ(scope_display_flags, 1); }},
        {57, [] {}, 0, [] { EXPECT_EQ(scope_display_flags, 2); }},
        {59, [] {}, 0, [] { EXPECT_EQ(scope_region, nullptr); }},
        {67, [] {}, 0, [] { EXPECT_EQ(scope_region, nullptr); }},
        {63,
         [&] {
             // Sets up an external view of an object, so the checks show this key going back to
             // the tactical view while the scope stays open.
             camera_external = 1;
             view_object = target;
             view_kind = VIEW_EXTERNAL;
             panel_view = 4;
         },
         0,
         [this] {
             EXPECT_EQ(scope_region, space);
             EXPECT_EQ(view_object, nullptr);
             EXPECT_EQ(view_kind, VIEW_TACTICAL);
             EXPECT_EQ(panel_view, -1);
             EXPECT_EQ(contact_count, -1);
         }},
        {68, [] {}, 0, [] { EXPECT_EQ(camera_external, 0); }},
        {68, [&] { scope_object = target; }, 0,
         [&] {
             EXPECT_EQ(camera_external, 1);
             EXPECT_EQ(view_object, target);
         }},
        {75, [] {}, 0, [this] { EXPECT_EQ(scope_region, space); }},
        {76, [] {}, 0, [] { EXPECT_EQ(scope_zoom, 0x30000000); }},
        {216, [] {}, 0, [] { EXPECT_EQ(scope_region, nullptr); }},
        {231, [] {}, 0, [] { EXPECT_EQ(scope_region, nullptr); }},
        {221, [] {}, 0, [this] { EXPECT_EQ(scope_region, space); }},
        {245, [&] { scope_object = target; }, 0,
         [&] { EXPECT_EQ(scope_object, target); }},  // no debug log: nothing
        {245,
         [&] {
             scope_object = target;
             // An open log file is what enables this key; the previous row presses it without one
             // and nothing happens. The loop closes the file after the check.
             log_file = std::tmpfile();
         },
         0,
         [&] {
             EXPECT_EQ(scope_object, nullptr);
             EXPECT_NE(target->destruction, DESTRUCTION_INTACT);
         }},
        {30, [] {}, 30, [this] { EXPECT_EQ(scope_region, space); }},
        {131, [] {}, 131, [] {}},
        {0, [] {}, 0, [this] { EXPECT_EQ(scope_region, space); }},
        {13, [] { scope_close_request = 1; }, 0,
         [] {
             EXPECT_EQ(scope_region, nullptr);
             // Had the key acted first, the zoom would have been halved to 0x18000000.
             EXPECT_EQ(scope_zoom, 0x30000000);  // closed before the key
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Every row gets a freshly opened scope, since many of them close it or change its mode.
        open();
        c.before();
        EXPECT_EQ(tacscope_key(c.key), c.returned);
        c.check();
        if (log_file) std::fclose(log_file);
        log_file = nullptr;
        reset_scope();
        // Some rows close the scope or change the view, so command is set back to the ship before
        // the next opening.
        commanded_craft = &ship();
    }
}

// ---------------------------------------------------------------- mouse

TEST_F(Scope, CodeZeroPollsTheMouse) {
    open();
    poll(123, 45, 0);
    EXPECT_EQ(scope_mouse_x, 123);
    EXPECT_EQ(scope_mouse_y, 45);
    // At the home view 0x30000000 / 640 truncates to 1258291, and doubled that gives 2516582 world
    // units per pixel.
    EXPECT_EQ(scope_units_per_pixel, 2 * (0x30000000 / 640));
}

TEST_F(Scope, ALeftClickZoomsInOnThePointAndARightClickZoomsOut) {
    open();
    poll(480, 360, 0);
    // Saved before the click, because zooming moves the centre and changes the scale, and with
    // them the point under the pointer.
    const Vec3 point = scope_cursor_point;
    EXPECT_NE(point.x, 0);
    poll(480, 360, 1);
    poll(480, 360, 0);
    EXPECT_EQ(scope_zoom, 0x18000000);
    EXPECT_EQ(scope_centre.x, point.x);
    EXPECT_EQ(scope_centre.y, point.y);
    // Half of 700 is 350, which the click raises to 640. No frame is drawn here, so the higher
    // minimum of 0x400 that tacscope_draw applies does not come into it.
    scope_zoom = 700;
    click(480, 360);
    EXPECT_EQ(scope_zoom, 640);  // never below the screen's width

    scope_mode = SCOPE_MODE_PANEL;
    scope_zoom = 0x1000;
    click(100, 300, 2);
    EXPECT_EQ(scope_zoom, 0x2000);
    EXPECT_EQ(scope_mode, SCOPE_MODE_VIEW);  // the panel closes
    // Doubling would give 0x40000000, so the zoom stops at the home value, which is also the
    // largest.
    scope_zoom = 0x20000000;
    click(100, 300, 2);
    EXPECT_EQ(scope_zoom, 0x30000000);
}

TEST_F(Scope, ARightDragAcrossTheWholeWidthTurnsAFullTurn) {
    open();
    poll(0, 0, 0);
    // This poll starts the drag and fixes its origin; the polls after it turn the camera by their
    // distance from there.
    poll(0, 0, 2);
    poll(639, 0, 2);
    // 639 pixels make one full turn, about 102 units per pixel. The angle is not wrapped: the yaw
    // ends at 0x14000, not back at 0x4000. Vertically 479 pixels do the same for the pitch.
    EXPECT_EQ(camera_yaw, 0x4000 + FULL_TURN);
    EXPECT_EQ(camera_pitch, 0xC000);
    poll(639, 479, 2);
    EXPECT_EQ(camera_pitch, 0xC000 + FULL_TURN);
    poll(639, 479, 0);
    EXPECT_EQ(scope_zoom, 0x30000000);  // a drag is no click: no zoom out
    EXPECT_EQ(scope_rotate_drag, 0);
}

TEST_F(Scope, ALeftReleaseOnTheBorderOpensThePanel) {
    open();
    // One point each on the left, bottom and right borders. The press is made inside the screen,
    // so it is the place of the release that counts, and the unchanged zoom shows that it was not
    // taken as a click.
    for (const Vec3 at : {Vec3{0, 200, 0}, Vec3{300, 479, 0}, Vec3{639, 5, 0}}) {
        scope_mode = SCOPE_MODE_VIEW;
        poll(300, 200, 1);
        poll(at.x, at.y, 0);
        EXPECT_EQ(scope_mode, SCOPE_MODE_PANEL) << at.x << " " << at.y;
        EXPECT_EQ(scope_zoom, 0x30000000);
    }
    // Hovering there with the panel hidden is what the hint shows.
    scope_mode = SCOPE_MODE_VIEW;
    poll(0, 200, 0);
    EXPECT_TRUE(scope_pointer_at_edge());
    // The edge is a single pixel wide: x = 0 counts, x = 1 does not.
    poll(1, 200, 0);
    EXPECT_FALSE(scope_pointer_at_edge());
    // In the panel a click beside every button closes it.
    scope_mode = SCOPE_MODE_PANEL;
    // Emptied buttons cannot catch the click, whatever layout an earlier frame left in the table.
    for (ScopeButton& b : scope_buttons) b = ScopeButton{};
    click(400, 300);
    EXPECT_EQ(scope_mode, SCOPE_MODE_VIEW);
}

TEST_F(Scope, APanDragKeepsTheGrabbedPointUnderThePointer) {
    open();
    scope_zoom = 1 << 20;
    // A frame is needed after setting the zoom by hand, so that the camera matches it before the
    // pointer is turned into a world point.
    tacscope_draw(20);
    poll(300, 200, 0);
    const Vec3 grabbed = scope_cursor_point;
    poll(300, 200, 1);
    poll(350, 260, 1);
    // A second poll at the same place, so that the cursor point is compared after the pan has
    // moved the centre.
    poll(350, 260, 1);
    EXPECT_EQ(scope_cursor_point.x, grabbed.x);
    EXPECT_EQ(scope_cursor_point.y, grabbed.y);
    EXPECT_EQ(scope_cursor_point.z, grabbed.z);
    poll(350, 260, 0);
    EXPECT_EQ(scope_zoom, 1 << 20);  // moved: no zoom in
}

TEST_F(Scope, KeypadKeysResetTurnAndScaleTheView) {
    open();
    const struct {
        int scan;
        int32_t zoom;
        int32_t yaw, pitch;
    } cases[] = {
        {79, 1000000 * 820 / 1000, 0x4000, 0xC000},   // closer
        {71, 1000000 * 1020 / 1000, 0x4000, 0xC000},  // farther
        {77, 1000000, 0x4000 + 200, 0xC000},         {75, 1000000, 0x4000 - 200, 0xC000},
        {80, 1000000, 0x4000, 0xC000 + 200},         {72, 1000000, 0x4000, 0xC000 - 200},
    };
    for (const auto& c : cases) {
        // Each key starts from the same view, since the previous one changed it.
        scope_zoom = 1000000;
        camera_yaw = 0x4000;
        camera_pitch = 0xC000;
        hold(c.scan, true);
        tacscope_draw(20);
        hold(c.scan, false);
        EXPECT_EQ(scope_zoom, c.zoom) << c.scan;
        EXPECT_EQ(camera_yaw, c.yaw) << c.scan;
        EXPECT_EQ(camera_pitch, c.pitch) << c.scan;
    }
    // Keypad 5 puts the home view back and reads nothing else.
    scope_centre = {5, 6, 7};
    camera_yaw = 1;
    hold(76, true);
    // A zoom key is held together with the reset key; if it were read too, the zoom would end
    // below 0x30000000.
    hold(79, true);
    tacscope_draw(20);
    EXPECT_EQ(scope_zoom, 0x30000000);
    EXPECT_EQ(camera_yaw, 0x4000);
    EXPECT_EQ(camera_pitch, 0xC000);
    EXPECT_EQ(scope_centre.x, 0);
    hold(76, false);
    // With Shift the centre slides along the screen's axes instead.
    scope_zoom = 0x10000;
    hold(42, true);
    hold(77, true);
    tacscope_draw(20);
    hold(77, false);
    // Key 79 is still down from the step above, so the unchanged zoom shows that Shift takes the
    // zooming away from it as well.
    EXPECT_EQ(scope_zoom, 0x10000);
    EXPECT_EQ(camera_yaw, 0x4000);
    EXPECT_NE(scope_centre.x | scope_centre.y, 0);
    // The zoom is held in range every frame.
    hold(42, false);
    hold(79, false);
    // Raised to 0x400, the smallest zoom a frame allows.
    scope_zoom = 3;
    tacscope_draw(20);
    EXPECT_EQ(scope_zoom, 0x400);
}

TEST_F(Scope, AHideBetweenAPressAndThePollLeavesTheClickToThePoll) {
    open();
    poll(480, 360, 0);
    plat_inject_mouse(480, 360, 1);
    plat_inject_mouse(480, 360, 0);  // released before the next poll
    tacscope_mouse_hide();
    tacscope_mouse_show();
    poll(480, 360, 0);
    // The platform keeps the missed press and the first poll after the show reports it, although
    // the button is already up. The release arrives with the next poll and completes the click. If
    // hiding or showing read the mouse and dropped the press, the click would be lost.
    EXPECT_EQ(scope_left_held, 1);
    poll(480, 360, 0);
    EXPECT_EQ(scope_zoom, 0x18000000);
    // Two hides before the show keep the visibility the first one found.
    gk_mouse_show(true);
    tacscope_mouse_hide();
    // The second hide finds the pointer already hidden. If it saved that state, the show below
    // would leave the pointer hidden.
    tacscope_mouse_hide();
    EXPECT_FALSE(plat_mouse_visible());
    tacscope_mouse_show();
    EXPECT_TRUE(plat_mouse_visible());
}

// ---------------------------------------------------------------- picking

class Pick : public Scope {
   protected:
    void SetUp() override {
        Scope::SetUp();
        open();
        // Created and listed after open(), because opening the scope sets contact_count to -1.
        a = object(space, 0, {100000, 20000, 3000});
        b = object(space, 0, {90000, 26000, -1000});
        a->radius = 500;
        b->radius = 300;
        list_contact(0, a);
        list_contact(1, b);
        contact_region = space;
    }
    // The third argument of scope_item_add is the index into contacts here, and the order slot for
    // step markers, where the fourth is the step.
    void items() {
        scope_item_count = 0;
        scope_item_add(103, 100, 0, 0, SCOPE_ITEM_CONTACT);
        scope_item_add(100, 106, 1, 0, SCOPE_ITEM_CONTACT);
    }
    DynObject *a = nullptr, *b = nullptr;
};

TEST_F(Pick, TwoContactsCentreOnTheirBoxWithItsLargestExtent) {
    items();
    // The pointer is 3 pixels from the marker of a and 6 from that of b, so both are within reach.
    click(100, 100);
    EXPECT_EQ(scope_object, a);  // the nearer
    // Box x 89700..100500, y 19500..26300, z -1300..3500.
    EXPECT_EQ(scope_centre.x, (89700 + 100500) / 2);
    EXPECT_EQ(scope_centre.y, (19500 + 26300) / 2);
    EXPECT_EQ(scope_centre.z, (-1300 + 3500) / 2);
    // The box measures 10800 by 6800 by 4800, and the zoom takes the largest side.
    EXPECT_EQ(scope_zoom, 100500 - 89700);
    EXPECT_EQ(menu_chain_head, nullptr);
    EXPECT_EQ(scope_items[0].picked, 1);
    EXPECT_EQ(scope_items[1].picked, 1);
}

TEST_F(Pick, OneContactHalvesTheExtentAndOpensItsOrdersMenu) {
    items();
    // Here b's marker is about 6 pixels away and a's about 12, which is out of reach, so only b is
    // picked.
    click(96, 110);
    EXPECT_EQ(scope_object, b);
    EXPECT_EQ(scope_centre.x, 90000);
    // Its radius of 300 gives a box 600 wide. Picking does not apply the click's minimum of 640.
    EXPECT_EQ(scope_zoom, 300);  // 600 halved
    EXPECT_NE(menu_chain_head, nullptr);
    EXPECT_EQ(scope_items[0].picked, 0);
}

TEST_F(Pick, ShiftKeepsTheViewAndCtrlOnlyTogglesTheMark) {
    items();
    scope_centre = {1, 2, 3};
    hold(42, true);
    click(96, 110);
    hold(42, false);
    EXPECT_EQ(scope_object, b);
    EXPECT_EQ(scope_centre.x, 1);
    EXPECT_EQ(scope_zoom, 0x30000000);
    EXPECT_NE(menu_chain_head, nullptr);  // one contact still opens its menu
    // Closed so that the null check at the end speaks only for the Ctrl clicks.
    menu_close_all();

    hold(29, true);
    const uint32_t flags = a->flags;
    click(100, 100);
    // The mark is bit 0x0400 of the object's flags; the second click flips it back and leaves the
    // other bits as they were.
    EXPECT_EQ(a->flags, flags ^ 0x0400);
    click(100, 100);
    hold(29, false);
    EXPECT_EQ(a->flags, flags);
    EXPECT_EQ(scope_centre.x, 1);
    EXPECT_EQ(menu_chain_head, nullptr);
}

TEST_F(Pick, AStaleItemIndexIsIgnored) {
    // The marker names contact 1, which is beyond the end for every one of these counts. A count
    // of -1 is what opening the scope leaves.
    for (int32_t count : {1, -1, 0}) {
        contact_count = count;
        scope_item_count = 0;
        scope_item_add(100, 100, 1, 0, SCOPE_ITEM_CONTACT);
        scope_object = nullptr;
        poll(100, 100, 0);
        poll(100, 100, 1);
        EXPECT_EQ(scope_object, nullptr) << count;
        EXPECT_EQ(scope_pan_drag, 1);  // nothing picked: a pan begins
        poll(100, 100, 0);
    }
    // An entry without an object is skipped too.
    contact_count = 2;
    contacts[1].object = nullptr;
    scope_item_count = 0;
    scope_item_add(100, 100, 1, 0, SCOPE_ITEM_CONTACT);
    EXPECT_EQ(scope_items_near(100, 100).nearest, -1);
}

TEST_F(Pick, StepMarkersDragTheirWaypointOrTakeTheNextPickedObject) {
    const int32_t slot = 2;
    orders_clear(slot);
    // Two orders give the slot steps 0 and 1, one for each half of the test.
    order_slots[slot].codes[0] = order_slots[slot].codes[1] = ORDER_CODE_PROCEED;
    scope_item_count = 0;
    scope_item_add(200, 200, slot, 1, SCOPE_ITEM_POSITION_STEP);
    poll(200, 200, 0);
    // Step markers act on the press, not on the release as a zoom click does: the drag begins here
    // and makes the pressed step the current one.
    poll(200, 200, 1);
    EXPECT_EQ(scope_mode, SCOPE_MODE_STEP_DRAG);
    EXPECT_EQ(scope_unit, slot);
    EXPECT_EQ(orders_current_step(slot), 1);
    poll(260, 240, 1);  // the waypoint follows the pointer
    EXPECT_EQ(order_slots[slot].kinds[1], STEP_POINT);
    // The step has become a point, and its position is the world point under the pointer.
    EXPECT_EQ(order_slots[slot].points[1].x, scope_cursor_point.x);
    poll(260, 240, 0);
    EXPECT_EQ(scope_mode, SCOPE_MODE_PANEL);

    scope_mode = SCOPE_MODE_VIEW;
    scope_item_count = 0;
    scope_item_add(200, 200, slot, 0, SCOPE_ITEM_OBJECT_STEP);
    click(200, 200);
    EXPECT_EQ(scope_mode, SCOPE_MODE_STEP_TARGET);
    EXPECT_EQ(orders_current_step(slot), 0);
    // Replaces the step marker with the two contacts, so the next click has objects to find. Both
    // are in reach and the nearer one becomes the target.
    items();
    click(100, 100);  // the next picked object becomes the step's target
    EXPECT_EQ(scope_object, a);
    EXPECT_EQ(scope_mode, SCOPE_MODE_PANEL);
    EXPECT_EQ(order_slots[slot].kinds[0], STEP_OBJECT);
    EXPECT_EQ(order_slots[slot].objects[0], a);
    EXPECT_EQ(menu_chain_head, nullptr);  // no orders menu in this mode
}

TEST_F(Pick, NothingIsPickedOnTheBorderAndAFullTableTakesNoMore) {
    scope_item_count = 0;
    scope_item_add(0, 100, 0, 0, SCOPE_ITEM_CONTACT);
    // scope_pick works from the last polled position, set here without a poll. The marker lies
    // exactly under it, so only the border rule can refuse it.
    scope_mouse_x = 0;
    scope_mouse_y = 100;
    EXPECT_EQ(scope_pick(), 0);
    // One marker is already in the table, so six of these do not fit and must be dropped without
    // moving the count.
    for (int i = 0; i < SCOPE_ITEM_MAX + 5; ++i) scope_item_add(i, i, 0, 0, SCOPE_ITEM_CONTACT);
    EXPECT_EQ(scope_item_count, SCOPE_ITEM_MAX);
}

// ---------------------------------------------------------------- the frame

TEST_F(Scope, TheHomeCameraLooksDownOnTheCentreOverTheWholeScreen) {
    open();
    // A different rectangle and panel offset, which the frame must replace with the full screen.
    view_rectangle = {100, 200, 50, 150};
    panel_offset_y = 44;
    scope_zoom = 1 << 24;
    scope_centre = {1000, 2000, 3000};
    tacscope_draw(20);
    EXPECT_EQ(view_rectangle.x0, 0);
    EXPECT_EQ(view_rectangle.x1, 639);
    EXPECT_EQ(view_rectangle.y0, 0);
    EXPECT_EQ(view_rectangle.y1, 479);
    EXPECT_EQ(panel_offset_y, 0);
    EXPECT_NEAR(camera_position.x, 1000, 64);
    EXPECT_NEAR(camera_position.y, 2000, 64);
    // The zoom is the camera's height over the centre: 3000 + 16777216. The tolerance of 64 allows
    // for fixed-point rounding.
    EXPECT_NEAR(camera_position.z, 3000 + (1 << 24), 64);
    // The centre lands at the screen's centre, in front of the camera.
    const Matrix34& m = camera_matrix;
    for (int r = 0; r < 3; ++r) {
        // Transforms the centre by hand. The rotation entries are fixed point with 1 << 30 as one,
        // so the products need 64 bits, while the fourth column is already in world units. Rows 0
        // and 1 are the screen axes and must come out near zero; row 2 is the depth and must equal
        // the zoom.
        const int64_t v =
            (int64_t(m.m[r][0]) * 1000 + int64_t(m.m[r][1]) * 2000 + int64_t(m.m[r][2]) * 3000) /
                (1 << 30) +
            m.m[r][3];
        if (r < 2)
            EXPECT_NEAR(v, 0, 64) << r;
        else
            EXPECT_NEAR(v, 1 << 24, 64);
    }
}

TEST_F(Scope, AnEmptyProbeRecordGivesFullScreenStatic) {
    CraftRecord& s = ship();
    tacscope_toggle();
    // The page is chosen after opening, so the scope is already open on the ship's region when the
    // frame meets the empty record.
    s.nid_page = 2;
    s.nid_item = 4;
    s.probes[4].probe = nullptr;
    // The unsigned product wraps and its middle bits are kept, which fills the 97 words with a
    // varied but repeatable pattern.
    for (int i = 0; i < 97; ++i) noise_table[i] = int16_t(i * 2654435761u >> 7);
    game_srand(99);
    int32_t pattern = game_rand() % 97;
    // Seeded again so that the frame draws the same first number as the line above and starts at
    // the predicted word.
    game_srand(99);
    tacscope_draw(20);
    // The overlay's texts stand over the bottom rows.
    int32_t bit = 0, ones = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            // Each word covers 16 pixels, lowest bit first. The pattern runs on from row to row: a
            // row uses 640 / 16 = 40 words, so the next starts 40 further on, modulo 97. The cast
            // keeps the sign bit from spreading in the shift.
            const bool on = (uint16_t(noise_table[pattern]) >> bit) & 1;
            ones += on;
            ASSERT_EQ(pixel_at(x, y), on ? 15 : 0) << x << " " << y;
            if (++bit == 16) bit = 0, pattern = (pattern + 1) % 97;
        }
    // At least a quarter of the pixels must be lit, so an all-black screen cannot pass.
    EXPECT_GT(ones, 640 * 400 / 4);
}

TEST_F(Scope, ThePaletteLoadsOncePerScopeRegionAndTheDustSettingComesBack) {
    std::vector<uint8_t> pal(768, 7);
    files->dir.write("ste/DEFAULT.PAL", pal);
    open();
    // A marker value: it survives a frame only if the palette is not loaded again, since the file
    // holds nothing but 7.
    palette[0][0] = 63;
    tacscope_draw(20);
    EXPECT_EQ(palette[0][0], 63);  // the same region: not loaded again
    // Forgetting the region forces the next frame to load the palette again.
    palette_region = nullptr;
    tacscope_draw(20);
    EXPECT_EQ(palette[0][0], 7);
    EXPECT_EQ(palette_region, space);
    palette[0][0] = 63;
    tacscope_open_region("OTHERZ");
    tacscope_draw(20);
    EXPECT_EQ(palette[0][0], 7);

    setup_options[SETUP_SPACE_DEBRIS] = 3;
    tacscope_draw(20);
    // A frame may change this option while it draws but must restore the player's value.
    EXPECT_EQ(setup_options[SETUP_SPACE_DEBRIS], 3);
    // The Scope fixture does not reset the setup options, so the test does it itself.
    setup_options[SETUP_SPACE_DEBRIS] = 0;
}

TEST_F(Scope, AMissileSlotThatCannotLaunchIsDroppedEachFrame) {
    open();
    // The frame must drop the slot even though the launch state claims to be ready, and leave the
    // missile mode for the panel.
    missile_slot = 25;
    launch_state = LAUNCH_READY;
    scope_mode = SCOPE_MODE_MISSILE_PICK;
    tacscope_draw(20);
    EXPECT_EQ(missile_slot, -1);
    EXPECT_EQ(launch_state, LAUNCH_IDLE);
    EXPECT_EQ(scope_mode, SCOPE_MODE_PANEL);
}

TEST_F(Scope, TheSpaceFlashRunsThroughItsWholeTable) {
    open();
    for (int i = 0; i < 8; ++i) flash_colours[i] = uint8_t(40 + i);
    // Grid, display flags and stars are turned off so that the tested pixel shows only the
    // background colour.
    scope_grid_on = 0;
    scope_display_flags = 0;
    setup_options[SETUP_STARS_DENSITY] = 0;
    for (int32_t count : {7, 9, -2}) {
        flash_count = count;
        tacscope_draw(20);
        // The table index is the count held within 0 to 7: 9 uses entry 7 and -2 uses entry 0.
        const int32_t entry = count < 0 ? 0 : count > 7 ? 7 : count;
        EXPECT_EQ(pixel_at(5, 300), 40 + entry) << count;
        // The count itself is not clamped, only stepped down: 9 becomes 8 and -2 becomes -3.
        EXPECT_EQ(flash_count, count == 0 ? 0 : count - 1);
    }
    flash_count = 0;
    // The colour table is global and reset_scope does not touch it, so it is cleared here.
    for (uint8_t& c : flash_colours) c = 0;
}

}  // namespace
