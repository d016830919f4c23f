// The bridge's pop-up menus that are not about the carried craft: the
// Command Menu with the computers, the shield and thrust settings, the
// three levels of the navigation jump menus and the menus of the three
// cockpit displays; and the list of the objects the target menus name.
//
// Each is a menu handler (flight/menu.h): called with a null menu it opens
// its menu at the mouse position; with the menu and a choice it acts. Every
// handler keeps its last choice for the whole run (the menu reopens on it),
// except HSD System and HSD Locale, which start on their first item.
#pragma once
#include <cstddef>
#include <cstdint>

struct Menu;
struct WorldObject;

constexpr int MENU_OBJECT_COUNT = 25;
extern WorldObject* menu_object_list[MENU_OBJECT_COUNT];

Menu* command_menu(Menu* menu, int32_t choice);
Menu* systems_menu(Menu* menu, int32_t choice);
Menu* shield_set_menu(Menu* menu, int32_t choice);
Menu* thrust_set_menu(Menu* menu, int32_t choice);
Menu* hsd_quadrant_menu(Menu* menu, int32_t choice);
Menu* hsd_system_menu(Menu* menu, int32_t choice);
Menu* hsd_locale_menu(Menu* menu, int32_t choice);
Menu* nid_menu(Menu* menu, int32_t choice);
Menu* tacscan_menu(Menu* menu, int32_t choice);
Menu* cvd_menu(Menu* menu, int32_t choice);
Menu* class_menu(Menu* menu, int32_t choice);
Menu* officers_menu(Menu* menu, int32_t choice);
Menu* pilots_menu(Menu* menu, int32_t choice);
Menu* craft_menu(Menu* menu, int32_t choice);

// The navigation jump menus' tables of their last build, in item order.
constexpr int32_t HSD_QUADRANT_MAX = 8, HSD_SYSTEM_MAX = 20, HSD_LOCALE_MAX = 20;
constexpr size_t HSD_BUFFER_SIZE = 1024;
struct HsdTables {
    const char* quadrants[HSD_QUADRANT_MAX];
    const char* systems[HSD_SYSTEM_MAX];
    const char* locales[HSD_LOCALE_MAX];  // region file stems
    int32_t quadrant_count, system_count, locale_count;
    const char* selected_quadrant;
    const char* selected_system;
    char buffers[3][HSD_BUFFER_SIZE];  // the item strings, one per level
};
extern HsdTables hsd_tables;
