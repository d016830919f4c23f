// The dispatcher's screen protocol with recorders in the entry table, the
// location update, the commanded craft, and the transit cases.
#include <string>
#include <vector>

#include "tests/computers/interface_fixture.h"

namespace {

// What the recording screens saw and answer.
struct Recorder {
    std::vector<int> ran;         // screen numbers (restore: 100 + mode)
    std::vector<int> answers;     // taken in order; 0 when used up
    std::vector<int> depth_seen;  // interface_depth while each ran
    // Starts at neither 0 nor 1, so a database screen that never ran cannot be mistaken for one
    // that saw the flag clear or set.
    int database_flag = -1;
    int nested = 0;  // the transit runs interface_enter(18) this often
} rec;

int32_t answer(int screen) {
    // Recorded before the answers are looked at, so a screen that runs after the list is used up
    // still appears and simply answers 0.
    rec.ran.push_back(screen);
    rec.depth_seen.push_back(interface_depth);
    if (rec.answers.empty()) return 0;
    const int a = rec.answers.front();
    rec.answers.erase(rec.answers.begin());
    return a;
}
// Each screen sets state_previous to its number as it leaves.
int32_t leave(int screen) {
    // The plain screens differ only in the number they record. Previous is taken from
    // state_current, so it shows what the dispatcher had set while the screen ran.
    const int32_t a = answer(screen);
    state_previous = state_current;
    return a;
}
int32_t transit() {
    // Kept before the nested call, which changes state_current to flight. Otherwise the outer
    // transit would be recorded as 20 and not as 1.
    const int number = state_current;
    if (rec.nested) {
        // Counted down before entering, so a transit reached from inside the nested call would not
        // nest again.
        --rec.nested;
        interface_enter(SCREEN_LOGISTIX);
    }
    return answer(number);
}
int32_t config() {
    return leave(7);
}
int32_t navitron() {
    // Does not touch state_previous, because an answer of 0 needs the number the user came from.
    const int32_t a = answer(8);
    // Alt-Q: back where it came from.
    if (a == 0) state_current = state_previous;
    return a;
}
int32_t trade() {
    return leave(9);
}
int32_t miscon() {
    return leave(10);
}
int32_t roster() {
    return leave(11);
}
int32_t restore(int32_t mode) {
    // The mode is kept in the record: 26 shows up as 100, while 27, and 11 without a game, show up
    // as 101.
    return answer(100 + mode);
}
int32_t save() {
    return answer(25);
}
int32_t commlink() {
    return leave(17);
}
int32_t logistix() {
    return leave(18);
}
int32_t tactical() {
    return leave(19);
}
int32_t database() {
    // The flag is set only around this call, so it has to be read from inside the screen.
    rec.database_flag = database_active;
    return answer(28);
}
int restocks = 0;
void restock() {
    ++restocks;
}

// Filled by position, so the order must follow the fields of ScreenEntries. Screens of the same
// signature would swap without a compile error.
const ScreenEntries recorders = {transit, config,   navitron, trade,    miscon,   roster, restore,
                                 save,    commlink, logistix, tactical, database, restock};

class DispatchTest : public InterfaceTest {
   protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        rec = Recorder{};
        restocks = 0;
        // Must follow the base SetUp, which installs the default entries. The base TearDown puts
        // those back, so the recorders do not leak into other tests.
        screen_entries = recorders;
    }
};

TEST_F(DispatchTest, ScreenNumberProtocol) {
    struct Case {
        const char* what;
        int start;
        // Each answer is the next screen number. In the first case 18 answers 17 and 17 answers
        // 20, which is flight and ends the loop with 17 as previous. In the restore case mission
        // control's 20 starts a new game, so transit 1 runs before flight.
        std::vector<int> answers;
        bool player;  // a PLAYER with an identity
        std::vector<int> ran;
        int current, previous, exit;
    } cases[] = {
        {"18, 17, then flight", 18, {17, 20}, true, {18, 17}, 20, 17, 0},
        {"save: 25 whatever it answers", 25, {18}, true, {25}, 25, 20, 2},
        {"database", 28, {5}, false, {28}, 28, 20, 2},
        {"a screen answering 99", 19, {99}, true, {19}, 99, 19, 0},
        {"11 without a game restores", 11, {20}, false, {101}, 20, 11, 0},
        {"11 with a game is the roster", 11, {20}, true, {11}, 20, 11, 0},
        {"restore 10, mission control, flight, restart: transit",
         27,
         {10, 20, 0},
         false,
         {101, 10, 1},
         20,
         1,
         0},
        {"26 answering 26", 26, {26}, false, {100}, 26, 20, 2},
        {"27 answering 5", 27, {5}, false, {101}, 27, 20, 2},
        {"the Navitron's 0 goes back", 8, {0}, true, {8}, 20, 20, 0},
        {"the Navitron's icon choice", 8, {9, 20}, true, {8, 9}, 20, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec = Recorder{};
        rec.answers = c.answers;
        gamer = nullptr;
        // Only the presence of a game separates the two cases that start at 11: with one the
        // roster runs, without one the restore screen does.
        if (c.player) make_player()->identity = 7;
        state_current = SCREEN_FLIGHT;
        state_previous = SCREEN_FLIGHT;
        flight_exit = 0;
        navitron_used = 0;
        EXPECT_EQ(interface_enter(uint16_t(c.start)), 0);
        EXPECT_EQ(rec.ran, c.ran);
        EXPECT_EQ(state_current, c.current);
        EXPECT_EQ(state_previous, c.previous);
        // The save, database and unfinished restore cases leave with 2 and keep their own number
        // as current, so their answers of 18 or 5 start no other screen.
        EXPECT_EQ(flight_exit, c.exit);
        // Each enter must undo its own count whichever way the dispatcher left, or the next one
        // would take itself for a nested call.
        EXPECT_EQ(interface_depth, 0);
        EXPECT_EQ(navitron_used, c.start == 8 ? 1 : 0);
    }
    EXPECT_EQ(database_active, 0);
}

TEST_F(DispatchTest, DatabaseFlagOnlyWhileItRuns) {
    interface_enter(SCREEN_DATABASE);
    EXPECT_EQ(rec.database_flag, 1);
    EXPECT_EQ(database_active, 0);
}

TEST_F(DispatchTest, StartZeroWaitsForAnIconBarChoice) {
    // The pointer in the corner over the first icon (flight) with the
    // button down: the event loop's choice is the screen number.
    make_player()->identity = 7;
    state_current = SCREEN_LOGISTIX;
    ASSERT_TRUE(
        plat_script_load_text("0 mouse 600 20\n300 mouse 600 66\n400 down left\n420 up left\n"
                              "100000 end\n"));
    // The dispatcher is called directly here, not through interface_enter, and its result is the
    // chosen number itself.
    EXPECT_EQ(interface_dispatch(0), SCREEN_FLIGHT);
    // Flight ends the dispatch without calling an entry, yet the numbers below still move on as
    // for any other choice.
    EXPECT_TRUE(rec.ran.empty());
    EXPECT_EQ(state_current, SCREEN_FLIGHT);
    EXPECT_EQ(state_previous, SCREEN_LOGISTIX);
}

TEST_F(DispatchTest, NestedEnterSharesTheOpenInterface) {
    install_sample_places();
    make_player();
    rec.nested = 1;
    rec.answers = {20, 0};  // Logistix flies on; the transit's own answer is not used
    const int opened_before = gk_mode_get();
    interface_enter(SCREEN_TRANSIT_1);
    // The inner Logistix comes first because the transit records itself only after the nested call
    // returns. The depths 2 and 1 belong to the same order.
    EXPECT_EQ(rec.ran, (std::vector<int>{18, 1}));
    EXPECT_EQ(rec.depth_seen, (std::vector<int>{2, 1}));
    EXPECT_EQ(interface_depth, 0);
    EXPECT_EQ(state_current, SCREEN_FLIGHT);
    // The inner call must neither close the interface under the outer one nor leave its video mode
    // behind.
    EXPECT_EQ(gk_mode_get(), opened_before);
}

// Craft numbers are split into blocks of four: 1 to 4, 5 to 8 and 9 to 12, with the index counted
// inside the block, so 12 is kind 3, index 3. Both 0 and 13 give no craft and index -1. The result
// is 0 for interceptors as well as for no craft, so holder_kind is needed to tell them apart.
TEST(UpdateHolder, CraftNumbers) {
    struct Case {
        int16_t craft;
        int32_t kind, index, result;
    } cases[] = {{0, 0, -1, 0}, {1, 1, 0, 0},  {4, 1, 3, 0},
                 {5, 2, 0, 1},  {12, 3, 3, 2}, {13, 0, -1, 0}};
    auto p = std::make_unique<PLAYER>();
    gamer = p.get();
    for (const Case& c : cases) {
        gamer->commanded_craft = c.craft;
        EXPECT_EQ(cinter_update_holder(), c.result) << c.craft;
        EXPECT_EQ(holder_kind, c.kind) << c.craft;
        EXPECT_EQ(holder_index, c.index) << c.craft;
    }
    // Checks the case without a player and also drops the pointer before p is destroyed, since
    // this test has no fixture to clear it.
    gamer = nullptr;
    EXPECT_EQ(cinter_update_holder(), 0);
    EXPECT_EQ(holder_index, -1);
}

TEST_F(DispatchTest, LocationUpdate) {
    install_sample_places();
    struct Case {
        const char* what;
        int screen;
        const char* docked;
        const char* param;
        // A status of 4 overrides the text: the second case names MARS and still ends at EARTH.
        int16_t status;
        const char* planet;  // expected current place
        const char* region;  // expected region name; null: unchanged "OLD"
        // One restock goes with each real arrival. Naming the place where the player is already
        // docked, or giving no text at screen 5, counts as none.
        int restocks;
        const char* docked_after;
    } cases[] = {
        {"screen 1 empty text: EARTH", 1, "MARS", "", 0, "EARTH", "EARTHZ", 1, "RUZORIHQ"},
        {"status word: always EARTH", 5, "", "MARS", 4, "EARTH", "EARTHZ", 1, "RUZORIHQ"},
        {"arrival at 4 keeps the code", 4, "", "mars", 0, "MARS", "MARSREG", 1, ""},
        {"arrival at 5 adds Z", 5, "", "MARS", 0, "MARS", "MARSREGZ", 1, "STN 05"},
        {"the longest code with its Z", 5, "", "VEGA", 0, "VEGA", "VEGAREGIZ", 1, "LONGSTATN"},
        {"5 without a text: no arrival", 5, "STN 05", "", 0, "MARS", nullptr, 0, "STN 05"},
        {"the longest station name", 18, "LONGSTATN", "", 0, "VEGA", nullptr, 0, "LONGSTATN"},
        {"in space: EARTH", 18, "", "", 0, "EARTH", nullptr, 0, ""},
        {"the commlink's place", 17, "", "AMARS", 0, "MARS", nullptr, 0, ""},
        {"already there: no restock", 4, "MARS", "MARS", 0, "MARS", nullptr, 0, "MARS"},
    };
    PLAYER* p = make_player();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restocks = 0;
        // Cleared for each case, so that a place found by the case before cannot pass for a result
        // of this one.
        current_planet = current_star = nullptr;
        player_set_text(p->docked_place, c.docked);
        player_set_text(p->start_region, "OLD");
        player_set_text(p->region_name, "");
        p->reserved_21176 = c.status;
        std::snprintf(screen_param_text, sizeof screen_param_text, "%s", c.param);
        state_current = uint16_t(c.screen);
        interface_update_location();
        ASSERT_NE(current_planet, nullptr);
        EXPECT_EQ(player_get_text(planet_name(current_planet), 10), c.planet);
        // Arrivals at 1 and 5 add a Z to the region code while 4 leaves it alone. VEGAREGI is
        // eight letters and needs nine with its Z.
        EXPECT_EQ(player_get_text(p->start_region), c.region ? c.region : "OLD");
        EXPECT_EQ(restocks, c.restocks);
        EXPECT_EQ(player_get_text(p->docked_place), c.docked_after);
        // The text is used up by the update, so a second update does not repeat the arrival.
        EXPECT_STREQ(screen_param_text, "");
        ASSERT_NE(current_star, nullptr);
        // The star is found through the planet's system name, so the two must agree in every case.
        EXPECT_EQ(player_get_text(star_system_name(current_star), 20),
                  player_get_text(planet_system_name(current_planet), 20));
    }
    // The commlink keeps the whole text.
    std::snprintf(screen_param_text, sizeof screen_param_text, "%s", "amars");
    state_current = SCREEN_COMMLINK;
    interface_update_location();
    // The place is looked up without the first letter, AMARS giving MARS, but the parameter handed
    // to the commlink keeps it, in capitals.
    EXPECT_STREQ(commlink_param, "AMARS");
}

TEST_F(DispatchTest, BannerIsThePlaceNameOrEarth) {
    install_sample_places();
    PLAYER* p = make_player();
    state_current = SCREEN_LOGISTIX;
    player_set_text(p->region_name, "ABCDEFGHIJ");
    interface_update_location();
    // The banner holds eight characters, so the last two of the ten are cut.
    EXPECT_STREQ(region_banner, "ABCDEFGH");
    player_set_text(p->region_name, "");
    interface_update_location();
    EXPECT_STREQ(region_banner, "EARTH");
}

TEST_F(DispatchTest, WithoutAPlayerOnlyThePlaceAndTheBanner) {
    install_sample_places();
    state_current = SCREEN_TRANSIT_1;
    interface_update_location();
    ASSERT_NE(current_planet, nullptr);
    EXPECT_EQ(player_get_text(planet_name(current_planet), 10), "EARTH");
    EXPECT_STREQ(region_banner, "EARTH");
    EXPECT_EQ(restocks, 0);
    interface_enter(SCREEN_TRANSIT_STARBASE);
    // A transit asked for without a player still has to end in flight and not stay on its own
    // number.
    EXPECT_EQ(state_current, SCREEN_FLIGHT);
}

TEST_F(DispatchTest, NoEarthRecordRunsClean) {
    // EARTH is the place fallen back on, so without its record the lookup ends in null, and the
    // code after it must cope with that.
    install_places({{"MARS", "SOL", "STN 05", "", "MARSREG"}}, {"SOL"});
    PLAYER* p = make_player();
    state_current = SCREEN_TRANSIT_1;
    interface_update_location();
    EXPECT_EQ(current_planet, nullptr);
    EXPECT_EQ(restocks, 0);
    p->commanded_craft = 2;
    interface_enter(SCREEN_TRANSIT_2);
    EXPECT_EQ(current_planet, nullptr);
    EXPECT_EQ(state_current, SCREEN_FLIGHT);
    // The commanded craft is index 1, and its state is changed although there is no place to
    // arrive at.
    EXPECT_EQ(p->interceptors[1].state, 10);
}

TEST_F(DispatchTest, TransitCases) {
    install_sample_places();
    struct Case {
        int screen;
        int16_t craft;
        int16_t launch;
        const char* docked_during;
    } cases[] = {
        {2, 1, 1, "STN 05"},
        {4, 3, 2, "BASE 07"},
        {6, 6, 1, "STN 05"},
        {2, 0, 1, "STN 05"},
    };
    PLAYER* p = make_player();
    // The replacement entry is a plain function pointer, so its lambda cannot capture and can only
    // write to something static.
    static std::string docked_seen;
    screen_entries.transit = [] {
        docked_seen = player_get_text(gamer->docked_place);
        return int32_t(0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // At MARS, the current place.
        player_set_text(p->docked_place, "STN 05");
        state_current = SCREEN_LOGISTIX;
        // Run under the Logistix number so that MARS becomes the current place from the docked
        // name, without an arrival. The transit then starts from a known place.
        interface_update_location();
        for (auto& i : p->interceptors) i.state = 6;
        for (auto& s : p->shuttles) s.state = 6;
        p->commanded_craft = c.craft;
        setup_options[SETUP_HANDOVER] = 0;
        interface_enter(uint16_t(c.screen));
        // The docked name exists only while the transit screen runs: the base for screen 4, the
        // station for 2 and 6. Afterwards it is empty, so it must be read from inside the entry.
        EXPECT_EQ(docked_seen, c.docked_during);
        EXPECT_EQ(setup_options[SETUP_HANDOVER], c.launch);
        EXPECT_EQ(player_get_text(p->docked_place), "");
        EXPECT_EQ(state_current, SCREEN_FLIGHT);
        // Both groups start at 6 so that a change to the wrong craft shows. Craft 6 turns only
        // shuttles[1] to 10, and craft 0 changes none.
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(p->interceptors[n - 1].state, c.craft == n ? 10 : 6) << n;
        for (int n = 5; n <= 8; ++n)
            EXPECT_EQ(p->shuttles[n - 5].state, c.craft == n ? 10 : 6) << n;
    }
}

}  // namespace

namespace {

using InterfacePages = InterfaceTest;

TEST_F(InterfacePages, LogistixAtHeadquartersThenTradeThroughTheIconBar) {
    install_sample_places();
    const std::vector<uint8_t> logo = databuild::logo_video_file(false);
    dir.write("anim/gclogo.smk", std::string(logo.begin(), logo.end()));
    PLAYER* p = make_player();
    p->identity = 1;
    player_set_text(p->docked_place, "RUZORIHQ");
    // The Logistix page, the pointer into the corner, down to the third
    // icon (trade), a click; on the trade page the bar again and its first
    // icon (flight).
    ASSERT_TRUE(plat_script_load_text(
        "0 mouse 300 300\n1500 mouse 600 20\n2000 mouse 600 105\n2300 down left\n"
        "2320 up left\n6000 mouse 600 20\n6500 mouse 600 70\n6800 down left\n"
        "6820 up left\n100000 end\n"));
    static std::vector<uint8_t> page, strip;
    static int logo_open = 0;
    // Static storage outlives the test body, so a repeated run in the same process would otherwise
    // append to the old pixels.
    page.clear();
    strip.clear();
    logo_open = 0;
    // interface_enter returns only after both pages are done, so the pictures have to be taken
    // from inside its polling.
    const int hook = plat_poll_hook_add(
        [](void*) {
            const uint32_t t = plat_ticks_ms();
            if (t == 1400) {
                for (int y = 60; y < 120; ++y)
                    for (int x = 0; x < 640; ++x) page.push_back(plat_video_memory()[y * 640 + x]);
                logo_open = logo_video.video != nullptr;
            }
            // Between the pointer reaching the third icon at 2000 and the click at 2300, when the
            // bar is open and trade is lit.
            if (t == 2200)
                for (int y = 50; y < 50 + 11 + 5 * 19; ++y)
                    for (int x = 530; x < 640; ++x)
                        strip.push_back(plat_video_memory()[y * 640 + x]);
        },
        nullptr);
    interface_enter(SCREEN_LOGISTIX);
    plat_poll_hook_remove(hook);
    EXPECT_EQ(state_current, SCREEN_FLIGHT);
    EXPECT_EQ(state_previous, SCREEN_TRADE);
    EXPECT_EQ(logo_open, 1) << "the headquarters logo";

    // The docked Logistix: its picture over the headquarters' background.
    std::vector<uint8_t> background = databuild::location_background_pixels(1);
    int w = 0, h = 0;
    const std::vector<uint8_t> docked = databuild::logistix_picture_pixels("engineer.pcx", &w, &h);
    ASSERT_EQ(docked.size(), background.size());
    // Zero pixels of the picture are transparent and let the headquarters' background through.
    for (size_t i = 0; i < docked.size(); ++i)
        if (docked[i]) background[i] = docked[i];
    // Also shows that the hook saw tick 1400 exactly once: a missed tick leaves the page empty and
    // a second poll doubles it.
    ASSERT_EQ(page.size(), size_t(60 * 640));
    for (int y = 60; y < 120; ++y)
        for (int x = 0; x < 520; ++x)
            ASSERT_EQ(page[(y - 60) * 640 + x], background[y * 640 + x]) << x << "," << y;

    // The docked row's open strip with the trade icon lit.
    ASSERT_EQ(strip.size(), size_t(106 * 110));
    int normal_height = 0;
    const std::vector<uint8_t> normal = databuild::icon_strip_pixels(1, false, &normal_height);
    const std::vector<uint8_t> lit = databuild::icon_strip_pixels(1, true, nullptr);
    ASSERT_EQ(normal_height, 106);
    for (int r = 0; r < 106; ++r) {
        const bool band = r >= 11 + 2 * 19 && r < 11 + 3 * 19;
        for (int c = 0; c < 110; ++c) {
            // The pointer over the strip.
            if (r >= 105 - 50 && r < 105 - 50 + 16 && c >= 600 - 530 && c < 600 - 530 + 16)
                continue;
            ASSERT_EQ(strip[r * 110 + c], (band ? lit : normal)[r * 110 + c]) << r << "," << c;
        }
    }
}

}  // namespace
