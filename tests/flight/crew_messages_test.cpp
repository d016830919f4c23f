// The crew message queues: a message's life through its phases, the routing
// to the queues and the player log, prompts, the voice names, the message
// line's own texts and pilot chatter.
#include "flight/crew_messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/paths.h"
#include "core/random.h"
#include "flight/flight_keys.h"
#include "flight/flight_loop.h"
#include "flight/self_destruct.h"
#include "gfx2d/primitives.h"
#include "gfx2d/text.h"
#include "platform/files.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "scene/view.h"
#include "shell/handover.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// The message line's box. SelfDestructTexts reads its corner at (10, 180), and the frame-time
// readout is anchored to the opposite one at (309, 190).
constexpr int32_t X0 = 10, X1 = 309, Y0 = 180, Y1 = 190;

// Each test runs against global state: the craft table, the player, the view and the message
// queues. SetUp puts a powered capital ship in slot 0, gives it sixteen healthy crew members and
// makes it the commanded craft. Places 1 to 8 are on station and 9 to 16 have duty -1, so a test
// that needs a pilot must first assign one. TearDown puts the craft table back and clears the
// pointers, which lets Routing call the pair again between its cases.
class CrewMessages : public ::testing::Test {
   public:
    void SetUp() override {
        draw_setup(0);
        // The whole table is saved because tests change slots 0, 1 and 2 in place. TearDown copies
        // the records back.
        for (int i = 0; i < CRAFT_COUNT; ++i)
            std::memcpy(&saved[i], &craft_table[i], sizeof saved[i]);
        player = std::make_unique<PLAYER>();
        // gamer only borrows the record; the unique_ptr in the fixture owns it.
        gamer = player.get();
        for (int place = 1; place <= 16; ++place) {
            CrewMember* m = crew_create_for_place(place);
            m->flags = CREW_ACTIVE;
            m->duty = place <= 8 ? DUTY_ON_STATION : -1;
            m->health = 100;
            gamer->roster[place] = m;
        }
        ship().is_capital_ship = 1;
        ship().active = 1;
        ship().reactor_online = 1;  // the ship's systems run
        gamer->power_allocation[5] = 2;
        commanded_craft = &ship();
        state_current = SCREEN_FLIGHT;
        view_kind = 0;
        sim_step_ms = 100;
        frame_parity = 0;
        old_home = home_dir;
        // The const_cast is there because home_dir is a plain char pointer. It now points at a
        // string literal, so nothing may write through it before TearDown restores the old
        // pointer.
        home_dir = const_cast<char*>(".");
        crew_message_flush();
        face_speaker_now = face_speaker_next = 0;
    }
    void TearDown() override {
        crew_message_flush();
        // The crew members are raw pointers that the fixture must free, and they are reached
        // through gamer, so this has to come before gamer is cleared.
        for (int place = 1; place <= 16; ++place) delete gamer->roster[place];
        gamer = nullptr;
        commanded_craft = nullptr;
        for (int i = 0; i < CRAFT_COUNT; ++i)
            std::memcpy(&craft_table[i], &saved[i], sizeof saved[i]);
        state_current = 0;
        self_destruct_ms = 0;
        fps_readout = 0;
        home_dir = old_home;
    }
    CraftRecord& ship() { return craft_table[0]; }
    CrewMember* person(int place) { return gamer->roster[place]; }
    // Flies the interceptor: no bridge, so queue 0 draws its text.
    void fly_interceptor() {
        craft_table[1].is_interceptor = 1;
        craft_table[1].drive_running = 1;  // its power is there
        commanded_craft = &craft_table[1];
    }
    // Reads the log whole. A log that cannot be opened reads as an empty string, so a test that
    // expects "" accepts both no file and an empty one.
    std::string player_log() {
        FILE* f = plat_fopen(".\\PLAYER0.LOG", "rb");
        if (!f) return "";
        std::string s;
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
        return s;
    }
    // Searches the whole screen rather than the message box, so a caller needs a freshly set up
    // screen if the same colour may have been drawn earlier.
    bool drawn_in_colour(uint8_t colour) {
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x)
                if (row_table[y][x] == colour) return true;
        return false;
    }

    TempDir dir;
    char* old_home = nullptr;
    CraftRecord saved[CRAFT_COUNT];
    std::unique_ptr<PLAYER> player;
};

// Two services a frame (the top of the frame and the render): four opening
// calls, six frames on show, six closing calls, then the log.
TEST_F(CrewMessages, LifeOfAMessage) {
    crew_message_post(3, "HAILING FREQUENCIES OPEN", nullptr, nullptr, 1000, 15, 0);
    CrewMessage* m = crew_queue_shown(3);
    ASSERT_NE(m, nullptr);
    // The post adds 125 ms to the time it is given: 1000 becomes 1125 here, and a plain message
    // posted with 0 gets 125 in the prompt test.
    EXPECT_EQ(m->ms, 1125);
    EXPECT_EQ(m->phase, 4);
    EXPECT_EQ(m->flags, CREW_FROM_OFFICER);
    state_current = 0;  // outside flight queues 1-12 still advance
    for (int i = 0; i < 4; ++i) message_line_draw(X0, X1, Y0, Y1);
    EXPECT_EQ(m->phase, 0);
    int frames_on_show = 0;
    // A frame counts only if the phase is still 0 after both of its calls. The call that ends the
    // showing moves the phase to -1, and that frame is left out.
    while (m->phase == 0) {
        message_line_draw(X0, X1, Y0, Y1);
        if (m->phase != 0) break;
        message_line_draw(X0, X1, Y0, Y1);
        if (m->phase == 0) ++frames_on_show;
    }
    EXPECT_EQ(frames_on_show, 6);
    EXPECT_EQ(m->phase, -1);
    // Closing counts downwards from -1, so five more calls reach -6. The message is still queued
    // and unlogged there; the next call removes it and writes the log.
    for (int i = 0; i < 5; ++i) message_line_draw(X0, X1, Y0, Y1);
    EXPECT_EQ(m->phase, -6);
    EXPECT_EQ(player_log(), "");
    message_line_draw(X0, X1, Y0, Y1);
    EXPECT_EQ(crew_queue_head(3), nullptr);
    const std::string log = player_log();
    EXPECT_NE(log.find("Comms Officer"), std::string::npos) << log;
    EXPECT_NE(log.find("HAILING FREQUENCIES OPEN"), std::string::npos) << log;
}

// Each case posts one message and checks every queue, so a message in the wrong queue fails as
// well as a missing one. The outcomes differ: an officer off station is neither queued nor logged,
// while a gagged one, or one speaking while an interceptor is flown, goes to the log alone. The
// pilot queues follow the craft number: IC-2 uses queue 10 and IC-4 queue 12.
TEST_F(CrewMessages, Routing) {
    struct Case {
        const char* what;
        int32_t speaker;
        void (*setup)(CrewMessages&);
        int32_t queue;  // -1 none
        bool logged;
    } cases[] = {
        {"officer on station", 4, nullptr, 4, false},
        {"officer off station", 4, [](CrewMessages& t) { t.person(4)->duty = 302; }, -1, false},
        {"gagged officer", 4, [](CrewMessages& t) { t.person(4)->log_only = 1; }, -1, true},
        {"officer while flying an interceptor", 1, [](CrewMessages& t) { t.fly_interceptor(); }, -1,
         true},
        {"the ship", 0, nullptr, 0, false},
        {"pilot of IC-2", 11, [](CrewMessages& t) { t.person(11)->duty = 303; }, 10, false},
        {"co-pilot of IC-4", 12, [](CrewMessages& t) { t.person(12)->duty = 309; }, 12, false},
        {"unassigned pilot", 13, nullptr, 0, false},
        {"outside character", -2, nullptr, 0, false},
    };
    bool first = true;
    for (const Case& k : cases) {
        // The cases change duties, flags and the commanded craft, so each later one starts from a
        // rebuilt world. TearDown must run first, since SetUp would otherwise overwrite the saved
        // craft table with the changed one and lose the old roster.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        if (k.setup) k.setup(*this);
        crew_message_post(k.speaker, k.what, nullptr, nullptr, 1000, 15, 0);
        for (int q = 0; q < CREW_QUEUE_COUNT; ++q)
            EXPECT_EQ(crew_queue_length(q), q == k.queue ? 1 : 0) << k.what << " queue " << q;
        if (k.queue >= 0) {
            EXPECT_EQ(crew_queue_shown(k.queue), crew_queue_head(k.queue)) << k.what;
        }
        // The case name is also the message text, so a line logged by an earlier case cannot be
        // mistaken for this one.
        EXPECT_EQ(player_log().find(k.what) != std::string::npos, k.logged) << k.what;
        if (k.queue >= 9) {
            EXPECT_EQ(crew_queue_head(k.queue)->flags, CREW_FROM_PILOT) << k.what;
        }
    }
}

// A non-zero last argument makes the message a prompt. It is inserted after the run of messages
// its own speaker has at that point, while an ordinary message goes to the end. PROMPT ONE
// therefore passes OTHER, PROMPT TWO follows PROMPT ONE, and PLAIN stays last although its speaker
// is also -1.
TEST_F(CrewMessages, PromptsGoBehindTheirSpeakersRun) {
    crew_message_post(-1, "FIRST", nullptr, nullptr, 1000, 15, 0);
    crew_message_post(0, "OTHER", nullptr, nullptr, 1000, 15, 0);
    crew_message_post(-1, "PROMPT ONE", nullptr, nullptr, 0, 15, 3);
    crew_message_post(-1, "PROMPT TWO", nullptr, nullptr, 0, 15, 4);
    // Posted without a time and not a prompt: it still closes.
    crew_message_post(-1, "PLAIN", nullptr, nullptr, 0, 15, 0);
    const char* order[] = {"FIRST", "PROMPT ONE", "PROMPT TWO", "OTHER", "PLAIN"};
    CrewMessage* m = crew_queue_head(0);
    for (const char* text : order) {
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->text, text);
        m = m->next;
    }
    // A prompt keeps a time of 0, so it does not run out. The fifth entry, PLAIN, gets the added
    // 125 ms.
    EXPECT_EQ(crew_queue_head(0)->next->ms, 0);
    EXPECT_EQ(crew_queue_head(0)->next->next->next->next->ms, 125);
}

// A voice name is cut at its first dot, limited to 15 characters and given the extension .WAV. The
// stem keeps its case, so bat21.wav becomes bat21.WAV, and a null name stays null.
TEST_F(CrewMessages, VoiceNamesAndText) {
    struct Case {
        const char *a, *b, *voice1, *voice2;
    } cases[] = {
        {"BAT21.WAV", "BAT22.WAV", "BAT21.WAV", "BAT22.WAV"},
        {"bat21.wav", nullptr, "bat21.WAV", nullptr},
        {"BAT21", "X.Y.Z", "BAT21.WAV", "X.WAV"},
        {"ABCDEFGHIJKLMNOPQRS.VOC", nullptr, "ABCDEFGHIJKLMNO.WAV", nullptr},
        {nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& k : cases) {
        crew_message_flush();
        // The text is split into separate literals because B and C are hex digits and would be
        // read as part of the escape before them. The bytes 0x01 and 0xC3 are dropped from the
        // stored text; 0x7F is kept.
        crew_message_post(0,
                          "A\x01"
                          "B\xC3"
                          "C\x7F",
                          k.a, k.b, 100, 15, 0);
        CrewMessage* m = crew_queue_head(0);
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->text,
                     "AB"
                     "C\x7F");
        EXPECT_STREQ(m->name, "Mother");
        if (k.voice1)
            EXPECT_STREQ(m->voice1, k.voice1);
        else
            EXPECT_EQ(m->voice1, nullptr);
        if (k.voice2)
            EXPECT_STREQ(m->voice2, k.voice2);
        else
            EXPECT_EQ(m->voice2, nullptr);
    }
}

// Without power for communications the line says MALFUNCTION and a prompt
// waits unseen, taking no keys; with power it is the pending prompt.
TEST_F(CrewMessages, PromptsNeedCommunications) {
    fly_interceptor();
    craft_table[1].drive_running = 0;
    craft_table[1].energy_reserve = 0;
    crew_message_post(0, "ATTEMPT RECOVERY (Y/N)?", nullptr, nullptr, 0, 15, 8);
    // Five services are one more than the four opening steps, so the prompt has finished opening
    // and is held back by the missing power alone.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(message_queue_service(X0, X1, Y0, Y1, 0), 0);
    EXPECT_EQ(crew_queue_head(0)->phase, 0);
    EXPECT_EQ(pending_prompt, 0);
    EXPECT_TRUE(drawn_in_colour(4));  // MALFUNCTION
    craft_table[1].drive_running = 1;
    EXPECT_EQ(message_queue_service(X0, X1, Y0, Y1, 0), 1);
    EXPECT_EQ(pending_prompt, 8);
    // The answer closes it.
    crew_queue_head(0)->ms = -1;
    message_queue_service(X0, X1, Y0, Y1, 0);
    EXPECT_EQ(crew_queue_head(0)->phase, -1);
    crew_message_flush();
    EXPECT_EQ(pending_prompt, 0);
    EXPECT_EQ(crew_queue_head(0), nullptr);
}

// At 6500 ms the text is drawn on odd parity too, but at 5000 ms odd parity leaves the box blank.
// The call still returns 1 on the blank frame, as the line remains in use; a time of -1 gives it
// up.
TEST_F(CrewMessages, SelfDestructTexts) {
    struct Case {
        int32_t ms, parity;
        int colour;  // -1 no text
    } cases[] = {{6000, 0, 64}, {6500, 1, 71}, {5000, 0, 79}, {5000, 1, -1}};
    for (const Case& k : cases) {
        draw_setup(0);
        self_destruct_ms = k.ms;
        frame_parity = k.parity;
        EXPECT_EQ(message_line_draw(X0, X1, Y0, Y1), 1) << k.ms;
        EXPECT_EQ(row_table[Y0][X0], 0) << k.ms;  // the box is cleared
        if (k.colour >= 0)
            EXPECT_TRUE(drawn_in_colour(uint8_t(k.colour))) << k.ms;
        else
            EXPECT_FALSE(drawn_in_colour(79)) << k.ms;
    }
    self_destruct_ms = -1;
    EXPECT_EQ(message_line_draw(X0, X1, Y0, Y1), 0);
}

TEST_F(CrewMessages, BlinkingText) {
    fly_interceptor();
    // The colour 0x10F is colour 15 in the low byte plus the flag 0x100, which makes the text
    // blink. It shows on parity 1, the opposite of the self-destruct text at 5000 ms. The long
    // time keeps the message up through the opening calls and both checks.
    crew_message_post(0, "WARNING", nullptr, nullptr, 5000, 0x10F, 0);
    for (int i = 0; i < 4; ++i) message_line_draw(X0, X1, Y0, Y1);
    for (int32_t parity : {0, 1}) {
        draw_setup(0);
        frame_parity = parity;
        EXPECT_EQ(message_line_draw(X0, X1, Y0, Y1), 1);
        EXPECT_EQ(drawn_in_colour(15), parity == 1) << parity;
    }
}

// The frame-time readout at the box's lower right: D while the whole-span
// copy is on, T otherwise.
TEST_F(CrewMessages, FrameTimeReadout) {
    fps_readout = 1;
    fly_interceptor();
    for (int32_t full : {1, 0}) {
        span_copy_full = full;
        draw_setup(0);
        message_line_draw(X0, X1, Y0, Y1);
        // The frame is captured before the expected one is drawn, because both use the same back
        // buffer.
        const GoldenFrame got = golden_from_back_buffer();
        draw_setup(0);
        fill_rect(X0, Y0, X1, Y1, 0, 1);
        // The numbers follow from the 100 ms step set in SetUp: 1000 / 100 gives 10 frames a
        // second.
        draw_text(full ? "100 mS,10 FPS (D)" : "100 mS,10 FPS (T)", X1, Y1, 6, 0, 15);
        EXPECT_FRAMES_EQUAL(got, golden_from_back_buffer(), full ? "fps_d" : "fps_t");
    }
    // The loop ends with 0 and TearDown does not touch this switch, so it is put back here for
    // later tests.
    span_copy_full = 1;
}

TEST_F(CrewMessages, PilotChatter) {
    CraftRecord& ic = craft_table[2];
    ic.active = 1;
    ic.craft_index = 2;
    const char* lines[] = {"ONE", "TWO", "THREE"};
    // Nobody aboard: nothing is said.
    pilot_chatter(&ic, 3, lines, 37);
    EXPECT_EQ(crew_queue_length(0) + crew_queue_length(10), 0);
    person(11)->duty = 303;  // place 2 flies IC-2
    person(14)->duty = 307;  // place 5 is its co-pilot, but dead
    // With the co-pilot dead, place 11 is the one person aboard who can speak, whichever line the
    // random draw picks.
    person(14)->health = 0;
    for (int round = 0; round < 6; ++round) {
        crew_message_flush();
        game_srand(uint32_t(round * 77 + 1));
        pilot_chatter(&ic, 3, lines, 37);
        CrewMessage* m = crew_queue_head(10);
        ASSERT_NE(m, nullptr) << round;
        EXPECT_EQ(m->speaker, 11);
        // The search stops at index 2 even without a match, so a wrong text fails the comparison
        // below instead of reading past the array.
        int i = 0;
        while (i < 2 && std::strcmp(lines[i], m->text) != 0) ++i;
        EXPECT_STREQ(lines[i], m->text);
        // The voice file must match the line drawn: the last argument gives the number and the
        // line's index gives the letter, so TWO is spoken by SBV37BHE.WAV.
        const std::string voice = std::string("SBV37") + char('A' + i) + "HE.WAV";
        EXPECT_STREQ(m->voice1, voice.c_str()) << m->text;
        EXPECT_EQ(m->ms, 625);
    }
    // A craft that is not operational says nothing.
    crew_message_flush();
    ic.active = 0;
    pilot_chatter(&ic, 3, lines, 37);
    EXPECT_EQ(crew_queue_length(10), 0);
}

// Checks both ends of the range: 16 is the last crew place with a face and 17 gives null. Some
// negative speakers have faces as well, so -1 gives a name, but -20 is out of range.
TEST_F(CrewMessages, FaceFileNames) {
    EXPECT_STREQ(face_file_name(0), "ALTER.CAF");
    EXPECT_STREQ(face_file_name(3), "CMO.CAF");
    EXPECT_STREQ(face_file_name(16), "STARFIRE.CAF");
    EXPECT_NE(face_file_name(-1), nullptr);
    EXPECT_EQ(face_file_name(17), nullptr);
    EXPECT_EQ(face_file_name(-20), nullptr);
}

}  // namespace
