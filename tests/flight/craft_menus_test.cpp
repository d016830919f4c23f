// The craft menus and the target lists, driven through their handlers as
// the menu engine calls them; the courses they order.
#include "flight/craft_menus.h"

#include <gtest/gtest.h>

#include <string>

#include "flight/bridge_menus.h"
#include "flight/craft_orders.h"
#include "flight/hot_spots.h"
#include "player/craft_ops.h"
#include "player/crew_member.h"
#include "tests/flight/contacts_world.h"
#include "world/manoeuvre.h"
#include "world/routes.h"

namespace {

using namespace databuild;

// Opening a menu and choosing from it are the same handler: called with nullptr it opens, called
// with the menu and a choice number it acts. The craft and the order travel between menus in the
// globals menu_ordered_craft, menu_craft_index and pending_order, which the fixture therefore
// clears before and after each test.
class CraftMenus : public ContactsWorld {
   protected:
    void SetUp() override {
        ContactsWorld::SetUp();
        pending_order = 0;
        menu_ordered_craft = nullptr;
        menu_craft_index = 0;
    }
    void TearDown() override {
        // Routes are counted by reference, so each craft's hold is given up, and its pointer
        // cleared, before the base class takes the world down.
        for (CraftRecord& c : craft_table)
            if (c.route) {
                route_release(c.route);
                c.route = nullptr;
            }
        pending_order = 0;
        menu_ordered_craft = nullptr;
        menu_craft_index = 0;
        // The list holds plain pointers to world objects, which must not outlast the world they
        // point into.
        for (WorldObject*& o : menu_object_list) o = nullptr;
        ContactsWorld::TearDown();
    }
    // The menu's title and its selectable items, "Title|A|B".
    static std::string shown(const Menu* m) {
        // Item 0 is the title, so the loop starts at 1. Items that cannot be selected are left
        // out, which makes the position in this string the number to pass to a handler as a
        // choice.
        if (!m) return "none";
        std::string out = m->items[0].label;
        for (int32_t i = 1; i < m->count; ++i)
            if (menu_item_selectable(m->items[i])) out += std::string("|") + m->items[i].label;
        return out;
    }
    static std::string hotkeys(const Menu* m) {
        std::string out;
        for (int32_t i = 1; i < m->count; ++i)
            if (menu_item_selectable(m->items[i])) out += m->items[i].hotkeys[0];
        return out;
    }
    // An inactive craft is one still aboard, and its menu then offers Launch in place of the
    // flying orders.
    CraftRecord& aboard(int n) {
        CraftRecord& c = craft_table[n];
        c.active = 0;
        return c;
    }
    // EARTHZ's jump point to OTHERZ, drawn by test node 0.
    void gateway_to_other() {
        // The jump point keeps the address of the member link rather than a copy, so link has to
        // stay in place as long as the statics are used.
        StaticInstance* s = statics(1);
        s[0].kind = STATIC_JUMP_POINT;
        s[0].link_count = 1;
        s[0].links = &link;
        link = other;
    }
    // The capital ship moved to OTHERZ.
    void ship_to_other() {
        // The ship leaves its old region before it joins the new one, so it is never listed in
        // both.
        region_remove_object(space, &ship(), 0);
        region_add_object(other, &ship(), nullptr);
    }
    Region* link = nullptr;
};

TEST_F(CraftMenus, InterceptorMenuByWhereTheCraftIs) {
    aboard(1);
    // menu_craft_index 0 stands for IC-1, which is craft_table[1]; index 1 further down gives IC-2
    // in craft_table[2].
    Menu* m = ic_menu(nullptr, 0);
    EXPECT_EQ(shown(m), "IC-1|Launch|Gag pilots");
    EXPECT_EQ(menu_ordered_craft, &craft_table[1]);
    menu_close_all();
    fly(1, space, {2000, 0, 0});
    EXPECT_EQ(shown(ic_menu(nullptr, 0)), "IC-1|RTB|Switch to|Orders|Target|Gag pilots");
    menu_close_all();
    menu_craft_index = 1;
    // IC-2 is in another region than the ship, and its menu has no Target item.
    fly(2, other, {2000, 0, 0});
    m = ic_menu(nullptr, 0);
    EXPECT_EQ(shown(m), "IC-2|RTB|Switch to|Orders|Gag pilots");
    // Choices follow the items shown: the fourth is the gag item here.
    EXPECT_EQ(ic_menu(m, 3), m);
    // The handler returned the same menu because a submenu now hangs from it; a choice that
    // finishes the business returns nullptr and closes the chain.
    EXPECT_STREQ(m->child->items[0].label, "IC-2 Orders");
    menu_close_all();
    // Target points the CVD at the interceptor.
    menu_craft_index = 0;
    m = ic_menu(nullptr, 0);
    // IC-1 shares the ship's region, so Target is shown and is choice 4; in IC-2's menu the same
    // number was the gag item.
    EXPECT_EQ(ic_menu(m, 4), nullptr);
    EXPECT_EQ(ship().selected, &craft_table[1]);
    EXPECT_EQ(ship().cvd_page, 1);
    EXPECT_EQ(ship().display_focus, 2);
    EXPECT_EQ(ship().cvd_on, 1);
    EXPECT_EQ(menu_chain_head, nullptr);
}

TEST_F(CraftMenus, GaggingWithOneSeatEmpty) {
    // Pilot slot 0 flies IC-1; nobody is its co-pilot.
    for (int32_t slot = 0; slot < 8; ++slot)
        if (CrewMember* m = crew_member(p, pilot_place(slot))) m->duty = -1;
    CrewMember* pilot = crew_member(p, pilot_place(0));
    ASSERT_NE(pilot, nullptr);
    pilot->duty = 302;
    pilot->log_only = 0;
    // 255 is the search's answer for nobody, which confirms that the second seat really is empty.
    ASSERT_EQ(copilot_find_for_interceptor(p, 0), 255);
    aboard(1);
    Menu* m = ic_menu(nullptr, 0);
    EXPECT_EQ(shown(m), "IC-1|Launch|Gag pilots");
    EXPECT_EQ(ic_menu(m, 2), nullptr);
    // Gagging sets log_only on the one pilot present, and the next menu reads that flag to offer
    // UnGag instead.
    EXPECT_EQ(pilot->log_only, 1);
    m = ic_menu(nullptr, 0);
    EXPECT_EQ(shown(m), "IC-1|Launch|UnGag pilots");
    ic_menu(m, 2);
    EXPECT_EQ(pilot->log_only, 0);
    // With nobody in either seat the item stays and toggles nothing.
    pilot->duty = -1;
    m = ic_menu(nullptr, 0);
    EXPECT_EQ(shown(m), "IC-1|Launch|Gag pilots");
    EXPECT_EQ(ic_menu(m, 2), nullptr);
}

TEST_F(CraftMenus, OrdersAppliedToTheChosenObject) {
    StaticInstance* s = statics(1);
    s[0].kind = STATIC_PLANET;
    DynObject* station = thing(space, SAMPLE_STATION, 2);
    DynObject* raider = enemy(space);
    CraftRecord& ic = fly(1, space, {2000, 0, 0});
    menu_ordered_craft = &ic;
    struct Case {
        int32_t order;
        WorldObject* object;
        uint8_t orders, manoeuvre;
        bool defended;
    };
    // Order 1 depends on the object: a planet gives ORDERS_ENTER_ATMOSPHERE and a station
    // ORDERS_FLYTO. Order 3 also ends as ORDERS_FLYTO, but pursues and stores the object in home,
    // where the others store it in escorted.
    const Case cases[] = {
        {1, &test_nodes[0], ORDERS_ENTER_ATMOSPHERE, MANOEUVRE_COLLIDE, false},
        {1, station, ORDERS_FLYTO, MANOEUVRE_COLLIDE, false},
        {2, raider, ORDERS_STRIKE, MANOEUVRE_PURE_PURSUE, false},
        {3, station, ORDERS_FLYTO, MANOEUVRE_PURE_PURSUE, true},
        {4, raider, ORDERS_CAPTURE, MANOEUVRE_PURE_PURSUE, false},
        {5, raider, ORDERS_GET_CARGO, MANOEUVRE_COLLIDE, false},
        {8, raider, ORDERS_GET_ATV, MANOEUVRE_COLLIDE, false},
    };
    for (const Case& c : cases) {
        // Everything the order should write is reset first, so a value left by the previous case
        // cannot pass for a result.
        ic.orders = ORDERS_NONE;
        ic.manoeuvre = MANOEUVRE_DRIFT;
        ic.target = ic.home = ic.escorted = nullptr;
        pending_order = c.order;
        order_apply_target(c.object);
        EXPECT_EQ(ic.orders, c.orders) << c.order;
        EXPECT_EQ(ic.manoeuvre, c.manoeuvre) << c.order;
        EXPECT_EQ(ic.target, c.object) << c.order;
        EXPECT_EQ(ic.home, c.defended ? c.object : nullptr) << c.order;
        EXPECT_EQ(ic.escorted, c.defended ? nullptr : c.object) << c.order;
    }
    // 9 makes it the commanded craft's target and leaves the ordered craft be.
    pending_order = ORDER_MAKE_TARGET;
    ic.orders = ORDERS_NONE;
    order_apply_target(raider);
    EXPECT_EQ(ship().selected, raider);
    EXPECT_EQ(ic.orders, ORDERS_NONE);
    // Without a craft being ordered nothing happens.
    menu_ordered_craft = nullptr;
    pending_order = 2;
    order_apply_target(station);
    // The last case left the raider as target and the station was offered here, so a change would
    // show.
    EXPECT_EQ(ic.target, raider);
}

TEST_F(CraftMenus, ReturnToBaseWithinAndBetweenRegions) {
    CraftRecord& ic = fly(1, space, {2000, 0, 0});
    // In the same region the ship itself is the target and no route is needed.
    EXPECT_EQ(craft_order_rtb(&ic), MANOEUVRE_COLLIDE);
    EXPECT_EQ(ic.orders, ORDERS_RTB);
    EXPECT_EQ(ic.manoeuvre, MANOEUVRE_COLLIDE);
    EXPECT_EQ(ic.target, &ship());
    EXPECT_EQ(ic.selected, &ship());
    EXPECT_EQ(ic.control_bits, CONTROL_AUTOPILOT);
    EXPECT_EQ(ic.route, nullptr);
    // The ship in OTHERZ: the course leaves through EARTHZ's jump point.
    gateway_to_other();
    ship_to_other();
    // Cleared so that the check below sees a fresh write and not the value from the first order.
    ic.selected = nullptr;
    EXPECT_EQ(craft_order_rtb(&ic), MANOEUVRE_COLLIDE);
    // Between regions target is only the next leg, the jump point, while selected keeps the final
    // destination.
    EXPECT_EQ(ic.target, &test_nodes[0]);
    EXPECT_EQ(ic.selected, &ship());
    ASSERT_NE(ic.route, nullptr);
    EXPECT_EQ(ic.route_hop, 0);
    EXPECT_EQ(ic.route->references, 1);
    // Ordered again, the craft lets go of the route it held and takes it anew.
    EXPECT_EQ(craft_order_rtb(&ic), MANOEUVRE_COLLIDE);
    // The count stays at 1 because the old hold is released; if the craft kept it and took the
    // same route again, the count would be 2.
    EXPECT_EQ(ic.route->references, 1);
}

TEST_F(CraftMenus, CoursesThatCannotBeFlown) {
    CraftRecord& ic = fly(1, space, {2000, 0, 0});
    gateway_to_other();
    ship_to_other();
    // A course that works comes first, so that the failing one has a route to let go and an
    // earlier target to leave alone.
    ASSERT_EQ(craft_order_rtb(&ic), MANOEUVRE_COLLIDE);
    ASSERT_NE(ic.route, nullptr);
    // Without the jump point there is no way: only the route is let go.
    space->statics = saved_statics;
    space->static_count = saved_count;
    // A recognisable order, different from the one craft_order_rtb gave, to show that the failed
    // course does not write the orders.
    ic.orders = ORDERS_SAD;
    crew_messages_posted.clear();
    EXPECT_EQ(craft_course_to(&ic, &ship()), COURSE_NONE);
    EXPECT_EQ(ic.route, nullptr);
    EXPECT_EQ(ic.orders, ORDERS_SAD);
    EXPECT_EQ(ic.target, &test_nodes[0]);
    EXPECT_EQ(said(), std::vector<std::string>{"How do I get there from here?"});
    // A target on a surface is refused; a craft on one starts by leaving it.
    crew_messages_posted.clear();
    DynObject* below = enemy(surface);
    EXPECT_EQ(craft_course_to(&ic, below), COURSE_NONE);
    EXPECT_EQ(said(), std::vector<std::string>{"Please manually fly me to the surface."});
    EXPECT_EQ(crew_messages_posted[0].duration, 2000);
    EXPECT_EQ(crew_messages_posted[0].speaker, 0);
    CraftRecord& sc = fly(5, surface, {0, 0, 0});
    DynObject* above = enemy(space);
    // The course returns the first manoeuvre, leaving the planet, while target already names the
    // object in space.
    EXPECT_EQ(craft_course_to(&sc, above), MANOEUVRE_LEAVE_PLANET);
    EXPECT_EQ(sc.target, above);
}

TEST_F(CraftMenus, EnemyListAtLowResolutionShowsFifteen) {
    // The cut at fifteen entries is expected at this width, so the test first makes sure of the
    // resolution.
    ASSERT_EQ(screen_width, 320);
    char name[8];
    for (int i = 0; i < 20; ++i) {
        std::snprintf(name, sizeof name, "Z%02d", i);
        enemy(space, {1000 * (i + 10), 0, 0}, name);
    }
    thing(space, SAMPLE_ZODIAC, ROLE_FRIEND, {4000, 0, 0}, "FRIEND");
    CraftRecord& ic = fly(1, space, {2000, 0, 0});
    menu_ordered_craft = &ic;
    pending_order = 2;
    Menu* targets = targets_menu(nullptr, 0);
    EXPECT_EQ(shown(targets),
              "Targets|Planets|Moons|Navigation|Hazard|Friendly|Enemy|Disabled|Threat|Tractor|"
              "Fatal|SOS|Other");
    // Enemy is the sixth selectable item after the title, so 6 opens its list as the child.
    EXPECT_EQ(targets_menu(targets, 6), targets);
    Menu* list = targets->child;
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->items[0].label, "Enemy Objects");
    // Twenty enemies exist, but the keys run only from a to o, and the object list likewise ends
    // after slot 14.
    EXPECT_EQ(hotkeys(list), "abcdefghijklmno");
    EXPECT_STREQ(list->items[2].label, "Z00");
    EXPECT_EQ(menu_object_list[15], nullptr);
    // Choice numbers start at 1 and list slots at 0, so choice 3 means slot 2. The pointer is read
    // before the choice is made, while the list is still open.
    WorldObject* third = menu_object_list[2];
    EXPECT_EQ(objects_menu(list, 3), nullptr);
    EXPECT_EQ(ic.target, third);
    // pending_order was 2 when the object was chosen, the order that the table above maps to a
    // strike.
    EXPECT_EQ(ic.orders, ORDERS_STRIKE);
    // The friendly category lists the other one; an empty category only its title.
    Menu* tactical = tactical_targets_menu(nullptr, 0);
    tactical_targets_menu(tactical, 1);
    EXPECT_EQ(shown(tactical->child), "Friendly Objects|FRIEND");
    menu_close_all();
    Menu* navigation = navigation_targets_menu(nullptr, 0);
    navigation_targets_menu(navigation, 4);
    EXPECT_EQ(shown(navigation->child), "Hazard Objects");
    menu_close_all();
    // A listed object the world forgot meanwhile orders nothing.
    Menu* again = tactical_targets_menu(nullptr, 0);
    tactical_targets_menu(again, 2);
    ic.target = nullptr;
    // Slot 0 is emptied while its menu entry is still on show, so choice 1 finds no object and the
    // target stays null.
    menu_object_list[0] = nullptr;
    EXPECT_EQ(objects_menu(again->child, 1), nullptr);
    EXPECT_EQ(ic.target, nullptr);
}

TEST_F(CraftMenus, GoldenTargetsChainWithTheEnemyList) {
    draw_setup(1);
    // The bar in the third name comes out as a space in the menu label, as the string expected
    // below shows.
    const char* names[] = {"RAIDER ONE", "RAIDER TWO", "ZODIAC|THREE"};
    for (int i = 0; i < 3; ++i) enemy(space, {1000 * (i + 10), 0, 0}, names[i]);
    // The pointer is given a fixed place before each of the two menus opens, which keeps the
    // picture repeatable.
    menu_mouse_x = 200;
    menu_mouse_y = 100;
    Menu* targets = targets_menu(nullptr, 0);
    menu_mouse_x = 330;
    menu_mouse_y = 180;
    // The hotkey lookup gives the same number as counting the items, so its result can be passed
    // to the handler as a choice.
    EXPECT_EQ(menu_find_hotkey(targets, 'E'), 6);
    targets_menu(targets, 6);
    ASSERT_NE(targets->child, nullptr);
    EXPECT_EQ(shown(targets->child), "Enemy Objects|RAIDER ONE|RAIDER TWO|ZODIAC THREE");
    menu_frame();
    EXPECT_GOLDEN(golden_from_back_buffer(), "targets_enemy_list", 0x50a46524u);
}

TEST_F(CraftMenus, ShuttleMenusAndOptions) {
    aboard(5);
    Menu* m = sc_menu(nullptr, 0);
    EXPECT_EQ(shown(m), "SC-1|Launch");
    menu_close_all();
    CraftRecord& sc = fly(5, space, {2000, 0, 0});
    m = sc_menu(nullptr, 0);
    EXPECT_EQ(shown(m), "SC-1|RTB|Switch to|Orders|Target");
    menu_find_hotkey(m, 'T');
    EXPECT_EQ(sc_menu(m, 3), m);
    Menu* orders = m->child;
    EXPECT_EQ(shown(orders), "SC-1 Orders|Resume Waypoints|Fly To|Deploy|Collect|Tow");
    // Each step down is the child of the menu before it: Orders is choice 3, Collect is 4 in the
    // orders, and Cargo is 3 in the last one, which sets the order and returns nullptr.
    EXPECT_EQ(sc_orders_menu(orders, 4), orders);
    EXPECT_EQ(shown(orders->child), "SC-1 Collect|Mining Drone|ATV|Cargo|Team");
    EXPECT_EQ(sc_collect_menu(orders->child, 3), nullptr);
    EXPECT_EQ(sc.orders, ORDERS_GET_CARGO);
    // The SC menu opens on its first item again; the IC menu keeps its own.
    m = sc_menu(nullptr, 0);
    // The highlight is back on item 1 although the last visit used the hotkey T and the third
    // choice.
    EXPECT_EQ(menu_highlighted_ordinal(m), 1);
    menu_close_all();
    m = sc_menu(nullptr, 0);
    sc_menu(m, 3);
    sc_orders_menu(m->child, 3);
    // Deploying goes by 3, 3 and then 2, and the second entry of the deploy menu is the ATV.
    EXPECT_EQ(sc_deploy_menu(m->child->child, 2), nullptr);
    EXPECT_EQ(sc.orders, ORDERS_DEPLOY_ATV);
    m = sc_menu(nullptr, 0);
    sc_menu(m, 3);
    EXPECT_EQ(sc_orders_menu(m->child, 5), m->child);
    // Tow only stores order 4 and opens a target menu. The craft gets its orders once an object is
    // chosen, and order_apply_target turns 4 into ORDERS_CAPTURE.
    EXPECT_EQ(pending_order, 4);
    EXPECT_STREQ(m->child->child->items[0].label, "Tactical Targets");
    menu_close_all();
}

TEST_F(CraftMenus, AtvAndDroneOptionsInTheShuttle) {
    CraftRecord& sc = fly(5, space, {2000, 0, 0});
    // The option menus work for the commanded craft, so the shuttle takes command and the ship
    // gets it back at the end.
    commanded_craft = &sc;
    struct Case {
        uint8_t carried;
        int16_t state;
        int32_t choice;
        std::vector<std::string> said;
    };
    // A carried_atv of 99 means that none is on board, and 1 is the index into atvs. Choices 1 to
    // 4 are Deploy, Switch to, Target and Extract. An empty list means that the choice closes the
    // menu without a message.
    const std::vector<Case> cases = {
        {99, 6, 1, {"NO ATV ON BOARD"}},
        {99, 6, 2, {}},
        {1, 6, 1, {"ATV CANNOT BE DEPLOYED IN SPACE"}},  // the ATV button's own answer
        {1, 6, 2, {"ATV IS NOT DEPLOYED"}},
        {1, 10, 1, {"ATV NOT READY TO LAUNCH"}},
        {1, 3, 3, {}},
        {1, 3, 4, {}},
    };
    for (const Case& c : cases) {
        p->shuttles[0].carried_atv = c.carried;
        p->atvs[1].state = c.state;
        crew_messages_posted.clear();
        Menu* m = atv_options_menu(nullptr, 0);
        EXPECT_EQ(shown(m), "ATV Options|Deploy|Switch to|Target|Extract");
        EXPECT_EQ(atv_options_menu(m, c.choice), nullptr);
        EXPECT_EQ(said(), c.said) << int(c.carried) << " " << c.state << " " << c.choice;
        EXPECT_EQ(menu_chain_head, nullptr);
    }
    // The drone's Target points the CVD and the NID at the ship's drone.
    DynObject* drone = thing(space, SAMPLE_DRONE, 2);
    // The shuttle holds only a number: carried_drone 2 leads to the ship's drones[2], the entry
    // filled here.
    ship().drones[2] = drone;
    p->shuttles[0].carried_drone = 2;
    Menu* m = drone_options_menu(nullptr, 0);
    EXPECT_EQ(shown(m), "Mining Drone Options|Deploy|Target|Extract");
    EXPECT_EQ(drone_options_menu(m, 2), nullptr);
    EXPECT_EQ(sc.selected, drone);
    EXPECT_EQ(sc.nid_on, 1);
    EXPECT_EQ(sc.nid_page, 0);
    EXPECT_EQ(sc.cvd_page, 1);
    EXPECT_EQ(sc.cvd_on, 1);
    p->shuttles[0].carried_drone = 99;
    sc.selected = nullptr;
    // The inner call opens the menu and the outer one chooses Target in it. With 99 carried there
    // is no drone to look up, so selected stays null.
    drone_options_menu(drone_options_menu(nullptr, 0), 2);
    EXPECT_EQ(sc.selected, nullptr);
    // Taken out again so that the ship keeps no pointer to this test's object.
    ship().drones[2] = nullptr;
    Menu* crew = crew_options_menu(nullptr, 0);
    EXPECT_EQ(shown(crew), "Crew Options|Deploy|Switch to|Target|Evac");
    // Only four items exist, so 5 is past the end: the menu stays open and is returned, whereas
    // the valid choice 4 returns nullptr.
    EXPECT_EQ(crew_options_menu(crew, 5), crew);
    EXPECT_EQ(crew_options_menu(crew, 4), nullptr);
    commanded_craft = &ship();
}

}  // namespace
