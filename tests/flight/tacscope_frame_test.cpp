// Whole frames of the tactical scope at both resolutions, pinned after
// looking at them: a region with its contacts, their drop lines and the
// grid; then an order route with its step markers and tags; then the
// command panel open; then the camera window on a model.
#include <gtest/gtest.h>

#include <string>

#include "core/random.h"
#include "flight/menu.h"
#include "flight/tacscope.h"
#include "flight/tacscope_panel.h"
#include "platform/gkit.h"
#include "platform/testsupport.h"
#include "tests/flight/instrument_world.h"
#include "tools/databuild/world_writer.h"
#include "world/orders.h"
#include "world/placement.h"

namespace {

class ScopeFrame : public InstrumentWorld {
   protected:
    void SetUp() override {
        InstrumentWorld::SetUp();
        sound_effects_on = 0;
        orders_clear_all();
        scope_mode = SCOPE_MODE_VIEW;
        scope_camera_on = 0;
        scope_object = nullptr;
        scope_display_flags = 3;
        scope_grid_on = 1;
        scope_unit = 0;
        missile_slot = -1;
        launch_state = LAUNCH_IDLE;
        deploy_target_set = 0;
        game_paused = 0;
    }
    void TearDown() override {
        menu_close_all();
        orders_clear_all();
        scope_mode = SCOPE_MODE_VIEW;
        scope_camera_on = 0;
        scope_object = nullptr;
        scope_unit = 0;
        game_paused = 0;
        palette_region = nullptr;
        InstrumentWorld::TearDown();
    }
    // One scope frame, the pointer standing clear of everything drawn.
    GoldenFrame frame() {
        const int32_t x = screen_width - 40, y = screen_height / 2;
        gk_mouse_limits(0, screen_width - 1, 0, screen_height - 1);
        plat_inject_mouse(x, y, 0);
        scope_mouse_x = x;
        scope_mouse_y = y;
        game_srand(5);
        tacscope_draw(20);
        return golden_from_back_buffer();
    }
};

TEST_F(ScopeFrame, RegionRouteThePanelAndTheCameraWindow) {
    const struct {
        int32_t hires;
        uint32_t region, route, panel, camera;
    } cases[] = {
        {0, 0x5ac9e9e1u, 0x4528b36eu, 0x3cc280fcu, 0x94ed4651u},
        {1, 0x862d23f2u, 0x4395872du, 0xa7184345u, 0x63820576u},
    };
    DynObject* zodiac =
        object(space, databuild::SAMPLE_ZODIAC, {120000000, 20000000, 60000000}, "ZODIAC ONE");
    object(space, databuild::SAMPLE_RAIDER, {-150000000, 120000000, -45000000}, "RAIDER");
    object(space, databuild::SAMPLE_CARGO, {60000000, -180000000, 15000000}, "CARGO POD");
    fly(CRAFT_IC1, space, {-90000000, -60000000, 0});
    // Placed as the world places them: the contacts read the placement.
    for (WorldObject* o = space->objects; o; o = o->next)
        if (o != &ship())
            object_place_facing(o, o->position,
                                {o->position.x + 1000, o->position.y, o->position.z});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hires);
        const std::string res = c.hires ? "_hi" : "_lo";
        mode(c.hires);
        scope_region = nullptr;
        commanded_craft = &ship();
        tacscope_toggle();
        ASSERT_EQ(scope_region, space);
        camera_yaw = 0x4C00;
        camera_pitch = 0xD400;
        scope_zoom = 0x10000000;
        EXPECT_GOLDEN(frame(), "tacscope_region" + res, c.region);
        EXPECT_GT(contact_count, 3);

        // IC-1's programme: three waypoints and the zodiac, the second under way.
        OrderSlot& s = order_slots[0];
        const Vec3 points[3] = {
            {-90000000, 30000000, 0}, {0, 120000000, 0}, {120000000, 30000000, 0}};
        for (int k = 0; k < 4; ++k) {
            s.codes[k] = ORDER_CODE_PROCEED;
            s.regions[k] = space;
            s.kinds[k] = k < 3 ? STEP_POINT : STEP_OBJECT;
            if (k < 3) s.points[k] = points[k];
            s.objects[k] = k < 3 ? nullptr : zodiac;
        }
        s.last_completed = 0;
        s.current_step = 1;
        EXPECT_GOLDEN(frame(), "tacscope_route" + res, c.route);

        scope_mode = SCOPE_MODE_PANEL;
        panel_layout();
        EXPECT_GOLDEN(frame(), "tacscope_panel" + res, c.panel);

        scope_mode = SCOPE_MODE_VIEW;
        scope_camera_on = 1;
        scope_object = zodiac;
        EXPECT_GOLDEN(frame(), "tacscope_camera" + res, c.camera);

        tacscope_toggle();
        scope_camera_on = 0;
        scope_object = nullptr;
        orders_clear_all();
    }
}

}  // namespace
