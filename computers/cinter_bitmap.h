// Pictures of the computer screens: the in-memory picture record, PCX
// pictures from the resource libraries, screen captures, whole and partial
// drawing (opaque or with colour 0 transparent), copies between pictures and
// recolouring.
//
// Every operation takes the row before the column. Pixels are stored bottom
// row first (the graphics kit's image layout), so drawing and capturing are
// single kit calls:
//
//     BitmapObject pic{};
//     cinter_bitmap_load_pcx(lib_frontend, "panel.pcx", &pic, palette);
//     cinter_bitmap_blit(&pic, 40, 100, 1);  // top row 40, left column 100
//     cinter_bitmap_free(&pic);
#pragma once
#include <cstdint>

struct BitmapObject {
    int32_t height;
    int32_t width;
    int32_t key_colour;  // outside the shape when the picture is a hot-spot mask
    uint8_t* pixels;     // height x width, bottom row first; null when empty
};

// The full-screen picture of the current screen.
extern BitmapObject screen_background;
// The arrow buttons: arrow k (0..3) in state 0 or 1.
extern BitmapObject arrow_bitmaps[4][2];

// With a source: a copy of it; without: a zero-filled height x width picture.
// Sizes that are not positive or too large give an empty picture.
void cinter_bitmap_create(BitmapObject* destination, const BitmapObject* source, int32_t height,
                          int32_t width);
void cinter_bitmap_free(BitmapObject* picture);
// Loads a PCX picture of a library (the program ends with "Could not find
// %s" when the name is missing). A picture that cannot be decoded stays
// empty. With a palette buffer, the picture's palette as DAC values.
void cinter_bitmap_load_pcx(int32_t library, const char* name, BitmapObject* picture,
                            uint8_t* palette);
// The palette of a PCX file image as DAC values: 48 (16 colours) or 768
// (256 colours) written; for other pictures the bits-per-pixel product, and
// 0 for a file too short to hold its palette; nothing written then.
int32_t cinter_pcx_palette(const uint8_t* image, int32_t length, uint8_t* palette);
// Reads the screen rectangle into the picture. Buffer size 0 allocates;
// otherwise the picture's pixels are reused and must hold height x width.
// 1, or 0 (the picture unchanged) when refused.
int32_t cinter_bitmap_capture(BitmapObject* picture, int32_t y, int32_t x, int32_t height,
                              int32_t width, int32_t buffer_size);
void cinter_bitmap_blit(const BitmapObject* picture, int32_t y, int32_t x, int32_t transparent);
void cinter_bitmap_blit_part(const BitmapObject* picture, int32_t source_row, int32_t source_column,
                             int32_t rows, int32_t columns, int32_t y, int32_t x,
                             int32_t transparent);
void cinter_bitmap_copy(BitmapObject* destination, const BitmapObject* source, int32_t source_row,
                        int32_t source_column, int32_t rows, int32_t columns,
                        int32_t destination_row, int32_t destination_column, int32_t transparent);
// 1, or 0 when the new picture cannot be made (the destination is empty).
int32_t cinter_bitmap_crop(const BitmapObject* source, BitmapObject* destination, int32_t row,
                           int32_t column, int32_t height, int32_t width);
void cinter_bitmap_recolour_copy(BitmapObject* destination, const BitmapObject* source,
                                 int32_t destination_row, int32_t destination_column,
                                 int32_t from_colour, int32_t to_colour, int32_t transparent);
void cinter_bitmap_blit_recoloured(const BitmapObject* picture, int32_t y, int32_t x,
                                   int32_t from_colour, int32_t to_colour, int32_t transparent);

void cinter_move_to(int32_t y, int32_t x);
void cinter_mouse_hide();
void cinter_mouse_show();
