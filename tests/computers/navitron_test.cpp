// The Navitron on the builder's charts and place tables, driven by input
// scripts: the cells, the three modes of opening, the charts and the way
// back to the galaxy, the destinations, the corruption of a damaged
// Navitron, the keys that leave, and a visit through the dispatcher.
#include "computers/navitron.h"

#include <string>
#include <vector>

#include "computers/cinter_font.h"
#include "computers/frontend_keys.h"
#include "core/random.h"
#include "platform/input.h"
#include "player/component.h"
#include "player/player_names.h"
#include "tests/computers/interface_fixture.h"
#include "tests/player/idx_fixture.h"
#include "tests/support/golden.h"
#include "tools/databuild/font_writer.h"
#include "tools/databuild/idx_writer.h"
#include "tools/databuild/navitron_writer.h"

namespace {

// Alt-Q, as the script writes it.
const char* const ALT_Q = "+200 press LALT\n+20 key Q\n+100 release LALT\n";

// Where place p's marker is on the screen while its system's chart is shown.
struct Point {
    int x, y;
};
Point marker(int p) {
    const databuild::ChartPoint c = databuild::chart_marker(p);
    return {128 + c.column, 96 + c.row};
}
constexpr int EARTH = 0, LUNA = 2, MARS = 3;

class Navitron : public InterfaceTest {
   protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        for (auto& [name, bytes] : databuild::navitron_library_entries())
            entries.push_back({name, bytes});
        entries.push_back({"COGNAC10.FGF", databuild::fgf_cognac10()});
        reopen_without("");
        install_sample_idx_tables();
        make_player();
        set_integrity(100);
        player_set_name1(gamer, "EARTH");
        state_current = SCREEN_NAVITRON;
        state_previous = SCREEN_FLIGHT;
        interface_keys_reset();
        game_srand(1);
    }
    void TearDown() override {
        cinter_bitmap_free(&galaxy);
        InterfaceTest::TearDown();
    }
    static void set_integrity(int v) {
        component_set_integrity(component_of_slot(gamer, 2), int8_t(v));
    }
    // The screen with this script from 2 s on (after the reveal and the
    // fades), entered as the dispatcher enters it.
    int32_t visit(const std::string& script) {
        state_current = SCREEN_NAVITRON;
        interface_update_location();
        const bool loaded = plat_script_load_text("2000 mouse 320 240\n" + script + "+1000 end\n");
        EXPECT_TRUE(loaded) << script;
        const int32_t result = loaded ? navitron_screen() : -99;
        // The screen leaves on a key or a button going down; what the
        // script would have released next never comes, so release it here.
        plat_inject_key(0x38, false, false);  // Alt
        plat_inject_key(0x10, false, false);  // Q
        int x = 0, y = 0, buttons = 0;
        gk_mouse_state(&x, &y, &buttons);
        plat_inject_mouse(x, y, 0);
        plat_poll();
        plat_bios_key_flush();
        interface_keys_reset();
        return result;
    }
    // Leaves with Alt-Q after the steps.
    int32_t visit_then_leave(const std::string& steps) { return visit(steps + ALT_Q); }
    static std::string key_at(const char* key, Point p) {
        return "+200 mouse " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n+100 key " +
               key + "\n";
    }
    static std::string click(int x, int y, const char* button = "left") {
        return "+200 click " + std::to_string(x) + " " + std::to_string(y) + " " + button + "\n";
    }
    // The picture of the library, decoded as the screen decodes it.
    BitmapObject load(const char* name) {
        BitmapObject p{};
        cinter_bitmap_load_pcx(lib, name, &p, nullptr);
        return p;
    }
    const BitmapObject& chart() {
        if (!galaxy.pixels) galaxy = load("NAVCHART.PCX");
        return galaxy;
    }
    // The screen's rectangle against a picture's, from picture row r, column c.
    static bool screen_shows(const BitmapObject& pic, int r, int c, int y, int x, int h, int w) {
        for (int i = 0; i < h; ++i)
            for (int j = 0; j < w; ++j)
                if (at(x + j, y + i) != pixel(pic, r + i, c + j)) return false;
        return true;
    }
    // The middle window shows the galaxy's own middle.
    bool galaxy_in_middle() { return screen_shows(chart(), 96, 128, 96, 128, 288, 384); }
    // The middle window shows that chart inside its colour-15 frame.
    bool chart_in_middle(const char* name) {
        BitmapObject p = load(name);
        const bool inside = screen_shows(p, 1, 1, 97, 129, 286, 382);
        bool framed = true;
        for (int x = 128; x < 512; ++x) framed &= at(x, 96) == 15 && at(x, 383) == 15;
        for (int y = 96; y < 384; ++y) framed &= at(128, y) == 15 && at(511, y) == 15;
        cinter_bitmap_free(&p);
        return inside && framed;
    }
    // Pixels of a colour in a screen rectangle.
    static int count(int colour, int x1, int x2, int y1, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += at(x, y) == colour;
        return n;
    }
    static std::vector<uint8_t> rect(int x1, int x2, int y1, int y2) {
        std::vector<uint8_t> v;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) v.push_back(at(x, y));
        return v;
    }
    // The "Current Destination:" and "HSD Destination:" values.
    static std::vector<uint8_t> destination_line() { return rect(170, 318, 435, 448); }
    static std::vector<uint8_t> hsd_line() { return rect(170, 318, 452, 465); }
    // The first seed whose draw for SOL (after the reveal's) corrupts it.
    static uint32_t seed_corrupting_sol(int integrity) {
        for (uint32_t seed = 1;; ++seed) {
            game_srand(seed);
            game_rand();
            if (((game_rand() * 100) >> 15) > integrity) return seed;
        }
    }

    BitmapObject galaxy{};
};

TEST_F(Navitron, CellUnderThePointer) {
    struct Case {
        int x, y;
        const char* cell;  // null: off the screen
    } cases[] = {
        {0, 0, "A9"},       {639, 479, "J0"},   {127, 95, "B8"},  {128, 96, "C7"},
        {63, 47, "A9"},     {64, 47, "B9"},     {63, 48, "A8"},   {64, 48, "B8"},
        {511, 383, "H2"},   {512, 384, "I1"},   {576, 432, "J0"}, {-1, 10, nullptr},
        {640, 10, nullptr}, {10, 480, nullptr},
    };
    for (const Case& c : cases) {
        char letter = 0, digit = 0;
        const bool on = navitron_cell_at(c.x, c.y, &letter, &digit);
        ASSERT_EQ(on, c.cell != nullptr) << c.x << "," << c.y;
        if (on) {
            EXPECT_EQ(std::string({letter, digit}), c.cell) << c.x << "," << c.y;
        }
    }
}

TEST_F(Navitron, IntegrityDecidesTheMode) {
    // 90 works without a draw; 89 draws once per system and marks those
    // drawn above it; 15 is the lowest damaged one.
    struct Case {
        int integrity, mode;
        bool warning;
    } cases[] = {{100, 1, false}, {90, 1, false}, {89, 2, true}, {15, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.integrity);
        set_integrity(c.integrity);
        player_set_name1(gamer, "PLANET 05");  // the galaxy stays shown
        // The chart's reveal draws once; the systems' draws follow.
        uint8_t expected[25] = {};
        game_srand(77);
        game_rand();
        if (c.mode == 2)
            for (uint8_t& mark : expected) mark = ((game_rand() * 100) >> 15) > c.integrity;
        const uint32_t after_draws = game_rand_state();
        game_srand(77);
        EXPECT_EQ(visit(ALT_Q), 0);
        EXPECT_EQ(navitron_mode, c.mode);
        EXPECT_EQ(std::vector<uint8_t>(navitron_corrupt, navitron_corrupt + 25),
                  std::vector<uint8_t>(expected, expected + 25));
        EXPECT_EQ(game_rand_state(), after_draws);
        EXPECT_EQ(count(8, 35, 400, 3, 16) > 0, c.warning);
        EXPECT_EQ(state_current, SCREEN_FLIGHT);
    }
}

TEST_F(Navitron, DestroyedShowsOnlyTheMalfunctionAndAnythingLeaves) {
    set_integrity(14);
    const char* inputs[] = {"+0 key ESC\n", "+0 key A\n", "+0 click 300 200\n",
                            "+0 click 300 200 right\n"};
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        state_previous = SCREEN_LOGISTIX;
        EXPECT_EQ(visit(input), 0);
        EXPECT_EQ(navitron_mode, 3);
        EXPECT_EQ(state_current, SCREEN_LOGISTIX);
        // EARTH's chart is not shown, nor are the status labels; the
        // two lines are.
        EXPECT_TRUE(galaxy_in_middle());
        EXPECT_GT(count(8, 25, 330, 396, 428), 0);
        EXPECT_EQ(count(9, 0, 639, 384, 479), 0);
        EXPECT_EQ(player_get_text(gamer->region_name), "EARTH");
    }
    // The DAC holds the chart's palette through the red filter.
    const std::vector<uint8_t> palette = databuild::interface_palette();
    uint8_t red[768], dac[768];
    cinter_palette_red_filter(red, palette.data(), 256);
    gk_dac_read(0, 256, dac);
    EXPECT_EQ(std::vector<uint8_t>(dac, dac + 768), std::vector<uint8_t>(red, red + 768));
    EXPECT_EQ(cinter_state.palette_filter, nullptr) << "removed as the screen ends";
}

TEST_F(Navitron, CurrentPlaceOpensItsChart) {
    struct Case {
        const char* place;
        bool chart;
        const char* after;
    } cases[] = {
        {"EARTH", true, "EARTH"},
        {"luna", true, "LUNA"},             // upper-cased and written back
        {"PLANET 05", false, "PLANET 05"},  // longer than the banner: no chart
        {"NOWHERE", false, "NOWHERE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        player_set_name1(gamer, c.place);
        EXPECT_EQ(visit(ALT_Q), 0);
        EXPECT_EQ(navitron_chart_shown, c.chart ? 1 : 0);
        EXPECT_EQ(c.chart ? chart_in_middle("SYS00.PCX") : galaxy_in_middle(), true);
        EXPECT_EQ(player_get_text(gamer->region_name), c.after);
    }
}

TEST_F(Navitron, ChartsBackToTheGalaxyAndTheExitCell) {
    // SOL is shown: C7's system (inside the window) cannot be picked; a
    // right click restores the galaxy; then C7 opens system 1; B8 has no
    // system; A7 (outside the window) opens system 15 over system 1.
    struct Step {
        std::string input;
        int star;
        const char* shown;  // null: the galaxy
    } steps[] = {
        {click(150, 120), 0, "SYS00.PCX"}, {click(300, 300, "right"), 0, nullptr},
        {click(100, 70), 0, nullptr},      {click(150, 120), 1, "SYS01.PCX"},
        {click(30, 120), 15, "SYS15.PCX"}, {click(150, 120), 15, "SYS15.PCX"},
    };
    std::string script;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        script += steps[i].input;
        EXPECT_EQ(visit_then_leave(script), 0);
        EXPECT_EQ(navitron_star, steps[i].star);
        if (steps[i].shown)
            EXPECT_TRUE(chart_in_middle(steps[i].shown));
        else
            EXPECT_TRUE(galaxy_in_middle());
        if (i == 1) {
            EXPECT_GOLDEN(golden_from_video(), "navitron_galaxy_again", 0xf9aa6e1au);
        }
    }
    // J0 leaves, from the galaxy and from a chart.
    for (const char* place : {"EARTH", "PLANET 05"}) {
        SCOPED_TRACE(place);
        player_set_name1(gamer, place);
        state_previous = SCREEN_TACTICAL;
        EXPECT_EQ(visit(click(600, 460)), 0);
        EXPECT_EQ(state_current, SCREEN_TACTICAL);
    }
}

TEST_F(Navitron, MissingPicturesAreFatal) {
    struct Case {
        const char* entry;
        std::string input;
        const char* message;
    } cases[] = {
        // SOL's chart is shown at opening; a right click wants the galaxy's
        // middle back. From the galaxy a click on G7 wants system 3's chart.
        {"NAVFIX.PCX", click(300, 300, "right"), "Could not find NAVFIX.PCX!"},
        {"SYS03.PCX", click(416, 120), "Could not find SYS03.PCX !"},
    };
    const std::vector<databuild::LibraryEntry> all = entries;
    for (const Case& c : cases) {
        entries = all;
        reopen_without(c.entry);
        player_set_name1(gamer, c.entry == std::string("NAVFIX.PCX") ? "EARTH" : "PLANET 05");
        EXPECT_EXIT(visit_then_leave(c.input), ::testing::ExitedWithCode(1),
                    std::string("FATAL ERROR, FRONTEND: ") + c.message + "\n");
    }
}

TEST_F(Navitron, DestinationFromTheMarkerUnderThePointer) {
    // Strictly within 10 pixels on both axes.
    const Point luna = marker(LUNA);
    struct Case {
        int dx, dy;
        bool set;
    } cases[] = {{0, 0, true},   {9, 0, true},    {0, -9, true}, {-9, 9, true},
                 {10, 0, false}, {0, -10, false}, {9, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        player_set_name2(gamer, "");
        EXPECT_EQ(visit_then_leave(key_at("S", {luna.x + c.dx, luna.y + c.dy})), 0);
        EXPECT_EQ(player_get_text(gamer->destination_name), c.set ? "LUNA" : "");
    }
    // The line with LUNA/SOL.
    player_set_name2(gamer, "");
    visit_then_leave(key_at("S", luna));
    EXPECT_GOLDEN(golden_from_video(), "navitron_destination_luna", 0x71419af6u);
}

TEST_F(Navitron, DestinationLineShowsAChangeFromTheOneHeldAtOpening) {
    player_set_name2(gamer, "LUNA");
    visit_then_leave("");
    const std::vector<uint8_t> unchanged = destination_line();
    // The ship's own place is never the destination; the one held already
    // leaves the line as it was.
    visit_then_leave(key_at("S", marker(EARTH)));
    EXPECT_EQ(player_get_text(gamer->destination_name), "LUNA");
    EXPECT_EQ(destination_line(), unchanged);
    visit_then_leave(key_at("s", marker(LUNA)));
    EXPECT_EQ(destination_line(), unchanged);
    visit_then_leave(key_at("S", marker(MARS)));
    EXPECT_EQ(player_get_text(gamer->destination_name), "MARS");
    EXPECT_NE(destination_line(), unchanged);
    EXPECT_GT(count(9, 170, 318, 435, 448), 0);
}

TEST_F(Navitron, HyperspaceDestinationNeedsTheDrive) {
    for (int stock : {0, 1}) {
        SCOPED_TRACE(stock);
        gamer->stock[331] = int16_t(stock);
        player_set_name3(gamer, "");
        // The ship's own place may be chosen.
        visit_then_leave(key_at("H", marker(EARTH)));
        EXPECT_EQ(player_get_text(gamer->third_name), stock ? "EARTH" : "");
        EXPECT_EQ(count(9, 25, 165, 452, 465) > 0, stock == 1) << "the HSD label";
        EXPECT_EQ(count(9, 170, 318, 452, 465) > 0, stock == 1) << "its value";
        visit_then_leave(key_at("h", marker(LUNA)));
        EXPECT_EQ(player_get_text(gamer->third_name), stock ? "LUNA" : "");
    }
}

TEST_F(Navitron, CorruptedChartTakesNoDestination) {
    set_integrity(89);
    gamer->stock[331] = 1;
    const uint32_t seed = seed_corrupting_sol(89);
    game_srand(seed);
    visit_then_leave(key_at("S", marker(LUNA)) + key_at("H", marker(LUNA)));
    ASSERT_EQ(navitron_corrupt[0], 1);
    EXPECT_EQ(navitron_chart_shown, 1);
    EXPECT_EQ(player_get_text(gamer->destination_name), "");
    EXPECT_EQ(player_get_text(gamer->third_name), "");
    // The scrambled chart of a seeded run.
    game_srand(seed);
    visit_then_leave("");
    EXPECT_GOLDEN(golden_from_video(), "navitron_corrupted_sol", 0x0e5a3ea2u);
}

TEST_F(Navitron, ScrambleKeepsTheLowerRowsOfEveryCellAndStaysInside) {
    BitmapObject sol = load("SYS00.PCX");
    ASSERT_EQ(sol.width, 384);
    cinter_font_select(&font);
    for (uint32_t seed : {1u, 2u, 99u}) {
        SCOPED_TRACE(seed);
        BitmapObject scrambled{};
        cinter_bitmap_create(&scrambled, &sol, 0, 0);
        game_srand(seed);
        navitron_scramble(&scrambled);
        bool moved = false;
        for (int r = 0; r < 288; ++r)
            for (int c = 0; c < 384; ++c) {
                const bool kept_rows = r % 36 >= 26;
                if (kept_rows && !(r >= 146 && r < 162)) {
                    ASSERT_EQ(pixel(scrambled, r, c), pixel(sol, r, c)) << r << "," << c;
                }
                moved |= !kept_rows && pixel(scrambled, r, c) != pixel(sol, r, c);
            }
        EXPECT_TRUE(moved);
        cinter_bitmap_free(&scrambled);
    }
    cinter_bitmap_free(&sol);
    // A chart smaller than the grid: clipped, nothing written outside (the
    // sanitizers watch).
    for (uint32_t seed : {3u, 4u, 5u}) {
        BitmapObject small{};
        cinter_bitmap_create(&small, nullptr, 100, 200);
        game_srand(seed);
        navitron_scramble(&small);
        cinter_bitmap_free(&small);
    }
}

TEST_F(Navitron, KeysThatLeaveAndKeysThatDoNot) {
    // Escape and other keys keep the screen: S still works after them.
    EXPECT_EQ(visit_then_leave("+200 key ESC\n+200 key A\n" + key_at("S", marker(LUNA))), 0);
    EXPECT_EQ(player_get_text(gamer->destination_name), "LUNA");
    EXPECT_EQ(state_current, SCREEN_FLIGHT);
}

TEST_F(Navitron, EveryWayOutReleasesTheFontAndTheIconBarKeepsTheScreenNumber) {
    interface_open();
    const std::vector<uint8_t> probe = databuild::fgf_cognac10();
    const int free_slot = gk_font_register(probe.data(), probe.size());
    ASSERT_GT(free_slot, 0);
    gk_font_release(free_slot);
    struct Case {
        const char* what;
        int integrity;
        std::string input;
        int result, current;
    } cases[] = {
        {"Alt-Q", 100, ALT_Q, 0, SCREEN_FLIGHT},
        {"the exit cell", 100, click(600, 460), 0, SCREEN_FLIGHT},
        {"the icon bar", 100, "+0 mouse 600 20\n+300 mouse 600 104\n+100 down left\n+20 up left\n",
         SCREEN_TACTICAL, SCREEN_NAVITRON},
        {"a key while malfunctioning", 14, "+0 key ESC\n", 0, SCREEN_FLIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_integrity(c.integrity);
        state_current = SCREEN_NAVITRON;
        state_previous = SCREEN_FLIGHT;
        EXPECT_EQ(visit(c.input), c.result);
        EXPECT_EQ(state_current, c.current);
        EXPECT_EQ(gk_font_current(), default_font.slot);
        const int slot = gk_font_register(probe.data(), probe.size());
        EXPECT_EQ(slot, free_slot);
        gk_font_release(slot);
        navitron_close();  // a second close does nothing
        EXPECT_EQ(gk_font_current(), default_font.slot);
    }
    interface_close();
}

TEST_F(Navitron, ThroughTheDispatcherTheDestinationIsKept) {
    PLAYER* p = player_construct();
    player_new_game(p, 0);
    gamer = p;
    player_set_name1(gamer, "EARTH");
    state_current = state_previous = SCREEN_FLIGHT;
    navitron_used = 0;
    const Point luna = marker(LUNA);
    ASSERT_TRUE(plat_script_load_text("2500 mouse " + std::to_string(luna.x) + " " +
                                      std::to_string(luna.y) + "\n+100 key S\n" + ALT_Q +
                                      "+1000 end\n"));
    interface_enter(SCREEN_NAVITRON);
    EXPECT_EQ(state_current, SCREEN_FLIGHT);
    EXPECT_EQ(navitron_used, 1);
    EXPECT_EQ(player_get_text(gamer->destination_name), "LUNA");
    gamer = nullptr;
    player_delete(p);
}

}  // namespace
