/*
 * Converts a PCX header between its 128-byte file image and the native struct by walking one
 * constant field table in either direction, and encodes whole 8-bit pictures. On the writing path
 * pcx_encode_8bit fills a header with pcx_header_make, lays it into the first 128 bytes of the
 * output, appends each row through pcx_encode_line and ends with the palette. The functions share
 * nothing but the table, so calls do not depend on one another.
 */
#include "platform/pcx_header.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "platform/byte_order.h"

// The image offset is given by hand while the member offset comes from offsetof, so padding in the
// struct cannot shift the file layout. palette16 gives width 48 and element 1, hence 48 single
// bytes; x_min gives 2 and 2, hence one word.
#define PCX_FIELD(m, off)                                                       \
    PcxHeaderField {                                                            \
        off, sizeof(PcxHeader::m),                                              \
            uint8_t(sizeof(std::remove_all_extents_t<decltype(PcxHeader::m)>)), \
            offsetof(PcxHeader, m), #m                                          \
    }

const PcxHeaderField pcx_header_fields[] = {
    PCX_FIELD(manufacturer, 0),   PCX_FIELD(version, 1),         PCX_FIELD(encoding, 2),
    PCX_FIELD(bits_per_pixel, 3), PCX_FIELD(x_min, 4),           PCX_FIELD(y_min, 6),
    PCX_FIELD(x_max, 8),          PCX_FIELD(y_max, 10),          PCX_FIELD(h_dpi, 12),
    PCX_FIELD(v_dpi, 14),         PCX_FIELD(palette16, 16),      PCX_FIELD(reserved, 64),
    PCX_FIELD(planes, 65),        PCX_FIELD(bytes_per_line, 66), PCX_FIELD(palette_info, 68),
    PCX_FIELD(filler, 70),
};
const size_t pcx_header_field_count = std::size(pcx_header_fields);

void pcx_header_read(PcxHeader* header, const uint8_t* image) {
    uint8_t* base = reinterpret_cast<uint8_t*>(header);
    for (const PcxHeaderField& f : pcx_header_fields)
        for (int k = 0; k < f.width / f.element; ++k) {
            const uint8_t* from = image + f.offset + k * f.element;
            uint8_t* to = base + f.member + k * f.element;
            // Words pass through a local and memcpy because the struct is addressed as raw bytes
            // here; the byte-order helper handles the image side.
            if (f.element == 2) {
                const uint16_t v = le_u16(from);
                std::memcpy(to, &v, 2);
            } else {
                *to = le_u8(from);
            }
        }
}

void pcx_header_write(const PcxHeader& header, uint8_t* image) {
    const uint8_t* base = reinterpret_cast<const uint8_t*>(&header);
    for (const PcxHeaderField& f : pcx_header_fields)
        for (int k = 0; k < f.width / f.element; ++k) {
            const uint8_t* from = base + f.member + k * f.element;
            uint8_t* to = image + f.offset + k * f.element;
            if (f.element == 2) {
                uint16_t v;
                std::memcpy(&v, from, 2);
                put_le16(to, v);
            } else {
                put_le8(to, *from);
            }
        }
}

PcxHeader pcx_header_make(int width, int height, int bits_per_pixel, int planes, int bytes_per_line,
                          int x_min, int y_min) {
    PcxHeader h{};
    h.manufacturer = PCX_MANUFACTURER;
    h.version = 5;
    h.encoding = PCX_RUN_LENGTH;
    h.bits_per_pixel = uint8_t(bits_per_pixel);
    h.x_min = uint16_t(x_min);
    h.y_min = uint16_t(y_min);
    // The extents are inclusive: width 320 from x_min 10 gives x_max 329.
    h.x_max = uint16_t(x_min + width - 1);
    h.y_max = uint16_t(y_min + height - 1);
    h.h_dpi = h.v_dpi = 72;
    h.planes = uint8_t(planes);
    h.bytes_per_line = uint16_t(bytes_per_line);
    h.palette_info = 1;
    return h;
}

void pcx_encode_line(std::vector<uint8_t>& out, const uint8_t* line, int length) {
    for (int i = 0; i < length;) {
        // A count has six bits, so a run stops at 63: seventy bytes of 5 become FF 05 C7 05.
        int run = 1;
        while (i + run < length && run < 63 && line[i + run] == line[i]) ++run;
        // A lone byte with both top bits set would read back as a count, so it gets a run of one:
        // C5 is stored as C1 C5, while 05 stays 05.
        if (run > 1 || (line[i] & 0xC0) == 0xC0) out.push_back(uint8_t(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
}

std::vector<uint8_t> pcx_encode_8bit(int width, int height, const uint8_t* pixels,
                                     const uint8_t* palette, size_t palette_bytes, int x_min,
                                     int y_min) {
    // Rows are padded to an even length: width 5 gives 6. The copy below touches only width bytes,
    // so the pad byte stays zero in every row.
    const int bpl = width + (width & 1);
    std::vector<uint8_t> out(PCX_HEADER_SIZE);
    pcx_header_write(pcx_header_make(width, height, 8, 1, bpl, x_min, y_min), out.data());
    std::vector<uint8_t> line(size_t(bpl), 0);
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels + size_t(y) * width, width, line.begin());
        pcx_encode_line(out, line.data(), bpl);
    }
    // This marker announces the 256-colour palette, which is always 768 bytes long, however few
    // the caller supplied.
    out.push_back(0x0C);
    for (size_t i = 0; i < 768; ++i)
        out.push_back(uint8_t((i < palette_bytes ? palette[i] : 0) << 2));
    return out;
}
