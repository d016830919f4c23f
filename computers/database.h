// The RUZORI database screen (28), reached from the title: after the
// screen-change video a menu of five category buttons (lit under the
// pointer), then the chosen category's full-screen pages with previous, next
// and return buttons. It changes nothing; the dispatch then goes back to the
// title.
#pragma once
#include <cstdint>

#include "computers/cinter_sound.h"

struct HotSpot;

constexpr int DATABASE_CATEGORIES = 5;

struct DatabaseCategory {
    int32_t row, column;  // of its button's top-left corner
    const char* page_format;
    int32_t pages;
};
extern const DatabaseCategory database_categories[DATABASE_CATEGORIES];

enum : int32_t {
    DATABASE_PREVIOUS = 1,
    DATABASE_NEXT = 2,
    DATABASE_CATEGORY = 1000,  // + the category
    DATABASE_RETURN = 3000,
};

// Runs the screen until the icon bar's flight; returns what ended it.
int32_t ruzori_database_screen();
// Hover, press and leave callback of the category buttons.
int32_t ruzori_db_button_hover(HotSpot* spot);
// The category's pages; DATABASE_RETURN, or what else ended the loop (0 for
// a category without pages).
int32_t ruzori_db_pages(int32_t category);
// The category highlighted last, or -1.
extern int32_t database_selected;
// The category whose pages are shown (-1 on the menu) and the page's index.
extern int32_t database_category, database_page;
// "seldest.wav", played when a button lights (loaded while the screen runs).
extern SoundEffect database_select_sound;
