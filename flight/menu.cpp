// The pop-up menu engine: parsing the item strings, the two layouts, the
// chain of open menus, drawing, clicks and the poll that turns them into
// choices.
#include "flight/menu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/fatal.h"
#include "flight/flight_loop.h"
#include "gfx2d/clip.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"

// Holds the open menus as one chain, from the root through each child to the innermost. A handler
// called with a null menu opens one: menu_open allocates it, menu_create links it at the end, and
// menu_build parses an item string and lays it out. Each frame menu_frame draws the chain and then
// polls menu_current, where a key left by menu_click becomes an ordinal for the handler. Ordinals
// count from 1 over the selectable items, skipping titles and separators. The menus are heap
// blocks owned by the chain, so a handler that closes them must return null and leave the old
// pointers alone.
Menu* menu_chain_head = nullptr;
Menu* menu_current = nullptr;
int32_t menu_mouse_x = 0, menu_mouse_y = 0, menu_mouse_buttons = 0, menu_mouse_buttons_prev = 0;
// Zero from the opening of a menu until menu_poll sees the left button up, so the press that
// opened a menu cannot also choose from it.
uint8_t menu_armed = 0;
int32_t menu_list_selection = 0;

namespace {

constexpr int32_t GROW_STEP = 10;
constexpr int32_t KEY_ESCAPE = 1, KEY_ENTER = 28, KEY_SPACE = 57;
constexpr int32_t COLOUR_LIGHT = 7, COLOUR_DARK = 0, COLOUR_FACE = 8;

void* checked_calloc(size_t count, size_t size, int line) {
    void* p = std::calloc(count, size);
    if (!p) alloc_failed("menu", line);
    return p;
}

// A copy of the first n characters.
char* copy_text(const char* text, size_t n, int line) {
    // The extra byte stays zero from calloc and ends the string, since memcpy copies no
    // terminator.
    char* out = static_cast<char*>(checked_calloc(n + 1, 1, line));
    std::memcpy(out, text, n);
    return out;
}

int32_t char_width() {
    return hires ? 8 : 6;
}
int32_t text_row() {
    return hires ? 10 : 8;
}

int32_t item_width(const MenuItem& item) {
    // A separator has no width of its own and so does not widen a column. The label "Open" takes
    // (4 + 1) * 8 = 40 pixels in high resolution and 30 in low.
    if (item.kind != MENU_TITLE && !menu_item_selectable(item)) return 0;
    const size_t n = item.label ? std::strlen(item.label) : 0;
    return int32_t(n + 1) * char_width();
}
int32_t item_height(const MenuItem& item) {
    if (item.kind == MENU_SEPARATOR) return text_row() / 2;
    if (item.kind == MENU_FREE) return 0;
    return text_row() + 2;
}

// Frees the strings of every slot up to the capacity; unused slots hold null, which free accepts.
// The menu keeps its place in the chain and its handler, so the picker can fill it again.
void items_free(Menu* menu) {
    if (menu->items)
        for (int32_t i = 0; i < menu->capacity; ++i) {
            std::free(menu->items[i].label);
            std::free(menu->items[i].hotkeys);
        }
    std::free(menu->items);
    menu->items = nullptr;
    menu->highlighted = nullptr;
    menu->capacity = menu->count = 0;
}

// One segment of an item string (between two '|' or after the last).
void add_segment(Menu* menu, const char* begin, const char* end) {
    // The search stops at the segment's end because the string runs on into the next item.
    // "Pp:Next" gives hotkeys "Pp" and label "Next"; without a colon the whole segment is the
    // label and the hotkeys are empty. A label that itself holds a colon needs one in front of it.
    const char* colon = static_cast<const char*>(std::memchr(begin, ':', size_t(end - begin)));
    const char* label = colon ? colon + 1 : begin;
    char* label_copy = copy_text(label, size_t(end - label), __LINE__);
    char* hotkeys = copy_text(begin, colon ? size_t(colon - begin) : 0, __LINE__);
    if (std::strcmp(label_copy, "---") == 0)
        menu_add_item(menu, MENU_SEPARATOR, nullptr, "");
    else
        menu_add_item(menu, MENU_SELECTABLE, label_copy, hotkeys);
    std::free(label_copy);
    std::free(hotkeys);
}

// The text before the first '|' becomes the title whole, colons included; each later segment goes
// through add_segment. An empty string still yields one item, an empty title.
void parse_items(Menu* menu, const char* items) {
    const char* bar = std::strchr(items, '|');
    const size_t title_length = bar ? size_t(bar - items) : std::strlen(items);
    char* title = copy_text(items, title_length, __LINE__);
    menu_add_item(menu, MENU_TITLE, title, nullptr);
    std::free(title);
    while (bar) {
        const char* begin = bar + 1;
        bar = std::strchr(begin, '|');
        add_segment(menu, begin, bar ? bar : begin + std::strlen(begin));
    }
}

// The offsets are subtracted, so a positive dx moves the menu left and a positive dy moves it up.
// Item boxes are screen positions and must move with the frame, or clicks would miss what is
// drawn.
void move_menu(Menu* menu, int32_t dx, int32_t dy) {
    menu->x0 -= dx;
    menu->x1 -= dx;
    menu->y0 -= dy;
    menu->y1 -= dy;
    for (int32_t i = 0; i < menu->count; ++i) {
        MenuItem& item = menu->items[i];
        item.x0 -= dx;
        item.x1 -= dx;
        item.y0 -= dy;
        item.y1 -= dy;
    }
}

// The arrows of the items that open a submenu, as draw_mask32 masks.
constexpr uint32_t col(int c) {
    // Counts columns from the top bit: col(4) is 0x08000000, and 0xFF000000 sets columns 0 to 7.
    return 0x80000000u >> c;
}
constexpr uint32_t arrow_hires[] = {
    7,
    col(4),
    col(4) | col(5),
    col(4) | col(5) | col(6),
    0xFF000000u,
    col(4) | col(5) | col(6),
    col(4) | col(5),
    col(4),
};
constexpr uint32_t arrow_lores[] = {
    6, col(2), col(2) | col(3), 0xF8000000u, col(2) | col(3), col(2), 0,
};

void draw_item(const MenuItem& item, bool highlighted) {
    fill_rect(item.x0, item.y0, item.x1, item.y1, COLOUR_FACE, 0);
    int32_t shift = 0;
    // Dark on the left and top, light on the right and bottom: the reverse of the menu's own
    // frame, so the item looks pressed in. The text and arrow shift by one pixel to match.
    if (highlighted) {
        draw_line(item.x0 + 2, item.y0, item.x0 + 2, item.y1, COLOUR_DARK, 0);
        draw_hline(item.x0 + 2, item.x1 - 2, item.y0, COLOUR_DARK);
        draw_line(item.x1 - 2, item.y0, item.x1 - 2, item.y1, COLOUR_LIGHT, 0);
        draw_hline(item.x0 + 2, item.x1 - 2, item.y1, COLOUR_LIGHT);
        shift = 1;
    }
    // A separator must leave before draw_text, as it is added with a null label.
    if (item.kind == MENU_SEPARATOR) {
        draw_hline(item.x0 + 2, item.x1 - 2, item.y0 + 2, COLOUR_LIGHT);
        return;
    }
    draw_text(item.label, item.x0 + 6 + shift, item.y0 + shift, 0, 0, COLOUR_LIGHT);
    if (item.has_submenu)
        draw_mask32(item.x1 - 12 + shift, item.y0 + shift, COLOUR_LIGHT,
                    hires ? arrow_hires : arrow_lores, 0);
}

void draw_menu(const Menu* menu) {
    fill_rect(menu->x0 + 1, menu->y0 + 1, menu->x1 - 1, menu->y1 - 1, COLOUR_FACE, 0);
    draw_line(menu->x0, menu->y0, menu->x0, menu->y1, COLOUR_LIGHT, 0);
    draw_hline(menu->x0, menu->x1, menu->y0, COLOUR_LIGHT);
    draw_hline(menu->x0, menu->x1, menu->y1, COLOUR_DARK);
    draw_line(menu->x1, menu->y0, menu->x1, menu->y1, COLOUR_DARK, 0);
    for (int32_t i = 0; i < menu->count; ++i) {
        const MenuItem& item = menu->items[i];
        if (item.kind == MENU_FREE) continue;
        draw_item(item, &item == menu->highlighted);
    }
}

// The ordinal of the first selectable item whose hotkeys hold the
// character, or -1.
int32_t hotkey_ordinal(const Menu* menu, int32_t key, MenuItem** found) {
    // Key 0 has to be refused here: strchr would find the terminator of any hotkey string and
    // report a match.
    if (key <= 0 || key > 255) return -1;
    int32_t ordinal = 0;
    for (int32_t i = 0; i < menu->count; ++i) {
        MenuItem& item = menu->items[i];
        if (!menu_item_selectable(item)) continue;
        ++ordinal;
        if (item.hotkeys && std::strchr(item.hotkeys, key)) {
            *found = &item;
            return ordinal;
        }
    }
    return -1;
}

void choose(Menu* menu, int32_t ordinal) {
    // The ordinal is stored before the handler runs, so the next column layout through the same
    // pointer can highlight this choice again.
    if (menu->chosen) *menu->chosen = ordinal;
    // Cleared before the handler, which may free the menu; nothing may touch the menu after that
    // call. If the menu stays open, clearing also stops the same click from choosing again on the
    // next poll.
    menu->pending_key = 0;
    if (menu->handler) menu->handler(menu, ordinal);
}

// The selectable items in order, for the highlight's moves.
MenuItem* selectable_at(Menu* menu, int32_t from, int32_t step) {
    // Tries each item once, wrapping at both ends: with 5 items, from -1 becomes 4 and from 5
    // becomes 0. The callers start beside the current item, so it is tested last and a lone
    // selectable item keeps the highlight.
    for (int32_t n = 0, i = from; n < menu->count; ++n, i += step) {
        i = (i + menu->count) % menu->count;
        if (menu_item_selectable(menu->items[i])) return &menu->items[i];
    }
    return nullptr;
}

}  // namespace

Menu* menu_alloc() {
    return static_cast<Menu*>(checked_calloc(1, sizeof(Menu), __LINE__));
}

// Wipes the menu without freeing anything, so it must be new and must be created before menu_build
// fills it. Only the root raises game_paused; submenus share that one count, and menu_destroy
// lowers it when the root goes.
void menu_create(Menu* menu) {
    *menu = Menu{};
    if (!menu_chain_head) {
        menu_chain_head = menu;
        ++game_paused;
    } else {
        Menu* innermost = menu_chain_head;
        while (innermost->child) innermost = innermost->child;
        innermost->child = menu;
        menu->parent = innermost;
    }
    menu_current = menu;
    menu_armed = 0;
}

// Releases the submenus and items but not the menu block itself, which the caller frees
// afterwards. Children go first, so menu_current climbs parent by parent and does not point at a
// freed menu; for the root it ends as null.
void menu_destroy(Menu* menu) {
    if (Menu* child = menu->child) {
        menu_destroy(child);
        std::free(child);
        menu->child = nullptr;
    }
    if (menu_current == menu) menu_current = menu->parent;
    items_free(menu);
    if (menu->parent) {
        if (menu->parent->child == menu) menu->parent->child = nullptr;
    } else if (menu_chain_head == menu) {
        menu_chain_head = nullptr;
        --game_paused;
    }
}

void menu_close_all() {
    if (!menu_chain_head) return;
    Menu* root = menu_chain_head;
    menu_destroy(root);
    std::free(root);
    menu_chain_head = nullptr;
    menu_current = nullptr;
}

Menu* menu_choice_closes_all() {
    menu_close_all();
    return nullptr;
}

// The handler's new menu is already linked by menu_create to the innermost menu of the chain. The
// assignment agrees with that link only while this menu is the innermost one, so any older child
// must be closed first.
Menu* menu_open_child(Menu* menu, MenuHandler handler) {
    menu->child = handler(nullptr, 0);
    return menu;
}

// Takes the first free slot and returns the new item count. A full array grows by 10 and the
// search repeats, which relies on zeroed slots reading as MENU_FREE. Growth moves the array, so
// pointers to items do not survive a call.
int32_t menu_add_item(Menu* menu, int32_t kind, const char* label, const char* hotkeys) {
    for (;;) {
        for (int32_t i = 0; i < menu->capacity; ++i) {
            if (menu->items[i].kind != MENU_FREE) continue;
            menu_item_init(&menu->items[i], menu, kind, label, hotkeys);
            menu->count = i + 1;
            return menu->count;
        }
        const int32_t capacity = menu->capacity + GROW_STEP;
        MenuItem* items =
            static_cast<MenuItem*>(checked_calloc(size_t(capacity), sizeof(MenuItem), __LINE__));
        if (menu->items) std::memcpy(items, menu->items, size_t(menu->capacity) * sizeof(MenuItem));
        // The highlight points into the old array and is carried over by its index before that
        // array is freed. The strings are not freed, because the copied items still own them.
        if (menu->highlighted) menu->highlighted = items + (menu->highlighted - menu->items);
        std::free(menu->items);
        menu->items = items;
        menu->capacity = capacity;
    }
}

void menu_item_init(MenuItem* item, Menu* menu, int32_t kind, const char* label,
                    const char* hotkeys) {
    item->menu = menu;
    item->kind = kind;
    if (label) {
        // An '@' ends the label and marks a submenu: "Views@" shows as "Views" with an arrow.
        const char* at = std::strchr(label, '@');
        item->label = copy_text(label, at ? size_t(at - label) : std::strlen(label), __LINE__);
        item->has_submenu = at ? 1 : 0;
    }
    if (hotkeys) item->hotkeys = copy_text(hotkeys, std::strlen(hotkeys), __LINE__);
    // The first selectable item added takes the highlight, so a bar menu has one too without its
    // layout choosing it.
    if (menu_item_selectable(*item) && !menu->highlighted) menu->highlighted = item;
}

Menu* menu_build(int32_t* chosen, Menu* menu, const char* items, int32_t x, int32_t y,
                 int32_t column) {
    // Set before the layout, which reads the remembered choice through it. The variable must
    // outlive the menu, since choose writes to it later. Items are added to those already there,
    // so a refill needs items_free first.
    menu->chosen = chosen;
    parse_items(menu, items ? items : "");
    if (column)
        menu_layout_column(menu, x, y);
    else
        menu_layout_bar(menu, x, y);
    return menu;
}

void menu_layout_column(Menu* menu, int32_t x, int32_t y) {
    menu->layout = 0;
    // The remembered choice comes back under the pointer.
    const int32_t wanted = menu->chosen ? *menu->chosen : 0;
    int32_t ordinal = 0;
    for (int32_t i = 0; i < menu->count; ++i) {
        MenuItem& item = menu->items[i];
        if (!menu_item_selectable(item)) continue;
        ++ordinal;
        // A remembered value of 0 or 1 selects the first item. A value beyond the last ordinal
        // leaves the highlight that menu_item_init set.
        if (ordinal == wanted || (wanted <= 1 && ordinal == 1)) {
            menu->highlighted = &item;
            break;
        }
    }
    int32_t w = 0, h = 0;
    for (int32_t i = 0; i < menu->count; ++i) {
        const int32_t iw = item_width(menu->items[i]);
        if (iw > w) w = iw;
    }
    for (int32_t i = 0; i < menu->count; ++i) {
        MenuItem& item = menu->items[i];
        const int32_t ih = item_height(item);
        item.x0 = x + 1;
        item.x1 = x + w;
        item.y0 = y + h + 1;
        item.y1 = y + h + ih;
        h += ih;
    }
    menu->x0 = x - 1;
    menu->x1 = x + w + 1;
    menu->y0 = y - 2;
    menu->y1 = y + h + 2;
    int32_t dx = 0, dy = 0;
    if (const MenuItem* hl = menu->highlighted) {
        // Brings the highlighted item to the pointer. With x = 100 the frame starts at 99 and the
        // item at 101, so dx is 6 and the item ends at 95, with the pointer just inside its left
        // edge. dy does the same with the item's middle row.
        dx = (hl->x0 + 4) - menu->x0;
        dy = (hl->y0 + hl->y1) / 2 - menu->y0;
    }
    const int32_t top = 2 * text_row();
    // Each test replaces the shift so that the edge lands inside the screen, keeping two text rows
    // free at the top. The right and bottom tests come last and win when a menu is too large for
    // both edges.
    if (menu->y0 - dy < top) dy = menu->y0 - top;
    if (menu->x0 - dx < 0) dx = menu->x0;
    if (menu->x1 - dx > screen_width - 1) dx = menu->x1 - (screen_width - 2);
    if (menu->y1 - dy > screen_height - 1) dy = menu->y1 - (screen_height - 2);
    move_menu(menu, dx, dy);
}

// Items stand side by side, each as high as the tallest. Neither the remembered choice nor the
// screen edges are considered here.
void menu_layout_bar(Menu* menu, int32_t x, int32_t y) {
    menu->layout = 1;
    int32_t width = 0, height = 0;
    for (int32_t i = 0; i < menu->count; ++i) {
        width += item_width(menu->items[i]);
        const int32_t ih = item_height(menu->items[i]);
        if (ih > height) height = ih;
    }
    menu->x0 = x;
    menu->x1 = x + width;
    menu->y0 = y;
    menu->y1 = y + height;
    int32_t at = x;
    for (int32_t i = 0; i < menu->count; ++i) {
        MenuItem& item = menu->items[i];
        const int32_t iw = item_width(item);
        item.x0 = at + 1;
        item.x1 = at + iw;
        item.y0 = menu->y0;
        item.y1 = menu->y1;
        at += iw;
    }
}

Menu* menu_open(MenuHandler handler, int32_t* chosen, const char* items) {
    Menu* menu = menu_alloc();
    menu_create(menu);
    menu_build(chosen, menu, items, menu_mouse_x, menu_mouse_y, 1);
    menu->handler = handler;
    return menu;
}

void menu_draw_chain(Menu* menu) {
    // A menu may stand anywhere on the screen, whatever the cockpit clipped
    // its own drawing to.
    int32_t kept[4];
    clip_save(kept);
    clip_reset();
    // Parents are drawn first, so a submenu covers the menu it came from.
    for (; menu; menu = menu->child) draw_menu(menu);
    clip_restore(kept);
}

// Offers the click to the innermost menu first. A submenu that is missed is closed and freed, and
// its parent is tried next; the root stays open even when everything is missed. Returns 1 for a
// hit anywhere inside a menu, a title or separator included.
int32_t menu_click(Menu* menu, int32_t x, int32_t y) {
    if (Menu* child = menu->child) {
        if (menu_click(child, x, y)) return 1;
        menu_destroy(child);
        std::free(child);
        menu->child = nullptr;
    }
    if (x < menu->x0 || x > menu->x1 || y < menu->y0 || y > menu->y1) return 0;
    menu_current = menu;
    for (int32_t i = 0; i < menu->count; ++i) {
        MenuItem& item = menu->items[i];
        if (!menu_item_selectable(item)) continue;
        if (x < item.x0 || x > item.x1 || y < item.y0 || y > item.y1) continue;
        item.menu->highlighted = &item;
        // The click is only noted as the item's first hotkey; menu_poll makes the choice. An item
        // without hotkeys can be highlighted by a click but not chosen by it.
        if (item.hotkeys && item.hotkeys[0]) item.menu->pending_key = uint8_t(item.hotkeys[0]);
        break;
    }
    return 1;
}

// Chooses only while the left button is down and after it has been seen up since the last menu
// opened. Releasing the button drops a pending key, so a click must be polled before the release.
void menu_poll(Menu* menu) {
    if (!(menu_mouse_buttons & 1)) {
        menu_armed = 1;
        menu->pending_key = 0;
        return;
    }
    if (!menu_armed) return;
    const int32_t key = menu->pending_key;
    if (key == 0 || key == KEY_ESCAPE) return;
    // These two keys choose the highlighted item; with no highlight they fall through to the
    // hotkey search.
    if ((key == KEY_ENTER || key == KEY_SPACE) && menu->highlighted) {
        const int32_t ordinal = menu_highlighted_ordinal(menu);
        if (ordinal > 0) choose(menu, ordinal);
        return;
    }
    MenuItem* found = nullptr;
    const int32_t ordinal = hotkey_ordinal(menu, key, &found);
    if (ordinal > 0) choose(menu, ordinal);
}

void menu_frame() {
    // Drawing comes before polling because a choice may close and free the chain.
    if (menu_chain_head) menu_draw_chain(menu_chain_head);
    if (menu_current) menu_poll(menu_current);
}

int32_t menu_highlighted_ordinal(Menu* menu) {
    int32_t ordinal = 0;
    for (int32_t i = 0; i < menu->count; ++i) {
        MenuItem& item = menu->items[i];
        if (!menu_item_selectable(item)) continue;
        ++ordinal;
        if (&item == menu->highlighted) {
            menu->highlighted = &item;
            return ordinal;
        }
    }
    return -1;
}

// Moves the highlight to the matching item without calling its handler; with no match the
// highlight stays and the result is -1.
int32_t menu_find_hotkey(Menu* menu, int32_t key) {
    MenuItem* found = nullptr;
    const int32_t ordinal = hotkey_ordinal(menu, key, &found);
    if (found) menu->highlighted = found;
    return ordinal;
}

void menu_highlight_next(Menu* menu) {
    if (menu->count == 0) return;
    // With no highlight, -1 makes the search start at item 0; menu_highlight_prev uses 0 instead,
    // so that its search starts at the last item.
    const int32_t at = menu->highlighted ? int32_t(menu->highlighted - menu->items) : -1;
    if (MenuItem* next = selectable_at(menu, at + 1, 1)) menu->highlighted = next;
}

void menu_highlight_prev(Menu* menu) {
    if (menu->count == 0) return;
    const int32_t at = menu->highlighted ? int32_t(menu->highlighted - menu->items) : 0;
    if (MenuItem* prev = selectable_at(menu, at - 1, -1)) menu->highlighted = prev;
}

bool menu_item_append(char* buffer, size_t capacity, const char* hotkeys, const char* name,
                      bool submenu) {
    const size_t used = std::strlen(buffer);
    const size_t keys = std::strlen(hotkeys);
    const size_t length = name ? std::strlen(name) : 0;
    // Counts the '|', the ':' and an optional '@'; the check below adds the terminator. Hotkey "1"
    // with name "1. Alpha" needs 1 + 1 + 1 + 8 = 11 bytes. An entry that does not fit is refused
    // whole and the buffer stays unchanged.
    const size_t need = 1 + keys + 1 + length + (submenu ? 1 : 0);
    if (used + need + 1 > capacity) return false;
    char* out = buffer + used;
    *out++ = '|';
    std::memcpy(out, hotkeys, keys);
    out += keys;
    *out++ = ':';
    // A '|' or '@' within a name would split the item or mark a submenu, so each becomes a space;
    // the length is unaffected.
    for (size_t i = 0; i < length; ++i) *out++ = (name[i] == '|' || name[i] == '@') ? ' ' : name[i];
    if (submenu) *out++ = '@';
    *out = 0;
    return true;
}

// ---------------------------------------------------------------- the list picker
namespace {

constexpr int32_t LIST_PAGE = 10;
// The picker's state is shared, so only one picker can be in use at a time. The list is not copied
// and must stay valid while the picker is open, as each page turn reads it again.
const MenuNameList* picker_list = nullptr;
int32_t picker_page = 0;
int32_t picker_chosen = 0;
int32_t ok_chosen = 0;

int32_t picker_entries_on_page() {
    // For 23 names, page 2 (counted from 0) has 23 - 20 = 3 entries.
    const int32_t left = picker_list ? picker_list->count - picker_page * LIST_PAGE : 0;
    return left < 0 ? 0 : left > LIST_PAGE ? LIST_PAGE : left;
}

// The item string of the current page, in a buffer of the picker's own.
const char* picker_items() {
    // The next call overwrites this buffer; that does no harm because menu_build copies what it
    // needs.
    static char buffer[1024];
    std::snprintf(buffer, sizeof buffer, "Select from List|:---");
    for (int32_t k = 0; k < picker_entries_on_page(); ++k) {
        const int32_t n = picker_page * LIST_PAGE + k + 1;
        char hotkey[16], label[300];
        std::snprintf(hotkey, sizeof hotkey, "%d", int(n));
        const char* name = list_entry_name(picker_list, n);
        std::snprintf(label, sizeof label, "%d. %s", int(n), name ? name : "");
        menu_item_append(buffer, sizeof buffer, hotkey, label, false);
    }
    std::strcat(buffer, "|:---|Pp:Previous Page|Nn:Next Page|:---");
    return buffer;
}

Menu* picker_menu(Menu* menu, int32_t choice) {
    if (!menu) return menu_open(picker_menu, &picker_chosen, picker_items());
    const int32_t entries = picker_entries_on_page();
    if (choice >= 1 && choice <= entries) {
        // The position in the whole list, counted from 1: choice 3 on page 1 gives 13. It is
        // stored outside the menu, so it can still be read once the menus are closed.
        menu_list_selection = picker_page * LIST_PAGE + choice;
        menu_close_all();
        return nullptr;
    }
    const int32_t pages = picker_list ? (picker_list->count + LIST_PAGE - 1) / LIST_PAGE : 0;
    // Separators have no ordinal, so the two paging items follow the entries directly: with 3
    // entries they are 4 and 5. Paging beyond either end leaves the menu as it is.
    if (choice == entries + 1 && picker_page > 0)
        --picker_page;
    else if (choice == entries + 2 && picker_page + 1 < pages)
        ++picker_page;
    else
        return menu;
    // The new page replaces the items, laid out under the pointer again.
    items_free(menu);
    // choose has just stored the paging item's ordinal here; without the reset, the new layout
    // would highlight by that number instead of starting at the first entry.
    picker_chosen = 0;
    menu_build(&picker_chosen, menu, picker_items(), menu_mouse_x, menu_mouse_y, 1);
    return menu;
}

Menu* ok_menu(Menu* menu, int32_t choice) {
    if (!menu) return nullptr;
    if (choice == 1) {
        // Closes the whole chain, including the menus from which the box was opened.
        menu_close_all();
        return nullptr;
    }
    return menu;
}

}  // namespace

// Numbers start at 1; a number out of range, a null list or a list without names gives null.
const char* list_entry_name(const MenuNameList* list, int32_t n) {
    if (!list || n < 1 || n > list->count || !list->names) return nullptr;
    return list->names[n - 1];
}

Menu* menu_select_from_list(const MenuNameList* list) {
    picker_list = list;
    picker_page = 0;
    picker_chosen = 0;
    // Stays 0 until an entry is picked, so a caller can tell that nothing was chosen yet.
    menu_list_selection = 0;
    return picker_menu(nullptr, 0);
}

Menu* menu_ok_box(const char* text) {
    // The text is the title: a '|' or '@' in it would start an item.
    char buffer[1024];
    // Keeps 16 bytes back for the 10 characters added below; a longer text is cut at 1007
    // characters.
    std::snprintf(buffer, sizeof buffer - 16, "%s", text ? text : "");
    for (char* c = buffer; *c; ++c)
        if (*c == '|' || *c == '@') *c = ' ';
    std::strcat(buffer, "|:---|O:OK");
    return menu_open(ok_menu, &ok_chosen, buffer);
}
