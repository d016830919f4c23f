// Pictures of the two computer screens the title reaches directly: the
// configuration screen's "config.pcx" and the database's menu, category
// buttons, page buttons and its 88 pages.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/databuild/transit_writer.h"

namespace databuild {

constexpr int DATABASE_BUTTON_WIDTH = 200, DATABASE_BUTTON_HEIGHT = 44;
constexpr int PAGE_BUTTON_WIDTH = 60, PAGE_BUTTON_HEIGHT = 30, RETURN_BUTTON_WIDTH = 50;

// Category k's page picture format and page count, as the screen names them.
struct DatabaseBook {
    const char* format;
    int pages;
    const char* title;
};
extern const DatabaseBook DATABASE_BOOKS[5];

std::vector<uint8_t> config_picture();
// Every picture of the database and "config.pcx", for library 1.
std::vector<NamedFile> menu_screens_library_entries();

}  // namespace databuild
