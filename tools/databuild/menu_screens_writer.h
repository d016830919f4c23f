// Pictures of the two computer screens the title reaches directly: the
// configuration screen's "config.pcx" and the database's menu, category
// buttons, page buttons and its 88 pages. Its return button is the
// Logistix's "locra4.pcx".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/databuild/transit_writer.h"

namespace databuild {

constexpr int DATABASE_BUTTON_WIDTH = 200, DATABASE_BUTTON_HEIGHT = 44;
constexpr int PAGE_BUTTON_WIDTH = 60, PAGE_BUTTON_HEIGHT = 30;

// Category k's page picture format and page count, as the screen names them.
struct DatabaseBook {
    const char* format;
    int pages;
    const char* title;
};
extern const DatabaseBook DATABASE_BOOKS[5];

std::vector<uint8_t> config_picture();
// Page p (1..) of category k, as "c_%d.pcx" and the others name it.
std::vector<uint8_t> database_page_picture(int k, int p);
// "config.pcx" and the database's pictures for library 1; with_pages also
// its 88 pages.
std::vector<NamedFile> menu_screens_library_entries(bool with_pages = true);

}  // namespace databuild
