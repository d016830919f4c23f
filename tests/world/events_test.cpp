// The event queue: order, firing, logging and the save-game section.
#include "world/events.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "core/global.h"
#include "player/save_stream.h"
#include "tests/support/temp_dir.h"
#include "tests/world/mission_fixture.h"
#include "world/object_names.h"
#include "world/spawn.h"

namespace {

using databuild::ScriptAsm;

// Drives the event queue by hand and records what fires. SetUp places a scripted listener with a
// block for each user event from 1 to 9, and an observer on the script blocks appends the value to
// heard, so the order of firing can be read back from that vector. A test queues events, calls
// event_fire_due with a time of its choice, and compares heard and what is left in the queue.
// Through on_heard it can queue more events while the call is still running. The save tests
// compare exact bytes and rebuild the queue from them.
class Events : public MissionWorld {
   protected:
    void SetUp() override {
        open(empty_mission());
        region_load(earth, 0);
        region_load(nulspace, 0);
        // A listener for user events 1 to 9: each run adds its value to the
        // record.
        ScriptAsm a;
        a.triggers();
        for (int16_t v = 1; v <= 9; ++v) a.block_user_event(v).pass_plain(0x0E, 3);
        a.end_list();
        // The id 2048 is what the save test later expects in the stream for this object, together
        // with region 0.
        listener = scripted(earth, 2048, a.build());
        heard.clear();
        // The lambda captures nothing, so heard and on_heard have to be static. The value is read
        // back from the script itself, 3 bytes into the block that ran.
        script_block_observer = [](const WorldObject* owner, int32_t offset, const WorldObject*) {
            const DynObject* d = as_dynamic(owner);
            heard.push_back(le_s16(d->script + offset + 3));
            if (on_heard) on_heard(heard.back());
        };
    }
    void TearDown() override {
        // Static members outlive the fixture, so a hook left set would run in the next test.
        on_heard = nullptr;
        if (log_file) std::fclose(log_file);
        MissionWorld::TearDown();
    }
    // Opens the log at the level; log_text() reads what was written.
    void log_at(int32_t level) {
        log_file = std::tmpfile();
        log_level = level;
    }
    std::string log_text() {
        std::string text;
        // The same stream is written and then read; C asks for a flush or a reposition between the
        // two.
        std::fflush(log_file);
        std::rewind(log_file);
        for (int c; (c = std::fgetc(log_file)) != EOF;) text += static_cast<char>(c);
        return text;
    }
    static inline std::vector<int32_t> heard;
    static inline void (*on_heard)(int32_t) = nullptr;
    DynObject* listener = nullptr;
};

TEST_F(Events, OrderAndTheDueTime) {
    // The arguments are kind, object, time, queue, data and user value. A new event goes in front
    // of those with the same time, so 1, 2 and 3 at minute 100 fire as 3, 2, 1.
    for (int16_t v : {1, 2, 3}) event_add(EVENT_ONE_OFF, nullptr, 100, &event_queue, 0, v);
    event_add(EVENT_ONE_OFF, nullptr, 99, &event_queue, 0, 4);
    event_add(EVENT_ONE_OFF, nullptr, 101, &event_queue, 0, 5);
    event_fire_due(&event_queue, 98);
    EXPECT_TRUE(heard.empty());
    // The due time is inclusive: an event for 99 stays put at 98 and fires at 99.
    event_fire_due(&event_queue, 99);
    EXPECT_EQ(heard, (std::vector<int32_t>{4}));
    event_fire_due(&event_queue, 100);
    EXPECT_EQ(heard, (std::vector<int32_t>{4, 3, 2, 1}));
    ASSERT_NE(event_queue, nullptr);
    EXPECT_EQ(event_queue->time, 101);
}

TEST_F(Events, AnEventQueuedWhileFiringFiresInTheSameCall) {
    // Runs inside event_fire_due, while event 1 is being signalled. Event 2 is for the same minute
    // and still fires in this call; event 3, at 51, lies past the given time of 50 and stays
    // queued.
    on_heard = [](int32_t v) {
        if (v == 1) event_add(EVENT_ONE_OFF, nullptr, 50, &event_queue, 0, 2);
        if (v == 2) event_add(EVENT_ONE_OFF, nullptr, 51, &event_queue, 0, 3);
    };
    event_add(EVENT_ONE_OFF, nullptr, 50, &event_queue, 0, 1);
    event_fire_due(&event_queue, 50);
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 2}));
    ASSERT_NE(event_queue, nullptr);
    EXPECT_EQ(event_queue->user_value, 3);
}

TEST_F(Events, CyclicEventsComeBackAndTheMendsHold) {
    // The arguments are time, period, value and queue. With a period of 5, value 6 fires at 10, 15
    // and 20 and is then queued for 25; periods of 0 and -3 fire once.
    event_add_user(10, 5, 6, &event_queue);
    event_add_user(10, 0, 7, &event_queue);
    event_add_user(10, -3, 8, &event_queue);
    // Before the epoch: due at once instead of blocking the queue.
    event_add(EVENT_ONE_OFF, nullptr, -20, &event_queue, 0, 9);
    event_fire_due(&event_queue, 0);
    EXPECT_EQ(heard, (std::vector<int32_t>{9}));
    for (int32_t now = 1; now <= 20; ++now) event_fire_due(&event_queue, now);
    EXPECT_EQ(heard, (std::vector<int32_t>{9, 8, 7, 6, 6, 6}));
    ASSERT_NE(event_queue, nullptr);
    EXPECT_EQ(event_queue->kind, EVENT_CYCLIC);
    EXPECT_EQ(event_queue->time, 25);
    EXPECT_EQ(event_queue->next, nullptr);
    // now + period stops at the top of the range.
    EXPECT_EQ(event_time_after(INT32_MAX - 2, 5), INT32_MAX);
    EXPECT_EQ(event_time_after(INT32_MIN + 2, -5), INT32_MIN);
}

TEST_F(Events, UserValuesObjectsAndTheRebuild) {
    listener->destruction = 5;
    event_add(EVENT_ONE_OFF, nullptr, 30, &event_queue, 0, 7);
    event_add(EVENT_REBUILD, listener, 20, &event_queue, 0, 7);
    event_add(EVENT_RST_DETECT, listener, 40, &event_queue, 3, 0);
    EXPECT_EQ(event_user_queued(event_queue, 7), 1);
    EXPECT_EQ(event_user_queued(event_queue, 8), 0);
    event_fire_due(&event_queue, 20);
    EXPECT_EQ(listener->destruction, DESTRUCTION_INTACT);
    // Removal goes by object: the detect event for the listener leaves the queue, and the one-off
    // event, which has no object, stays.
    event_remove_object(&event_queue, listener);
    ASSERT_NE(event_queue, nullptr);
    EXPECT_EQ(event_queue->kind, EVENT_ONE_OFF);
    EXPECT_EQ(event_queue->next, nullptr);
    EXPECT_STREQ(event_kind_name(EVENT_RST_DETECT), "RST detect");
    EXPECT_STREQ(event_kind_name(7), "Unknown");
    EXPECT_STREQ(event_kind_name(-1), "Unknown");
}

TEST_F(Events, LogLinesAndTheirLevels) {
    AgEntry ag{};
    log_at(1);
    // Times are minutes, 1440 to a day: the clock starts one hour into day 3, and the events are
    // due at 1:15 on day 5, counting from 0.
    world_minutes = 1440 * 3 + 60;
    const std::string now = game_datetime_string(static_cast<uint32_t>(world_minutes));
    const std::string due = game_datetime_string(1440 * 5 + 75);
    event_add(EVENT_ONE_OFF, nullptr, 1440 * 5 + 75, &event_queue, 0, 4);
    event_add(EVENT_REBUILD, listener, 1440 * 5 + 75, &event_queue, 0, 0);
    // Added last for the same minute, so it fires first, yet level 1 logs neither its adding nor
    // its firing. Level 2, used further down, does.
    event_add_ag(&ag, 1440 * 5 + 75, &event_queue);
    event_fire_due(&event_queue, 1440 * 5 + 75);
    const std::string name = object_display_name(listener);
    EXPECT_NE(due, now);
    EXPECT_EQ(log_text(), "Adding one-off event for " + due + " at " + now + ",()\n" +
                              "Adding Rebuild event for " + due + " at " + now + ",(" + name +
                              ")\n" + "Firing Rebuild event at " + due + "\n" +
                              "Firing one-off event at " + due + "\nSignalling user event 4\n");
    // The generator ran: the clock came up to its time and it queued its
    // next try a minute on.
    EXPECT_EQ(world_minutes, 1440 * 5 + 75);
    ASSERT_NE(event_queue, nullptr);
    EXPECT_EQ(event_queue->kind, EVENT_AG);
    EXPECT_EQ(event_queue->object, &ag);
    EXPECT_EQ(event_queue->time, 1440 * 5 + 76);
    EXPECT_EQ(event_queue->next, nullptr);
    event_free_all(&event_queue);
    // A new temporary file follows, so the second comparison sees none of the lines from level 1.
    std::fclose(log_file);
    log_at(2);
    world_minutes = 1440 * 3 + 60;
    event_add_ag(&ag, 1440 * 5 + 75, &event_queue);
    event_fire_due(&event_queue, 1440 * 5 + 75);
    const std::string next = game_datetime_string(1440 * 5 + 76);
    EXPECT_EQ(log_text(), "Adding AG event for " + due + " at " + now + "\nFiring AG event at " +
                              due + "\nAdding AG event for " + next + " at " + due + "\n");
}

// The caller's time can run ahead of world_minutes; what the firing events
// queue from world_minutes must still leave the call.
TEST_F(Events, FiringAheadOfTheClockEnds) {
    AgEntry ag{};
    ag.period = 7;
    world_minutes = 100;
    event_add_ag(&ag, 101, &event_queue);
    // Tries run at 101, 108 and so on in steps of 7 up to 997, which is 101 + 128 * 7; the next,
    // 1004, is past 1000. The clock stops at the last event fired, not at the time given.
    event_fire_due(&event_queue, 1000);
    // One try every period up to the time given, the next one after it.
    EXPECT_EQ(world_minutes, 997);
    ASSERT_NE(event_queue, nullptr);
    EXPECT_EQ(event_queue->time, 1004);
    event_free_all(&event_queue);

    // A user event that queues itself three minutes back waits for the next
    // call, and a Cyclic event at the top of the range fires once.
    on_heard = [](int32_t v) {
        if (v == 5) event_add(EVENT_ONE_OFF, nullptr, world_minutes - 3, &event_queue, 0, 5);
    };
    world_minutes = 0;
    event_add(EVENT_ONE_OFF, nullptr, 50, &event_queue, 0, 5);
    event_add_user(INT32_MAX, 5, 6, &event_queue);
    event_fire_due(&event_queue, 60);
    EXPECT_EQ(heard, (std::vector<int32_t>{5}));
    ASSERT_NE(event_queue, nullptr);
    // Firing brought the clock to 50, so the new event is for 47. That is already due at 60, but
    // it is earlier than the event that queued it and is held back; otherwise the call would never
    // end.
    EXPECT_EQ(event_queue->time, 47);
    event_fire_due(&event_queue, 60);
    EXPECT_EQ(heard, (std::vector<int32_t>{5, 5}));
    on_heard = nullptr;
    event_free_all(&event_queue);
    event_add_user(INT32_MAX, 5, 6, &event_queue);
    // The next time would be clamped to INT32_MAX and so be due again at once. The event is
    // dropped after one firing, which leaves the queue empty.
    event_fire_due(&event_queue, INT32_MAX);
    EXPECT_EQ(heard, (std::vector<int32_t>{5, 5, 6}));
    EXPECT_EQ(event_queue, nullptr);
}

TEST_F(Events, SaveAndLoad) {
    earth->ag_count = 2;
    earth->ag_entries = new AgEntry[2]{};
    earth->ag_entries[1].region = 0;
    DynObject* second = scripted(nulspace, 0, {});
    second->second_id = 0x2001;
    event_add(EVENT_REBUILD, listener, 10, &event_queue, 0, 0);
    // Events of these two kinds mean nothing without their object, so the writer leaves them out
    // and the count comes to 6 of the 8 queued.
    event_add(EVENT_REBUILD, nullptr, 11, &event_queue, 0, 0);     // not written
    event_add(EVENT_RST_DETECT, nullptr, 12, &event_queue, 9, 0);  // not written
    event_add(EVENT_RST_DETECT, second, 13, &event_queue, 44, 0);
    event_add_ag(&earth->ag_entries[1], 14, &event_queue);
    event_add(EVENT_ONE_OFF, nullptr, 15, &event_queue, 0, -3);
    event_add(EVENT_CYCLIC, nullptr, 16, &event_queue, 30, 12);
    event_add(EVENT_REACH, nullptr, 17, &event_queue, 0, 0);
    SaveStream s;
    event_save(s);
    EXPECT_EQ(le_s32(s.bytes.data()), 6);
    const std::vector<uint8_t> expected = [] {
        SaveStream e;
        save_put_int32(e, 6);
        // Each record is kind and time, then what its kind needs: region and id for an object, the
        // index in place of the pointer for a generator entry, the value for a one-off event,
        // period and value for a cyclic one, and nothing for EVENT_REACH.
        save_put_int32(e, 0), save_put_int32(e, 10), save_put_int16(e, 0), save_put_int16(e, 2048);
        save_put_int32(e, 6), save_put_int32(e, 13), save_put_int16(e, 1);
        save_put_int16(e, 0x2001), save_put_int32(e, 44);
        save_put_int32(e, 3), save_put_int32(e, 14), save_put_int16(e, 0), save_put_int32(e, 1);
        save_put_int32(e, 4), save_put_int32(e, 15), save_put_int16(e, -3);
        save_put_int32(e, 5), save_put_int32(e, 16), save_put_int32(e, 30), save_put_int16(e, 12);
        save_put_int32(e, 2), save_put_int32(e, 17);
        return e.bytes;
    }();
    EXPECT_EQ(s.bytes, expected);

    using Row = std::tuple<int32_t, int32_t, uint32_t, int16_t, void*>;
    auto rows = [] {
        std::vector<Row> r;
        for (const Event* e = event_queue; e; e = e->next)
            r.emplace_back(e->kind, e->time, e->data, e->user_value, e->object);
        return r;
    };
    // Loading replaces the queue: the rows show the six saved events, not those on top of the
    // eight that were there. Objects are compared by address, so the saved ids must lead back to
    // the same objects.
    event_load(s);
    EXPECT_EQ(rows(), (std::vector<Row>{{0, 10, 0, 0, listener},
                                        {6, 13, 44, 0, second},
                                        {3, 14, 0, 0, &earth->ag_entries[1]},
                                        {4, 15, 0, -3, nullptr},
                                        {5, 16, 30, 12, nullptr},
                                        {2, 17, 0, 0, nullptr}}));

    // File order stands, unsorted; unknown objects and regions leave the
    // event without one; a Cyclic period of 0 or less comes back one-off.
    SaveStream t;
    save_put_int32(t, 4);
    // Region 0 has no object with id 999, and the next record names region 7 with an id that
    // exists elsewhere. Both keep their kind, time and data and merely lose the object.
    save_put_int32(t, 0), save_put_int32(t, 50), save_put_int16(t, 0), save_put_int16(t, 999);
    save_put_int32(t, 6), save_put_int32(t, 40), save_put_int16(t, 7), save_put_int16(t, 2048);
    save_put_int32(t, 9);
    save_put_int32(t, 5), save_put_int32(t, 30), save_put_int32(t, 0), save_put_int16(t, 3);
    save_put_int32(t, 5), save_put_int32(t, 20), save_put_int32(t, -4), save_put_int16(t, 4);
    event_load(t);
    EXPECT_EQ(rows(), (std::vector<Row>{{0, 50, 0, 0, nullptr},
                                        {6, 40, 9, 0, nullptr},
                                        {4, 30, 0, 3, nullptr},
                                        {4, 20, 0, 4, nullptr}}));
}

TEST_F(Events, BadSaveSectionsEndTheProgram) {
    earth->ag_count = 1;
    earth->ag_entries = new AgEntry[1]{};
    // Lays out a count, a kind and a time, then a 16-bit region and a 32-bit index, which is the
    // shape of one generator record.
    auto stream = [](std::vector<int32_t> words, int16_t region, int32_t position) {
        SaveStream s;
        for (int32_t w : words) save_put_int32(s, w);
        save_put_int16(s, region);
        save_put_int32(s, position);
        return s;
    };
    // A bad region is fatal for a generator record, whereas an object record with one just loads
    // without its object.
    SaveStream region = stream({1, 3, 10}, 5, 0);
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            event_load(region);
        },
        ::testing::ExitedWithCode(10),
        "Loading out of bounds region \\(5 of " + std::to_string(region_count) + "\\)\n");
    // Region 0 has one entry, so index 1 is the first one out of range.
    SaveStream index = stream({1, 3, 10}, 0, 1);
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            event_load(index);
        },
        ::testing::ExitedWithCode(10), "Loading out of ag index \\(1 of 1\\)\n");
    SaveStream unknown = stream({1, 9, 10}, 0, 0);
    SaveStream negative = stream({-1}, 0, 0);
    // Three events are promised. The first, a one-off, takes the 16-bit 0 as its value, the last
    // word reads as kind 0, and the stream ends before that event's time.
    SaveStream short_one = stream({3, 4, 10}, 0, 0);
    for (SaveStream* s : {&unknown, &negative, &short_one})
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                event_load(*s);
            },
            ::testing::ExitedWithCode(1), "Format Error");
}

}  // namespace
