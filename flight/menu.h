// The pop-up menus of the bridge, the shuttle cockpit and the tactical scope.
//
// A menu is built from one item string, "Title|:---|Ss:Systems@|Gg:save Game":
// segments split by '|', the first the title; in every other segment the
// characters before the first ':' are its hotkeys (the first one is what a
// click posts) and the rest its label; "---" is a separator and '@' marks an
// item that opens a submenu. A segment without ':' is a selectable item whose
// whole text is its label and which has no hotkeys.
//
// Every menu is opened by its handler: called with a null menu it allocates
// one (menu_open does the three steps), called with the menu and the 1-based
// ordinal of the chosen selectable item it acts and returns the menu (kept
// open) or null after menu_close_all. Open menus form a chain from
// menu_chain_head through the child links; game_paused is one higher while
// the chain exists. Whoever destroys a menu frees its record (std::free).
#pragma once
#include <cstddef>
#include <cstdint>

struct Menu;
using MenuHandler = Menu* (*)(Menu*, int32_t);

enum MenuItemKind : int32_t {
    MENU_FREE = 0,
    MENU_TITLE = 1,
    MENU_SELECTABLE = 2,
    MENU_SEPARATOR = 3,
    MENU_SELECTABLE_ALT = 4,  // behaves as MENU_SELECTABLE everywhere
};

struct MenuItem {
    char* label;    // owned; null for a separator
    char* hotkeys;  // owned; null for the title, empty for a separator
    int32_t x0, y0, x1, y1;
    int32_t has_submenu;
    Menu* menu;
    int32_t kind;
};

struct Menu {
    int32_t layout;  // 0 a column, 1 a bar
    int32_t capacity;
    int32_t count;  // the last used slot + 1
    int32_t x0, y0, x1, y1;
    int32_t pending_key;  // a character a click posted, 0 none
    int32_t* chosen;      // the handler's memory of the last choice
    Menu* child;
    Menu* parent;
    MenuItem* items;  // capacity entries, owned
    MenuItem* highlighted;
    MenuHandler handler;
};

extern Menu* menu_chain_head;
extern Menu* menu_current;  // the menu the next poll serves
// The mouse as the hot-spot dispatcher last read it (bit 0 the left button);
// menus open at (menu_mouse_x, menu_mouse_y).
extern int32_t menu_mouse_x, menu_mouse_y, menu_mouse_buttons, menu_mouse_buttons_prev;
// 0 after a menu opens, 1 once the left button was seen up: the press that
// opened a menu cannot choose in it.
extern uint8_t menu_armed;

inline bool menu_item_selectable(const MenuItem& item) {
    return item.kind == MENU_SELECTABLE || item.kind == MENU_SELECTABLE_ALT;
}

// A zeroed Menu record (the program ends through alloc_failed without one).
Menu* menu_alloc();
// Links a fresh menu: the root of a new chain (raising game_paused) or the
// child of the innermost open menu; it becomes menu_current, disarmed.
void menu_create(Menu* menu);
// Destroys the child chain, the items and the link to the parent (or, for the
// root, the chain head with its pause); the record stays for the caller.
void menu_destroy(Menu* menu);
// Closes every open pop-up menu.
void menu_close_all();
// The new item count.
int32_t menu_add_item(Menu* menu, int32_t kind, const char* label, const char* hotkeys);
void menu_item_init(MenuItem* item, Menu* menu, int32_t kind, const char* label,
                    const char* hotkeys);
// Parses the item string into the menu and lays it out at (x, y): a column
// when column is non-zero, else a bar. Returns the menu.
Menu* menu_build(int32_t* chosen, Menu* menu, const char* items, int32_t x, int32_t y,
                 int32_t column);
void menu_layout_column(Menu* menu, int32_t x, int32_t y);
void menu_layout_bar(Menu* menu, int32_t x, int32_t y);
// The handlers' opening step: a new menu, created, built as a column at the
// mouse position and given its handler.
Menu* menu_open(MenuHandler handler, int32_t* chosen, const char* items);
// A handler's last step when its choice is made: every menu closes; null.
Menu* menu_choice_closes_all();
// A handler's step for an item with a submenu: the submenu opens below the
// menu, which stays open (without a child when the submenu does not open).
Menu* menu_open_child(Menu* menu, MenuHandler handler);

// Draws the menu and every menu below it in the chain.
void menu_draw_chain(Menu* menu);
// A new left press at (x, y): 1 when this menu or one below it took it.
int32_t menu_click(Menu* menu, int32_t x, int32_t y);
// Acts on the menu's pending key.
void menu_poll(Menu* menu);
// Once a frame: draws the open chain and polls menu_current.
void menu_frame();

// The highlighted item's ordinal among the selectable items, or -1.
int32_t menu_highlighted_ordinal(Menu* menu);
// The ordinal of the first selectable item with the character among its
// hotkeys (highlighting it), or -1.
int32_t menu_find_hotkey(Menu* menu, int32_t key);
// Move the highlight over the selectable items, wrapping at the ends.
void menu_highlight_next(Menu* menu);
void menu_highlight_prev(Menu* menu);

// Appends "|<hotkeys>:<name>" (and "@" for a submenu) to a bounded item
// string, with '|' and '@' of the name shown as blanks; false, and the
// buffer unchanged, when it would not fit.
bool menu_item_append(char* buffer, size_t capacity, const char* hotkeys, const char* name,
                      bool submenu);

// A list of names for the list picker.
struct MenuNameList {
    const char* const* names;
    int32_t count;
};
// The n-th (1-based) name of the list, null outside it.
const char* list_entry_name(const MenuNameList* list, int32_t n);
// The paged list picker "Select from List", ten entries to a page. The list
// is kept, not copied. Choosing an entry leaves its number in
// menu_list_selection and closes the menus.
Menu* menu_select_from_list(const MenuNameList* list);
extern int32_t menu_list_selection;  // 0 none chosen yet
// A box with the text as its title and one item, "OK".
Menu* menu_ok_box(const char* text);

// In the bridge view: closes the open menus, or opens the Command Menu when
// none is open; elsewhere nothing.
void command_menu_toggle();
// The cockpit hot spots: reads the mouse, outlines the spot under it and
// acts on a click (once a frame, before menu_frame).
void cockpit_spot_dispatch();
