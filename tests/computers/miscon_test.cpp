// Mission control over scenario description files on disk and in the
// library: the list's first row and paging, choosing and accepting, the QA
// page of a library-only scenario, and the visits without anything to do.
#include "computers/miscon.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "player/setup_file.h"
#include "tests/computers/interface_fixture.h"
#include "tests/support/golden.h"
#include "tools/databuild/des_writer.h"
#include "tools/databuild/miscon_writer.h"

namespace {

// Runs mission control against scenario files written to the test's directory and one scenario,
// number 7, that is held in the library. Some tests call the scan, drawing and link functions
// directly and read the result from the hot spots in list 2; others run the whole screen with
// scripted clicks and check where it leads and what it changed in the player. The scan has to come
// before the drawing, because it fills the scenario list that the pages show. That list and the
// choosing flag are globals, so tests set or restore them.
class MissionControl : public InterfaceTest {
   protected:
    // The pictures and scenario 7 are added before the library is reopened, and the interface is
    // opened after that, so that both are there when the screen asks for them.
    void SetUp() override {
        InterfaceTest::SetUp();
        entries.push_back({"misconnn.pcx", databuild::miscon_picture(false)});
        entries.push_back({"misconon.pcx", databuild::miscon_picture(true)});
        entries.push_back(
            {"ZARN0700.DES", databuild::des_file({"[scenario]", "LIBRARY ONLY", "[description]",
                                                  "From the library."})});
        reopen_without("");
        interface_open();
        install_sample_places();
        PLAYER* p = make_player();
        p->scenario = MISCON_NO_SCENARIO;
        state_current = SCREEN_MISSION_CONTROL;
        state_previous = SCREEN_ROSTER;
        scenario_list.selected = 0;
    }
    // Undoes SetUp in reverse: the interface is closed while the base fixture's environment still
    // exists.
    void TearDown() override {
        interface_close();
        InterfaceTest::TearDown();
    }
    // Scenarios 0 .. n - 1 on disk (7 comes from the library when n > 7).
    void write_scenarios(int n) {
        char name[40], title[32];
        for (int k = 0; k < n; ++k) {
            // Number 7 is left to the library. For a small n it therefore comes on top:
            // write_scenarios(3) gives four scenarios, 0, 1, 2 and 7.
            if (k == 7) continue;
            std::snprintf(name, sizeof name, "scripts/zarn%02d00.des", k);
            std::snprintf(title, sizeof title, "SCENARIO %d", k);
            dir.write(name, databuild::des_file({"[scenario]", title, "[description]", "Line one.",
                                                 "[QA]", "Note."}));
        }
    }
    // The rows and links in list 2: positions of the rows' titles, and the
    // ids of the "<More Scenarios>" links.
    static void shown(std::vector<int>* rows, std::vector<int>* links) {
        // The list runs from the newest hot spot to the oldest, so inserting at the front restores
        // the order of drawing, top row first. A row may have several spots that choose it; the
        // test on the left edge counts just the one of the title.
        rows->clear();
        links->clear();
        for (const HotSpot* s = cinter_state.lists[2]; s; s = s->next) {
            if (s->callback == miscon_page) links->insert(links->begin(), s->id);
            if (s->callback == miscon_choose && s->left == 45 - 2)
                rows->insert(rows->begin(), s->id);
        }
    }
};

// Fifteen rows fit on a page. The first row is chosen to show the current scenario but stops at
// the last full page: with 20 scenarios and 18 current it is 20 - 15 = 5, leaving only a link
// upwards. Paging moves by 15, so 40 scenarios start at 0, 15 and 30, the last page holding 10
// rows; paging down once more changes nothing.
TEST_F(MissionControl, FirstRowAndPaging) {
    struct Case {
        int scenarios, current;
        int pages_down;
        int first_row, rows;
        std::vector<int> links;  // -1 above, 1 below
    } cases[] = {
        {12, 10, 0, 0, 12, {}},   {15, 3, 0, 0, 15, {}},       {20, 18, 0, 5, 15, {-1}},
        {40, 0, 0, 0, 15, {1}},   {40, 0, 1, 15, 15, {-1, 1}}, {40, 0, 2, 30, 10, {-1}},
        {40, 0, 3, 30, 10, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scenarios << " " << c.current << " " << c.pages_down);
        // Files from earlier cases stay on disk, so the cases must not go down in number of
        // scenarios, or the count below would be too high.
        write_scenarios(c.scenarios);
        gamer->scenario = int16_t(c.current);
        miscon_scan_scenarios();
        ASSERT_EQ(scenario_list.count, c.scenarios);
        miscon_draw_list();
        // Paging reads the direction from the spot's id, so a bare spot with id 1 does the work of
        // a click on the lower link.
        HotSpot down{};
        down.id = 1;
        for (int k = 0; k < c.pages_down; ++k) miscon_page(&down);
        std::vector<int> rows, links;
        shown(&rows, &links);
        ASSERT_EQ(int(rows.size()), c.rows);
        EXPECT_EQ(rows.front(), c.first_row);
        EXPECT_EQ(links, c.links);
        // Titles are checked together with file names because the name tells the source: the
        // library entry keeps its bare name, a disk file carries the directory in front.
        EXPECT_EQ(scenario_list.titles[7], "LIBRARY ONLY");
        EXPECT_EQ(scenario_list.file_names[7], "ZARN0700.DES");
        EXPECT_EQ(scenario_list.file_names[0], "SCRIPTS\\ZARN0000.DES");
    }
}

TEST_F(MissionControl, ChoosingThenAcceptLeavesForTheRosterAtHeadquarters) {
    write_scenarios(3);
    struct Case {
        int row;
        int16_t mode_before, mode_after;
    } cases[] = {{0, 0, 0}, {2, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // No scenario and mission 4 are set so that the choice is seen to do both things: store
        // the new scenario and restart its missions at 0.
        gamer->scenario = MISCON_NO_SCENARIO;
        gamer->mission = 4;
        gamer->game_mode = c.mode_before;
        setup_options[SETUP_GAME_MODE] = c.mode_before;
        player_set_text(gamer->docked_place, "STN 05");
        // Rows are 17 pixels apart from 65, and 5 more lands inside the row: row 0 is clicked at
        // 70, row 2 at 104. The second click, two seconds later, is on ACCEPT.
        const std::string row = std::to_string(65 + 17 * c.row + 5);
        ASSERT_TRUE(plat_script_load_text("2000 click 80 " + row + "\n+2000 click 80 450\n"));
        EXPECT_EQ(miscon_screen(), SCREEN_ROSTER);
        plat_sleep_ms(100);
        EXPECT_EQ(gamer->scenario, c.row);
        EXPECT_EQ(gamer->mission, 0);
        EXPECT_EQ(gamer->game_mode, c.mode_after);
        EXPECT_EQ(setup_options[SETUP_GAME_MODE], c.mode_after);
        EXPECT_EQ(player_get_text(gamer->docked_place), "RUZORIHQ");
        EXPECT_EQ(background_number, PLACE_HEADQUARTERS);
        EXPECT_EQ(icon_bar_lock, 0);
        EXPECT_EQ(cinter_state.lists[2], nullptr);
    }
}

// Scenario 7 has no file on disk, which the QA page needs, so it prints an error. The link for
// changing the scenario must still be made, or the player could not get back to the list.
TEST_F(MissionControl, LibraryScenarioQaPageReportsTheMissingFileAndKeepsItsLinks) {
    write_scenarios(9);
    gamer->scenario = 7;
    miscon_scan_scenarios();
    ASSERT_EQ(scenario_list.selected, 7);
    miscon_choosing = 1;
    miscon_draw_qa();
    bool change = false;
    for (const HotSpot* s = cinter_state.lists[2]; s; s = s->next)
        change = change || (s->callback == miscon_page && s->id == 0);
    EXPECT_TRUE(change) << "CHANGE SCENARIO after the error";
    // The error text is drawn at (80, 110) in colour 250.
    bool lettered = false;
    // The text stands on its y coordinate, so its pixels are looked for in the rows above 110.
    for (int y = 95; y <= 110; ++y)
        for (int x = 80; x < 200; ++x) lettered = lettered || at(x, y) == 250;
    EXPECT_TRUE(lettered);
    miscon_choosing = 0;
}

TEST_F(MissionControl, NothingToDoEndsAtOnce) {
    // No scenario anywhere while choosing: as ACCEPT, after the message.
    reopen_without("ZARN0700.DES");
    // The click only dismisses the message; no row or button is needed to leave.
    ASSERT_TRUE(plat_script_load_text("100 click 300 300\n"));
    EXPECT_EQ(miscon_screen(), SCREEN_ROSTER);
    EXPECT_EQ(gamer->scenario, MISCON_NO_SCENARIO);
    EXPECT_EQ(player_get_text(gamer->docked_place), "RUZORIHQ");
    // No PLAYER: nothing shown, on to flight from screen 10.
    gamer = nullptr;
    // The value matches no screen used here, so the check below proves that the visit itself wrote
    // state_previous.
    state_previous = 1234;
    EXPECT_EQ(miscon_screen(), SCREEN_FLIGHT);
    EXPECT_EQ(state_previous, SCREEN_MISSION_CONTROL);
}

TEST_F(MissionControl, ScanPrefersTheDiskAndShowsTheDebugForm) {
    // Scenario 7 on disk as well as in the library: the disk's title and
    // name win; the debug log's form carries the number.
    write_scenarios(3);
    dir.write("scripts/zarn0700.des", databuild::des_file({"[scenario]", "FROM THE DISK"}));
    gamer->scenario = 7;
    // An open log switches the titles to the form with the number in front. A temporary file
    // serves for one scan, then the previous pointer is put back, so the second scan below shows
    // plain titles again.
    FILE* kept = log_file;
    log_file = std::tmpfile();
    miscon_scan_scenarios();
    std::fclose(log_file);
    log_file = kept;
    // Row and number differ here: the scenarios are 0, 1, 2 and 7, so scenario 7 is selected as
    // row 3 and numbers[3] leads back to 7.
    ASSERT_EQ(scenario_list.count, 4);
    EXPECT_EQ(scenario_list.selected, 3);
    EXPECT_EQ(scenario_list.titles[0], "00 SCENARIO 0");
    EXPECT_EQ(scenario_list.titles[3], "07 FROM THE DISK");
    EXPECT_EQ(scenario_list.file_names[0], "SCRIPTS\\ZARN0000.DES");
    EXPECT_EQ(scenario_list.numbers[3], 7);

    // Without the disk file the library's entry, under its own name.
    std::remove("scripts/zarn0700.des");
    miscon_scan_scenarios();
    ASSERT_EQ(scenario_list.count, 4);
    EXPECT_EQ(scenario_list.titles[3], "LIBRARY ONLY");
    EXPECT_EQ(scenario_list.file_names[3], "ZARN0700.DES");
}

TEST_F(MissionControl, MissionLinkInViewingModeKeepsTheProgress) {
    write_scenarios(3);
    gamer->scenario = 2;
    gamer->mission = 4;
    gamer->game_mode = 1;
    miscon_scan_scenarios();
    // Outside choosing, a click on a row must not take it over. The spot names row 1 while
    // scenario 2 is current, so a choice made by mistake would show as scenario 1 with the mission
    // back at 0.
    miscon_choosing = 0;
    HotSpot spot{};
    spot.id = 1;
    miscon_choose(&spot);
    EXPECT_EQ(gamer->scenario, 2);
    EXPECT_EQ(gamer->mission, 4);
    EXPECT_EQ(gamer->game_mode, 1);
}

TEST_F(MissionControl, GoldenListAndDescriptionAFailingRecordEndsIt) {
    write_scenarios(3);
    // The description's third record damaged: lines one and two only.
    std::vector<uint8_t> file =
        databuild::des_file({"[scenario]", "DAMAGED", "[description]", "First line.",
                             "Second line.", "Third line.", "Fourth line."});
    const std::vector<uint8_t> head = databuild::des_file(
        {"[scenario]", "DAMAGED", "[description]", "First line.", "Second line."});
    // The shorter file holds the same lines up to "Second line.", so its length is the offset at
    // which the record of "Third line." begins. The flipped bit lies three bytes into that record,
    // and the ones before it stay intact.
    file[head.size() + 3] ^= 1;
    dir.write("scripts/zarn0100.des", file);
    gamer->scenario = MISCON_NO_SCENARIO;
    // The list at 1.9 s, scenario 1 chosen at 2 s, its description at 3.9 s.
    static GoldenFrame frames[2];
    // The hook is passed as a lambda without captures, so what it uses must be static. Statics
    // outlive the test, hence the reset before each run.
    static uint32_t start;
    frames[0] = frames[1] = GoldenFrame{};
    start = plat_ticks_ms();
    const int hook = plat_poll_hook_add(
        [](void*) {
            const uint32_t t = plat_ticks_ms() - start;
            // Each frame is taken once, at the first poll after 1900 and 3900 ms, shortly before
            // the click that leaves that page; the check for empty pixels keeps later polls from
            // replacing it.
            for (int k = 0; k < 2; ++k)
                if (t >= 1900u + 2000u * k && frames[k].pixels.empty())
                    frames[k] = golden_from_video();
        },
        nullptr);
    // Row 1 is at 65 + 17 + 5 = 87.
    ASSERT_TRUE(plat_script_load_text("2000 click 80 87\n+2000 click 80 450\n"));
    EXPECT_EQ(miscon_screen(), SCREEN_ROSTER);
    plat_poll_hook_remove(hook);
    EXPECT_EQ(gamer->scenario, 1);
    // The cycling colours move with the clock since the program started:
    // the frames are pinned without them.
    for (GoldenFrame& f : frames)
        if (f.dac.size() == 768) std::fill(f.dac.begin() + 3 * 246, f.dac.end(), uint8_t(0));
    EXPECT_GOLDEN(frames[0], "miscon_list", 0xe0ae5814u);
    EXPECT_GOLDEN(frames[1], "miscon_description", 0x18ba2060u);
    const auto lettered = [](int line) {
        for (int y = 65 + 14 * line; y < 65 + 14 * line + 10; ++y)
            for (int x = 40; x < 200; ++x)
                if (frames[1].pixels[size_t(y) * 640 + x] == 250) return true;
        return false;
    };
    // Has to stand before the calls to lettered(), which index the pixels without a check and
    // would read outside a frame that was not captured.
    ASSERT_EQ(frames[1].pixels.size(), 640u * 480u);
    EXPECT_TRUE(lettered(0));
    EXPECT_TRUE(lettered(1));
    EXPECT_FALSE(lettered(2)) << "the failing record ends the description";
    EXPECT_FALSE(lettered(3));
}

}  // namespace
