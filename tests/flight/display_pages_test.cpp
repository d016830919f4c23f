// The pages of the CVD and the NID: the Damage Status labels and grids, the
// Personnel and Craft pages' wraps, the craft state words, the ACM times, and
// the Waypoints, Probes and Location pages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/global.h"
#include "flight/craft_orders.h"
#include "flight/cvd_pages.h"
#include "flight/displays.h"
#include "flight/nid_pages.h"
#include "gfx2d/primitives.h"
#include "gfx2d/text.h"
#include "player/craft_ops.h"
#include "pte/pte_files.h"
#include "pte/pte_view.h"
#include "tests/flight/instrument_world.h"
#include "world/alliance.h"
#include "world/missions.h"
#include "world/object_names.h"
#include "world/restart.h"
#include "world/routes.h"

namespace {

// Builds on the instrument world with sound components and the bridge view, so each page starts
// undamaged and a test lowers only what it studies. The noise table gets fixed words in place of
// its own, and TearDown restores it. Most tests draw a page inside frame_of, then either inspect
// the pixels left in the back buffer or compare the frame with one drawn by hand from text and
// rectangles.
class Pages : public InstrumentWorld {
   protected:
    void SetUp() override {
        // The base class runs first, since the component records used below belong to the world it
        // builds. TearDown goes in the opposite order.
        InstrumentWorld::SetUp();
        std::memcpy(saved_noise, noise_table, sizeof saved_noise);
        for (int16_t& w : noise_table) w = int16_t(0x7FFF);
        for (ComponentStatus& c : p->components) c.integrity = 100;
        view_kind = VIEW_BRIDGE;
    }
    void TearDown() override {
        std::memcpy(noise_table, saved_noise, sizeof saved_noise);
        acm_scenario_state = 0;
        acm_scenario = AcmScenario{};
        acm_deadline = 0;
        view_kind = 0;
        InstrumentWorld::TearDown();
    }
    // The commanded ship moved from space onto the planet surface.
    CraftRecord& ship_on_surface() {
        // The ship leaves the region it was in before it is placed in the other one. Callers go on
        // with the returned record.
        region_remove_object(space, &ship(), 0);
        return ship_at(surface);
    }
    int16_t saved_noise[97]{};
};

// The display box used by these pages at 320x200. The differences are 95 and 60 and the centre is
// (269, 167), which the expected positions below are worked out from.
constexpr int32_t X0 = 222, X1 = 317, Y0 = 137, Y1 = 197;

// Word 0 of a mask holds the row count and words 1 to LABEL_ROWS hold the rows. In a row, bits 31
// and 15 are the frame's sides and the 15 bits between them hold the letters; the lower 15 bits
// stay clear. The top and bottom rows are 0xFFFF8000, a solid line of 17 pixels.
TEST(DamageLabels, EveryMaskIsAFrameWithItsLettersInside) {
    for (int32_t l = 0; l < LABEL_COUNT; ++l) {
        SCOPED_TRACE(damage_label_text(l));
        const uint32_t* m = damage_label_mask(l);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m[0], uint32_t(LABEL_ROWS));
        EXPECT_EQ(m[1], 0xFFFF8000u) << "top";
        EXPECT_EQ(m[LABEL_ROWS], 0xFFFF8000u) << "bottom";
        int32_t letters = 0;
        for (int r = 2; r < LABEL_ROWS; ++r) {
            EXPECT_EQ(m[r] & 0x80008000u, 0x80008000u) << "sides, row " << r;
            EXPECT_EQ(m[r] & 0x00007FFFu, 0u) << "nothing right of the frame, row " << r;
            letters += __builtin_popcount(m[r] & 0x7FFF0000u);
        }
        EXPECT_EQ(m[2] & 0x7FFF0000u, 0u) << "a blank row under the top";
        EXPECT_EQ(m[LABEL_ROWS - 1] & 0x7FFF0000u, 0u) << "a blank row over the bottom";
        // Asks for more than three lit pixels per letter on average, so a label of three letters
        // needs at least ten. This catches an empty or nearly empty box without fixing the shape
        // of the letters.
        EXPECT_GT(letters, 3 * int32_t(std::strlen(damage_label_text(l))));
    }
    // The first index past the last label gives null.
    EXPECT_EQ(damage_label_mask(LABEL_COUNT), nullptr);
}

// Component 15 drives the page. Its integrity is compared with a random number from 10 to 24, and
// the page is blank when it is lower. At 100 it always passes and at 9 it never can, so those two
// cases need no seed.
TEST_F(Pages, DamageStatusFlickersWithItsDrivingComponent) {
    // The random draw decides, one number per frame.
    struct Case {
        int8_t integrity;
        bool grid, static_white;
    } cases[] = {{100, true, false}, {9, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.integrity));
        p->components[15].integrity = c.integrity;
        frame_of([] { damage_status_draw(X0, X1, Y0, Y1); });
        EXPECT_EQ(count_colour(64) > 0, c.grid);
        EXPECT_EQ(count_colour(15) > 0, c.static_white);
    }
    // At 20 the frames whose draw passes show the grid under static.
    p->components[15].integrity = 20;
    int grids = 0, blanks = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        game_srand(seed);
        // Repeats the page's own draw to predict it. The generator is then seeded again with the
        // same value, so the page gets the same number; this holds only while that draw is the
        // first one the page makes. At 20 the results 21 to 24 blank the page.
        const int32_t r = game_rand() % 15 + 10;
        game_srand(seed);
        frame_of([] { damage_status_draw(X0, X1, Y0, Y1); });
        if (20 < r) {
            EXPECT_TRUE(drawn_pixels().empty()) << seed;
            ++blanks;
        } else {
            EXPECT_GT(count_colour(15), 0) << seed;
            ++grids;
        }
    }
    // Both outcomes must turn up among the 40 seeds, or one branch above would have gone untested.
    EXPECT_GT(grids, 0);
    EXPECT_GT(blanks, 0);
    // An ATV has no grid.
    CraftRecord& atv = fly(CRAFT_ATV1, space, {0, 0, 0});
    commanded_craft = &atv;
    frame_of([] { damage_status_draw(X0, X1, Y0, Y1); });
    EXPECT_TRUE(drawn_pixels().empty());
}

TEST_F(Pages, DamageStatusRepairAndTheWorstLaser) {
    p->components[24].integrity = 100;
    // The other three lasers are sound, so the box can only take its colour from this one.
    p->components[27].integrity = 40;  // the LAS box takes the worst of four
    // The integrity of this component is still 100, so the colour checked below shows that repair
    // status takes precedence over soundness.
    p->components[29].status = 4;      // TRA under repair
    frame_of([] { damage_status_draw(X0, X1, Y0, Y1); });
    const int32_t x = X0, y = Y0;
    // TRA: column 1, row 5; LAS: column 2, row 6 (a frame pixel of each).
    EXPECT_EQ(pixel_at(x + 12, y + 1 + 40), 1);
    // Columns are 18 pixels apart and rows 8, so row 6 starts at 48. The offset 50 is two pixels
    // further down, on the side of the frame.
    EXPECT_EQ(pixel_at(x + 30, y + 1 + 50), 95);
    EXPECT_EQ(pixel_at(x + 12, y + 1), 64);  // NRE: sound
}

// Drawing the page also corrects the selection and writes it back to the craft record. Class 0 has
// rows 0 to 8 and class 1 has rows 0 to 7. Stepping past the last row enters the other class at
// its first row, and stepping before row 0 enters it at its last, so (0, 9) becomes (1, 0) and (1,
// -1) becomes (0, 8). A class outside the range ignores the row: -1 gives (1, 7) and 2 gives (0,
// 0).
TEST_F(Pages, PersonnelWrapsItsClassAndRow) {
    struct Case {
        int8_t cls, item, cls_after, item_after;
    } cases[] = {
        {0, 9, 1, 0},  {1, -1, 0, 8}, {0, -1, 1, 7}, {1, 8, 0, 0},
        {-1, 3, 1, 7}, {2, 3, 0, 0},  {1, 5, 1, 5},
    };
    CraftRecord& s = ship();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cls) + " " + std::to_string(c.item));
        s.cvd_person_class = c.cls;
        s.cvd_item = c.item;
        frame_of([] { personnel_page_draw(X0, X1, Y0, Y1); });
        EXPECT_EQ(s.cvd_person_class, c.cls_after);
        EXPECT_EQ(s.cvd_item, c.item_after);
    }
    // The frame on the chosen row; outside the bridge view nothing at all.
    s.cvd_person_class = 1;
    s.cvd_item = 2;
    frame_of([] { personnel_page_draw(X0, X1, Y0, Y1); });
    // Rows are 6 pixels high and start 3 below the top of the box, so row 2 begins at 12 + 137 + 3
    // = 152. The two pixels are opposite corners of the frame.
    const int32_t t = 6 * 2 + Y0 + 3;
    EXPECT_EQ(pixel_at(X0 + 1, t), 7);
    EXPECT_EQ(pixel_at(X1 - 1, t + 6), 7);
    view_kind = VIEW_INTERCEPTOR;
    // Row 12 would be wrapped in the bridge view. That it stays 12 shows the page returns before
    // it touches the selection.
    s.cvd_item = 12;
    frame_of([] { personnel_page_draw(X0, X1, Y0, Y1); });
    EXPECT_TRUE(drawn_pixels().empty());
    EXPECT_EQ(s.cvd_item, 12);
}

// The list has twelve craft, so 12 wraps to 0 and -1 to 11. The state functions count craft from
// 1, which is why craft 3 reads interceptors[2]; 0 and 13 lie outside the range and give an empty
// word. An unknown state such as 42 is treated as OFFLINE.
TEST_F(Pages, CraftPageWrapsAndTheStateWords) {
    CraftRecord& s = ship();
    for (const auto& [item, after] : {std::pair<int8_t, int8_t>{12, 0}, {-1, 11}, {5, 5}}) {
        s.cvd_item = item;
        game_srand(1);
        craft_page_draw(X0, X1, Y0, Y1);
        EXPECT_EQ(s.cvd_item, after) << int(item);
    }
    struct Case {
        int16_t state;
        const char* word;
        int32_t colour;
    } cases[] = {{0, "OFFLINE", 79},   {3, "DESTROYED", 79}, {4, "REPAIR", 111},
                 {6, "READY", 10},     {7, "READYING", 95},  {8, "ENGINEERING", 111},
                 {10, "DEPLOYED", 15}, {13, "EJECTED", 8},   {42, "OFFLINE", 79}};
    for (const Case& c : cases) {
        p->interceptors[2].state = c.state;
        EXPECT_STREQ(craft_state_word(3), c.word) << c.state;
        EXPECT_EQ(craft_state_colour(3), c.colour) << c.state;
    }
    EXPECT_STREQ(craft_state_word(0), "");
    EXPECT_EQ(craft_state_colour(0), 0);
    EXPECT_STREQ(craft_state_word(13), "");
}

TEST_F(Pages, CraftPageLines) {
    CraftRecord& s = ship();
    const int32_t cx = (X0 + X1) / 2;
    // A shuttle with neither ATV nor drone: NONE on both lines.
    p->shuttles[0].state = 6;
    p->shuttles[0].carried_atv = NO_CARRIED_CRAFT;
    p->shuttles[0].carried_drone = NO_CARRIED_CRAFT;
    // Items count from 0 across all craft, so item 4, after the four interceptors, is the first
    // shuttle.
    s.cvd_item = 4;
    const GoldenFrame shuttle = frame_of([] { craft_page_draw(X0, X1, Y0, Y1); });
    EXPECT_TRUE(shows(shuttle, [&] { draw_text("SH-1 STATUS:", cx, Y0 + 1, 8, 0, 4); }));
    EXPECT_TRUE(shows(shuttle, [&] { draw_text("READY", cx, Y0 + 8, 8, 0, 2); }));
    for (int line : {5, 6})
        EXPECT_TRUE(shows(shuttle, [&] { draw_text("NONE", cx + 2, Y0 + 19 + 6 * line, 0, 0, 2); }))
            << line;
    // An interceptor in state 4: ENGINEERING with its ready time; a destroyed
    // craft stops after its state line.
    p->interceptors[1].state = 4;
    s.cvd_item = 1;
    // The blink phase is fixed so that the frame does not depend on what ran before.
    blink_on = 0;
    const GoldenFrame engineering = frame_of([] { craft_page_draw(X0, X1, Y0, Y1); });
    char line[40];
    // The first 11 characters of the date string are skipped, leaving the time, which is padded to
    // at least five characters.
    std::snprintf(line, sizeof line, "ENGINEERING %5s",
                  game_datetime_string(uint32_t(interceptor_ready_time(p, 1))) + 11);
    EXPECT_TRUE(shows(engineering, [&] { draw_text(line, cx, Y0 + 8, 8, 0, 111); }));
    p->interceptors[1].state = 3;
    frame_of([] { craft_page_draw(X0, X1, Y0, Y1); });
    // The detail lines start at Y0 + 19, so a pixel at or below that height would mean the page
    // went on past the state line.
    for (const auto& [x, y] : drawn_pixels()) EXPECT_LT(y, Y0 + 19) << x;
}

// The small box holds eight rows of 6 pixels starting 6 below its top, so nothing may reach 137 +
// 6 + 48 = 191. The larger mode has rows of 8 pixels and room for all twelve craft; its last row
// starts at 327 + 20 + 88 = 435.
TEST_F(Pages, ShipStatusListsEightCraftAt320x200) {
    for (InterceptorRecord& r : p->interceptors) r.state = 6;
    for (ShuttleRecord& r : p->shuttles) r.state = 6;
    for (AtvRecord& r : p->atvs) r.state = 6;
    frame_of([] { ship_status_page_draw(X0, X1, Y0, Y1); });
    for (const auto& [x, y] : drawn_pixels()) EXPECT_LT(y, Y0 + 6 + 8 * 6) << x;
    mode(1);
    frame_of([] { ship_status_page_draw(2, 197, 327, 476); });
    int lowest = 0;
    for (const auto& [x, y] : drawn_pixels()) lowest = std::max(lowest, y);
    EXPECT_GE(lowest, 327 + 20 + 11 * 8);  // the twelfth row, the ATVs'
}

// Formats minutes as days, hours and minutes: 1441 is one day of 1440 minutes plus one minute,
// giving 001:00:01. A negative time is shown as zero, which the status page relies on once a
// deadline has passed.
TEST(AcmTimeText, DaysHoursMinutes) {
    struct Case {
        int32_t minutes;
        const char* text;
    } cases[] = {{1441, "001:00:01"},
                 {0, "000:00:00"},
                 {-30, "000:00:00"},
                 {3 * 1440 + 23 * 60 + 59, "003:23:59"},
                 {999 * 1440, "999:00:00"}};
    for (const Case& c : cases) {
        char text[16];
        acm_time_text(text, sizeof text, c.minutes);
        EXPECT_STREQ(text, c.text) << c.minutes;
    }
}

TEST_F(Pages, AcmStatusWithAndWithoutAScenario) {
    // Labels end at x and values start there. With a width of 95, x is 222 + 47 - 11 = 258.
    const int32_t s = 6, w = X1 - X0, x = X0 + w / 2 - w / 8;
    auto expected = [&](const char* theatre, const char* times[3], const int32_t colours[3]) {
        return frame_of([&] {
            // The block is ten rows high: the title, a blank row and eight lines. That makes the
            // first y (137 + 197 - 60) / 2 = 137.
            int32_t y = (Y0 + Y1 - 10 * s) / 2;
            auto line = [&](const char* l, const char* v, int32_t c) {
                draw_text(l, x, y, TEXT_RIGHT, 0, 7);
                draw_text(v, x, y, 0, 0, c);
                y += s;
            };
            line("ACM ", "STATUS", 7);
            y += s;
            line("THEATRE: ", theatre, 7);
            line(" START: ", times[0], colours[0]);
            line("   END: ", times[1], colours[1]);
            line("  NEXT: ", times[2], colours[2]);
            line("   VIO: ", std::to_string(p->violations).c_str(), 7);
            line("   EXP: ", std::to_string(p->experience).c_str(), 7);
            line("  RANK: ", rank_title(), 7);
            line("CAREER: ", role_names[player_role], 7);
        });
    };
    const char* none[3] = {"---:--:--", "---:--:--", "---:--:--"};
    const int32_t grey[3] = {8, 8, 8};
    EXPECT_FRAMES_EQUAL(frame_of([] { acm_status_draw(X0, X1, Y0, Y1); }),
                        expected("--------", none, grey), "acm_none");
    // Running, its deadline passed: the end reads 000:00:00.
    acm_scenario_state = 2;
    // The first field picks the region whose name is shown as the theatre. The last is the time to
    // the next event, 1441 minutes, which reads 001:00:01.
    acm_scenario = AcmScenario{0, 100, 200, 1441};
    // A deadline 10 minutes behind the clock leaves -10, which the time text shows as zero; the
    // colour 79 marks it as passed.
    acm_deadline = p->clock - 10;
    const char* running[3] = {"000:00:00", "000:00:00", "001:00:01"};
    const int32_t colours[3] = {8, 79, 95};
    EXPECT_FRAMES_EQUAL(frame_of([] { acm_status_draw(X0, X1, Y0, Y1); }),
                        expected(strip_trailing_z(region_table[0].name), running, colours),
                        "acm_running");
}

// The page takes its length from the three hops filled in here, so item 3 wraps to 0 and -1 to 2.
// As on the other pages, drawing is what writes the corrected item back.
TEST_F(Pages, WaypointsWrapOverTheRoute) {
    Route route{};
    for (int k = 0; k < 3; ++k) route.hops[k] = RouteHop{int16_t(10 + k), 0, int16_t(k % 2)};
    CraftRecord& s = ship();
    s.route = &route;
    s.route_hop = 1;
    for (const auto& [item, after] : {std::pair<int8_t, int8_t>{3, 0}, {-1, 2}, {1, 1}}) {
        s.nid_item = item;
        frame_of([] { waypoints_page_draw(X0, X1, Y0, Y1); });
        EXPECT_EQ(s.nid_item, after) << int(item);
    }
    // This selects the page without a route, and also stops the craft record from pointing at a
    // local variable once the test returns.
    s.route = nullptr;
    const int32_t cx = (X0 + X1) / 2, cy = (Y0 + Y1) / 2;
    EXPECT_FRAMES_EQUAL(frame_of([] { waypoints_page_draw(X0, X1, Y0, Y1); }), frame_of([&] {
                            draw_text("No Waypoints", cx, cy - 1, 10, 1, 4);
                            draw_text("Programmed", cx, cy + 1, 8, 1, 4);
                        }),
                        "no_waypoints");
}

TEST_F(Pages, ProbesWithAnEmptySlot) {
    CraftRecord& s = ship();
    s.probes[4] = ProbeSlot{};
    s.probes[4].state = 0;
    // Item 14 is past the last probe slot, so drawing the page brings it back to 0.
    s.nid_item = 14;
    const GoldenFrame got = frame_of([] { probes_page_draw(X0, X1, Y0, Y1); });
    EXPECT_EQ(s.nid_item, 0);
    s.nid_item = 4;
    const GoldenFrame empty = frame_of([] { probes_page_draw(X0, X1, Y0, Y1); });
    // An empty slot still gets its label and all eight lines. The fields with nothing to report
    // show dashes, while the status and the jump range are read from the slot itself. Line i lies
    // 6 * (i + 1) pixels below the label.
    const GoldenFrame want = frame_of([&] {
        char label[32];
        probe_label(label, sizeof label, 4);
        draw_text(label, (X0 + X1) / 2, Y0 + 1, TEXT_CENTRE_X, 0, 15);
        const std::string lines[8] = {
            std::string("STATUS: ") + probe_state_name(&s.probes[4]),
            "REGION: ---",
            "PLANET: ---",
            "DATE: ---",
            "TIME: ---",
            "PROGRAM: ---",
            "TARGET: ---",
            "JUMPS: 0/" + std::to_string(probe_range_class(&s.probes[4]))};
        for (int i = 0; i < 8; ++i)
            draw_text(lines[i].c_str(), X0 + 1, Y0 + 1 + 6 * (i + 1), 0, 0, 15);
    });
    EXPECT_FRAMES_EQUAL(empty, want, "probe_empty");
    (void)got;
}

TEST_F(Pages, LocationOnASurfaceAtGridZero) {
    CraftRecord& s = ship_on_surface();
    view_kind = VIEW_BRIDGE;
    // The viewer on the planet's centre point: grid 0, 0.
    const PteView saved_view = pte_view;
    // Putting the viewer exactly on the centre makes both distances zero, so the expected grid is
    // plain zeros padded to eight digits.
    pte_view.fine[0] = pte_view.fine[1] = pte_half_size;
    const int32_t colour = hud_colour_index();
    const GoldenFrame got = frame_of([] { location_page_draw(X0, X1, Y0, Y1); });
    const GoldenFrame want = frame_of([&] {
        // The quadrant and sector names come from the parent region when there is one, otherwise
        // from the region itself.
        const Region* system = s.region->parent ? s.region->parent : s.region;
        const int32_t x = X0 + 30;
        // Nine lines of 6 pixels are centred in the box, so the first is at (137 + 197 - 54) / 2 =
        // 140. The put calls below must stay at nine for this to hold.
        int32_t y = (Y0 + Y1 - 9 * 6) / 2;
        auto put = [&](const char* l, const char* v) {
            // Two lines have no label, but put still moves y down for them.
            if (l) draw_text(l, x, y, TEXT_RIGHT, 0, colour);
            draw_text(v ? v : "", x, y, 0, 0, colour);
            y += 6;
        };
        char date[64], part[64];
        put("QUAD: ", system->fourth_name);
        put("SECTOR: ", system->display_name);
        put(nullptr, s.region->third_name);
        put("REGION: ", strip_trailing_z(s.region->name));
        game_date_text(date, sizeof date);
        // The first ten characters of the string are the date, and the time starts at index 11.
        std::snprintf(part, sizeof part, "%.10s", date);
        put("DATE: ", part);
        put("TIME: ", date + 11);
        planet_local_time(part, sizeof part);
        put(nullptr, part);
        put("NORTH:", "00000000 km");
        put("WEST:", "00000000 km");
    });
    EXPECT_FRAMES_EQUAL(got, want, "location_surface");
    // The fixture does not restore the planet view, so the test does.
    pte_view = saved_view;
}

// ---------------------------------------------------------------- target camera

class Camera : public Pages {
   protected:
    void SetUp() override {
        Pages::SetUp();
        view_kind = VIEW_INTERCEPTOR;
        kind_words(0x20);
        target = object(space, 1, {50000, 0, 0});
        target->group = &normal_group;
        ship().selected = target;
    }
    DynObject* target = nullptr;
    static constexpr int32_t CX = (X0 + X1) / 2, CY = (Y0 + Y1) / 2, W = X1 - X0, H = Y1 - Y0;
};

TEST_F(Camera, ScanningUntilNinetyNinePercent) {
    // The product is taken in 64 bits so that it cannot overflow. The division rounds down, so 1
    // is added to keep the value from falling just under 98 percent and being shown as 97.
    target->identification = int32_t(int64_t(IDENTIFICATION_FULL) * 98 / 100) + 1;
    blink_on = 0;
    const GoldenFrame got = frame_of([] { target_camera_draw(X0, X1, Y0, Y1); });
    EXPECT_FRAMES_EQUAL(got, frame_of([] {
                            draw_text("SCANNING", CX, CY, 10, 0, 4);
                            // The bar fills 98 percent of the 87 pixels inside the margins: 87 *
                            // 98 / 100 is 85, so it ends at x = 311 while the frame around it ends
                            // at 313.
                            fill_rect(X0 + 4, CY + 2, X0 + 4 + (W - 8) * 98 / 100, CY + 8, 105, 0);
                            draw_rect(X0 + 4, CY + 2, X1 - 4, CY + 8, 111, 0);
                            draw_text("98%", CX, CY + 3, 8, 0, 15);
                        }),
                        "camera_scanning_98");
    // At 99 the scan is over: no bar.
    target->identification = int32_t(int64_t(IDENTIFICATION_FULL) * 99 / 100) + 1;
    frame_of([] { target_camera_draw(X0, X1, Y0, Y1); });
    EXPECT_EQ(count_colour(105), 0);
    // No target at all.
    ship().selected = nullptr;
    EXPECT_FRAMES_EQUAL(frame_of([] { target_camera_draw(X0, X1, Y0, Y1); }),
                        frame_of([] { draw_text("NO TARGET", CX, CY, 9, 1, 4); }), "no_target");
}

// The class of the target decides which of its four conditions are shown. The first place holds
// system_condition[3] and the others hold 0, 1 and 2 in order; a condition the class lacks is
// drawn as dashes. The four values differ, so a swapped pair would be noticed. A class such as 99
// shows dashes throughout.
TEST_F(Camera, SystemsLineByClass) {
    target->identification = IDENTIFICATION_FULL;
    target->system_condition[0] = 71;
    target->system_condition[1] = 72;
    target->system_condition[2] = 73;
    target->system_condition[3] = 74;
    target->shield_max = target->hull_max = 0;  // no gauges
    target->condition = 100;
    // The class is changed on a local copy, because the type record may be shared with other
    // objects. The old pointer is restored at the end, before the copy goes out of scope.
    ObjectType own = *target->type;
    ObjectType* saved = const_cast<ObjectType*>(target->type);
    target->type = &own;
    struct Case {
        int16_t type_class;
        const char* line;
    } cases[] = {{13, "074 --- --- ---"},
                 {11, "074 071 072 073"},
                 {1, "--- --- 072 ---"},
                 {20, "074 071 --- 073"},
                 {99, "--- --- --- ---"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type_class);
        own.type_class = c.type_class;
        // The line is what sets the frame apart from one drawn without it.
        const GoldenFrame with = frame_of([] { target_camera_draw(X0, X1, Y0, Y1); });
        const GoldenFrame line =
            frame_of([&] { draw_text(c.line, CX, Y0 + 13, 10, 0, hud_colour_index()); });
        // Each pixel of the expected text must have the same colour in the full frame, whatever
        // else is drawn around it. The check on lit keeps an empty reference from passing with
        // nothing compared.
        int lit = 0, matched = 0;
        for (size_t i = 0; i < line.pixels.size(); ++i) {
            if (line.pixels[i] == DRAW_BACKGROUND) continue;
            ++lit;
            matched += with.pixels[i] == line.pixels[i];
        }
        EXPECT_GT(lit, 0);
        EXPECT_EQ(matched, lit);
    }
    target->type = saved;
}

TEST_F(Camera, CaptureReticleAndTractorLockOn) {
    target->identification = IDENTIFICATION_FULL;
    CraftRecord& s = ship();
    s.tractor_target = target;
    // With the target exactly on the tow point, the capture box shrinks onto the reticle, so its
    // corner can be worked out as (269 + 23, 167 + 10) = (292, 177).
    target->position = dynamic_tow_point(&s);  // r = 0
    blink_on = 0;
    frame_of([] { target_camera_draw(X0, X1, Y0, Y1); });
    // The capture box lies on the fixed reticle's corners.
    const int32_t bx = CX + W / 4, by = CY + H / 6;
    EXPECT_EQ(pixel_at(bx, by), 3);  // the reticle drawn over the box corner
    // Three pixels up from the corner the reticle no longer covers the box, and its colour 11
    // shows.
    EXPECT_EQ(pixel_at(bx, by - 3), 11);
    EXPECT_GT(count_colour(11), 0);
    // Held: the lock-on text, no box.
    target->tractor_holder = &s;
    frame_of([] { target_camera_draw(X0, X1, Y0, Y1); });
    const GoldenFrame text =
        frame_of([] { draw_text("TRACTOR LOCK-ON", CX, Y1 - 6 - 1, 10, 0, 11); });
    // Drawing the reference text replaced the back buffer, so the page is drawn again before its
    // pixels are counted. A count equal to that of the text alone means no pixel of the box is
    // left.
    frame_of([] { target_camera_draw(X0, X1, Y0, Y1); });
    int colour11 = 0;
    for (uint8_t v : text.pixels) colour11 += v == 11;
    EXPECT_EQ(count_colour(11), colour11);
    // Both links are cleared so that neither object still refers to the other after the test.
    target->tractor_holder = nullptr;
    s.tractor_target = nullptr;
}

// ---------------------------------------------------------------- map

TEST_F(Pages, MapRangeColoursAndTheSurfaceZoom) {
    kind_words(0x22);  // every sample type a navigation object
    view_kind = VIEW_INTERCEPTOR;
    const Matrix34 view = view_for(ship());
    for (const auto& [distance, colour] : {std::pair<int32_t, int>{2000000, 95}, {500000, 79}}) {
        SCOPED_TRACE(distance);
        CraftRecord& s = ship();
        DynObject* t = object(space, 1, {distance, 0, 0});
        list_contact(0, t, 10);
        s.selected = t;
        s.map_zoom = 20;
        frame_of([&] { nid_map_draw(1, 98, 136, 198, view); });
        char range[32];
        format_distance(range, sizeof range, "", distance);
        const GoldenFrame want =
            frame_of([&] { draw_text(range, 2, 139, TEXT_CENTRE_Y, 0, colour); });
        int lit = 0, matched = 0;
        const GoldenFrame got = golden_from_back_buffer();
        for (size_t i = 0; i < want.pixels.size(); ++i) {
            if (want.pixels[i] == DRAW_BACKGROUND) continue;
            ++lit;
            matched += got.pixels[i] == want.pixels[i];
        }
        EXPECT_GT(lit, 0);
        EXPECT_EQ(matched, lit);
    }
    // On a surface: zoom 24 shows the scale (colour 64 without the focus),
    // 25 the map picture and no scale.
    CraftRecord& s = ship_on_surface();
    s.display_focus = 0;
    s.map_zoom = 24;
    frame_of([&] { nid_map_draw(1, 98, 136, 198, view); });
    EXPECT_GT(count_colour(64), 0);
    // The zoom marker lies 2 pixels from the middle for each step away from zoom 18. The middle of
    // 136 and 198 is 167, and zoom 24 is six steps on, so the marker is at 167 + 12 = 179.
    EXPECT_EQ(pixel_at(2, 167 - ((18 - 24) << 1)), 95);
    // One step further switches the surface map from the scale to the picture, so colour 64,
    // present at 24, must be gone.
    s.map_zoom = 25;
    frame_of([&] { nid_map_draw(1, 98, 136, 198, view); });
    EXPECT_EQ(count_colour(64), 0);
    EXPECT_GT(count_colour(95), 0);  // the heading line
}

}  // namespace
