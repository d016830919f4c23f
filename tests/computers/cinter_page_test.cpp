// A page built from the framework alone, driven by an input script: a
// picture, the logo video stepped by the idle hook, text hot spots with a
// hover highlight, a text field and a button.
#include "tests/computers/cinter_fixture.h"
#include "tests/support/golden.h"
#include "tools/databuild/smk_writer.h"

namespace {

using Page = CinterTest;

// At file level because the idle hook takes no arguments and must still reach the player.
SmackerPlayer logo{};
// The id of the highlighted spot, or -1 for none.
int32_t hovered = -1;

void idle() {
    cinter_video_step(&logo);
}

int32_t entered = 0;
int32_t amount_entered(HotSpot*) {
    ++entered;
    return 0;  // the page goes on
}

// Runs for the text spots and for the leave spot. Comparing the id with hovered keeps the box from
// being drawn again on each pass over the same spot. A call with on = 0 resets the id only; it
// does not erase the box.
int32_t highlight(HotSpot* s) {
    if (s->on && hovered != s->id) {
        hovered = s->id;
        gk_colour(253);
        gk_box(s->left, s->right, s->top, s->bottom);
    } else if (!s->on && hovered != -1) {
        hovered = -1;
    }
    return 0;
}

// A 40-column bar moves 4 columns per frame and starts over after ten: frame 9 covers columns 44
// to 83, frame 10 is back at 8, so it stays within the 96 columns.
std::vector<databuild::SmkFrame> logo_frames() {
    std::vector<databuild::SmkFrame> frames;
    for (int f = 0; f < 16; ++f) {
        databuild::SmkFrame fr;
        fr.pixels.assign(96 * 44, 0);
        for (int y = 4; y < 40; ++y)
            for (int x = 8 + 4 * f % 40; x < 48 + 4 * f % 40; ++x)
                fr.pixels[size_t(y) * 96 + x] = uint8_t(40 + (x + y) % 8);
        // Only the first frame brings a palette; the others leave theirs empty.
        if (f == 0) {
            fr.palette.assign(768, 0);
            for (int i = 0; i < 768; ++i) fr.palette[i] = uint8_t((i * 5) & 63);
        }
        frames.push_back(fr);
    }
    return frames;
}

TEST_F(Page, ScriptedPageReturnsTheButtonWithTheTextTyped) {
    std::vector<uint8_t> back(640 * 480);
    // Sixteen bands of 30 rows, in colours 16 to 31.
    for (int i = 0; i < 640 * 480; ++i) back[i] = uint8_t(16 + (i / 640) / 30);
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 768; ++i) palette[i] = uint8_t((i * 3) & 63);
    entries.push_back({"page.pcx", databuild::pcx_build_8bit(640, 480, back, palette)});
    open_library();
    dir.write("anim/gclogo.smk", databuild::smk_build(96, 44, logo_frames(), 100));

    uint8_t dac[768];
    cinter_bitmap_load_pcx(lib, "page.pcx", &screen_background, dac);
    ASSERT_NE(screen_background.pixels, nullptr);
    gk_dac_write(0, 256, dac);
    cinter_bitmap_blit(&screen_background, 0, 0, 0);
    ASSERT_EQ(cinter_video_open("anim\\gclogo.smk", &logo, 2, 640, 1, 2), 1);
    cinter_state.idle_hook = idle;

    // Registered with an empty rectangle, so it is reached through its flag and not by a hit.
    HotSpot* leave = cinter_hotspot_rect(0, 0, -1, -1, 1, -1, highlight);
    leave->flags |= HOTSPOT_LEAVE;
    gk_colour(15);
    for (int i = 0; i < 3; ++i) {
        const char* names[] = {"LOGISTIX", "ROSTER", "TRADE"};
        HotSpot* s = cinter_hotspot_text_left(100 + 30 * i, 60, names[i], 2, 10 + i, highlight);
        s->flags |= HOTSPOT_HOVER;
    }
    char amount[4] = "";
    gk_colour(127);
    cinter_text_field_add(300, 60, "999", amount, 3, 20, amount_entered);
    cinter_hotspot_rect(400, 500, 430, 600, 0, 33, nullptr);

    // The pointer rests at y 135 on the second text, whose top is near 130 and whose id is 11.
    // Typing then goes to the field, and the click lands on the button without a callback, whose
    // id 33 ends the loop.
    ASSERT_TRUE(
        plat_script_load_text("100 mouse 70 135\n"
                              "+300 type 12\n"
                              "+50 key ENTER\n"
                              "+500 click 550 415\n"));
    EXPECT_EQ(cinter_event_loop(), 33);
    EXPECT_STREQ(amount, "12");
    EXPECT_EQ(entered, 1);
    // Still 11, because the pointer goes from the text straight to the button and the leave spot
    // is not called in between.
    EXPECT_EQ(hovered, 11);
    // The logo has moved on from its first frame, over the picture.
    EXPECT_NE(logo.last_frame_time, 0);
    EXPECT_EQ(at(600, 3), back[3 * 640 + 600]);
    EXPECT_GOLDEN(golden_from_video(), "cinter_page", 0xdcfe6e01u);
    // Cleared before the logo is closed, since the hook steps that player.
    cinter_state.idle_hook = nullptr;
    cinter_video_close(&logo);
    cinter_bitmap_free(&screen_background);
}

}  // namespace
