/*
 * Draws pixels, lines, blocks, images, PCX pictures and bitmap text into 8-bit pixel memory, and
 * passes mode, DAC and mouse calls on to the platform layer. Cursor, colour, justification, fonts
 * and virtual buffers live in one shared Kit, so a call's result depends on the calls before it.
 * Drawing asks target() for the current surface, the screen or an opened virtual buffer, and put()
 * and get() clip single pixels to it. A virtual buffer must be defined before it can be opened,
 * and a font registered and then selected before text appears.
 */
#include "platform/gkit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/input.h"
#include "platform/pcx_header.h"
#include "platform/video.h"

namespace {

enum { VB_SLOTS = 32, FONT_SLOTS = 32 };

// Pixels handed in by the caller. A null pointer marks the slot as free, which is how gk_vb_define
// finds room.
struct VirtualBuffer {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0;
};

// A registered font, pointing into the caller's bytes, which must outlive the registration. A null
// image marks the slot as free.
struct Font {
    const uint8_t* image = nullptr;
    size_t length = 0;
    int first = 0, count = 0;
    std::vector<size_t> bitmap_offset;  // per character, into image
};

struct Kit {
    int cursor_x = 0, cursor_y = 0;
    int colour = 0;
    // When set, gk_dac_write waits for the retrace before changing colours.
    bool retrace = false;
    // Each is -1, 0 or 1. Horizontally the text starts at, is centred on or ends at the cursor;
    // vertically it stands on, is centred on or hangs from the cursor row.
    int just_h = -1, just_v = -1;
    int vb_current = 0;  // 0 = the screen
    // Entry 0 stays unused here and in fonts, because handle 0 means the screen, no font or a
    // failed call.
    VirtualBuffer vb[VB_SLOTS + 1];
    Font fonts[FONT_SLOTS + 1];
    int font_current = 0;
};

Kit kit;

// The buffer drawing goes to.
struct Target {
    uint8_t* pixels;
    int width, height;
};

// Worked out anew by each drawing call, since opening a buffer or setting a mode changes the
// answer. Do not keep the result across such calls.
Target target() {
    if (kit.vb_current > 0) {
        const VirtualBuffer& v = kit.vb[kit.vb_current];
        return {v.pixels, v.width, v.height};
    }
    return {plat_video_memory(), plat_video_width(), plat_video_height()};
}

inline void put(const Target& t, int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < t.width && y < t.height) t.pixels[size_t(y) * t.width + x] = c;
}

inline int get(const Target& t, int x, int y) {
    if (x >= 0 && y >= 0 && x < t.width && y < t.height) return t.pixels[size_t(y) * t.width + x];
    return 0;
}

// Checks a font image and finds where each bitmap starts; *f is written only on success. After 8
// header bytes come 3 bytes per character (advance, bitmap width, height), then the bitmaps in the
// same order. With count 2 the bitmaps start at 8 + 2 * 3 = 14.
bool font_parse(const uint8_t* image, size_t length, Font* f) {
    if (!image || length < 8 || std::memcmp(image, "FGF1", 4) != 0) return false;
    int first = image[4], count = image[5];
    size_t dir_end = 8 + size_t(count) * 3;
    if (count == 0 || dir_end > length) return false;
    std::vector<size_t> offsets(count);
    size_t at = dir_end;
    for (int i = 0; i < count; ++i) {
        const uint8_t* d = image + 8 + i * 3;
        // Rows are padded to whole bytes: a glyph 10 wide and 12 high takes 2 * 12 = 24 bytes.
        size_t bytes = size_t(d[2]) * ((d[1] + 7) / 8);
        offsets[i] = at;
        at += bytes;
        // Checked per glyph, so a bitmap reaching past the image rejects the font and gk_text can
        // read the bits without bounds checks.
        if (at > length) return false;
    }
    f->image = image;
    f->length = length;
    f->first = first;
    f->count = count;
    f->bitmap_offset = std::move(offsets);
    return true;
}

// Gives the 3-byte directory entry of a character, or null when the font lacks it. The character
// is unsigned so that codes from 128 up do not turn negative.
const uint8_t* glyph(const Font& f, unsigned char c) {
    int i = int(c) - f.first;
    if (i < 0 || i >= f.count) return nullptr;
    return f.image + 8 + i * 3;
}

}  // namespace

// ---- Modes, screen and DAC --------------------------------------------------

int gk_mode_get() {
    return plat_video_mode_get();
}

bool gk_mode_set(int mode) {
    if (!plat_video_mode_set(mode)) return false;
    // Only after a successful change: drawing returns to the screen, and the mouse limits are set
    // again from the new size.
    kit.vb_current = 0;
    gk_mouse_init();
    return true;
}

bool gk_mode_test(int mode) {
    return plat_video_mode_test(mode);
}
int gk_max_x() {
    return plat_video_width() - 1;
}
int gk_max_y() {
    return plat_video_height() - 1;
}

// Clears the screen even while a virtual buffer is open.
void gk_clear() {
    std::memset(plat_video_memory(), 0, size_t(plat_video_width()) * plat_video_height());
}

void gk_dac_write(int first, int count, const uint8_t* rgb) {
    if (kit.retrace) plat_video_wait_retrace();
    plat_dac_write(first, count, rgb);
}

void gk_dac_read(int first, int count, uint8_t* rgb) {
    plat_dac_read(first, count, rgb);
}
void gk_retrace_wait(bool on) {
    kit.retrace = on;
}
int gk_svga_init(int chip) {
    return (chip >= 1 && chip <= 34) ? chip : 1;
}
const char* gk_svga_name(int chip) {
    return chip == 1 ? "VESA" : "SVGA";
}
int gk_video_memory_kb() {
    return PLAT_VIDEO_BANKS * PLAT_BANK_SIZE / 1024;
}
void gk_version(int* major, int* minor) {
    *major = 1;
    *minor = 0;
}

// ---- Mouse --------------------------------------------------------------------

bool gk_mouse_init() {
    plat_mouse_limits(0, 0, plat_video_width() - 1, plat_video_height() - 1);
    return true;
}

void gk_mouse_state(int* x, int* y, int* buttons) {
    plat_mouse_state(x, y, buttons);
}
void gk_mouse_show(bool visible) {
    plat_mouse_show(visible);
}
void gk_mouse_move(int x, int y) {
    plat_mouse_warp(x, y);
}
void gk_mouse_limits(int x_min, int x_max, int y_min, int y_max) {
    // The platform call takes both minimums first, unlike the x pair and y pair used here.
    plat_mouse_limits(x_min, y_min, x_max, y_max);
}
void gk_mouse_pointer(const uint16_t screen_mask[16], const uint16_t cursor_mask[16], int hot_x,
                      int hot_y) {
    plat_mouse_pointer_shape(screen_mask, cursor_mask, hot_x, hot_y);
}
void gk_mouse_pointer_bytes(const uint8_t screen_mask[256], const uint8_t cursor_mask[256],
                            int hot_x, int hot_y) {
    plat_mouse_pointer_bytes(screen_mask, cursor_mask, hot_x, hot_y);
}

// ---- Cursor, colour, pixels, shapes -------------------------------------------

void gk_move(int x, int y) {
    kit.cursor_x = x;
    kit.cursor_y = y;
}
int gk_get_x() {
    return kit.cursor_x;
}
int gk_get_y() {
    return kit.cursor_y;
}
void gk_colour(int colour) {
    kit.colour = colour & 0xFF;
}
int gk_get_colour() {
    return kit.colour;
}
int gk_pixel(int x, int y) {
    return get(target(), x, y);
}
void gk_point(int x, int y) {
    put(target(), x, y, uint8_t(kit.colour));
}

// Both corners are included and may come in either order. After clamping, a rectangle wholly off
// one side has x1 > x2 or y1 > y2, and nothing is filled; without the x test the memset length
// could go negative.
void gk_fill_rect(int x1, int x2, int y1, int y2) {
    Target t = target();
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, t.width - 1);
    y2 = std::min(y2, t.height - 1);
    for (int y = y1; y <= y2; ++y)
        if (x1 <= x2) std::memset(t.pixels + size_t(y) * t.width + x1, kit.colour, x2 - x1 + 1);
}

// Clipped pixel by pixel instead of clamped like gk_fill_rect: clamping would draw an off-surface
// edge along the border.
void gk_box(int x1, int x2, int y1, int y2) {
    Target t = target();
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    for (int x = x1; x <= x2; ++x) {
        put(t, x, y1, uint8_t(kit.colour));
        put(t, x, y2, uint8_t(kit.colour));
    }
    for (int y = y1; y <= y2; ++y) {
        put(t, x1, y, uint8_t(kit.colour));
        put(t, x2, y, uint8_t(kit.colour));
    }
}

// Steps with an integer error term, both ends included. From (0,0) to (4,2), dx is 4, dy is -2 and
// err starts at 2, giving (0,0), (1,1), (2,1), (3,2), (4,2).
void gk_line_to(int x, int y) {
    Target t = target();
    int x0 = kit.cursor_x, y0 = kit.cursor_y;
    int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        put(t, x0, y0, uint8_t(kit.colour));
        if (x0 == x && y0 == y) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    // The end becomes the new cursor, so successive calls draw a connected path.
    gk_move(x, y);
}

// ---- Images -------------------------------------------------------------------

void gk_draw_image(const uint8_t* pixels, int width, int height, bool transparent) {
    // The cursor is the bottom left pixel of the image. With transparent set, colour 0 leaves the
    // surface as it was.
    if (!pixels || width <= 0 || height <= 0) return;
    Target t = target();
    for (int r = 0; r < height; ++r) {  // stored row r is r rows above the cursor row
        int y = kit.cursor_y - r;
        const uint8_t* src = pixels + size_t(r) * width;
        for (int c = 0; c < width; ++c) {
            uint8_t p = src[c];
            if (transparent && p == 0) continue;
            put(t, kit.cursor_x + c, y, p);
        }
    }
}

// Reads in the bottom-up row order gk_draw_image expects, so the result can be drawn back at the
// same cursor. Pixels off the surface read as 0.
void gk_read_image(uint8_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return;
    Target t = target();
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            pixels[size_t(r) * width + c] = uint8_t(get(t, kit.cursor_x + c, kit.cursor_y - r));
}

// Turns a top-down image into a bottom-up one or back, in place, by swapping rows from both ends
// inwards. The middle row of an odd height stays.
void gk_reverse_rows(uint8_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 1) return;
    std::vector<uint8_t> row(width);
    for (int a = 0, b = height - 1; a < b; ++a, --b) {
        uint8_t* ra = pixels + size_t(a) * width;
        uint8_t* rb = pixels + size_t(b) * width;
        std::memcpy(row.data(), ra, width);
        std::memcpy(ra, rb, width);
        std::memcpy(rb, row.data(), width);
    }
}

// Stores rows from the top down, corners included; x 10 to 19 and y 5 to 8 need 40 bytes.
// Positions off the surface are stored as 0.
void gk_save_block(uint8_t* buffer, int x1, int x2, int y1, int y2) {
    if (!buffer || x2 < x1 || y2 < y1) return;
    Target t = target();
    size_t i = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) buffer[i++] = uint8_t(get(t, x, y));
}

// Needs the same extents as the save. The index advances for clipped pixels too, which keeps the
// rest of the block aligned.
void gk_restore_block(const uint8_t* buffer, int x1, int x2, int y1, int y2) {
    if (!buffer || x2 < x1 || y2 < y1) return;
    Target t = target();
    size_t i = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) put(t, x, y, buffer[i++]);
}

// ---- PCX pictures ----------------------------------------------------------------

int gk_pcx_extents(const uint8_t* image, size_t length, int* x_min, int* x_max, int* y_min,
                   int* y_max) {
    if (!image || length < PCX_HEADER_SIZE) return GK_PCX_NOT_PCX;
    PcxHeader h;
    pcx_header_read(&h, image);
    if (h.manufacturer != PCX_MANUFACTURER || h.encoding != PCX_RUN_LENGTH) return GK_PCX_NOT_PCX;
    int x1 = h.x_min, y1 = h.y_min, x2 = h.x_max, y2 = h.y_max;
    // The extents are inclusive, so equal values mean one pixel. The outputs are written only
    // after this check, and null ones are skipped.
    if (x2 < x1 || y2 < y1) return GK_PCX_DAMAGED;
    if (x_min) *x_min = x1;
    if (x_max) *x_max = x2;
    if (y_min) *y_min = y1;
    if (y_max) *y_max = y2;
    return GK_PCX_OK;
}

// Saves the part of the region that lies on the current target, with the DAC colours of the
// moment, so set the palette before calling.
int gk_pcx_make(int x1, int x2, int y1, int y2, const char* dos_path) {
    const Target t = target();
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, t.width - 1);
    y2 = std::min(y2, t.height - 1);
    if (!t.pixels || x1 > x2 || y1 > y2) return GK_PCX_NO_REGION;
    const int width = x2 - x1 + 1, height = y2 - y1 + 1;
    std::vector<uint8_t> pixels(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[size_t(y) * width], t.pixels + size_t(y1 + y) * t.width + x1,
                    size_t(width));
    uint8_t palette[768];
    gk_dac_read(0, 256, palette);
    const std::vector<uint8_t> image =
        pcx_encode_8bit(width, height, pixels.data(), palette, sizeof palette, x1, y1);
    return plat_write_atomic(dos_path, image.data(), image.size()) ? GK_PCX_OK
                                                                   : GK_PCX_WRITE_FAILED;
}

// Draws with the top left at the cursor, rows going down; the position in the header serves only
// to give the size. The file's palette is not loaded into the DAC.
int gk_pcx_decode(const uint8_t* image, size_t length) {
    int x1, x2, y1, y2;
    int rc = gk_pcx_extents(image, length, &x1, &x2, &y1, &y2);
    if (rc != GK_PCX_OK) return rc;
    PcxHeader h;
    pcx_header_read(&h, image);
    int bpp = h.bits_per_pixel, planes = h.planes, bytes_per_line = h.bytes_per_line;
    int width = x2 - x1 + 1, height = y2 - y1 + 1;
    bool eight_bit = (bpp == 8 && planes == 1);
    bool sixteen = (bpp == 1 && planes == 4);
    if (!eight_bit && !sixteen) return GK_PCX_UNSUPPORTED;
    // One row of one plane, before padding: 10 pixels need 10 bytes at 8 bits or 2 bytes at 1 bit.
    // Longer stored lines are fine, the surplus is ignored.
    int needed = eight_bit ? width : (width + 7) / 8;
    if (bytes_per_line < needed) return GK_PCX_DAMAGED;
    size_t line_bytes = size_t(bytes_per_line) * planes;
    size_t total = line_bytes * height;
    // The 256-colour palette (0x0C and 768 bytes) follows the picture data.
    size_t data_end = length;
    if (eight_bit && length >= 128 + 769 && image[length - 769] == 0x0C) data_end = length - 769;
    // Two encoded bytes give at most 63 pixels: extents that the data cannot
    // fill are refused before anything is allocated for them.
    if (total > (data_end - 128) / 2 * 63 + (data_end - 128) % 2) return GK_PCX_DAMAGED;

    // The whole picture is unpacked before the first pixel is drawn, so damaged data leaves the
    // target untouched.
    std::vector<uint8_t> raw(total);
    size_t in = 128, out = 0;
    while (out < total) {
        if (in >= data_end) return GK_PCX_DAMAGED;  // short file
        uint8_t b = image[in++];
        size_t run = 1;
        // Two top bits set mean a run: 0xC5 0x07 gives five bytes of 7. Other bytes stand for
        // themselves.
        if ((b & 0xC0) == 0xC0) {
            run = b & 0x3F;
            if (in >= data_end) return GK_PCX_DAMAGED;
            b = image[in++];
        }
        // Runs may cross from one line or plane into the next; only the end of the picture limits
        // them.
        if (run > total - out) return GK_PCX_DAMAGED;  // a run past the picture
        std::memset(raw.data() + out, b, run);
        out += run;
    }

    Target t = target();
    for (int r = 0; r < height; ++r) {
        const uint8_t* line = raw.data() + size_t(r) * line_bytes;
        for (int c = 0; c < width; ++c) {
            uint8_t p;
            if (eight_bit) {
                p = line[c];
            } else {
                p = 0;
                // Each plane gives one bit of the colour. Pixel 10 is mask 0x20 in byte 1 of each
                // plane's row; set in planes 0 and 2, it makes colour 5.
                for (int pl = 0; pl < 4; ++pl)
                    if (line[size_t(pl) * bytes_per_line + c / 8] & (0x80 >> (c % 8)))
                        p |= uint8_t(1 << pl);
            }
            put(t, kit.cursor_x + c, kit.cursor_y + r, p);
        }
    }
    return GK_PCX_OK;
}

// ---- Virtual buffers ------------------------------------------------------------

int gk_vb_define(uint8_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return 0;
    // Takes the lowest free slot, so a released handle can come back for another buffer. Returns 0
    // when all are taken.
    for (int h = 1; h <= VB_SLOTS; ++h)
        if (!kit.vb[h].pixels) {
            kit.vb[h] = {pixels, width, height};
            return h;
        }
    return 0;
}

// An unknown or released handle leaves the current target unchanged.
void gk_vb_open(int handle) {
    if (handle >= 1 && handle <= VB_SLOTS && kit.vb[handle].pixels) kit.vb_current = handle;
}

void gk_vb_close() {
    kit.vb_current = 0;
}

void gk_vb_release(int handle) {
    if (handle < 1 || handle > VB_SLOTS) return;
    // Drawing must leave the buffer before its slot is emptied, or target() would return null
    // pixels. The pixel memory itself is not freed.
    if (kit.vb_current == handle) kit.vb_current = 0;
    kit.vb[handle] = {};
}

// Copies to the screen whichever buffer is open. (x, y) is where the bottom left of the block
// lands: rows 0 to 9 pasted at y 50 fill 41 to 50. Source positions outside the buffer are skipped
// without shifting the rest.
void gk_vb_paste(int handle, int x1, int x2, int y1, int y2, int x, int y) {
    if (handle < 1 || handle > VB_SLOTS || !kit.vb[handle].pixels || x2 < x1 || y2 < y1) return;
    const VirtualBuffer& v = kit.vb[handle];
    Target screen{plat_video_memory(), plat_video_width(), plat_video_height()};
    int top = y - (y2 - y1);
    for (int r = y1; r <= y2; ++r)
        for (int c = x1; c <= x2; ++c) {
            if (c < 0 || r < 0 || c >= v.width || r >= v.height) continue;
            put(screen, x + (c - x1), top + (r - y1), v.pixels[size_t(r) * v.width + c]);
        }
}

// ---- Fonts and text ---------------------------------------------------------------

void gk_justify(int horizontal, int vertical) {
    kit.just_h = std::clamp(horizontal, -1, 1);
    kit.just_v = std::clamp(vertical, -1, 1);
}

void gk_get_justify(int* horizontal, int* vertical) {
    if (horizontal) *horizontal = kit.just_h;
    if (vertical) *vertical = kit.just_v;
}

int gk_font_register(const uint8_t* image, size_t length) {
    Font f;
    if (!font_parse(image, length, &f)) return 0;
    for (int s = 1; s <= FONT_SLOTS; ++s)
        if (!kit.fonts[s].image) {
            kit.fonts[s] = std::move(f);
            return s;
        }
    return 0;
}

void gk_font_release(int slot) {
    if (slot < 1 || slot > FONT_SLOTS) return;
    kit.fonts[slot] = Font{};
    // With no font current, the text calls return early instead of using an empty slot.
    if (kit.font_current == slot) kit.font_current = 0;
}

void gk_font_select(int slot) {
    if (slot >= 1 && slot <= FONT_SLOTS && kit.fonts[slot].image) kit.font_current = slot;
}

int gk_font_current() {
    return kit.font_current;
}

// Sums the advances up to length characters or the terminating zero, whichever comes first.
// Characters the font lacks add nothing, just as gk_text skips them.
int gk_text_width(const char* text, int length) {
    if (!text || kit.font_current == 0) return 0;
    const Font& f = kit.fonts[kit.font_current];
    int w = 0;
    for (int i = 0; i < length && text[i]; ++i)
        if (const uint8_t* d = glyph(f, static_cast<unsigned char>(text[i]))) w += d[0];
    return w;
}

// The tallest glyph in the text sets the height.
int gk_text_height(const char* text, int length) {
    if (!text || kit.font_current == 0) return 0;
    const Font& f = kit.fonts[kit.font_current];
    int h = 0;
    for (int i = 0; i < length && text[i]; ++i)
        if (const uint8_t* d = glyph(f, static_cast<unsigned char>(text[i])))
            h = std::max(h, int(d[2]));
    return h;
}

void gk_text(const char* text, int length) {
    if (!text || kit.font_current == 0) return;
    const Font& f = kit.fonts[kit.font_current];
    int w = gk_text_width(text, length), h = gk_text_height(text, length);
    int x = kit.cursor_x, top = kit.cursor_y;
    if (kit.just_h == 0)
        x -= w / 2;
    else if (kit.just_h == 1)
        x -= w;
    // With height 8 and the cursor at row 100, the top row is 93 for -1, 96 for 0 and 100 for 1.
    if (kit.just_v == -1)
        top -= h - 1;
    else if (kit.just_v == 0)
        top -= h / 2;
    Target t = target();
    // Glyphs share the same top row, and only set bits are drawn, so the background shows through.
    // The pen moves by the advance, which may differ from the bitmap width.
    for (int i = 0; i < length && text[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        const uint8_t* d = glyph(f, c);
        if (!d) continue;
        int gw = d[1], gh = d[2], stride = (gw + 7) / 8;
        const uint8_t* bits = f.image + f.bitmap_offset[c - f.first];
        for (int r = 0; r < gh; ++r)
            for (int col = 0; col < gw; ++col)
                if (bits[size_t(r) * stride + col / 8] & (0x80 >> (col % 8)))
                    put(t, x + col, top + r, uint8_t(kit.colour));
        x += d[0];
    }
}

void gk_reset() {
    // Forgets buffers, fonts and drawing state at once, so earlier handles and slots no longer
    // work. The video mode and the pixels stay as they are.
    kit = Kit{};
}
