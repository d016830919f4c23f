// The cockpit displays: the frame they share (background and tint, power
// test, self-destruct overlay, static), the page rules per craft kind, the
// Radar Mask page, target selection and the weapon groups.
#include "flight/displays.h"

#include <gtest/gtest.h>

#include <cstring>

#include "flight/cvd_pages.h"
#include "flight/self_destruct.h"
#include "flight/weapon_groups.h"
#include "gfx2d/poly.h"
#include "gfx2d/primitives.h"
#include "gfx2d/text.h"
#include "tests/flight/instrument_world.h"
#include "world/alliance.h"
#include "world/object_names.h"

namespace {

// Fixture for a ship with working displays and known static. Tests draw through frame_of and
// compare the result with a picture built by hand from text and filled boxes, so both sides must
// start from the same view kind, power and noise settings.
class Displays : public InstrumentWorld {
   protected:
    // The base set-up has to come first, because ship() and p are used straight after it. The
    // state left here is a powered interceptor cockpit with no jamming; each test then changes
    // just the condition it is about.
    void SetUp() override {
        InstrumentWorld::SetUp();
        CraftRecord& s = ship();
        s.reactor_online = 1;
        p->power_allocation[4] = 5;
        p->power_allocation[6] = 5;
        // With the jammer off and the interference bytes cleared, a page is compared without
        // static over it. Tests about static set jammer to 1 themselves.
        s.jammer = 0;
        std::memset(s.interference, 0, sizeof s.interference);
        view_kind = VIEW_INTERCEPTOR;
        // noise_table is shared by the whole program, so its contents are copied out before the
        // next line overwrites them; TearDown puts them back for tests that follow.
        std::memcpy(saved_noise, noise_table, sizeof saved_noise);
        for (int16_t& w : noise_table) w = int16_t(0x7FFF);  // static paints every pixel
    }
    // Undoes the changes to global state before the base takes the world apart. view_object in
    // particular may point at an object of this world, and must not keep that pointer afterwards.
    void TearDown() override {
        std::memcpy(noise_table, saved_noise, sizeof saved_noise);
        view_kind = 0;
        view_object = nullptr;
        InstrumentWorld::TearDown();
    }
    // The box filled black, then what f draws: the picture a display gives
    // when its page draws nothing.
    template <class F>
    GoldenFrame black_box_then(int32_t x0, int32_t x1, int32_t y0, int32_t y1, F f) {
        // Both the expected and the actual picture go through frame_of, so they start from the
        // same buffer. The box arrives here as x0, x1, y0, y1, as the draw functions take it,
        // while fill_rect wants the two corners x0, y0, x1, y1.
        return frame_of([&] {
            fill_rect(x0, y0, x1, y1, 0, 0);
            f();
        });
    }
    int16_t saved_noise[97]{};
};

// A 320x200 box as the bridge gives the CVD.
constexpr int32_t X0 = 221, X1 = 318, Y0 = 136, Y1 = 198;
// Centre of the area inside the one-pixel rim, in whole pixels: (222 + 317) / 2 = 269 across and
// (137 + 197) / 2 = 167 down. Halves are dropped, and an expected text placed by other rounding
// would miss by a pixel.
constexpr int32_t CX = (X0 + 1 + X1 - 1) / 2, CY = (Y0 + 1 + Y1 - 1) / 2;

// The page is set to 7, one that draws something with power on. An exact match with a black box
// plus the one word therefore shows that the page was skipped as well as that the word appeared.
TEST_F(Displays, NoPowerShowsMalfunction) {
    ship().reactor_online = 0;
    ship().cvd_page = 7;
    const GoldenFrame got = frame_of([] { cvd_draw(X0, X1, Y0, Y1); });
    EXPECT_FRAMES_EQUAL(
        got, black_box_then(X0, X1, Y0, Y1, [] { draw_text("MALFUNCTION", CX, CY, 9, 1, 4); }),
        "malfunction");
    // Guards the comparison above: two pictures in which no text was drawn would also be equal, so
    // some pixels in the text's colour 4 have to exist.
    EXPECT_GT(count_colour(4), 0);
}

// The three cases sit on both sides of the 5000 ms limit. At 5001 the overlay still reads AUTO
// DESTRUCT; at 5000 it reads DESTRUCT, with COMMIT under it on frames of parity 0 and nothing
// under it on parity 1, which makes that word blink.
TEST_F(Displays, SelfDestructOverlayInsteadOfThePage) {
    struct Case {
        int32_t ms, parity;
        const char* name;
    } cases[] = {{5001, 0, "auto_destruct"}, {5000, 0, "destruct_commit"}, {5000, 1, "destruct"}};
    ship().cvd_page = 7;  // a page that would draw
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        self_destruct_ms = c.ms;
        frame_parity = c.parity;
        const GoldenFrame got = frame_of([] { cvd_draw(X0, X1, Y0, Y1); });
        // The colour climbs through each second's remainder, from 64 at 0 ms to 999 * 15 / 1000 +
        // 64 = 78. Both 5001 and 5000 round down to 64 here. COMMIT does not follow this ramp and
        // stays at 79.
        const int32_t colour = (c.ms % 1000) * 15 / 1000 + 64;
        const GoldenFrame want = black_box_then(X0, X1, Y0, Y1, [&] {
            if (c.ms > 5000) {
                draw_text("AUTO", CX, CY - 1, 10, 1, colour);
                draw_text("DESTRUCT", CX, CY + 1, 8, 1, colour);
            } else {
                draw_text("DESTRUCT", CX, CY - 1, 10, 1, colour);
                if (!c.parity) draw_text("COMMIT", CX, CY + 1, 8, 1, 79);
            }
        });
        EXPECT_FRAMES_EQUAL(got, want, c.name);
    }
}

// Jammer and countdown are active together, to show which of them each display lets through. The
// NID must match the bare overlay pixel for pixel, while the CVD must differ from it.
TEST_F(Displays, DuringTheCountdownOnlyTheCvdGetsItsStatic) {
    self_destruct_ms = 6000;
    ship().jammer = 1;
    ship().nid_page = 3;
    const Matrix34 view = view_for(ship());
    // The NID ends with the overlay: no static over it.
    const int32_t nx0 = 1, nx1 = 98;
    const int32_t ncx = (nx0 + 1 + nx1 - 1) / 2;
    // The remainder of 6000 ms within its second is 0, so the ramp gives its lowest colour, 64.
    // The zero is written out to keep the same form as the overlay test.
    const int32_t colour = 0 * 15 / 1000 + 64;
    EXPECT_FRAMES_EQUAL(frame_of([&] { nid_draw(nx0, nx1, Y0, Y1, view); }),
                        black_box_then(nx0, nx1, Y0, Y1,
                                       [&] {
                                           draw_text("AUTO", ncx, CY - 1, 10, 1, colour);
                                           draw_text("DESTRUCT", ncx, CY + 1, 8, 1, colour);
                                       }),
                        "nid_no_static");
    // The CVD goes on to the jammer's static.
    const GoldenFrame plain = black_box_then(X0, X1, Y0, Y1, [&] {
        draw_text("AUTO", CX, CY - 1, 10, 1, colour);
        draw_text("DESTRUCT", CX, CY + 1, 8, 1, colour);
    });
    // Checks that something was drawn over the overlay, without fixing what the static looks like.
    // The fixture's noise values make sure that it leaves a mark.
    EXPECT_NE(frame_of([] { cvd_draw(X0, X1, Y0, Y1); }).pixels, plain.pixels);
}

// Each display is drawn twice from the same state, with the jammer off and then on, and the two
// pictures must differ. The lambdas give the three draw functions one signature, so the CVD entry
// takes a view it does not use.
TEST_F(Displays, JammerStaticOverEveryDisplay) {
    const Matrix34 view = view_for(ship());
    ship().cvd_page = 7;
    ship().nid_page = 3;
    struct Case {
        const char* name;
        void (*draw)(const Matrix34&);
    } cases[] = {
        {"cvd", [](const Matrix34&) { cvd_draw(X0, X1, Y0, Y1); }},
        {"nid", [](const Matrix34& v) { nid_draw(1, 98, Y0, Y1, v); }},
        {"tacscan", [](const Matrix34& v) { tacscan_draw(110, 209, Y0, Y1, v); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set again for every display, since the previous pass of the loop ended with
        // the jammer on.
        ship().jammer = 0;
        // The same seed goes in before both drawings. Without it, a page or static that draws
        // random numbers could make the pictures differ for a reason other than the jammer.
        game_srand(5);
        const GoldenFrame clear = frame_of([&] { c.draw(view); });
        ship().jammer = 1;
        game_srand(5);
        const GoldenFrame jammed = frame_of([&] { c.draw(view); });
        EXPECT_NE(clear.pixels, jammed.pixels);
    }
}

// Fills the whole back buffer with one colour, so every rim pixel has a known source value and the
// tint level can be read straight from shade_table: row 5 for the focused CVD, row 1 for the NID
// without focus.
TEST_F(Displays, TheBridgePictureShowsThroughTheTint) {
    mode(1);
    view_kind = VIEW_BRIDGE;
    crew_view = 0;
    ship().display_focus = DISPLAY_CVD;
    ship().cvd_page = 7;
    ship().nid_page = 3;
    const Matrix34 view = view_for(ship());
    constexpr uint8_t PICTURE = 100;
    std::memset(back_buffer, PICTURE, BACK_BUFFER_SIZE);
    cvd_draw(442, 637, 326, 477);
    nid_draw(2, 197, 326, 477, view);
    // The frame's rim keeps the tinted picture: the focused display brighter.
    EXPECT_EQ(pixel_at(442, 326), shade_table[5][PICTURE]);
    EXPECT_EQ(pixel_at(637, 477), shade_table[5][PICTURE]);
    EXPECT_EQ(pixel_at(2, 326), shade_table[1][PICTURE]);
    // The CVD's box starts at column 442, so this is the nearest pixel to its left. It must still
    // hold the untinted picture.
    EXPECT_EQ(pixel_at(441, 326), PICTURE);  // nothing outside the box
    // In a crew view the box is black.
    crew_view = 1;
    // The drawings above have already changed the buffer. It is filled again so that a 0 at the
    // corner can come only from the crew view's black box, not from an earlier draw.
    std::memset(back_buffer, PICTURE, BACK_BUFFER_SIZE);
    cvd_draw(442, 637, 344, 477);
    EXPECT_EQ(pixel_at(442, 344), 0);
}

// ---------------------------------------------------------------- page rules

TEST_F(Displays, PageRulesPerCraftKind) {
    // The kinds are separate bits so that a case can give one record two of them, as in SHIP |
    // SHUTTLE = 5.
    enum Kind : uint8_t { SHIP = 1, INTERCEPTOR = 2, SHUTTLE = 4, ATV = 8 };
    // Inputs are the kinds and the stored page; count and shown are what the chooser returns, and
    // stored is what it leaves in the record. A shown value of -1 means no page is drawn in this
    // frame although the record has already been set to 0. Entries of shown beyond count are not
    // compared.
    struct Case {
        const char* name;
        uint8_t kinds;
        bool cvd;
        uint8_t page;
        int32_t count;
        int32_t shown[2];
        uint8_t stored;
    } cases[] = {
        {"ship CVD 8: page 0 from the next frame", SHIP, true, 8, 1, {-1}, 0},
        {"ship CVD 5", SHIP, true, 5, 1, {5}, 5},
        {"interceptor CVD 3", INTERCEPTOR, true, 3, 1, {-1}, 0},
        {"interceptor CVD 6", INTERCEPTOR, true, 6, 1, {-1}, 0},
        {"interceptor CVD 2", INTERCEPTOR, true, 2, 1, {2}, 2},
        {"interceptor CVD 7", INTERCEPTOR, true, 7, 1, {7}, 7},
        {"shuttle CVD 2: ACM at once", SHUTTLE, true, 2, 1, {6}, 6},
        {"shuttle CVD 5", SHUTTLE, true, 5, 1, {6}, 6},
        {"shuttle CVD 9", SHUTTLE, true, 9, 1, {-1}, 0},
        {"ATV CVD 2", ATV, true, 2, 1, {2}, 2},
        {"ATV CVD 3", ATV, true, 3, 1, {6}, 6},
        {"ATV CVD 5", ATV, true, 5, 1, {6}, 6},
        {"ship NID 4: the Map at once", SHIP, false, 4, 1, {0}, 0},
        {"ship NID 2", SHIP, false, 2, 1, {2}, 2},
        {"interceptor NID 1: Location", INTERCEPTOR, false, 1, 1, {3}, 3},
        {"ATV NID 2: Location", ATV, false, 2, 1, {3}, 3},
        {"shuttle NID 7: the Map", SHUTTLE, false, 7, 1, {0}, 0},
        {"two kinds draw two pages", SHIP | INTERCEPTOR, true, 1, 2, {1, 1}, 1},
        {"two kinds, the second corrects", SHIP | SHUTTLE, true, 2, 2, {2, 6}, 6},
    };
    // The chooser handles the kinds one after another on the same record, and each adds a page.
    // With SHIP | SHUTTLE and page 2, the ship shows 2, then the shuttle turns it into 6, so the
    // pages are 2 and 6 and 6 stays stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CraftRecord r{};
        r.is_capital_ship = c.kinds & SHIP;
        r.is_interceptor = (c.kinds & INTERCEPTOR) != 0;
        r.is_shuttle = (c.kinds & SHUTTLE) != 0;
        r.is_atv = (c.kinds & ATV) != 0;
        // Starts at a value other than 0, so that the check at the end of the loop can tell a real
        // reset from a field nobody touched.
        r.cvd_saved_page = 4;
        (c.cvd ? r.cvd_page : r.nid_page) = c.page;
        const DisplayPages got = c.cvd ? cvd_pages_choose(r) : nid_pages_choose(r);
        // An assertion rather than an expectation, because the count decides how many entries the
        // next loop reads.
        ASSERT_EQ(got.count, c.count);
        for (int k = 0; k < c.count; ++k) EXPECT_EQ(got.pages[k], c.shown[k]) << k;
        EXPECT_EQ(c.cvd ? r.cvd_page : r.nid_page, c.stored);
        if (c.cvd && c.shown[0] == -1) {
            EXPECT_EQ(r.cvd_saved_page, 0);
        }
    }
}

TEST_F(Displays, RadarMaskFrames) {
    struct Case {
        const char* name;
        int32_t hi, kind;
        bool surface;
    } cases[] = {{"mask_one_column", 0, VIEW_INTERCEPTOR, false},
                 {"mask_one_column_640", 1, VIEW_INTERCEPTOR, false},
                 {"mask_two_columns", 0, VIEW_COPILOT, false},
                 {"mask_two_columns_640", 1, VIEW_COPILOT, false},
                 {"mask_on_a_surface", 0, VIEW_INTERCEPTOR, true}};
    static const char* const lines[9] = {
        "1: INTERSTELLAR", "2: NAV WAYPOINTS",   "3: TACTICAL",
        "4: CRAFT",        "5: RADAR EMISSIONS", "6: FRIENDLY",
        "7: ENEMY",        "8: MISSILES/MINES",  "9: MISCELLANEOUS"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mode(c.hi);
        view_kind = c.kind;
        CraftRecord& s = ship();
        // The region is swapped for the length of one case and put back at the end of the loop, so
        // the next case again starts from the ship's own region.
        Region* const home = s.region;
        s.region = c.surface ? surface : space;      // only its surface flag is read
        s.target_filter = 0x0080 | 0x0010 | 0x2000;  // lines 1, 3 and 7 lit
        const GoldenFrame got = frame_of([] { target_filter_list_draw(20, 30); });
        const GoldenFrame want = frame_of([&] {
            const int32_t step = 6 << c.hi;
            for (int i = 0; i < 9; ++i) {
                int32_t colour = (i == 0 || i == 2 || i == 6) ? 111 : 68;
                if (i == 0 && c.surface) colour = 8;
                const bool two = c.kind == VIEW_COPILOT;
                const int32_t x = two && i >= 5 ? 20 + (55 << c.hi) : 20;
                const int32_t row = two && i >= 5 ? i - 5 : i;
                draw_text(lines[i], x, 30 + (two ? 2 : 0) + row * step, 0, 0, colour);
            }
        });
        EXPECT_FRAMES_EQUAL(got, want, c.name);
        s.region = home;
    }
    // The co-pilot's box: black, then the list at its corner; nothing elsewhere.
    view_kind = VIEW_INTERCEPTOR;
    mode(0);
    // In the interceptor's view the call must leave the frame exactly as a drawing that does
    // nothing leaves it.
    EXPECT_EQ(frame_of([] { hud_target_filter_draw(10, 100, 10, 60); }).pixels,
              frame_of([] {}).pixels);
}

// ---------------------------------------------------------------- selection

class Selection : public Displays {
   protected:
    // Builds five contacts in the mixed order a, n1, b, n2, c. Craft and navigation objects
    // alternate, so a step that fails to skip the wrong sort lands on a neighbour and is noticed.
    void SetUp() override {
        Displays::SetUp();
        kind_words(0x20);
        CraftRecord& s = ship();
        // Craft a (ahead), b (behind, after the ship), n1 and n2 (navigation
        // objects of another type), c (ahead, of b's type index).
        a = object(space, 1, {10000, 0, 0});
        b = object(space, 2, {-3000, 0, 0});
        n1 = object(space, 3, {0, 5000, 0});
        n2 = object(space, 3, {0, -5000, 0});
        c = object(space, 2, {20000, 8000, 0});
        b->target = &s;
        for (DynObject* o : {a, b, c}) o->role = ROLE_RAIDER;
        // role_relations is a global table, so the old entry is kept before the raiders are made
        // hostile to the ship's role.
        saved_relation = role_relations[s.role][ROLE_RAIDER];
        role_relations[s.role][ROLE_RAIDER] = 5;
        // Set after the call that deals with the kind words, so that type 3, the type of n1 and
        // n2, stands apart from the craft.
        type_names[3].kind_code = 0x22;  // navigation
        list_contact(0, a, 15);
        list_contact(1, n1, 15);
        list_contact(2, b, 15);
        list_contact(3, n2, 15);
        list_contact(4, c, 15);
    }
    // The table entry is found through the ship's role, so it has to be restored while the ship
    // still exists, before the base tear-down.
    void TearDown() override {
        role_relations[ship().role][ROLE_RAIDER] = saved_relation;
        Displays::TearDown();
    }
    DynObject *a = nullptr, *b = nullptr, *c = nullptr, *n1 = nullptr, *n2 = nullptr;
    uint8_t saved_relation = 0;
};

// Focus 0 steps among the craft (indices 0, 2, 4), focus 1 among the navigation objects (1, 3) and
// focus 2 among both. Mode 2 goes forward, mode 1 back, and both wrap: forward from index 4 on the
// TACSCAN comes back to 0.
TEST_F(Selection, StepsThroughTheContactsTheFocusAdmits) {
    struct Case {
        const char* name;
        uint8_t focus;
        int current;  // contact index, -1 none
        int32_t mode;
        int expected;  // contact index, -1 none
    } cases[] = {
        {"TACSCAN: next from a", 0, 0, 2, 2},
        {"TACSCAN: next from c wraps to a", 0, 4, 2, 0},
        {"TACSCAN: previous from a wraps to c", 0, 0, 1, 4},
        {"TACSCAN: no target, next takes the first", 0, -1, 2, 0},
        {"TACSCAN: no target, previous takes the last", 0, -1, 1, 4},
        {"NID: next from n1", 1, 1, 2, 3},
        {"NID: next from n2 wraps", 1, 3, 2, 1},
        {"NID: no target, previous", 1, -1, 1, 3},
        {"CVD: next from a", 2, 0, 2, 1},
        {"CVD: previous from n1", 2, 1, 1, 0},
        {"mode 3 skips b's type index from c", 0, 4, 3, 0},
        {"mode 4 from b: c has b's type, so the next as mode 2", 0, 2, 4, 4},
        {"mode 4 from a skips nothing", 0, 0, 4, 2},
        {"mode 0 keeps a listed target", 0, 2, 0, 2},
        {"an unknown mode drops the target", 0, 2, 7, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CraftRecord& s = ship();
        s.display_focus = k.focus;
        // selected and view_object are set as a pair and checked as a pair, because a selection
        // has to move both.
        s.selected = view_object = k.current >= 0 ? contacts[k.current].object : nullptr;
        target_select(k.mode);
        WorldObject* want = k.expected >= 0 ? contacts[k.expected].object : nullptr;
        EXPECT_EQ(s.selected, want);
        EXPECT_EQ(view_object, want);
    }
}

// Mode 0 runs first, with the five contacts still listed and a target that is not among them. The
// stepping modes then run on an emptied list. In both situations the target is dropped when
// scan_lock is 0 and kept when it is 1.
TEST_F(Selection, AnEmptyListOrALostTargetClearsUnlessLocked) {
    CraftRecord& s = ship();
    DynObject* gone = object(space, 1, {0, 0, 9000});  // not listed
    for (int32_t mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        s.selected = view_object = gone;
        s.scan_lock = 0;
        if (mode != 0) {
            contact_count = 0;
            contact_region = s.region;
        }
        target_select(mode);
        EXPECT_EQ(s.selected, nullptr);
        EXPECT_EQ(view_object, nullptr);
        s.selected = view_object = gone;
        s.scan_lock = 1;
        target_select(mode);
        EXPECT_EQ(s.selected, gone);
    }
}

// From the ship, b is 3000 away, a 10000 and c about 21500, so the nearest hostile is b although
// it lies behind. The ahead choice goes by bearing: a lies exactly on the +x axis, while c is off
// to one side.
TEST_F(Selection, AheadAndNearestHostile) {
    CraftRecord& s = ship();
    // The ship faces +x: a is the most ahead of the non-navigation contacts.
    target_select_ahead();
    EXPECT_EQ(s.selected, a);
    // Nothing ahead changes nothing.
    s.selected = view_object = nullptr;
    contact_count = 0;
    list_contact(0, b, 15);
    target_select_ahead();
    EXPECT_EQ(s.selected, nullptr);
    // The hostile ones, nearest first, from the ship or from the target.
    contact_count = 0;
    list_contact(0, a, 15);
    list_contact(1, b, 15);
    list_contact(2, c, 15);
    // before is the target at the time of the call, from which flags 1 and 3 measure. An expected
    // null means that no candidate was found, in which case the old selection has to remain.
    struct Case {
        const char* name;
        int32_t flags;
        WorldObject* before;
        WorldObject* expected;
    } cases[] = {
        {"flags 0: the nearest to the ship", 0, nullptr, b},
        {"flags 2: the nearest after the ship", 2, nullptr, b},
        {"flags 3: none without a target", 3, nullptr, nullptr},
        {"flags 1: none hostile to the target", 1, c, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        s.selected = k.before;
        target_select_nearest_hostile(k.flags);
        EXPECT_EQ(s.selected, k.expected ? k.expected : k.before);
    }
    // A disabled or dying craft is no candidate.
    b->disabled = 1;
    // With b disabled and c breaking up, a is the one candidate left, even though b is still
    // nearer.
    c->destruction = 100;
    s.selected = nullptr;
    target_select_nearest_hostile(0);
    EXPECT_EQ(s.selected, a);
}

// ---------------------------------------------------------------- weapons

TEST_F(Displays, WeaponGroups) {
    // Runs as one long story: each step builds on the mounts and pods left by the one before, so
    // reordering the blocks changes the expected numbers. Pod 0 is the hardpoint and pods 1 to 8
    // are the tubes.
    CraftRecord& s = ship();
    for (int16_t& m : p->weapon_mounts) m = EMPTY_WEAPON_SLOT;
    for (int16_t& m : p->missile_launchers) m = EMPTY_WEAPON_SLOT;
    for (int t = 0; t <= 8; ++t) s.pods[t].slot = WEAPON_POD_NO_SLOT;
    // Every slot empty: no group, and the next group empties the hardpoint.
    EXPECT_EQ(weapon_groups_build(), 0);
    // The hardpoint is filled with stale values first, so that the checks see slot, state and
    // object really being cleared.
    s.pods[0].slot = 3;
    s.pods[0].state = 2;
    s.pods[0].object = &s;
    weapon_group_next();
    EXPECT_EQ(s.pods[0].slot, WEAPON_POD_NO_SLOT);
    EXPECT_EQ(s.pods[0].state, 0);
    EXPECT_EQ(s.pods[0].object, nullptr);
    EXPECT_EQ(contact_count, -1);
    // Slots 0-3 of one kind and 4 of another: two groups of 4 and 1.
    for (int k = 0; k < 4; ++k) p->weapon_mounts[k] = 275;
    p->weapon_mounts[4] = 276;
    ASSERT_EQ(weapon_groups_build(), 2);
    EXPECT_EQ(weapon_groups[0].count, 4);
    EXPECT_EQ(weapon_groups[1].count, 1);
    EXPECT_EQ(weapon_groups[1].first_slot, 4);
    // A slot in a tube leaves its group.
    s.pods[2].slot = 1;
    ASSERT_EQ(weapon_groups_build(), 2);
    EXPECT_EQ(weapon_groups[0].count, 3);
    EXPECT_EQ(slot_in_tube(1), 1);
    // The number keys: groups first, then the loaded tubes in order.
    s.pods[5].slot = 2;
    // With two groups, numbers 0 and 1 give their first free slots, 0 and 4. Numbers 2 and 3 then
    // give the tubes' slots: 1 from tube 2 and 2 from tube 5. Past the last tube, and below zero,
    // the answer is -1.
    struct Case {
        int32_t n, slot;
    } numbers[] = {{0, 0}, {1, 4}, {2, 1}, {3, 2}, {4, -1}, {-1, -1}};
    for (const Case& k : numbers) EXPECT_EQ(weapon_number_to_slot(k.n), k.slot) << k.n;
    // Stepping: from the first group to the second, then back to the first.
    s.pods[0].slot = 0;
    weapon_group_next();
    EXPECT_EQ(s.pods[0].slot, 4);
    weapon_group_next();
    EXPECT_EQ(s.pods[0].slot, 0);
    // An empty hardpoint draws from the first group and readies the weapons.
    s.pods[0].slot = WEAPON_POD_NO_SLOT;
    s.weapons_armed = 0;
    weapon_group_next();
    EXPECT_EQ(s.pods[0].slot, 0);
    EXPECT_EQ(s.weapons_armed, 1);
    // The reload takes the next slot of the kind that is not in a tube.
    p->weapon_mounts[0] = EMPTY_WEAPON_SLOT;
    // Slot 0 has just been emptied and slots 1 and 2 sit in tubes 2 and 5, so slot 3 is the next
    // one of kind 275.
    weapon_reload(275);
    EXPECT_EQ(s.pods[0].slot, 3);
    weapon_reload(999);  // none of that kind: the next group
    EXPECT_EQ(s.pods[0].slot, 4);
}

// The largest possible list: 20 mounts and 10 launchers, no two of one kind, give 30 groups. The
// end marker then sits at index 30, so the array needs room for 31 entries. Launchers are numbered
// after the mounts, which makes the last one slot 29.
TEST_F(Displays, ThirtyKindsInThirtySlots) {
    for (int k = 0; k < 20; ++k) p->weapon_mounts[k] = int16_t(300 + k);
    for (int k = 0; k < 10; ++k) p->missile_launchers[k] = int16_t(400 + k);
    for (int t = 0; t <= 8; ++t) ship().pods[t].slot = WEAPON_POD_NO_SLOT;
    ASSERT_EQ(weapon_groups_build(), 30);
    EXPECT_EQ(weapon_groups[29].first_slot, 29);
    EXPECT_EQ(weapon_groups[30].kind, WEAPON_GROUP_END);
    EXPECT_EQ(weapon_groups[30].count, 0);
}

// First the page with nothing to list, then three rows: the group of four 275s, the single 276,
// and tube 3 holding slot 6. That slot is also a 275 but is left out of the first group's count
// because it is in a tube.
TEST_F(Displays, WeaponsPageRows) {
    CraftRecord& s = ship();
    for (int16_t& m : p->weapon_mounts) m = EMPTY_WEAPON_SLOT;
    for (int16_t& m : p->missile_launchers) m = EMPTY_WEAPON_SLOT;
    for (int t = 0; t <= 8; ++t) s.pods[t].slot = WEAPON_POD_NO_SLOT;
    const GoldenFrame empty = frame_of([] { weapons_page_draw(X0, X1, Y0, Y1); });
    // The row count is written while the page is drawn, so it can be read only after frame_of has
    // run.
    EXPECT_EQ(s.weapon_rows, 0);
    EXPECT_FRAMES_EQUAL(empty, frame_of([] {
                            const int32_t cx = (X0 + X1) / 2, cy = (Y0 + Y1) / 2;
                            draw_text("WEAPON SLOTS ", cx, cy - 1, 10, 1, 4);
                            draw_text("EMPTY", cx, cy + 1, 8, 1, 4);
                        }),
                        "weapons_empty");
    for (int k = 0; k < 4; ++k) p->weapon_mounts[k] = 275;
    p->weapon_mounts[4] = 276;
    p->weapon_mounts[6] = 275;
    s.pods[3].slot = 6;
    s.pods[3].state = 1;
    s.weapon_name_flag = 1;
    const GoldenFrame got = frame_of([] { weapons_page_draw(X0, X1, Y0, Y1); });
    EXPECT_EQ(s.weapon_rows, 3);
    const GoldenFrame want = frame_of([] {
        const int32_t dx = X0 + 1 + 7, nx = X0 + 1 + 16;
        draw_text("1:", dx, Y0 + 1, TEXT_RIGHT, 0, 15);
        draw_text("4", dx, Y0 + 1, 0, 0, 2);
        // The name's colour follows weapon_usable_here, so the expected picture asks the same
        // function instead of fixing the answer for these kinds.
        draw_text(weapon_kind_name(275), nx, Y0 + 1, 0, 0, weapon_usable_here(275) ? 10 : 4);
        draw_text("2:", dx, Y0 + 7, TEXT_RIGHT, 0, 15);
        draw_text("1", dx, Y0 + 7, 0, 0, 2);
        draw_text(weapon_kind_name(276), nx, Y0 + 7, 0, 0, weapon_usable_here(276) ? 10 : 4);
        draw_text("3:", dx, Y0 + 13, TEXT_RIGHT, 0, 15);
        draw_text(weapon_kind_name(275), nx, Y0 + 13, 0, 0, 4);  // acquiring
    });
    EXPECT_FRAMES_EQUAL(got, want, "weapons_rows");
}

}  // namespace
