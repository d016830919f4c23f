// Scenario messages, the player log, and a headless replay of a small
// scenario against golden text.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/paths.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "tests/support/golden_text.h"
#include "tests/world/mission_fixture.h"
#include "world/object_names.h"

namespace {

using databuild::MissionMessageSpec;
using databuild::MissionObjectSpec;
using databuild::MissionSpec;
using databuild::ScriptAsm;

// Filled by the callback that observe() installs. That callback captures nothing, so the text has
// to live outside the fixture; SetUp and replay() empty it before a run.
std::string record;

class Scenario : public MissionWorld {
   public:
    void SetUp() override {
        player = std::make_unique<PLAYER>();
        gamer = player.get();
        player->scenario = 999;  // none: the first scenario, mission 0
        player->mission = 999;
        // home_dir is a global pointer and gets the fixture's own buffer, so the old value is kept
        // for TearDown to put back before that buffer dies.
        saved_home = home_dir;
        home_dir = home;
        setup_options[SETUP_PLAYER_SLOT] = 0;
        record.clear();
        commanded_craft = nullptr;
    }
    void TearDown() override {
        MissionWorld::TearDown();
        commanded_craft = nullptr;
        craft_table[0].region = nullptr;
        gamer = nullptr;
        home_dir = saved_home;
    }
    // Every block that runs goes into the record with the minute.
    static void observe() {
        script_block_observer = [](const WorldObject* owner, int32_t offset,
                                   const WorldObject* self) {
            const DynObject* o = as_dynamic(owner);
            char line[96];
            // The fields are the minute, the block's kind byte in hex, its offset in the owner's
            // script, and the ids of owner and self. User-event blocks show as 15.
            std::snprintf(line, sizeof line, "%d: block %02X at %d of %d, self %d\n", world_minutes,
                          o->script[offset], offset, o->id, as_dynamic(self)->id);
            record += line;
        };
    }
    // A listener with a user-event block for each value.
    static MissionObjectSpec listener(int16_t id, const std::vector<int16_t>& values) {
        ScriptAsm a;
        a.triggers();
        // Each block takes 8 bytes: 5 for header and value, 3 for an item that does nothing when
        // run. With 0x13 at offset 0 the n-th value, counted from 0, sits at 1 + 8n, so in {11,
        // 12, 13, 21} the 21 is at 25.
        for (int16_t v : values) a.block_user_event(v).pass_plain(0x0E, 3);
        a.end_list();
        MissionObjectSpec o;
        o.id = id;
        o.type_index = 7;
        o.script = a.build();
        return o;
    }
    static std::string log_text(FILE* f) {
        std::string text;
        std::fflush(f);
        std::rewind(f);
        for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
        return text;
    }
    std::string read_file(const char* name) {
        std::string text;
        // Binary mode and byte-wise appending keep the NULs that end the log's lines. A file that
        // can't be opened gives an empty text.
        if (FILE* f = std::fopen(name, "rb")) {
            for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
            std::fclose(f);
        }
        return text;
    }
    std::unique_ptr<PLAYER> player;
    char home[2] = ".";
    char* saved_home = nullptr;
};

MissionMessageSpec message(int32_t region, std::vector<int32_t> events, std::vector<int32_t> delays,
                           std::vector<std::string> lines) {
    MissionMessageSpec m;
    m.region_index = region;
    // Both vectors need at least three entries, as the loop indexes them unchecked.
    for (int i = 0; i < 3; ++i) m.events[i] = events[i], m.delays[i] = delays[i];
    m.lines = std::move(lines);
    return m;
}

TEST_F(Scenario, FourStagesPerMessageAndTheShortcut) {
    MissionSpec m = empty_mission();
    m.regions[0] = {listener(2048, {11, 12, 13, 21, 22, 23})};
    // A delay is the wait after the event at the same index. Event 11 runs at 101, so 12 comes at
    // 101 + 5 = 106, 13 at 106 + 3 = 109, and the second message opens at 109 + 2 = 111.
    m.messages = {message(1, {11, 12, 13}, {5, 3, 2}, {"ALPHA", "", "GAMMA"}),
                  message(0, {0x10015, 22, 23}, {1, 1, 1}, {"SECOND"})};
    open(m);
    region_load(earth, 1);
    acm_messages_load();
    observe();
    for (world_minutes = 100; world_minutes <= 120; ++world_minutes) scenario_message_update();
    EXPECT_EQ(record,
              "101: block 15 at 1 of 2048, self 2048\n"
              "106: block 15 at 9 of 2048, self 2048\n"
              "109: block 15 at 17 of 2048, self 2048\n"
              "111: block 15 at 25 of 2048, self 2048\n"  // 0x10015: its low 16 bits
              "112: block 15 at 33 of 2048, self 2048\n"
              "113: block 15 at 41 of 2048, self 2048\n");
    // The mission is counted once the last message has run its course, while the current message
    // and the stage stay where they ended.
    EXPECT_EQ(player->missions, 1);
    EXPECT_EQ(scenario_current, scenario_messages + 1);
    EXPECT_EQ(scenario_stage, 3);
    ASSERT_EQ(crew_messages_posted.size(), 2u);
    EXPECT_EQ(crew_messages_posted[0].text, "URGENT MESSAGE RECEIVED");
    EXPECT_EQ(crew_messages_posted[0].voice_a, "SBV24.WAV");
    EXPECT_EQ(crew_messages_posted[0].duration, 500);
    EXPECT_EQ(crew_messages_posted[0].kind, 4);
    const std::string log = read_file("PLAYER0.LOG");
    // Lines end in NUL, so the array is compared by size, less the literal's own terminator. 01:41
    // is minute 101 and 01:51 minute 111, when the first event of each message ran. An empty line
    // still takes its four spaces of indent.
    static const char golden[] =
        "[01/01/3000]\0 \0"
        "    01:41 - Zaravaru Ridavuz\0    ALPHA\0    \0    GAMMA\0 \0"
        "    01:51 - Zaravaru Ridavuz\0    SECOND\0 \0";
    EXPECT_EQ(log, std::string(golden, sizeof golden - 1));

    // Again with the commanded craft in the first message's region: in
    // stage 1 the wait ends at the next call.
    acm_messages_free();
    acm_messages_load();
    record.clear();
    craft_table[0].region = nulspace;
    commanded_craft = &craft_table[0];
    // Event 11 runs at 101, the call at 102 drops the rest of the 5 minutes, and event 12 runs at
    // 103 instead of 106. The 3 minutes after it reach past the end of the loop.
    for (world_minutes = 100; world_minutes <= 104; ++world_minutes) scenario_message_update();
    EXPECT_EQ(record,
              "101: block 15 at 1 of 2048, self 2048\n"
              "103: block 15 at 9 of 2048, self 2048\n");
}

TEST_F(Scenario, HurryAndFinishFromTheScript) {
    MissionSpec m = empty_mission();
    MissionObjectSpec l = listener(2048, {11, 12, 13, 21});
    ScriptAsm a;
    a.triggers().block_user_event(12).hurry_message();
    a.block_user_event(40).end_messages(6).end_list();
    MissionObjectSpec driver;
    driver.id = 2049;
    driver.type_index = 7;
    driver.script = a.build();
    m.regions[0] = {l, driver};
    // Without the hurry, event 13 would wait until 106 + 50 = 156; with it, 13 runs at 107.
    m.messages = {message(1, {11, 12, 13}, {5, 50, 2}, {}), message(0, {21, 0, 0}, {1, 1, 1}, {})};
    open(m);
    region_load(earth, 1);
    acm_messages_load();
    observe();
    for (world_minutes = 100; world_minutes <= 107; ++world_minutes) scenario_message_update();
    // Stage 2 began at 106 with a delay of 50; the script hurried it.
    EXPECT_EQ(scenario_stage, 3);
    EXPECT_NE(record.find("107: block 15 at 17 of 2048"), std::string::npos);
    script_signal_user_event(40);
    EXPECT_EQ(scenario_current, scenario_messages + 1);
    EXPECT_EQ(scenario_stage, 3);
    EXPECT_EQ(scenario_next_time, 0);
    EXPECT_EQ(player_role, 6);
    // Copied after event 40, whose own block is in the record as well.
    const std::string before = record;
    for (world_minutes = 108; world_minutes <= 120; ++world_minutes) scenario_message_update();
    EXPECT_EQ(record, before);  // the sequence rests at its last message
    // Ending the messages from the script doesn't count a mission, unlike running through them all
    // in the test above.
    EXPECT_EQ(player->missions, 0);
}

TEST_F(Scenario, PlayerLogAppendsToAnExistingFile) {
    open(empty_mission());
    {
        FILE* f = std::fopen("PLAYER0.LOG", "wb");
        std::fwrite("OLD\0", 1, 4, f);
        std::fclose(f);
    }
    // Two whole days and 547 minutes; the log shows the time of day alone, 09:07.
    world_minutes = 1440 * 2 + 9 * 60 + 7;
    char first[] = "FIRST LINE";
    // The null entry is logged as an empty line, indent and NUL, and counts towards the 2.
    char* lines[] = {first, nullptr};
    player_log_append(lines, 2);
    player_log_append(nullptr, 0);
    static const char golden[] =
        "OLD\0"
        "    09:07 - Zaravaru Ridavuz\0    FIRST LINE\0    \0 \0"
        "    09:07 - Zaravaru Ridavuz\0 \0";
    EXPECT_EQ(read_file("PLAYER0.LOG"), std::string(golden, sizeof golden - 1));
}

// Two regions, a one-off and a Cyclic timed event, a user-event block that
// gives cargo and signals a second event, a detection block and three
// messages, run minute by minute.
std::string replay(Scenario& test) {
    MissionSpec m;
    m.regions.resize(2);
    ScriptAsm giver;
    giver.triggers();
    // Delay 0 signals 33 at once, from inside the block for 31, so cargo and score change in the
    // same minute.
    giver.block_user_event(31).give_cargo(SEL_SELF, {{4, 100}}).signal(33, 0);
    giver.block_user_event(33).score_add(10);
    giver.block_user_event(32).score_add(1);
    giver.end_list();
    MissionObjectSpec a;
    a.id = 2048;
    a.type_index = 7;
    a.texts[2] = "GIVER";
    a.script = giver.build();
    ScriptAsm watcher;
    watcher.triggers().block_detect(2050).score_add(100).rearm_detect(4);
    watcher.block_user_event(41).pass_plain(0x0E, 3).end_list();
    MissionObjectSpec w;
    w.id = 2049;
    w.type_index = 7;
    w.texts[2] = "WATCHER";
    w.script = watcher.build();
    MissionObjectSpec target;
    target.id = 2050;
    target.type_index = 7;
    target.script = ScriptAsm().move_end().build();
    m.regions[0] = {a, target};
    m.regions[1] = {w};
    // Each pair is a start minute and a period. Event 31 is due once, at 103; event 32 at 102, 106
    // and so on up to 122.
    m.timed_events = {{31, {{103, 0}}}, {32, {{102, 4}}}};
    m.messages = {message(1, {41, 0, 0}, {2, 2, 2}, {"WELCOME"}),
                  message(0, {0, 41, 0}, {1, 3, 1}, {"SECOND", "TWO LINES"}),
                  message(1, {0, 0, 41}, {1, 1, 1}, {})};
    record.clear();
    test.open(m);
    // The player log appends, so a file left by an earlier run would show up in the text.
    std::remove("PLAYER0.LOG");
    world_minutes = 100;
    // gamer belongs to the fixture and carries over from the first replay to the second, so its
    // counts start again from 0.
    gamer->experience = 0;
    gamer->missions = 0;
    region_load(&region_table[0], 1);
    region_load(&region_table[1], 1);
    FILE* log = std::tmpfile();
    log_file = log;
    log_level = 1;
    acm_messages_load();
    acm_scenario_load();
    Scenario::observe();
    // The watcher is the sole object of region 1 and the target the second of region 0, as laid
    // out in m.regions.
    DynObject* watch = as_dynamic(region_table[1].objects);
    DynObject* seen = as_dynamic(region_table[0].objects->next);
    for (world_minutes = 100; world_minutes <= 125; ++world_minutes) {
        // The sweep of the AI sees the target from minute 104.
        watch->nearest[2] = world_minutes >= 104 ? seen : nullptr;
        // Due events go first: a block that fired at 104 is re-armed by the event due at 108 and
        // can fire again in that same minute.
        event_fire_due(&event_queue, world_minutes);
        scenario_message_update();
        script_detect(watch);
    }
    DynObject* g = as_dynamic(region_table[0].objects);
    char tail[96];
    std::snprintf(tail, sizeof tail, "score %d, missions %d, cargo %d of item %d\n",
                  gamer->experience, gamer->missions, g->cargo_count ? g->cargo[0].count : 0,
                  g->cargo_count ? g->cargo[0].item : 0);
    std::string out =
        record + tail + "--- debug log\n" + Scenario::log_text(log) + "--- player log\n";
    std::fclose(log);
    // Cleared right after the close, so nothing later writes to a closed stream.
    log_file = nullptr;
    log_level = 0;
    script_block_observer = nullptr;
    // A NUL becomes a bar and a line break, which keeps the golden file readable as text.
    for (char c : test.read_file("PLAYER0.LOG")) out += c ? std::string(1, c) : std::string("|\n");
    // Queued events point at objects of this mission, so the queue is emptied before the second
    // replay opens its own.
    event_free_all(&event_queue);
    acm_messages_free();
    test.files.reset();
    return out;
}

TEST_F(Scenario, HeadlessReplayMatchesTheGoldenText) {
    // Two runs in one process must agree first: a difference here means state that leaked from one
    // run into the next, not an outdated golden file.
    const std::string first = replay(*this);
    const std::string second = replay(*this);
    EXPECT_EQ(first, second);
    expect_golden_text("world", "scenario_run.txt", first);
}

}  // namespace
