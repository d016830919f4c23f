/*
 * Draws the configuration screen and the database's menu, buttons and pages as PCX files in the
 * interface palette. The index k of DATABASE_BOOKS ties everything together: it picks a category's
 * button, its place on the menu, its sheet and its page names. menu_screens_library_entries()
 * gathers the pictures by name, and the contributor at the end puts them in library 1. Page text
 * comes from the sample world's types and regions, so the pages follow those tables.
 */
#include "tools/databuild/menu_screens_writer.h"

#include <cstdio>

#include "tools/databuild/canvas.h"
#include "tools/databuild/interface_writer.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/sample.h"
#include "tools/databuild/world_writer.h"

namespace databuild {

// The order is the category number and also the first digit after "dbbut". page_lines() relies on
// PLACES being number 1. Each format takes one int, the page number from 1.
const DatabaseBook DATABASE_BOOKS[5] = {
    {"c_%d.pcx", 17, "CRAFT CLASSES"}, {"p_%d.pcx", 15, "PLACES"},
    {"d_%d.pcx", 13, "DEVICES"},       {"w_%d.pcx", 10, "WEAPONS"},
    {"i_%d.pcx", 33, "INTELLIGENCE"},
};

namespace {

using namespace interface_colours;

constexpr int W = INTERFACE_WIDTH, H = INTERFACE_HEIGHT;

// The menu's button places (top-left), as the screen draws them.
constexpr int BUTTON_AT[5][2] = {{79, 197}, {80, 253}, {77, 307}, {331, 190}, {331, 246}};

std::vector<uint8_t> pcx(const Canvas& c) {
    return pcx_build_8bit(c.width, c.height, c.pixels, interface_palette());
}

// The frame of every full-screen database picture; the logo's corner plain.
Canvas database_sheet(const char* title) {
    Canvas c(W, H, uint8_t(BLUE + 1));
    c.frame(0, 0, W - 1, H - 1, uint8_t(BLUE + 20));
    c.fill(16, 60, W - 17, 420, uint8_t(BLUE + 3));
    c.frame(16, 60, W - 17, 420, uint8_t(BLUE + 16));
    c.text(title, 24, 20, 3, uint8_t(LIGHT + 14));
    // Drawn last, so it also clears the outer frame's top right corner.
    c.fill(520, 0, W - 1, 52, 0);
    return c;
}

std::vector<uint8_t> category_button(int k, bool lit) {
    Canvas c(DATABASE_BUTTON_WIDTH, DATABASE_BUTTON_HEIGHT,
             lit ? uint8_t(AMBER + 18) : uint8_t(STEEL + 6));
    c.frame(0, 0, DATABASE_BUTTON_WIDTH - 1, DATABASE_BUTTON_HEIGHT - 1,
            lit ? WHITE : uint8_t(STEEL + 22));
    // The title comes from the same table as the sheets' headings, so button and page agree.
    centred(c, DATABASE_BOOKS[k].title, DATABASE_BUTTON_WIDTH / 2, 15, 2, lit ? WHITE : TEXT);
    return pcx(c);
}

// The height is fixed, while the label is centred in whatever width is given.
std::vector<uint8_t> page_button(const char* label, int width, bool active) {
    Canvas c(width, PAGE_BUTTON_HEIGHT, active ? uint8_t(GREEN + 14) : uint8_t(GREY));
    c.frame(0, 0, width - 1, PAGE_BUTTON_HEIGHT - 1, active ? WHITE : uint8_t(STEEL + 8));
    centred(c, label, width / 2, 8, 2, active ? WHITE : uint8_t(STEEL + 14));
    return pcx(c);
}

// A few lines for page p of a book from the builder's own tables.
std::vector<std::string> page_lines(int book, int p, const std::vector<std::string>& craft,
                                    const std::vector<std::string>& places) {
    // Category 1 lists places and the others craft names. Each page starts three names further on
    // and shows four, so neighbours share one: p = 0 takes names 0 to 3, p = 1 takes 3 to 6. The
    // remainder wraps round at the end of the list, and an empty list gives no lines, which also
    // avoids dividing by zero.
    const std::vector<std::string>& from = book == 1 ? places : craft;
    std::vector<std::string> lines;
    for (int j = 0; j < 4 && !from.empty(); ++j)
        lines.push_back(from[size_t(p * 3 + j) % from.size()]);
    return lines;
}

}  // namespace

std::vector<uint8_t> config_picture() {
    Canvas c(W, H, 0);
    c.fill(16, 14, 500, 46, uint8_t(VIOLET + 6));
    c.frame(16, 14, 500, 46, uint8_t(VIOLET + 24));
    c.text("CONFIGURATION", 28, 20, 3, WHITE);
    const struct {
        int x0, x1;
        const char* label;
    } buttons[2] = {{16, 108, "ACCEPT"}, {110, 202, "CANCEL"}};
    // The two buttons share their rows and colours and differ only in columns and label.
    for (const auto& b : buttons)
        draw_button(c, b.x0, 437, b.x1, 468, uint8_t(VIOLET + 10), uint8_t(VIOLET + 26), b.label,
                    446, 2, WHITE);
    return pcx(c);
}

// An unknown category gives an empty result. p counts from 1 and is used as given; page_lines()
// gets p - 1.
std::vector<uint8_t> database_page_picture(int k, int p) {
    if (k < 0 || k > 4) return {};
    // Collected on the first call and kept for later ones. Types without a display name are left
    // out, so that no page gets a blank line.
    static const std::vector<std::string> craft = [] {
        std::vector<std::string> v;
        for (const TypeSpec& t : sample_types())
            if (!t.display_name.empty()) v.push_back(t.display_name);
        return v;
    }();
    static const std::vector<std::string> places = [] {
        std::vector<std::string> v;
        for (const RegionSpec& r : sample_regions())
            if (!r.display_name.empty()) v.push_back(r.display_name);
        return v;
    }();
    const DatabaseBook& b = DATABASE_BOOKS[k];
    // Each category's sheet drawn once.
    static const std::vector<Canvas> sheets = [] {
        std::vector<Canvas> v;
        for (const DatabaseBook& book : DATABASE_BOOKS) v.push_back(database_sheet(book.title));
        return v;
    }();
    // A copy, because the shared sheet must stay free of any page's text.
    Canvas c = sheets[size_t(k)];
    char line[48];
    std::snprintf(line, sizeof line, "PAGE %d OF %d", p, b.pages);
    c.text(line, 32, 76, 2, TEXT);
    // Four lines at 36 rows each stand at y = 120, 156, 192 and 228, inside the panel that ends at
    // 420.
    int y = 120;
    for (const std::string& s : page_lines(k, p - 1, craft, places)) {
        c.text(s.c_str(), 48, y, 2, uint8_t(LIGHT + 8));
        y += 36;
    }
    return pcx(c);
}

// Without pages the list has 16 pictures: the configuration screen, the menu, ten category buttons
// and four page buttons. The pages bring it to 104.
std::vector<NamedFile> menu_screens_library_entries(bool with_pages) {
    std::vector<NamedFile> out;
    out.push_back({"config.pcx", config_picture()});
    {
        Canvas menu = database_sheet("RUZORI DATABASE");
        // Frames lie three pixels outside each button, leaving a gap of two. The first button
        // covers 79 to 278 across, its frame 76 to 281.
        for (int k = 0; k < 5; ++k)
            menu.frame(BUTTON_AT[k][0] - 3, BUTTON_AT[k][1] - 3,
                       BUTTON_AT[k][0] + DATABASE_BUTTON_WIDTH + 2,
                       BUTTON_AT[k][1] + DATABASE_BUTTON_HEIGHT + 2, uint8_t(BLUE + 12));
        out.push_back({"dbasepic.pcx", pcx(menu)});
    }
    char name[16];
    for (int k = 0; k < 5; ++k)
        for (int s = 0; s < 2; ++s) {
            std::snprintf(name, sizeof name, "dbbut%d%d.pcx", k, s);
            out.push_back({name, category_button(k, s == 1)});
        }
    // Even numbers are the inactive state and odd ones the active, first forward, then back.
    out.push_back({"gcdbb0.pcx", page_button(">>", PAGE_BUTTON_WIDTH, false)});
    out.push_back({"gcdbb1.pcx", page_button(">>", PAGE_BUTTON_WIDTH, true)});
    out.push_back({"gcdbb2.pcx", page_button("<<", PAGE_BUTTON_WIDTH, false)});
    out.push_back({"gcdbb3.pcx", page_button("<<", PAGE_BUTTON_WIDTH, true)});

    if (!with_pages) return out;
    for (int k = 0; k < 5; ++k)
        for (int p = 1; p <= DATABASE_BOOKS[k].pages; ++p) {
            std::snprintf(name, sizeof name, DATABASE_BOOKS[k].format, p);
            out.push_back({name, database_page_picture(k, p)});
        }
    return out;
}

namespace {
// Uses the default argument, so the pages are included.
void add_menu_screens(SampleData& data) {
    for (auto& [name, bytes] : menu_screens_library_entries()) data.add(1, name, std::move(bytes));
}
}  // namespace

}  // namespace databuild

DATABUILD_CONTRIBUTOR(menu_screens_art, 50, databuild::add_menu_screens);
