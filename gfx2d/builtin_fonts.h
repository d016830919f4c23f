// The two one-bit fonts built into the program: 5 rows (320x200 text) and
// 7 rows (640x480 text), 64 glyphs from space to underscore each.
#pragma once
#include <cstdint>

struct BuiltinFont {
    int32_t height;             // rows
    int32_t glyph_count;        // 64
    const int32_t* widths;      // 64 glyph widths (low 5 bits used)
    // height rows of 64 words: word g of row r is row r of glyph g; bit w
    // (w = the glyph's width) is the blank column in front of the glyph and
    // bits w - 1 down to 0 its pixels from left to right.
    const int32_t* rows;
};

// builtin_font(0): 5 rows; builtin_font(1): 7 rows.
const BuiltinFont& builtin_font(int font);

// The artwork the fonts are made of: glyph g of a font, row r, as a string of
// '#' and '.' (used by the .fgf fonts of the sample data too).
const char* builtin_glyph_row(int font, int glyph, int row);
