// The configuration screen driven by scripted clicks: the arrows step the
// values, ACCEPT writes them, CANCEL keeps nothing, and the screen goes back
// where it came from.
#include <cstring>
#include <string>

#include "computers/config_screen.h"
#include "tests/computers/screens_fixture.h"
#include "tests/support/golden.h"

namespace {

// Each test loads a pointer script and calls config_screen(), which plays the script through and
// returns once a button or the icon bar ends it. SetUp opens the interface and sets the state
// numbers as if flight had called up the screen. The results are then read from the globals the
// screen shares with the program (setup_options, the state numbers, the interface lists) and from
// SETUP.CFG in the test's directory, so the script must be loaded before the call and the checks
// come after it.
class Config : public ScreensTest {
   protected:
    void SetUp() override {
        ScreensTest::SetUp();
        write_video("menutran.smk");
        interface_open();
        state_current = SCREEN_CONFIG;
        state_previous = SCREEN_FLIGHT;
    }
    void TearDown() override {
        interface_close();
        ScreensTest::TearDown();
    }
    // Clicks on option i's arrow, n times, from 2 s on; then ACCEPT or CANCEL.
    static std::string clicks(int option, int n, bool accept) {
        std::string s = "2000 mouse 320 20\n";
        // Rows are 18 pixels apart from y = 80, and the 8 lands inside the row: option 4 is
        // clicked at 80 + 72 + 8 = 160.
        for (int k = 0; k < n; ++k)
            s += "+250 click 318 " + std::to_string(80 + 18 * option + 8) + "\n";
        s += accept ? "+300 click 60 450\n" : "+300 click 150 450\n";
        return s;
    }
    std::string settings_file() const { return dir.read("SETUP.CFG"); }
};

TEST_F(Config, ArrowsStepValuesAndAcceptWritesThem) {
    struct Case {
        int option;
        int16_t start;
        int clicks;
        int16_t stored;
    } cases[] = {
        {4, 0, 3, 3},   // Flight Control: Keyboard, 3 on
        {4, 0, 8, 0},   // through the eight devices back to Keyboard
        {4, 12, 0, 0},  // no text: shown as Keyboard, stored as it
        {4, -3, 0, 0},
        {6, 2, 1, 0},  // Asteroid Density: High, then Low
        {0, 1, 1, 0},  // Sounds
        {14, 4, 1, 0},
    };
    // A click past the last value wraps to 0: eight clicks on option 4 pass 1 to 7 and end at 0,
    // and one click on option 6 takes 2 to 0. The starts 12 and -3 get no clicks, so ACCEPT has to
    // store them unclamped.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << " " << c.start << " " << c.clicks);
        std::memset(setup_options, 0, sizeof setup_options);
        // A row's number on the screen is not its place in the settings; the word field gives the
        // index into setup_options and the file.
        setup_options[config_options[c.option].word] = c.start;
        ASSERT_TRUE(plat_script_load_text(clicks(c.option, c.clicks, true)));
        EXPECT_EQ(config_screen(), SCREEN_FLIGHT);
        // Without the wait, the end of this click could run into the next case's script.
        plat_sleep_ms(100);  // the button's click released
        EXPECT_EQ(setup_options[config_options[c.option].word], c.stored);
        const std::string file = settings_file();
        ASSERT_EQ(file.size(), 66u);
        const int w = config_options[c.option].word;
        // The file holds 33 words of two bytes, low byte first. The uint8_t casts stop sign
        // extension from spoiling the high byte: -3 is stored as FD FF and reads back as -3.
        EXPECT_EQ(int16_t(uint8_t(file[2 * w]) | uint8_t(file[2 * w + 1]) << 8), c.stored);
    }
}

TEST_F(Config, CancelKeepsTheFileAndTheSettings) {
    std::string file(66, '\0');
    // Word i becomes i % 3 with a zero high byte, the same values the loop below puts in memory,
    // so a change to either copy shows.
    for (int i = 1; i < 33; ++i) file[2 * i] = char(i % 3);
    dir.write("SETUP.CFG", file);
    for (int i = 0; i < SETUP_WORDS; ++i) setup_options[i] = int16_t(i % 3);
    setup_options[0] = 0;
    int16_t before[SETUP_WORDS];
    std::memcpy(before, setup_options, sizeof before);
    ASSERT_TRUE(plat_script_load_text(clicks(4, 5, false)));
    EXPECT_EQ(config_screen(), SCREEN_FLIGHT);
    EXPECT_EQ(std::memcmp(before, setup_options, sizeof before), 0);
    EXPECT_EQ(settings_file(), file);
}

TEST_F(Config, MissingFileTakesTheDefaultsWithTheChange) {
    std::memset(setup_options, 0, sizeof setup_options);
    // The value -1 in this word says that no settings file was found; the zeros in the other words
    // must then give way to config_defaults.
    setup_options[SETUP_MISSING] = -1;
    ASSERT_TRUE(plat_script_load_text(clicks(0, 1, true)));  // Sounds ON to OFF
    config_screen();
    int16_t expected[SETUP_WORDS];
    std::memcpy(expected, config_defaults, sizeof expected);
    expected[SETUP_SOUNDS] = 0;
    EXPECT_EQ(std::memcmp(expected, setup_options, sizeof expected), 0);
    const std::string file = settings_file();
    ASSERT_EQ(file.size(), 66u);
    // The raw comparison relies on a little-endian host, where an int16_t has the file's byte
    // order.
    EXPECT_EQ(std::memcmp(file.data(), expected, 66), 0);
}

TEST_F(Config, GoesBackWhereItCameFromAndTheCornerOpensNothing) {
    struct Case {
        uint16_t previous, result;
    } cases[] = {{SCREEN_FLIGHT, SCREEN_FLIGHT}, {SCREEN_CONFIG, SCREEN_FRONT_END},
                 {SCREEN_FRONT_END, SCREEN_FRONT_END}};
    // A previous screen equal to the configuration screen itself would lead straight back here, so
    // that case must return the front end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previous);
        state_current = SCREEN_CONFIG;
        state_previous = c.previous;
        // The icon bar's corner, and a click where its flight icon would be.
        ASSERT_TRUE(plat_script_load_text(
            "2000 mouse 600 20\n+1500 mouse 600 66\n+300 click 600 66\n+700 click 150 450\n"));
        const uint32_t start = plat_ticks_ms();
        EXPECT_EQ(config_screen(), c.result);
        // The script's delays add up to 2000 + 1500 + 300 + 700 = 4500 ms at the CANCEL click; a
        // working flight icon would have ended the screen at about 3800.
        EXPECT_GE(plat_ticks_ms() - start, 4500u) << "only CANCEL ended it";
        plat_sleep_ms(100);  // its click released
        EXPECT_EQ(state_previous, c.result);
        // The old previous number moves here unchanged, even when it is SCREEN_CONFIG and the
        // result is the front end.
        EXPECT_EQ(state_current, c.previous);
        EXPECT_EQ(icon_bar_lock, 0);
        EXPECT_EQ(cinter_state.lists[1], nullptr);
        EXPECT_EQ(cinter_state.lists[2], nullptr);
        EXPECT_EQ(screen_background.pixels, nullptr);
    }
}

TEST_F(Config, ScreenOverGivenSettings) {
    std::memset(setup_options, 0, sizeof setup_options);
    // Pairs of word index and value; words not listed stay 0.
    const int16_t words[][2] = {{8, 1},  {11, 1}, {9, 12}, {16, 1}, {21, 2}, {19, 4},
                                {22, 3}, {23, 1}, {25, 1}, {17, 0}, {18, 2}, {26, 3}};
    for (const auto& w : words) setup_options[w[0]] = w[1];
    ASSERT_TRUE(plat_script_load_text("2500 mouse 150 450\n+10 down left\n+20 up left\n"));
    // Static because a lambda passed as a plain function pointer cannot capture locals. It is
    // emptied below since a static outlives a repeated run of the test.
    static GoldenFrame shown;
    shown = GoldenFrame{};
    const int hook = plat_poll_hook_add(
        [](void*) {
            // The empty() check keeps the first frame taken from 2400 on; later polls leave it
            // alone.
            if (plat_ticks_ms() >= 2400 && shown.pixels.empty()) shown = golden_from_video();
        },
        nullptr);
    config_screen();
    plat_poll_hook_remove(hook);
    EXPECT_GOLDEN(shown, "config_screen", 0xbc9de426u);
}

}  // namespace
