// Bitmap text in the two built-in fonts, into the back buffer.
#pragma once
#include <cstdint>

// A zero-terminated string with its top-left corner at (x, y) after the
// alignment flags (0x08 centre on x, 0x04 right-align, 0x01 centre on y,
// 0x02 bottom-align, 0x100 opaque), in one palette colour; nothing for null.
void draw_text(const char* text, int32_t x, int32_t y, int32_t flags, int32_t font, int32_t colour);
