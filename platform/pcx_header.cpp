#include "platform/pcx_header.h"

#include <cstring>
#include <iterator>
#include <type_traits>

#include "platform/byte_order.h"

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
