// RUZORI's letters through the commlink: every code with its final mode,
// career status, log entry, player slot and where the game goes next, a
// golden frame of each letter from one new career; the verdict's draw; the
// replacement's texts by the count; the survivor list's columns.
#include "computers/letters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "computers/frontend_keys.h"
#include "player/carried_craft.h"
#include "player/crew_member.h"
#include "player/security.h"
#include "tests/computers/commlink_fixture.h"
#include "tests/support/golden.h"

namespace {

// Plays each letter from a scripted commlink visit and then checks what it left behind: mode,
// career status, log file, player slot and next screen. new_career() puts the globals back to one
// seeded starting point before each run, so a letter that ended the career cannot affect the next
// case. The transit screen's entry is replaced by record_transit(), which notes the screen it was
// entered with and sends the game back to flight. The verdict and the survivor list are also
// called directly, the list being compared with lines the test draws itself.
class Letters : public CommlinkTest {
   protected:
    // A fresh career of the same seed, no log files.
    void new_career() {
        // The global is cleared before the record is deleted, so it does not point at freed memory
        // while the next career is built. Seeding before the construction makes the careers
        // identical, which the pinned frames rely on.
        gamer = nullptr;
        player_delete(p);
        game_srand(5);
        p = player_construct();
        player_new_game(p, 0);
        player_set_text(p->docked_place, "");
        gamer = p;
        set_integrity(100);
        // A letter that ends the career leaves the slot at 99, so it has to be put back to 0 for
        // the next case.
        setup_options[SETUP_PLAYER_SLOT] = 0;
        flight_exit = 0;
        state_current = SCREEN_FLIGHT;
        // Old logs must go: an entry from an earlier case would satisfy logged(), and a leftover
        // PLAYER99.LOG would fail the check that none was written.
        for (const char* f : {"PLAYER0.LOG", "PLAYER99.LOG"}) std::remove(dir.host(f).c_str());
    }
    // Records state_current on entry, which tells the kinds of transit apart, then does what a
    // finished transit would: the current screen becomes the previous one and flight comes next.
    static int32_t record_transit() {
        transit_runs.push_back(state_current);
        state_previous = state_current;
        state_current = SCREEN_FLIGHT;
        return 0;
    }
    static inline std::vector<int> transit_runs;
};

// The log holds this entry under the letters' title.
bool logged(const std::string& log, const std::string& entry) {
    // The title holds a null byte after its 19th character, so the length 24 is given explicitly;
    // without it the string would stop there and lose the four spaces. The null added after the
    // entry makes the match exact at its end, so a longer entry that merely begins with the same
    // words does not count.
    return log.find(std::string(" - ZARAVARU RIDAVUZ\0    ", 24) + entry + std::string(1, '\0')) !=
           std::string::npos;
}

TEST_F(Letters, CodesThroughTheDispatcher) {
    // Each row starts from a new career. The trial rows are picked so that chance cannot change
    // them: T9 comes with 12 violations, and as nine weeks it is guilty without a draw, while T0
    // has none, and no draw is below 0. R with three replacements already used turns into the
    // failure letter.
    struct Case {
        const char* code;
        int replacements, violations;
        int mode;
        int status;  // after the letter
        bool ends;   // the career, and the slot with it
        const char* entry;
        uint32_t golden;  // the letter's frame; 0: none pinned
    } cases[] = {
        {"", 0, 0, COMMLINK_LOG, 0, false, nullptr, 0},
        {"E", 0, 0, COMMLINK_LOG, 0, false, nullptr, 0},
        {"A", 0, 0, COMMLINK_LETTER_RETIREMENT, 3, true, "RETIREMENT", 0xa7067bd1u},
        {"D", 0, 0, COMMLINK_LETTER_DESTROYED, 2, true, "STARBASTION DESTROYED", 0xdf481cf7u},
        {"K", 0, 0, COMMLINK_LETTER_KILLED, 2, true, "COMMANDER KILLED IN ACTION", 0x4edc9952u},
        {"F", 0, 0, COMMLINK_LETTER_FAILURE, 3, true, "FAILURE", 0x934af235u},
        {"M", 0, 12, COMMLINK_LETTER_HEARING, 0, false, "COURTMARTIALED", 0x079564ebu},
        {"T9", 0, 12, COMMLINK_LETTER_GUILTY, 5, true, "FOUND GUILTY", 0x4b982526u},
        {"T0", 0, 0, COMMLINK_LETTER_INNOCENT, 0, false, "FOUND INNOCENT", 0x609ad659u},
        {"R", 0, 0, COMMLINK_LETTER_REPLACEMENT, 0, false, "STARBASTION REPLACED", 0x19945503u},
        {"RSTN 05", 1, 0, COMMLINK_LETTER_REPLACEMENT, 0, false, "STARBASTION REPLACED", 0},
        {"R", 3, 0, COMMLINK_LETTER_FAILURE, 3, true, "FAILURE", 0},
    };
    screen_entries.transit = record_transit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        new_career();
        p->replacement_ships = int16_t(c.replacements);
        p->violations = int16_t(c.violations);
        transit_runs.clear();
        const bool letter = c.entry != nullptr;
        int slot_while_shown = -1;
        GoldenFrame frame;
        // The callback runs at 2400 ms, 100 ms before the closing input, so it sees the finished
        // letter still on the screen. Reading the slot there shows that it is given up while the
        // letter is displayed, not on closing.
        run(c.code, letter ? close_letter(2500) : leave(2500), {{2400, [&] {
                                                                     slot_while_shown =
                                                                         setup_options[13];
                                                                     frame = golden_from_video();
                                                                 }}});
        EXPECT_FALSE(plat_script_finished());
        EXPECT_EQ(commlink_mode, c.mode);
        EXPECT_EQ(p->career_status, c.status);
        EXPECT_EQ(slot_while_shown, c.ends ? 99 : 0) << "given up as soon as drawn";
        EXPECT_EQ(setup_options[13], c.ends ? 99 : 0);
        EXPECT_EQ(icon_bar_lock, 0);
        if (c.entry) {
            EXPECT_TRUE(logged(log(), c.entry)) << "in PLAYER0.LOG";
        }
        // The entry has to be written while the slot is still 0. Logged after the slot became 99,
        // it would land in this other file.
        EXPECT_FALSE(std::filesystem::exists(dir.host("PLAYER99.LOG")));
        if (c.ends) {
            // Back to the front end: the commlink's 0 is what the dispatch
            // leaves as the screen to resume.
            EXPECT_EQ(state_previous, 0);
            EXPECT_EQ(flight_exit, 2);
        } else {
            EXPECT_EQ(state_current, SCREEN_FLIGHT);
            EXPECT_EQ(flight_exit, 0);
        }
        // Plain "R" has a null at code[1] and expects transit 1; "RSTN 05" has an 'S' there and
        // expects 5. The replacement is counted as well, 0 becoming 1 and 1 becoming 2.
        if (c.mode == COMMLINK_LETTER_REPLACEMENT) {
            // Closing runs the transit to the base: 1 to headquarters, else 5.
            EXPECT_EQ(transit_runs, (std::vector<int>{c.code[1] ? 5 : 1}));
            EXPECT_EQ(p->replacement_ships, c.replacements + 1);
        } else {
            EXPECT_TRUE(transit_runs.empty());
        }
        if (c.mode == COMMLINK_LETTER_INNOCENT) {
            EXPECT_EQ(p->violations, 0);
        }
        if (c.golden) {
            EXPECT_GOLDEN(frame, std::string("letter_") + (c.code[0] ? c.code : "log"), c.golden);
        }
    }
}

// The accused is guilty when r, from 0 to 29, is below violations + 2 x weeks. From eight weeks on
// the verdict is guilty without a draw.
TEST_F(Letters, Verdict) {
    // The draw r = (rand x 30) >> 15 of seed s, the generator left as it was.
    auto draw = [](uint32_t seed) {
        game_srand(seed);
        return (game_rand() * 30) >> 15;
    };
    struct Case {
        int weeks, violations;
        uint32_t seed;
        bool guilty;
        bool draws;
    };
    // With 30 violations guilt is certain too, as r is at most 29, yet a number is still drawn.
    // Only the number of weeks skips the draw.
    std::vector<Case> cases = {{8, 0, 1, true, false},
                               {9, 0, 2, true, false},
                               {0, 0, 3, false, true},
                               {0, 30, 4, true, true}};
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const int r = draw(seed);
        // One week adds 2, so r must be at least 2 for the violations not to be negative. With r =
        // 10, 8 violations make the sum 10 and give innocent, while 9 make it 11 and give guilty.
        if (r >= 2) {
            cases.push_back({1, r - 2, seed, false, true});  // r == v + 2w
            cases.push_back({1, r - 1, seed, true, true});   // r < v + 2w
        }
        cases.push_back({0, 30, seed, true, true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.weeks << " weeks " << c.violations << " seed " << c.seed);
        p->violations = int16_t(c.violations);
        commlink_trial_weeks = c.weeks;
        // Seeding again makes trial_verdict() draw the very number from which draw() computed r;
        // the cases on the boundary hold for that number alone.
        game_srand(c.seed);
        const uint32_t before = game_rand_state();
        EXPECT_EQ(trial_verdict(), c.guilty);
        // A changed generator state is the evidence of a draw.
        EXPECT_EQ(game_rand_state() != before, c.draws);
    }
}

TEST_F(Letters, ReplacementTextsByTheCount) {
    struct Case {
        int count;
        std::vector<std::pair<int, const char*>> lines;
        // Base row of the survivor section, whose heading stands 90 below it. The three-line text
        // moves it down by one line of 15: the heading is at 225 after two lines and at 240 after
        // three, 30 below the last line either way.
        int b;
    } cases[] = {
        {0,
         {{180, "Although you have lost your command craft, we at ZARavaru RIDavuz"},
          {195, "believe that you have what it takes to get the job done."}},
         135},
        {1,
         {{180, "Fortunately for you, there is a severe shortage in command level"},
          {195, "personnel.  We don't expect to see you under these circumstances"},
          {210, "again."}},
         150},
        {2,
         {{180, "This is your last Starbastion (and our last chance)."},
          {195, "Don't let us down."}},
         135},
    };
    screen_entries.transit = record_transit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        new_career();
        p->replacement_ships = int16_t(c.count);
        bool texts = false, recovered = false;
        // The texts can be looked up only while the letter is shown, so the callback stores the
        // results and they are checked after the run.
        run("R", close_letter(2500), {{2400, [&] {
                                           texts = shows("REPLACEMENT STARBASTION", 220, 150);
                                           for (auto& [y, t] : c.lines) texts &= shows(t, 100, y);
                                           recovered = shows(
                                               "The following crew and support craft have been "
                                               "recovered:",
                                               100, c.b + 90);
                                       }}});
        EXPECT_TRUE(texts);
        EXPECT_TRUE(recovered);
        EXPECT_EQ(p->replacement_ships, c.count + 1);
    }
}

TEST_F(Letters, SurvivorListColumns) {
    // Drawn over a cleared screen against the lines it should hold.
    const int base = 155;
    auto rows = [&](int k) { return base + 90 + 15 * k; };
    // With crew 1 to 8 inactive, the commander is the only name expected in the left column.
    for (int i = 1; i <= 8; ++i) crew_member(p, i)->flags &= uint16_t(~CREW_ACTIVE);
    std::vector<int> aboard;
    for (int i = 9; i <= 16; ++i)
        if (crew_is_aboard(p, i)) aboard.push_back(i);
    ASSERT_GE(aboard.size(), 2u) << "the new career's pilots";
    // Carried craft: no shuttle carries the ready ATV.
    for (ShuttleRecord& s : p->shuttles) s.carried_atv = 99, s.carried_drone = 99;
    p->atvs[0].state = CRAFT_READY;

    // Two pilots come before one because the loop only vacates places and never fills them again;
    // the reverse order would leave one pilot both times.
    for (size_t pilots : {size_t(2), size_t(1)}) {
        SCOPED_TRACE(pilots);
        for (size_t j = pilots; j < aboard.size(); ++j)
            crew_member(p, aboard[j])->flags = CREW_VACANT;
        gk_colour(0);
        gk_fill_rect(0, 639, 0, 479);
        letter_survivor_list(base);
        const std::vector<uint8_t> drawn = screen();

        // The list's own drawing is wiped after it was captured, otherwise anything it drew too
        // much would remain under the expected lines and go unnoticed.
        gk_colour(0);
        gk_fill_rect(0, 639, 0, 479);
        gk_colour(250);
        ASSERT_TRUE(crew_flags(p, 0) & CREW_ACTIVE);
        interface_text(commander_rank_title(p), 100, rows(0));
        struct Group {
            int first, last;
            const char* name;
        } groups[] = {
            {9, 16, "Pilot"},      {17, 36, "System Engineer"}, {37, 56, "Flight Engineer"},
            {57, 76, "Medic"},     {77, 116, "Marine"},         {117, 156, "Guest"},
            {157, 196, "Prisoner"}};
        // k advances only for groups that are printed, so an empty group leaves no gap: the first
        // one present stands at 245, the next at 260.
        int k = 0;
        char line[64];
        for (const Group& g : groups) {
            int n = 0;
            for (int i = g.first; i <= g.last; ++i) n += crew_is_aboard(p, i);
            if (g.first == 9) {
                EXPECT_EQ(n, int(pilots));
            }
            if (n == 0) continue;
            std::snprintf(line, sizeof line, "%d %s%s", n, g.name, n > 1 ? "s" : "");
            interface_text(line, 270, rows(k++));
        }
        int interceptors = 0, shuttles = 0;
        for (const InterceptorRecord& r : p->interceptors)
            interceptors += interceptor_is_available(&r);
        for (const ShuttleRecord& s : p->shuttles) shuttles += shuttle_is_available(&s);
        // The craft column starts again at the first row, independent of how many crew groups were
        // printed.
        k = 0;
        for (auto [n, what] : {std::pair{interceptors, "Interceptor"}, {shuttles, "Shuttle"}}) {
            if (n == 0) continue;
            std::snprintf(line, sizeof line, "%d %s%s", n, what, n > 1 ? "s" : "");
            interface_text(line, 460, rows(k++));
        }
        EXPECT_TRUE(drawn == screen())
            << "commander alone on the left, " << pilots << " pilot(s), no ATV";
    }
}

}  // namespace
