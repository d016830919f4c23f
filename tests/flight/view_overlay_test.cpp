// The view overlay: the seat overlays by view kind, the captions and the
// heading line of the other views, and the blinking MALFUNCTION.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "flight/view_overlay.h"
#include "gfx2d/text.h"
#include "tests/flight/cockpit_fixture.h"
#include "world/object_names.h"

namespace {

class ViewOverlay : public CockpitWorld {
   protected:
    void SetUp() override {
        CockpitWorld::SetUp();
        station = object(space, 1, {1000, 2000, 3000}, "ALPHA BASE");
        matrix_identity(station->orientation);
        shuttle = &fly(CRAFT_SC1, surface, {0, 0, 4321});
        matrix_identity(shuttle->orientation);
    }
    void TearDown() override {
        view_object = nullptr;
        CockpitWorld::TearDown();
    }
    // The two top text rows after an overlay frame of the view.
    std::vector<uint8_t> top(int32_t kind, int32_t mode, int32_t scene = 1) {
        draw_setup(mode);
        view_kind = kind;
        cockpit_calls.clear();
        cockpit_overlay(space, m, scene);
        return rows(0, 16);
    }
    static std::vector<uint8_t> rows(int y0, int y1) {
        std::vector<uint8_t> out;
        for (int y = y0; y <= y1; ++y)
            for (int x = 0; x < screen_width; ++x) out.push_back(row_table[y][x]);
        return out;
    }
    // The same rows with the expected texts drawn alone.
    std::vector<uint8_t> expected(int32_t mode, const std::string& caption,
                                  const std::string& heading) {
        draw_setup(mode);
        if (!caption.empty()) draw_text(caption.c_str(), 0, 0, 0, 0, 15);
        if (!heading.empty()) draw_text(heading.c_str(), 0, mode ? 9 : 7, 0, 0, 15);
        return rows(0, 16);
    }
    DynObject* station = nullptr;
    CraftRecord* shuttle = nullptr;
};

TEST_F(ViewOverlay, CaptionsOfEveryViewKind) {
    commanded_craft = &ship();
    const std::string name = object_display_name(&ship());
    const std::string station_name = object_display_name(station);
    struct Case {
        int32_t kind, side;
        WorldObject* object;
        std::string caption;
    };
    const Case cases[] = {
        {2, 0, nullptr, name + ": LEFT VIEW"},   {7, 0, nullptr, name + ": LEFT VIEW"},
        {14, 0, nullptr, name + ": LEFT VIEW"},  {18, 0, nullptr, name + ": LEFT VIEW"},
        {3, 0, nullptr, name + ": RIGHT VIEW"},  {8, 0, nullptr, name + ": RIGHT VIEW"},
        {15, 0, nullptr, name + ": RIGHT VIEW"}, {19, 0, nullptr, name + ": RIGHT VIEW"},
        {6, 0, nullptr, name + ": REAR VIEW"},   {13, 0, nullptr, name + ": REAR VIEW"},
        {17, 0, nullptr, name + ": REAR VIEW"},  {5, 0, nullptr, "LOCKED"},
        {5, 1, nullptr, "FLOATING"},             {5, 3, nullptr, "ALONGSIDE"},
        {5, 2, station, "STATIC VIEW OF " + station_name},
        {9, 0, nullptr, ""},                     {10, 0, nullptr, ""},
    };
    for (const Case& c : cases) {
        view_side = c.side;
        view_object = c.object;
        const std::string heading = c.object ? "HEADING 000 REGION:EARTHZ" : "";
        EXPECT_EQ(top(c.kind, 1), expected(1, c.caption, heading)) << c.kind << " " << c.caption;
        EXPECT_TRUE(calls().empty()) << c.kind;  // no seat overlay
    }
}

TEST_F(ViewOverlay, HeadingLineOfTheFollowedObject) {
    // A station in space: no altitude part.
    view_side = 2;
    view_object = station;
    const std::string station_caption = "STATIC VIEW OF " + std::string(object_display_name(station));
    EXPECT_EQ(top(5, 0), expected(0, station_caption, "HEADING 000 REGION:EARTHZ"));
    // An interceptor's left view of a craft on a surface.
    commanded_craft = shuttle;
    view_object = shuttle;
    const std::string name = object_display_name(shuttle);
    EXPECT_EQ(top(2, 1),
              expected(1, name + ": LEFT VIEW", "HEADING 000 REGION:EARTHSZ ALTITUDE: 4321 MSL"));

    // Headings by the forward axis.
    const double pi = std::acos(-1.0);
    auto at = [&](double degrees, double elevation = 0) {
        Matrix34 o{};
        const double e = elevation * pi / 180, a = degrees * pi / 180;
        o.m[0][0] = int32_t(std::lround(std::cos(e) * std::cos(a) * 1073741823.0));
        o.m[1][0] = int32_t(std::lround(std::cos(e) * std::sin(a) * 1073741823.0));
        o.m[2][0] = int32_t(std::lround(std::sin(e) * 1073741823.0));
        return heading_degrees(o);
    };
    EXPECT_EQ(at(0), 0);
    EXPECT_EQ(at(90), 90);
    EXPECT_EQ(at(180), 180);
    EXPECT_EQ(at(270), 270);
    EXPECT_EQ(at(45, 30), 45);
    EXPECT_EQ(at(359.5), 0);  // the rounding wraps it past the full turn
    EXPECT_EQ(at(358.4), 358);
    EXPECT_EQ(at(358.6), 359);
    EXPECT_EQ(at(123, 90), 0);  // straight up: no heading
    EXPECT_EQ(at(10, -90), 0);
}

TEST_F(ViewOverlay, SeatsHandOverAndMalfunctionBlinks) {
    commanded_craft = &ship();
    ship().bridge_readout = 0;
    // The seats draw their own overlays.
    ship().camera_seat = 1;  // the turret seat's sight needs a turret
    for (int32_t kind : {0, 1, 4, 11, 12, 16}) {
        top(kind, 1);
        EXPECT_FALSE(calls().empty()) << kind;
    }
    ship().camera_seat = 0;
    // MALFUNCTION: centred on the view's centre, on the bridge at half its
    // height, only while blink_on is clear and only without the scene.
    auto red_near = [](int y) { return colours_in(260, y - 6, 380, y + 6).count(4) != 0; };
    blink_on = 0;
    top(9, 1, 0);
    EXPECT_TRUE(red_near(240));
    top(4, 1, 0);
    EXPECT_TRUE(red_near(120));
    EXPECT_FALSE(red_near(240));
    top(0, 1, 0);
    EXPECT_TRUE(red_near(240));
    top(9, 1, 1);
    EXPECT_FALSE(red_near(240));
    blink_on = 1;
    top(9, 1, 0);
    EXPECT_FALSE(red_near(240));
    blink_on = 0;
    top(9, 0, 0);
    EXPECT_TRUE(colours_in(120, 94, 200, 106).count(4) != 0);
}

}  // namespace
