// A new game's crew, and three game days of it, counted and compared.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/random.h"
#include "player/comm_log.h"
#include "player/component.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/location.h"
#include "player/officer_reports.h"
#include "player/player_record.h"
#include "player/ship_layout.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"

// Every allocation through new in this program is counted, so that a test
// can see that what was made has gone again. The replacements pair malloc
// with free themselves; the compiler cannot see that through inlining.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
// Blocks handed out and not yet freed. The operators below serve the whole program, gtest
// included, so only the difference between two readings means anything. It is atomic because any
// thread may allocate.
std::atomic<long> live_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    // malloc may answer null for a size of 0, which would be taken for a lack of memory, while new
    // has to return a real pointer.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    ++live_allocations;
    return p;
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    void* p = std::malloc(size ? size : 1);
    // Only a block that was really handed out is counted, as a null result will never be given
    // back.
    if (p) ++live_allocations;
    return p;
}
void* operator new[](std::size_t size) {
    // The array forms go through the single-object ones, so a block is counted once whichever form
    // is used.
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    // Deleting null is allowed and must not lower the count.
    if (!p) return;
    --live_allocations;
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    operator delete(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    operator delete(p);
}

namespace {

class CrewNewGame : public NewGameTest {
   protected:
    // Unlike a fixture that starts a game here, this leaves it to each test, so that one can take
    // its memory reading before any player exists.
    void SetUp() override { install_sample_idx_tables(); }
};

TEST_F(CrewNewGame, EveryPlaceStartsInItsClassAndPlace) {
    start_new_game(17);
    for (int place = 0; place <= 8; ++place) {
        SCOPED_TRACE(place);
        auto* o = dynamic_cast<Officer*>(p->roster[place]);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->flags, CREW_ACTIVE);
        EXPECT_EQ(o->duty, DUTY_ON_STATION);
        EXPECT_EQ(o->experience, o->hire_experience);
        EXPECT_GE(o->experience, 15);
        EXPECT_LE(o->experience, 25);
        // The search returns the room in which the person was found, so this shows that the
        // officer is in the room's list as well as pointing at the room.
        EXPECT_EQ(location_find_person(o->current_location, place), o->current_location);
    }
    for (int place = 9; place <= 16; ++place) {
        SCOPED_TRACE(place);
        // Crews sit in pairs: an even i is the pilot, an odd one the copilot of the same craft.
        // Place 13 has i = 4, so the third interceptor and duty 304; place 16 has i = 7, so the
        // fourth and duty 309.
        const int i = place - 9;
        EXPECT_EQ(p->roster[place]->current_location_id, LOCATION_INTERCEPTOR_1 + i / 2);
        EXPECT_EQ(p->roster[place]->duty, i % 2 == 0 ? 302 + i / 2 : 306 + i / 2);
    }
    struct Group {
        int first, last;
        int location;
        int16_t duty;
    } groups[] = {{17, 36, LOCATION_ENGINEERING, 301},
                  {37, 56, LOCATION_FLIGHT_DECK, 301},
                  {57, 76, LOCATION_MEDIBAY, 301},
                  {77, 96, LOCATION_TROOP_QTRS_1, DUTY_NONE},
                  {97, 116, LOCATION_TROOP_QTRS_2, DUTY_NONE}};
    for (const Group& g : groups)
        for (int place = g.first; place <= g.last; ++place) {
            SCOPED_TRACE(place);
            CrewMember* m = p->roster[place];
            EXPECT_EQ(m->flags, CREW_ACTIVE);
            EXPECT_EQ(m->duty, g.duty);
            EXPECT_EQ(m->current_location, at(g.location));
            EXPECT_EQ(m->destination, at(g.location));
        }
    for (int place = 117; place <= 236; ++place) {
        SCOPED_TRACE(place);
        EXPECT_EQ(p->roster[place]->flags, CREW_VACANT);
        EXPECT_EQ(p->roster[place]->duty, DUTY_NONE);
        EXPECT_EQ(p->roster[place]->current_location, nullptr);
    }
    EXPECT_STREQ(static_cast<Guest*>(p->roster[140])->guest_name, "- - -");
    std::vector<int> keys;
    // Keys are gathered in list order, so the comparison fixes the order of the checklist as well
    // as its content.
    for (uint16_t i = 0; i < p->checklist->count(); ++i) {
        EXPECT_EQ(p->checklist->nth(i)->sub_key, 0);
        keys.push_back(p->checklist->nth(i)->message);
    }
    EXPECT_EQ(keys, (std::vector<int>{165, 184, 210, 328, 404, 449, 541, 576}));
}

TEST_F(CrewNewGame, DestructionLeavesNothingBehind) {
    // The tables are loaded before the count is taken, so memory they keep is not mistaken for
    // something the player left behind.
    idx_tables_load();
    const long before = live_allocations.load();
    PLAYER* q = player_construct();
    game_srand(2);
    player_new_game(q, 0);
    // The guest, the log entry and a round of updates are there so that deletion also has to deal
    // with what a game picks up after its start.
    crew_add_guest(q, "SOMEONE", 9);
    comlst_post(q, 1, 541);
    for (int place = 0; place < ROSTER_PLACES; ++place) crew_update(q, place);
    // At least one block for each place must have been counted; without this check the test would
    // pass even if the counter did nothing.
    EXPECT_GT(live_allocations.load(), before + ROSTER_PLACES);
    player_delete(q);
    EXPECT_EQ(live_allocations.load(), before);
}

// --- Three game days ------------------------------------------------------------------

struct RunResult {
    std::vector<uint8_t> roster;  // every place's stream form
    std::vector<uint8_t> log;     // every entry posted, in its stream form
    int dead = 0;
};

// Expects the stream to stand at its end, since the position is taken as the size. It closes the
// stream, so the caller must not use it again.
std::vector<uint8_t> contents(FILE* f) {
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(f)));
    std::rewind(f);
    if (!bytes.empty()) {
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
    return bytes;
}

// Everybody with a location stands in that location's list, once, and in
// no other; health and fatigue stay percentages.
void check_invariants(PLAYER* p, int minute) {
    // Counts how often each place turns up in all the room lists. One is right for a person with a
    // location and zero for anybody else, so a stale entry or a double one is caught.
    std::vector<int> seen(ROSTER_PLACES, 0);
    for (int id = 0; id < LOCATION_COUNT; ++id) {
        Location* l = player_location(p, id);
        for (uint16_t i = 0; i < l->persons.count(); ++i) {
            const CrewMember* m = l->persons.nth(i);
            ASSERT_NE(m, nullptr);
            ++seen[m->roster_index];
            ASSERT_EQ(m->current_location, l)
                << "minute " << minute << " place " << m->roster_index;
        }
    }
    for (int place = 0; place < ROSTER_PLACES; ++place) {
        const CrewMember* m = p->roster[place];
        ASSERT_EQ(seen[place], m->current_location ? 1 : 0)
            << "minute " << minute << " place " << place;
        ASSERT_GE(m->health, 0);
        ASSERT_LE(m->health, 100);
        ASSERT_GE(m->fatigue, 0);
        ASSERT_LE(m->fatigue, 100);
    }
}

RunResult three_days(PLAYER* p, uint32_t seed) {
    // Seeded before the game is made, because setting up a crew draws random numbers too.
    game_srand(seed);
    player_new_game(p, 0);
    // The rooms breathe again after the first day.
    ComponentStatus* life = &p->components[5];
    life->integrity = 0;
    component_update_status(life);
    // Deck 3 is contaminated; two engineers clean it.
    for (int id : {27, 28, 29, 37}) location_set_flags(player_location(p, id), LOC_RADIATION);
    // 298 is the repair duty for the whole of deck 3.
    for (int place : {18, 19}) crew_assign_duty(p, place, 298);
    FILE* log = std::tmpfile();
    for (int minute = 0; minute < 3 * 1440; ++minute) {
        if (minute == 1440) {
            life->integrity = 100;
            component_update_status(life);
        }
        // Everyone is updated in roster order, then the reports, then the log is emptied. Both
        // runs must keep this order, as it decides who gets which random draw.
        for (int place = 0; place < ROSTER_PLACES; ++place) crew_update(p, place);
        officer_reports_update(p);
        // Emptied every minute, so each entry is saved in the order it was posted and none piles
        // up in the player's log.
        while (comlst_count(p) > 0) {
            comm_entry_write(p->comm_log->current(), log);
            comlst_drop_head(p);
        }
        if (minute % 60 == 0) check_invariants(p, minute);
        // A failed ASSERT only leaves check_invariants, so the loop has to look for the failure
        // and stop by itself.
        if (testing::Test::HasFatalFailure()) break;
    }
    // The last check inside the loop is at minute 4260; this one covers the state after the final
    // minute.
    check_invariants(p, 3 * 1440);
    RunResult r;
    FILE* roster = std::tmpfile();
    for (CrewMember* m : p->roster) {
        EXPECT_TRUE(m->write(roster));
        if (m->flags & CREW_DEAD) ++r.dead;
    }
    r.roster = contents(roster);
    r.log = contents(log);
    return r;
}

TEST_F(CrewNewGame, ThreeDaysReplayExactly) {
    p = player_construct();
    const RunResult first = three_days(p, 1234);
    // The second run starts on the record the first one used, so it also shows that
    // player_new_game clears everything that could change the outcome.
    const RunResult second = three_days(p, 1234);
    EXPECT_EQ(first.roster, second.roster);
    EXPECT_EQ(first.log, second.log);
    EXPECT_FALSE(first.log.empty());
    // 31 x 9 + 8 x 40 + 20 x 3 x 29 + 40 x 35 + 40 x 49 + 80 x 29
    EXPECT_EQ(first.roster.size(), 9u * 31 + 8 * 40 + 60 * 29 + 40 * 35 + 40 * 49 + 80 * 29);
    // A day without life support is not survived by everybody.
    EXPECT_GT(first.dead, 0);
    // 117 is the whole starting crew, so fewer dead than that means somebody lived.
    EXPECT_LT(first.dead, 117);
    // The deck was cleaned.
    for (int id : {27, 28, 29, 37}) EXPECT_FALSE(location_has_radiation(at(id))) << id;
}

}  // namespace
