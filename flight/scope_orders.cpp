// The tactical scope's orders menus. Every menu acts on scope_object as it
// is when the choice is made; all start on their first item but the
// attack/defend list.
#include "flight/scope_orders.h"

#include <cstdio>
#include <string>

#include "core/fixed.h"
#include "core/random.h"
#include "flight/craft_menus.h"
#include "flight/craft_orders.h"
#include "flight/menu.h"
#include "flight/tacscope_region.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "sound/sound.h"
#include "world/launch_dock.h"
#include "world/manoeuvre.h"
#include "world/object_names.h"

int32_t orders_menu_kind = 0;
// Shared by all these menus. craft_list writes from entry 1 up, so the attack or defend mode in
// entry 0 survives while the list of interceptors is built.
int32_t order_list[ORDER_LIST_SIZE] = {};

namespace {

constexpr int32_t ORDERS_CAPITAL_SHIP = 0, ORDERS_INTERCEPTOR = 1, ORDERS_SHUTTLE = 2,
                  ORDERS_ATV = 3, ORDERS_COLLECTABLE = 4, ORDERS_OTHER = 5,
                  ORDERS_INTERCEPTOR_POD = 6;
constexpr int32_t CARRIED = 4;
constexpr int32_t MODE_ATTACK = 1, MODE_DEFEND = 2;
constexpr uint8_t ABOARD = 0, IN_SPACE = 1, HOLDS_POD = 2;

int32_t orders_chosen, ic_options_chosen, attack_defend_chosen, sc_options_chosen;
int32_t listed = 0;  // entries 1.. of order_list that the last list filled


// "|%d:<kind>-%d<word>" for each craft 1-4 of the kind aboard or in space.
void craft_list(std::string& items, int32_t first, const char* kind, const char* word) {
    // Labels carry the craft's number while order_list follows the item order. With shuttles 1 and
    // 3 available the items are SC-1 and SC-3, listed is 2, entry 1 holds 0 and entry 2 holds 2,
    // so choosing the second item picks shuttle 3.
    listed = 0;
    for (int32_t k = 0; k < CARRIED; ++k) {
        const uint8_t active = craft_table[first + k].active;
        if (active != ABOARD && active != IN_SPACE) continue;
        char item[32];
        std::snprintf(item, sizeof item, "|%d:%s-%d%s", int(k + 1), kind, int(k + 1), word);
        items += item;
        order_list[++listed] = k;
    }
}

// The craft's number in the craft table, or -1 for any other object.
int32_t craft_number(const WorldObject* object) {
    // The subtraction holds because a craft record is taken to be an element of craft_table.
    const CraftRecord* c = craft_record_of(object);
    return c ? int32_t(c - craft_table) : -1;
}

// Both ends are included. Craft that are aboard or lost are passed over, so a recall never
// launches anything.
void recall(int32_t first, int32_t last) {
    for (int32_t n = first; n <= last; ++n)
        if (craft_table[n].active == IN_SPACE) craft_order_rtb(&craft_table[n]);
}

// A craft aboard is launched from the capital ship; one in space takes its
// orders at once; any other (a refused launch, an escape pod) takes none.
CraftRecord* ready(int32_t n) {
    CraftRecord& c = craft_table[n];
    if (c.active == IN_SPACE) return &c;
    if (c.active != ABOARD || !craft_launch(&c, &craft_table[CRAFT_CAPITAL_SHIP])) return nullptr;
    // Reached only after a launch has succeeded, so an interceptor already in space gets its
    // orders without these voice lines.
    if (c.is_interceptor || (n >= CRAFT_IC1 && n < CRAFT_IC1 + CARRIED)) {
        if (setup_options[SETUP_COMMAND_FLAG] == 1) {
            sound_queue_voice("SBV10A.WAV", 3000);
            sound_queue_voice("SBV10B.WAV", 6000);
            sound_queue_voice("SBV10C.WAV", 9000);
        }
    }
    return &c;
}

void give_mode_order(int32_t mode, int32_t n) {
    if (mode == MODE_ATTACK)
        interceptor_attack(n);
    else
        interceptor_defend(n);
}

}  // namespace

// The place in formation is a random direction in the x-y plane at twice the leader's radius, then
// the same distance down the z axis. A leader of radius 500 gives 1000 in the plane and a z of
// -1000.
void craft_escort(WorldObject* craft, WorldObject* leader) {
    DynObject* o = as_dynamic(craft);
    if (!o || !leader) return;
    o->orders = ORDERS_ESCORT;
    o->manoeuvre = MANOEUVRE_ESCORT;
    o->leader = leader;
    const int32_t d = static_cast<int32_t>(2 * int64_t(leader->radius));
    // Taking off 16384 lets the draws fall on both sides of zero, so the direction can point any
    // way round the leader.
    const int32_t x = game_rand() - 16384;
    const int32_t y = game_rand() - 16384;
    Vec3 unit;
    vec_normalize30(unit, x, y, 0);
    vec_scale30(o->formation_offset, unit.x, unit.y, unit.z, d);
    // Only craft records have control bits; other dynamic objects get the orders alone.
    if (CraftRecord* c = craft_record_of(craft)) c->control_bits = CONTROL_AUTOPILOT;
    // Set after the scaling, which writes all three parts of the offset and would put z back to 0.
    o->formation_offset.z = -d;
}

// The launch comes before the course, so a shuttle that finds no course is already out in space
// when this returns, and gets no cargo orders here.
void shuttle_send_collect(int32_t n) {
    if (n < 0 || n >= CARRIED || !scope_object) return;
    CraftRecord* c = ready(CRAFT_SC1 + n);
    if (!c) return;
    const int32_t manoeuvre = craft_course_to(c, scope_object);
    if (manoeuvre == COURSE_NONE) return;
    c->orders = ORDERS_GET_CARGO;
    c->manoeuvre = static_cast<uint8_t>(manoeuvre);
}

// The object becomes both the target and the selection, so the interceptor's weapons and its
// displays refer to the same thing. The scope menus check scope_object before they come here.
void interceptor_attack(int32_t n) {
    if (n < 0 || n >= CARRIED) return;
    CraftRecord* c = ready(CRAFT_IC1 + n);
    if (!c) return;
    c->orders = ORDERS_STRIKE;
    c->manoeuvre = MANOEUVRE_PURE_PURSUE;
    c->control_bits = CONTROL_AUTOPILOT;
    c->target = scope_object;
    c->selected = scope_object;
}

void interceptor_defend(int32_t n) {
    if (n < 0 || n >= CARRIED) return;
    if (CraftRecord* c = ready(CRAFT_IC1 + n)) craft_escort(c, scope_object);
}

// Called with no menu it builds and opens one for the selected object; called with a menu it
// carries out the choice. Returning the menu keeps it open, and an object that takes no orders
// gives a null.
Menu* orders_menu(Menu* menu, int32_t choice) {
    WorldObject* object = scope_object;
    if (!menu) {
        DynObject* o = as_dynamic(object);
        if (!o) return nullptr;
        std::string items = "Orders menu for ";
        for (const char* p = object_display_name(o); p && *p; ++p)
            items += (*p == '|' || *p == '@') ? ' ' : *p;
        items += "|:---";
        const int32_t n = craft_number(o);
        listed = 0;
        if (n == CRAFT_CAPITAL_SHIP) {
            items += "|Aa:All craft return|Ss:all Shuttles return|Ii:all Inteceptors return";
            orders_menu_kind = ORDERS_CAPITAL_SHIP;
        } else if (n >= CRAFT_IC1 && n < CRAFT_IC1 + CARRIED) {
            // An interceptor gets its own orders only in space. One whose crew is in an escape pod
            // offers the shuttles that can collect it, and in any other state no menu opens.
            if (craft_table[n].active == IN_SPACE) {
                items += "|Rr:Return to base|Dd:Defend starbastion|Pp:Patrol area";
                orders_menu_kind = ORDERS_INTERCEPTOR;
            } else if (craft_table[n].active == HOLDS_POD) {
                craft_list(items, CRAFT_SC1, "SC", " collect");
                orders_menu_kind = ORDERS_INTERCEPTOR_POD;
            } else {
                return nullptr;
            }
        } else if (n >= CRAFT_SC1 && n < CRAFT_SC1 + CARRIED) {
            items += "|Rr:Return to base";
            // Bit 1 stands for the first item and bit 2 for the cargo item, giving 1 or 3; the
            // choice handler tests bit 2 to tell whether a second item was shown.
            order_list[0] = 1;
            if (o->cargo_count) {
                items += "|Ee:Expel cargo";
                order_list[0] += 2;
            }
            orders_menu_kind = ORDERS_SHUTTLE;
        } else if (n >= CRAFT_ATV1 && n < CRAFT_ATV1 + CARRIED) {
            // An ATV has a title and no items, and no choice is handled for it below.
            orders_menu_kind = ORDERS_ATV;
        } else if (o->cargo_count) {
            craft_list(items, CRAFT_SC1, "SC", " collect");
            orders_menu_kind = ORDERS_COLLECTABLE;
        } else {
            items += "|Ii:Interceptors@|Ss:Shuttles@";
            orders_menu_kind = ORDERS_OTHER;
        }
        orders_chosen = 0;
        return menu_open(orders_menu, &orders_chosen, items.c_str());
    }
    // The selection may have gone while the menu was open, and every order below needs it.
    if (!object) return menu_choice_closes_all();
    switch (orders_menu_kind) {
        case ORDERS_CAPITAL_SHIP:
            if (choice < 1 || choice > 3) return menu;
            // Choice 1 passes both tests and recalls everything, 2 recalls the shuttles alone and
            // 3 the interceptors alone.
            if (choice != 3) recall(CRAFT_SC1, CRAFT_SC1 + CARRIED - 1);
            if (choice != 2) recall(CRAFT_IC1, CRAFT_IC1 + CARRIED - 1);
            return menu_choice_closes_all();
        case ORDERS_INTERCEPTOR:
            if (choice == 1) craft_order_rtb(object);
            // Defending the base means escorting the capital ship.
            if (choice == 2) craft_escort(object, &craft_table[CRAFT_CAPITAL_SHIP]);
            if (choice == 3) {
                if (DynObject* o = as_dynamic(object)) {
                    o->orders = ORDERS_SAD;
                    o->manoeuvre = MANOEUVRE_TARGET_SEARCH;
                }
                if (CraftRecord* c = craft_record_of(object))
                    c->control_bits = CONTROL_AUTOPILOT | CONTROL_AI_FULL;
            }
            return (choice >= 1 && choice <= 3) ? menu_choice_closes_all() : menu;
        case ORDERS_SHUTTLE:
            if (choice == 1) craft_order_rtb(object);
            return (choice == 1 || (choice == 2 && (order_list[0] & 2))) ? menu_choice_closes_all() : menu;
        case ORDERS_COLLECTABLE:
        case ORDERS_INTERCEPTOR_POD:
            // listed limits the choice to entries filled for this menu, so numbers left from an
            // earlier, longer list cannot be picked.
            if (choice < 1 || choice > listed) return menu;
            shuttle_send_collect(order_list[choice]);
            return menu_choice_closes_all();
        case ORDERS_OTHER:
            if (choice == 1) return menu_open_child(menu, ic_options_menu);
            if (choice == 2) return menu_open_child(menu, sc_options_menu);
            return menu;
    }
    return menu;
}

Menu* ic_options_menu(Menu* menu, int32_t choice) {
    if (!menu) {
        ic_options_chosen = 0;
        return menu_open(ic_options_menu, &ic_options_chosen, "IC options|:---|Aa:Attack@|Dd:Defend@");
    }
    if (!scope_object) return menu_choice_closes_all();
    if (choice != MODE_ATTACK && choice != MODE_DEFEND) return menu;
    // The item numbers equal the two modes. The choice must be stored before the child opens,
    // because the child reads it to build its title.
    order_list[0] = choice;
    return menu_open_child(menu, ic_attack_defend_menu);
}

Menu* ic_attack_defend_menu(Menu* menu, int32_t choice) {
    const int32_t mode = order_list[0];
    if (!menu) {
        std::string items = mode == MODE_ATTACK ? "Attack" : "Defend";
        items += " options|:---|Aa:All Inteceptors";
        craft_list(items, CRAFT_IC1, "IC", "");
        return menu_open(ic_attack_defend_menu, &attack_defend_chosen, items.c_str());
    }
    if (!scope_object) return menu_choice_closes_all();
    // The first item stands for all interceptors, which shifts the craft by one: choice 3 is the
    // second craft listed, held in order_list[2].
    if (choice < 1 || choice > listed + 1) return menu;
    if (choice == 1) {
        const int32_t count = listed;
        int32_t numbers[CARRIED];
        // The numbers are copied out first, so that giving orders, which may launch craft, cannot
        // disturb the list being walked.
        for (int32_t k = 0; k < count; ++k) numbers[k] = order_list[k + 1];
        for (int32_t k = 0; k < count; ++k) give_mode_order(mode, numbers[k]);
    } else {
        give_mode_order(mode, order_list[choice - 1]);
    }
    return menu_choice_closes_all();
}

// Towing and collecting are the same order; only the word in the item differs.
Menu* sc_options_menu(Menu* menu, int32_t choice) {
    if (!menu) {
        std::string items = "SC options|:---";
        craft_list(items, CRAFT_SC1, "SC", " Tow");
        sc_options_chosen = 0;
        return menu_open(sc_options_menu, &sc_options_chosen, items.c_str());
    }
    if (!scope_object) return menu_choice_closes_all();
    if (choice < 1 || choice > listed) return menu;
    shuttle_send_collect(order_list[choice]);
    return menu_choice_closes_all();
}
