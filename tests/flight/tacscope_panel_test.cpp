// The tactical scope's command panel: what each element enables, the
// missile choice and launch, the transporter's beaming down and up, the
// unit and screen buttons, and the panel drawn.
#include "flight/tacscope_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "computers/interface.h"
#include "core/random.h"
#include "flight/craft_orders.h"
#include "flight/flight_loop.h"
#include "flight/tacscope.h"
#include "player/crew_member.h"
#include "player/player_stock.h"
#include "player/ship_layout.h"
#include "tests/flight/bridge_world.h"
#include "world/manoeuvre.h"
#include "world/object_names.h"
#include "world/weapons.h"

namespace {

using namespace databuild;

// Presses the command panel's elements by number through panel_action() and checks the globals,
// crew, orders and objects that result, while panel_layout() rebuilds the button table from that
// same state for the checks on captions and enabled flags. The fixture starts with empty weapon
// mounts, craft offline and nobody waiting, and a test adds just what its rule needs. Tests that
// run over a table call TearDown() and SetUp() between cases so that no case inherits from the one
// before. Positions are compared as strings, which puts the coordinates into a failure's message.
std::string text(const Vec3& v) {
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

// The weapon mounts and the stock hold these class numbers, while object_types and type_names are
// indexed by weapon_slot_of_class(kind). The two kinds of number must not be mixed.
constexpr int16_t MISSILE_KIND = 275, TORPEDO_KIND = 279, LASER_KIND = 277;

class ScopePanel : public BridgeWorld {
   protected:
    void SetUp() override {
        BridgeWorld::SetUp();
        region_load(surface, 0);
        scope_region = space;
        reset_panel();
        // The mounts of a new game are kept before the next line empties them, because a later
        // test checks that none of them shares the beamed person's type.
        std::copy(std::begin(p->weapon_mounts), std::end(p->weapon_mounts), new_game_mounts);
        for (int16_t& m : p->weapon_mounts) m = EMPTY_WEAPON_SLOT;
        for (int i = 0; i < 4; ++i) {
            p->interceptors[i].state = CRAFT_OFFLINE;
            p->interceptors[i].mission = 0;
            p->shuttles[i].state = CRAFT_OFFLINE;
            p->atvs[i].state = CRAFT_OFFLINE;
        }
        // Nobody waits in the transporter room or sits in a craft.
        for (int place = 0; place < ROSTER_PLACES; ++place)
            if (CrewMember* m = p->roster[place])
                if (m->duty == 326 || (m->duty >= 327 && m->duty <= 330) ||
                    (m->duty >= 336 && m->duty <= 339) || (m->duty >= 344 && m->duty <= 347))
                    m->duty = DUTY_NONE;
        // The orbit-to-surface kinds: the missile and the torpedo fly from
        // space to the ground, with a blast radius and an arming time.
        for (int16_t kind : {MISSILE_KIND, TORPEDO_KIND}) {
            // The launch check goes by the kind code: 0x1600 makes a mount launchable from the
            // scope, and a later test changes it to 0x1200 to see the same mount refused.
            const int32_t t = weapon_slot_of_class(kind);
            type_names[t].kind_code = 0x1600;
            object_types[t].blast_radius = 4000;
            object_types[t].arming_time = 5000;
        }
    }
    // Also called in the middle of a test, between the cases of a table, so it has to leave a
    // state from which SetUp() can run again.
    void TearDown() override {
        reset_panel();
        scope_object = nullptr;
        // The launch test points this at a planet object that is local to its loop, so the pointer
        // must not outlive the test.
        scope_planet_object = nullptr;
        game_paused = 0;
        screen_param_text[0] = 0;
        BridgeWorld::TearDown();
    }
    // Runs at both ends of a test, since the panel's state is global and is not part of the player
    // or the world.
    static void reset_panel() {
        missile_slot = -1;
        launch_state = LAUNCH_IDLE;
        launch_countdown = 0;
        missile_target = deploy_target = Vec3{0, 0, 0};
        deploy_target_set = 0;
        scope_unit = 0;
        scope_mode = SCOPE_MODE_PANEL;
        scope_camera_on = 0;
        scope_grid_on = 1;
        scope_close_request = 0;
        for (int s = 0; s < ORDER_SLOT_COUNT; ++s) orders_clear(s);
    }
    // The 36 enabled flags after a rebuild, as '1' and '0', in groups of
    // elements 0-9, 10-17, 18-25 and 26-35.
    static std::string enabled() {
        // The flags are stored in the button table, so the layout has to be rebuilt first or they
        // would describe an earlier state.
        panel_layout();
        std::string out;
        for (int i = 0; i < SCOPE_BUTTON_COUNT; ++i) {
            // The three spaces shift the positions in the string: element 12 is character 13 and
            // element 26 is character 29.
            if (i == 10 || i == 18 || i == 26) out += ' ';
            out += scope_buttons[i].enabled ? '1' : '0';
        }
        return out;
    }
    // The slot's programme: n "Proceed to Next" steps, the first current.
    static void steps(int slot, int n) {
        // Clearing first removes the steps of an earlier call, so the slot ends with exactly n
        // steps. With n = 0 the current step stays as the clearing left it.
        orders_clear(slot);
        for (int i = 0; i < n; ++i) order_slots[slot].codes[i] = ORDER_CODE_PROCEED;
        if (n > 0) order_slots[slot].current_step = 0;
    }
    // Roster places waiting in the transporter room to beam down.
    void waiting(std::initializer_list<int> places) {
        for (int place : places) {
            crew_place_at(p, place, LOCATION_TRANSPORTER_ROOM);
            // The duty is written after the move so that it stands whatever the placing did to it;
            // 326 is the duty that counts as waiting to beam down.
            p->roster[place]->duty = 326;
        }
    }
    // A person's figure standing in the region.
    DynObject* figure(Region* r, int place, bool marked) {
        // The place number also sets x, so figures of different people stand apart: place 84 is at
        // x = 84000.
        DynObject* o = object(r, SAMPLE_PERSON, {1000 * place, 0, 0});
        o->person_place = static_cast<int16_t>(place);
        if (marked) o->flags |= 0x0400;
        return o;
    }
    static std::vector<DynObject*> figures(Region* r) {
        // A person_place of 0 or more is what makes an object a person's figure. The result comes
        // in the order of the region's list, so a test that needs roster order has to sort it.
        std::vector<DynObject*> out;
        for (WorldObject* o = r->objects; o; o = o->next)
            if (DynObject* d = as_dynamic(o); d && d->person_place >= 0) out.push_back(d);
        return out;
    }
    // Finds the first object whose type is this entry of the table, by address, and returns null
    // when the region has none.
    static DynObject* of_type(Region* r, int32_t type) {
        for (WorldObject* o = r->objects; o; o = o->next)
            if (DynObject* d = as_dynamic(o); d && d->type == &object_types[type]) return d;
        return nullptr;
    }
    static std::string label(int i) {
        panel_layout();
        return scope_buttons[i].label;
    }
    int16_t new_game_mounts[20]{};
    // A fit officer is on station with high experience, and then a launched missile is replaced
    // from the stock. Unfit here means only that he is off duty; his experience stays at 90.
    void officer_fit(bool fit) {
        CrewMember* m = p->roster[PLACE_COMBAT_OFFICER];
        m->duty = fit ? DUTY_ON_STATION : DUTY_NONE;
        m->experience = 90;
    }
};

// Each case compares all 36 flags, so a rule that switches on its own button but disturbs another
// is caught as well. The base case is the first one; the others differ from it by the few lines in
// their build function.
TEST_F(ScopePanel, EnabledRulesOverBuiltStates) {
    struct Case {
        const char* name;
        std::function<void()> build;
        const char* enabled;
    } cases[] = {
        {"space, IC1 offline, no steps", [] {}, "1111111111 00000000 11011110 0001000000"},
        {"surface, no missile", [this] { scope_region = surface; },
         "1111111111 11001000 11011110 0001000000"},
        {"surface, a missile chosen",
         [this] {
             scope_region = surface;
             p->weapon_mounts[3] = MISSILE_KIND;
             // A chosen missile turns on element 12, the targeting button. Element 13, the launch,
             // stays off while the countdown runs and comes on in the next case.
             missile_slot = 3;
             launch_state = LAUNCH_COUNTING;
         },
         "1111111111 11101000 11011110 0001000000"},
        {"surface, the launch ready",
         [this] {
             scope_region = surface;
             p->weapon_mounts[3] = MISSILE_KIND;
             missile_slot = 3;
             launch_state = LAUNCH_READY;
         },
         "1111111111 11111000 11011110 0001000000"},
        {"ready but in space",
         [this] {
             // The same state as the case before except that the scope still shows space, where
             // SetUp left it. Elements 10 to 13 then stay off, ready or not.
             p->weapon_mounts[3] = MISSILE_KIND;
             missile_slot = 3;
             launch_state = LAUNCH_READY;
         },
         "1111111111 00000000 11011110 0001000000"},
        {"surface, the ship cloaked",
         [this] {
             scope_region = surface;
             // The cloak takes away element 14, the deploy target, and leaves 10 and 11 as they
             // were.
             ship().cloak_level = 20;
         },
         "1111111111 11000000 11011110 0001000000"},
        {"people waiting, no deploy target",
         [this] {
             // People waiting turn on the count in element 15. Element 16, the deployment, also
             // needs a target, as the next two cases show from both sides.
             waiting({30, 31});
         },
         "1111111111 00000100 11011110 0001000000"},
        {"people waiting, a deploy target",
         [this] {
             waiting({30});
             deploy_target_set = 1;
         },
         "1111111111 00000110 11011110 0001000000"},
        {"a deploy target, nobody waiting", [] { deploy_target_set = 1; },
         "1111111111 00000000 11011110 0001000000"},
        {"a marked person",
         [this] {
             // Element 17 needs one object that is both marked and a person. The case after this
             // one has the two properties on different objects and leaves it off.
             figure(space, 80, true);
             figure(space, 81, false);
         },
         "1111111111 00000001 11011110 0001000000"},
        {"a marked object that is nobody",
         [this] {
             figure(space, 80, false);
             object(space, SAMPLE_CARGO, {0, 0, 0})->flags |= 0x0400;
         },
         "1111111111 00000000 11011110 0001000000"},
        {"IC1 ready", [this] { p->interceptors[0].state = CRAFT_READY; },
         "1111111111 00000000 11111111 0001000000"},
        {"SC2 ready",
         [this] {
             // Units 0 to 3 are interceptors, 4 to 7 shuttles, 8 to 11 ATVs, 12 to 19 the teams
             // aboard shuttles and ATVs, and 20 the transporter team. Unit 5 is therefore
             // shuttles[1]. Elements 22 to 24 go off because they serve interceptors only.
             scope_unit = 5;
             p->shuttles[1].state = CRAFT_READY;
         },
         "1111111111 00000000 11110001 0001000000"},
        {"ATV1 ready: no launch",
         [this] {
             scope_unit = 8;
             // Being ready turns on element 20, the unit's name, but an ATV gets no launch button
             // in element 25, unlike the shuttle above.
             p->atvs[0].state = CRAFT_READY;
         },
         "1111111111 00000000 11110000 0001000000"},
        {"SC1 TEAM aboard",
         [this] {
             scope_unit = 12;
             // Duties 327 to 330 put a person aboard shuttles 1 to 4, so 327 makes unit 12 ready.
             p->roster[80]->duty = 327;
         },
         "1111111111 00000000 11110000 0001000000"},
        {"ATV4 TEAM aboard",
         [this] {
             scope_unit = 19;
             // The ATVs use duties 344 to 347: the last one is the fourth ATV, whose team is unit
             // 19.
             p->roster[81]->duty = 347;
         },
         "1111111111 00000000 11110000 0001000000"},
        {"TRANS TEAM waiting",
         [this] {
             scope_unit = 20;
             waiting({90});
         },
         "1111111111 00000100 11110000 0001000000"},
        {"one step", [] { steps(0, 1); }, "1111111111 00000000 11011110 0101111111"},
        {"two steps", [] { steps(0, 2); }, "1111111111 00000000 11011110 1111111111"},
        {"eight steps", [] { steps(0, 8); }, "1111111111 00000000 11011110 1110111111"},
        {"escort mission: no waypoints",
         [this] {
             // Three steps would turn on all ten waypoint buttons, as the case after this shows,
             // so the zeros come from mission 4 alone.
             steps(0, 3);
             p->interceptors[0].mission = 4;
         },
         "1111111111 00000000 11011110 0000000000"},
        {"escort mission on another interceptor",
         [this] {
             steps(0, 3);
             // The mission is looked up for the selected unit, so an escort flown by interceptor 2
             // leaves the buttons of interceptor 1 alone.
             p->interceptors[1].mission = 4;
         },
         "1111111111 00000000 11011110 1111111111"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        c.build();
        EXPECT_EQ(enabled(), c.enabled) << c.name;
    }
}

TEST_F(ScopePanel, ElementsTheirPlacesAndCaptions) {
    panel_layout();
    const ScopeButton& grid = scope_buttons[18];
    // The box includes both its edges: the hit test below accepts the corner (173, 61) and refuses
    // x = 214, one past x1.
    EXPECT_EQ(grid.x0, 173);
    EXPECT_EQ(grid.x1, 213);
    EXPECT_EQ(grid.y0, 39);
    EXPECT_EQ(grid.y1, 61);
    EXPECT_EQ(scope_buttons[12].colour, 95);
    EXPECT_EQ(scope_buttons[31].colour, 7);
    EXPECT_EQ(scope_buttons[34].kind, 0);
    EXPECT_EQ(scope_buttons[35].kind, 1);
    EXPECT_TRUE(scope_button_hit(grid, 173, 61));
    EXPECT_FALSE(scope_button_hit(grid, 214, 50));
    ScopeButton b{};
    b.pressed = 1;
    // The returned 42 is x + width + 2, that is 10 + 30 + 2. Setting a button also clears its
    // pressed state, which matters to code that presses one by hand.
    EXPECT_EQ(button_set(b, "X", 10, 20, 30, 5, 1, 1, 7), 42);
    EXPECT_EQ(b.pressed, 0);
    EXPECT_EQ(b.y1, 25);
    waiting({30, 31, 32});
    EXPECT_EQ(label(15), "3");
    EXPECT_EQ(label(8), "Cam On");
    scope_camera_on = 1;
    EXPECT_EQ(label(8), "Cam Off");
}

// Each press moves to the next launchable kind and takes its first mount. Mount 0 holds a laser
// and is passed over, and mount 3 repeats the kind of mount 2, so the choice goes 2, 7, 2, 7, 2.
TEST_F(ScopePanel, OtsAlternatesBetweenTwoKinds) {
    scope_region = surface;
    p->weapon_mounts[0] = LASER_KIND;
    p->weapon_mounts[2] = MISSILE_KIND;
    p->weapon_mounts[3] = MISSILE_KIND;
    p->weapon_mounts[7] = TORPEDO_KIND;
    std::vector<int> chosen;
    for (int i = 0; i < 5; ++i) {
        // Ready is set again before each press to show that a new choice cancels whatever launch
        // was prepared.
        launch_state = LAUNCH_READY;
        panel_action(10);
        EXPECT_EQ(launch_state, LAUNCH_IDLE);
        chosen.push_back(missile_slot);
    }
    EXPECT_EQ(chosen, (std::vector<int>{2, 7, 2, 7, 2}));
    // Character 13 is element 12, because a space stands before element 10.
    EXPECT_EQ(enabled()[13], '1');
    // Only the laser remains, so the next press finds nothing to launch and gives -1. The press
    // after that starts from -1 and has to cope with having no current choice.
    for (int16_t& m : p->weapon_mounts) m = m == LASER_KIND ? m : EMPTY_WEAPON_SLOT;
    panel_action(10);
    EXPECT_EQ(missile_slot, -1);
    EXPECT_EQ(enabled()[13], '0');
    panel_action(10);
    EXPECT_EQ(missile_slot, -1);
    // Only a kind of the ground and space flies; slots outside the mounts
    // are never launchable.
    p->weapon_mounts[0] = MISSILE_KIND;
    EXPECT_EQ(missile_slot_launchable(0), 1);
    EXPECT_EQ(missile_slot_type(0), &object_types[weapon_slot_of_class(MISSILE_KIND)]);
    type_names[weapon_slot_of_class(MISSILE_KIND)].kind_code = 0x1200;
    EXPECT_EQ(missile_slot_launchable(0), 0);
    for (int slot : {-1, 20, 1000}) {
        EXPECT_EQ(missile_slot_launchable(slot), 0) << slot;
        EXPECT_EQ(missile_slot_type(slot), nullptr) << slot;
    }
}

// Element 13 serves as both launch button and clock: its caption is "Launch" when idle or ready
// and the time left while counting, and it is enabled only in the ready state.
TEST_F(ScopePanel, LaunchCaptionCountsDownThenEnables) {
    scope_region = surface;
    p->weapon_mounts[4] = MISSILE_KIND;
    panel_action(10);
    ASSERT_EQ(missile_slot, 4);
    panel_layout();
    EXPECT_STREQ(scope_buttons[13].label, "Launch");
    EXPECT_FALSE(scope_buttons[13].enabled);
    panel_action(12);
    EXPECT_EQ(launch_state, LAUNCH_COUNTING);
    EXPECT_EQ(scope_mode, SCOPE_MODE_MISSILE_PICK);
    struct Step {
        int32_t countdown;
        const char* caption;
    } counting[] = {{5000, "005.00"}, {1234, "001.23"}, {9, "000.00"}, {-20, "000.00"}};
    for (const Step& s : counting) {
        launch_countdown = s.countdown;
        panel_layout();
        EXPECT_STREQ(scope_buttons[13].label, s.caption);
        EXPECT_FALSE(scope_buttons[13].enabled);
    }
    launch_state = LAUNCH_READY;
    panel_layout();
    EXPECT_STREQ(scope_buttons[13].label, "Launch");
    EXPECT_TRUE(scope_buttons[13].enabled);
}

// Follows one launch to its end: the missile appears in space with the surface as destination, the
// mount is refilled or emptied, and the panel goes back to no missile chosen. The voice is
// expected only when no reload came and no other mount is armed, which is the third case.
TEST_F(ScopePanel, LaunchSendsTheMissileDownAndReloads) {
    struct Case {
        const char* name;
        bool fit;     // the combat officer reloads from the stock
        bool alone;   // the chosen mount is the only armed one
        bool voiced;  // "SBV28.WAV" queued
    } cases[] = {
        {"reloaded from the stock", true, true, false},
        {"emptied, others armed", false, false, false},
        {"emptied, the last one", false, true, true},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        scope_region = surface;
        officer_fit(c.fit);
        player_add_items(p, MISSILE_KIND, 3);
        p->weapon_mounts[6] = MISSILE_KIND;
        if (!c.alone) p->weapon_mounts[1] = LASER_KIND;
        WorldObject planet{};
        scope_planet_object = &planet;
        missile_slot = 6;
        launch_state = LAUNCH_READY;
        missile_target = {12000, -3000, 0};
        // The launch count and the stock are read before the press, so the checks go by the change
        // and not by what earlier cases left.
        const int32_t launched = missiles_launched;
        const int16_t stock = player_stock(p, MISSILE_KIND);
        panel_action(13);
        // The search is in space and not in the scope's region: the missile starts where the ship
        // is and carries the surface's index as its destination.
        DynObject* m = of_type(space, weapon_slot_of_class(MISSILE_KIND));
        ASSERT_TRUE(m) << c.name;
        EXPECT_EQ(m->orders, ORDERS_ENTER_ATMOSPHERE) << c.name;
        EXPECT_EQ(text(m->destination), text(missile_target)) << c.name;
        EXPECT_EQ(m->destination_region, surface->index) << c.name;
        EXPECT_EQ(m->target, &planet) << c.name;
        EXPECT_EQ(m->launcher, &ship()) << c.name;
        EXPECT_EQ(missiles_launched, launched + 1) << c.name;
        EXPECT_EQ(p->weapon_mounts[6], c.fit ? MISSILE_KIND : EMPTY_WEAPON_SLOT) << c.name;
        // A reload takes one missile from the stock. Without a fit officer the stock is untouched
        // and the mount is left empty.
        EXPECT_EQ(player_stock(p, MISSILE_KIND), c.fit ? stock - 1 : stock) << c.name;
        const std::vector<std::string> v = voices();
        EXPECT_EQ(std::find(v.begin(), v.end(), "SBV28.WAV") != v.end(), c.voiced) << c.name;
        EXPECT_EQ(launch_state, LAUNCH_IDLE);
        EXPECT_EQ(missile_slot, -1);
        m->target = nullptr;  // the planet stand-in goes with the loop
    }
}

TEST_F(ScopePanel, ALaunchThatMakesNothingStillResets) {
    scope_region = surface;
    officer_fit(true);
    p->weapon_mounts[2] = MISSILE_KIND;
    // The interceptor has no tube to launch from.
    commanded_craft = &fly(1, space, {5000, 0, 0});
    // Read after fly() has put the interceptor into the region, so a change of the list's head can
    // only come from the launch.
    WorldObject* before = space->objects;
    missile_slot = 2;
    launch_state = LAUNCH_READY;
    const int32_t launched = missiles_launched;
    panel_action(13);
    EXPECT_EQ(space->objects, before);
    EXPECT_EQ(missiles_launched, launched);
    // The mount keeps its missile because nothing was made, yet the choice and the launch state
    // are cleared just as after a real launch.
    EXPECT_EQ(p->weapon_mounts[2], MISSILE_KIND);
    EXPECT_EQ(launch_state, LAUNCH_IDLE);
    EXPECT_EQ(missile_slot, -1);
}

// The seven figures fill a grid three wide from the deploy target, spaced by their radius r:
// number 4 is in column 1 of row 1, number 6 in column 0 of row 2. The second pass removes the
// model that people other than marines need, so places 60 and 61 get no figure. Their grid places
// stay empty, and all seven still count as deployed.
TEST_F(ScopePanel, DeploySevenInRowsOfThree) {
    for (bool person_model : {true, false}) {
        TearDown();
        SetUp();
        // Flat ground of one known height lets the test state each figure's z exactly.
        flat_ground(40);
        scope_region = surface;
        // Two people, then five marines; a twelfth place never comes.
        waiting({60, 61, 77, 78, 79, 80, 81});
        deploy_target = {1000, 2000, 0};
        deploy_target_set = 1;
        // Without PERSONB's type, and with an external camera that keeps the
        // scope's object.
        if (!person_model) type_names[SAMPLE_PERSON_BEAMED].model_name[0] = 'X';
        camera_external = person_model ? 0 : 1;
        panel_action(16);
        EXPECT_EQ(deploy_target_set, 0);
        ASSERT_FALSE(said().empty());
        EXPECT_EQ(said().back(), "7 PEOPLE DEPLOYED");
        std::vector<DynObject*> f = figures(surface);
        ASSERT_EQ(f.size(), person_model ? 7u : 5u);
        // The list order is not the deployment order, so the figures are sorted by roster place to
        // match the places below.
        std::sort(f.begin(), f.end(),
                  [](DynObject* a, DynObject* b) { return a->person_place < b->person_place; });
        const int places[] = {60, 61, 77, 78, 79, 80, 81};
        // Without the model the first figure is number 2, place 77, and it still stands in the
        // third column.
        const int first = person_model ? 0 : 2;
        for (size_t k = 0; k < f.size(); ++k) {
            DynObject* o = f[k];
            const int n = first + int(k);
            const int32_t r = o->radius;
            // With a radius of 0 all figures would share one point and the check of rows and
            // columns would prove nothing.
            ASSERT_GT(r, 0);
            EXPECT_EQ(o->person_place, places[n]);
            EXPECT_STREQ(type_names[o->type_index].model_name,
                         places[n] >= 77 ? "MARINEA.3DC" : "PERSONB.3DC");
            EXPECT_EQ(text(o->position),
                      text(Vec3{1000 + n % 3 * r, 2000 + n / 3 * r, ground_height_of(40) + 45}))
                << n;
            EXPECT_EQ(o->craft_index, 17);
            EXPECT_EQ(o->manoeuvre, MANOEUVRE_BEAM_DOWN);
            EXPECT_EQ(o->cloak_level, -4);
            EXPECT_EQ(o->speed, 0);
            EXPECT_EQ(text(o->velocity), "0,0,0");
            EXPECT_EQ(o->second_id, person_slot_kind(places[n]));
            EXPECT_EQ(o->id, 0);
        }
        // The last figure made becomes the scope's object and turns the camera window on, unless
        // the external camera is in use, as in the second pass.
        EXPECT_EQ(scope_object, person_model ? f.back() : nullptr);
        EXPECT_EQ(scope_camera_on, person_model ? 1 : 0);
        for (int place : places) EXPECT_EQ(p->roster[place]->duty, DUTY_PLANET);
    }
}

// A refusal still uses up the deploy target, so the player has to pick it again, while the region
// gets no figure.
TEST_F(ScopePanel, DeployRefusedPostsTheReasonAndMakesNoFigure) {
    scope_region = surface;
    waiting({60, 61});
    deploy_target_set = 1;
    p->roster[PLACE_TACTICAL_OFFICER]->duty = DUTY_NONE;
    panel_action(16);
    EXPECT_EQ(said().back(), "TACTICAL OFFICER NOT ON-STATION");
    EXPECT_TRUE(figures(surface).empty());
    EXPECT_EQ(deploy_target_set, 0);
}

TEST_F(ScopePanel, EvacThreeOutcomesAndTheDrawsInOrder) {
    // A seed for each pair of outcomes of the 1-in-20 and the 1-in-10 draw.
    std::vector<uint32_t> seeds;
    // The two low bits of want name the outcome: 0 neither, 1 the first draw hits, 2 the second, 3
    // both. The search tries seeds upward from 1 until each pair has been found.
    for (int want = 0; want < 4; ++want)
        for (uint32_t seed = 1;; ++seed) {
            game_srand(seed);
            // The two declarators run in order, so the first random number belongs to the 1-in-20
            // draw and the second to the 1-in-10 draw. Swapping them would pick seeds for other
            // outcomes.
            const bool a = game_rand() % 20 == 0, b = game_rand() % 10 == 0;
            if (a == bool(want & 1) && b == bool(want & 2)) {
                seeds.push_back(seed);
                break;
            }
        }
    for (uint32_t seed : seeds) {
        TearDown();
        SetUp();
        scope_region = surface;
        // A person can be beamed up only if the place recorded for them is this one, so the test
        // sets it for all four and then moves person 85 to the next number.
        const int32_t place = region_find_named_instance(surface);
        for (int person : {84, 85, 86, 87}) {
            CrewMember* m = p->roster[person];
            crew_place_at(p, person, LOCATION_PLANET);
            m->duty = DUTY_PLANET;
            m->place_id = static_cast<int16_t>(place);
            // Both conditions are cleared beforehand so that a flag seen afterwards comes from
            // this evacuation's draws.
            m->flags &= static_cast<uint16_t>(~(CREW_RADIATED | CREW_INFECTED));
        }
        DynObject* extracted = figure(surface, 84, true);
        DynObject* stranded = figure(surface, 85, true);
        p->roster[85]->place_id = static_cast<int16_t>(place + 1);  // not where the beam reaches
        DynObject* dead = figure(surface, 86, false);
        // The dead person's figure is not marked and is beamed up all the same; the living one in
        // place 87 is unmarked too and stays.
        p->roster[86]->health = 0;
        DynObject* unmarked = figure(surface, 87, false);
        deploy_target_set = 1;
        game_paused = 1;
        game_srand(seed);
        // The expected draws are taken from the seed first, and the seed is then set again so that
        // the panel meets the same numbers. This works only if person 84 is the first to draw.
        const bool radiated = game_rand() % 20 == 0, infected = game_rand() % 10 == 0;
        game_srand(seed);
        panel_action(17);
        EXPECT_EQ(game_paused, 0);
        EXPECT_EQ(deploy_target_set, 0);
        EXPECT_NE(p->roster[84]->duty, DUTY_PLANET);
        EXPECT_EQ(extracted->manoeuvre, MANOEUVRE_BEAM_UP);
        EXPECT_EQ(extracted->cloak_level, 1);
        EXPECT_EQ((p->roster[84]->flags & CREW_RADIATED) != 0, radiated) << seed;
        EXPECT_EQ((p->roster[84]->flags & CREW_INFECTED) != 0, infected) << seed;
        EXPECT_EQ(p->roster[85]->duty, DUTY_PLANET);
        EXPECT_NE(stranded->manoeuvre, MANOEUVRE_BEAM_UP);
        EXPECT_EQ(stranded->cloak_level, 0);
        EXPECT_EQ(dead->manoeuvre, MANOEUVRE_BEAM_UP);
        EXPECT_EQ(dead->cloak_level, 1);
        EXPECT_EQ(p->roster[87]->duty, DUTY_PLANET);
        EXPECT_NE(unmarked->manoeuvre, MANOEUVRE_BEAM_UP);
        EXPECT_EQ(figures(surface).size(), 4u);  // the fade removes them, not Evac
    }
}

// The units form a ring of 21: back from 0 gives 20 and forward from 20 gives 0. The remaining
// presses check that each toggle changes its flag and that each pick button sets its own scope
// mode.
TEST_F(ScopePanel, UnitArrowsWrapAndTheToggles) {
    std::vector<int> seen;
    panel_action(19);
    seen.push_back(scope_unit);
    panel_action(21);
    seen.push_back(scope_unit);
    scope_unit = 20;
    panel_action(21);
    seen.push_back(scope_unit);
    panel_action(21);
    seen.push_back(scope_unit);
    EXPECT_EQ(seen, (std::vector<int>{20, 0, 0, 1}));
    EXPECT_EQ(label(9), "Hold");
    panel_action(9);
    EXPECT_EQ(game_paused, 1);
    EXPECT_EQ(label(9), "Update");
    panel_action(9);
    EXPECT_EQ(game_paused, 0);
    EXPECT_EQ(label(9), "Hold");
    panel_action(8);
    EXPECT_EQ(scope_camera_on, 1);
    panel_action(18);
    EXPECT_EQ(scope_grid_on, 0);
    panel_action(0);
    EXPECT_EQ(scope_close_request, 1);
    panel_action(6);
    EXPECT_EQ(scope_mode, SCOPE_MODE_ZOOM_PICK);
    panel_action(14);
    EXPECT_EQ(scope_mode, SCOPE_MODE_DEPLOY_PICK);
    panel_action(30);
    EXPECT_EQ(scope_mode, SCOPE_MODE_STEP_DRAG);
    panel_action(31);
    EXPECT_EQ(scope_mode, SCOPE_MODE_STEP_TARGET);
    // The view gets odd values first, so that element 7 has to reset the angles, the zoom and the
    // centre and not merely leave defaults standing.
    camera_yaw = 5, camera_pitch = 6, scope_zoom = 0x1000, scope_centre = {1, 2, 3};
    panel_action(7);
    EXPECT_EQ(camera_yaw, 0x4000);
    EXPECT_EQ(camera_pitch, 0xC000);
    EXPECT_EQ(scope_zoom, SCOPE_ZOOM_MAX);
    EXPECT_EQ(text(scope_centre), "0,0,0");
    // The display fields and anything outside the table do nothing.
    for (int i : {11, 15, 20, 23, 27, 34, -1, 36}) panel_action(i);
}

// Two additions leave two steps with the second current. Elements 26 and 28 then move the current
// step back and forth, 35 and 33 change its order to the next kind and back again, and 32 deletes
// it.
TEST_F(ScopePanel, WaypointButtonsEditTheSlot) {
    scope_unit = 6;
    panel_action(29);
    panel_action(29);
    EXPECT_EQ(orders_step_count(6), 2);
    EXPECT_EQ(orders_current_step(6), 1);
    panel_action(26);
    EXPECT_EQ(orders_current_step(6), 0);
    panel_action(28);
    EXPECT_EQ(orders_current_step(6), 1);
    const std::string before = orders_step_name(6);
    panel_action(35);
    EXPECT_NE(orders_step_name(6), before);
    panel_action(33);
    EXPECT_EQ(orders_step_name(6), before);
    panel_action(32);
    EXPECT_EQ(orders_step_count(6), 1);
}

TEST_F(ScopePanel, ComputerButtonsSwitchScreens) {
    struct Case {
        int index;
        uint16_t screen;
        const char* param;
    } cases[] = {{1, 19, ""}, {2, 18, ""}, {3, 8, "EARTH"}, {4, 17, ""}};
    for (const Case& c : cases) {
        // An old parameter is left in place so that the buttons expecting an empty one must really
        // clear it.
        std::strcpy(screen_param_text, "OLD");
        state_current = state_previous = 0;
        view_kind = 0;
        crew_messages_posted.clear();
        panel_action(c.index);
        EXPECT_EQ(state_current, c.screen) << c.index;
        EXPECT_EQ(state_previous, 20) << c.index;
        EXPECT_EQ(view_kind, 10) << c.index;
        EXPECT_STREQ(screen_param_text, c.param) << c.index;
        EXPECT_EQ(crew_messages_posted.size(), c.index == 1 ? 1u : 0u) << c.index;
    }
    // The loop cleared the posted messages for its later cases, so element 1 is pressed once more
    // to have its message to read.
    panel_action(1);
    const PostedCrewMessage& m = crew_messages_posted.back();
    EXPECT_EQ(m.speaker, 8);
    EXPECT_EQ(m.text, "ACTIVATING TACTICAL COMPUTER");
    EXPECT_EQ(m.voice_a, "SBV88DTO.WAV");
    EXPECT_EQ(m.duration, 500);
    EXPECT_EQ(m.colour, 15);
    EXPECT_EQ(m.kind, 4);
}

TEST_F(ScopePanel, UnitReadyAndWaypointEditing) {
    p->interceptors[2].state = CRAFT_READY;
    p->shuttles[3].state = CRAFT_READY;
    p->atvs[1].state = CRAFT_READY;
    p->roster[80]->duty = 327 + 2;  // aboard shuttle 3
    // A shuttle's team counts as ready for either range of duties, 327 to 330 or 336 to 339. This
    // person makes slot 12 ready and the one above slot 14.
    p->roster[81]->duty = 336 + 0;  // hijacked aboard shuttle 1
    p->roster[82]->duty = 344 + 3;  // aboard ATV 4
    std::string ready;
    // The rows of the expected string are slot -1, the interceptors, the shuttles, the ATVs, the
    // shuttle teams, the ATV teams, then 20 and 21. Slot 20 is 0 here because nobody waits yet.
    for (int slot = -1; slot <= 21; ++slot) ready += unit_ready(slot) ? '1' : '0';
    EXPECT_EQ(ready,
              "0"
              "0010"
              "0001"
              "0100"
              "1010"
              "0001"
              "0"
              "0");
    waiting({90});
    EXPECT_EQ(unit_ready(20), 1);
    p->interceptors[1].mission = 4;
    std::string edit;
    // Negative slots are refused, and so is slot 1, whose interceptor has mission 4. The other
    // slots in the list are allowed, including 21, for which unit_tag gives an empty name.
    for (int slot : {-5, -1, 0, 1, 2, 3, 4, 12, 20, 21})
        edit += waypoint_edit_allowed(slot) ? '1' : '0';
    EXPECT_EQ(edit, "0010111111");
}

// The deployment needs this type to make figures of people other than marines, so its record, its
// class and its model in the library are checked here directly.
TEST_F(ScopePanel, TheBeamedPersonsTypeInTheSampleData) {
    EXPECT_STREQ(type_names[SAMPLE_PERSON_BEAMED].model_name, "PERSONB.3DC");
    EXPECT_EQ(type_names[SAMPLE_PERSON_BEAMED].kind_code, 0x1001);
    EXPECT_EQ(object_types[SAMPLE_PERSON_BEAMED].type_class, 20);
    const ObjClass* c = class_find_by_name("PERSONB");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->id, SAMPLE_PERSON_BEAMED);
    // No weapon a new game mounts launches as a person.
    for (int16_t kind : new_game_mounts)
        EXPECT_NE(weapon_slot_of_class(kind), SAMPLE_PERSON_BEAMED);
    bool model = false;
    for (const LibraryEntry& e : sample_world_entries()) model |= e.name == "PERSONB.3DC";
    EXPECT_TRUE(model);
}

TEST_F(ScopePanel, UnitTags) {
    const char* const tags[] = {"IC1",        "IC2",       "IC3",       "IC4",       "SC1",
                                "SC2",        "SC3",       "SC4",       "ATV1",      "ATV2",
                                "ATV3",       "ATV4",      "SC1 TEAM",  "SC2 TEAM",  "SC3 TEAM",
                                "SC4 TEAM",   "ATV1 TEAM", "ATV2 TEAM", "ATV3 TEAM", "ATV4 TEAM",
                                "TRANS TEAM", ""};
    for (int unit = 0; unit <= 21; ++unit) {
        // The buffer starts with text in it so that an empty result has to be written and cannot
        // be left over.
        char buffer[16] = "junk";
        unit_tag(unit, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, tags[unit]) << unit;
    }
    for (int unit : {-1, 22, 1000}) {
        char buffer[16] = "junk";
        unit_tag(unit, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "") << unit;
    }
    // Five bytes hold four characters and the terminator, so "SC3 TEAM" is cut to "SC3 " with its
    // space.
    char small[5] = "junk";
    unit_tag(14, small, sizeof small);
    EXPECT_STREQ(small, "SC3 ");
    // A null buffer has nothing to compare; the test only requires the call to return.
    unit_tag(0, nullptr, 8);
}

TEST_F(ScopePanel, PanelDrawnAtBothResolutions) {
    struct Shot {
        int32_t hires;
        uint32_t checksum;
    } shots[] = {{0, 0xfc93658cu}, {1, 0x452dfae3u}};
    for (const Shot& s : shots) {
        TearDown();
        SetUp();
        draw_setup(s.hires);
        scope_region = surface;
        p->weapon_mounts[5] = MISSILE_KIND;
        missile_slot = 5;
        launch_state = LAUNCH_COUNTING;
        // Taken with the caption rule tested above, this countdown reads 003.50 on the launch
        // element.
        launch_countdown = 3500;
        waiting({60, 61});
        scope_unit = 2;
        p->interceptors[2].state = CRAFT_READY;
        p->interceptors[2].mission = 3;
        steps(2, 3);
        order_slots[2].current_step = 2;
        scope_camera_on = 1;
        panel_layout();
        // Set after panel_layout(), because setting a button up clears its pressed state.
        scope_buttons[18].pressed = 1;  // sunken
        scope_buttons[16].pressed = 1;  // disabled: stays raised
        // Colours that read as the game's: black, greys, green text, white,
        // the dim caption and the yellow action captions.
        const uint8_t shades[][4] = {{0, 0, 0, 0},     {7, 44, 44, 44},  {8, 24, 24, 24},
                                     {10, 16, 56, 16}, {15, 63, 63, 63}, {67, 30, 30, 34},
                                     {95, 63, 52, 10}};
        for (const auto& c : shades)
            for (int k = 0; k < 3; ++k) palette[c[0]][k] = c[k + 1];
        scope_draw_panel();
        EXPECT_GOLDEN(golden_from_back_buffer(),
                      s.hires ? "tacscope_panel_hires" : "tacscope_panel_lowres", s.checksum);
    }
}

}  // namespace
