// Keyboard and mouse through the headless layer: the scan bytes the game's
// handler receives, the BIOS codes, the pointer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/layer.h"
#include "platform/platform.h"
#include "platform/scancodes.h"
#include "platform/testsupport.h"

namespace {

// The handler is a plain function that gets only the byte, so what it records has to live outside
// the test object.
std::vector<uint8_t> received;
void record_byte(uint8_t b) {
    received.push_back(b);
}

// Resets the layer before and after each test. The recorded bytes belong to this file, not to the
// layer, so they are cleared separately.
class InputTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(plat_init());
        plat_reset_for_tests();
        received.clear();
    }
    void TearDown() override { plat_reset_for_tests(); }
};

// One key going down (true) or up (false), by its name in the key table.
struct Stroke {
    const char* key;
    bool pressed;
};

// Injects the whole list and then polls once. An unknown name ends only this function, since
// ASSERT returns from where it stands; the calling test goes on with the failure recorded.
void press(const std::vector<Stroke>& strokes) {
    for (const Stroke& s : strokes) {
        const PlatKey* k = plat_key_by_name(s.key);
        ASSERT_NE(k, nullptr) << s.key;
        plat_inject_key(k->scan, k->extended, s.pressed);
    }
    plat_poll();
}

TEST_F(InputTest, ScanBytesReachTheHandler) {
    // A release is the press code with the top bit set: 0x1E becomes 0x9E. Extended keys put 0xE0
    // before both, so UP gives E0 48 and then E0 C8. RCTRL shows that a release is passed on even
    // without a press before it.
    struct Case {
        std::vector<Stroke> strokes;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {{{"A", true}, {"A", false}}, {0x1E, 0x9E}},
        {{{"UP", true}, {"UP", false}}, {0xE0, 0x48, 0xE0, 0xC8}},
        // Shift and a key: no extra bytes either way.
        {{{"LSHIFT", true}, {"A", true}, {"A", false}, {"LSHIFT", false}},
         {0x2A, 0x1E, 0x9E, 0xAA}},
        // A grey key under Shift: no fake shift (E0 AA / E0 2A) around it.
        {{{"RSHIFT", true}, {"DELETE", true}, {"DELETE", false}, {"RSHIFT", false}},
         {0x36, 0xE0, 0x53, 0xE0, 0xD3, 0xB6}},
        {{{"PAUSE", true}, {"PAUSE", false}}, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}},
        {{{"KP_ENTER", true}, {"RCTRL", false}}, {0xE0, 0x1C, 0xE0, 0x9D}},
        {{{"PRINTSCREEN", true}}, {0xE0, 0x37}},
        {{{"NUMLOCK", true}, {"KP_8", true}}, {0x45, 0x48}},
    };
    plat_keyboard_set_handler(record_byte);
    for (const Case& c : cases) {
        // Only the recorded bytes are cleared between cases. The layer is not reset, so a key left
        // down, such as KP_ENTER, stays down for the cases after it.
        received.clear();
        press(c.strokes);
        EXPECT_EQ(received, c.bytes) << c.strokes.front().key;
    }
    EXPECT_FALSE(plat_bios_key_waiting());  // the handler took them all
}

TEST_F(InputTest, BiosCodesOfTheEnhancedRead) {
    // For most keys the high byte is the scan code and the low byte the character: A gives 1E with
    // 61, 41 under Shift or 01 under Ctrl. The grey arrows and editing keys have E0 as the low
    // byte, while KP_ENTER and KP_DIVIDE have E0 as the high byte. Alt with Q leaves the low byte
    // 0.
    struct Case {
        std::vector<Stroke> strokes;
        uint16_t code;
    } cases[] = {
        {{{"ENTER", true}}, 0x1C0D},
        {{{"KP_ENTER", true}}, 0xE00D},
        {{{"ESC", true}}, 0x011B},
        {{{"BACKSPACE", true}}, 0x0E08},
        {{{"SPACE", true}}, 0x3920},
        {{{"LALT", true}, {"Q", true}}, 0x1000},
        {{{"A", true}}, 0x1E61},
        {{{"LSHIFT", true}, {"A", true}}, 0x1E41},
        {{{"RCTRL", true}, {"A", true}}, 0x1E01},
        {{{"CAPSLOCK", true}, {"CAPSLOCK", false}, {"A", true}}, 0x1E41},
        {{{"LSHIFT", true}, {"1", true}}, 0x0221},
        {{{"UP", true}}, 0x48E0},
        {{{"DELETE", true}}, 0x53E0},
        {{{"PAGEDOWN", true}}, 0x51E0},
        {{{"KP_DIVIDE", true}}, 0xE02F},
        {{{"LCTRL", true}, {"LEFT", true}}, 0x73E0},
        {{{"RALT", true}, {"UP", true}}, 0x9800},
        {{{"F1", true}}, 0x3B00},
        {{{"LSHIFT", true}, {"F1", true}}, 0x5400},
        {{{"F12", true}}, 0x8600},
        {{{"KP_8", true}}, 0x4838},  // Num Lock is on, as the BIOS leaves it
        {{{"LSHIFT", true}, {"KP_8", true}}, 0x4800},
    };
    for (const Case& c : cases) {
        // Cases leave modifiers down and Caps Lock on, so without this reset LALT from one case
        // would change the code of the A that follows.
        plat_reset_for_tests();
        press(c.strokes);
        ASSERT_TRUE(plat_bios_key_waiting()) << c.strokes.back().key;
        EXPECT_EQ(plat_bios_key_read(), c.code) << c.strokes.back().key;
        // One read must empty the buffer, which also shows that the modifiers pressed first left
        // no codes of their own.
        EXPECT_FALSE(plat_bios_key_waiting()) << c.strokes.back().key;
    }
}

TEST_F(InputTest, BiosBufferHoldsFifteenKeysInOrder) {
    const char* keys[] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O",
                          "P", "A", "S", "D", "F", "G", "H", "J"};
    // Seventeen keys are typed, two more than the buffer holds. When it is full the newest key is
    // lost and the oldest ones stay.
    for (const char* name : keys) press({{name, true}, {name, false}});
    std::vector<uint16_t> got;
    while (plat_bios_key_waiting()) got.push_back(plat_bios_key_read());
    // Stops here on a wrong count, because front and back are undefined on an empty vector.
    ASSERT_EQ(got.size(), 15u);
    EXPECT_EQ(got.front(), 0x1071);  // q
    EXPECT_EQ(got.back(), 0x2267);   // g, the fifteenth; h and j were dropped
}

TEST_F(InputTest, ModifiersAloneGiveNoBiosKey) {
    press({{"LSHIFT", true}, {"LCTRL", true}, {"LALT", true}, {"LSHIFT", false}});
    EXPECT_FALSE(plat_bios_key_waiting());
    // The first flush finds the buffer already empty; the second comes after a key stroke.
    plat_bios_key_flush();
    press({{"A", true}});
    plat_bios_key_flush();
    EXPECT_FALSE(plat_bios_key_waiting());
}

TEST_F(InputTest, BiosReadGivesZeroWhenTheProgramIsClosing) {
    // With no key typed, the read has nothing to return; the close request is what lets it come
    // back, with 0.
    plat_request_close();
    EXPECT_EQ(plat_bios_key_read(), 0);
}

TEST_F(InputTest, ConsoleKeyWithoutATerminalIsEscape) {
    // The statement runs in a child process, so reopening stdin there does not disturb the other
    // tests. Exit code 0 means Escape (27) came back, 1 another key, and 2 that /dev/null could
    // not be opened.
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "r", stdin)) std::exit(2);
            std::exit(plat_console_key() == 27 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(InputTest, HandlerRemovedMidSequenceGetsNoMoreBytes) {
    // The lambda must capture nothing to serve as a plain function, so the counter is static. It
    // is set to 0 on its own line because a static keeps its value when the test is repeated in
    // one process.
    static int seen = 0;
    seen = 0;
    plat_keyboard_set_handler([](uint8_t) {
        ++seen;
        plat_keyboard_set_handler(nullptr);
    });
    // UP sends two bytes, E0 and 48. The handler removes itself on the first, so the layer has to
    // look at the current handler again before it delivers the second.
    press({{"UP", true}});
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(plat_keyboard_handler(), nullptr);
}

TEST_F(InputTest, EveryTableKeyRoundTrips) {
    size_t count = 0;
    const PlatKey* table = plat_key_table(&count);
    for (size_t i = 0; i < count; ++i) {
        const PlatKey& k = table[i];
        // The lookups are compared by address, so a second entry with the same name or scan code
        // would fail: the search would return only one of the two.
        EXPECT_EQ(plat_key_by_name(k.name), &k) << k.name;
        EXPECT_EQ(plat_key_by_scan(k.scan, k.extended), &k) << k.name;
        // Entries whose usb field is 0 are left out of this lookup.
        if (k.usb) {
            EXPECT_EQ(plat_key_by_usb(k.usb), &k) << k.name;
        }
    }
    EXPECT_EQ(plat_key_by_name("escape"), plat_key_by_name("ESC"));
    EXPECT_EQ(plat_key_by_name("NOSUCHKEY"), nullptr);
    // Starts as true so that the check below proves the call writes false for an unshifted
    // character.
    bool shifted = true;
    EXPECT_EQ(plat_key_for_char('1', &shifted),
              plat_key_by_name("1"));  // the top row, not the keypad
    EXPECT_FALSE(shifted);
    EXPECT_EQ(plat_key_for_char('?', &shifted), plat_key_by_name("SLASH"));
    EXPECT_TRUE(shifted);
}

TEST_F(InputTest, MouseStaysInsideItsLimits) {
    ASSERT_TRUE(plat_video_mode_set(PLAT_MODE_320x200));
    int x, y, b;
    // Each axis is clamped by itself: 1000 becomes 319, the last column, and -5 becomes 0.
    plat_mouse_warp(1000, -5);
    plat_mouse_state(&x, &y, &b);
    EXPECT_EQ(x, 319);
    EXPECT_EQ(y, 0);
    // The order here is x min, y min, x max, y max, unlike gk_mouse_limits, which takes both x
    // values first. So x 5 rises to 10 and y 300 falls to 150.
    plat_mouse_limits(10, 20, 100, 150);
    plat_mouse_warp(5, 300);
    plat_mouse_state(&x, &y, &b);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 150);
    // The buttons are a bit mask: bit 0 and bit 1 together make 3.
    plat_inject_mouse(50, 60, 3);
    plat_mouse_state(&x, &y, &b);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    EXPECT_EQ(b, 3);
    // A mode set gives the pointer the whole new screen.
    ASSERT_TRUE(plat_video_mode_set(PLAT_MODE_640x480));
    plat_mouse_warp(639, 479);
    plat_mouse_state(&x, &y, &b);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
}

// A click whose press and release both come between two reads of the
// buttons reads as down once, then up; the driver counts every press and
// release until they are asked for.
TEST_F(InputTest, AClickBetweenTwoReadsIsNotLost) {
    int b = -1;
    plat_inject_mouse(10, 10, 1);
    plat_inject_mouse(10, 10, 0);
    plat_inject_mouse(10, 10, 2);
    plat_inject_mouse(10, 10, 0);
    plat_inject_mouse(10, 10, 1);
    plat_inject_mouse(10, 10, 0);
    // Since no button value is asked for, this call must not use up the remembered clicks; the
    // next read still gets 1 | 2 = 3.
    plat_mouse_state(nullptr, nullptr, nullptr);  // a read of the place only
    plat_mouse_state(nullptr, nullptr, &b);
    EXPECT_EQ(b, 3);
    plat_mouse_state(nullptr, nullptr, &b);
    EXPECT_EQ(b, 0);
    // The counters take a button number, not a mask: button 0 is bit 0, pressed twice above, and
    // button 1 is bit 1, pressed once.
    EXPECT_EQ(plat_mouse_presses(0), 2u);
    EXPECT_EQ(plat_mouse_releases(0), 2u);
    EXPECT_EQ(plat_mouse_presses(1), 1u);
    EXPECT_EQ(plat_mouse_releases(1), 1u);
    EXPECT_EQ(plat_mouse_presses(0), 0u);  // counted since the last ask
    EXPECT_EQ(plat_mouse_presses(2), 0u);  // no such button
    // A button held reads as down at every read, and counts one press.
    plat_inject_mouse(10, 10, 1);
    plat_mouse_state(nullptr, nullptr, &b);
    plat_mouse_state(nullptr, nullptr, &b);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(plat_mouse_presses(0), 1u);
    EXPECT_EQ(plat_mouse_releases(0), 0u);
}

// What a DAC entry shows as, in the composed picture's 0x00RRGGBB.
uint32_t dac_colour(int entry) {
    uint8_t rgb[3];
    // Reads the DAC as it stands at the time of the call, so the result is only comparable with a
    // picture composed under the same entries. Each component is widened to 8 bits and packed with
    // red highest.
    plat_dac_read(entry, 1, rgb);
    return uint32_t(plat_dac_to_8bit(rgb[0])) << 16 | uint32_t(plat_dac_to_8bit(rgb[1])) << 8 |
           plat_dac_to_8bit(rgb[2]);
}

TEST_F(InputTest, PointerIsDrawnAtRefreshNeverIntoVideoMemory) {
    ASSERT_TRUE(plat_video_mode_set(PLAT_MODE_320x200));
    uint8_t* video = plat_video_memory();
    for (int i = 0; i < 320 * 200; ++i) video[i] = 5;
    plat_mouse_warp(10, 10);
    plat_mouse_show(true);
    std::vector<uint32_t> picture(320 * 200);
    plat_core_compose(picture.data(), true);
    // The default arrow: its tip is a colour-0 outline, inside it colour 15,
    // beside it the picture shows through.
    EXPECT_EQ(picture[10 * 320 + 10], dac_colour(0));
    EXPECT_EQ(picture[11 * 320 + 11], dac_colour(15));
    EXPECT_EQ(picture[10 * 320 + 20], dac_colour(5));
    // ASSERT stops at the first changed byte instead of reporting up to 64000 of them.
    for (int i = 0; i < 320 * 200; ++i) ASSERT_EQ(video[i], 5) << i;
    plat_mouse_show(false);
    // A picture has to be composed again to see the change, as the earlier one still holds the
    // pointer.
    plat_core_compose(picture.data(), true);
    EXPECT_EQ(picture[11 * 320 + 11], dac_colour(5));
}

TEST_F(InputTest, PointerShapeFromTheMasks) {
    ASSERT_TRUE(plat_video_mode_set(PLAT_MODE_320x200));
    uint8_t* video = plat_video_memory();
    for (int i = 0; i < 320 * 200; ++i) video[i] = 3;
    uint16_t screen[16], cursor[16];
    // A pixel becomes (picture if the screen bit is set, else 0), then XOR 15 if the cursor bit is
    // set. Over colour 3, columns 0 to 3 give 0, 15, 3 ^ 15 = 12 and 3.
    for (int r = 0; r < 16; ++r) {
        screen[r] = 0x3FFF;  // columns 0 and 1 replaced, the rest kept
        cursor[r] = 0x6000;  // column 1 colour 15; column 2 inverted (kept + flipped)
    }
    plat_mouse_pointer_shape(screen, cursor, 2, 3);
    plat_mouse_warp(100, 50);
    plat_mouse_show(true);
    std::vector<uint32_t> picture(320 * 200);
    plat_core_compose(picture.data(), true);
    // The hot spot (2, 3) is the cell that sits on the mouse position, so the shape begins at (98,
    // 47).
    const int top = 50 - 3, left = 100 - 2;
    EXPECT_EQ(picture[top * 320 + left], dac_colour(0));
    EXPECT_EQ(picture[top * 320 + left + 1], dac_colour(15));
    EXPECT_EQ(picture[top * 320 + left + 2], dac_colour(3 ^ 15));
    EXPECT_EQ(picture[top * 320 + left + 3], dac_colour(3));
    // The row just above the shape keeps the picture's colour, which fixes its top edge.
    EXPECT_EQ(picture[(top - 1) * 320 + left], dac_colour(3));
}

TEST_F(InputTest, PointerInTheColourOfItsByteMask) {
    ASSERT_TRUE(plat_video_mode_set(PLAT_MODE_640x480));
    uint8_t* video = plat_video_memory();
    for (int i = 0; i < 640 * 480; ++i) video[i] = 0x0C;
    uint8_t screen[256], cursor[256];
    // These values leave a pixel alone: (0x0C & 0xFF) ^ 0 = 0x0C, as checked at column 302.
    for (int i = 0; i < 256; ++i) {
        screen[i] = 0xFF;
        cursor[i] = 0;
    }
    screen[0] = 0;
    cursor[0] = 246;  // cleared, then the pointer colour
    screen[1] = 0x0F;
    cursor[1] = 0x30;  // (0x0C & 0x0F) ^ 0x30 = 0x3C
    plat_mouse_pointer_bytes(screen, cursor, 0, 0);
    plat_mouse_warp(300, 200);
    plat_mouse_show(true);
    uint8_t dac[3];
    // Dividing by 4 fits 0..255 into the DAC's 0..63. The colours compared below stay apart: 246
    // gives 61, 0x3C gives 15 and 0x0C gives 3. The entries are written after the pointer shape,
    // so composing must use the DAC as it is then.
    for (int i = 0; i < 256; ++i) {
        dac[0] = dac[1] = dac[2] = uint8_t(i / 4);
        plat_dac_write(i, 1, dac);
    }
    std::vector<uint32_t> picture(640 * 480);
    plat_core_compose(picture.data(), true);
    auto grey = [](int i) {
        uint32_t v = plat_dac_to_8bit(uint8_t(i / 4));
        return v << 16 | v << 8 | v;
    };
    EXPECT_EQ(picture[200 * 640 + 300], grey(246));
    EXPECT_EQ(picture[200 * 640 + 301], grey(0x3C));
    EXPECT_EQ(picture[200 * 640 + 302], grey(0x0C));
}

}  // namespace
