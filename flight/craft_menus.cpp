// The menus of the carried craft (IC-1..IC-4, SC-1..SC-4 and their orders),
// the shuttle cockpit's ATV, crew and mining-drone options, and the target
// lists: a category menu leads to the sensor contacts of that category, and
// choosing one applies the pending order to the craft being ordered.
#include "flight/craft_menus.h"

#include <cstdio>
#include <string>

#include "flight/bridge_menus.h"
#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "flight/craft_orders.h"
#include "flight/crew_messages.h"
#include "flight/hot_spots.h"
#include "flight/menu.h"
#include "gfx2d/screen.h"
#include "player/craft_ops.h"
#include "player/crew_member.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "world/command.h"
#include "world/manoeuvre.h"
#include "world/object_names.h"
#include "world/region.h"
#include "world/transit.h"

// Builds and answers the menus by which the player orders interceptors, shuttles and what shuttles
// carry. A handler called with a null menu composes its item string and opens it; called with an
// open menu, it acts on the chosen item's number. State passes between menus through globals: a
// craft menu sets menu_ordered_craft from menu_craft_index, an orders menu sets pending_order, and
// a category menu sets target_category. objects_menu then lists the matching contacts and hands
// the picked one to order_apply_target, so these must be set before the object list opens.
int32_t pending_order = 0;
// Points into craft_table. ic_menu and sc_menu set it on each call with a valid index, and the
// submenus below them write their orders through it.
CraftRecord* menu_ordered_craft = nullptr;
// Read when objects_menu opens, so it has to be set before that child is opened.
int32_t target_category = 0;

namespace {

constexpr int32_t ATV_READY = 6, ATV_DEPLOYED = 10;
constexpr int32_t CARRIED_COUNT = 4;

// Indexed by target_category, so the order must match the numbering in the header; the colour
// table below continues it from index 4.
const char* const CATEGORY_WORDS[TARGET_CATEGORY_COUNT] = {
    "Planet", "Moon",    "Navigation", "Hazard", "Friendly", "Enemy",
    "Disabled", "Threat", "Tractor",   "Fatal",  "SOS",      "Other"};
// The IFF colour each category from Friendly on lists.
constexpr int32_t CATEGORY_COLOURS[] = {IFF_FRIENDLY, IFF_ENEMY,   IFF_DISABLED, IFF_THREAT,
                                        IFF_TRACTOR,  IFF_FATAL,   IFF_SOS,      IFF_OTHER};
// Categories below this are told apart by the kind of navigation object, the rest by IFF colour.
// Subtracting it gives the colour index: Enemy is 5, so CATEGORY_COLOURS[1].
constexpr int32_t FIRST_COLOUR_CATEGORY = 4;
constexpr int32_t KIND_NAVIGATION_OBJECT = 0x0002;

// One remembered choice per menu, handed to menu_open by address, so these need static lifetime
// rather than a place on the handler's stack.
int32_t ic_chosen, ic_orders_chosen, sc_chosen, sc_orders_chosen, sc_collect_chosen,
    sc_deploy_chosen, atv_chosen, crew_chosen, drone_chosen, navigation_targets_chosen,
    targets_chosen, tactical_targets_chosen, objects_chosen;

// What each item of the IC and SC menus does, in item order, as last built.
enum CraftAction : int32_t {
    ACT_LAUNCH = 1,
    ACT_RTB = 2,
    ACT_SWITCH = 3,
    ACT_ORDERS = 4,
    ACT_TARGET = 5,
    ACT_GAG = 6,
};
constexpr int32_t CRAFT_ACTION_MAX = 6;
// Ties item numbers to actions for menus whose items vary. An interceptor aboard has Launch as 1
// and Gag as 2; one in space in the commanded craft's region has RTB 1, Switch 2, Orders 3, Target
// 4 and Gag 5.
struct ActionTable {
    int32_t actions[CRAFT_ACTION_MAX];
    int32_t count;
    void add(std::string& items, const char* item, int32_t action) {
        items += item;
        // Text and action must be added together, or every later number would point at the wrong
        // action. A new item beyond the six slots would be shown but answer 0, so CRAFT_ACTION_MAX
        // has to grow with the menu.
        if (count < CRAFT_ACTION_MAX) actions[count++] = action;
    }
    int32_t of(int32_t choice) const {
        // Choices count from 1. Anything outside the items built gives 0, which matches no action
        // and leaves the menu as it is.
        return (choice >= 1 && choice <= count) ? actions[choice - 1] : 0;
    }
};
// Filled when the menu opens and read when a choice comes back, so the numbers keep the meaning
// they had on screen even if the craft's state changes in between.
ActionTable ic_actions, sc_actions;


// The format must hold exactly one %d, which receives the craft number counted from 1: index 0
// with "IC-%d" gives "IC-1".
std::string numbered(const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, int(menu_craft_index + 1));
    return text;
}

void ship_says(const char* text) {
    crew_message_post(0, text, nullptr, nullptr, 1000, 15, 0);
}

// False when no craft is commanded, which drops the Target item.
bool in_commanded_region(const CraftRecord& c) {
    return commanded_craft && c.region == commanded_craft->region;
}

// The items of a carried craft's menu by where it is: Launch aboard; RTB,
// Switch to, Orders and, in the commanded craft's region, Target in space.
void craft_items(std::string& items, ActionTable& actions, const CraftRecord& c) {
    // Clears the last table first, since the same one serves all four craft of a kind. A craft
    // whose active is neither 0 nor 1 gets none of these items.
    actions = {};
    if (c.active == 0) actions.add(items, "|L:Launch", ACT_LAUNCH);
    if (c.active != 1) return;
    actions.add(items, "|R:RTB", ACT_RTB);
    actions.add(items, "|S:Switch to", ACT_SWITCH);
    actions.add(items, "|O:Orders@", ACT_ORDERS);
    if (in_commanded_region(c)) actions.add(items, "|T:Target", ACT_TARGET);
}

// Points the CVD's Target Camera at the object.
void cvd_target(WorldObject* object) {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    c->cvd_page = 1;
    c->display_focus = 2;
    c->cvd_on = 1;
    c->selected = object;
}

// The roster entry of a pilot slot; null for a seat nobody holds.
CrewMember* seat(int32_t slot) {
    const int32_t place = pilot_place(slot);
    // pilot_place answers 255 for a slot without a place, which must not reach crew_member as an
    // index.
    return (gamer && place != 255) ? crew_member(gamer, place) : nullptr;
}

void seats_of(int32_t n, CrewMember*& pilot, CrewMember*& copilot) {
    pilot = gamer ? seat(pilot_find_for_interceptor(gamer, n)) : nullptr;
    copilot = gamer ? seat(copilot_find_for_interceptor(gamer, n)) : nullptr;
}

// The commanded craft's shuttle number 0-3, or -1.
int32_t commanded_shuttle() {
    const CraftRecord* c = commanded_craft;
    // The null and range tests come first because the subtraction below only yields a shuttle
    // number for a pointer within the four SC records.
    if (!c || c < &craft_table[CRAFT_SC1] || c >= &craft_table[CRAFT_SC1 + CARRIED_COUNT])
        return -1;
    return int32_t(c - &craft_table[CRAFT_SC1]);
}

// Navigation objects appear only in the first four categories and other objects only in the colour
// ones, so a planet with a friendly colour is listed under Planet and not under Friendly.
bool category_takes(int32_t category, const ContactEntry& e) {
    const int32_t kind = object_kind_code(e.object);
    const bool navigation = (kind & KIND_NAVIGATION_OBJECT) != 0;
    if (category < FIRST_COLOUR_CATEGORY) {
        if (!navigation) return false;
        const int32_t instance = object_instance_kind(e.object);
        switch (category) {
            case 0: return instance == STATIC_PLANET;
            case 1: return instance == STATIC_STATION;
            case 2:
                return instance == STATIC_JUMP_POINT || instance == STATIC_FLUX_FIELD ||
                       instance == STATIC_WORMHOLE;
            default:
                // Hazard takes the navigation objects whose instance kind lies outside the span
                // from STATIC_PLANET to STATIC_WORMHOLE, so it depends on the order of those
                // constants.
                return instance < STATIC_PLANET || instance > STATIC_WORMHOLE;
        }
    }
    return !navigation && e.iff_colour == CATEGORY_COLOURS[category - FIRST_COLOUR_CATEGORY];
}

// Turns an item number into a category by adding the offset: in the tactical list, Friendly is
// item 1 and 1 + 3 gives category 4. Separator lines must not take a number, or the items after
// the second one in targets_menu would be shifted.
Menu* category_choice(Menu* menu, int32_t choice, int32_t first, int32_t last, int32_t offset) {
    if (choice < first || choice > last) return menu;
    target_category = choice + offset;
    return menu_open_child(menu, objects_menu);
}

}  // namespace

// Writes the order into the craft's record as manoeuvre, orders and target together. An unknown
// pending_order returns before anything is written, so the craft keeps its former order.
void order_apply_target(WorldObject* object) {
    // Handled ahead of the checks below because it concerns the commanded craft and needs no
    // menu_ordered_craft.
    if (pending_order == ORDER_MAKE_TARGET) {
        if (commanded_craft) commanded_craft->selected = object;
        return;
    }
    CraftRecord* c = menu_ordered_craft;
    if (!c || !object) return;
    // MANOEUVRE_COLLIDE is the default for the fly-to and collect orders; attack, defend and tow
    // replace it with pursuit.
    uint8_t manoeuvre = MANOEUVRE_COLLIDE, orders = 0;
    bool defend = false;
    switch (pending_order) {
        case 1:
            orders = object_is_planet_or_station(object) ? ORDERS_ENTER_ATMOSPHERE : ORDERS_FLYTO;
            break;
        case 2:
            manoeuvre = MANOEUVRE_PURE_PURSUE;
            orders = ORDERS_STRIKE;
            break;
        case 3:
            manoeuvre = MANOEUVRE_PURE_PURSUE;
            orders = ORDERS_FLYTO;
            // Defend shares its manoeuvre and orders with other cases; what sets it apart is that
            // the object is stored as home rather than escorted.
            defend = true;
            break;
        case 4:
            manoeuvre = MANOEUVRE_PURE_PURSUE;
            orders = ORDERS_CAPTURE;
            break;
        case 5: orders = ORDERS_GET_CARGO; break;
        case 6: orders = ORDERS_GET_DRONE; break;
        case 7: orders = ORDERS_GET_TEAM; break;
        case 8: orders = ORDERS_GET_ATV; break;
        default: return;
    }
    c->manoeuvre = manoeuvre;
    c->orders = orders;
    c->target = object;
    if (defend)
        c->home = object;
    else
        c->escorted = object;
}

Menu* ic_menu(Menu* menu, int32_t choice) {
    const int32_t n = menu_craft_index;
    // A bad index must be caught before it is used on craft_table. With no menu open there is
    // nothing to close, so null is enough.
    if (n < 0 || n >= CARRIED_COUNT) return menu ? menu_choice_closes_all() : nullptr;
    CraftRecord& c = craft_table[CRAFT_IC1 + n];
    menu_ordered_craft = &c;
    CrewMember *pilot, *copilot;
    seats_of(n, pilot, copilot);
    // One gagged pilot is enough to make the item read UnGag, and choosing it then clears both.
    // With the pilot gagged and the co-pilot not, the first choice leaves neither gagged.
    const bool gagged = (pilot && pilot->log_only) || (copilot && copilot->log_only);
    if (!menu) {
        std::string items = numbered("IC-%d|:---");
        craft_items(items, ic_actions, c);
        ic_actions.add(items, gagged ? "|G:UnGag pilots" : "|G:Gag pilots", ACT_GAG);
        return menu_open(ic_menu, &ic_chosen, items.c_str());
    }
    switch (ic_actions.of(choice)) {
        case ACT_LAUNCH:
        case ACT_SWITCH:
            // With the menus closed there is no menu to hand back, hence the null.
            menu_close_all();
            craft_take_command(CRAFT_IC1 + n);
            return nullptr;
        case ACT_RTB:
            craft_order_rtb(&c);
            return menu_choice_closes_all();
        case ACT_ORDERS:
            return menu_open_child(menu, ic_orders_menu);
        case ACT_TARGET:
            cvd_target(&c);
            return menu_choice_closes_all();
        case ACT_GAG:
            // A seat nobody holds is not gagged and has nothing to toggle.
            for (CrewMember* m : {pilot, copilot})
                if (m) m->log_only = gagged ? 0 : 1;
            return menu_choice_closes_all();
    }
    return menu;
}

namespace {
// The first two choices of both orders menus: back to the waypoints, or a
// course to an object chosen from the Targets menu.
Menu* resume_or_fly_to(Menu* menu, int32_t choice) {
    // Resuming changes only the manoeuvre; orders and target stay as they were. Any other choice
    // is taken as Fly To, so callers must pass just 1 or 2.
    if (choice == 1) {
        if (menu_ordered_craft) menu_ordered_craft->manoeuvre = MANOEUVRE_WAYFOLLOW;
        return menu_choice_closes_all();
    }
    pending_order = 1;
    return menu_open_child(menu, targets_menu);
}
}  // namespace

Menu* ic_orders_menu(Menu* menu, int32_t choice) {
    if (!menu)
        return menu_open(ic_orders_menu, &ic_orders_chosen,
                         (numbered("IC-%d Orders|:---") +
                          "|R:Resume Waypoints|F:Fly To@|D:Defend@|A:Attack@|P:Profile@")
                             .c_str());
    switch (choice) {
        case 1:
        case 2:
            return resume_or_fly_to(menu, choice);
        case 3:
            // Item numbers and pending_order differ here: Defend is item 3 and order 3, but Attack
            // is item 4 and order 2.
            pending_order = 3;
            return menu_open_child(menu, targets_menu);
        case 4:
            pending_order = 2;
            return menu_open_child(menu, targets_menu);
        case 5:
            return menu_choice_closes_all();
    }
    return menu;
}

Menu* sc_menu(Menu* menu, int32_t choice) {
    const int32_t n = menu_craft_index;
    if (n < 0 || n >= CARRIED_COUNT) return menu ? menu_choice_closes_all() : nullptr;
    CraftRecord& c = craft_table[CRAFT_SC1 + n];
    menu_ordered_craft = &c;
    if (!menu) {
        std::string items = numbered("SC-%d|:---");
        craft_items(items, sc_actions, c);
        // The remembered choice is cleared at each opening, which ic_menu does not do.
        sc_chosen = 0;
        return menu_open(sc_menu, &sc_chosen, items.c_str());
    }
    switch (sc_actions.of(choice)) {
        case ACT_LAUNCH:
            menu_close_all();
            // craft_button takes the shuttle number 0-3, while craft_take_command below takes an
            // index into craft_table.
            craft_button(n);
            return nullptr;
        case ACT_RTB:
            craft_order_rtb(&c);
            return menu_choice_closes_all();
        case ACT_SWITCH:
            menu_close_all();
            craft_take_command(CRAFT_SC1 + n);
            return nullptr;
        case ACT_ORDERS:
            return menu_open_child(menu, sc_orders_menu);
        case ACT_TARGET:
            cvd_target(&c);
            return menu_choice_closes_all();
    }
    return menu;
}

Menu* sc_orders_menu(Menu* menu, int32_t choice) {
    if (!menu)
        return menu_open(sc_orders_menu, &sc_orders_chosen,
                         (numbered("SC-%d Orders|:---") +
                          "|R:Resume Waypoints|F:Fly To@|D:Deploy@|C:Collect@|T:Tow@")
                             .c_str());
    switch (choice) {
        case 1:
        case 2:
            return resume_or_fly_to(menu, choice);
        case 3:
            return menu_open_child(menu, sc_deploy_menu);
        case 4:
            return menu_open_child(menu, sc_collect_menu);
        case 5:
            // Tow goes straight to the tactical list, which leaves out the four navigation
            // categories.
            pending_order = 4;
            return menu_open_child(menu, tactical_targets_menu);
    }
    return menu;
}

namespace {
// Both the Collect and Deploy menus use these items, so their order must match both orders arrays:
// item 3, Cargo, picks orders[2].
constexpr const char* CARRIED_ITEMS = "|D:Mining Drone|A:ATV|C:Cargo|T:Team";
// Writes only the orders field, leaving the craft's target and manoeuvre untouched.
Menu* set_shuttle_orders(Menu* menu, int32_t choice, const uint8_t (&orders)[4]) {
    if (choice < 1 || choice > 4) return menu;
    if (menu_ordered_craft) menu_ordered_craft->orders = orders[choice - 1];
    return menu_choice_closes_all();
}
}  // namespace

Menu* sc_collect_menu(Menu* menu, int32_t choice) {
    static constexpr uint8_t orders[4] = {ORDERS_GET_DRONE, ORDERS_GET_ATV, ORDERS_GET_CARGO,
                                          ORDERS_GET_TEAM};
    if (!menu)
        return menu_open(sc_collect_menu, &sc_collect_chosen,
                         (numbered("SC-%d Collect|:---") + CARRIED_ITEMS).c_str());
    return set_shuttle_orders(menu, choice, orders);
}

Menu* sc_deploy_menu(Menu* menu, int32_t choice) {
    static constexpr uint8_t orders[4] = {ORDERS_DEPLOY_DRONE, ORDERS_DEPLOY_ATV,
                                          ORDERS_DEPLOY_CARGO, ORDERS_DEPLOY_TEAM};
    if (!menu)
        return menu_open(sc_deploy_menu, &sc_deploy_chosen,
                         (numbered("SC-%d Deploy|:---") + CARRIED_ITEMS).c_str());
    return set_shuttle_orders(menu, choice, orders);
}

Menu* atv_options_menu(Menu* menu, int32_t choice) {
    if (!menu)
        return menu_open(atv_options_menu, &atv_chosen,
                         "ATV Options|:---|Dd:Deploy|Ss:Switch to|Tt:Target|Ee:Extract");
    if (choice < 1 || choice > 4) return menu;
    // Which ATV is aboard and its state are read into locals first, then the menus close, then the
    // choice is acted on. Without a commanded shuttle or a gamer, atv is -1 and counts as not
    // carried.
    const int32_t s = commanded_shuttle();
    const int32_t atv = (s >= 0 && gamer) ? gamer->shuttles[s].carried_atv : -1;
    const bool carried = atv >= 0 && atv < CARRIED_COUNT;
    const int32_t state = carried ? gamer->atvs[atv].state : -1;
    menu_close_all();
    if (choice == 1) {
        if (!carried)
            ship_says("NO ATV ON BOARD");
        else if (state == ATV_READY)
            atv_button(atv);
        else
            ship_says("ATV NOT READY TO LAUNCH");
    } else if (choice == 2 && carried) {
        // Command can pass only to an ATV already deployed; one still aboard gets the message
        // instead.
        if (state == ATV_DEPLOYED)
            craft_take_command(CRAFT_ATV1 + atv);
        else
            ship_says("ATV IS NOT DEPLOYED");
    }
    return nullptr;
}

Menu* crew_options_menu(Menu* menu, int32_t choice) {
    if (!menu)
        return menu_open(crew_options_menu, &crew_chosen,
                         "Crew Options|:---|Dd:Deploy|Ss:Switch to|Tt:Target|Ee:Evac");
    if (choice < 1 || choice > 4) return menu;
    return menu_choice_closes_all();
}

Menu* drone_options_menu(Menu* menu, int32_t choice) {
    if (!menu)
        return menu_open(drone_options_menu, &drone_chosen,
                         "Mining Drone Options|:---|Dd:Deploy|Tt:Target|Ee:Extract");
    if (choice < 1 || choice > 3) return menu;
    CraftRecord* c = commanded_craft;
    menu_close_all();
    if (choice == 1 && c) drone_deploy(c);
    if (choice == 3 && c) drone_retrieve(c);
    if (choice == 2) {
        const int32_t s = commanded_shuttle();
        const int32_t d = (s >= 0 && gamer) ? gamer->shuttles[s].carried_drone : -1;
        // A valid drone number also proves c is not null, because commanded_shuttle answers -1
        // without a commanded craft.
        if (d >= 0 && d < CARRIED_COUNT) {
            c->nid_page = 0;
            c->nid_on = 1;
            // Drones are held in the capital ship's record, indexed by the number the shuttle
            // carries.
            cvd_target(craft_table[CRAFT_CAPITAL_SHIP].drones[d]);
        }
    }
    return nullptr;
}

Menu* navigation_targets_menu(Menu* menu, int32_t choice) {
    if (!menu)
        return menu_open(navigation_targets_menu, &navigation_targets_chosen,
                         "Navigation Targets|:---|P:Planets@|M:Moons@|N:Navigation@|H:Hazard@");
    return category_choice(menu, choice, 1, 4, -1);
}

Menu* targets_menu(Menu* menu, int32_t choice) {
    if (!menu)
        return menu_open(targets_menu, &targets_chosen,
                         "Targets|:---|P:Planets@|M:Moons@|N:Navigation@|H:Hazard@|:---|"
                         "F:Friendly@|E:Enemy@|D:Disabled@|T:Threat@|r:Tractor@|a:Fatal@|"
                         "S:SOS@|O:Other@");
    return category_choice(menu, choice, 1, TARGET_CATEGORY_COUNT, -1);
}

Menu* tactical_targets_menu(Menu* menu, int32_t choice) {
    if (!menu)
        return menu_open(tactical_targets_menu, &tactical_targets_chosen,
                         "Tactical Targets|:---|F:Friendly@|E:Enemy@|D:Disabled@|T:Threat@|"
                         "r:Tractor@|a:Fatal@|S:SOS@|O:Other@");
    // Eight colour categories: items 1-8 become categories 4-11.
    return category_choice(menu, choice, 1, 8, 3);
}

Menu* objects_menu(Menu* menu, int32_t choice) {
    if (!menu) {
        // An out-of-range target_category falls back to 0, and both the title and the filter use
        // this checked value so they agree.
        const int32_t category =
            (target_category >= 0 && target_category < TARGET_CATEGORY_COUNT) ? target_category : 0;
        std::string items = CATEGORY_WORDS[category];
        items += " Objects|:---";
        // Emptied before filling, so a choice past the end of a shorter list finds null instead of
        // an object from the previous one.
        for (WorldObject*& entry : menu_object_list) entry = nullptr;
        contact_list_build(sensor_region());
        const int32_t limit = screen_width >= 640 ? MENU_OBJECT_COUNT : OBJECT_LIST_SMALL;
        int32_t taken = 0;
        // taken counts the contacts kept and i those looked at, so contacts of other categories
        // use up neither list places nor hotkeys. A null contact list leaves the menu with its
        // title alone.
        for (int32_t i = 0; contact_list && i < contact_count && taken < limit; ++i) {
            const ContactEntry& e = contact_list[i];
            if (!e.object || !category_takes(category, e)) continue;
            menu_object_list[taken] = e.object;
            // Hotkeys follow the place in the list: the third object kept has taken 2 and gets
            // 'c'.
            const char hotkey[2] = {char('a' + taken), 0};
            std::string item = std::string("|") + hotkey + ":";
            // '|' starts a new item and '@' marks one that leads on to another menu, so a name
            // containing either would upset the item numbering; a space replaces it.
            for (const char* p = object_display_name(e.object); p && *p; ++p)
                item += (*p == '|' || *p == '@') ? ' ' : *p;
            items += item;
            ++taken;
        }
        // The contacts are gathered afresh at each opening, so an earlier position could now mean
        // a different object.
        objects_chosen = 0;
        return menu_open(objects_menu, &objects_chosen, items.c_str());
    }
    // The bound is the full array even when the small screen lists fewer, which works because
    // unused entries are null.
    if (choice < 1 || choice > MENU_OBJECT_COUNT) return menu;
    // An entry the world forgot meanwhile is null: nothing to order.
    if (WorldObject* object = menu_object_list[choice - 1]) order_apply_target(object);
    return menu_choice_closes_all();
}
