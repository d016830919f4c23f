// The HUD flight instruments: the flight-path marker and its pitch ladder,
// the tapes, the elevation dial, the jump gauge and the VTOL display, as
// pinned frames at both resolutions and by the pixels that matter.
#include "flight/hud_flight.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/fixed.h"
#include "gfx2d/primitives.h"
#include "gfx2d/text.h"
#include "tests/flight/instrument_world.h"
#include "world/loadout.h"
#include "world/motion.h"

namespace {

// One in fixed point with 30 fraction bits, the scale of the bank's cosine and sine: UNIT beside a
// zero sine is a level craft.
constexpr int32_t UNIT = 0x40000000;

// Adds to InstrumentWorld a second craft to command and the pinning of one picture at both
// resolutions. A test calls interceptor() first and changes the fields of its case afterwards,
// because every call puts the craft back into straight level flight.
class HudFlight : public InstrumentWorld {
   protected:
    // IC-1 commanded in space, facing +x, level, in navigation mode.
    CraftRecord& interceptor() {
        // Flown once (a second fly would link the record into the region
        // twice); each call puts it back in place.
        if (!flown) fly(1, space, {100000, 0, 500000});
        flown = true;
        CraftRecord& ic = craft_table[1];
        // Position and facing are set anew, so a case that moved the craft cannot leak into the
        // next one. The inputs pitch_input, roll_input and throttle_lever are not touched here and
        // keep what a test last gave them.
        object_place_facing(&ic, {100000, 0, 500000}, {101000, 0, 500000});
        ic.region = space;
        ic.target = nullptr;
        ic.lift = 0;
        commanded_craft = &ic;
        ic.weapons_armed = 0;
        ic.elevation = 0;
        ic.cos_bank = UNIT;
        ic.sin_bank = 0;
        ic.velocity = {200000, 0, 0};
        return ic;
    }
    // A frame at each resolution, pinned by its checksum.
    void pinned(const std::string& name, const std::function<void()>& setup,
                const std::function<void()>& draw, uint32_t lowres, uint32_t highres) {
        // The mode comes first because it sets the screen size and the boresight row that setup
        // and draw read when they run. Both callables run twice, so setup must reach the same
        // state each time. On return the 640x480 mode is still in force: a test that goes on with
        // 320x200 pixels has to call mode(0).
        for (int32_t hi : {0, 1}) {
            mode(hi);
            setup();
            const GoldenFrame f = frame_of(draw);
            EXPECT_GOLDEN(f, name + (hi ? "_hires" : "_lowres"), hi ? highres : lowres);
        }
    }
    // GoogleTest builds a new fixture for each test, so this starts false every time and the craft
    // is flown at most once per test.
    bool flown = false;
    // Reads the screen size at the time of the call, so one function serves both resolutions.
    static void whole_view_path() { hud_flight_path(0, 0, screen_width - 1, screen_height - 1); }
};

TEST_F(HudFlight, LevelLadderRungsSitAtTheirElevationRows) {
    for (int32_t hi : {0, 1}) {
        mode(hi);
        CraftRecord& ic = interceptor();
        const int32_t k = hud_colour_index();
        frame_of(whole_view_path);
        const int32_t p = screen_width / 2, bx = screen_width / 2, by = boresight_row;
        const int32_t g = hi ? 20 : 10;
        EXPECT_EQ(ladder_centre_x, bx);
        EXPECT_EQ(ladder_centre_y, by);
        EXPECT_EQ(pixel_at(bx + g + 1, by), k) << "the 0 rung on the boresight row";
        for (int32_t n : {-30, -10, 10, 30}) {
            // 182 is about one degree at 65536 units to the turn. With 320 columns, 10 degrees
            // give 10 * 182 * 320 / 19656 = 29 rows and 30 degrees give 88, so the rungs lie at
            // rows 71 and 129, 12 and 188. Division truncates toward zero, which keeps the rungs
            // above and below the boresight at equal distances.
            const int32_t row = by + n * 182 * 2 * p / 19656;
            EXPECT_EQ(pixel_at(bx + g, row), k) << "rung " << n << " mode " << hi;
            // The empty row below shows that the rung is one pixel thick at this column and ends
            // exactly on the computed row.
            EXPECT_EQ(pixel_at(bx + g, row + 1), DRAW_BACKGROUND) << "rung " << n;
        }
        (void)ic;
    }
}

// The marker's place is worked out again here, apart from the drawing code. Three pixels then tell
// its parts apart: 4 above the centre for the circle, 7 to the right for a wing and 6 above for
// the stroke on top.
TEST_F(HudFlight, MarkerCases) {
    struct Case {
        const char* name;
        Vec3 velocity;
        bool circle, wings;
        bool ladder_on_boresight;
    } cases[] = {
        {"straight backward", {-200000, 0, 0}, false, true, true},
        {"across the view", {0, 200000, 0}, false, false, true},
        {"forward", {200000, 0, 0}, true, true, true},
        {"forward and up", {200000, 0, 40000}, true, true, false},
    };
    for (const Case& c : cases) {
        CraftRecord& ic = interceptor();
        ic.velocity = c.velocity;
        frame_of(whole_view_path);
        Vec3 in_frame;
        // The transposed matrix turns the world velocity into the craft's own axes, with x forward
        // and z up, which the projection below needs.
        mat_mul_vec_transposed(in_frame, c.velocity.x, c.velocity.y, c.velocity.z, ic.orientation);
        const Vec3 v = vec3_unit30(in_frame);
        int32_t mx = 160, my = 100;
        // Near zero forward speed the quotient would run away or divide by zero, so the screen
        // centre stands in for a marker that is not drawn. Otherwise half the width is the
        // projection distance: (200000, 0, 40000) has z / x = 0.2 and lands about 32 rows above
        // row 100, which is why that case moves the ladder.
        if (v.x > 32 || v.x < -32) {
            mx = 160 + int32_t(int64_t(160) * v.y / v.x);
            my = 100 + int32_t(int64_t(160) * -v.z / v.x);
        }
        const int32_t k = hud_colour_index();
        // Comparing the comparison with the flag checks a part that must be missing as strictly as
        // one that must be there.
        EXPECT_EQ(pixel_at(mx, my - 4) == k, c.circle) << c.name;
        EXPECT_EQ(pixel_at(mx + 7, my) == k, c.wings) << c.name;
        EXPECT_EQ(pixel_at(mx, my - 6) == k, c.wings) << c.name;
        EXPECT_EQ(ladder_centre_x == 160 && ladder_centre_y == 100, c.ladder_on_boresight)
            << c.name;
    }
    // A marker outside the caller's clip is drawn clipped away and the
    // ladder turns about the boresight.
    CraftRecord& ic = interceptor();
    // Sinking at 0.3 of the forward speed puts the marker near row 100 + 48 = 148, beyond the
    // clip's last row 120 by more than its own size.
    ic.velocity = {200000, 0, -60000};
    // frame_of clears the pixels but leaves clip_rect alone, so the clip holds during the draw and
    // must be reset before the next one.
    clip_rect = ClipRect{0, 319, 0, 120};
    frame_of(whole_view_path);
    clip_reset();
    EXPECT_EQ(ladder_centre_y, 100);
    // Level and facing +x, the craft has its own axes along the world's, so the velocity needs no
    // turning here.
    const Vec3 v = vec3_unit30(ic.velocity);
    const int32_t my = 100 + int32_t(int64_t(160) * -v.z / v.x);
    ASSERT_GT(my, 130);
    EXPECT_EQ(pixel_at(160, my - 4), DRAW_BACKGROUND) << "the marker was clipped away";
    EXPECT_EQ(pixel_at(167, my), DRAW_BACKGROUND);
}

TEST_F(HudFlight, PinnedFlightPathFrames) {
    pinned(
        "hud_path_backward",
        [&] {
            // Backward flight keeps its marker: by the quotient in MarkerCases it lies 160 * 30000
            // / 200000 = 24 columns left of the middle at 320x200.
            interceptor().velocity = {-200000, 30000, 0};
        },
        whole_view_path, 0x66deafe8u, 0xd19b2f3au);
    pinned(
        "hud_path_across",
        [&] {
            interceptor().velocity = {0, 200000, 0};
        },
        whole_view_path, 0xa4f79941u, 0x6303853cu);
    // Both checksums equal those of hud_path_across: a marker clipped away must leave the same
    // picture as no marker, with the whole ladder about the boresight.
    pinned(
        "hud_path_clipped",
        [&] {
            interceptor().velocity = {200000, 0, -60000};
        },
        [] {
            clip_rect = ClipRect{0, screen_width - 1, 0, screen_height / 2 + 20};
            whole_view_path();
            clip_reset();
        },
        0xa4f79941u, 0x6303853cu);
    pinned(
        "hud_path_bank30",
        [&] {
            CraftRecord& ic = interceptor();
            int32_t c, s;
            // 0x1555 out of 0x10000 is 30 degrees, and the last argument asks for 30 fraction
            // bits, the scale of UNIT.
            fix_sincos(c, s, 0x1555, 30);
            ic.cos_bank = c;
            ic.sin_bank = s;
            ic.elevation = 1500;
        },
        whole_view_path, 0xa9fa1ea1u, 0x51a19d4au);
    pinned(
        "hud_path_aim",
        [&] {
            CraftRecord& s = ship();
            commanded_craft = &s;
            s.alt_control_mode = 1;
            s.velocity = {200000, 0, 0};
            // Starting from the identity keeps the second resolution's setup from adding to the
            // first, so the aim is turned by 0x0400, about 5.6 degrees, in both frames.
            matrix_identity(s.aiming);
            mat_rotate_z(s.aiming, 0x0400);
        },
        whole_view_path, 0x896c9208u, 0x56c2d925u);
}

// The sound belongs to a rise of the reading, not to its level, so it depends on the frame before.
// The fixture's TearDown zeroes gun_ready_last, which keeps one test's risen state out of the
// next.
TEST_F(HudFlight, GunReadySoundOncePerRiseForTheCapitalShipInAltControl) {
    CraftRecord& s = ship();
    s.velocity = {200000, 0, 0};
    s.alt_control_mode = 1;
    s.gun_power = 5;
    s.reactor_online = 1;
    p->power_allocation[7] = 5;
    s.second_reserve = 30000;
    s.gun_charge = 0;
    // Taken before any frame, this is the reading that gun_ready_last must hold at the end. Were
    // it zero, no rise could happen and the sound checks would mean nothing.
    const int32_t ready = craft_jump_range(&s);
    ASSERT_NE(ready, 0) << "the guns can fire";
    // The first frame sees the rise and the second an unchanged reading, so two frames make one
    // sound.
    frame_of(whole_view_path);
    frame_of(whole_view_path);
    EXPECT_EQ(cockpit_sounds_heard, (std::vector<std::string>{"play BAT29.WAV - 7fff7fff"}));
    s.gun_power = 0;  // the guns cannot fire: the energy falls to 0
    frame_of(whole_view_path);
    s.gun_power = 5;
    frame_of(whole_view_path);
    EXPECT_EQ(cockpit_sounds_heard.size(), 2u) << "played again after the next rise";
    s.alt_control_mode = 0;
    s.gun_power = 0;
    frame_of(whole_view_path);
    s.gun_power = 5;
    frame_of(whole_view_path);
    EXPECT_EQ(cockpit_sounds_heard.size(), 2u) << "not without alt control";
    EXPECT_EQ(gun_ready_last, ready);
}

TEST_F(HudFlight, AltitudeTape) {
    // Only on a planet surface.
    CraftRecord& ic = interceptor();
    frame_of([] { hud_altitude_tape(260, 100, 60); });
    EXPECT_TRUE(drawn_pixels().empty());
    pinned(
        "hud_altitude",
        [&] {
            CraftRecord& c = interceptor();
            c.region = surface;
            // Nine position units make one unit of altitude.
            c.position.z = 9 * 23450;
            c.velocity = {200000, 0, -90000};
        },
        [] { hud_altitude_tape(screen_width - 60, screen_height / 2, 60 << hires); }, 0xa9122843u,
        0xe809b40du);
    // Below the ground: hatches and no labels below zero, and the spine stops
    // at the lowest non-negative tick.
    pinned(
        "hud_altitude_below_zero",
        [&] {
            CraftRecord& c = interceptor();
            c.region = surface;
            c.position.z = -9 * 4000;
        },
        [] { hud_altitude_tape(screen_width - 60, screen_height / 2, 60 << hires); }, 0x4566d9eeu,
        0x7781f534u);
    // Altitude 10000: the zero mark 20 pixels below the readout; the spine
    // stops there and hatches run on below.
    mode(0);
    ic.region = surface;
    // The tape counts from the craft's clearance, or from its radius when the type gives none, so
    // this amount is added to z to make the readout exactly 10000.
    int32_t clearance = ic.type->clearance >> 5;
    if (clearance == 0) clearance = ic.radius;
    ic.position.z = clearance + 9 * 10000;
    // Worked from left to right: 90000 / 1500 = 60, times 32000 = 1920000. Multiplying before
    // dividing would exceed 32 bits.
    ic.velocity = {0, 0, 9 * 10000 / 1500 * 32000};  // 10000 higher in 1.5 s
    frame_of([] { hud_altitude_tape(200, 100, 60); });
    const int32_t Xt = 200 + 11 + 4, k = hud_colour_index();
    // The negative remainder is one unit short: the ticks sit a pixel high.
    EXPECT_EQ(pixel_at(Xt - 3, 119), k) << "the zero tick";
    EXPECT_EQ(pixel_at(Xt, 119), k);
    EXPECT_EQ(pixel_at(Xt, 120), DRAW_BACKGROUND) << "the spine stops there";
    EXPECT_EQ(pixel_at(Xt - 1, 122), k) << "a hatch stroke below";
    EXPECT_EQ(pixel_at(Xt, 40), k) << "the spine from the top";
    // The predictor marks where the ground will be in 1.5 seconds: 10000 now and 10000 climbed,
    // with the clearance left in. At 2 pixels per 1000 that is 40 rows below the readout, or
    // slightly more.
    const int32_t ahead = (clearance + 9 * 20000) / 9;
    EXPECT_EQ(pixel_at(Xt + 1, 100 + ahead * 2 / 1000), k) << "the ground predictor";
}

TEST_F(HudFlight, SpeedTapeBlinksFastOrBackward) {
    struct Case {
        int32_t forward;
        bool blinks;
    } cases[] = {{50000000, false}, {-50000000, true}, {120000000, true}, {99999000, false}};
    // Each speed is drawn in both blink phases: equal frames mean a steady readout, different ones
    // a blinking one. The limit for fast lies above 99999000 and below 120000000.
    for (const Case& c : cases) {
        CraftRecord& ic = interceptor();
        ic.velocity = {c.forward, 0, 0};
        blink_on = 0;
        const GoldenFrame steady = frame_of([] { hud_speed_tape(60, 100, 60); });
        blink_on = 1;
        const GoldenFrame blinking = frame_of([] { hud_speed_tape(60, 100, 60); });
        EXPECT_EQ(steady.pixels != blinking.pixels, c.blinks) << c.forward;
        // The box is what goes.
        EXPECT_EQ(pixel_at(60 + 11 + 1, 100) == hud_colour_index(), !c.blinks) << c.forward;
    }
    blink_on = 0;
    pinned(
        "hud_speed",
        [&] {
            CraftRecord& ic = interceptor();
            ic.velocity = {1234000, 0, 0};
            ic.demanded_speed = 2000000;
        },
        [] { hud_speed_tape(60, screen_height / 2, 60 << hires); }, 0x598428f2u, 0x2e1e1bc1u);
}

TEST_F(HudFlight, HeadingTape) {
    // 359.6 degrees reads 0, and the first label to the right is 10.
    interceptor();
    // Out of 65536 to the turn; rounded to whole degrees it gives 360, which has to wrap to 0.
    const int32_t angle = 65463;
    const int32_t k = hud_colour_index();
    const GoldenFrame got = frame_of([&] { hud_heading_tape(160, 20, 96, angle); });
    // The label is drawn alone over a cleared buffer; the tape's picture survives in got, which
    // holds its own copy of the pixels.
    std::memset(back_buffer, DRAW_BACKGROUND, BACK_BUFFER_SIZE);
    draw_text("0", 160, 20, TEXT_CENTRE_X, 0, k);
    EXPECT_EQ(pixel_at(160, 21), got.pixels[21 * 320 + 160]);
    pinned(
        "hud_heading_359_6", [&] { interceptor(); },
        [&] { hud_heading_tape(screen_width / 2, 20, 96 << hires, angle); }, 0x2408abf2u,
        0xfe51f158u);
    // A target straight behind pins the caret at one end and blinks it.
    pinned(
        "hud_heading_target_behind",
        [&] {
            CraftRecord& ic = interceptor();
            // The object lies 500000 behind the craft and 10 to one side, so its bearing is almost
            // exactly half a turn, far past either end of the tape.
            DynObject* o = object(space, databuild::SAMPLE_RAIDER, {100000 - 500000, 10, 500000});
            ic.target = o;
        },
        [&] { hud_heading_tape(screen_width / 2, 20, 96 << hires, 0); }, 0x8c5b28f9u, 0xeddf36e6u);
    mode(0);
    CraftRecord& ic = interceptor();
    ic.target = object(space, databuild::SAMPLE_RAIDER, {100000 - 500000, 10, 500000});
    // The hidden phase is drawn first so that the shown caret is what the back buffer holds for
    // the pixel check, which accepts either end.
    blink_on = 1;
    const GoldenFrame hidden = frame_of([] { hud_heading_tape(160, 20, 96, 0); });
    blink_on = 0;
    const GoldenFrame shown = frame_of([] { hud_heading_tape(160, 20, 96, 0); });
    EXPECT_NE(hidden.pixels, shown.pixels);
    const int32_t Y = 20 + 4 + 5;
    EXPECT_EQ(pixel_at(160 + 96, Y) == k || pixel_at(160 - 96, Y) == k, true) << "pinned at an end";
}

TEST_F(HudFlight, ElevationDial) {
    pinned(
        "hud_elevation_dial", [&] { interceptor(); },
        [] { hud_elevation_dial(20, 72 << hires, 0x0800); }, 0x73e9b60fu, 0x78d11b5du);
}

TEST_F(HudFlight, JumpGaugePips) {
    struct Case {
        int32_t counter;
        int32_t divisor;
        int outlines;
    } cases[] = {{-1, 4000, 10}, {0, 4000, 0}, {2000, 4000, 5}, {3000, 0, 0}};
    for (int32_t hi : {0, 1}) {
        mode(hi);
        CraftRecord& s = ship();
        commanded_craft = &s;
        // The cooldown belongs to the type record, so it is put back before the pinned frame reads
        // it.
        const int32_t saved = s.type->jump_cooldown;
        for (const Case& c : cases) {
            s.type->jump_cooldown = c.divisor;
            // A counter of -1 stands for more time left than the full cooldown, 5500 of 4000: the
            // gauge must stop at ten outlines. Half left gives five, and a divisor of 0 must show
            // every pip filled instead of dividing.
            s.jump_cooldown = c.counter < 0 ? c.divisor + 1500 : c.counter;
            frame_of([] { hud_jump_gauge(100, 50, 190, 50); });
            int outlines = 0;
            for (int i = 0; i < 10; ++i)
                outlines += pixel_at(100 + 10 * i, 50) == DRAW_BACKGROUND;  // the pip's centre
            EXPECT_EQ(outlines, c.outlines) << c.counter << "/" << c.divisor << " mode " << hi;
        }
        s.type->jump_cooldown = saved;
    }
    pinned(
        "hud_jump_gauge",
        [&] {
            commanded_craft = &ship();
            ship().jump_cooldown = ship().type->jump_cooldown * 3 / 10;
        },
        [] { hud_jump_gauge(100, 50, 190, 60); }, 0x046f311fu, 0x8d3ef448u);
    // Nothing for another craft in tactical mode.
    CraftRecord& ic = interceptor();
    // Set after interceptor(), which would switch the craft back to navigation mode.
    ic.weapons_armed = 1;
    frame_of([] { hud_jump_gauge(100, 50, 190, 50); });
    EXPECT_TRUE(drawn_pixels().empty());
}

TEST_F(HudFlight, VtolCaretsPinAndBlink) {
    CraftRecord& ic = interceptor();
    frame_of([] { hud_vtol_display(100, 200, 50, 150); });
    EXPECT_TRUE(drawn_pixels().empty()) << "only in vertical flight";
    pinned(
        "hud_vtol",
        [&] {
            CraftRecord& c = interceptor();
            c.lift = 1;
            c.pitch_input = 250;
            c.roll_input = -100;
            c.throttle_lever = 400;
            c.command_vec = {0, 0, 0};
            c.velocity = {30000, 100000, -90000};
        },
        [] { hud_vtol_display(100, 200, 50, 150); }, 0x56c81e17u, 0x14c9aad8u);
    // The 640x480 mode is still on after pinned, but the display takes plain pixels, so the
    // frame's edges stay at 100, 200, 50 and 150. roll_input and throttle_lever keep the values of
    // the pinned setup.
    ic.lift = 1;
    ic.velocity = {0, 0, 0};
    ic.command_vec = {0, 0, 0};
    ic.pitch_input = 2000;  // far past the frame's top
    frame_parity = 0;
    const GoldenFrame shown = frame_of([] { hud_vtol_display(100, 200, 50, 150); });
    const int32_t k = hud_colour_index();
    EXPECT_EQ(pixel_at(203, 50), k) << "pinned at the top";
    // The odd frame drops a pinned caret and keeps the others, so the pilot can tell a limit from
    // a reading.
    frame_parity = 1;
    frame_of([] { hud_vtol_display(100, 200, 50, 150); });
    EXPECT_EQ(pixel_at(203, 50), DRAW_BACKGROUND) << "and blinking";
    EXPECT_EQ(pixel_at(101, 99), k) << "an in-range caret stays";
    (void)shown;
}

}  // namespace
