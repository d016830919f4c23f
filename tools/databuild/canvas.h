// The data builder's drawing surface: an 8-bit picture, top row first, with
// boxes, frames, lines and labels in the built-in 7-row font.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx2d/builtin_fonts.h"
#include "gfx2d/text.h"

namespace databuild {

struct Canvas {
    int width, height;
    std::vector<uint8_t> pixels;
    Canvas(int w, int h, uint8_t colour = 0)
        : width(w), height(h), pixels(size_t(w) * size_t(h), colour) {}
    void set(int x, int y, uint8_t colour) {
        if (x >= 0 && x < width && y >= 0 && y < height) pixels[size_t(y) * width + x] = colour;
    }
    // Inclusive bounds, cut to the picture.
    void fill(int x0, int y0, int x1, int y1, uint8_t colour) {
        if (x0 < 0) x0 = 0;
        if (y0 < 0) y0 = 0;
        if (x1 >= width) x1 = width - 1;
        if (y1 >= height) y1 = height - 1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) pixels[size_t(y) * width + x] = colour;
    }
    void frame(int x0, int y0, int x1, int y1, uint8_t colour) {
        fill(x0, y0, x1, y0, colour);
        fill(x0, y1, x1, y1, colour);
        fill(x0, y0, x0, y1, colour);
        fill(x1, y0, x1, y1, colour);
    }
    void line(int x0, int y0, int x1, int y1, uint8_t colour) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        for (int err = dx + dy;;) {
            set(x0, y0, colour);
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }
    // Text whose top left is (x, y), each font pixel a scale x scale block;
    // with a ramp base the rows shade down from ramp_base + 15. The x after it.
    int text(const char* s, int x, int y, int scale, uint8_t colour, uint8_t ramp_base = 0) {
        for (; *s; ++s) {
            const int glyph = text_glyph_index(uint8_t(*s));
            const int w = int(std::strlen(builtin_glyph_row(1, glyph, 0)));
            for (int row = 0; row < 7; ++row) {
                const char* art = builtin_glyph_row(1, glyph, row);
                const uint8_t c = ramp_base ? uint8_t(ramp_base + 15 - row * 2) : colour;
                for (int col = 0; art[col]; ++col)
                    if (art[col] == '#')
                        fill(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                             y + row * scale + scale - 1, c);
            }
            x += (w + 1) * scale;
        }
        return x;
    }
};

// The width a text takes in the built-in font.
inline int text_extent(const char* s, int scale) {
    int w = 0;
    for (; *s; ++s)
        w += (int(std::strlen(builtin_glyph_row(1, text_glyph_index(uint8_t(*s)), 0))) + 1) * scale;
    return w;
}

// Text centred on column cx from row y.
inline void centred(Canvas& c, const char* text, int cx, int y, int scale, uint8_t colour) {
    c.text(text, cx - text_extent(text, scale) / 2, y, scale, colour);
}

// A filled, framed button with its label centred across it from row text_y.
inline void draw_button(Canvas& c, int x0, int y0, int x1, int y1, uint8_t fill, uint8_t edge,
                        const char* label, int text_y, int scale, uint8_t colour) {
    c.fill(x0, y0, x1, y1, fill);
    c.frame(x0, y0, x1, y1, edge);
    centred(c, label, (x0 + x1) / 2, text_y, scale, colour);
}

}  // namespace databuild
