/*
 * The tests feed the event loop scripted mouse and key input and check which hot spot is called,
 * when, and what the loop returns. Callbacks log into file-level vectors, so a test first
 * registers its spots, then calls reset_records with the number of calls after which record
 * answers 77, then runs the loop. A spot flagged HOTSPOT_ENDS_LOOP ends the loop with its
 * callback's non-zero result; 0 lets it go on. Times are checked in clock units, or in
 * milliseconds where a unit is too coarse.
 */
#include "computers/cinter_loop.h"

#include "platform/layer.h"
#include "tests/computers/cinter_fixture.h"

namespace {

using Loop = CinterTest;

std::vector<int32_t> calls;  // the clock at each call
std::vector<int32_t> calls_ms;
std::vector<int32_t> ons;
int32_t stop_after = 0;

std::vector<int32_t> ids;

// Logs the call, and answers 77 once stop_after calls are logged. No spot in these tests has the
// id 77, so that result can only come from a callback.
int32_t record(HotSpot* s) {
    ids.push_back(s->id);
    calls.push_back(cinter_clock());
    calls_ms.push_back(int32_t(plat_ticks_ms()));
    ons.push_back(s->on);
    return int32_t(calls.size()) >= stop_after ? 77 : 0;
}

// The vectors outlive a test, so entries from an earlier run would count towards the new limit
// unless cleared here.
void reset_records(int32_t stop) {
    ids.clear();
    calls.clear();
    calls_ms.clear();
    ons.clear();
    stop_after = stop;
}

// The clock steps between calls k and k + 1 while a button is held.
std::vector<int32_t> steps_between_calls() {
    // n calls give n - 1 steps, the first being the wait between calls 1 and 2.
    std::vector<int32_t> d;
    for (size_t i = 1; i < calls.size(); ++i) d.push_back(calls[i] - calls[i - 1]);
    return d;
}

// Builds the expected steps before calls 2 to n. Holding the button shortens the delay in stages:
// 5 units up to call 5, 4 up to call 10, and so on down to 0 after call 40.
std::vector<int32_t> expected_cadence(int n) {
    std::vector<int32_t> d;
    for (int call = 2; call <= n; ++call) {
        // Call k + 1 follows once the clock exceeds call k's clock plus the delay.
        const int delay = call <= 5    ? 5
                          : call <= 10 ? 4
                          : call <= 20 ? 3
                          : call <= 30 ? 2
                          : call <= 40 ? 1
                                       : 0;
        // The clock must pass the delay, not just reach it, hence the added 1: a delay of 5 gives
        // steps of 6. Calls 41 to 55 have no delay but still wait for the next unit; later calls
        // do not wait.
        d.push_back(call <= 55 ? delay + 1 : 0);
    }
    return d;
}

TEST_F(Loop, HeldButtonRepeatsFasterAndFaster) {
    // The release at 200000 ms lies far beyond the 70 calls, so the button stays held for the
    // whole run.
    ASSERT_TRUE(plat_script_load_text("0 mouse 110 110\n5 down left\n200000 up left\n"));
    HotSpot* s = cinter_hotspot_rect(100, 100, 120, 140, 1, 5, record);
    s->flags |= HOTSPOT_ENDS_LOOP;
    reset_records(70);
    EXPECT_EQ(cinter_run_loop(0), 77);
    ASSERT_EQ(calls.size(), 70u);
    for (int32_t on : ons) EXPECT_EQ(on, 1);
    const std::vector<int32_t> expect = expected_cadence(70);
    const std::vector<int32_t> got = steps_between_calls();
    // The first 54 steps lead up to call 55. Later calls come on successive passes and many fall
    // within one clock unit, so their spacing is checked in milliseconds instead.
    EXPECT_EQ(std::vector<int32_t>(got.begin(), got.begin() + 54),
              std::vector<int32_t>(expect.begin(), expect.begin() + 54));
    // From call 56 on, every pass: one millisecond apart.
    for (size_t i = 55; i < calls_ms.size(); ++i) EXPECT_EQ(calls_ms[i] - calls_ms[i - 1], 1);
}

TEST_F(Loop, AnotherSpotUnderTheHeldButtonIsCalledAtOnce) {
    ASSERT_TRUE(
        plat_script_load_text("0 mouse 110 110\n5 down left\n300 mouse 210 110\n"
                              "5000 up left\n"));
    cinter_hotspot_rect(100, 100, 120, 140, 1, 5, record);
    HotSpot* b = cinter_hotspot_rect(100, 200, 120, 240, 1, 6, record);
    b->flags |= HOTSPOT_ENDS_LOOP;
    reset_records(3);
    EXPECT_EQ(cinter_run_loop(0), 77);
    ASSERT_EQ(calls.size(), 3u);
    // Spot 5 is called once at the press, and the pointer leaves before its repeat is due. Spot 6
    // is then called without waiting and starts the repeat from the beginning, so its second call
    // comes 6 units later.
    EXPECT_EQ(ids, (std::vector<int32_t>{5, 6, 6}));
    EXPECT_EQ(calls_ms[1], 300);  // the pass that sees the move
    EXPECT_EQ(calls[2] - calls[1], 6);
}

TEST_F(Loop, SpotWithoutCallbackEndsTheLoopWithItsId) {
    ASSERT_TRUE(plat_script_load_text("0 click 50 50\n"));
    // Both spots cover the click, and the one in the lower-numbered list wins. Without a callback
    // its id, 31, becomes the loop's result.
    cinter_hotspot_rect(40, 40, 60, 60, 0, 31, nullptr);
    cinter_hotspot_rect(40, 40, 60, 60, 3, 32, nullptr);
    EXPECT_EQ(cinter_event_loop(), 31);
}

// The search goes through the lists from the lowest number up, and within a list from the newest
// spot to the oldest. Spots flagged HOTSPOT_LEAVE are passed over: the full-screen one in list 0
// is not returned for any point here.
TEST_F(Loop, HitTestOrder) {
    BitmapObject mask = picture(4, {1, 7, 1, 1,  //
                                    1, 1, 1, 1,  //
                                    1, 1, 1, 1});
    // The 7 in the top row becomes a hole that lets the search go on to the list 5 spot. If the
    // mask were read bottom row first, the hole would be at 302, 301 instead, which the table
    // checks.
    mask.key_colour = 7;
    HotSpot* low = cinter_hotspot_rect(0, 0, 100, 100, 3, 1, nullptr);
    HotSpot* high = cinter_hotspot_rect(0, 0, 50, 50, 0, 2, nullptr);
    HotSpot* older = cinter_hotspot_rect(200, 200, 220, 220, 4, 3, nullptr);
    HotSpot* newer = cinter_hotspot_rect(210, 210, 230, 230, 4, 4, nullptr);
    HotSpot* masked = cinter_hotspot_bitmap(&mask, 300, 300, 2, 5, nullptr);
    HotSpot* under = cinter_hotspot_rect(300, 300, 310, 310, 5, 6, nullptr);
    HotSpot* leave = cinter_hotspot_rect(0, 0, 639, 479, 0, 7, nullptr);
    leave->flags |= HOTSPOT_LEAVE;
    struct Case {
        int y, x;
        HotSpot* found;
    } cases[] = {
        {10, 10, high},      {60, 60, low},      {215, 215, newer},
        {205, 205, older},   {300, 300, masked}, {300, 301, under},  // key colour: the spot below
        {302, 301, masked},                                          // the mask's top row is row 0
        {302, 303, masked},  {303, 304, under},                      // the extra row and column
        {400, 400, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cinter_hotspot_find(c.y, c.x, cinter_state.lists, CINTER_LISTS, 0), c.found)
            << c.y << "," << c.x;
    }
    // Lists run from 0 to 7; a number on either side gives null and registers nothing.
    EXPECT_EQ(cinter_hotspot_rect(0, 0, 1, 1, 8, 1, nullptr), nullptr);
    EXPECT_EQ(cinter_hotspot_rect(0, 0, 1, 1, -1, 1, nullptr), nullptr);
    cinter_hotspot_free_lists(8, 1);  // nothing
    // The second argument chooses the reach: 0 frees the named list alone, 1 frees it and the
    // lists above it. So list 3 survives this call but not the one from list 2 below.
    cinter_hotspot_free_lists(0, 0);
    EXPECT_EQ(cinter_state.lists[0], nullptr);
    EXPECT_NE(cinter_state.lists[3], nullptr);
    cinter_hotspot_free_lists(2, 1);
    for (int i = 2; i < CINTER_LISTS; ++i) EXPECT_EQ(cinter_state.lists[i], nullptr);
    cinter_bitmap_free(&mask);
}

TEST_F(Loop, HoverAndLeaveCallbacks) {
    ASSERT_TRUE(plat_script_load_text("0 mouse 10 10\n"));
    // Bottom and right of -1 make an empty rectangle, so this spot cannot be hit; it is called
    // only because it carries the leave flag.
    HotSpot* leave = cinter_hotspot_rect(0, 0, -1, -1, 0, -1, record);
    leave->flags |= HOTSPOT_LEAVE | HOTSPOT_ENDS_LOOP;
    HotSpot* hover = cinter_hotspot_rect(100, 100, 120, 120, 1, 9, record);
    hover->flags |= HOTSPOT_HOVER | HOTSPOT_ENDS_LOOP;
    reset_records(1);
    // Lets the script's first mouse move take effect before the single pass looks at the pointer.
    plat_sleep_ms(2);
    // Over nothing: the leave spot is called with on = 0 and ends nothing.
    EXPECT_EQ(cinter_run_loop(LOOP_SINGLE_PASS), -1);
    EXPECT_EQ(ons, std::vector<int32_t>{0});
    gk_mouse_move(110, 110);
    plat_core_mouse_move(110, 110);
    reset_records(1);
    // The callback answers 77 on its first call and the spot is flagged to end the loop, yet the
    // pass gives -1. The lone 1 in the log also shows that the leave spot was not called while
    // another spot was under the pointer.
    EXPECT_EQ(cinter_run_loop(LOOP_SINGLE_PASS), -1);  // hover results are ignored
    EXPECT_EQ(ons, std::vector<int32_t>{1});
}

TEST_F(Loop, PointerTakesTheHotSpotColour) {
    // Red for entry 246 and white for entry 15, in 6-bit components; 63 becomes 0xFC in the
    // composed frame.
    uint8_t colours[6] = {63, 0, 0, 63, 63, 63};
    gk_dac_write(246, 1, colours);
    gk_dac_write(15, 1, colours + 3);
    gk_mouse_show(true);
    cinter_hotspot_rect(100, 100, 120, 120, 1, 9, nullptr);
    std::vector<uint32_t> frame(640 * 480);
    struct Case {
        int x, y;
        uint32_t colour;
    } cases[] = {{110, 110, 0xFC0000}, {300, 300, 0xFCFCFC}, {112, 105, 0xFC0000}};
    for (const Case& c : cases) {
        plat_core_mouse_move(c.x, c.y);
        EXPECT_EQ(cinter_run_loop(LOOP_SINGLE_PASS), -1);
        plat_core_compose(frame.data(), true);
        // Row 1, column 2 of the shape, from the hot spot at column 1.
        EXPECT_EQ(frame[size_t(c.y + 1) * 640 + c.x + 1] & 0xF0F0F0, c.colour & 0xF0F0F0)
            << c.x << "," << c.y;
    }
    // The pointer is defined again only when its colour changes: a square
    // put in its place stays while the colour stays.
    uint8_t none[256] = {}, square[256];
    std::memset(square, 15, sizeof square);
    // The pointer was last inside the spot, so it is red by now. The move to 110, 110 keeps that
    // colour and the square remains; the move to 300, 300 changes it, and the arrow replaces the
    // square.
    gk_mouse_pointer_bytes(none, square, 1, 0);
    struct Again {
        int x, y;
        bool square;
    } again[] = {{110, 110, true}, {300, 300, false}};
    for (const Again& c : again) {
        plat_core_mouse_move(c.x, c.y);
        EXPECT_EQ(cinter_run_loop(LOOP_SINGLE_PASS), -1);
        plat_core_compose(frame.data(), true);
        // Row 0, column 14 of the shape lies outside the arrow.
        EXPECT_EQ((frame[size_t(c.y) * 640 + c.x + 13] & 0xF0F0F0) == 0xF0F0F0, c.square)
            << c.x << "," << c.y;
    }
}

// A page whose button frees the lists and registers the page again.
int32_t page_id = 5;
int32_t page_id_step = 0;
int32_t redraw_page(HotSpot* s) {
    // Logged first because the next calls free the list that holds the spot; s is not read after
    // that.
    record(s);
    page_id += page_id_step;
    cinter_hotspot_free_lists(1, 1);
    // These spots lie away from the pointer. They come before the button, so it does not return to
    // the same place in the order of registration.
    for (int i = 0; i < 20; ++i) cinter_hotspot_rect(300, 10 * i, 305, 10 * i + 5, 2, i, nullptr);
    HotSpot* again = cinter_hotspot_rect(100, 100, 120, 140, 1, page_id, redraw_page);
    again->flags |= HOTSPOT_ENDS_LOOP;
    return int32_t(calls.size()) >= stop_after ? 77 : 0;
}

TEST_F(Loop, CallbacksMayFreeAndRegisterTheirPageAgain) {
    // The loop must know a held spot by its id, since the spot itself is replaced in each
    // callback. With the id kept, the steps are 6, 6, 6, 6, 5; with 5, 6, 7 and so on, each is a
    // new press.
    for (int32_t changing_id : {0, 1}) {
        SCOPED_TRACE(changing_id);
        ASSERT_TRUE(plat_script_load_text("0 mouse 110 110\n5 down left\n100000 up left\n"));
        page_id = 5;
        page_id_step = changing_id;
        HotSpot* s = cinter_hotspot_rect(100, 100, 120, 140, 1, page_id, redraw_page);
        s->flags |= HOTSPOT_ENDS_LOOP;
        reset_records(6);
        if (!changing_id) {
            EXPECT_EQ(cinter_run_loop(0), 77);
            const std::vector<int32_t> expect = expected_cadence(6);
            EXPECT_EQ(steps_between_calls(), expect);
        } else {
            // Another id each time: a new spot, called at once on each pass.
            EXPECT_EQ(cinter_run_loop(0), 77);
            ASSERT_EQ(calls_ms.size(), 6u);
            for (size_t i = 1; i < calls_ms.size(); ++i)
                EXPECT_EQ(calls_ms[i] - calls_ms[i - 1], 1);
        }
        cinter_hotspot_free_lists(0, 1);
        // Puts time and the held button back to the start, as the second script counts from 0
        // again.
        plat_reset_for_tests();
        cinter_clock_reset();
    }
}

TEST_F(Loop, TextFieldsTakeTheirTemplateAndPassEnterOn) {
    open_library();
    char text[4] = "";
    TextField f{};
    HotSpot owner{};
    gk_colour(9);
    cinter_text_field_init(&f, "999", text, 100, 100);
    f.owner = &owner;
    // Keys carry the scan code in the high byte and the character in the low byte. Enter gives 1
    // and cuts the text at the position, so "123" with position 2 becomes "12"; Escape gives -1
    // and empties the text but leaves the position.
    struct Step {
        uint16_t key;
        int32_t result;
        const char* text;
        int32_t position;
    } steps[] = {
        {0x0E08, 0, "", 0},                            // Backspace at 0
        {0x0231, 0, "1", 1},   {0x1E61, 0, "1", 1},    // a letter is refused
        {0x0332, 0, "12", 2},  {0x48E0, 0, "12", 2},   // a grey key is refused
        {0x0433, 0, "123", 3}, {0x0534, 0, "123", 3},  // a fourth digit
        {0x0E08, 0, "123", 2},                         // not terminated until Enter
        {0x1C0D, 1, "12", 2},  {0x011B, -1, "", 2},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(cinter_text_field_key(&f, s.key), s.result) << std::hex << s.key;
        EXPECT_STREQ(text, s.text) << std::hex << s.key;
        EXPECT_EQ(f.position, s.position) << std::hex << s.key;
        // The cursor stands after the characters entered ("1", "2", "3" in turn).
        EXPECT_EQ(f.cursor_column, 100 + gk_text_width("123", s.position)) << std::hex << s.key;
    }
    char a[3] = "", b[3] = "";
    HotSpot* second = cinter_text_field_add(200, 100, "99", b, 3, 41, nullptr);
    HotSpot* first = cinter_text_field_add(150, 100, "99", a, 2, 40, nullptr);
    ASSERT_NE(second, nullptr);
    // The field added last takes the typing, though it is the upper one and was registered second.
    EXPECT_EQ(cinter_state.current_text_field, first);
    ASSERT_TRUE(plat_script_load_text("10 type 12\n+10 key ENTER\n+10 type 34\n+10 key ENTER\n"));
    // Enter in the first field moves on to the second. The second has no field after it and no
    // callback, so its Enter ends the loop with its id.
    EXPECT_EQ(cinter_event_loop(), 41);
    EXPECT_STREQ(a, "12");
    EXPECT_STREQ(b, "34");
    EXPECT_EQ(cinter_state.current_text_field, second);
    cinter_hotspot_free_lists(3, 0);
    // Freeing the list of the current field must move the typing to a field that still exists.
    EXPECT_EQ(cinter_state.current_text_field, first);
    // Enter in the last field hands a copy of its spot to its callback.
    char c[3] = "";
    HotSpot* last = cinter_text_field_add(250, 100, "99", c, 3, 42, record);
    ASSERT_NE(last, nullptr);
    last->flags |= HOTSPOT_ENDS_LOOP;
    reset_records(1);
    ASSERT_TRUE(plat_script_load_text("+10 type 5\n+10 key ENTER\n"));
    EXPECT_EQ(cinter_event_loop(), 77);
    EXPECT_STREQ(c, "5");
    EXPECT_EQ(ids, std::vector<int32_t>{42});
}

TEST_F(Loop, TooltipGoesAfterNinetyUnitsAlsoWhenShownAtClockZero) {
    open_library();
    fill_screen(0, 639, 0, 479, 4);
    ASSERT_EQ(cinter_clock(), 0);
    gk_colour(15);
    // Shown at clock 0, so a start time of 0 must count as a tooltip on display and not as none.
    cinter_tooltip_show(100, 100, "HELLO");
    EXPECT_EQ(at(100, 100) == 4 && at(101, 102) == 4 && at(102, 104) == 4, false);
    std::vector<uint8_t> before(640 * 480);
    int32_t gone_at = -1;
    // One millisecond per turn catches the first clock value at which the area is clear. The limit
    // ends the search if the tooltip stays, and gone_at then remains -1 and fails the check.
    for (int i = 0; i < 10000 && gone_at < 0; ++i) {
        plat_sleep_ms(1);
        cinter_tooltip_clear(0, 1);
        bool clean = true;
        for (int y = 100; y < 114; ++y)
            for (int x = 100; x < 130; ++x) clean = clean && at(x, y) == 4;
        if (clean) gone_at = cinter_clock();
    }
    // It goes once more than 90 units have passed since it was shown at 0, so at 91.
    EXPECT_EQ(gone_at, 91);
}

}  // namespace
