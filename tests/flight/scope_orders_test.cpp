// The tactical scope's orders menus on the object selected there, and the
// orders they give.
#include "flight/scope_orders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flight/craft_menus.h"
#include "flight/tacscope_region.h"
#include "tests/flight/contacts_world.h"
#include "world/manoeuvre.h"
#include "world/routes.h"

namespace {

using namespace databuild;

// Given to a carried craft's entry in p->shuttles or p->interceptors before a launch that is
// expected to succeed. A state of 3 in the same field makes the launch fail.
constexpr int16_t READY = 6;

// Fixture for choosing an object in scope_object, opening its menu with orders_menu(nullptr, 0),
// and passing that menu back with an item number to make a choice. A null result means the menus
// closed; getting the same menu back means it stays open, either because the choice did nothing or
// because a child menu opened.
class ScopeOrders : public ContactsWorld {
   protected:
    void TearDown() override {
        // Routes given out with the orders are released while the craft records still point to
        // them, before the base class tears the world down. Clearing the pointer keeps a route
        // from being released twice.
        for (CraftRecord& c : craft_table)
            if (c.route) {
                route_release(c.route);
                c.route = nullptr;
            }
        ContactsWorld::TearDown();
    }
    // The menu's selectable items as "hotkey:label", after its title.
    static std::string shown(const Menu* m) {
        // A missing menu gives "none" and a menu with only a title gives an empty string, so the
        // tests can tell the two apart. Item 0 is the title, which is why the loop starts at 1.
        if (!m) return "none";
        std::string out;
        for (int32_t i = 1; i < m->count; ++i)
            if (menu_item_selectable(m->items[i]))
                out += std::string(out.empty() ? "" : "|") + m->items[i].hotkeys[0] + ":" +
                       m->items[i].label;
        return out;
    }
    // Craft 1-4 (or 5-8) in the given launched states: 1 flies in EARTHZ.
    void carried(int first, std::initializer_list<uint8_t> states) {
        // Consecutive craft take the listed states and craft beyond the list stay as they were.
        // For example, carried(5, {1, 0, 1, 2}) flies craft 5 at x 20000 and craft 7 at x 28000,
        // and marks 6 and 8 with 0 and 2. The state is written after fly, so the list has the last
        // word.
        int n = first;
        for (uint8_t s : states) {
            if (s == 1) fly(n, space, {4000 * n, 0, 0});
            craft_table[n].active = s;
            ++n;
        }
    }
};

TEST_F(ScopeOrders, TheCapitalShipRecallsOnlyCraftInSpace) {
    carried(1, {1, 0, 1, 0});
    carried(5, {1, 0, 1, 2});
    // Every craft starts with the same orders, so that any craft the recall reaches stands out, as
    // does one it should have left alone.
    for (int n = 1; n <= 8; ++n) craft_table[n].orders = ORDERS_SAD;
    scope_object = &ship();
    Menu* m = orders_menu(nullptr, 0);
    EXPECT_EQ(shown(m), "A:All craft return|S:all Shuttles return|I:all Inteceptors return");
    EXPECT_EQ(std::string(m->items[0].label).rfind("Orders menu for ", 0), 0u);
    EXPECT_EQ(orders_menu_kind, 0);
    // The menu has three choices, so 4 is past its end and leaves the menu open. Choice 2 recalls
    // the shuttles: only craft 5 and 7 are in state 1, so 6 and 8 keep their orders.
    EXPECT_EQ(orders_menu(m, 4), m);
    EXPECT_EQ(orders_menu(m, 2), nullptr);
    const uint8_t after[] = {0, ORDERS_SAD, ORDERS_SAD, ORDERS_SAD, ORDERS_SAD,
                             ORDERS_RTB, ORDERS_SAD, ORDERS_RTB, ORDERS_SAD};
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(craft_table[n].orders, after[n]) << n;
    orders_menu(orders_menu(nullptr, 0), 1);
    EXPECT_EQ(craft_table[1].orders, ORDERS_RTB);
    EXPECT_EQ(craft_table[2].orders, ORDERS_SAD);
    EXPECT_EQ(craft_table[3].orders, ORDERS_RTB);
}

TEST_F(ScopeOrders, AShuttleWithCargoAndAnInterceptorsOwnOrders) {
    carried(5, {1});
    craft_table[5].cargo_count = 2;
    scope_object = &craft_table[5];
    Menu* m = orders_menu(nullptr, 0);
    EXPECT_EQ(shown(m), "R:Return to base|E:Expel cargo");
    EXPECT_EQ(order_list[0], 3);
    // Expelling cargo must not change the shuttle's orders, so they are set to a known value
    // first.
    craft_table[5].orders = ORDERS_SAD;
    EXPECT_EQ(orders_menu(m, 2), nullptr);
    EXPECT_EQ(craft_table[5].orders, ORDERS_SAD);
    craft_table[5].cargo_count = 0;
    m = orders_menu(nullptr, 0);
    EXPECT_EQ(shown(m), "R:Return to base");
    // Without cargo the second item is gone, so the same number that expelled cargo before is now
    // past the end and keeps the menu open.
    EXPECT_EQ(orders_menu(m, 2), m);
    EXPECT_EQ(orders_menu(m, 1), nullptr);
    EXPECT_EQ(craft_table[5].orders, ORDERS_RTB);

    carried(1, {1});
    CraftRecord& ic = craft_table[1];
    scope_object = &ic;
    m = orders_menu(nullptr, 0);
    EXPECT_EQ(shown(m), "R:Return to base|D:Defend starbastion|P:Patrol area");
    EXPECT_EQ(orders_menu(m, 2), nullptr);
    EXPECT_EQ(ic.orders, ORDERS_ESCORT);
    EXPECT_EQ(ic.manoeuvre, MANOEUVRE_ESCORT);
    EXPECT_EQ(ic.leader, &ship());
    EXPECT_EQ(ic.control_bits, CONTROL_AUTOPILOT);
    // The escort's place is two ship radii out in the horizontal plane and the same distance
    // below. The horizontal part is allowed an error of one part in 500, while the vertical part
    // must match exactly.
    const double d = 2.0 * ship().radius;
    ASSERT_GT(d, 0);
    EXPECT_NEAR(std::hypot(double(ic.formation_offset.x), double(ic.formation_offset.y)), d,
                d / 500);
    EXPECT_EQ(ic.formation_offset.z, -int32_t(d));
    orders_menu(orders_menu(nullptr, 0), 3);
    EXPECT_EQ(ic.orders, ORDERS_SAD);
    EXPECT_EQ(ic.manoeuvre, MANOEUVRE_TARGET_SEARCH);
    EXPECT_EQ(ic.control_bits, 3);
    // The selection gone when the choice comes: every menu closes.
    m = orders_menu(nullptr, 0);
    scope_object = nullptr;
    EXPECT_EQ(orders_menu(m, 1), nullptr);
    EXPECT_EQ(menu_chain_head, nullptr);
    EXPECT_EQ(ic.orders, ORDERS_SAD);
}

TEST_F(ScopeOrders, CollectListsTheShuttlesAboardOrInSpace) {
    // Shuttle n is craft n + 4, so p->shuttles[2] belongs to craft 7. Craft 5 in space and craft 7
    // aboard are listed; craft 6 and 8, in states 3 and 2, are not.
    carried(5, {1, 3, 0, 2});
    p->shuttles[2].state = READY;
    DynObject* pod = thing(space, SAMPLE_CARGO, 2, {30000, 0, 0});
    pod->cargo_count = 1;
    scope_object = pod;
    Menu* m = orders_menu(nullptr, 0);
    EXPECT_EQ(shown(m), "1:SC-1 collect|3:SC-3 collect");
    EXPECT_EQ(orders_menu_kind, 4);
    EXPECT_EQ(orders_menu(m, 3), m);  // past the list
    // A choice counts positions in the list, not shuttle numbers: the second line is SC-3, craft
    // 7. As it was aboard, giving the order also launches it, which takes active from 0 to 1.
    EXPECT_EQ(orders_menu(m, 2), nullptr);
    CraftRecord& sc3 = craft_table[7];
    EXPECT_EQ(sc3.active, 1);
    EXPECT_EQ(sc3.orders, ORDERS_GET_CARGO);
    EXPECT_EQ(sc3.manoeuvre, MANOEUVRE_COLLIDE);
    EXPECT_EQ(sc3.target, pod);
    // The one in space goes at once.
    orders_menu(orders_menu(nullptr, 0), 1);
    EXPECT_EQ(craft_table[5].orders, ORDERS_GET_CARGO);
    EXPECT_EQ(craft_table[5].target, pod);
    // A shuttle whose launch is refused gets nothing.
    carried(5, {3, 3, 0, 3});
    p->shuttles[2].state = 3;
    sc3.orders = ORDERS_SAD;
    orders_menu(orders_menu(nullptr, 0), 1);
    EXPECT_EQ(sc3.active, 0);
    EXPECT_EQ(sc3.orders, ORDERS_SAD);
}

TEST_F(ScopeOrders, AttackOptionsListTheInterceptorsAboardOrInSpace) {
    carried(1, {1, 2, 0, 3});
    craft_table[1].orders = ORDERS_SAD;
    p->interceptors[2].state = READY;
    setup_options[SETUP_COMMAND_FLAG] = 1;
    DynObject* raider = enemy(space, {30000, 0, 0});
    scope_object = raider;
    Menu* m = orders_menu(nullptr, 0);
    EXPECT_EQ(shown(m), "I:Interceptors|S:Shuttles");
    // Choosing an item that leads to another menu returns the parent and hangs the new menu on its
    // child pointer. The next choice goes to the function that serves that child.
    EXPECT_EQ(orders_menu(m, 1), m);
    Menu* options = m->child;
    EXPECT_EQ(shown(options), "A:Attack|D:Defend");
    EXPECT_EQ(ic_options_menu(options, 1), options);
    Menu* list = options->child;
    EXPECT_STREQ(list->items[0].label, "Attack options");
    EXPECT_EQ(shown(list), "A:All Inteceptors|1:IC-1|3:IC-3");
    // The line for all interceptors comes first and IC-2 is left out, so position 3 is IC-3. It
    // was aboard and is launched by the order.
    EXPECT_EQ(ic_attack_defend_menu(list, 3), nullptr);
    CraftRecord& ic3 = craft_table[3];
    EXPECT_EQ(ic3.active, 1);
    EXPECT_EQ(ic3.orders, ORDERS_STRIKE);
    EXPECT_EQ(ic3.manoeuvre, MANOEUVRE_PURE_PURSUE);
    EXPECT_EQ(ic3.target, raider);
    EXPECT_EQ(ic3.selected, raider);
    EXPECT_EQ(voices(), (std::vector<std::string>{"SBV10A.WAV", "SBV10B.WAV", "SBV10C.WAV"}));
    EXPECT_EQ(craft_table[1].orders, ORDERS_SAD);  // not chosen
    // Defend, for all of them: each escorts the object.
    m = orders_menu(nullptr, 0);
    orders_menu(m, 1);
    ic_options_menu(m->child, 2);
    EXPECT_STREQ(m->child->child->items[0].label, "Defend options");
    EXPECT_EQ(ic_attack_defend_menu(m->child->child, 1), nullptr);
    // Craft 3 is in space by now, launched by the attack order above, so both listed interceptors
    // get the escort. Craft 2, in state 2, must stay without a leader.
    for (int n : {1, 3}) {
        EXPECT_EQ(craft_table[n].orders, ORDERS_ESCORT) << n;
        EXPECT_EQ(craft_table[n].leader, raider) << n;
    }
    EXPECT_EQ(craft_table[2].leader, nullptr);
    // The shuttles' Tow list sends the chosen one.
    carried(5, {1, 3, 3, 3});
    m = orders_menu(nullptr, 0);
    orders_menu(m, 2);
    EXPECT_EQ(shown(m->child), "1:SC-1 Tow");
    EXPECT_EQ(sc_options_menu(m->child, 1), nullptr);
    EXPECT_EQ(craft_table[5].orders, ORDERS_GET_CARGO);
}

TEST_F(ScopeOrders, ObjectsThatOpenNothingOrAnotherList) {
    statics(1);
    scope_object = &test_nodes[0];
    EXPECT_EQ(orders_menu(nullptr, 0), nullptr);
    scope_object = nullptr;
    EXPECT_EQ(orders_menu(nullptr, 0), nullptr);
    carried(1, {0, 2});
    // State 3 takes the other three shuttles off the list, so the collect menu below has a single
    // line.
    carried(5, {0, 3, 3, 3});
    scope_object = &craft_table[1];
    EXPECT_EQ(orders_menu(nullptr, 0), nullptr);
    EXPECT_EQ(menu_chain_head, nullptr);
    // An interceptor holding its crew's escape pod offers the shuttles.
    scope_object = &craft_table[2];
    craft_table[2].flags |= OBJ_DYNAMIC;
    Menu* m = orders_menu(nullptr, 0);
    EXPECT_EQ(orders_menu_kind, 6);
    EXPECT_EQ(shown(m), "1:SC-1 collect");
    menu_close_all();
    // An ATV's menu shows only its title.
    carried(9, {1});
    scope_object = &craft_table[9];
    m = orders_menu(nullptr, 0);
    EXPECT_EQ(orders_menu_kind, 3);
    // The empty string shows that a menu did open; with no menu the helper would return "none".
    EXPECT_EQ(shown(m), "");
    menu_close_all();
}

}  // namespace
