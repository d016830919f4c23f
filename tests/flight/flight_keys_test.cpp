// The in-flight key dispatcher and its table, on the small craft world: the
// order in which keys are served, the prompt, the rows' fields, messages and
// calls, their refusals, and the photo key.
#include "flight/flight_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "computers/interface.h"
#include "core/debuglog.h"
#include "core/keyboard.h"
#include "flight/bridge_commands.h"
#include "flight/contacts.h"
#include "flight/flight_loop.h"
#include "flight/menu.h"
#include "flight/tacscope.h"
#include "flight/weapon_groups.h"
#include "platform/files.h"
#include "platform/gkit.h"
#include "platform/testsupport.h"
#include "platform/video.h"
#include "player/crew_member.h"
#include "tests/flight/bridge_world.h"
#include "world/alliance.h"
#include "world/anomalies.h"
#include "world/manoeuvre.h"
#include "world/missions.h"
#include "world/object_names.h"
#include "world/placement.h"
#include "world/weapons.h"

namespace {

// Fixture for sending key codes through the real dispatcher. object and space are made public
// because the table's steps receive a plain Keys reference, through which a test class derived
// from Keys could not reach protected members.
class Keys : public BridgeWorld {
   public:
    // For the table's set-up steps.
    using CraftWorld::object;
    using CraftWorld::space;

   protected:
    // Starts every test on the bridge with an empty key queue and the globals that keys change set
    // back to zero. The table test calls this once more for each row, so whatever a key can alter
    // has to be reset here or in the tear-down.
    void SetUp() override {
        BridgeWorld::SetUp();
        ship().shield_max = 1000;
        key_queue_reset();
        view_kind = VIEW_BRIDGE;
        time_compression = 0;
        game_paused = 0;
        launch_request = 0;
        fps_readout = 0;
        acm_scenario_state = 0;
        photo_number = 0;
    }
    // Menus are closed while the world they belong to still exists. The log is closed and its
    // pointer cleared, because an open log is what lets the debug keys through, and a later test
    // may rely on their being refused.
    void TearDown() override {
        menu_close_all();
        key_queue_reset();
        if (log_file) std::fclose(log_file);
        log_file = nullptr;
        time_compression = 0;
        game_paused = 0;
        missile_camera = 0;
        launch_request = 0;
        fps_readout = 0;
        BridgeWorld::TearDown();
    }
    // A pop that returns 0 means the queue is empty. Keys left over from an earlier test would
    // otherwise be served ahead of the ones a test sends.
    static void key_queue_reset() {
        while (key_queue_pop() != 0) {
        }
    }
    // Queues the codes and serves them with one call.
    static void keys(std::initializer_list<int32_t> codes) {
        // All codes are queued before the single call to flight_keys, so a test can see which of
        // them one call takes and which it leaves behind.
        for (int32_t c : codes) key_queue_push(c);
        flight_keys();
    }
    // Opens a log without leaving a file about: the temporary file disappears when TearDown closes
    // it.
    static void debug_log() { log_file = std::tmpfile(); }
    // Takes the waiting codes out in order, so asking a second time gives an empty list.
    static std::vector<int32_t> queued() {
        std::vector<int32_t> out;
        for (int32_t c; (c = key_queue_pop()) != 0;) out.push_back(c);
        return out;
    }
};

// The readout starts at 3 and the colour at 3. Code 135 is served and raises the readout to 4, the
// unknown 13 is used up and ends the call, and 635 waits until the next call raises the colour to
// 4.
TEST_F(Keys, AnUnknownCodeEndsTheCallAndTheRestWaits) {
    keys({135, 13, 635});
    EXPECT_EQ(ship().bridge_readout, 4);
    EXPECT_EQ(ship().hud_colour, 3);
    flight_keys();
    EXPECT_EQ(ship().hud_colour, 4);
    // Modifier keys reach the queue too and end the call the same way.
    keys({42, 135});
    EXPECT_EQ(ship().bridge_readout, 4);
    flight_keys();
    EXPECT_EQ(ship().bridge_readout, 5);
}

// Follows the menu through open, close and reopen, with game_paused going along: 1 while a menu is
// up and 0 once it is gone.
TEST_F(Keys, EveryKeyClosesTheMenusAndEscOpensTheCommandMenu) {
    keys({1});
    ASSERT_NE(menu_chain_head, nullptr);
    EXPECT_STREQ(menu_chain_head->items[0].label, "Command Menu");
    EXPECT_EQ(game_paused, 1);
    // The pointer is kept to show that the very same menu is still open after the call, not a new
    // one that happens to look alike.
    Menu* open = menu_chain_head;
    flight_keys();  // an empty queue closes nothing
    EXPECT_EQ(menu_chain_head, open);
    keys({13});
    EXPECT_EQ(menu_chain_head, nullptr);
    EXPECT_EQ(game_paused, 0);
    // Escape with a menu open closes it first, then opens the Command Menu
    // anew; away from the bridge it only closes.
    keys({1});
    keys({1});
    EXPECT_NE(menu_chain_head, nullptr);
    EXPECT_EQ(game_paused, 1);
    // Outside the bridge the closing half of Escape still works, but no new menu follows, so the
    // game ends up running again.
    view_kind = VIEW_EXTERNAL;
    keys({1});
    EXPECT_EQ(menu_chain_head, nullptr);
    EXPECT_EQ(game_paused, 0);
}

// Code 17 would normally arm the weapons. While the prompt waits it is swallowed as a wrong
// answer, the prompt stays, and 135 is left in the queue for later. Code 21 is then accepted as
// yes and sets flight_exit to 2.
TEST_F(Keys, APendingPromptTakesExactlyOneKey) {
    prompt(1, "GO OFF-DUTY (Y/N)?");
    keys({17, 135});
    EXPECT_EQ(ship().weapons_armed, 0);  // W only answered the prompt
    EXPECT_EQ(pending_prompt, 1);        // and 17 is no answer
    EXPECT_EQ(queued(), std::vector<int32_t>{135});
    keys({21});
    EXPECT_EQ(pending_prompt, 0);
    EXPECT_EQ(flight_exit, 2);
    EXPECT_EQ(crew_queue_shown(0)->ms, -1);  // the prompt closes
}

// The prompt may be answered only when a key is really there. The call has to look at the queue
// first, or a flight with no key pressed would hang on the pause prompt.
TEST_F(Keys, AnEmptyQueueLeavesThePausePromptWaiting) {
    prompt(2, "PAUSED...");
    flight_keys();  // would wait for a key forever if it answered
    EXPECT_EQ(pending_prompt, 2);
    // With the scope open the filter still sees the empty queue: the first
    // call centres the pointer, the next polls it.
    scope_region = space;
    // The first call after this finds the pointer not ready and centres it, so a position injected
    // before that call would be lost. The mouse is therefore moved between the two calls.
    scope_mouse_ready = 0;
    flight_keys();
    EXPECT_EQ(scope_mouse_ready, 1);
    plat_inject_mouse(77, 55, 0);
    flight_keys();
    EXPECT_EQ(scope_mouse_x, 77);
    EXPECT_EQ(scope_mouse_y, 55);
    EXPECT_EQ(pending_prompt, 2);
}

// The digit keys choose thrust profiles one lower than their digit, with 0 standing after 9. The
// throttle starts at 300, so the drop to 0 and the return to 300 are both visible changes.
TEST_F(Keys, DigitsAndAltDigits) {
    ship().throttle = 300;
    keys({11});  // key 0 is thrust profile 9
    EXPECT_EQ(ship().throttle, 0);
    EXPECT_EQ(said(), std::vector<std::string>{"DISENGAGING THRUST PROFILE"});
    keys({5});  // key 4: profile 3, 20 %
    EXPECT_EQ(ship().throttle, 300);
    // Alt+9 is jump profile 8.
    DynObject* far = object(space, 1, {400000000, 0, 0});
    // The jump needs a distant target. After the key, the selected object has to have become the
    // ship's steering target as well.
    ship().selected = far;
    keys({210});
    ASSERT_NE(ship().anomaly, nullptr);
    EXPECT_EQ(ship().anomaly->duration, 15000);
    EXPECT_EQ(ship().target, far);
}

// One key counts 1, 2, 3 and then falls back to 0; the other does the same downwards through -3.
// The second loop begins at 0 because the fourth press of the first one wrapped. With the log
// closed, the key does nothing.
TEST_F(Keys, DebugTimeCompressionSteps) {
    keys({430});
    EXPECT_EQ(time_compression, 0);  // the log is closed
    debug_log();
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        keys({430});
        seen.push_back(time_compression);
    }
    for (int i = 0; i < 4; ++i) {
        keys({530});
        seen.push_back(time_compression);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, -1, -2, -3, 0}));
}

// Both levels run from 0 to 10. Two cases start at a limit and must stay there, which for an
// unsigned byte at 0 also means not turning into 255; the other two start one step away and must
// reach it.
TEST_F(Keys, PowerLevelsStopAtTheirEnds) {
    struct Case {
        int32_t code;
        // A pointer to member lets one table cover both power fields; the loop uses it to set the
        // starting value and to read the result.
        uint8_t CraftRecord::*field;
        uint8_t from, to;
    } cases[] = {
        {140, &CraftRecord::pta_power, 10, 10},
        {39, &CraftRecord::gun_power, 0, 0},
        {40, &CraftRecord::gun_power, 9, 10},
        {139, &CraftRecord::pta_power, 1, 0},
    };
    for (const Case& c : cases) {
        ship().*c.field = c.from;
        keys({c.code});
        EXPECT_EQ(ship().*c.field, c.to) << c.code;
    }
}

// Opening another screen stops the dispatcher at once. The readout is still 3, so 135 was not
// served, and it is found waiting in the queue.
TEST_F(Keys, AnEndingKeyLeavesTheKeysBehindItQueued) {
    keys({219, 135});
    EXPECT_EQ(state_current, SCREEN_ROSTER);
    EXPECT_EQ(state_previous, SCREEN_FLIGHT);
    EXPECT_EQ(ship().bridge_readout, 3);
    EXPECT_EQ(queued(), std::vector<int32_t>{135});
}

// Without a craft to act on, the first code is taken and lost. The call ends there, so the second
// one stays queued.
TEST_F(Keys, NoCommandedCraftDropsTheKey) {
    commanded_craft = nullptr;
    keys({135, 635});
    EXPECT_EQ(queued(), std::vector<int32_t>{635});
}

// One row of the table: the state it needs, the key, and what follows.
struct Row {
    // setup and check may be null when a row needs no preparation or has nothing to look at but
    // its messages. said is compared as a whole: an empty list means that the key must stay
    // silent.
    const char* name;
    int32_t code;
    std::function<void(Keys&, CraftRecord&)> setup;
    std::function<void(CraftRecord&)> check;
    std::vector<std::string> said;
};

TEST_F(Keys, TableRows) {
    // The codes are the plain key's number plus an amount for the modifiers: H is 35, Shift+H 135,
    // Ctrl+Alt+H 635. Alt adds 200, Shift with Alt 300 and Ctrl 400, as in Alt+Q 216, Shift+Alt+P
    // 325 and Ctrl+Q 416.
    const std::vector<Row> rows = {
        {"throttle keys",
         78,
         [](Keys&, CraftRecord& s) { s.throttle = 7; },
         [](CraftRecord& s) { EXPECT_EQ(s.throttle, 8); },
         {}},
        {"keypad minus",
         74,
         [](Keys&, CraftRecord& s) { s.throttle = 7; },
         [](CraftRecord& s) { EXPECT_EQ(s.throttle, 6); },
         {}},
        {"main-row minus lowers too",
         12,
         [](Keys&, CraftRecord& s) { s.throttle = 7; },
         [](CraftRecord& s) { EXPECT_EQ(s.throttle, 6); },
         {}},
        {"W arms",
         17,
         [](Keys&, CraftRecord& s) { s.pods[0].slot = WEAPON_POD_NO_SLOT; },
         [](CraftRecord& s) {
             EXPECT_EQ(s.weapons_armed, 1);
             // The hardpoint draws from the first weapon group, or from none.
             weapon_groups_build();
             // The groups are rebuilt here, and the expectation is read from them, so the check
             // holds whatever weapons the sample ship carries, including none.
             EXPECT_EQ(s.pods[0].slot, weapon_groups[0].kind == WEAPON_GROUP_END
                                           ? WEAPON_POD_NO_SLOT
                                           : weapon_groups[0].first_slot);
         },
         {"WEAPON SYSTEMS ACTIVATED"}},
        {"W disarms and empties the tubes",
         17,
         [](Keys&, CraftRecord& s) {
             // Tube 3 is given a slot, a state and a target, and the contact count a positive
             // value, so each field that disarming has to clear starts out different from its
             // cleared value.
             s.weapons_armed = 1;
             s.pods[3].slot = 2;
             s.pods[3].state = 2;
             s.pods[3].object = &s;
             contact_count = 4;
         },
         [](CraftRecord& s) {
             EXPECT_EQ(s.weapons_armed, 0);
             EXPECT_EQ(s.pods[3].slot, WEAPON_POD_NO_SLOT);
             EXPECT_EQ(s.pods[3].object, nullptr);
             EXPECT_EQ(s.pods[3].state, 0);
             EXPECT_EQ(contact_count, -1);
         },
         {}},
        {"E",
         18,
         nullptr,
         [](CraftRecord& s) { EXPECT_EQ(s.jammer, 1); },
         {"E.M.D. JAMMER ACTIVATED"}},
        {"E off",
         18,
         [](Keys&, CraftRecord& s) { s.jammer = 1; },
         [](CraftRecord& s) { EXPECT_EQ(s.jammer, 0); },
         {}},
        {"R from 2",
         19,
         [](Keys&, CraftRecord& s) { s.sensor_mode = 2; },
         [](CraftRecord& s) { EXPECT_EQ(s.sensor_mode, 1); },
         {}},
        {"R from 1",
         19,
         [](Keys&, CraftRecord& s) { s.sensor_mode = 1; },
         [](CraftRecord& s) { EXPECT_EQ(s.sensor_mode, 2); },
         {}},
        {"T without a target, engineer on station",
         20,
         [](Keys&, CraftRecord&) {
             // The engineer is put on duty so that the refusal comes from the missing target.
             // Otherwise the row could pass because nobody was there to work the beam.
             CrewMember* m = roster_member_at(1);
             m->flags |= CREW_ACTIVE;
             m->duty = DUTY_ON_STATION;
         },
         [](CraftRecord& s) { EXPECT_EQ(s.tractor_target, nullptr); },
         {"CANNOT ACTIVATE TRACTOR BEAM"}},
        {"I with the TACSCAN focus",
         23,
         [](Keys&, CraftRecord& s) {
             s.display_focus = 0;
             // Given a value so that the check can see the key clear it. Calling up the target
             // page also lets go of the missile being followed.
             player_missile = &s;
         },
         [](CraftRecord& s) {
             EXPECT_EQ(s.cvd_page, 1);
             EXPECT_EQ(s.cvd_saved_page, 1);
             EXPECT_EQ(s.cvd_on, 1);
             EXPECT_EQ(player_missile, nullptr);
         },
         {}},
        {"I on the Personnel page",
         23,
         [](Keys&, CraftRecord& s) {
             // What this key does depends on the focused page. On page 3 it switches the face on,
             // on page 2 it switches the weapon names, and without the CVD focus it calls up page
             // 1.
             s.display_focus = 2;
             s.cvd_page = 3;
         },
         [](CraftRecord& s) {
             EXPECT_EQ(s.face_flag, 1);
             EXPECT_EQ(s.nid_on, 1);
         },
         {}},
        {"I on the Weapons page",
         23,
         [](Keys&, CraftRecord& s) {
             s.display_focus = 2;
             s.cvd_page = 2;
         },
         [](CraftRecord& s) { EXPECT_EQ(s.weapon_name_flag, 0); },
         {}},
        {"P",
         25,
         nullptr,
         [](CraftRecord& s) {
             EXPECT_EQ(s.pta, 1);
             // Turning this system on also arms the weapons if they are not armed yet, and the
             // arming message comes first.
             EXPECT_EQ(s.weapons_armed, 1);
         },
         {"WEAPON SYSTEMS ACTIVATED", "P.T.A. SYSTEM ACTIVATED"}},
        {"Enter", 28, nullptr, [](CraftRecord&) { EXPECT_EQ(launch_request, LAUNCH_GUNS); }, {}},
        {"Space",
         57,
         nullptr,
         [](CraftRecord&) { EXPECT_EQ(launch_request, LAUNCH_HARDPOINT); },
         {}},
        {"S without a target", 31, nullptr, [](CraftRecord& s) { EXPECT_EQ(s.scan_lock, 0); }, {}},
        {"S with a target",
         31,
         [](Keys&, CraftRecord& s) { s.selected = &s; },
         [](CraftRecord& s) { EXPECT_EQ(s.scan_lock, 1); },
         {}},
        {"S locked",
         31,
         [](Keys&, CraftRecord& s) {
             s.selected = &s;
             s.scan_lock = 1;
         },
         [](CraftRecord& s) { EXPECT_EQ(s.scan_lock, 0); },
         {}},
        {"D assigns the target to the first free tube",
         32,
         [](Keys&, CraftRecord& s) {
             s.selected = &s;
             // Tube 1 is already taken, so the first free one is tube 2. The hardpoint, pod 0, has
             // no target either but is not considered.
             s.pods[1].object = &s;
             s.cvd_page = 5;
             s.display_focus = 1;
         },
         [](CraftRecord& s) {
             EXPECT_EQ(s.pods[2].object, &s);
             EXPECT_EQ(s.cvd_page, 2);
             EXPECT_EQ(s.display_focus, 2);
             // The page and focus that were showing, 5 and 1, are kept before the Weapons page
             // replaces them, so another key can bring them back.
             EXPECT_EQ(s.cvd_saved_page, 5);
             EXPECT_EQ(s.saved_focus, 1);
         },
         {"WEAPON SYSTEMS ACTIVATED"}},
        {"D with every tube assigned",
         32,
         [](Keys&, CraftRecord& s) {
             s.weapons_armed = 1;
             s.scan_lock = 1;
             s.selected = &s;  // listed nowhere: the new choice drops it
             // With all eight tubes aimed, the key has nothing to assign. It releases the lock and
             // chooses a target afresh instead.
             for (int t = 1; t <= 8; ++t) s.pods[t].object = &s;
         },
         [](CraftRecord& s) {
             EXPECT_EQ(s.scan_lock, 0);
             EXPECT_EQ(s.selected, nullptr);
         },
         {}},
        {"F sets steering when there is a steer target",
         33,
         [](Keys&, CraftRecord& s) { s.target = &s; },
         [](CraftRecord& s) { EXPECT_EQ(s.steer_to_target, 1); },
         {}},
        {"G on a page shows the Radar Mask",
         34,
         [](Keys&, CraftRecord& s) { s.display_focus = 1; },
         [](CraftRecord& s) {
             EXPECT_EQ(s.cvd_page, 7);
             EXPECT_EQ(s.display_focus, 2);
             // The old focus is stored so that pressing the key again can undo the change. The
             // next row covers that way back.
             EXPECT_EQ(s.saved_focus, 1);
             EXPECT_EQ(s.cvd_on, 1);
         },
         {}},
        {"G on the Radar Mask restores",
         34,
         [](Keys&, CraftRecord& s) {
             // Describes the state after a first press made from page 4 with the TACSCAN focused;
             // the second press has to bring back exactly that page and focus.
             s.cvd_page = 7;
             s.cvd_saved_page = 4;
             s.saved_focus = 0;
         },
         [](CraftRecord& s) {
             EXPECT_EQ(s.cvd_page, 4);
             EXPECT_EQ(s.display_focus, 0);
         },
         {}},
        {"G gags the officer of row 1 (place 2)",
         34,
         [](Keys&, CraftRecord& s) {
             // The selected row is counted from 0 and the roster place is one higher, so row 1 is
             // place 2.
             s.display_focus = 2;
             s.cvd_page = 3;
             s.cvd_item = 1;
         },
         [](CraftRecord&) { EXPECT_EQ(roster_member_at(2)->log_only, 1); },
         {}},
        {"G gags pilot 3 (place 12)",
         34,
         [](Keys&, CraftRecord& s) {
             s.display_focus = 2;
             s.cvd_page = 3;
             // With person class 1 the same item numbers refer to the pilots, who stand further
             // down the roster: item 3 is place 12.
             s.cvd_person_class = 1;
             s.cvd_item = 3;
         },
         [](CraftRecord&) { EXPECT_EQ(roster_member_at(12)->log_only, 1); },
         {}},
        {"J takes the focus",
         36,
         nullptr,
         [](CraftRecord& s) {
             EXPECT_EQ(s.nid_on, 1);
             EXPECT_EQ(s.display_focus, 1);
             // Taking the focus must not turn the page as well. The page is stepped only by a
             // press that finds the focus already here, as the next row shows.
             EXPECT_EQ(s.nid_page, 0);
         },
         {}},
        {"J with the focus steps the page",
         36,
         [](Keys&, CraftRecord& s) {
             s.display_focus = 1;
             // The item and the mark belong to the page being left, so both have to go back to 0
             // when the page changes.
             s.nid_item = 5;
             s.nid_mark = 2;
         },
         [](CraftRecord& s) {
             EXPECT_EQ(s.nid_page, 1);
             EXPECT_EQ(s.nid_item, 0);
             EXPECT_EQ(s.nid_mark, 0);
             EXPECT_EQ(s.saved_focus, 1);
         },
         {}},
        {"K without the focus only takes it",
         37,
         [](Keys&, CraftRecord& s) {
             s.display_focus = 2;
             // A mode other than 0 shows that this press leaves it alone; the next row, with the
             // focus already there, is the one that resets it.
             s.tacscan_mode = 2;
         },
         [](CraftRecord& s) {
             EXPECT_EQ(s.display_focus, 0);
             EXPECT_EQ(s.tacscan_mode, 2);
             EXPECT_EQ(s.tacscan_on, 1);
         },
         {}},
        {"K with the focus on the capital ship resets the mode",
         37,
         [](Keys&, CraftRecord& s) { s.tacscan_mode = 2; },
         [](CraftRecord& s) { EXPECT_EQ(s.tacscan_mode, 0); },
         {}},
        {"L with the focus steps the page",
         38,
         [](Keys&, CraftRecord& s) {
             s.display_focus = 2;
             s.cvd_page = 3;
             s.cvd_item = 4;
             // Stepping away from the Personnel page drops both the chosen row and the chosen
             // class, and the page remembered for later follows the new one.
             s.cvd_person_class = 1;
         },
         [](CraftRecord& s) {
             EXPECT_EQ(s.cvd_page, 4);
             EXPECT_EQ(s.cvd_saved_page, 4);
             EXPECT_EQ(s.cvd_item, 0);
             EXPECT_EQ(s.cvd_person_class, 0);
         },
         {}},
        {"\\ not on the capital ship",
         43,
         nullptr,
         [](CraftRecord& s) { EXPECT_EQ(s.glass_panel, 0); },
         {}},
        {"Z at 11",
         44,
         [](Keys&, CraftRecord& s) { s.map_zoom = 11; },
         [](CraftRecord& s) { EXPECT_EQ(s.map_zoom, 10); },
         {}},
        {"Z at 10",
         44,
         [](Keys&, CraftRecord& s) { s.map_zoom = 10; },
         [](CraftRecord& s) { EXPECT_EQ(s.map_zoom, 10); },
         {}},
        {"Shift+Z at 25", 144, nullptr, [](CraftRecord& s) { EXPECT_EQ(s.map_zoom, 26); }, {}},
        {"Shift+Z at 26",
         144,
         [](Keys&, CraftRecord& s) { s.map_zoom = 26; },
         [](CraftRecord& s) { EXPECT_EQ(s.map_zoom, 26); },
         {}},
        {"X empties the tubes at the target, then forgets it",
         45,
         [](Keys&, CraftRecord& s) {
             s.selected = &s;
             s.target = &s;
             s.pods[0].object = &s;
             // Pods 0 and 4 aim at the target being dropped and pod 5 at another craft, so the row
             // shows that tubes are matched by their target and not all emptied.
             s.pods[4].object = &s;
             s.pods[4].slot = 1;
             s.pods[5].object = &craft_table[1];
         },
         [](CraftRecord& s) {
             EXPECT_EQ(s.target, nullptr);
             EXPECT_EQ(s.pods[0].object, nullptr);
             EXPECT_EQ(s.pods[4].object, nullptr);
             EXPECT_EQ(s.pods[4].slot, WEAPON_POD_NO_SLOT);
             EXPECT_EQ(s.pods[5].object, &craft_table[1]);
             EXPECT_EQ(s.selected, nullptr);
         },
         {}},
        {"X with a lock only clears the lock",
         45,
         [](Keys&, CraftRecord& s) {
             // Dropping a locked target takes two presses: the first releases the lock and keeps
             // the selection.
             s.selected = &s;
             s.scan_lock = 1;
         },
         [](CraftRecord& s) {
             EXPECT_EQ(s.scan_lock, 0);
             EXPECT_EQ(s.selected, &s);
         },
         {}},
        {"C without a target", 46, nullptr, nullptr, {"OPEN A CHANNEL TO WHO?"}},
        {"C with a target",
         46,
         [](Keys&, CraftRecord& s) { s.selected = &s; },
         nullptr,
         {"NO RESPONSE"}},
        {"V on",
         47,
         [](Keys&, CraftRecord& s) {
             // The velocity's three parts differ, so the check on command_vec.z shows that the
             // third one, 3, was carried over. The other control mode is on beforehand because
             // switching lift on has to switch it off.
             s.velocity = {1, 2, 3};
             s.bay_value1091 = s.bay_value1095 = 9;
             s.alt_control_mode = 1;
         },
         [](CraftRecord& s) {
             EXPECT_EQ(s.lift, 1);
             EXPECT_EQ(s.bay_value1091, 0);
             EXPECT_EQ(s.bay_value1095, 0);
             EXPECT_EQ(s.command_vec.z, 3);
             EXPECT_EQ(s.alt_control_mode, 0);
         },
         {}},
        {", on the NID Waypoints page steps below 0",
         51,
         [](Keys&, CraftRecord& s) {
             // The key takes the item from 0 to -1 without stopping at the start of the list, so
             // code that uses the item after this must be ready for a negative value.
             s.display_focus = 1;
             s.nid_page = 1;
         },
         [](CraftRecord& s) { EXPECT_EQ(s.nid_item, -1); },
         {}},
        {"Scroll Lock",
         70,
         [](Keys&, CraftRecord& s) { s.lift = 1; },
         [](CraftRecord& s) {
             // The mirror image of the lift row: the two control modes exclude each other, so
             // turning this one on turns lift off.
             EXPECT_EQ(s.alt_control_mode, 1);
             EXPECT_EQ(s.lift, 0);
         },
         {}},
        {"Scroll Lock in a camera seat",
         70,
         [](Keys&, CraftRecord& s) { s.camera_seat = 2; },
         [](CraftRecord& s) { EXPECT_EQ(s.alt_control_mode, 0); },
         {}},
        {"keypad 5",
         76,
         [](Keys&, CraftRecord&) { camera_distance = camera_yaw = camera_pitch = 7; },
         [](CraftRecord&) {
             // All three values start at 7, so each one is seen to be put back.
             EXPECT_EQ(camera_distance, 2000);
             EXPECT_EQ(camera_yaw, 0);
             EXPECT_EQ(camera_pitch, 0);
         },
         {}},
        {"Shift+W",
         117,
         [](Keys&, CraftRecord& s) { s.selected = &craft_table[2]; },
         [](CraftRecord& s) {
             EXPECT_EQ(s.weapons_armed, 1);
             EXPECT_EQ(s.cvd_page, 2);
             EXPECT_EQ(s.display_focus, 2);
             EXPECT_EQ(s.pods[0].object, &craft_table[2]);
             // The target goes to the hardpoint, but no weapon is loaded into it yet, so a pod can
             // hold an object while its slot is still empty.
             EXPECT_EQ(s.pods[0].slot, WEAPON_POD_NO_SLOT);
         },
         {"WEAPON SYSTEMS ACTIVATED"}},
        {"Shift+I",
         123,
         nullptr,
         [](CraftRecord& s) { EXPECT_EQ(s.face_flag, 1); },
         {"CREWPERSON SHOWN"}},
        {"Shift+I off",
         123,
         [](Keys&, CraftRecord& s) { s.face_flag = 1; },
         nullptr,
         {"CREWPERSON HIDDEN"}},
        {"Shift+A",
         130,
         nullptr,
         [](CraftRecord& s) { EXPECT_EQ(s.control_bits, CONTROL_AUTOPILOT | CONTROL_AI_FULL); },
         {}},
        {"Shift+A off keeps the autopilot",
         130,
         [](Keys&, CraftRecord& s) { s.control_bits = CONTROL_AUTOPILOT | CONTROL_AI_FULL; },
         [](CraftRecord& s) { EXPECT_EQ(s.control_bits, CONTROL_AUTOPILOT); },
         {}},
        {"Shift+F at a ship",
         133,
         [](Keys&, CraftRecord& s) { s.selected = &craft_table[1]; },
         [](CraftRecord& s) {
             // Following a ship takes four fields together: the target, the two steering switches
             // and the manoeuvre. The next row shows that without a selection steering stays off.
             EXPECT_EQ(s.target, &craft_table[1]);
             EXPECT_EQ(s.steer_to_target, 1);
             EXPECT_EQ(s.steering, 1);
             EXPECT_EQ(s.manoeuvre, MANOEUVRE_PURE_PURSUE);
         },
         {}},
        {"Shift+F without a target",
         133,
         nullptr,
         [](CraftRecord& s) { EXPECT_EQ(s.steer_to_target, 0); },
         {}},
        {"Shift+H wraps",
         135,
         [](Keys&, CraftRecord& s) { s.bridge_readout = 7; },
         [](CraftRecord& s) { EXPECT_EQ(s.bridge_readout, 0); },
         {}},
        {"Shift+X",
         145,
         [](Keys&, CraftRecord& s) {
             // Pod 0 and pod 8 are both loaded, to show that the tubes are emptied while the
             // hardpoint keeps its slot 3.
             s.pods[0].slot = 3;
             s.pods[8].slot = 4;
             s.cvd_page = 2;
             s.display_focus = 2;
             s.cvd_saved_page = 6;
         },
         [](CraftRecord& s) {
             EXPECT_EQ(s.pods[0].slot, 3);
             EXPECT_EQ(s.pods[8].slot, WEAPON_POD_NO_SLOT);
             EXPECT_EQ(s.cvd_page, 6);
         },
         {}},
        {"Shift+C with the tractor held",
         146,
         [](Keys&, CraftRecord& s) { s.tractor_target = &craft_table[1]; },
         nullptr,
         {"CANNOT ACTIVATE CLOAK WITH TRACTOR BEAM ENGAGED"}},
        {"Shift+C cloaked",
         146,
         [](Keys&, CraftRecord& s) { s.cloak_level = 30; },
         [](CraftRecord& s) { EXPECT_EQ(s.cloak_level, -30); },
         {"CLOAKING SYSTEM DEACTIVATED"}},
        {"Shift+M", 150, nullptr, [](CraftRecord&) { EXPECT_EQ(missile_camera, 1); }, {}},
        {"Shift+Caps Lock", 158, nullptr, [](CraftRecord&) { EXPECT_EQ(fps_readout, 1); }, {}},
        {"Alt+Q", 216, nullptr, nullptr, {"GO OFF-DUTY (Y/N)?"}},
        {"Alt+E on the bridge",
         218,
         nullptr,
         [](CraftRecord&) { EXPECT_EQ(state_current, SCREEN_LOGISTIX); },
         {}},
        {"Alt+E elsewhere",
         218,
         [](Keys&, CraftRecord&) { view_kind = VIEW_EXTERNAL; },
         [](CraftRecord&) { EXPECT_EQ(state_current, 0); },
         {}},
        {"Alt+T",
         220,
         nullptr,
         [](CraftRecord&) { EXPECT_EQ(state_current, SCREEN_TACTICAL); },
         {"ACTIVATING TACTICAL COMPUTER"}},
        {"Alt+T evacuating",
         220,
         [](Keys&, CraftRecord&) {
             // The countdown is still above 5000 ms and set to automatic. In that state the
             // computer stays closed and a message explains why.
             self_destruct_ms = 9000;
             evacuation_automatic = 1;
         },
         [](CraftRecord&) { EXPECT_EQ(state_current, 0); },
         {"EVACUATION IS IN PROGRESS"}},
        {"Alt+J", 236, nullptr, [](CraftRecord& s) { EXPECT_EQ(s.nid_on, 1); }, {}},
        {"Alt+K", 237, nullptr, [](CraftRecord& s) { EXPECT_EQ(s.tacscan_on, 1); }, {}},
        {"Alt+L", 238, nullptr, [](CraftRecord& s) { EXPECT_EQ(s.cvd_on, 1); }, {}},
        {"Alt+C",
         246,
         nullptr,
         [](CraftRecord&) { EXPECT_EQ(state_current, SCREEN_COMMLINK); },
         {}},
        {"Alt+M",
         250,
         nullptr,
         [](CraftRecord&) { EXPECT_EQ(state_current, SCREEN_MISSION_CONTROL); },
         {}},
        {"Alt+N with the reactor off",
         249,
         [](Keys&, CraftRecord& s) { s.reactor_online = 0; },
         [](CraftRecord&) { EXPECT_EQ(state_current, 0); },
         {"INSUFFICIENT POWER FOR NAVITRON", "NAVIGATION SYSTEMS NEED 5 UNITS"}},
        {"Alt+N",
         249,
         [](Keys&, CraftRecord&) { gamer->power_allocation[6] = 5; },
         [](CraftRecord&) {
             // Five units are enough, since the limit named in the refusal above is included. The
             // screen is opened with the name of the place it should show.
             EXPECT_EQ(state_current, SCREEN_NAVITRON);
             EXPECT_STREQ(screen_param_text, "EARTH");
         },
         {}},
        {"Alt+S with the reactor off",
         231,
         [](Keys&, CraftRecord& s) { s.reactor_online = 0; },
         nullptr,
         {"TACOPS COMPUTER IS OFF-LINE"}},
        {"Pause",
         469,
         [](Keys&, CraftRecord&) { panel_view = 3; },
         [](CraftRecord&) { EXPECT_EQ(panel_view, -1); },
         {"PAUSED..."}},
        {"Ctrl+Alt+A", 630, nullptr, nullptr, {"NO ACM SCENARIO IS ACTIVE"}},
        {"Ctrl+Alt+A waiting",
         630,
         [](Keys&, CraftRecord&) { acm_scenario_state = 1; },
         nullptr,
         {"YOU HAVE NOT ARRIVED AT THE THEATRE"}},
        {"Ctrl+Alt+A resolved",
         630,
         [](Keys&, CraftRecord&) { acm_scenario_state = 3; },
         nullptr,
         {"THE SCENARIO IS ALREADY RESOLVED"}},
        {"Ctrl+Alt+C running",
         646,
         [](Keys&, CraftRecord&) { acm_scenario_state = 2; },
         nullptr,
         {"YOU HAVE PENDING ORDERS"}},
        {"Ctrl+Alt+H wraps",
         635,
         [](Keys&, CraftRecord& s) { s.hud_colour = 7; },
         [](CraftRecord& s) { EXPECT_EQ(s.hud_colour, 0); },
         {}},
        {"Shift+Alt+P",
         325,
         [](Keys&, CraftRecord&) { perspective_on = 1; },
         [](CraftRecord&) { EXPECT_EQ(perspective_on, 0); },
         {"PERSPECTIVE MAPPING OFF"}},
        {"Shift+Alt+S needs the log",
         331,
         nullptr,
         [](CraftRecord&) { EXPECT_EQ(game_paused, 0); },
         {}},
        {"Shift+Alt+S",
         331,
         [](Keys&, CraftRecord&) { debug_log(); },
         [](CraftRecord&) { EXPECT_EQ(game_paused, 1); },
         {}},
        {"Alt+F9 launches the selected probe",
         267,
         nullptr,
         [](CraftRecord& s) { EXPECT_EQ(s.nid_page, 2); },
         {"PROBE HAS BEEN LAUNCHED"}},
        {"Ctrl+S calls a tow ship",
         431,
         [](Keys&, CraftRecord&) { gamer->tow_state = 1; },
         nullptr,
         {"IT'S ON ITS WAY!"}},
        {"Ctrl+Q",
         416,
         [](Keys&, CraftRecord&) { visibility_distance = 50; },
         [](CraftRecord&) { EXPECT_EQ(visibility_distance, 60); },
         {}},
        {"Ctrl+W",
         417,
         [](Keys&, CraftRecord&) { visibility_distance = 50; },
         [](CraftRecord&) { EXPECT_EQ(visibility_distance, 40); },
         {}},
        {"Alt+Caps Lock",
         258,
         [](Keys&, CraftRecord&) { span_copy_full = 1; },
         [](CraftRecord&) { EXPECT_EQ(span_copy_full, 0); },
         {}},
        {"Shift+` matches the target's speed",
         141,
         [](Keys& k, CraftRecord& s) {
             DynObject* t = k.object(k.space, 1, {90000, 0, 0});
             // The speeds form a 30, 40, 50 triangle in units of 260, so the target moves at 13000
             // and the throttle has to become 13000 / 260 = 50.
             t->velocity = {260 * 30, 260 * 40, 0};
             s.selected = t;
         },
         [](CraftRecord& s) { EXPECT_EQ(s.throttle, 50); },
         {}},
        {"Alt+/ captures the target",
         253,
         [](Keys& k, CraftRecord& s) {
             s.selected = k.object(k.space, 1, {90000, 0, 0});
         },
         [](CraftRecord& s) {
             // A captured craft changes race, follows the ship and has it as its target. Its route
             // is dropped, so it does not carry on along its old course.
             DynObject* t = as_dynamic(s.selected);
             EXPECT_EQ(t->race, 10);
             EXPECT_EQ(t->leader, &s);
             EXPECT_EQ(t->target, &s);
             EXPECT_EQ(t->route, nullptr);
         },
         {}},
        {"Ctrl+E asks how to evacuate",
         418,
         nullptr,
         [](CraftRecord&) { EXPECT_EQ(self_destruct_ms, 0); },
         {"AUTO OR MANUAL EVACUATION (A/M)?"}},
        {"Ctrl+E cancels above 5000 ms",
         418,
         [](Keys&, CraftRecord&) { self_destruct_ms = 6000; },
         [](CraftRecord&) { EXPECT_EQ(self_destruct_ms, 0); },
         {}},
        {"Ctrl+E too late",
         418,
         [](Keys&, CraftRecord&) { self_destruct_ms = 5000; },
         [](CraftRecord&) { EXPECT_EQ(self_destruct_ms, 5000); },
         {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Every row gets a new world. The order is tear-down first because the framework has
        // already run one set-up; in the same way it tears down the last row's world.
        TearDown();
        SetUp();
        // Fetched again for each row, because the set-up just above has built the ship anew.
        CraftRecord& s = ship();
        if (r.setup) r.setup(*this, s);
        // Cleared after the preparation and right before the key, so that only messages caused by
        // the key itself are compared.
        crew_messages_posted.clear();
        keys({r.code});
        if (r.check) r.check(s);
        EXPECT_EQ(said(), r.said);
    }
}

// The selection keys on two hostile contacts: A ahead and nearer, B behind
// and after the ship; the sample types read as craft, not navigation objects.
TEST_F(Keys, SelectionKeysChooseAmongTheContacts) {
    enum Pick { NONE, A, B };
    // Each selection key is tried on the same two contacts, with the focus and page that steer the
    // stepping keys given per case. NONE means that both selected and view_object must remain
    // null.
    struct Case {
        const char* name;
        int32_t code;
        int32_t focus, cvd_page;
        Pick expected;
    } cases[] = {
        {"H: the nearest hostile", 35, 0, 0, A},
        {"M: the same", 50, 0, 0, A},
        {"N: the nearest of those after the ship", 49, 0, 0, B},
        {"B: nothing without a target to measure from", 48, 0, 0, NONE},
        {"/: the one ahead", 53, 0, 0, A},
        {", on the TACSCAN: the last without a target", 51, 0, 0, B},
        {". on the CVD target page: the first", 52, 2, 1, A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<int16_t> kinds;
        for (int i = 0; i < object_type_count; ++i) {
            // The type names are global, so their codes are saved in order and put back at the end
            // of each case. The checks in between do not stop the test when they fail, so the
            // restoring is always reached.
            kinds.push_back(type_names[i].kind_code);
            type_names[i].kind_code = 0x20;
        }
        CraftRecord& s = ship();
        s.display_focus = uint8_t(c.focus);
        s.cvd_page = uint8_t(c.cvd_page);
        DynObject* a = object(space, 1, {1000, 0, 0});
        DynObject* b = object(space, 1, {-3000, 0, 0});
        // This makes b the one contact that is after the ship. The key N therefore picks it at
        // 3000 although a is also hostile and just 1000 away.
        b->target = &s;
        a->role = b->role = ROLE_RAIDER;
        const uint8_t relation = role_relations[s.role][ROLE_RAIDER];
        role_relations[s.role][ROLE_RAIDER] = 5;
        list_contact(0, a);
        list_contact(1, b);
        keys({c.code});
        // Put back as soon as the key has been served, before any result is checked.
        role_relations[s.role][ROLE_RAIDER] = relation;
        WorldObject* want = c.expected == A ? a : c.expected == B ? b : nullptr;
        EXPECT_EQ(s.selected, want);
        EXPECT_EQ(view_object, want);
        // Stepping from the target page also has to return the page's item to 0.
        if (c.code == 52) {
            EXPECT_EQ(s.cvd_item, 0);
        }
        for (size_t i = 0; i < kinds.size(); ++i) type_names[i].kind_code = kinds[i];
    }
}

// One press must bring down both craft. They share one type, so setting the class through a
// applies to b too, and the loss of the first must not keep the second from being found. The
// player's own ship has to be spared.
TEST_F(Keys, ShiftAltDCollectsBeforeItDestroys) {
    debug_log();
    DynObject* a = object(space, 1, {900000, 0, 0});
    DynObject* b = object(space, 1, {950000, 0, 0});
    a->type->type_class = 20;
    keys({332});
    EXPECT_NE(a->destruction, DESTRUCTION_INTACT);
    EXPECT_NE(b->destruction, DESTRUCTION_INTACT);  // the same type
    EXPECT_EQ(ship().destruction, DESTRUCTION_INTACT);
}

// The chosen item picks the probe slot, here 3, and each press moves its program on: 1, 2 and then
// back to 0.
TEST_F(Keys, ShiftSlashStepsTheProbeProgram) {
    CraftRecord& s = ship();
    s.nid_page = 2;
    s.nid_item = 3;
    ProbeSlot& slot = s.probes[3];
    WorldObject probe{};
    slot.probe = &probe;
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        keys({153});
        seen.push_back(slot.silenced);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    // The probe is a local object of this test, so the slot must let go of it. The next press uses
    // item 10, which matches no slot, and has to return without touching anything.
    slot.probe = nullptr;
    s.nid_item = 10;  // outside the slots: nothing
    keys({153});
}

// Adds an empty picture directory and a known picture in video memory, so that a saved photo can
// be decoded and compared with what was shown.
class Photo : public Keys {
   protected:
    void SetUp() override {
        Keys::SetUp();
        // The craft world's files are the current directory; its own
        // picture directory goes, a fresh empty one takes its place.
        std::string host;
        // The game's own path is translated to one on the host, so the test's file calls and the
        // game's writes refer to the same directory.
        ASSERT_TRUE(plat_path_translate(".\\PICS", &host));
        pics = host;
        std::filesystem::remove_all(pics);
        std::filesystem::create_directory(pics);
        // The pattern x ^ y gives neighbouring pixels different values, so a saved picture shifted
        // by a column or a row would not match.
        const int w = plat_video_width(), h = plat_video_height();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) plat_video_memory()[y * w + x] = uint8_t(x ^ y);
    }
    void TearDown() override {
        std::filesystem::remove_all(pics);
        Keys::TearDown();
    }
    std::filesystem::path pics;
};

// Names 000 to 004 are taken, so the photo has to be PHOTO005 and photo_number ends at 5. The two
// keys sent after it vanish, because a successful photo empties the queue.
TEST_F(Photo, TheFirstFreeNameGetsTheShownFrame) {
    for (int i = 0; i < 5; ++i)
        std::ofstream(pics / ("PHOTO00" + std::to_string(i) + ".PCX")) << "x";
    keys({134, 13, 135});
    EXPECT_TRUE(queued().empty());  // the queue is emptied
    std::vector<uint8_t> file;
    ASSERT_TRUE(plat_file_read_all(".\\PICS\\PHOTO005.PCX", &file));
    EXPECT_EQ(photo_number, 5);
    // Decoded back over a cleared screen, the picture is the frame.
    const size_t size = size_t(plat_video_width()) * plat_video_height();
    // The frame is copied before the screen is cleared. After that, any pixel that matches must
    // have come from the file and not from what was still on the screen.
    std::vector<uint8_t> shown(plat_video_memory(), plat_video_memory() + size);
    std::fill_n(plat_video_memory(), size, 0);
    gk_move(0, 0);
    ASSERT_EQ(gk_pcx_decode(file.data(), file.size()), GK_PCX_OK);
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            ASSERT_EQ(plat_video_memory()[y * plat_video_width() + x],
                      shown[y * plat_video_width() + x])
                << x << "," << y;
    uint8_t dac[768];
    gk_dac_read(0, 256, dac);
    // A 256-colour PCX file ends with a marker byte and 768 bytes of palette, so anything shorter
    // than 769 bytes could not be read from the end as the next line does.
    ASSERT_GE(file.size(), 769u);
    // The palette registers hold 6-bit values while the file stores 8-bit ones, hence the shift by
    // two: the brightest value, 63, becomes 252.
    for (int i = 0; i < 768; ++i) ASSERT_EQ(file[file.size() - 768 + i], uint8_t(dac[i] << 2)) << i;
}

// Three ways for a photo to fail, none of which may leave a file behind. In the first the
// directory is missing: the key gives up early, 13 then ends the call as an unknown code, and 135
// is still queued.
TEST_F(Photo, NothingWithoutPicsOrAFreeNameOrAWrite) {
    std::filesystem::remove(pics);
    keys({134, 13, 135});
    EXPECT_EQ(queued(), std::vector<int32_t>{135});  // not even the queue
    std::filesystem::create_directory(pics);
    // Numbers have three digits, so 999 leaves no further name to try, and the directory stays
    // empty.
    photo_number = 999;
    keys({134});
    EXPECT_TRUE(std::filesystem::is_empty(pics));
    photo_number = 0;
    plat_files_fail_writes(10, false);
    keys({134});
    // The forced write failure is switched off before the checks, so it cannot affect later file
    // work. The unfinished file must be gone and photo_number still 0, so the same name can be
    // tried again.
    plat_files_fail_writes(-1, false);
    EXPECT_TRUE(std::filesystem::is_empty(pics));
    EXPECT_EQ(photo_number, 0);
}

}  // namespace
