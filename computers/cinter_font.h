// Fonts and text of the computer screens: .fgf fonts loaded from the
// resource libraries, text left, right or centred on a column (on the
// screen or into a picture), texts that are hot spots, and colour roles.
//
// Every text is placed by its top row; alignment 0 starts it at x, 1 ends it
// at x, 2 centres it on x.
#pragma once
#include <cstdint>

#include "computers/cinter_hotspot.h"

struct FontHandle {
    uint8_t* image;  // a private copy of the whole file
    int32_t slot;    // the kit's font slot, 1..32; 0 = not registered
};

enum : int32_t { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTRE = 2 };

// "small11.fgf", loaded while the interface is open.
extern FontHandle default_font;

// 1, or 0 when the copy cannot be made or the kit refuses the font (no free
// slot, a bad image). A missing file ends the program with "Could not access
// font file - COGNAC10.FGF", whatever the name.
int32_t cinter_font_load(const char* name, int32_t library, FontHandle* font);
void cinter_font_free(FontHandle* font);
// Null selects default_font; an empty handle changes nothing.
void cinter_font_select(const FontHandle* font);

void cinter_text(int32_t y, int32_t x, int32_t alignment, const char* text);
void cinter_text_left(int32_t y, int32_t x, const char* text);
void cinter_text_right(int32_t y, int32_t x, const char* text);
void cinter_text_centre(int32_t y, int32_t x, const char* text);
void cinter_put_text_left(const char* text, int32_t y, int32_t x);
void cinter_put_text_right(const char* text, int32_t y, int32_t x);
void cinter_put_text_centre(const char* text, int32_t y, int32_t x);
int32_t cinter_text_start_x(int32_t x, int32_t alignment, const char* text);
// Draws into the picture (picture coordinates); nothing when the kit has no
// virtual buffer free.
void cinter_bitmap_text(BitmapObject* picture, int32_t y, int32_t x, int32_t alignment,
                        const char* text);
// Draws the text and adds a spot around it with a margin of 2.
HotSpot* cinter_hotspot_text(HotSpot** head, int32_t y, int32_t x, int32_t alignment,
                             const char* text, int32_t id, HotSpotCallback callback);
HotSpot* cinter_hotspot_text_left(int32_t y, int32_t x, const char* text, int32_t list, int32_t id,
                                  HotSpotCallback callback);
HotSpot* cinter_hotspot_text_centre(int32_t y, int32_t x, const char* text, int32_t list,
                                    int32_t id, HotSpotCallback callback);
HotSpot* cinter_hotspot_text_right(int32_t y, int32_t x, const char* text, int32_t list, int32_t id,
                                   HotSpotCallback callback);

// Roles 10, 11, 12 and 14 stand for 252, 250, 251 and 253; other values are
// colours.
int32_t cinter_role_to_colour(int32_t role);
void cinter_colour_role(int32_t role);
int32_t cinter_midpoint(int32_t a, int32_t b);
