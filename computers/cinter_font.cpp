/*
 * Loads font images into the graphics kit and draws aligned text on the screen, into a picture or
 * as a hot spot. The plain text calls all end in cinter_text, which turns column and alignment
 * into a left edge with cinter_text_start_x and passes that to draw_at. The picture and hot spot
 * forms use the same edge calculation, so the clickable area fits the drawn text. A loaded font
 * stays with its FontHandle until cinter_font_free.
 */
#include "computers/cinter_font.h"

#include <cstdlib>
#include <cstring>

#include "core/fatal.h"
#include "core/mfs.h"
#include "platform/gkit.h"

FontHandle default_font{};

namespace {

// Null counts as length 0, because cinter_text_start_x measures its text without checking it
// first.
int length_of(const char* text) {
    return text ? int(std::strlen(text)) : 0;
}

// Reads the kit's justification when made and sets it back when destroyed, so draw_at leaves the
// setting as it found it.
struct JustifyKeeper {
    int h = 0, v = 0;
    JustifyKeeper() { gk_get_justify(&h, &v); }
    ~JustifyKeeper() { gk_justify(h, v); }
};

// Takes x before y, unlike the public calls. The kit's position is moved and not put back;
// cinter_bitmap_text restores it itself.
void draw_at(int32_t x, int32_t y, const char* text) {
    const JustifyKeeper keep;
    gk_justify(-1, 1);  // left, top
    gk_move(x, y);
    gk_text(text, length_of(text));
}

}  // namespace

// The handle is cleared first, so a return of 0 leaves an empty one that select and free ignore.
// Free a handle that already holds a font before loading into it, since its old image and slot are
// overwritten here.
int32_t cinter_font_load(const char* name, int32_t library, FontHandle* font) {
    *font = FontHandle{};
    MfsEntry* entry = MfsFindEntry(library, name);
    if (!entry) frontend_fatal("Could not access font file - COGNAC10.FGF");
    const uint8_t* data = static_cast<const uint8_t*>(DerefLink(library, entry));
    // A size of 0 or less must stop here: cast to size_t, a negative one would become huge.
    if (!data || entry->size <= 0) return 0;
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(size_t(entry->size)));
    if (!copy) return 0;
    std::memcpy(copy, data, size_t(entry->size));
    // The kit keeps a pointer to the image, so the copy lives as long as the
    // font is registered.
    const int slot = gk_font_register(copy, size_t(entry->size));
    // Slot 0 means the kit did not take the font, so the copy still belongs to this function.
    if (slot == 0) {
        std::free(copy);
        return 0;
    }
    font->image = copy;
    font->slot = slot;
    return 1;
}

void cinter_font_free(FontHandle* font) {
    if (!font || !font->image) return;
    // The slot goes before the image, because the kit points into the image while the font is
    // registered.
    if (font->slot) gk_font_release(font->slot);
    std::free(font->image);
    *font = FontHandle{};
}

void cinter_font_select(const FontHandle* font) {
    if (!font) font = &default_font;
    if (font->image && font->slot) gk_font_select(font->slot);
}

// With a width of 31 and x = 100, right alignment starts at 69 and centred at 100 - 15 = 85.
// Alignment values other than 1 and 2 start at x.
int32_t cinter_text_start_x(int32_t x, int32_t alignment, const char* text) {
    const int32_t width = gk_text_width(text, length_of(text));
    if (alignment == ALIGN_RIGHT) return x - width;
    if (alignment == ALIGN_CENTRE) return x - width / 2;
    return x;
}

void cinter_text(int32_t y, int32_t x, int32_t alignment, const char* text) {
    if (!text) return;
    draw_at(cinter_text_start_x(x, alignment, text), y, text);
}

void cinter_text_left(int32_t y, int32_t x, const char* text) {
    cinter_text(y, x, 0, text);
}
void cinter_text_right(int32_t y, int32_t x, const char* text) {
    cinter_text(y, x, 1, text);
}
void cinter_text_centre(int32_t y, int32_t x, const char* text) {
    cinter_text(y, x, 2, text);
}
// The put_text forms differ from the three above only in taking the text first.
void cinter_put_text_left(const char* text, int32_t y, int32_t x) {
    cinter_text(y, x, 0, text);
}
void cinter_put_text_right(const char* text, int32_t y, int32_t x) {
    cinter_text(y, x, 1, text);
}
void cinter_put_text_centre(const char* text, int32_t y, int32_t x) {
    cinter_text(y, x, 2, text);
}

// The kit draws into the picture's own pixels through a virtual buffer, which exists only for this
// call.
void cinter_bitmap_text(BitmapObject* picture, int32_t y, int32_t x, int32_t alignment,
                        const char* text) {
    if (!picture || !picture->pixels || !text) return;
    const int vb = gk_vb_define(picture->pixels, picture->width, picture->height);
    if (vb == 0) return;
    // draw_at moves the kit's position, so it is kept here and set again at the end.
    const int cursor_x = gk_get_x(), cursor_y = gk_get_y();
    // The buffer is top row first; the picture is turned for the drawing.
    gk_reverse_rows(picture->pixels, picture->width, picture->height);
    gk_vb_open(vb);
    draw_at(cinter_text_start_x(x, alignment, text), y, text);
    gk_vb_close();
    gk_vb_release(vb);
    // Turning the rows a second time brings the picture back to its stored order.
    gk_reverse_rows(picture->pixels, picture->width, picture->height);
    gk_move(cursor_x, cursor_y);
}

// A text 40 wide and 11 high, centred on x = 320 at y = 100, starts at 300 and gets the spot 98,
// 298, 113, 342 (top, left, bottom, right). The text is drawn even when the spot cannot be added.
HotSpot* cinter_hotspot_text(HotSpot** head, int32_t y, int32_t x, int32_t alignment,
                             const char* text, int32_t id, HotSpotCallback callback) {
    if (!text) return nullptr;
    const int32_t w = gk_text_width(text, length_of(text));
    const int32_t h = gk_text_height(text, length_of(text));
    cinter_text(y, x, alignment, text);
    const int32_t s = cinter_text_start_x(x, alignment, text);
    return cinter_hotspot_add(head, y - 2, s - 2, y + h + 2, s + w + 2, id, nullptr, callback);
}

HotSpot* cinter_hotspot_text_left(int32_t y, int32_t x, const char* text, int32_t list, int32_t id,
                                  HotSpotCallback callback) {
    // The list is looked up before drawing, so a bad list number leaves no text without a spot.
    HotSpot** head = cinter_list_head(list);
    return head ? cinter_hotspot_text(head, y, x, ALIGN_LEFT, text, id, callback) : nullptr;
}
HotSpot* cinter_hotspot_text_centre(int32_t y, int32_t x, const char* text, int32_t list,
                                    int32_t id, HotSpotCallback callback) {
    HotSpot** head = cinter_list_head(list);
    return head ? cinter_hotspot_text(head, y, x, ALIGN_CENTRE, text, id, callback) : nullptr;
}
HotSpot* cinter_hotspot_text_right(int32_t y, int32_t x, const char* text, int32_t list, int32_t id,
                                   HotSpotCallback callback) {
    HotSpot** head = cinter_list_head(list);
    return head ? cinter_hotspot_text(head, y, x, ALIGN_RIGHT, text, id, callback) : nullptr;
}

int32_t cinter_role_to_colour(int32_t role) {
    switch (role) {
        case 10:
            return 252;
        case 11:
            return 250;
        case 12:
            return 251;
        case 14:
            return 253;
        default:
            return role;
    }
}

void cinter_colour_role(int32_t role) {
    gk_colour(cinter_role_to_colour(role));
}

// Rounds towards a: 10 and 15 give 12, but 15 and 10 give 13.
int32_t cinter_midpoint(int32_t a, int32_t b) {
    return a + (b - a) / 2;
}
