/*
 * Renders strings by testing glyph bits pixel by pixel, and runs a one-line input field as a small
 * state machine. Both string functions pick the font and glyph the same way, so measured and drawn
 * widths agree. The input field lives in one static record, so one field exists at a time: begin
 * fills it, each key edits it until Enter or Esc ends the input, and end releases it.
 */
#include "gfx2d/text.h"

#include <cstdlib>
#include <cstring>

#include "core/fatal.h"
#include "core/profiler.h"
#include "gfx2d/builtin_fonts.h"
#include "gfx2d/clip.h"
#include "gfx2d/screen.h"
#include "platform/gkit.h"

namespace {

// The small font is used for font 0 in 320x200 alone; any other number, or 640x480, gives font 1.
const BuiltinFont& font_for(int32_t font) {
    return builtin_font((font == 0 && !hires) ? 0 : 1);
}

// The mask is borrowed and the buffer owned. While editing, count indexes both the next mask
// character and the next free buffer byte, and x is where the cursor underscore stands.
struct TextEntry {
    const char* mask = nullptr;
    char* buffer = nullptr;
    int32_t length = 0;  // the mask's length
    int32_t x = 0, y = 0;
    int32_t count = 0;
    int32_t colour = 0;
    int32_t background = 0;
    bool active = false;
};

TextEntry entry;

void entry_draw(const char* text, int32_t n, int32_t colour) {
    gk_move(entry.x, entry.y);
    gk_colour(colour);
    gk_text(text, n);
}

int32_t char_width(char c) {
    return gk_text_width(&c, 1);
}

}  // namespace

// Both letter cases share glyphs: 'A' (65 - 32) and 'a' (97 - 64) both give 33. The final mask
// keeps even control characters inside the 64-entry tables.
int32_t text_glyph_index(uint8_t c) {
    return (c < 96 ? int32_t(c) - 32 : int32_t(c) - 64) & 63;
}

int32_t text_width(const char* text, int32_t font) {
    if (!text) return 0;
    const BuiltinFont& f = font_for(font);
    int32_t width = 0;
    // The low five bits hold the width; the added 1 matches the extra column draw_text walks for
    // each glyph.
    for (const char* p = text; *p; ++p) width += (f.widths[text_glyph_index(uint8_t(*p))] & 31) + 1;
    return width;
}

void draw_text(const char* text, int32_t x, int32_t y, int32_t flags, int32_t font,
               int32_t colour) {
    if (!text) return;
    int16_t previous_stage = render_stage;
    render_stage = RENDER_STAGE_TEXT;
    const BuiltinFont& f = font_for(font);
    int32_t total = text_width(text, font);
    // Centring wins when both horizontal flags are set. A 25-pixel string centred on 160 starts at
    // 148.
    if (flags & TEXT_CENTRE_X)
        x -= total / 2;
    else if (flags & TEXT_RIGHT)
        x -= total;
    if (flags & TEXT_CENTRE_Y)
        y -= f.height / 2;
    else if (flags & TEXT_BOTTOM)
        y -= f.height;
    const bool opaque = (flags & TEXT_OPAQUE) != 0;
    // The clip rectangle is the caller's; the back buffer's own bounds hold
    // whatever it says.
    const int32_t xmin = clip_rect.xmin < 0 ? 0 : clip_rect.xmin;
    // The clip edges are inclusive, hence the - 1 here and for the rows below.
    const int32_t xmax = clip_rect.xmax >= row_stride ? row_stride - 1 : clip_rect.xmax;
    const int32_t ymin = clip_rect.ymin < 0 ? 0 : clip_rect.ymin;
    const int32_t ymax =
        clip_rect.ymax >= SCREEN_MAX_HEIGHT ? SCREEN_MAX_HEIGHT - 1 : clip_rect.ymax;
    for (int32_t r = 0; r < f.height; ++r) {
        int32_t sy = y + r;
        if (sy > ymax) break;
        if (sy < ymin) continue;
        uint8_t* row = row_table[sy];
        if (!row) break;
        int32_t cx = x;
        for (const char* p = text; *p; ++p) {
            int32_t g = text_glyph_index(uint8_t(*p));
            int32_t w = f.widths[g] & 31;
            int32_t word = f.rows[r * 64 + g];
            // Bits run from w down to 0, which is w + 1 columns. The column advances in the loop
            // header, so clipped pixels still move the pen.
            for (int32_t bit = w; bit >= 0; --bit, ++cx) {
                if (cx < xmin || cx > xmax) continue;
                if (word & (int32_t(1) << bit))
                    row[cx] = uint8_t(colour);
                else if (opaque)
                    row[cx] = 0;
            }
        }
    }
    render_stage = previous_stage;
}

bool text_entry_accepts(char mask, uint8_t c) {
    switch (mask) {
        case '9':
            return c >= '0' && c <= '9';
        case 'A':
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        case 'X':
            return c >= 32 && c <= 126;
        default:
            return false;
    }
}

void text_entry_begin(const char* mask, int32_t x, int32_t y) {
    // Starting a new field releases the previous one's buffer, so a pointer returned for it is no
    // longer valid.
    std::free(entry.buffer);
    entry = TextEntry{};
    entry.mask = mask ? mask : "";
    entry.length = int32_t(std::strlen(entry.mask));
    // One byte beyond the mask leaves room for the terminator when every position is filled.
    entry.buffer = static_cast<char*>(std::calloc(size_t(entry.length) + 1, 1));
    if (!entry.buffer) alloc_failed("grglobal", __LINE__);
    entry.x = x;
    entry.y = y;
    entry.colour = gk_get_colour();
    // Sampled before the cursor is drawn over this spot; erasing later means redrawing in this
    // colour.
    entry.background = gk_pixel(x, y);
    entry_draw("_", 1, entry.colour);
    entry.count = 0;
    entry.active = true;
}

const char* text_entry_key(uint16_t key) {
    if (!entry.active || !entry.buffer) return nullptr;
    switch (key) {
        case 0x0E08:  // Backspace
            if (entry.count > 0) {
                // The cursor is erased at its old place before x moves back over the last
                // character.
                entry_draw("_", 1, entry.background);
                char last = entry.buffer[entry.count - 1];
                entry.x -= char_width(last);
                entry_draw(&last, 1, entry.background);
                entry_draw("_", 1, entry.colour);
                --entry.count;
            }
            return nullptr;
        case 0x1C0D:  // Enter
            entry_draw("_", 1, entry.background);
            entry.buffer[entry.count] = 0;
            entry.active = false;
            gk_colour(entry.colour);
            // The caller gets the field's own buffer, valid until text_entry_end or the next
            // text_entry_begin. Later keys return null because the field is inactive.
            return entry.buffer;
        case 0x011B:  // Esc
            entry_draw("_", 1, entry.background);
            // Enter on an empty field gives the same empty text, so the result alone doesn't tell
            // the two keys apart.
            entry.buffer[0] = 0;
            entry.active = false;
            gk_colour(entry.colour);
            return entry.buffer;
        default:
            break;
    }
    uint8_t c = uint8_t(key & 0xFF);
    // The count test comes first, so a full field ignores further characters and waits for Enter,
    // Esc or Backspace.
    if (entry.count < entry.length && text_entry_accepts(entry.mask[entry.count], c)) {
        char ch = char(c);
        entry_draw("_", 1, entry.background);
        entry_draw(&ch, 1, entry.colour);
        entry.x += char_width(ch);
        entry_draw("_", 1, entry.colour);
        entry.buffer[entry.count++] = ch;
    }
    return nullptr;
}

void text_entry_end() {
    std::free(entry.buffer);
    entry = TextEntry{};
}

bool text_entry_active() {
    return entry.active;
}
