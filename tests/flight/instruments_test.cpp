// The cockpit's shared instruments: distance texts, region stems, status
// lights, the damage diagram, the crew line, the weapon tests and block,
// the self-destruct countdown, and the static and interference effects.
#include "flight/instruments.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "core/debuglog.h"
#include "core/random.h"
#include "flight/craft_orders.h"
#include "gfx2d/gauges.h"
#include "gfx2d/poly.h"
#include "gfx2d/primitives.h"
#include "gfx2d/text.h"
#include "player/crew_member.h"
#include "tests/flight/instrument_world.h"
#include "world/loadout.h"
#include "world/manoeuvre.h"
#include "world/object_names.h"
#include "world/objtypes.h"

namespace {

// The table shows 31 units to the metre, with fractions of a metre dropped: 309969 / 31 = 9999
// gives "9.999", while 310000 / 31 = 10000 changes to tenths and gives "10.0". 30 units are still
// 0 metres and 31 are the first.
TEST(FormatDistance, KilometresWithMetresBelowTenThousandMetresThenTenths) {
    struct Case {
        int32_t value;
        const char* prefix;
        const char* text;
    } cases[] = {
        {310000, "", "10.0"},   {30969, "", "0.999"},        {0, "", "0.000"},
        {309969, "", "9.999"},  {30, "R:", "R:0.000"},       {31, "", "0.001"},
        {3100000, "", "100.0"}, {310000 + 3100, "", "10.1"},
    };
    for (const Case& c : cases) {
        char out[32];
        format_distance(out, sizeof out, c.prefix, c.value);
        EXPECT_STREQ(out, c.text) << c.value;
    }
    // Four bytes leave room for three characters and the closing zero, so "10.0" loses its last
    // digit.
    char small[4];
    format_distance(small, sizeof small, "", 310000);
    EXPECT_STREQ(small, "10.") << "bounded by the buffer";
}

// The name is cut to 19 characters first and the last letter looked at afterwards. In the final
// case the 19th letter is a Z in the middle of the name, and it goes, leaving 18. A null name
// gives an empty text.
TEST(StripTrailingZ, OneStaticBufferOfNineteenCharacters) {
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {nullptr, ""},
        {"EARTHZ", "EARTH"},
        {"EARTHz", "EARTH"},
        {"EARTH", "EARTH"},
        {"Z", ""},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRS"},
        {"ABCDEFGHIJKLMNOPQRZTUVWXY", "ABCDEFGHIJKLMNOPQR"},
    };
    for (const Case& c : cases) EXPECT_STREQ(strip_trailing_z(c.name), c.text);
    // Equal pointers show that a second call overwrites the first result, so a caller must use or
    // copy the text before calling again.
    EXPECT_EQ(strip_trailing_z("A"), strip_trailing_z("B")) << "one buffer";
}

// Adds nothing to the fixture; the class gives these tests a suite name of their own.
class Instruments : public InstrumentWorld {};

// One bit set in every row of a 3-row mask, so a light is 3 pixels (12
// doubled).
constexpr uint32_t LIGHT_MASK[4] = {3, 0x80000000u, 0x80000000u, 0x80000000u};

// The worst of the listed components decides the colour: 95 and 50 give 95, the colour of partial
// damage. A component under repair gives 1 even where the integrity is as low as 2. An integrity
// of 5 alternates between 79 and 64 with blink_on, and 6 no longer does. With a count of 0 nothing
// is looked at and the light stays 64.
TEST_F(Instruments, ComponentLightColours) {
    struct Case {
        int8_t a, b;
        int16_t status_b;
        int32_t blink;
        int16_t count;
        uint8_t colour;
    } cases[] = {
        {95, 50, COMPONENT_OPERATIONAL, 0, 2, 95}, {95, 95, COMPONENT_OPERATIONAL, 0, 2, 64},
        {95, 95, COMPONENT_UNDER_REPAIR, 0, 2, 1}, {3, 2, COMPONENT_UNDER_REPAIR, 0, 2, 1},
        {5, 95, COMPONENT_OPERATIONAL, 1, 2, 64},  {5, 95, COMPONENT_OPERATIONAL, 0, 2, 79},
        {6, 95, COMPONENT_OPERATIONAL, 0, 2, 95},  {5, 5, COMPONENT_OPERATIONAL, 0, 0, 64},
    };
    for (const Case& c : cases) {
        p->components[7].integrity = c.a;
        p->components[7].status = COMPONENT_OPERATIONAL;
        p->components[9].integrity = c.b;
        p->components[9].status = c.status_b;
        blink_on = c.blink;
        // The list carries its own length in front, followed by the component numbers.
        const int16_t list[3] = {c.count, 7, 9};
        frame_of([&] { capital_component_light(10, 20, LIGHT_MASK, list); });
        EXPECT_EQ(pixel_at(10, 20), c.colour)
            << int(c.a) << " " << int(c.b) << " " << c.status_b << " count " << c.count;
        EXPECT_EQ(pixel_at(10, 22), c.colour);
        EXPECT_EQ(drawn_pixels().size(), 3u);
    }
    mode(1);
    p->components[7].integrity = 95;
    const int16_t list[2] = {1, 7};
    frame_of([&] { capital_component_light(10, 20, LIGHT_MASK, list); });
    // The light at (10, 20) starts at (20, 40), and each mask pixel becomes a 2 by 2 block, so
    // (21, 45) is the last corner of the third row.
    EXPECT_EQ(pixel_at(21, 45), 64) << "coordinates and pixels doubled";
    EXPECT_EQ(drawn_pixels().size(), 12u);
}

TEST_F(Instruments, CraftLightsReadTheCommandedCraftsOwnTable) {
    CraftRecord& ic = fly(2, space, {100000, 0, 0});
    // Craft 2 is the second interceptor and so reads entry 1. The shuttle's entry gets another
    // integrity, so that a reading from the wrong table would show in the colour.
    p->interceptors[1].components[4].integrity = 50;
    p->shuttles[1].components[4].integrity = 100;
    commanded_craft = &ship();
    frame_of([] { interceptor_component_light(5, 5, LIGHT_MASK, 4); });
    EXPECT_TRUE(drawn_pixels().empty()) << "not an interceptor";
    commanded_craft = &ic;
    frame_of([] { interceptor_component_light(5, 5, LIGHT_MASK, 4); });
    EXPECT_EQ(pixel_at(5, 5), 95);
    // Three calls share one frame because none of them may draw: two ask for another kind of
    // craft, and the third passes the component count as a number, the first one past the end.
    frame_of([] {
        shuttle_component_light(5, 5, LIGHT_MASK, 4);
        atv_component_light(5, 5, LIGHT_MASK, 4);
        interceptor_component_light(5, 5, LIGHT_MASK, INTERCEPTOR_COMPONENTS);
    });
    EXPECT_TRUE(drawn_pixels().empty()) << "other kinds and a number past the table";
    p->interceptors[1].components[4].status = COMPONENT_UNDER_REPAIR;
    frame_of([] { interceptor_component_light(5, 5, LIGHT_MASK, 4); });
    EXPECT_EQ(pixel_at(5, 5), 1);
}

// The last argument is a quality from 0 to 100 that decides how far the lights can be believed. At
// both ends the generator is left alone; in between each light costs a draw, so the number of
// lights shapes the random sequence for whatever draws next.
TEST_F(Instruments, DamageLightsByQuality) {
    CraftRecord& ic = fly(1, space, {100000, 0, 0});
    commanded_craft = &ic;
    // Damaged components read 95 when the reading is true, which sets them apart from the 64 shown
    // at quality 0.
    for (ComponentStatus& comp : p->interceptors[0].components) comp.integrity = 50;
    ic.shields = ic.shield_max = 100;
    // Quality 0: every light 64 and nothing drawn from the generator.
    game_srand(5);
    const uint32_t before = game_rand_state();
    frame_of([] { interceptor_damage_lights(100, 100, 0); });
    EXPECT_EQ(game_rand_state(), before);
    EXPECT_EQ(pixel_at(103, 109), 64) << "component 0";
    EXPECT_EQ(pixel_at(100, 100), 64) << "component 11";
    // Quality 100: the true readings.
    frame_of([] { interceptor_damage_lights(100, 100, 100); });
    EXPECT_EQ(game_rand_state(), before);
    EXPECT_EQ(pixel_at(103, 109), 95);
    EXPECT_EQ(pixel_at(89, 100), 101) << "the shield bar at full";
    EXPECT_EQ(pixel_at(90, 100), 101) << "its corner pixel";
    // Quality 50: one draw per light, 14 at 320x200 (light 8 only exists at
    // 640x480), 15 there.
    for (int32_t hi : {0, 1}) {
        mode(hi);
        game_srand(5);
        // (320, 300) lies off the 320x200 screen, yet the draws are still counted there: taking
        // from the generator does not depend on a light being visible.
        frame_of([] { interceptor_damage_lights(320, 300, 50); });
        const uint32_t after = game_rand_state();
        game_srand(5);
        // The generator's state after as many plain draws from the same seed must match, which
        // counts the draws without looking inside the function.
        for (int i = 0; i < (hi ? 15 : 14); ++i) game_rand();
        EXPECT_EQ(after, game_rand_state()) << "mode " << hi;
    }
    // The shield level decides the bars: empty 64, weak 4, above the
    // capacity no further than the ramp's end.
    struct Case {
        int16_t level, capacity;
        uint8_t colour;
    } cases[] = {{0, 100, 64}, {24, 100, 4}, {60, 25, 4}, {25, 100, 96}, {175, 100, 101}};
    mode(1);
    // Both bars are probed for each pair. 24 of 100 is weak and 25 of 100 starts the ramp at 96;
    // 175 of 100 stops at 101, the colour of a full shield. A capacity of 25 reads weak even with
    // a level of 60.
    for (const Case& c : cases) {
        ic.shields = c.level;
        ic.shield_max = c.capacity;
        frame_of([] { interceptor_damage_lights(320, 300, 100); });
        EXPECT_EQ(pixel_at(287, 420), c.colour) << c.level << "/" << c.capacity;
        EXPECT_EQ(pixel_at(341, 420), c.colour);
    }
    // The shield is still 175 of 100 from the last case, so the moved bars must show 101 and their
    // old place must be empty.
    view_kind = VIEW_COPILOT;
    frame_of([] { interceptor_damage_lights(320, 300, 100); });
    EXPECT_EQ(pixel_at(142, 280), 101) << "the rear view's bars";
    EXPECT_EQ(pixel_at(287, 420), DRAW_BACKGROUND);
    // InstrumentWorld's TearDown does not reset view_kind, so it is put back here.
    view_kind = 0;
}

// Each duty number has its word, and different numbers may share one, as 305 and 309 do. The dead,
// cloning and suspended flags win over the duty: those cases keep duty 301, which alone reads
// "ON-STATION".
TEST_F(Instruments, CrewStatusLineWords) {
    CrewMember* nav = crew_member(p, PLACE_NAVIGATIONS_OFFICER);
    ASSERT_NE(nav, nullptr);
    struct Case {
        int16_t duty;
        uint16_t flags;
        const char* word;
        int32_t colour;
    } cases[] = {
        {301, 0, "ON-STATION", 95},
        {302, 0, "IC1", 95},
        {307, 0, "IC2", 95},
        {305, 0, "IC4", 95},
        {309, 0, "IC4", 95},
        {311, 0, "ESCAPE POD", 95},
        {326, 0, "TRANSPORTER", 95},
        {328, 0, "SC2", 95},
        {332, 0, "DEPLOYED", 95},
        {333, 0, "MEDIBAY", 9},
        {334, 0, "BRIG", 95},
        {335, 0, "ESCAPED", 95},
        {346, 0, "ATV3", 95},
        {32767, 0, "QUARTERS", 2},
        {331, 0, "IN TRANSIT", 2},
        {301, CREW_DEAD, "DEAD", 8},
        {301, CREW_CLONING, "CLONING", 8},
        {301, CREW_SUSPENDED, "SUSPENDED", 8},
    };
    nav->health = 50;
    nav->log_only = 0;
    for (const Case& c : cases) {
        nav->duty = c.duty;
        nav->flags = uint16_t(CREW_ACTIVE | c.flags);
        // At quality 100 the line is steady, so it can be compared with the same three texts drawn
        // by hand: the health ends 52 columns right of the name's start and the word begins one
        // column later.
        const GoldenFrame got =
            frame_of([] { crew_status_line(PLACE_NAVIGATIONS_OFFICER, "NAV", 10, 50, 0, 100); });
        const GoldenFrame want = frame_of([&] {
            draw_text("NAV", 10, 50, 0, 0, 15);
            draw_text("50", 62, 50, TEXT_RIGHT, 0, 95);
            draw_text(c.word, 63, 50, 0, 0, c.colour);
        });
        EXPECT_FRAMES_EQUAL(got, want, "crew_line");
    }
    // The gagged name in colour 8, the health colours, pilots by their index,
    // the 640x480 columns.
    mode(1);
    // With the fifth argument 1 the number passed to crew_status_line counts from the first pilot,
    // so the 2 below means this crew member.
    CrewMember* pilot = crew_member(p, PLACE_FIRST_PILOT + 2);
    pilot->log_only = 1;
    pilot->health = 95;
    pilot->duty = 301;
    pilot->flags = CREW_ACTIVE;
    // Each frame_of clears the buffer and returns its own copy, so the order in which the two
    // frames are drawn does not matter. The column offsets double to 104 and 106.
    EXPECT_FRAMES_EQUAL(frame_of([] { crew_status_line(2, "PIL", 10, 50, 1, 100); }), frame_of([] {
                            draw_text("PIL", 10, 50, 0, 0, 8);
                            draw_text("95", 114, 50, TEXT_RIGHT, 0, 2);
                            draw_text("ON-STATION", 116, 50, 0, 0, 95);
                        }),
                        "crew_line_gagged");
    pilot->health = 5;
    frame_of([] { crew_status_line(2, "PIL", 10, 50, 1, 100); });
    EXPECT_GT(count_colour(79), 0) << "health below 6";
    // Quality 0 draws nothing and takes nothing from the generator.
    game_srand(3);
    const uint32_t before = game_rand_state();
    // Even with a living pilot the line disappears as a whole, name included.
    frame_of([] { crew_status_line(2, "PIL", 10, 50, 1, 0); });
    EXPECT_TRUE(drawn_pixels().empty());
    EXPECT_EQ(game_rand_state(), before);
}

TEST_F(Instruments, CrewStatusLineDisturbedByOneAmount) {
    // Quality 10: the test draw (mod 100) exceeds the quality for most seeds,
    // and one amount then moves health and duty alike; the duty is set so
    // that only a duty moved by that amount reads "MEDIBAY".
    CrewMember* nav = crew_member(p, PLACE_NAVIGATIONS_OFFICER);
    nav->health = 50;
    nav->flags = CREW_ACTIVE;
    int disturbed = 0, steady = 0;
    for (uint32_t seed = 1; seed < 40; ++seed) {
        game_srand(seed);
        // The two draws are taken here in the order in which the line takes them: the first is
        // held against the quality, the second gives size and sign.
        const int32_t test = game_rand() % 100;
        const int32_t n = game_rand();
        // At quality 10 this is 90 / 4 + 1 = 23, so the amount runs from -22 to 22, positive for
        // an odd draw. The health shown stays between 28 and 72 and its colour does not change.
        const int32_t a = (100 - 10) / 4 + 1;
        const int32_t amount = test > 10 ? ((n & 1) ? n % a : -(n % a)) : 0;
        // Finds the state after a single draw. It reseeds the generator on the way, so the seed
        // has to be set again before the line is drawn.
        const uint32_t after_one = [&] {
            game_srand(seed);
            game_rand();
            return game_rand_state();
        }();
        (amount != 0 ? disturbed : steady)++;
        // With an amount of 7 the duty is 326, which by itself reads "TRANSPORTER"; moved by the
        // same 7 as the health it becomes 333, "MEDIBAY", beside a health of 57.
        nav->duty = int16_t(333 - amount);
        game_srand(seed);
        const GoldenFrame got = frame_of([] { crew_status_line(4, "N", 10, 50, 0, 10); });
        if (test <= 10) {
            EXPECT_EQ(game_rand_state(), after_one) << "one draw when it holds";
        }
        char health[8];
        std::snprintf(health, sizeof health, "%d", int(50 + amount));
        EXPECT_FRAMES_EQUAL(got, frame_of([&] {
                                draw_text("N", 10, 50, 0, 0, 15);
                                draw_text(health, 62, 50, TEXT_RIGHT, 0, 95);
                                draw_text("MEDIBAY", 63, 50, 0, 0, 9);
                            }),
                            "crew_line_disturbed");
    }
    // Both counts must be above zero, or the seeds would have tried just one of the two paths. An
    // amount that comes out as 0 counts as steady.
    EXPECT_GT(disturbed, 0);
    EXPECT_GT(steady, 0);
}

// The result is the weapon's type index, or 0 for not usable. In space the word needs bit 0x1000
// and is refused with 0x0400 beside it: 0x1200 passes, 0x1400 does not. On a surface the word must
// share 0x0400 or 0x0800 with the target filter, and sharing 0x1000 is not enough.
TEST_F(Instruments, WeaponUsableHereByPlaceAndFilter) {
    const int32_t kind = 257;
    const int32_t slot = weapon_slot_of_class(kind);
    // An index of 0 could not be told from a refusal, and one past the table could not be used to
    // patch type_names below.
    ASSERT_GT(slot, 0);
    ASSERT_LT(slot, object_type_count);
    CraftRecord& s = ship();
    struct Case {
        int16_t kind_word;
        bool surface;
        uint16_t filter;
        bool usable;
    } cases[] = {
        {0x1200, false, 0x1000, true},  {0x1000, false, 0, true},
        {0x1400, false, 0x1000, false}, {0x0200, false, 0x1000, false},
        {0x0400, true, 0x0400, true},   {0x0400, true, 0x0800, false},
        {0x0800, true, 0x0800, true},   {0x1000, true, 0x1C00, false},
    };
    const int16_t saved = type_names[slot].kind_code;
    for (const Case& c : cases) {
        type_names[slot].kind_code = c.kind_word;
        s.region = c.surface ? surface : space;
        s.target_filter = c.filter;
        EXPECT_EQ(weapon_usable_here(kind), c.usable ? slot : 0)
            << std::hex << c.kind_word << " " << c.filter;
    }
    type_names[slot].kind_code = saved;
    s.region = space;
    EXPECT_EQ(weapon_usable_here(0), 0) << "no weapon";
    // A kind whose type index lies past the table is no weapon.
    const int32_t count = object_type_count;
    // The count is lowered to exactly this weapon's index, the first value outside the table. It
    // must be restored, since other loops over the types go by it.
    object_type_count = weapon_slot_of_class(198);
    EXPECT_EQ(weapon_usable_here(198), 0);
    object_type_count = count;
}

TEST_F(Instruments, WeaponMountReadyNeedsTacticalModeAndALoadedPod) {
    CraftRecord& s = ship();
    ASSERT_NE(s.pods, nullptr);
    // Emptying every pod first makes the single load of pod 4 the reason for the change from 0 to
    // 1.
    for (int i = 0; i < craft_pod_count(&s); ++i) s.pods[i].slot = WEAPON_POD_NO_SLOT;
    s.weapons_armed = 1;
    EXPECT_EQ(weapon_mount_ready(), 0);
    s.pods[4].slot = 3;
    EXPECT_EQ(weapon_mount_ready(), 1);
    s.weapons_armed = 0;
    EXPECT_EQ(weapon_mount_ready(), 0);
    // A shuttle has a null pod array, so the check must not look at pods just because the craft is
    // in tactical mode.
    CraftRecord& sc = fly(5, space, {100000, 0, 0});
    commanded_craft = &sc;
    sc.weapons_armed = 1;
    EXPECT_EQ(sc.pods, nullptr);
    EXPECT_EQ(weapon_mount_ready(), 0) << "a shuttle has no pods";
    GoldenFrame f = frame_of([] { weapon_status_readout(300, 150, 250, 150, 200, 150); });
    EXPECT_FALSE(drawn_pixels().empty()) << "the shuttle's block still shows its mode";
}

TEST_F(Instruments, WeaponBlockTrackingStates) {
    CraftRecord& s = ship();
    p->weapon_mounts[0] = 257;
    s.pods[0].slot = 0;
    s.weapons_armed = 1;
    s.gun_power = 7;
    panel_offset_y = 3;
    const int32_t slot = weapon_slot_of_class(257);
    type_names[slot].kind_code = 0x1200;
    const std::string name = weapon_kind_name(257);
    // The name is split in two texts, the first three characters and those from the fifth on, so
    // it needs at least five.
    ASSERT_GE(name.size(), 5u);
    const int32_t hud = hud_colour_index();
    constexpr int32_t F = TEXT_RIGHT | TEXT_BOTTOM;
    struct Case {
        uint8_t state;
        int32_t parity;
        const char* word;
        int32_t colour;
    } cases[] = {
        {0, 0, "SCAN", hud}, {0, 1, "SCAN", hud}, {1, 1, "TRACK", hud}, {1, 0, "TRACK", hud},
        {3, 0, "JAM", hud},  {3, 1, "JAM", hud},  {2, 1, "LOCK", 79},   {2, 0, nullptr, 0},
    };
    // Scan, track and jam look the same on both frames. Lock alone blinks, shown in colour 79 when
    // frame_parity is 1 and missing when it is 0.
    for (const Case& c : cases) {
        s.pods[0].state = c.state;
        frame_parity = c.parity;
        const GoldenFrame got =
            frame_of([] { weapon_status_readout(300, 150, 250, 140, 200, 130); });
        const GoldenFrame want = frame_of([&] {
            draw_text(name.c_str() + 4, 250, 143, F, 0, hud);
            draw_text(name.substr(0, 3).c_str(), 200, 133, F, 0, hud);
            if (c.word) draw_text(c.word, 300, 153, F, 0, c.colour);
            draw_text("IOD$070%", 300, 147, F, 0, hud);
            draw_text("TAC", 300, 141, F, 0, hud);
        });
        EXPECT_FRAMES_EQUAL(got, want, "weapon_block");
    }
    // A weapon unfit here blinks in colour 4 on frame_parity frames; the pad
    // shows when item 340 is held; navigation mode shows only "NAV".
    type_names[slot].kind_code = 0x1400;
    s.pods[0].state = 0;
    frame_parity = 0;
    EXPECT_EQ(frame_of([] { weapon_status_readout(300, 150, 250, 140, 200, 130); }).pixels,
              frame_of([&] {
                  draw_text("SCAN", 300, 153, F, 0, hud);
                  draw_text("IOD$070%", 300, 147, F, 0, hud);
                  draw_text("TAC", 300, 141, F, 0, hud);
              }).pixels);
    frame_parity = 1;
    frame_of([] { weapon_status_readout(300, 150, 250, 140, 200, 130); });
    EXPECT_GT(count_colour(4), 0);
    // Navigation mode leaves one text, on the row where "TAC" stood.
    s.weapons_armed = 0;
    EXPECT_EQ(frame_of([] { weapon_status_readout(300, 150, 250, 140, 200, 130); }).pixels,
              frame_of([&] { draw_text("NAV", 300, 141, F, 0, hud); }).pixels);
    // Every slot empty: "NO WEAPONS".
    s.weapons_armed = 1;
    // Pods and mounts are both emptied, and the assertion confirms that the craft counts as
    // unarmed before the text is expected.
    for (int i = 0; i < craft_pod_count(&s); ++i) s.pods[i].slot = WEAPON_POD_NO_SLOT;
    for (int16_t& m : p->weapon_mounts) m = EMPTY_WEAPON_SLOT;
    ASSERT_EQ(craft_weapons_empty(&s), 1);
    EXPECT_EQ(frame_of([] { weapon_status_readout(300, 150, 250, 140, 200, 130); }).pixels,
              frame_of([&] {
                  draw_text("NO WEAPONS", 300, 153, F, 0, hud);
                  draw_text("IOD$070%", 300, 147, F, 0, hud);
                  draw_text("TAC", 300, 141, F, 0, hud);
              }).pixels);
}

TEST_F(Instruments, SelfDestructCountdown) {
    view_kind = VIEW_BRIDGE;
    self_destruct_ms = 10500;
    frame_of([] { self_destruct_readout(); });
    EXPECT_TRUE(cockpit_sounds_heard.empty()) << "no beep within the first second";
    const int32_t cx = 160, cy = 100;
    // The rectangles grow outward by one pixel each from 20 rows above the centre, with rising
    // colours. Above ten seconds their number stays at five.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pixel_at(cx, cy - 20 - i), 83 + i) << "rectangle " << i;
    EXPECT_EQ(pixel_at(cx, cy - 25), DRAW_BACKGROUND) << "five rectangles";
    // The picture is copied before the reference is drawn, because both use the same back buffer.
    const GoldenFrame got = golden_from_back_buffer();
    // The digits read "1000".
    frame_of([&] {
        for (int i = 0; i < 5; ++i)
            draw_rect(cx - 100 - i, cy - 20 - i, cx + 100 + i, cy + 20 + i, 83 + i, 1);
        // The colon's colour follows the part of a second left: 500 * 19 / 1000 = 9, so 73.
        fill_circle(cx, cy - 5, 2, 64 + 500 * 19 / 1000);
        fill_circle(cx, cy + 5, 2, 64 + 500 * 19 / 1000);
        const int digits[4] = {1, 0, 0, 0};
        const int at[4] = {cx - 30, cx - 15, cx + 15, cx + 30};
        for (int i = 0; i < 4; ++i) draw_seven_segment(at[i], cy, 10, 18, digits[i]);
    });
    EXPECT_FRAMES_EQUAL(got, golden_from_back_buffer(), "self_destruct_10500");

    // Each fall by more than a second beeps; SBV31 below 5000 ms.
    struct Step {
        int32_t ms;
        const char* voice;
    } steps[] = {{9600, "SBV15.WAV"}, {9000, nullptr}, {8600, nullptr},
                 {8599, "SBV15.WAV"}, {7599, nullptr}, {7598, "SBV15.WAV"},
                 {4999, "SBV31.WAV"}, {4000, nullptr}, {3998, "SBV31.WAV"}};
    // The distance is counted from the last beep, not from the last frame. After the beep at 9600,
    // 8600 is exactly 1000 lower and silent, while 8599 is 1001 lower and beeps; in the same way
    // 3998 follows 4999.
    for (const Step& s : steps) {
        cockpit_sounds_heard.clear();
        self_destruct_ms = s.ms;
        frame_of([] { self_destruct_readout(); });
        if (s.voice) {
            EXPECT_EQ(cockpit_sounds_heard,
                      (std::vector<std::string>{"play BAT2.WAV at 00000000",
                                                std::string("voice ") + s.voice + " 500"}))
                << s.ms;
        } else {
            EXPECT_TRUE(cockpit_sounds_heard.empty()) << s.ms;
        }
    }
    // Below ten seconds: ms / 1000 + 1 rectangles from the pulse colour.
    self_destruct_ms = 2250;
    frame_of([] { self_destruct_readout(); });
    // 250 * 19 / 1000 = 4, so the colours are 68, 69 and 70 for the 2250 / 1000 + 1 = 3
    // rectangles.
    const int32_t pulse = 64 + 250 * 19 / 1000;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pixel_at(cx, cy - 20 - i), pulse + i);
    EXPECT_EQ(pixel_at(cx, cy - 23), DRAW_BACKGROUND);
    // After the destruction (-1) nothing is drawn and nothing beeps.
    cockpit_sounds_heard.clear();
    self_destruct_ms = -1;
    frame_of([] { self_destruct_readout(); });
    EXPECT_TRUE(drawn_pixels().empty());
    EXPECT_TRUE(cockpit_sounds_heard.empty());
    // Other views show no countdown.
    self_destruct_ms = 5000;
    view_kind = VIEW_EXTERNAL;
    frame_of([] { self_destruct_readout(); });
    EXPECT_TRUE(drawn_pixels().empty());
    view_kind = 0;
}

// The steering word comes out of self_destruct_readout too. self_destruct_ms is 0 here, which
// draws no countdown, so the frame holds that word or nothing.
TEST_F(Instruments, SteeringStateShownOnlyWithTheLogAndTheAutopilot) {
    view_kind = VIEW_BRIDGE;
    CraftRecord& s = ship();
    s.bridge_readout = 1;
    s.control_bits = CONTROL_AUTOPILOT;
    s.steering = 0;
    FILE* saved = log_file;
    log_file = nullptr;
    frame_of([] { self_destruct_readout(); });
    EXPECT_TRUE(drawn_pixels().empty()) << "no log";
    // The log merely has to be open for the word to appear. The pointer is global and is put back
    // at the end.
    log_file = stdout;
    const int32_t hud = hud_colour_index();
    EXPECT_FRAMES_EQUAL(frame_of([] { self_destruct_readout(); }),
                        frame_of([&] { draw_text("UNKNOWN", 319, 77, TEXT_RIGHT, 0, hud); }),
                        "steering_unknown");
    s.steering = 2;
    EXPECT_FRAMES_EQUAL(frame_of([] { self_destruct_readout(); }), frame_of([&] {
                            draw_text(steering_state_name(2), 319, 77, TEXT_RIGHT, 0, hud);
                        }),
                        "steering_named");
    s.control_bits = 0;
    frame_of([] { self_destruct_readout(); });
    EXPECT_TRUE(drawn_pixels().empty()) << "not AI-steered";
    log_file = saved;
}

TEST_F(Instruments, HudColourTableByTheCraftsIndex) {
    const int32_t table[8] = {0, 96, 99, 10, 84, 88, 91, 15};
    // The index is taken modulo 8, so 8 to 15 repeat the table: 11 gives 10, just as 3 does.
    for (int i = 0; i < 16; ++i) {
        ship().hud_colour = uint8_t(i);
        EXPECT_EQ(hud_colour_index(), table[i & 7]) << i;
    }
}

// ---------------------------------------------------------------- screen effects

// Fills each row of the box with its own colour (row k colour 20 + k).
void stripe_rows(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Writes straight into the rows without clipping, so the box must lie on the screen. Colours
    // stay distinct for boxes of up to 236 rows, after which the byte wraps; a moved row can then
    // be traced to its source by colour.
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) row_table[y][x] = uint8_t(20 + (y - y0));
}

// A seed whose first draw passes (or fails) the one-in-ten test.
uint32_t seed_with_first_mod10(bool zero) {
    // The search leaves the generator one draw on, so the caller must pass the returned seed to
    // game_srand before the call under test.
    for (uint32_t s = 1;; ++s) {
        game_srand(s);
        if ((game_rand() % 10 == 0) == zero) return s;
    }
}

TEST_F(Instruments, StaticFollowsThePatternStreamAcrossRows) {
    // Every word has only bit 0 set: every 16th pixel of the stream is
    // painted, wherever it starts, and the stream runs on from row to row.
    for (int16_t& w : noise_table) w = 0x0001;
    for (uint32_t seed = 1; seed < 400; ++seed) {
        // The second draw decides whether rows are drawn in full, so seeds are tried until one
        // gives a multiple of 6, and the generator is then set back to the start.
        game_srand(seed);
        game_rand();
        if (game_rand() % 6 != 0) continue;  // full rows
        game_srand(seed);
        frame_of([] { hud_static(10, 10, 19, 13); });
        // The box is 10 wide, so stream positions 0, 16 and 32 fall at row 0 column 0, row 1
        // column 6 and row 3 column 2. A stream started afresh on each row would paint column 10
        // every time.
        EXPECT_EQ(drawn_pixels(), (std::set<std::pair<int, int>>{{10, 10}, {16, 11}, {12, 13}}));
        EXPECT_EQ(pixel_at(16, 11), 15);
        return;
    }
    FAIL() << "no seed chooses full rows";
}

TEST_F(Instruments, StaticOnASeededGeneratorIsFixed) {
    // The mask keeps each word within the positive range of int16_t.
    for (int i = 0; i < 97; ++i) noise_table[i] = int16_t((i * 7919) & 0x7FFF);
    game_srand(1234);
    frame_of([] { hud_static(0, 0, 319, 199); });
    const GoldenFrame first = golden_from_back_buffer();
    // The two counts fill the screen, so the static paints in colour 15 and nothing else.
    EXPECT_EQ(count_colour(15) + count_colour(DRAW_BACKGROUND), 320 * 200);
    game_srand(1234);
    EXPECT_FRAMES_EQUAL(frame_of([] { hud_static(0, 0, 319, 199); }), first, "static_repeat");
    // Nothing for an empty or inverted box, and nothing off the screen.
    game_srand(1234);
    frame_of([] {
        hud_static(5, 5, 4, 9);
        hud_static(5, 9, 9, 5);
        hud_static(-50, -50, -1, -1);
    });
    EXPECT_TRUE(drawn_pixels().empty());
    // A box reaching past the right and bottom edges is cut to the screen, and its visible part
    // stays inside the box.
    frame_of([] { hud_static(310, 190, 400, 300); });
    for (auto [x, y] : drawn_pixels()) EXPECT_TRUE(x >= 310 && y >= 190);
}

// A roll counter of 1 moves the picture by two rows: rows 98 and 99 come to the top, a four-row
// band of colour 18 follows, and source row 0 continues at row 6. Row 99 therefore shows source
// row 93, and rows 94 to 97 are lost. The first index of interference picks roll or tear, the
// second the slot.
TEST_F(Instruments, RollShiftsThePictureAndCountsDown) {
    CraftRecord& s = ship();
    std::memset(s.interference, 0, sizeof s.interference);
    s.interference[0][3] = 1;
    std::memset(back_buffer, DRAW_BACKGROUND, BACK_BUFFER_SIZE);
    stripe_rows(10, 0, 29, 99);
    hud_interference(10, 0, 29, 99, 3, &s);
    EXPECT_EQ(s.interference[0][3], 0);
    EXPECT_EQ(pixel_at(10, 0), 20 + 98) << "the last two rows roll to the top";
    EXPECT_EQ(pixel_at(29, 1), 20 + 99);
    for (int y = 2; y < 6; ++y) EXPECT_EQ(pixel_at(15, y), 18) << "the band";
    EXPECT_EQ(pixel_at(15, 6), 20);
    EXPECT_EQ(pixel_at(15, 99), 20 + 93);
    EXPECT_EQ(pixel_at(9, 0), DRAW_BACKGROUND) << "outside the box";
    EXPECT_EQ(pixel_at(30, 50), DRAW_BACKGROUND);
    // The counter at 0: nothing moves.
    const GoldenFrame still = golden_from_back_buffer();
    // The one roll frame used the counter up, so the shifted picture now stays as it is.
    hud_interference(10, 0, 29, 99, 3, &s);
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), still, "roll_done");
}

TEST_F(Instruments, TearSqueezesThePictureIntoABand) {
    CraftRecord& s = ship();
    struct Case {
        int32_t h;
        uint8_t t;
        int32_t used;  // after the limit to h / 6
    } cases[] = {{60, 20, 10}, {60, 5, 5}, {60, 10, 10}, {100, 3, 3}};
    for (const Case& c : cases) {
        std::memset(s.interference, 0, sizeof s.interference);
        s.interference[1][2] = c.t;
        std::memset(back_buffer, DRAW_BACKGROUND, BACK_BUFFER_SIZE);
        stripe_rows(0, 20, 39, 20 + c.h - 1);
        // A first draw divisible by 10 would skip the tear, so a seed without one is chosen.
        game_srand(seed_with_first_mod10(false));
        hud_interference(0, 20, 39, 20 + c.h - 1, 2, &s);
        // The counter falls from its full value, 20 to 19, although the band was limited to 10.
        EXPECT_EQ(s.interference[1][2], c.t - 1);
        const int32_t top = c.h / 2 - c.used, bottom = c.h / 2 + c.used;
        for (int32_t k = 0; k < c.h; ++k) {
            uint8_t want = 0;
            if (k >= top && k <= bottom) {
                // With 60 rows and a half-height of 5 the band runs from row 25 to 35 and takes
                // every sixth source row: row 26 shows source row 6. Its last row would come out
                // as 60, one past the picture, and is held at 59. Rows outside the band are colour
                // 0.
                const int32_t from = std::min((k - top) * c.h / (2 * c.used), c.h - 1);
                want = uint8_t(20 + from);
            }
            ASSERT_EQ(pixel_at(7, 20 + k), want)
                << "h " << c.h << " t " << int(c.t) << " row " << k;
        }
    }
    // One frame in ten goes without a tear: the counter stays.
    std::memset(s.interference, 0, sizeof s.interference);
    s.interference[1][2] = 4;
    stripe_rows(0, 20, 39, 79);
    const GoldenFrame before = golden_from_back_buffer();
    // Here the first draw is divisible by 10, so both the picture and the counter must stay.
    game_srand(seed_with_first_mod10(true));
    hud_interference(0, 20, 39, 79, 2, &s);
    EXPECT_EQ(s.interference[1][2], 4);
    EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), before, "tear_skipped");
}

// Both counters fall, but the picture is that of the roll alone: 3 gives a shift of six rows, the
// band fills rows 6 to 9, and source row 0 follows at row 10.
TEST_F(Instruments, RollAndTearTogetherShowTheRoll) {
    CraftRecord& s = ship();
    std::memset(s.interference, 0, sizeof s.interference);
    s.interference[0][1] = 3;
    s.interference[1][1] = 4;
    stripe_rows(0, 0, 49, 59);
    game_srand(seed_with_first_mod10(false));
    hud_interference(0, 0, 49, 59, 1, &s);
    EXPECT_EQ(s.interference[0][1], 2);
    EXPECT_EQ(s.interference[1][1], 3);
    EXPECT_EQ(pixel_at(0, 0), 20 + 54) << "s = 6: the last six rows on top";
    EXPECT_EQ(pixel_at(0, 6), 18);
    EXPECT_EQ(pixel_at(0, 10), 20);
    EXPECT_EQ(pixel_at(0, 59), 20 + 49);
}

TEST_F(Instruments, OversizedBoxOnlyCountsDown) {
    // 640 x (480 + 4) does not fit the work picture; a box off the screen is
    // refused too; memory stays untouched (the sanitizer build watches).
    mode(1);
    CraftRecord& s = ship();
    for (auto box :
         {std::array<int32_t, 4>{0, 0, 639, 479}, std::array<int32_t, 4>{600, 0, 700, 10},
          std::array<int32_t, 4>{0, -5, 10, 10}}) {
        std::memset(s.interference, 0, sizeof s.interference);
        s.interference[0][3] = 2;
        s.interference[1][3] = 2;
        stripe_rows(0, 0, 639, 200);
        const GoldenFrame before = golden_from_back_buffer();
        // The seed lets the tear run, so its counter is seen to fall even though the box is
        // refused. Otherwise an effect on a box too large would never end.
        game_srand(seed_with_first_mod10(false));
        hud_interference(box[0], box[1], box[2], box[3], 3, &s);
        EXPECT_EQ(s.interference[0][3], 1);
        EXPECT_EQ(s.interference[1][3], 1);
        EXPECT_FRAMES_EQUAL(golden_from_back_buffer(), before, "oversized");
    }
    // Bad slots and empty boxes do nothing at all.
    s.interference[0][0] = 2;
    hud_interference(0, 0, 10, 10, 5, &s);
    hud_interference(0, 0, 10, 10, -1, &s);
    hud_interference(10, 0, 0, 10, 0, &s);
    hud_interference(0, 0, 10, 10, 0, nullptr);
    EXPECT_EQ(s.interference[0][0], 2);
}

}  // namespace
