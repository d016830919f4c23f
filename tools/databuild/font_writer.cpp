/*
 * Draws three bitmap fonts from one set of small letter shapes and packs them into .fgf files for
 * library 1. base_glyph supplies a 9-row shape for a character, and small_shape, bold_shape or
 * wide_shape turns it into the font's own height and weight. build_font runs one of these shape
 * functions over characters 32 to 126 and gives the glyphs to fgf_build, which writes the bytes.
 * Shapes stay rows of text, '#' for a pixel, until that last step.
 */
#include "tools/databuild/font_writer.h"

#include <algorithm>
#include <map>

#include "gfx2d/builtin_fonts.h"
#include "tools/databuild/sample.h"

namespace databuild {

// Writes an 8-byte header, then three bytes (advance, width, rows) for every glyph, then all the
// bitmaps in the same order. The bitmaps carry no offsets: where one starts follows from the
// widths and row counts before it. The first character, the glyph count and the three measures
// must each fit a byte.
std::vector<uint8_t> fgf_build(int first, const std::vector<FgfGlyph>& glyphs) {
    std::vector<uint8_t> out = {'F', 'G', 'F', '1', uint8_t(first), uint8_t(glyphs.size()), 0, 0};
    for (const FgfGlyph& g : glyphs) {
        out.push_back(uint8_t(g.advance));
        out.push_back(uint8_t(g.width));
        out.push_back(uint8_t(g.rows.size()));
    }
    for (const FgfGlyph& g : glyphs) {
        int stride = (g.width + 7) / 8;
        for (const std::string& row : g.rows) {
            std::vector<uint8_t> bytes(stride, 0);
            // The leftmost pixel is the top bit of the first byte. "#..#" becomes 0x90, and a
            // glyph 10 wide takes two bytes a row. A row shorter than the width is filled up with
            // clear pixels, a longer one is cut.
            for (int c = 0; c < g.width && c < int(row.size()); ++c)
                if (row[c] == '#') bytes[c / 8] |= uint8_t(0x80 >> (c % 8));
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    }
    return out;
}

namespace {

// The base design: 9 rows (7 above the baseline, 2 below). Capitals, digits
// and most punctuation come from the program's 7-row font; lower case and the
// characters that font does not draw are designed here.
const std::map<char, std::vector<std::string>>& base_extra() {
    // An entry here takes precedence over the program's font in base_glyph. Each needs all 9 rows,
    // since wide_shape reads rows 0 to 8.
    static const std::map<char, std::vector<std::string>> extra = {
        {'a', {"....", "....", ".##.", "...#", ".###", "#..#", ".###", "....", "...."}},
        {'b', {"#...", "#...", "###.", "#..#", "#..#", "#..#", "###.", "....", "...."}},
        {'c', {"....", "....", ".##.", "#...", "#...", "#...", ".##.", "....", "...."}},
        {'d', {"...#", "...#", ".###", "#..#", "#..#", "#..#", ".###", "....", "...."}},
        {'e', {"....", "....", ".##.", "#..#", "####", "#...", ".##.", "....", "...."}},
        {'f', {".##", "#..", "###", "#..", "#..", "#..", "#..", "...", "..."}},
        {'g', {"....", "....", ".###", "#..#", "#..#", "#..#", ".###", "...#", ".##."}},
        {'h', {"#...", "#...", "###.", "#..#", "#..#", "#..#", "#..#", "....", "...."}},
        {'i', {"#", ".", "#", "#", "#", "#", "#", ".", "."}},
        {'j', {".#", "..", ".#", ".#", ".#", ".#", ".#", ".#", "#."}},
        {'k', {"#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#", "....", "...."}},
        {'l', {"#.", "#.", "#.", "#.", "#.", "#.", ".#", "..", ".."}},
        {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#", ".....", "....."}},
        {'n', {"....", "....", "###.", "#..#", "#..#", "#..#", "#..#", "....", "...."}},
        {'o', {"....", "....", ".##.", "#..#", "#..#", "#..#", ".##.", "....", "...."}},
        {'p', {"....", "....", "###.", "#..#", "#..#", "#..#", "###.", "#...", "#..."}},
        {'q', {"....", "....", ".###", "#..#", "#..#", "#..#", ".###", "...#", "...#"}},
        {'r', {"...", "...", "#.#", "##.", "#..", "#..", "#..", "...", "..."}},
        {'s', {"....", "....", ".###", "#...", ".##.", "...#", "###.", "....", "...."}},
        {'t', {".#.", ".#.", "###", ".#.", ".#.", ".#.", "..#", "...", "..."}},
        {'u', {"....", "....", "#..#", "#..#", "#..#", "#..#", ".###", "....", "...."}},
        {'v', {".....", ".....", "#...#", "#...#", ".#.#.", ".#.#.", "..#..", ".....", "....."}},
        {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#.", ".....", "....."}},
        {'x', {"....", "....", "#..#", ".##.", ".##.", ".##.", "#..#", "....", "...."}},
        {'y', {"....", "....", "#..#", "#..#", "#..#", "#..#", ".###", "...#", ".##."}},
        {'z', {"....", "....", "####", "..#.", ".#..", "#...", "####", "....", "...."}},
        {'{', {"..#", ".#.", ".#.", "#..", ".#.", ".#.", "..#", "...", "..."}},
        {'|', {"#", "#", "#", "#", "#", "#", "#", ".", "."}},
        {'}', {"#..", ".#.", ".#.", "..#", ".#.", ".#.", "#..", "...", "..."}},
        {'~', {"....", "....", ".#.#", "#.#.", "....", "....", "....", "....", "...."}},
        {'`', {"#.", ".#", "..", "..", "..", "..", "..", "..", ".."}},
        {'$', {".#.", "###", "#..", "###", "..#", "###", ".#.", "...", "..."}},
        {'+', {"...", "...", ".#.", "###", ".#.", "...", "...", "...", "..."}},
        {'[', {"##", "#.", "#.", "#.", "#.", "#.", "##", "..", ".."}},
        {']', {"##", ".#", ".#", ".#", ".#", ".#", "##", "..", ".."}},
        {'_', {"....", "....", "....", "....", "....", "....", "####", "....", "...."}},
        {'^', {".#.", "#.#", "...", "...", "...", "...", "...", "...", "..."}},
        {',', {"..", "..", "..", "..", "..", ".#", ".#", "#.", ".."}},
        {';', {"..", "..", ".#", "..", "..", ".#", ".#", "#.", ".."}},
    };
    return extra;
}

std::vector<std::string> base_glyph(char c) {
    auto it = base_extra().find(c);
    if (it != base_extra().end()) return it->second;
    std::vector<std::string> rows;
    // Characters 32 to 95 give glyphs 0 to 63, so 'A' is 33. From 96 on the mask would wrap round
    // to the start, but up to 126 those characters are all in base_extra.
    int glyph = (c - 32) & 63;
    for (int r = 0; r < 7; ++r) rows.push_back(builtin_glyph_row(1, glyph, r));
    std::string blank(rows[0].size(), '.');
    rows.push_back(blank);
    rows.push_back(blank);
    return rows;
}

int width_of(const std::vector<std::string>& rows) {
    size_t w = 0;
    for (const std::string& r : rows) w = std::max(w, r.size());
    return int(w);
}

std::vector<std::string> pad_rows(std::vector<std::string> rows, int top, int bottom) {
    // The blank row is made before anything is inserted and has the glyph's width, so the padding
    // leaves the width unchanged.
    std::string blank(width_of(rows), '.');
    rows.insert(rows.begin(), top, blank);
    rows.insert(rows.end(), bottom, blank);
    return rows;
}

std::vector<uint8_t> build_font(std::vector<std::string> (*shape)(char), int spacing) {
    std::vector<FgfGlyph> glyphs;
    for (int c = 32; c <= 126; ++c) {
        FgfGlyph g;
        g.rows = shape(char(c));
        g.width = width_of(g.rows);
        // A space is at least 3 wide before the spacing is added, however narrow its shape; its
        // rows are then replaced by empty ones of the same width and number. fgf_build stores no
        // character codes, so the loop may not skip a character: glyph i is character 32 + i.
        g.advance = (c == ' ' ? std::max(g.width, 3) : g.width) + spacing;
        if (c == ' ') g.rows.assign(g.rows.size(), std::string(g.width, '.'));
        glyphs.push_back(std::move(g));
    }
    return fgf_build(32, glyphs);
}

std::vector<std::string> small_shape(char c) {
    return pad_rows(base_glyph(c), 1, 1);
}

std::vector<std::string> bold_shape(char c) {
    std::vector<std::string> rows = base_glyph(c);
    for (std::string& r : rows) {
        std::string b = r + ".";
        // Adds a copy of the row shifted one pixel to the right: "#..#" becomes "##.##". The test
        // reads the old row r while the new pixels go into b; in a single string each new pixel
        // would set off the next and fill the rest of the row.
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i] == '#') b[i + 1] = '#';
        r = b;
    }
    return pad_rows(rows, 1, 0);
}

std::vector<std::string> wide_shape(char c) {
    std::vector<std::string> base = base_glyph(c);
    std::vector<std::string> rows;
    // 9 rows stretched to 14 by repeating every other row but the last.
    static const int row_of[14] = {0, 0, 1, 2, 2, 3, 4, 4, 5, 6, 6, 7, 8, 8};
    // Even rows 0 to 8 are used twice and odd ones once, 10 + 4 = 14. Each pixel is doubled
    // sideways too, so a shape 4 wide becomes 8 wide and advances 10 with this font's spacing of
    // 2.
    for (int r = 0; r < 14; ++r) {
        std::string wide;
        for (char p : base[row_of[r]]) wide += std::string(2, p);
        rows.push_back(wide);
    }
    return rows;
}

void add_fonts(SampleData& data) {
    data.add(1, "small11.fgf", fgf_small11());
    data.add(1, "COGNAC10.FGF", fgf_cognac10());
    data.add(1, "crystl14.fgf", fgf_crystl14());
}

}  // namespace

std::vector<uint8_t> fgf_small11() {
    return build_font(small_shape, 1);
}
std::vector<uint8_t> fgf_cognac10() {
    return build_font(bold_shape, 1);
}
std::vector<uint8_t> fgf_crystl14() {
    return build_font(wide_shape, 2);
}

DATABUILD_CONTRIBUTOR(fonts, 30, add_fonts);

}  // namespace databuild
