// The headless layer's clock, timers, refresh, video memory and DAC, poll
// hooks, close requests, audio stream and frame dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testsupport.h"

namespace fs = std::filesystem;

namespace {

// The layer keeps its clock, timers, hooks and handlers in process-wide state, so the fixture
// resets it before and after a test; what one test adds cannot reach the next. The exact
// millisecond figures below hold because SetUp insists on the headless backend, whose clock moves
// by polls, sleeps and plat_advance_ms.
class LayerTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        ASSERT_EQ(plat_backend(), PLAT_HEADLESS);
        plat_reset_for_tests();
    }
    void TearDown() override { plat_reset_for_tests(); }
};

// Timer callbacks are plain function pointers and cannot capture, so the count lives at namespace
// scope. A test that reads it has to zero it first.
int counter_calls = 0;
void count_call(void*) {
    ++counter_calls;
}

TEST_F(LayerTest, TimerCadenceOnTheVirtualClock) {
    struct Case {
        double hz;
        uint32_t ms;
        int calls;
    } cases[] = {{10, 1050, 10}, {10, 99, 0},      {10, 100, 1},
                 {60, 1000, 60}, {157, 1000, 157}, {18.2, 1000, 18}};
    for (const Case& c : cases) {
        // The reset puts the clock back to 0, so each case counts its periods from the same start.
        plat_reset_for_tests();
        counter_calls = 0;
        int handle = plat_timer_add(c.hz, count_call, nullptr);
        ASSERT_GE(handle, 0);
        for (uint32_t i = 0; i < c.ms; ++i) plat_poll();
        EXPECT_EQ(counter_calls, c.calls) << c.hz << " Hz over " << c.ms << " ms";
        plat_timer_remove(handle);
    }
}

// Calls that fall due between polls are made up, not merged: at 10 Hz, 1050 ms hold ten whole
// periods, and the single poll makes ten calls.
TEST_F(LayerTest, TimerRunsAsOftenAsDueInOnePoll) {
    counter_calls = 0;
    plat_timer_add(10, count_call, nullptr);
    plat_advance_ms(1049);
    EXPECT_EQ(counter_calls, 0);  // nothing runs outside poll
    plat_poll();                  // now 1050 ms
    EXPECT_EQ(counter_calls, 10);
}

// By the poll at 501 ms a 100 Hz timer has 50 calls due. Removing it from the first must stop the
// catch-up loop, or calls would reach 50. The handle and the count are static because a lambda
// that captures nothing can still use them; calls is zeroed by hand so that a repeated run starts
// afresh.
TEST_F(LayerTest, TimerRemovedFromItsOwnCallbackRunsOnce) {
    static int handle = -1;
    static int calls = 0;
    calls = 0;
    handle = plat_timer_add(
        100,
        [](void*) {
            ++calls;
            plat_timer_remove(handle);
        },
        nullptr);
    plat_advance_ms(500);
    plat_poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(LayerTest, TimerSlotsRunOutAndBadRatesAreRefused) {
    EXPECT_EQ(plat_timer_add(0, count_call, nullptr), -1);
    EXPECT_EQ(plat_timer_add(-5, count_call, nullptr), -1);
    // This rate is positive, so a plain sign check lets it through, yet its period of 1e300
    // seconds is beyond what an integer time can hold.
    EXPECT_EQ(plat_timer_add(1e-300, count_call, nullptr), -1);
    EXPECT_EQ(plat_timer_add(10, nullptr, nullptr), -1);
    // The loop ends because plat_timer_add returns -1 once the slots are used up. Callers can
    // count on at least four timers at once; the exact number is left open.
    int added = 0;
    while (plat_timer_add(10, count_call, nullptr) >= 0) ++added;
    EXPECT_GE(added, 4);
}

// The poll's 1 ms and the sleep's 250 ms add up to 251, and the microsecond clock reads the same
// time multiplied by 1000.
TEST_F(LayerTest, ClockMovesOneMillisecondPerPollAndBySleeps) {
    EXPECT_EQ(plat_ticks_ms(), 0u);
    plat_poll();
    EXPECT_EQ(plat_ticks_ms(), 1u);
    plat_sleep_ms(250);
    EXPECT_EQ(plat_ticks_ms(), 251u);
    EXPECT_EQ(plat_ticks_us(), 251000u);
}

// A refresh comes every 14.29 ms. The seventieth falls on 1000 ms exactly and has to be counted in
// that same poll.
TEST_F(LayerTest, SeventyRefreshesASecond) {
    for (int i = 0; i < 1000; ++i) plat_poll();
    EXPECT_EQ(plat_video_refresh_count(), 70u);
}

// A pointer whose top half is black, bottom half see-through.
void pointer_half_block(int hot_x, int hot_y) {
    // Index 128 splits the 256 bytes of each mask into equal halves. The cursor mask is 0
    // throughout, so the screen mask alone decides between black (0) and see-through (0xFF).
    uint8_t screen[256], cursor[256];
    for (int i = 0; i < 256; ++i) screen[i] = i < 128 ? 0 : 0xFF, cursor[i] = 0;
    plat_mouse_pointer_bytes(screen, cursor, hot_x, hot_y);
}

// The refresh goes on 70 times a second, but a picture is presented only
// when something it shows changed: video memory, a DAC entry, the pointer,
// the mode.
TEST_F(LayerTest, AnUnchangedPictureIsPresentedOnce) {
    ASSERT_TRUE(plat_video_mode_set(PLAT_MODE_320x200));
    plat_mouse_show(true);
    for (int i = 0; i < 1000; ++i) plat_poll();
    EXPECT_EQ(plat_video_refresh_count(), 70u);
    EXPECT_EQ(plat_video_present_count(), 1u);

    // The changes run in order and build on each other: the pointer has to be hidden before it can
    // be shown again, and the last bank's pixel needs the 640x480 mode set just before it.
    struct Change {
        const char* what;
        void (*make)();
    } changes[] = {
        {"a DAC entry",
         [] {
             const uint8_t rgb[3] = {1, 2, 3};
             plat_dac_write(200, 1, rgb);
         }},
        {"the pointer moved", [] { plat_inject_mouse(40, 50, 0); }},
        {"the pointer's shape", [] { pointer_half_block(0, 0); }},
        {"the pointer's hot spot", [] { pointer_half_block(3, 5); }},
        {"the pointer hidden", [] { plat_mouse_show(false); }},
        {"the pointer shown again", [] { plat_mouse_show(true); }},
        {"a pixel", [] { plat_video_memory()[320 * 199 + 319] = 9; }},
        {"the mode set again", [] { plat_video_mode_set(PLAT_MODE_640x480); }},
        {"a pixel through the last bank's window",
         [] {
             // The last pixel is byte 640 * 479 + 639 = 307199. Bank 4 starts at 4 * 65536 =
             // 262144, so the pixel is byte 45055 of the window. The write has to be noticed
             // although it does not go through plat_video_memory().
             plat_video_bank_select(4);
             plat_video_bank_window()[640 * 479 + 639 - 4 * PLAT_BANK_SIZE] = 1;
             plat_video_bank_select(0);
         }},
        {"the sixteen-colour mode", [] { plat_video_mode_set(PLAT_MODE_640x480x16); }},
        {"the pointer hidden there", [] { plat_mouse_show(false); }},
    };
    // The count is taken again after each change, so one wrong step does not make the later ones
    // fail too.
    uint32_t presents = plat_video_present_count();
    for (const Change& c : changes) {
        c.make();
        // 200 ms hold exactly 14 refreshes. One present among them shows both that the change was
        // seen and that the 13 other refreshes did not present the same picture again.
        for (int i = 0; i < 200; ++i) plat_poll();
        EXPECT_EQ(plat_video_present_count(), presents + 1) << c.what;
        presents = plat_video_present_count();
    }
    // A pointer that is hidden may move without a present.
    plat_inject_mouse(60, 70, 0);
    for (int i = 0; i < 200; ++i) plat_poll();
    EXPECT_EQ(plat_video_present_count(), presents);
    // Refreshes do not depend on presents: 70 in the first second, 14 for each of the 11 changes
    // and 14 for the hidden pointer's move make 238, which is 3400 ms at 70 Hz.
    EXPECT_EQ(plat_video_refresh_count(), 70u + std::size(changes) * 14 + 14);
}

TEST_F(LayerTest, RetraceWaitEndsAtTheNextRefresh) {
    plat_sleep_ms(3);
    uint32_t before = plat_video_refresh_count();
    plat_video_wait_retrace();
    EXPECT_EQ(plat_video_refresh_count(), before + 1);
    uint32_t first = plat_ticks_ms();
    EXPECT_EQ(first, 15u);  // the first poll past 1/70 s after the start
    plat_video_wait_retrace();
    EXPECT_EQ(plat_video_refresh_count(), before + 2);
    uint32_t second = plat_ticks_ms();
    // Refreshes are due at 14.29, 28.57 and 42.86 ms, but the clock moves in whole milliseconds,
    // so they are seen at 15, 29 and 43. The gap between two of them is therefore 14 or 15 ms.
    EXPECT_GE(second - first, 14u);
    EXPECT_LE(second - first, 15u);
}

// The callback first runs at 10 ms, waits there for the refresh at 15 ms and then sleeps until 45
// ms. The timer falls due again at 20, 30 and 40 ms meanwhile, but polls made inside a callback
// must not enter it again, so calls is still 1 when the outer sleep returns.
TEST_F(LayerTest, WaitsInsideACallbackEndAndDoNotRecurse) {
    static int depth = 0, deepest = 0, calls = 0;
    depth = deepest = calls = 0;
    plat_timer_add(
        100,
        [](void*) {
            ++calls;
            // A nested entry would raise depth to 2 before the first one lowers it, and deepest
            // keeps that peak.
            deepest = std::max(deepest, ++depth);
            plat_video_wait_retrace();  // the display goes on refreshing
            plat_sleep_ms(30);          // and the clock moving
            --depth;
        },
        nullptr);
    plat_sleep_ms(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(deepest, 1);
    EXPECT_GE(plat_ticks_ms(), 40u);
}

TEST_F(LayerTest, PollHooksRunEveryPollUntilRemoved) {
    static std::string order;
    order.clear();
    int a = plat_poll_hook_add([](void*) { order += 'a'; }, nullptr);
    // Hooks run in the order they were added, each with its own user pointer. The cast drops const
    // from a literal that the hook merely reads. Two polls give "abab", and the third, with the
    // first hook gone, adds "b".
    int b = plat_poll_hook_add([](void* user) { order += *static_cast<char*>(user); },
                               const_cast<char*>("b"));
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    plat_poll();
    plat_poll();
    plat_poll_hook_remove(a);
    plat_poll();
    EXPECT_EQ(order, "ababb");
}

TEST_F(LayerTest, ModesAndVideoMemory) {
    EXPECT_EQ(plat_video_mode_get(), PLAT_MODE_TEXT);
    struct Case {
        int mode, w, h;
    } cases[] = {{PLAT_MODE_320x200, 320, 200},
                 {PLAT_MODE_640x480, 640, 480},
                 {PLAT_MODE_640x480x16, 640, 480}};
    for (const Case& c : cases) {
        // The 7 is written before the mode is set, while the previous mode is still on. Video
        // memory therefore has to be large enough for 640x480 in the text and 320x200 modes too,
        // and the 0 read back below can come from the clearing alone.
        plat_video_memory()[c.w * c.h - 1] = 7;
        ASSERT_TRUE(plat_video_mode_set(c.mode));
        EXPECT_EQ(plat_video_mode_get(), c.mode);
        EXPECT_EQ(plat_video_width(), c.w);
        EXPECT_EQ(plat_video_height(), c.h);
        EXPECT_EQ(plat_video_memory()[c.w * c.h - 1], 0) << "a mode set clears video memory";
    }
    EXPECT_FALSE(plat_video_mode_test(1));
    EXPECT_FALSE(plat_video_mode_test(0x101));
    // A refused mode leaves the current one in place, which the next check confirms.
    EXPECT_FALSE(plat_video_mode_set(42));
    EXPECT_EQ(plat_video_mode_get(), PLAT_MODE_640x480x16);
}

TEST_F(LayerTest, BankWindowLooksIntoVideoMemory) {
    ASSERT_TRUE(plat_video_mode_set(PLAT_MODE_640x480));
    plat_video_bank_select(4);
    EXPECT_EQ(plat_video_bank(), 4);
    EXPECT_EQ(plat_video_bank_window(), plat_video_memory() + 4 * PLAT_BANK_SIZE);
    // This is byte 5 * 65536 - 1 = 327679 of video memory, beyond the last visible pixel at
    // 307199. The memory has to cover whole banks, not just the picture.
    plat_video_bank_window()[PLAT_BANK_SIZE - 1] = 9;  // the last byte of the window is addressable
    plat_video_bank_select(1);
    plat_video_bank_window()[0] = 1;
    EXPECT_EQ(plat_video_memory()[65536], 1);
    plat_video_bank_select(PLAT_VIDEO_BANKS);  // no such bank: unchanged
    EXPECT_EQ(plat_video_bank(), 1);
}

TEST_F(LayerTest, DacKeepsTheLowSixBits) {
    // The values sit around the six-bit limit: 0x40 has just the bit above it set and becomes 0,
    // 0x3F passes unchanged, and 0xC3 loses its top two bits and becomes 3.
    const uint8_t in[6] = {0xFF, 0x40, 0x3F, 1, 2, 0xC3};
    plat_dac_write(254, 2, in);
    uint8_t out[6] = {};
    plat_dac_read(254, 2, out);
    const uint8_t expected[6] = {0x3F, 0x00, 0x3F, 1, 2, 0x03};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], expected[i]) << i;
    // Entries past 255 are not written and read as 0.
    const uint8_t more[6] = {5, 5, 5, 6, 6, 6};
    plat_dac_write(255, 2, more);
    // The buffer starts as 9s, so a 0 in back[3] shows that the read stored it rather than
    // skipping the entry that does not exist.
    uint8_t back[6] = {9, 9, 9, 9, 9, 9};
    plat_dac_read(255, 2, back);
    EXPECT_EQ(back[0], 5);
    EXPECT_EQ(back[3], 0);
}

int close_calls = 0;
void on_close() {
    ++close_calls;
}

// The request sets its flag at once, but the handler waits for a poll, even when it is installed
// after the request. The second poll checks that one request is not delivered twice.
TEST_F(LayerTest, CloseRequestReachesTheHandlerOnceFromPoll) {
    close_calls = 0;
    plat_request_close();
    EXPECT_TRUE(plat_close_requested());
    EXPECT_EQ(close_calls, 0);  // no handler yet: only remembered
    plat_set_close_handler(on_close);
    EXPECT_EQ(close_calls, 0);
    plat_poll();
    plat_poll();
    EXPECT_EQ(close_calls, 1);
}

TEST_F(LayerTest, ScriptEndRaisesTheCloseRequest) {
    close_calls = 0;
    plat_set_close_handler(on_close);
    // A key line holds its key for 20 ms and "+50" counts from the release: 100 + 20 + 50 = 170.
    // The 170th poll both finishes the script and calls the close handler.
    ASSERT_TRUE(plat_script_load_text("# a comment\n100 key A\n+50 end\n"));
    for (int i = 0; i < 169; ++i) plat_poll();
    EXPECT_FALSE(plat_script_finished());
    plat_poll();  // 170 ms: the key's release at 120, then 50 more
    EXPECT_TRUE(plat_script_finished());
    EXPECT_TRUE(plat_close_requested());
    EXPECT_EQ(close_calls, 1);
}

TEST_F(LayerTest, ScriptEventsArriveByTheVirtualClock) {
    static std::vector<std::pair<uint32_t, uint8_t>> got;
    got.clear();
    // The handler stamps each byte with the clock at delivery. If the sleep delivered events at
    // its end, every stamp would read 300.
    plat_keyboard_set_handler([](uint8_t b) { got.push_back({plat_ticks_ms(), b}); });
    ASSERT_TRUE(plat_script_load_text("50 press UP\n80 release UP\n200 type a\n"));
    plat_sleep_ms(300);
    // UP is an extended key, so 0xE0 goes before its press and again before its release; a release
    // is the press code with the top bit set, 0x48 becoming 0xC8.
    std::vector<std::pair<uint32_t, uint8_t>> expected = {{50, 0xE0}, {50, 0x48},  {80, 0xE0},
                                                          {80, 0xC8}, {200, 0x1E}, {220, 0x9E}};
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(plat_close_requested());
    // The last event is the release at 220 ms, so the close request is due at 1220, which is 300 +
    // 920.
    plat_sleep_ms(920);  // without "end": 1 s after the last event
    EXPECT_TRUE(plat_close_requested());
}

// A line may start while the previous line's key is still held; the events
// of both come out in time order. Times are decimal, a leading 0 included.
TEST_F(LayerTest, OverlappingScriptLinesInterleaveByTime) {
    static std::vector<std::pair<uint32_t, uint8_t>> got;
    got.clear();
    plat_keyboard_set_handler([](uint8_t b) { got.push_back({plat_ticks_ms(), b}); });
    // Read as octal, 0100 would press A at 64 ms. B goes down at 110 while A is held until 120, so
    // the lines cannot simply be played one after the other.
    ASSERT_TRUE(plat_script_load_text("0100 key A\n110 key B\n+0 end\n"));
    plat_sleep_ms(200);
    std::vector<std::pair<uint32_t, uint8_t>> expected = {
        {100, 0x1E}, {110, 0x30}, {120, 0x9E}, {130, 0xB0}};
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(plat_script_finished());  // "+0" counts from B's release at 130
}

// The left button is bit 0 and the right one bit 1. The click at 30 ms moves the pointer and adds
// left to the held right, giving 3; its release 20 ms later takes away left alone, giving 2.
TEST_F(LayerTest, ScriptMouseActions) {
    ASSERT_TRUE(plat_video_mode_set(PLAT_MODE_640x480));
    ASSERT_TRUE(plat_script_load_text("10 mouse 100 200\n20 down right\n30 click 5 6\n"));
    int x, y, b;
    plat_sleep_ms(20);
    plat_mouse_state(&x, &y, &b);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(b, 2);
    plat_sleep_ms(10);
    plat_mouse_state(&x, &y, &b);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(b, 3);
    plat_sleep_ms(20);
    plat_mouse_state(&x, &y, &b);
    EXPECT_EQ(b, 2);
}

TEST_F(LayerTest, BadScriptsAreRefused) {
    // Refused in turn: a time that is no number, an unknown key, a time running backwards, a line
    // after the end, an unknown action, a missing coordinate, nothing to type, an unknown button,
    // a time too large, a sign after the plus, and an end at 15 ms while the key is held until 30.
    const char* bad[] = {"abc key A\n",        "10 key NOSUCH\n",   "20 key A\n10 key B\n",
                         "10 end\n20 key A\n", "10 wiggle\n",       "10 click 5\n",
                         "10 type\n",          "10 down middle\n",  "99999999999999 key A\n",
                         "+-5 key A\n",        "10 key A\n15 end\n"};
    for (const char* text : bad) EXPECT_FALSE(plat_script_load_text(text)) << text;
    // Raw scan codes are accepted in hexadecimal, with or without the E0 prefix.
    EXPECT_TRUE(plat_script_load_text("10 key E0:0x48\n+5 key 0x1E\n"));
}

TEST_F(LayerTest, AudioStreamIsCaptured) {
    ASSERT_TRUE(plat_audio_open());
    EXPECT_TRUE(plat_audio_is_open());
    const int16_t frames[6] = {1, -1, 2, -2, 32767, -32768};
    // The length is given in frames of two samples, left then right, so 3 stands for all six
    // values; the capture reports its size in frames as well. The extreme values show that nothing
    // is scaled or clipped.
    plat_audio_write(frames, 3);
    size_t n = 0;
    const int16_t* got = plat_audio_captured(&n);
    ASSERT_EQ(n, 3u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], frames[i]);
    plat_audio_capture_clear();
    plat_audio_captured(&n);
    EXPECT_EQ(n, 0u);
    plat_audio_close();
    plat_audio_write(frames, 3);  // closed: nothing
    plat_audio_captured(&n);
    EXPECT_EQ(n, 0u);
}

// A long run: the capture keeps the last 2^22 frames in order, and keeping
// it so moves each written sample at most once, however many writes come.
TEST_F(LayerTest, LongAudioCaptureKeepsTheLastFramesAtABoundedCost) {
    ASSERT_TRUE(plat_audio_open());
    plat_audio_capture_clear();
    // 2^22 is 4194304 frames. The five extra chunks make the total 12664832, so the kept part does
    // not start on a multiple of its own length and a buffer that wrapped without reordering would
    // show.
    const size_t kept = size_t(1) << 22, chunk = 16384, total = 3 * kept + 5 * chunk;
    std::vector<int16_t> frames(2 * chunk);
    const size_t moved_before = plat_audio_capture_moved();
    for (size_t at = 0; at < total; at += chunk) {
        for (size_t i = 0; i < chunk; ++i) {
            // The left sample carries the frame's number modulo 32768 and the right one its
            // negative; fifteen bits keep both within int16_t.
            frames[2 * i] = int16_t((at + i) & 0x7FFF);
            frames[2 * i + 1] = int16_t(-int32_t((at + i) & 0x7FFF));
        }
        plat_audio_write(frames.data(), chunk);
    }
    size_t n = 0;
    const int16_t* got = plat_audio_captured(&n);
    ASSERT_EQ(n, kept);
    size_t wrong = 0;
    // The oldest kept frame is number total - kept. Mismatches are summed so that a fault gives
    // one failure instead of millions.
    for (size_t i = 0; i < n; ++i) wrong += got[2 * i] != int16_t((total - kept + i) & 0x7FFF);
    EXPECT_EQ(wrong, 0u);
    // The counter goes on from earlier tests, hence the difference. It counts samples, two to a
    // frame. Shifting the whole capture at each write would move about eight million samples per
    // chunk and break this bound at once.
    EXPECT_LE(plat_audio_capture_moved() - moved_before, 2 * total);
    plat_audio_capture_clear();
    plat_audio_close();
}

// Reads a big-endian number; the caller makes sure that four bytes are there. The bytes go through
// uint8_t because char may be signed: a height of 200 ends in 0xC8, which would otherwise widen to
// 0xFFFFFFC8.
uint32_t be32(const std::vector<char>& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
}

TEST_F(LayerTest, DumpWritesAPngOfTheMode) {
    ASSERT_TRUE(plat_video_mode_set(PLAT_MODE_320x200));
    fs::path file = fs::current_path() / "platform_layer_dump.png";
    // A picture left by an earlier run would let the checks below pass without a dump.
    fs::remove(file);
    ASSERT_TRUE(plat_dump_png(file.c_str()));
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 33 bytes are the 8 of the signature and the 25 of the whole IHDR chunk. Its length and type
    // take 8 of those, which puts the width at 16 and the height at 20.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(std::string(bytes.data() + 1, 3), "PNG");
    EXPECT_EQ(be32(bytes, 16), 320u);  // IHDR width and height
    EXPECT_EQ(be32(bytes, 20), 200u);
    fs::remove(file);
    EXPECT_FALSE(plat_dump_png("/nonexistent-dir/x.png"));
}

}  // namespace
