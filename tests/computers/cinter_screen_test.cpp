// Location backgrounds, reveals, the scroll, the place kind, the CONDITION
// line, the icon bar, the interface's opening and closing, and the key
// services.
#include <string>
#include <vector>

#include "computers/frontend_keys.h"
#include "player/setup_file.h"
#include "tests/computers/interface_fixture.h"

namespace {

using Screen = InterfaceTest;

// Fills a picture whose neighbouring pixels differ and in which none is 0 for the salts used here,
// so any pixel a routine leaves out shows against a screen cleared to 0. With salt 5 the first
// pixels are 6, 13, 20; a negative sum keeps its sign in the remainder, so salt -4 starts at
// uint8_t(-3), which is 253. The caller frees the picture.
BitmapObject patterned(int height, int width, int salt) {
    BitmapObject p{};
    cinter_bitmap_create(&p, nullptr, height, width);
    for (int i = 0; i < height * width; ++i) p.pixels[i] = uint8_t(1 + (i * 7 + salt) % 200);
    return p;
}

TEST_F(Screen, RevealsDrawEveryRowAndColumn) {
    // Heights and widths that are no multiple of the step: the last group
    // is short.
    struct Case {
        // The negative steps are paired with heights and the positive ones with widths: 23 rows
        // leave 3 over at -4 and -5, 5 at -6 and 2 at -7, while 22 columns leave 1 at 3 and 2 at
        // 5. Six rows at -7 do not fill even one group, and 480 rows at -10 run the full height
        // with none over.
        int step, height, width;
    } cases[] = {{-4, 23, 9}, {-5, 23, 9}, {-6, 23, 9}, {-7, 23, 9},
                 {-7, 6, 9},  {3, 5, 22},  {5, 5, 22},  {-10, 480, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        fill_screen(0, 639, 0, 479, 0);
        BitmapObject p = patterned(c.height, c.width, c.step);
        cinter_wipe_in(&p, 0, 30, 0, c.step, 0);
        EXPECT_EQ(screen_rect(0, 30, c.height, c.width), picture_rows(p));
        // at() takes x first, whereas screen_rect() takes the row first. This is the pixel just
        // left of the picture, which must keep the cleared 0.
        EXPECT_EQ(at(29, 0), 0);
        cinter_bitmap_free(&p);
    }
    fill_screen(0, 639, 0, 479, 0);
    BitmapObject p = patterned(10, 10, 1);
    cinter_wipe_in(&p, 0, 0, 0, 0, 1);
    EXPECT_EQ(screen_rect(0, 0, 10, 10), std::vector<uint8_t>(100, 0)) << "step 0 draws nothing";
    cinter_bitmap_free(&p);
}

TEST_F(Screen, PanelRedrawsItsRectangleOfTheBackground) {
    // Small panels reveal in columns, large ones (wider than 400 or higher
    // than 250) in rows; both end with the rectangle as the background has it.
    screen_background = patterned(480, 640, 5);
    struct Case {
        // The second and third cases pass a limit by one, 251 rows and 401 columns, each with the
        // other dimension small, so that either limit alone has to be enough.
        int y, x, height, width;
    } cases[] = {{450, 320, 15, 300}, {10, 20, 251, 100}, {100, 50, 40, 401}, {0, 0, 480, 640}};
    for (const Case& c : cases) {
        fill_screen(0, 639, 0, 479, 0);
        cinter_panel_open(c.y, c.x, c.height, c.width);
        // The expected rectangle is cut from the background as a picture of its own, so it has to
        // be freed on each pass.
        BitmapObject want{};
        ASSERT_EQ(cinter_bitmap_crop(&screen_background, &want, c.y, c.x, c.height, c.width), 1);
        EXPECT_EQ(screen_rect(c.y, c.x, c.height, c.width), picture_rows(want)) << c.width;
        cinter_bitmap_free(&want);
    }
    cinter_bitmap_free(&screen_background);
}

TEST_F(Screen, ScrollEndsOnTheSecondPicture) {
    cinter_bitmap_create(&screen_background, nullptr, 480, 640);
    // Both directions, no step at all, and a step longer than the 400-pixel width must end alike.
    // Salts 1 and 99 make the two pictures differ at every pixel, so a leftover of the first
    // cannot pass for the second.
    for (int step : {40, -40, 0, 1000}) {
        SCOPED_TRACE(step);
        fill_screen(0, 639, 0, 479, 0);
        BitmapObject a = patterned(12, 400, 1), b = patterned(12, 400, 99);
        cinter_bitmap_wipe(&a, &b, 100, 100, step);
        EXPECT_EQ(screen_rect(100, 100, 12, 400), picture_rows(b));
        cinter_bitmap_free(&a);
        cinter_bitmap_free(&b);
    }
    cinter_bitmap_free(&screen_background);
}

TEST_F(Screen, PlaceKind) {
    install_sample_places();
    // This has to run before make_player(), since it checks the answer when there is no player
    // record.
    EXPECT_EQ(cinter_place_kind(), 0) << "no player";
    PLAYER* p = make_player();
    struct Case {
        // Letter case matters for one name and not for another: ruzorihq gives 1 just as its
        // capitals do, but stn 05 gives 0 where STN 05 gives 2.
        const char* docked;
        int kind;
    } cases[] = {{"", 0},       {"RUZORIHQ", 1}, {"ruzorihq", 1}, {"STN 05", 2},
                 {"stn 05", 0}, {"BASE 07", 3},  {"MARS", 0},     {"LONGSTATN", 2}};
    for (const Case& c : cases) {
        player_set_text(p->docked_place, c.docked);
        EXPECT_EQ(cinter_place_kind(), c.kind) << c.docked;
    }
}

TEST_F(Screen, IconBarRowsBySituation) {
    install_sample_places();
    struct Case {
        // With no place set there are seven screens. Of the docked cases, craft 0 and 6 give five
        // and craft 2 loses screen 9. An active database or game mode 21 cuts the row down to
        // screen 20.
        const char* docked;
        int16_t craft;
        int database, mode;
        std::vector<int> screens;
    } cases[] = {
        {"", 0, 0, 0, {20, 18, 19, 8, 11, 10, 17}},
        {"STN 05", 0, 0, 0, {20, 18, 9, 10, 17}},
        {"RUZORIHQ", 6, 0, 0, {20, 18, 9, 10, 17}},
        {"STN 05", 2, 0, 0, {20, 18, 10, 17}},
        {"", 0, 1, 0, {20}},
        {"STN 05", 0, 0, 21, {20}},
    };
    PLAYER* p = make_player();
    for (const Case& c : cases) {
        player_set_text(p->docked_place, c.docked);
        p->commanded_craft = c.craft;
        database_active = c.database;
        setup_options[SETUP_GAME_MODE] = int16_t(c.mode);
        std::vector<int> got;
        // A row ends at its first negative entry, so the rows can differ in length.
        for (int i = 0; icon_screen_table[cinter_icon_row()][i] >= 0; ++i)
            got.push_back(icon_screen_table[cinter_icon_row()][i]);
        EXPECT_EQ(got, c.screens) << c.docked << " " << c.craft;
    }
    database_active = 0;
}

// Runs each test with the interface open over a screen of colour 3. The interface opens after the
// base fixture is set up and closes before it is torn down, because it relies on what the base
// provides.
class IconBar : public Screen {
   protected:
    void SetUp() override {
        Screen::SetUp();
        interface_open();
        fill_screen(0, 639, 0, 479, 3);
    }
    void TearDown() override {
        interface_close();
        Screen::TearDown();
    }
};

TEST_F(IconBar, LockedCornerDoesNothing) {
    icon_bar_lock = 1;
    const std::vector<uint8_t> before = screen_rect(0, 0, 480, 640);
    ASSERT_TRUE(plat_script_load_text("0 mouse 600 20\n100000 end\n"));
    EXPECT_EQ(cinter_icon_bar(), -1);
    EXPECT_EQ(cinter_run_loop(LOOP_SINGLE_PASS | LOOP_ICON_BAR), -1);
    EXPECT_EQ(screen_rect(0, 0, 480, 640), before);
    // Setting the lock returns its former value, here the 1 set at the top of the test.
    EXPECT_EQ(cinter_icon_bar_lock(0), 1);
}

TEST_F(IconBar, LeavingWhileItSlidesRestoresTheScreen) {
    const std::vector<uint8_t> before = screen_rect(0, 0, 480, 640);
    // The pointer enters the corner at 0 ms and is gone at 40 ms, before the bar has come to rest.
    // No icon was chosen, so the result is -1, and every pixel the bar covered must be put back.
    ASSERT_TRUE(plat_script_load_text("0 mouse 600 20\n40 mouse 300 300\n100000 end\n"));
    EXPECT_EQ(cinter_icon_bar(), -1);
    EXPECT_EQ(screen_rect(0, 0, 480, 640), before);
}

TEST_F(IconBar, ChoosingTheCurrentScreenKeepsItRunning) {
    // In space: the second icon is the Logistix.
    state_current = SCREEN_LOGISTIX;
    // The strip starts at screen row 50, and its icons begin 11 rows down with 19 rows each. The
    // second therefore takes rows 80 to 98, where y 85 lies, and the third rows 99 to 117, where y
    // 104 lies.
    ASSERT_TRUE(plat_script_load_text(
        "0 mouse 600 20\n300 mouse 600 85\n400 down left\n420 up left\n100000 end\n"));
    // Choosing the screen that is already current counts as no change and gives -1; the second
    // script chooses another screen and gets its number.
    EXPECT_EQ(cinter_run_loop(LOOP_SINGLE_PASS | LOOP_ICON_BAR), -1);
    ASSERT_TRUE(plat_script_load_text(
        "0 mouse 600 20\n300 mouse 600 104\n400 down left\n420 up left\n100000 end\n"));
    EXPECT_EQ(cinter_run_loop(LOOP_SINGLE_PASS | LOOP_ICON_BAR), SCREEN_TACTICAL);
}

TEST_F(IconBar, HighlightFollowsThePointer) {
    // Held over the third icon: its band comes from the highlighted strip,
    // the others from the normal one.
    ASSERT_TRUE(plat_script_load_text(
        "0 mouse 600 20\n300 mouse 600 104\n400 down left\n420 up left\n100000 end\n"));
    // Static because the hook is a lambda without captures and can reach no local variable of the
    // test.
    static std::vector<uint8_t> seen;
    seen.clear();
    const int hook = plat_poll_hook_add(
        [](void*) {
            // Taken at 395 ms, when the pointer has been on the icon since 300 and the button goes
            // down only at 400, so the bar is still showing.
            if (plat_ticks_ms() == 395) seen = screen_rect(50, 530, 144, 110);
        },
        nullptr);
    EXPECT_EQ(cinter_icon_bar(), SCREEN_TACTICAL);
    plat_poll_hook_remove(hook);
    // An empty vector here means that no poll fell exactly on 395 ms.
    ASSERT_EQ(seen.size(), size_t(144 * 110));
    const std::vector<uint8_t> normal = picture_rows(icon_strips[0]);
    const std::vector<uint8_t> lit = picture_rows(icon_strips[1]);
    for (int r = 0; r < 144; ++r) {
        // Rows 49 to 67 of the strip, the third icon's band.
        const bool band = r >= 11 + 2 * 19 && r < 11 + 3 * 19;
        for (int c = 0; c < 110; ++c)
            ASSERT_EQ(seen[r * 110 + c], (band ? lit : normal)[r * 110 + c]) << r << "," << c;
    }
}

TEST_F(Screen, SlideAndSelectSoundsPlay) {
    start_sound();
    interface_open();
    ASSERT_TRUE(plat_script_load_text(
        "0 mouse 600 20\n300 mouse 600 104\n400 down left\n420 up left\n100000 end\n"));
    static bool slide_heard, select_heard;
    slide_heard = select_heard = false;
    const int hook = plat_poll_hook_add(
        [](void*) {
            const uint32_t t = plat_ticks_ms();
            if (t < 100 && cinter_sound_voice(&sound_slide) >= 0) slide_heard = true;
            // The window closes before the button goes down at 400 ms, so the sound must come from
            // the pointer reaching the icon and not from the click.
            if (t >= 300 && t < 400 && cinter_sound_voice(&sound_select) >= 0) select_heard = true;
        },
        nullptr);
    EXPECT_EQ(cinter_icon_bar(), SCREEN_TACTICAL);
    plat_poll_hook_remove(hook);
    EXPECT_TRUE(slide_heard);
    EXPECT_TRUE(select_heard);
    EXPECT_LT(cinter_sound_voice(&sound_slide), 0) << "stopped";
    interface_close();
}

TEST_F(Screen, ConditionLine) {
    interface_open();
    PLAYER* p = make_player();
    struct Case {
        // Conditions 1 and 2 have a colour each, 3 and 4 share 251, and 5 draws nothing. The
        // remaining rows hold the condition at 1 and change the screen or the background number,
        // either of which can suppress the line.
        int screen;
        int16_t condition;
        int background;
        int colour;  // 0: no line
    } cases[] = {
        {18, 1, 0, 252}, {18, 2, 0, 253}, {18, 3, 0, 251}, {18, 4, 0, 251},
        {18, 5, 0, 0},   {7, 1, 0, 0},    {8, 1, 0, 0},    {10, 1, 0, 0},
        {11, 1, 0, 0},   {17, 1, 0, 0},   {18, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " " << c.condition);
        state_current = uint16_t(c.screen);
        p->ship_condition = c.condition;
        background_number = c.background;
        cinter_show_background(c.screen == 8 ? "locbak0.pcx" : nullptr);
        int inside = 0, outside = 0;
        for (int y = 440; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const int v = at(x, y);
                // Only the three line colours count. One of them in the wrong place, or in the
                // panel but not the colour expected, goes to outside and fails the test; with an
                // expected colour of 0 that holds for all three.
                if (v < 251 || v > 253) continue;
                const bool in_panel = y >= 450 && y < 465 && x >= 320 && x <= 619;
                (in_panel && v == c.colour ? inside : outside)++;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(inside > 0, c.colour != 0);
    }
    cinter_bitmap_free(&screen_background);
    interface_close();
}

TEST_F(Screen, OpenAndCloseFromTheFlightMode) {
    ASSERT_TRUE(gk_mode_set(19));
    uint8_t flight[768];
    // DAC components have six bits, so values below 64 come back unchanged when read.
    for (int i = 0; i < 768; ++i) flight[i] = uint8_t((i * 5) % 64);
    gk_dac_write(0, 256, flight);
    interface_open();
    EXPECT_EQ(gk_mode_get(), 25);
    uint8_t dac[768];
    gk_dac_read(0, 256, dac);
    EXPECT_EQ(std::vector<uint8_t>(dac, dac + 768), std::vector<uint8_t>(768, 0)) << "black";
    EXPECT_NE(sound_slide.data, nullptr);
    EXPECT_NE(icon_strips[7].pixels, nullptr);
    EXPECT_NE(arrow_bitmaps[3][1].pixels, nullptr);
    interface_close();
    EXPECT_EQ(gk_mode_get(), 19);
    gk_dac_read(0, 256, dac);
    EXPECT_EQ(std::vector<uint8_t>(dac, dac + 768), std::vector<uint8_t>(flight, flight + 768));
    // Closing must release each effect completely, with neither sample data nor a lock left.
    for (const SoundEffect* e : {&sound_wipe, &sound_click, &sound_slide, &sound_select,
                                 &sound_transition, &sound_transition_end}) {
        EXPECT_EQ(e->data, nullptr);
        EXPECT_EQ(e->lock_count, 0);
    }
    EXPECT_EQ(icon_strips[0].pixels, nullptr);
    EXPECT_EQ(default_font.image, nullptr);
}

TEST_F(Screen, OpenInTheInterfaceModeKeepsThePicture) {
    fill_screen(0, 639, 0, 479, 9);
    // The interface's mode is already set, so opening must not set it again and wipe the picture.
    interface_open();
    EXPECT_EQ(at(100, 100), 9);
    interface_close();
    EXPECT_EQ(gk_mode_get(), 25);
}

TEST_F(Screen, MissingPicturesAndFontEndTheProgram) {
    struct Case {
        // The font message names COGNAC10.FGF although the entry left out is small11.fgf; the test
        // holds the program to that exact text.
        const char* missing;
        const char* message;
    } cases[] = {{"ar00.pcx", "Could not find ar00.pcx"},
                 {"small11.fgf", "Could not access font file - COGNAC10.FGF"}};
    // EXPECT_EXIT runs its block in a child process, so neither the reopened library nor the exit
    // affects this one. The message is matched against the child's error output.
    for (const Case& c : cases)
        EXPECT_EXIT(
            {
                reopen_without(c.missing);
                interface_open();
            },
            ::testing::ExitedWithCode(1), c.message);
}

TEST_F(Screen, MissingSoundsAndLogoAreSilent) {
    reopen_without("s_7.wav");
    interface_open();
    // Unlike a picture or the font, a missing sound does not end the program: its own effect stays
    // empty and the others still load.
    EXPECT_EQ(sound_slide.data, nullptr);
    EXPECT_NE(sound_click.data, nullptr);
    EXPECT_EQ(logo_video.video, nullptr) << "no anim directory file";
    interface_close();
}

TEST_F(Screen, KeyServices) {
    // A held button is one press.
    ASSERT_TRUE(
        plat_script_load_text("0 mouse 10 10\n5 down left\n50 up left\n60 down right\n"
                              "80 up right\n100000 end\n"));
    std::vector<int32_t> keys;
    for (int i = 0; i < 100; ++i) {
        plat_sleep_ms(1);
        if (const int32_t k = interface_mouse_key()) keys.push_back(k);
    }
    EXPECT_EQ(keys, (std::vector<int32_t>{KEY_ENTER, KEY_SPACE}));

    // No input: 501 sleeps of 10 ms.
    const uint32_t start = plat_ticks_ms();
    EXPECT_EQ(interface_wait_key(5000), 0);
    const uint32_t waited = plat_ticks_ms() - start;
    // 501 sleeps make 5010 ms, one sleep more than the 5000 asked for; the upper bound leaves 10
    // ms to spare.
    EXPECT_GE(waited, 5010u);
    EXPECT_LE(waited, 5020u);

    // Several waiting keys: the last.
    plat_inject_key(0x1E, false, true);
    plat_inject_key(0x1E, false, false);
    plat_inject_key(0x30, false, true);
    plat_inject_key(0x30, false, false);
    // The scan code is in the bits above the low byte. Both presses are waiting before the call,
    // and the earlier 0x1E is dropped.
    EXPECT_EQ(interface_wait_key(0) >> 8, 0x30);
}

TEST_F(Screen, TextOfOneBlankOnlyMovesTheCursor) {
    cinter_font_select(&default_font);
    fill_screen(0, 639, 0, 479, 0);
    gk_colour(15);
    interface_text(" ", 100, 200);
    EXPECT_EQ(gk_get_x(), 100 + gk_text_width(" ", 1));
    // The 30 by 40 rectangle surrounds the text position, so a single drawn pixel would show.
    EXPECT_EQ(screen_rect(180, 90, 30, 40), std::vector<uint8_t>(1200, 0));
    interface_text_centred("AB", 300, 200);
    int h = 0, v = 0;
    gk_get_justify(&h, &v);
    EXPECT_EQ(h, -1) << "the justification put back";
}

}  // namespace
