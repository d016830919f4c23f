// The program from start to end as a person uses it: the title, a new game
// (the restore-or-new screen of the computers), back to the title, quit.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/shell/shell_run.h"
#include "tests/support/platform_png.h"

namespace {

TestPicture refresh(const std::filesystem::path& dir, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "refresh-%06d.png", number);
    TestPicture p;
    EXPECT_TRUE(test_png_read((dir / "frames" / name).string(), &p)) << name;
    return p;
}

// Pixels that differ (the pointer moves with the clicks).
size_t differences(const TestPicture& a, const TestPicture& b) {
    if (a.pixels.size() != b.pixels.size()) return a.pixels.size() + b.pixels.size();
    size_t n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

// Share of the picture that is black.
double black_share(const TestPicture& p) {
    size_t black = 0;
    for (uint32_t rgb : p.pixels) black += rgb == 0;
    return p.pixels.empty() ? 0 : double(black) / double(p.pixels.size());
}

// A page of the computers: 640x480 over a location background, whose logo
// corner is plain below the logo, where the title shows its sky.
bool computer_page(const TestPicture& p) {
    if (p.width != 640 || p.height != 480) return false;
    for (int y = 48; y <= 52; ++y)
        for (int x = 520; x < 640; ++x)
            if (p.pixels[size_t(y) * 640 + x] != 0) return false;
    return black_share(p) < 0.5;
}

// The title picture of the sample data through DEFAULT.PAL, with the pointer
// where the layer puts it at start.
constexpr uint32_t TITLE_CHECKSUM = 0x4c039ad6;
// The restore-or-new screen of a new game (screen 11 without a player):
// ten empty profiles.
constexpr uint32_t RESTORE_PAGE_CHECKSUM = 0x3f3b3994;
// The database menu with the icon bar's one-icon strip open and lit.
constexpr uint32_t DATABASE_STRIP_CHECKSUM = 0xab12781d;
// The database menu after the screen-change video.
constexpr uint32_t DATABASE_MENU_CHECKSUM = 0x31f79e0f;
// The title again after the computers, whose pointer keeps their closing
// colour 255, where the restore screen's Exit left it.
constexpr uint32_t TITLE_AFTER_COMPUTERS_CHECKSUM = 0x28499b3f;

using EndToEndTest = ShellRunTest;

TEST_F(EndToEndTest, TitleNewGamePlaceholderTitleAgainQuit) {
    // One picture a second; N at 1.5 s, the screen's Exit at 3.5 s, Q at
    // 5 s, and a script end far later that must not be needed.
    const RunResult r = run("/D2",
                            "1500 key N\n"
                            "+2000 click 170 450\n"
                            "+1500 key Q\n"
                            "+5000 end\n",
                            "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=70");
    ASSERT_EQ(r.code, 0) << r.err;

    const TestPicture title = refresh(dir, 70);
    ASSERT_EQ(title.width, 640);
    ASSERT_EQ(title.height, 480);
    const uint32_t checksum = test_picture_checksum(title);
    EXPECT_EQ(checksum, TITLE_CHECKSUM)
        << "checksum " << std::hex << checksum << " of " << (dir / "frames" / "refresh-000070.png");
    // Shown, not left behind the fade.
    EXPECT_LT(black_share(title), 0.5);

    // The restore-or-new screen over the settings room with the logo,
    // after the video, the reveal and the fade.
    const TestPicture page = refresh(dir, 210);
    EXPECT_TRUE(computer_page(page));
    EXPECT_EQ(test_picture_checksum(page), RESTORE_PAGE_CHECKSUM)
        << "checksum " << std::hex << test_picture_checksum(page) << " of "
        << (dir / "frames" / "refresh-000210.png");

    EXPECT_EQ(test_picture_checksum(refresh(dir, 280)), TITLE_AFTER_COMPUTERS_CHECKSUM)
        << "the title again";
    // Q ended the program, before the script did.
    EXPECT_FALSE(std::filesystem::exists(dir / "frames" / "refresh-000420.png"));

    const std::vector<std::string> log = split_lines(read_text(dir / "debug.txt"));
    ASSERT_GE(log.size(), 31u);
    EXPECT_EQ(log[28], "init() completed");
    EXPECT_EQ(log[29], "Initiailising frontend with 11");
}

TEST_F(EndToEndTest, DatabasePageIconBarBackToTheTitle) {
    // D at 0.5 s: the screen-change video, then the database menu; the
    // pointer into the corner at 1.5 s and down over the strip's one icon
    // (flight) at 1.8 s; a click there at 2.3 s leads back to the title; Q
    // at 3.5 s.
    const RunResult r = run("/D2",
                            "500 key D\n"
                            "1500 mouse 600 20\n"
                            "1800 mouse 600 66\n"
                            "2300 click 600 66\n"
                            "3500 key Q\n"
                            "+5000 end\n",
                            "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=35");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(computer_page(refresh(dir, 105))) << "the database menu";
    const TestPicture open = refresh(dir, 140);
    EXPECT_EQ(test_picture_checksum(open), DATABASE_STRIP_CHECKSUM)
        << "checksum " << std::hex << test_picture_checksum(open) << " of "
        << (dir / "frames" / "refresh-000140.png");
    const TestPicture again = refresh(dir, 210);
    EXPECT_FALSE(computer_page(again)) << "the title again";
    EXPECT_LT(black_share(again), 0.5);
    EXPECT_FALSE(std::filesystem::exists(dir / "frames" / "refresh-000280.png"));
    const std::string log = read_text(dir / "debug.txt");
    EXPECT_NE(log.find("Initiailising frontend with 28"), std::string::npos) << log;
}

// The database and the configuration from the title, twice with the same
// script and the same settings: the same pictures, byte for byte.
TEST_F(EndToEndTest, DatabasePagesThenConfigurationAccepted) {
    const std::string script =
        "500 key D\n"
        "1800 click 431 212\n"  // WEAPONS, category 3
        "+700 click 170 453\n+700 click 170 453\n+700 click 170 453\n"
        "+700 click 170 453\n+700 click 170 453\n+700 click 170 453\n"
        "+700 click 170 453\n+700 click 170 453\n+700 click 170 453\n"  // to page 10
        "+700 click 45 453\n"                                           // return to the menu
        "+1000 mouse 600 20\n+300 mouse 600 66\n+500 click 600 66\n"    // flight: the title
        "+1500 key G\n"
        "+1800 click 318 196\n+400 click 318 196\n"  // Asteroid Density, twice
        "+400 click 60 450\n"                        // ACCEPT
        "+1500 key Q\n+5000 end\n";
    const std::string settings = read_text(dir / "SETUP.CFG");
    std::vector<std::string> runs;
    for (const char* frames : {"frames", "frames2"}) {
        SCOPED_TRACE(frames);
        std::ofstream(dir / "SETUP.CFG", std::ios::binary | std::ios::trunc) << settings;
        const RunResult r = run("/D2", script,
                                std::string("ORBITANE_DUMP=") + frames +
                                    " ORBITANE_DUMP_EVERY=35 ORBITANE_TRACE=" + frames + ".trace");
        ASSERT_EQ(r.code, 0) << r.err;
        runs.push_back(frames_and_trace(frames, std::string(frames) + ".trace"));
        const std::string cfg = read_text(dir / "SETUP.CFG");
        ASSERT_EQ(cfg.size(), 66u);
        EXPECT_EQ(cfg[2 * 21], 2) << "Asteroid Density High";
        EXPECT_EQ(cfg[2 * 21 + 1], 0);
    }
    EXPECT_EQ(runs[0], runs[1]);
    const TestPicture menu = refresh(dir, 105);
    EXPECT_TRUE(computer_page(menu));
    EXPECT_EQ(test_picture_checksum(menu), DATABASE_MENU_CHECKSUM)
        << "checksum " << std::hex << test_picture_checksum(menu) << " of "
        << (dir / "frames" / "refresh-000105.png");
    const std::string log = read_text(dir / "debug.txt");
    EXPECT_NE(log.find("Initiailising frontend with 28"), std::string::npos) << log;
}

TEST_F(EndToEndTest, MenuBandsAnswerClicks) {
    // A click on the boundary between C and N selects nothing; one inside N
    // starts a new game; the screen's Exit; a click in the Q band quits.
    const RunResult r = run("",
                            "1000 click 500 289\n"
                            "+1500 click 500 300\n"
                            "+1500 click 170 450\n"
                            "+1500 click 600 470\n"
                            "+5000 end\n",
                            "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=35");
    ASSERT_EQ(r.code, 0) << r.err;
    const TestPicture title = refresh(dir, 70);
    EXPECT_LT(black_share(title), 0.5);
    EXPECT_LE(differences(refresh(dir, 140), title), 2u * 16 * 16) << "still the title";
    EXPECT_TRUE(computer_page(refresh(dir, 245))) << "the screen-11 page after N";
    EXPECT_LE(differences(refresh(dir, 350), title), 2u * 16 * 16) << "the title again";
    EXPECT_FALSE(std::filesystem::exists(dir / "frames" / "refresh-000455.png"));
}

}  // namespace

namespace {

using ShellFlowTest = ShellRunTest;

TEST_F(ShellFlowTest, SkipTitleOnceThenTheTitle) {
    // R: the first run goes straight to the fresh start (screen 11); after
    // its Exit the second run shows the title, where Q quits.
    const RunResult r = run("/R /D2", "1000 click 170 450\n+1300 key Q\n+5000 end\n",
                            "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=35");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(computer_page(refresh(dir, 70))) << "the screen-11 page first";
    EXPECT_EQ(test_picture_checksum(refresh(dir, 140)), TITLE_AFTER_COMPUTERS_CHECKSUM)
        << "then the title";
    EXPECT_FALSE(std::filesystem::exists(dir / "frames" / "refresh-000210.png"));
}

// Each choice of the title without a player: the screen its run opens with
// (a fresh start is screen 11 unless the restore or database screen was
// asked for), back to the title by the screen's Exit (the database: the icon
// bar's flight),
// where Q quits before the script ends.
// X makes a new player and flies at once: the interceptor starts beside the
// station of the XC mission in XC1Z and flies until the script ends.
TEST_F(ShellFlowTest, EveryTitleChoiceOpensItsScreenAndComesBack) {
    struct Case {
        const char* key;
        const char* first_screen;
        bool flies;
    } cases[] = {
        {"C", "11", false}, {"S", "11", false}, {"R", "26", false},
        {"L", "26", false}, {"X", "11", true},  {"D", "28", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::filesystem::remove_all(dir / "frames");
        const std::string leave = std::string(c.key) == "D"
                                      ? "+1500 mouse 600 20\n+300 mouse 600 66\n+500 click 600 66\n"
                                      : "+1500 click 170 450\n";
        const RunResult r =
            run("/D2", std::string("500 key ") + c.key + "\n" + leave + "+1000 key Q\n+5000 end\n",
                "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=140");
        if (c.flies) {
            // Straight into flight, before any screen.
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(r.err.find("Error finding starting object"), std::string::npos) << r.err;
            const std::string log = read_text(dir / "debug.txt");
            EXPECT_NE(log.find("Entering restart() @ ''\n"), std::string::npos) << log;
            EXPECT_NE(log.find("Leaving restart()\n"), std::string::npos) << log;
            EXPECT_EQ(log.find("Initiailising frontend with "), std::string::npos) << log;
            continue;
        }
        ASSERT_EQ(r.code, 0) << r.err;
        const std::vector<std::string> log = split_lines(read_text(dir / "debug.txt"));
        std::vector<std::string> entered;
        for (const std::string& line : log)
            if (line.rfind("Initiailising frontend with ", 0) == 0) entered.push_back(line);
        ASSERT_GE(entered.size(), 1u) << read_text(dir / "debug.txt");
        EXPECT_EQ(entered[0], std::string("Initiailising frontend with ") + c.first_screen);
        EXPECT_EQ(std::count(log.begin(), log.end(), "-- Game shutting down --"), 1);
        const bool flew = std::any_of(log.begin(), log.end(), [](const std::string& line) {
            return line.rfind("Exit_option is", 0) == 0;
        });
        EXPECT_EQ(flew, c.flies);
        EXPECT_EQ(entered.size(), 1u) << read_text(dir / "debug.txt");
        // Q quit at 3 s (the database: 3.8 s; a picture every 2 s); the
        // script would have ended at 8 s.
        EXPECT_TRUE(std::filesystem::exists(dir / "frames" / "refresh-000140.png"));
        EXPECT_FALSE(std::filesystem::exists(dir / "frames" / "refresh-000420.png"));
    }
}

// With the low resolution chosen in SETUP.CFG the title still comes up in
// 640x480, as do the computers' pages.
TEST_F(ShellFlowTest, LowResolutionSettingTitleInHighResolution) {
    std::string settings(66, '\0');
    settings[2 * 8] = 1;  // sounds on; word 14 (high resolution) stays 0
    std::ofstream(dir / "SETUP.CFG", std::ios::binary | std::ios::trunc) << settings;
    const RunResult r = run("", "1000 key N\n+1500 click 170 450\n+1500 key Q\n+5000 end\n",
                            "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=35");
    ASSERT_EQ(r.code, 0) << r.err;
    struct Shown {
        int refresh, width, height;
        bool title;
    } shown[] = {{70, 640, 480, true}, {140, 640, 480, false}, {210, 640, 480, true}};
    for (const Shown& s : shown) {
        const TestPicture p = refresh(dir, s.refresh);
        EXPECT_EQ(p.width, s.width) << s.refresh;
        EXPECT_EQ(p.height, s.height) << s.refresh;
        EXPECT_EQ(computer_page(p), !s.title) << s.refresh;
    }
}

TEST_F(ShellFlowTest, QuitFromTheTitleRunsNoFlight) {
    const RunResult r = run("/D2", "300 key Q\n+5000 end\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string log = read_text(dir / "debug.txt");
    EXPECT_EQ(log.find("Initiailising frontend"), std::string::npos) << log;
}

TEST_F(ShellFlowTest, ConfigurationTwiceThenAClickOutsideTheBands) {
    // G opens the configuration screen each time (the screen-change video,
    // the reveal and the fade), CANCEL leaves it; a click left of the bands
    // then selects nothing, Q still quits.
    const RunResult r = run("/D2",
                            "600 key G\n+1500 click 150 450\n+600 key G\n+1500 click 150 450\n"
                            "+600 click 200 300\n+600 key Q\n+5000 end\n",
                            "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=35");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(computer_page(refresh(dir, 140))) << "first configuration screen";
    EXPECT_FALSE(computer_page(refresh(dir, 175))) << "title between";
    EXPECT_LT(black_share(refresh(dir, 175)), 0.5) << "title between";
    EXPECT_TRUE(computer_page(refresh(dir, 280))) << "second configuration screen";
    EXPECT_FALSE(computer_page(refresh(dir, 350))) << "the title after the click";
    EXPECT_LT(black_share(refresh(dir, 350)), 0.5) << "the title after the click";
    EXPECT_FALSE(std::filesystem::exists(dir / "frames" / "refresh-000420.png"));
    EXPECT_EQ(read_text(dir / "debug.txt").find("Initiailising frontend"), std::string::npos);
}

TEST_F(ShellFlowTest, MissingTitlePictureLeavesTheKeysWorking) {
    remove_library_record("ZRNLIB1A.RES", "f_end.pcx");
    const RunResult r =
        run("", "1000 key Q\n+5000 end\n", "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=35");
    ASSERT_EQ(r.code, 0) << r.err;
    const TestPicture dark = refresh(dir, 35);
    EXPECT_GT(black_share(dark), 0.99);
    EXPECT_FALSE(std::filesystem::exists(dir / "frames" / "refresh-000105.png"));
}

TEST_F(ShellFlowTest, ClosingEndsWithZeroWherever) {
    // The script's end is the window closed: on the title, and on a page of
    // the computers.
    for (const char* script : {"500 end\n", "500 key N\n+500 end\n"}) {
        const RunResult r = run("/D2", script);
        EXPECT_EQ(r.code, 0) << script << r.err;
        const std::vector<std::string> log = split_lines(read_text(dir / "debug.txt"));
        EXPECT_EQ(std::count(log.begin(), log.end(), "-- Game shutting down --"), 1) << script;
    }
}

}  // namespace
