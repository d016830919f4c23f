// The seat overlays: what each variant asks of the instruments and the
// displays, and what its panel draws itself.
#include <gtest/gtest.h>

#include "flight/menu.h"
#include "platform/testsupport.h"

#include <cstring>

#include "core/random.h"
#include "flight/craft_cockpits.h"
#include "gfx2d/primitives.h"
#include "gfx2d/text.h"
#include "tests/flight/cockpit_fixture.h"
#include "tests/support/golden.h"
#include "world/objtypes.h"

namespace {

// 0x2345 is 9029, which fits a signed 16-bit heading, so the cast in SetUp keeps the value and the
// heading tape's recorded call ends in ",9029)".
constexpr int32_t H = 0x2345;

// Each test puts a craft in command, draws overlays with frame() and then reads what the seat left
// behind: the recorded instrument calls, the pixels in the back buffer, and the globals
// panel_offset_y and view_rectangle.
class Seats : public CockpitWorld {
   protected:
    void SetUp() override {
        CockpitWorld::SetUp();
        // The three craft start alike, so differences between the expected lists come from the
        // seats. The shuttle is armed too, although its lists hold no seeker and no weapon
        // readout. Switches and focus start at 0, so a display call in an untouched case is the
        // panel's own doing.
        for (int n : {CRAFT_IC1, CRAFT_SC1, CRAFT_ATV1}) {
            CraftRecord& c = fly(n, space, {5000 + n * 100, 0, 0});
            c.heading = int16_t(H);
            c.hud_colour = 3;  // colour 10
            c.weapons_armed = 1;
            c.tacscan_on = c.nid_on = c.cvd_on = 0;
            c.display_focus = 0;
        }
        // Full integrity is what makes the damage lights' quality 100 in the expected lists; the
        // threshold test lowers component 10 afterwards.
        for (auto& k : p->interceptors[0].components) k.integrity = 100;
    }
    // The seats take only a matrix and find their craft through commanded_craft, so this has to
    // run before frame(). The reference is the table entry itself: what a test writes through it
    // shows in the next frame.
    CraftRecord& craft(int n) {
        commanded_craft = &craft_table[n];
        return craft_table[n];
    }
    // One overlay frame of the seat at the resolution and crew view.
    void frame(void (*seat)(const Matrix34&), int32_t mode, int32_t crew) {
        // Mode 1 is 640x480 and mode 0 is 320x200.
        draw_setup(mode);
        crew_view = crew;
        // Emptied just before the seat runs, so calls() holds one frame only and a test may draw
        // several frames in a row.
        cockpit_calls.clear();
        seat(m);
    }
    static std::string h() { return std::to_string(H); }
};

// ---- The interceptor's two seats -----------------------------------------------------------

TEST_F(Seats, InterceptorSeatsAskTheirInstrumentsAndDisplays) {
    craft(CRAFT_IC1);
    // The tail shared by the target readouts: 10 is the colour that hud_colour 3 gives, and null
    // is the last argument as recorded.
    const std::string readout = ",10,null)";
    // The view lists x0, x1, y0, y1. In the pilot's crew view at 640x480 the offset of 140 moves
    // the view's rows from 30-193 to 170-333 and the target readout from 180 to 320, while the
    // tapes and the flight path keep their coordinates.
    struct Case {
        void (*seat)(const Matrix34&);
        int32_t mode, crew;
        int32_t offset;
        ViewRectangle view;
        std::vector<std::string> calls;
    };
    // In the crew view at 640x480 the two seats differ only in the VTOL box, 244-396 against
    // 249-391, and at 320x200 their lists are identical. With the switches off, only the 640x480
    // panel view asks for displays, the missile scope and the damage lights; the rear panel adds
    // the NID and the target filter.
    const Case cases[] = {
        {hud_interceptor_fwd, 1, 0, 0, {220, 420, 30, 193},
         {"target_pointer_draw(30,200,10,440,193,m)", "hud_flight_path(241,22,402,199)",
          "missile_seeker_draw(320,107,70)", "autopilot_tunnel_draw(m)",
          "hud_heading_tape(320,10,100," + h() + ")", "hud_altitude_tape(420,100,80)",
          "hud_speed_tape(220,100,80)", "hud_vtol_display(244,396,30,185)",
          "weapon_status_readout(240,193,376,209,296,209)", "hud_jump_gauge(268,203,374,203)",
          "target_readout_draw(394,180,2,394,192,2" + readout, "tacscan_draw(95,239,323,424,m)",
          "cvd_draw(394,538,323,424)", "missile_scope_draw(292,340,330,376,m)",
          "interceptor_damage_lights(314,411,100)"}},
        {hud_interceptor_fwd, 1, 1, 140, {220, 420, 170, 333},
         {"target_pointer_draw(30,200,10,440,193,m)", "hud_flight_path(241,22,402,199)",
          "missile_seeker_draw(320,107,70)", "autopilot_tunnel_draw(m)",
          "hud_heading_tape(320,10,100," + h() + ")", "hud_altitude_tape(420,100,80)",
          "hud_speed_tape(220,100,80)", "hud_vtol_display(244,396,30,185)",
          "weapon_status_readout(240,193,376,209,296,209)", "hud_jump_gauge(268,203,374,203)",
          "target_readout_draw(394,320,2,394,332,2" + readout}},
        {hud_interceptor_fwd, 0, 0, 58, {85, 235, 60, 137},
         {"target_pointer_draw(20,85,4,235,79,m)", "hud_flight_path(116,15,204,79)",
          "missile_seeker_draw(160,45,30)", "autopilot_tunnel_draw(m)",
          "hud_heading_tape(160,5,50," + h() + ")", "hud_altitude_tape(219,42,32)",
          "hud_speed_tape(101,42,30)", "hud_vtol_display(120,200,17,76)",
          "weapon_status_readout(115,79,188,85,145,85)", "hud_jump_gauge(133,83,187,83)",
          "target_readout_draw(196,130,2,196,136,2" + readout}},
        {hud_interceptor_rear, 1, 0, 0, {245, 395, 30, 193},
         {"target_pointer_draw(30,225,10,415,193,m)", "hud_flight_path(266,22,377,199)",
          "missile_seeker_draw(320,107,60)", "autopilot_tunnel_draw(m)",
          "hud_heading_tape(320,10,85," + h() + ")", "hud_altitude_tape(395,100,80)",
          "hud_speed_tape(245,100,80)", "hud_vtol_display(270,370,55,160)",
          "weapon_status_readout(265,193,376,209,296,209)", "hud_jump_gauge(268,203,374,203)",
          "target_readout_draw(369,180,2,369,192,2" + readout, "tacscan_draw(213,418,318,437,m)",
          "hud_target_filter_draw(213,417,233,295)", "nid_draw(58,184,349,441,m)",
          "cvd_draw(444,570,350,442)", "missile_scope_draw(446,496,248,298,m)",
          "interceptor_damage_lights(163,263,100)"}},
        {hud_interceptor_rear, 1, 1, 140, {220, 420, 170, 333},
         {"target_pointer_draw(30,200,10,440,193,m)", "hud_flight_path(241,22,402,199)",
          "missile_seeker_draw(320,107,70)", "autopilot_tunnel_draw(m)",
          "hud_heading_tape(320,10,100," + h() + ")", "hud_altitude_tape(420,100,80)",
          "hud_speed_tape(220,100,80)", "hud_vtol_display(249,391,30,185)",
          "weapon_status_readout(240,193,376,209,296,209)", "hud_jump_gauge(268,203,374,203)",
          "target_readout_draw(394,320,2,394,332,2" + readout}},
        {hud_interceptor_rear, 0, 1, 58, {85, 235, 60, 137},
         {"target_pointer_draw(20,85,4,235,79,m)", "hud_flight_path(116,15,204,79)",
          "missile_seeker_draw(160,45,30)", "autopilot_tunnel_draw(m)",
          "hud_heading_tape(160,5,50," + h() + ")", "hud_altitude_tape(219,42,32)",
          "hud_speed_tape(101,42,30)", "hud_vtol_display(120,200,17,76)",
          "weapon_status_readout(115,79,188,85,145,85)", "hud_jump_gauge(133,83,187,83)",
          "target_readout_draw(196,130,2,196,136,2" + readout}},
    };
    for (const Case& c : cases) {
        frame(c.seat, c.mode, c.crew);
        // The lists are compared whole and in order, so an added, dropped or reordered call fails.
        // The order matters on the screen as well, where a later draw covers an earlier one.
        EXPECT_EQ(calls(), c.calls) << c.mode << "/" << c.crew;
        EXPECT_EQ(panel_offset_y, c.offset);
        EXPECT_EQ(view_rectangle.x0, c.view.x0);
        EXPECT_EQ(view_rectangle.x1, c.view.x1);
        EXPECT_EQ(view_rectangle.y0, c.view.y0);
        EXPECT_EQ(view_rectangle.y1, c.view.y1);
    }
    // Without tactical mode there is no seeker.
    craft_table[CRAFT_IC1].weapons_armed = 0;
    // The cases above ran with weapons_armed at 1 and each had its seeker, so clearing that one
    // field is what removes it here.
    frame(hud_interceptor_fwd, 1, 0);
    EXPECT_TRUE(calls({"missile_seeker"}).empty());
}

TEST_F(Seats, InterceptorDisplaysByVariantSwitchAndFocus) {
    CraftRecord& c = craft(CRAFT_IC1);
    struct Case {
        void (*seat)(const Matrix34&);
        int32_t mode, crew;
        uint8_t tacscan, nid, cvd, focus;
        std::vector<std::string> calls;
    };
    // Where the NID shares the TACSCAN's box it is drawn second and so covers it. In the pilot's
    // crew view with both switched on, focus 0 shows the TACSCAN alone and focus 1 adds the NID.
    // The rear crew view has separate boxes, columns 90-215, 222-419 and 426-551, so all three
    // displays appear at focus 0.
    const Case cases[] = {
        // The panel draws the TACSCAN and the CVD whatever the switches, the
        // NID over the TACSCAN while the focus is off the TACSCAN.
        {hud_interceptor_fwd, 1, 0, 0, 0, 0, 1,
         {"tacscan_draw(95,239,323,424,m)", "nid_draw(95,239,323,424,m)", "cvd_draw(394,538,323,424)"}},
        {hud_interceptor_fwd, 1, 0, 0, 0, 0, 2,
         {"tacscan_draw(95,239,323,424,m)", "nid_draw(95,239,323,424,m)", "cvd_draw(394,538,323,424)"}},
        // The crew and low variants follow the switches.
        {hud_interceptor_fwd, 1, 1, 0, 0, 0, 0, {}},
        {hud_interceptor_fwd, 1, 1, 1, 1, 1, 0,
         {"tacscan_draw(9,144,360,463,m)", "cvd_draw(496,631,360,463)"}},
        {hud_interceptor_fwd, 1, 1, 1, 1, 0, 1,
         {"tacscan_draw(9,144,360,463,m)", "nid_draw(9,144,360,463,m)"}},
        {hud_interceptor_fwd, 0, 0, 0, 1, 0, 0, {"nid_draw(5,72,140,187,m)"}},
        {hud_interceptor_rear, 1, 1, 1, 1, 1, 0,
         {"tacscan_draw(222,419,350,463,m)", "nid_draw(90,215,346,463,m)", "cvd_draw(426,551,346,463)"}},
        {hud_interceptor_rear, 0, 0, 0, 0, 1, 0, {"cvd_draw(241,303,129,187)"}},
    };
    for (const Case& k : cases) {
        // All four settings are written for each case, so nothing carries over from the case
        // before.
        c.tacscan_on = k.tacscan;
        c.nid_on = k.nid;
        c.cvd_on = k.cvd;
        c.display_focus = k.focus;
        frame(k.seat, k.mode, k.crew);
        EXPECT_EQ(calls({"tacscan", "nid", "cvd"}), k.calls)
            << k.mode << "/" << k.crew << " " << int(k.tacscan) << int(k.nid) << int(k.cvd)
            << int(k.focus);
    }
}

TEST_F(Seats, DamageLightQualityAgainstTheSeededThreshold) {
    craft(CRAFT_IC1);
    // With a non-negative draw the threshold lies between 10 and 24. So 9 ends as 0 under any
    // seed, while 24 and 25 pass under any seed, 24 because the comparison is strictly below. Only
    // 17 depends on the seed.
    for (int8_t q : {int8_t(9), int8_t(17), int8_t(24), int8_t(25)})
        for (uint32_t seed : {1u, 2u, 77u, 1234u}) {
            // The other components keep their 100, so the expected number can only come from
            // component 10.
            p->interceptors[0].components[10].integrity = q;
            game_srand(seed);
            // The test makes the seat's own draw in advance, from the same seed, to learn which
            // threshold the seat will use.
            const int32_t threshold = game_rand() % 15 + 10;
            const int32_t quality = q < threshold ? 0 : q;
            // The seat's draw, then one per light (15 at 640x480) for a
            // reading quality of 1 to 89.
            for (int i = 0; quality > 0 && quality < 90 && i < 15; ++i) game_rand();
            // The generator's state counts the draws: one when the quality falls to 0, sixteen
            // when 17 passes, which is the seat's one and fifteen for the lights. A missing or
            // extra draw shows here even if the recorded call is right.
            const uint32_t after = game_rand_state();
            // Seeding again puts the seat at the same starting point, so its first draw gives the
            // threshold worked out above.
            game_srand(seed);
            frame(hud_interceptor_fwd, 1, 0);
            EXPECT_EQ(game_rand_state(), after) << "the seat's draw and the lights'";
            const std::string expected =
                "interceptor_damage_lights(314,411," + std::to_string(quality) + ")";
            EXPECT_EQ(calls({"interceptor_damage_lights"}), std::vector<std::string>{expected})
                << int(q) << " seed " << seed;
        }
}

TEST_F(Seats, CapitalShipInThePilotsSeatReadsNoInterceptorRecord) {
    // SetUp gave the interceptor's components an integrity of 100, so a quality of 0 shows that
    // the record was not used for the ship.
    commanded_craft = &ship();
    frame(hud_interceptor_fwd, 1, 0);
    EXPECT_EQ(calls({"interceptor_damage_lights"}),
              std::vector<std::string>{"interceptor_damage_lights(314,411,0)"});
    // Nothing is compared after these three frames; the test is that the overlays run to their end
    // with a capital ship in command.
    frame(hud_interceptor_rear, 1, 0);
    frame(hud_atv, 1, 0);
    frame(hud_shuttle, 1, 0);
}

// ---- Readout colours ---------------------------------------------------------------------------

TEST_F(Seats, ReadoutColoursAndTheirBlink) {
    // Below 20 the colour is 79, from 20 to 64 it is 95, and from 65 it is 10; the samples sit on
    // both sides of each limit. With blink_on set only the lowest band changes, to 0.
    const struct {
        int32_t v, colour, blinking;
    } percent[] = {{0, 79, 0}, {19, 79, 0}, {20, 95, 95}, {64, 95, 95}, {65, 10, 10}, {100, 10, 10}};
    for (const auto& c : percent) {
        blink_on = 0;
        EXPECT_EQ(percent_readout_colour(c.v), c.colour) << c.v;
        blink_on = 1;
        EXPECT_EQ(percent_readout_colour(c.v), c.blinking) << c.v;
    }
    blink_on = 0;
    // The limits here are 15 and 90 instead of 20 and 65, so a value of 15 reads 95 as a condition
    // but 79 as a percentage.
    const struct {
        int32_t v, colour;
    } condition[] = {{14, 79}, {15, 95}, {89, 95}, {90, 10}};
    for (const auto& c : condition) EXPECT_EQ(condition_readout_colour(c.v), c.colour) << c.v;

    // The pilot's reactor readout r = 100 x energy / 32768 in its box.
    CraftRecord& c = craft(CRAFT_IC1);
    // The division drops the fraction, and each energy is the smallest that reaches its r: 622600
    // / 32768 gives 19, where 6225 would still give 18. In the same way 6554 and 21300 are the
    // first to reach the limits 20 and 65.
    const struct {
        int32_t energy, r, colour;
    } r_cases[] = {{6226, 19, 79}, {6554, 20, 95}, {21300, 65, 10}};
    for (const auto& k : r_cases) {
        c.energy_reserve = k.energy;
        frame(hud_interceptor_fwd, 1, 0);
        const std::set<int> box = colours_in(4, 417, 26, 425);
        EXPECT_TRUE(has(box, k.colour)) << k.r;
        // The set has to match exactly, so a stray pixel of a third colour in the box fails too.
        EXPECT_EQ(box, (std::set<int>{0, k.colour})) << k.r;
    }
    blink_on = 1;
    c.energy_reserve = 6226;
    frame(hud_interceptor_fwd, 1, 0);
    EXPECT_EQ(colours_in(4, 417, 26, 425), std::set<int>{0});  // invisible on black
    // blink_on is a global that the readouts consult, so it goes back to the steady phase.
    blink_on = 0;
}

TEST_F(Seats, ShuttleWithoutShieldCapacityOrArmourMaximumShowsNought) {
    CraftRecord& c = craft(CRAFT_SC1);
    // Both maxima are 0 while the current values are not, so no percentage can be had by dividing.
    // The readouts are expected to show 000 in 79, the colour of the band below 20.
    c.shield_max = 0;
    c.shields = 50;
    c.shield_setting = 2;
    c.hull_max = 0;
    c.hull = 40;
    frame(hud_shuttle, 1, 0);
    // Both corners are included: the first box is 75 by 9 pixels, or 675 bytes. It copies what
    // row_table holds at the time of the call.
    auto box = [](int x0, int y0, int x1, int y1) {
        std::vector<uint8_t> out;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) out.push_back(row_table[y][x]);
        return out;
    };
    // The copies have to be taken now, because the reference is drawn into the same places of the
    // same buffer.
    const std::vector<uint8_t> s = box(528, 20, 602, 28), a = box(608, 20, 629, 28);
    draw_setup(1);
    // Filling the whole box before the text makes the comparison cover the empty part beside the
    // digits as well.
    fill_rect(528, 20, 602, 28, 0, 0);
    draw_text("000", 528, 20, 0, 0, 79);
    fill_rect(608, 20, 629, 28, 0, 0);
    draw_text("000", 608, 20, 0, 0, 79);
    EXPECT_EQ(s, box(528, 20, 602, 28));
    EXPECT_EQ(a, box(608, 20, 629, 28));
}

// ---- The turret seat, the shuttle and the ATV ----------------------------------------------

TEST_F(Seats, TurretSeatIsTheWholeScreenWithThreeLamps) {
    CraftRecord& s = ship();
    commanded_craft = &s;
    // The rest relies on exactly one turret: camera seat 1 then uses turrets[0], and seat 2 has
    // none.
    ASSERT_EQ(s.type->turret_count, 1);
    s.camera_seat = 1;
    s.incoming_fire = 1;
    frame(hud_turret, 1, 0);
    EXPECT_EQ(calls(), std::vector<std::string>{"turret_sight_draw(m,turret)"});
    EXPECT_EQ(view_rectangle.x1, 639);
    EXPECT_EQ(view_rectangle.y1, 479);
    // Each sample box holds a single colour, so it lies wholly inside its lamp. With incoming_fire
    // set, the first lamp reads 4 and the other two 67.
    EXPECT_EQ(colours_in(283, 376, 297, 382), std::set<int>{4});
    EXPECT_EQ(colours_in(313, 376, 326, 382), std::set<int>{67});
    EXPECT_EQ(colours_in(344, 376, 357, 382), std::set<int>{67});
    // In 320x200 the turret's condition bar under the lamps.
    s.turrets[0].recharge_timer = s.type->tgcharge / 2;
    frame(hud_turret, 0, 0);
    EXPECT_EQ(colours_in(138, 154, 148, 158), std::set<int>{4});
    EXPECT_GOLDEN(golden_from_back_buffer(), "turret_seat_lores", 0x498b42e2u);
    // A seat without a turret of the type draws no sight and no bar.
    s.camera_seat = 2;
    frame(hud_turret, 0, 0);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(colours_in(141, 164, 179, 166), std::set<int>{DRAW_BACKGROUND});
    s.camera_seat = 0;
}

TEST_F(Seats, TheShuttlesHotSpotsAnswerInItsOverlay) {
    craft(CRAFT_SC1);
    // The point (410,190) lies inside the spot whose corners are (404,188) and (419,194). With the
    // button up the spot is only marked, in colour 8.
    plat_inject_mouse(410, 190, 0);
    frame(hud_shuttle, 1, 0);
    EXPECT_EQ(pixel_at(404, 188), 8);
    EXPECT_EQ(pixel_at(419, 194), 8);
    // The button goes down at the same place after a frame with it up, and that press opens the
    // menu during the overlay's own frame.
    plat_inject_mouse(410, 190, 1);
    frame(hud_shuttle, 1, 0);
    ASSERT_NE(menu_chain_head, nullptr);
    EXPECT_STREQ(menu_chain_head->items[0].label, "ATV Options");
    menu_close_all();
    // The pointer moves away with the button up, and one more frame lets the overlay take in the
    // release, so no held button outlasts the test.
    plat_inject_mouse(0, 0, 0);
    frame(hud_shuttle, 1, 0);
}

TEST_F(Seats, ShuttleAndAtvAskTheirInstrumentsAndDisplays) {
    const std::string readout = ",10,null)";
    struct Case {
        int craft;
        void (*seat)(const Matrix34&);
        int32_t mode, crew, offset;
        std::vector<std::string> calls;
    };
    // In the crew view the shuttle's target readout moves down by the offset, 171 + 84 = 255,
    // while the ATV's offset stays 0 and its readout keeps its place. With the switches off that
    // view drops the displays, and the ATV loses its missile scope too. The ATV's lists have no
    // flight path, tunnel, VTOL display or jump gauge.
    const Case cases[] = {
        {CRAFT_SC1, hud_shuttle, 1, 0, 0,
         {"target_pointer_draw(75,10,10,630,232,m)",
          "hud_flight_path(241,52,402,262)", "hud_heading_tape(320,55,100," + h() + ")",
          "autopilot_tunnel_draw(m)", "hud_altitude_tape(420,156,80)", "hud_speed_tape(220,156,80)",
          "hud_vtol_display(255,385,100,220)", "target_readout_draw(403,171,2,403,183,2" + readout,
          "hud_jump_gauge(268,250,374,250)", "tacscan_draw(19,166,294,438,m)",
          "cvd_draw(474,621,294,438)"}},
        {CRAFT_SC1, hud_shuttle, 1, 1, 84,
         {"target_pointer_draw(75,10,10,630,232,m)",
          "hud_flight_path(241,52,402,262)", "hud_heading_tape(320,55,100," + h() + ")",
          "autopilot_tunnel_draw(m)", "hud_altitude_tape(420,156,80)", "hud_speed_tape(220,156,80)",
          "hud_vtol_display(255,385,100,220)", "target_readout_draw(403,255,2,403,267,2" + readout,
          "hud_jump_gauge(268,250,374,250)"}},
        {CRAFT_SC1, hud_shuttle, 0, 0, 0,
         {"target_pointer_draw(20,5,4,315,88,m)",
          "hud_flight_path(116,15,204,104)", "hud_heading_tape(160,5,50," + h() + ")",
          "autopilot_tunnel_draw(m)", "hud_altitude_tape(210,58,35)", "hud_speed_tape(110,58,35)",
          "hud_vtol_display(127,193,30,90)", "target_readout_draw(196,70,2,196,76,2" + readout,
          "hud_jump_gauge(133,100,187,100)", "tacscan_draw(29,103,105,161,m)",
          "cvd_draw(214,287,105,161)"}},
        {CRAFT_ATV1, hud_atv, 1, 0, 0,
         {"hud_heading_tape(320,107,100," + h() + ")", "hud_altitude_tape(411,176,73)",
          "hud_speed_tape(223,176,73)", "target_pointer_draw(124,183,84,452,257,m)",
          "missile_seeker_draw(320,180,70)", "weapon_status_readout(240,270,376,257,296,257)",
          "target_readout_draw(403,191,2,403,203,2" + readout, "tacscan_draw(20,167,43,187,m)",
          "cvd_draw(469,618,42,187)", "missile_scope_draw(301,350,285,334,m)"}},
        {CRAFT_ATV1, hud_atv, 1, 1, 0,
         {"hud_heading_tape(320,107,100," + h() + ")", "hud_altitude_tape(411,176,73)",
          "hud_speed_tape(223,176,73)", "target_pointer_draw(124,183,84,452,257,m)",
          "missile_seeker_draw(320,180,70)", "weapon_status_readout(240,270,376,257,296,257)",
          "target_readout_draw(403,191,2,403,203,2" + readout}},
        {CRAFT_ATV1, hud_atv, 0, 0, 0,
         {"hud_heading_tape(160,48,50," + h() + ")", "hud_altitude_tape(200,100,40)",
          "hud_speed_tape(118,100,40)", "target_pointer_draw(50,92,60,226,131,m)",
          "missile_seeker_draw(160,100,30)", "weapon_status_readout(131,152,188,158,145,158)",
          "target_readout_draw(192,111,2,192,117,2" + readout, "tacscan_draw(6,88,29,95,m)",
          "cvd_draw(229,314,29,95)"}},
    };
    for (const Case& c : cases) {
        craft(c.craft);
        frame(c.seat, c.mode, c.crew);
        EXPECT_EQ(calls(), c.calls) << c.craft << " " << c.mode << "/" << c.crew;
        EXPECT_EQ(panel_offset_y, c.offset);
    }
    // The shuttle's crew view by its switches: the NID shares the TACSCAN's
    // box while the focus is on it or the TACSCAN is off.
    CraftRecord& sc = craft(CRAFT_SC1);
    // The TACSCAN switch and the focus are still 0 from SetUp, so here it is the TACSCAN being off
    // that lets the NID through.
    sc.nid_on = sc.cvd_on = 1;
    frame(hud_shuttle, 1, 1);
    EXPECT_EQ(calls({"tacscan", "nid", "cvd"}),
              (std::vector<std::string>{"nid_draw(2,154,327,464,m)", "cvd_draw(485,637,327,464)"}));
    EXPECT_EQ(view_rectangle.y0, 84);
    EXPECT_EQ(view_rectangle.y1, 324);
    // The ATV's NID needs the focus.
    CraftRecord& atv = craft(CRAFT_ATV1);
    // nid_on is still 0, so the focus alone brings up the NID, in the box that the TACSCAN has in
    // the table above.
    atv.display_focus = 1;
    frame(hud_atv, 1, 0);
    EXPECT_EQ(calls({"nid"}), std::vector<std::string>{"nid_draw(20,167,43,187,m)"});
}

TEST_F(Seats, GoldenFramesOfThePanelItems) {
    // Some lamps lit, gauges part full, readouts of every colour.
    for (int n : {CRAFT_IC1, CRAFT_SC1, CRAFT_ATV1}) {
        CraftRecord& c = craft_table[n];
        // By the reactor readout's formula 20000 gives 2000000 / 32768 = 61, in the middle band.
        // The shields stand at 70 of 100 and the hull at 30 of 200, or 15 per cent.
        c.energy_reserve = 20000;
        c.second_reserve = 5000;
        c.shield_max = 100;
        c.shields = 70;
        c.shield_setting = 50;
        c.hull_max = 200;
        c.hull = 30;
        c.gun_power = 4;
        c.incoming_fire = 1;
        c.jammer = 1;
        c.control_bits = CONTROL_AUTOPILOT;
        c.boost = 1;
    }
    p->interceptors[0].reactor_power = 30;
    const struct {
        int craft;
        void (*seat)(const Matrix34&);
        const char* name;
        uint32_t sum;
    } cases[] = {
        // The displays read MALFUNCTION: a reserve of 20000 powers none of them.
        {CRAFT_IC1, hud_interceptor_fwd, "pilot_panel", 0x6724e1fau},
        {CRAFT_IC1, hud_interceptor_rear, "copilot_panel", 0x4ee819fau},
        {CRAFT_SC1, hud_shuttle, "shuttle_panel", 0xc48cf2ccu},
        {CRAFT_ATV1, hud_atv, "atv_panel", 0x66d302a8u},
    };
    for (const auto& c : cases) {
        craft(c.craft);
        // The interceptor seats draw from the generator, so a fixed seed before each frame keeps a
        // picture the same whichever case ran before it.
        game_srand(5);
        frame(c.seat, 1, 0);
        // The sum is taken from the back buffer as a whole, so a deliberate change to one panel
        // item needs a new value for that panel.
        EXPECT_GOLDEN(golden_from_back_buffer(), c.name, c.sum);
    }
}

}  // namespace
