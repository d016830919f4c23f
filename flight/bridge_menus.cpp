// The bridge menus: the Command Menu and the computers, shields and thrust,
// the navigation jump menus over the regions' names, and the menus of the
// NID, TACSCAN and CVD displays.
#include "flight/bridge_menus.h"

#include <cstring>

#include "core/keyboard.h"
#include "flight/bridge_commands.h"
#include "flight/craft_menus.h"
#include "flight/craft_orders.h"
#include "flight/menu.h"
#include "player/craft_table.h"
#include "shell/handover.h"
#include "world/region.h"
#include "world/transfer.h"

// Turns choices in the bridge's pop-up menus into commands, queued key presses and settings of the
// commanded craft. Called with a null menu, a handler passes menu_open an item string and the
// variable that keeps its choice. Called again, it maps the choice, counted from 1, to an action
// and closes the menus, opens a child menu, or returns the same menu when the choice means
// nothing. The jump menus build their items from the region table instead: each level stores its
// pick in hsd_tables before the next level opens, because the next level filters on it.
WorldObject* menu_object_list[MENU_OBJECT_COUNT] = {};
// Shared by the three jump levels. Item k of a level is entry k - 1 of its table, and both are
// replaced when that level is built again.
HsdTables hsd_tables = {};

namespace {

// The key codes of the computers, in the Systems Menu's order.
constexpr int32_t SYSTEM_KEYS[] = {231, 218, 249, 220, 219, 250, 246, 224};
// The same code as the third entry above, so the NID Menu and the Systems Menu reach Navitron by
// the same key.
constexpr int32_t KEY_NAVITRON = 249;
// Choice k takes entry k - 1, so the order must follow the items of the Shield Set menu: choice 4
// gives 75.
constexpr int32_t SHIELD_PERCENTS[] = {0, 25, 50, 75, 100};
constexpr int32_t ORDER_TARGET = 9;

// menu_open is given the address of one of these, so they live at file scope and not in the
// handlers' stack frames.
int32_t command_chosen, systems_chosen, shield_chosen, thrust_chosen;
int32_t quadrant_chosen, system_chosen, locale_chosen;
int32_t nid_chosen, tacscan_chosen, cvd_chosen, class_chosen, officers_chosen, pilots_chosen,
    craft_chosen;

// Two null names count as equal, a null and a text do not. The pointer test comes first and
// settles the case of two nulls before strcmp could see them.
bool same_name(const char* a, const char* b) {
    return a == b || (a && b && std::strcmp(a, b) == 0);
}

// The name as it stands in an item string.
void shown_name(const char* name, char* out, size_t size) {
    size_t i = 0;
    // In an item string '|' starts the next item and '@' marks one that leads to a child menu, so
    // both become blanks inside a name. A null name gives an empty text, and a long one is cut to
    // size - 1 characters to leave room for the terminator.
    for (; name && name[i] && i + 1 < size; ++i)
        out[i] = (name[i] == '|' || name[i] == '@') ? ' ' : name[i];
    out[i] = 0;
}

bool in_space(const Region& r) {
    return r.surface == 0;
}

}  // namespace

// Saving and quitting are not carried out here: the handler only sets the screen states or
// flight_exit and closes the menus.
Menu* command_menu(Menu* menu, int32_t choice) {
    if (!menu)
        return menu_open(command_menu, &command_chosen,
                         "Command Menu|:---|Ss:Systems@|Gg:save Game|QqMm:Quit/Main Menu");
    switch (choice) {
        case 1:
            return menu_open_child(menu, systems_menu);
        case 2:
            // Every hand-over from flight comes back to flight.
            state_current = SCREEN_SAVE;
            state_previous = SCREEN_FLIGHT;
            return menu_choice_closes_all();
        case 3:
            flight_exit = 2;
            return menu_choice_closes_all();
    }
    return menu;
}

Menu* systems_menu(Menu* menu, int32_t choice) {
    if (!menu)
        return menu_open(systems_menu, &systems_chosen,
                         "Systems Menu|:---|Ss:TacOPS|Ll:Logistix|Nn:Navitron|Tt:Tactical|"
                         "Rr:Roster|Mm:Miscon|Cc:Commlink|Gg:Config");
    if (choice < 1 || choice > 8) return menu;
    // The computer is not opened directly; its key code is queued as if the key had been pressed.
    // Choice 3 queues 249.
    key_queue_push(SYSTEM_KEYS[choice - 1]);
    return menu_choice_closes_all();
}

Menu* shield_set_menu(Menu* menu, int32_t choice) {
    if (!menu)
        return menu_open(shield_set_menu, &shield_chosen,
                         "Shield Set|:---|1:Off|2:25%|3:50%|4:75%|5:FULL");
    if (choice < 1 || choice > 5) return menu;
    shield_set(SHIELD_PERCENT, SHIELD_PERCENTS[choice - 1]);
    return menu_choice_closes_all();
}

// Items 1% to 100% are profiles 0 to 8. DISENGAGE has the hotkey 0 but is the tenth item, so it
// becomes profile 9, the same numbering as the digit keys.
Menu* thrust_set_menu(Menu* menu, int32_t choice) {
    if (!menu)
        return menu_open(thrust_set_menu, &thrust_chosen,
                         "Thrust Set|:---|1:1%|2:5%|3:10%|4:20%|5:35%|6:50%|7:67%|8:75%|"
                         "9:100%|0:DISENGAGE");
    if (choice < 1 || choice > 10) return menu;
    thrust_profile_set(choice - 1);
    return menu_choice_closes_all();
}

// ---------------------------------------------------------------- navigation jumps
namespace {

// The values index the buffers in HsdTables and are compared by size in hsd_fill, so a deeper
// level needs the higher number.
enum HsdLevel { HSD_QUADRANT, HSD_SYSTEM, HSD_LOCALE };

// One level of the jump menus built over the space regions that belong to
// the selection above it, in table order, into the level's buffer and table;
// the number listed. Quadrants and systems are listed once: any text of the
// menu so far hides a name (so an empty one always is); quadrants take their
// initial as hotkey, the rest 'a', 'b', ...
int32_t hsd_fill(HsdLevel level, const char* title, const char** table, int32_t max) {
    HsdTables& t = hsd_tables;
    char* buffer = t.buffers[level];
    // Copying the title in drops the items of the level's previous build; the new ones are
    // appended behind it.
    std::strcpy(buffer, title);
    int32_t count = 0;
    for (int32_t i = 0; i < region_count && count < max; ++i) {
        const Region& r = region_table[i];
        if (!in_space(r)) continue;
        // A system has to match the chosen quadrant, and a locale both quadrant and system, so
        // systems of the same name in two quadrants do not mix their locales.
        if (level >= HSD_SYSTEM && !same_name(r.fourth_name, t.selected_quadrant)) continue;
        if (level == HSD_LOCALE && !same_name(r.third_name, t.selected_system)) continue;
        const char* value = level == HSD_QUADRANT ? r.fourth_name
                            : level == HSD_SYSTEM ? r.third_name
                                                  : r.name;
        char name[HSD_BUFFER_SIZE];
        // Only the shown text loses the trailing z. The table keeps the full region name, which is
        // what the jump is given.
        shown_name(level == HSD_LOCALE ? strip_trailing_z(value) : value, name, sizeof name);
        if (level != HSD_LOCALE && std::strstr(buffer, name)) continue;
        // The tables hold at most 20 systems or locales, so the letters run no further than 't'.
        const char hotkey[2] = {level == HSD_QUADRANT ? name[0] : char('a' + count), 0};
        // The count moves on only when the item really went into the string. Otherwise item k and
        // table[k - 1] would no longer belong together.
        if (!menu_item_append(buffer, HSD_BUFFER_SIZE, hotkey, name, level != HSD_LOCALE)) continue;
        table[count++] = value;
    }
    return count;
}

}  // namespace

Menu* hsd_quadrant_menu(Menu* menu, int32_t choice) {
    HsdTables& t = hsd_tables;
    if (!menu) {
        t.quadrant_count =
            hsd_fill(HSD_QUADRANT, "HSD Quadrant|:---", t.quadrants, HSD_QUADRANT_MAX);
        return menu_open(hsd_quadrant_menu, &quadrant_chosen, t.buffers[HSD_QUADRANT]);
    }
    if (choice < 1 || choice > t.quadrant_count) return menu;
    // Must be set before the child opens, since hsd_system_menu builds its list from it.
    t.selected_quadrant = t.quadrants[choice - 1];
    return menu_open_child(menu, hsd_system_menu);
}

Menu* hsd_system_menu(Menu* menu, int32_t choice) {
    HsdTables& t = hsd_tables;
    if (!menu) {
        // The list depends on the quadrant chosen above, so a choice kept from an earlier build
        // could stand for another system or lie past the end.
        system_chosen = 0;
        t.system_count = hsd_fill(HSD_SYSTEM, "HSD System|:---", t.systems, HSD_SYSTEM_MAX);
        return menu_open(hsd_system_menu, &system_chosen, t.buffers[HSD_SYSTEM]);
    }
    if (choice < 1 || choice > t.system_count) return menu;
    t.selected_system = t.systems[choice - 1];
    return menu_open_child(menu, hsd_locale_menu);
}

Menu* hsd_locale_menu(Menu* menu, int32_t choice) {
    HsdTables& t = hsd_tables;
    if (!menu) {
        locale_chosen = 0;
        t.locale_count = hsd_fill(HSD_LOCALE, "HSD Locale|:---", t.locales, HSD_LOCALE_MAX);
        return menu_open(hsd_locale_menu, &locale_chosen, t.buffers[HSD_LOCALE]);
    }
    if (choice < 1 || choice > t.locale_count) return menu;
    // The table holds interned names, which outlive the menus.
    const char* stem = t.locales[choice - 1];
    menu_close_all();
    // The jump starts from the craft's present region. Without a commanded craft the choice just
    // closes the menus, and null is returned because this menu is closed by then.
    if (CraftRecord* c = commanded_craft) region_jump(c, nullptr, c->region, stem);
    return nullptr;
}

// ---------------------------------------------------------------- the displays
Menu* nid_menu(Menu* menu, int32_t choice) {
    CraftRecord* c = commanded_craft;
    if (!menu) {
        // Opening the menu also switches the display on and moves the focus to it: 1 here, 0 for
        // the TACSCAN and 2 for the CVD.
        if (c) {
            c->nid_on = 1;
            c->display_focus = 1;
        }
        return menu_open(nid_menu, &nid_chosen,
                         "NID Menu|:---|Hh:Hide|Mm:Map|Ww:Waypoints|Pp:Probes|Ll:Location|"
                         "Tt:Target@|Nn:Navitron");
    }
    switch (choice) {
        case 1:
            if (c) c->nid_on = 0;
            return menu_choice_closes_all();
        case 2:
        case 3:
        case 4:
        case 5:
            // Choices 2 to 5, Map to Location, are pages 0 to 3.
            if (c) c->nid_page = uint8_t(choice - 2);
            return menu_choice_closes_all();
        case 6:
            // Set before the child opens, so the target list comes up with the order already
            // pending; tacscan_menu does the same.
            pending_order = ORDER_TARGET;
            return menu_open_child(menu, navigation_targets_menu);
        case 7:
            key_queue_push(KEY_NAVITRON);
            return menu_choice_closes_all();
    }
    return menu;
}

Menu* tacscan_menu(Menu* menu, int32_t choice) {
    CraftRecord* c = commanded_craft;
    if (!menu) {
        if (c) {
            c->tacscan_on = 1;
            c->display_focus = 0;
        }
        return menu_open(tacscan_menu, &tacscan_chosen, "TACSCAN Menu|:---|Hh:Hide|Tt:Targets@");
    }
    switch (choice) {
        case 1:
            if (c) c->tacscan_on = 0;
            return menu_choice_closes_all();
        case 2:
            pending_order = ORDER_TARGET;
            return menu_open_child(menu, tactical_targets_menu);
    }
    return menu;
}

Menu* cvd_menu(Menu* menu, int32_t choice) {
    CraftRecord* c = commanded_craft;
    if (!menu) {
        if (c) {
            c->cvd_on = 1;
            c->display_focus = 2;
        }
        return menu_open(cvd_menu, &cvd_chosen,
                         "CVD Menu|:---|Hh:Hide|Dd:Damage Status|Tt:Target Camera|Ww:Weapons|"
                         "Pp:Personel@|Cc:Craft@|Ss:Ship Status|Aa:ACM Status|Rr:Radar Mask");
    }
    if (choice == 1) {
        if (c) c->cvd_on = 0;
        return menu_choice_closes_all();
    }
    if (choice < 2 || choice > 9) return menu;
    // Choices 2 to 9 are pages 0 to 7.
    if (c) c->cvd_page = uint8_t(choice - 2);
    // Personel and Craft have set page 3 or 4 by now; the child menu then picks the person or
    // craft shown on it.
    if (choice == 5) return menu_open_child(menu, class_menu);
    if (choice == 6) return menu_open_child(menu, craft_menu);
    return menu_choice_closes_all();
}

Menu* class_menu(Menu* menu, int32_t choice) {
    if (!menu) return menu_open(class_menu, &class_chosen, "Class|:---|O:Officers@|P:Pilots@");
    if (choice < 1 || choice > 2) return menu;
    // Class 0 is the officers and 1 the pilots. The item number stored next counts within that
    // class.
    if (commanded_craft) commanded_craft->cvd_person_class = int8_t(choice - 1);
    return menu_open_child(menu, choice == 1 ? officers_menu : pilots_menu);
}

namespace {
// A list whose choice k shows item k - 1 on the CVD page.
Menu* cvd_item_choice(Menu* menu, int32_t choice, int32_t count) {
    // The count must equal the number of items in the caller's string. With the 12 craft, choice
    // 12 (ATV-4) stores item 11.
    if (choice < 1 || choice > count) return menu;
    if (commanded_craft) commanded_craft->cvd_item = int8_t(choice - 1);
    return menu_choice_closes_all();
}
}  // namespace

Menu* officers_menu(Menu* menu, int32_t choice) {
    if (!menu)
        return menu_open(officers_menu, &officers_chosen,
                         "Officers|:---|S:Self|F:Flight|N:Navigations|C:Comms|b:Combat|T:Tactical|"
                         "M:Medical|R:Research|E:Engineer");
    return cvd_item_choice(menu, choice, 9);
}

Menu* pilots_menu(Menu* menu, int32_t choice) {
    if (!menu)
        return menu_open(pilots_menu, &pilots_chosen,
                         "Pilots|:---|S:Scorpion|N:NightWing|H:HellRaiser|R:Roamer|L:Lace|o:Rogue|"
                         "h:Shadow|t:Starfire");
    return cvd_item_choice(menu, choice, 8);
}

Menu* craft_menu(Menu* menu, int32_t choice) {
    if (!menu)
        return menu_open(craft_menu, &craft_chosen,
                         "Craft|:---|1:IC-1|2:IC-2|3:IC-3|4:IC-4|5:SC-1|6:SC-2|7:SC-3|8:SC-4|"
                         "9:ATV-1|0:ATV-2|A:ATV-3|B:ATV-4");
    return cvd_item_choice(menu, choice, 12);
}
