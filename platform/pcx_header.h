// The 128-byte header of a PCX picture, as one table shared by the graphics
// kit's reader and the data builder's writer. It lives beside its reader in
// platform/, which cannot use the game's record-image serializer; the table
// has the same shape (offset, width, element, member) and the layout test
// walks it with the others.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t PCX_HEADER_SIZE = 128;
constexpr uint8_t PCX_MANUFACTURER = 0x0A;
constexpr uint8_t PCX_RUN_LENGTH = 1;

struct PcxHeader {
    uint8_t manufacturer;  // PCX_MANUFACTURER
    uint8_t version;
    uint8_t encoding;  // PCX_RUN_LENGTH
    uint8_t bits_per_pixel;
    uint16_t x_min, y_min, x_max, y_max;  // inclusive extents
    uint16_t h_dpi, v_dpi;
    uint8_t palette16[48];  // the 16-colour palette, 8 bits a component
    uint8_t reserved;
    uint8_t planes;
    uint16_t bytes_per_line;  // of one plane
    uint16_t palette_info;
    uint8_t filler[58];
};

struct PcxHeaderField {
    uint16_t offset;  // in the image
    uint16_t width;   // bytes in the image
    uint8_t element;  // 1 or 2: the width of one element, native and in the image
    size_t member;    // where the field lies in PcxHeader
    const char* name;
};
extern const PcxHeaderField pcx_header_fields[];
extern const size_t pcx_header_field_count;

// image holds at least PCX_HEADER_SIZE bytes.
void pcx_header_read(PcxHeader* header, const uint8_t* image);
void pcx_header_write(const PcxHeader& header, uint8_t* image);

// The encoder, shared by the graphics kit's picture writer and the data
// builder. A header for a picture of width x height from (x_min, y_min).
PcxHeader pcx_header_make(int width, int height, int bits_per_pixel, int planes, int bytes_per_line,
                          int x_min, int y_min);
// Appends one run-length encoded scan line; runs never cross its end.
void pcx_encode_line(std::vector<uint8_t>& out, const uint8_t* line, int length);
// A whole 8-bit single-plane picture: pixels width x height, top row first;
// palette 6-bit DAC triples (palette_bytes of them, the rest 0), stored x 4.
std::vector<uint8_t> pcx_encode_8bit(int width, int height, const uint8_t* pixels,
                                     const uint8_t* palette, size_t palette_bytes, int x_min,
                                     int y_min);
