/*
 * Moves values between native records and their little-endian images by walking a field table, one
 * entry at a time. image_read and image_write mirror each other: the table entry gives the place
 * in the image and the place in the struct, and the kind decides how the bytes cross. image_value
 * builds on the writer, so a single value is seen exactly as the image would hold it. No state is
 * kept between calls, and the image length is not checked here, so the caller's buffer has to
 * cover each field of the table.
 */
#include "world/record_image.h"

#include <cstring>

namespace {

// Widths other than 1 and 2 read four bytes. The result is zero-extended; image_value applies the
// sign afterwards.
uint32_t read_element(const uint8_t* p, int width) {
    switch (width) {
        case 1:
            return p[0];
        case 2:
            return le_u16(p);
        default:
            return le_u32(p);
    }
}

void write_element(uint8_t* p, int width, uint32_t v) {
    switch (width) {
        case 1:
            p[0] = static_cast<uint8_t>(v);
            break;
        case 2:
            put_le16(p, static_cast<uint16_t>(v));
            break;
        default:
            put_le32(p, v);
            break;
    }
}

}  // namespace

void image_read(const ImageField* table, size_t count, void* record, const uint8_t* image) {
    uint8_t* base = static_cast<uint8_t*>(record);
    for (size_t i = 0; i < count; ++i) {
        const ImageField& f = table[i];
        uint8_t* member = base + f.member;
        switch (f.kind) {
            case ImageKind::Int:
                // The width has to be a multiple of the element, since the division drops a
                // remainder. Width 12 with element 4 gives three passes, at +0, +4 and +8 on both
                // sides.
                for (int k = 0; k < f.width / f.element; ++k) {
                    uint32_t v = read_element(image + f.offset + k * f.element, f.element);
                    // The native element has the image element's width.
                    if (f.element == 1) {
                        uint8_t b = static_cast<uint8_t>(v);
                        std::memcpy(member + k, &b, 1);
                    } else if (f.element == 2) {
                        uint16_t h = static_cast<uint16_t>(v);
                        std::memcpy(member + 2 * k, &h, 2);
                    } else {
                        std::memcpy(member + 4 * k, &v, 4);
                    }
                }
                break;
            case ImageKind::Pointer: {
                // Clears a whole native pointer, which may be wider than the image's slot, so
                // f.width must not be used as the size here.
                void* null = nullptr;
                std::memcpy(member, &null, sizeof null);
                break;
            }
            case ImageKind::Bytes:
                std::memcpy(member, image + f.offset, f.width);
                break;
        }
    }
}

void image_write(const ImageField* table, size_t count, const void* record, uint8_t* image) {
    const uint8_t* base = static_cast<const uint8_t*>(record);
    for (size_t i = 0; i < count; ++i) {
        const ImageField& f = table[i];
        const uint8_t* member = base + f.member;
        switch (f.kind) {
            case ImageKind::Int:
                for (int k = 0; k < f.width / f.element; ++k) {
                    uint32_t v = 0;
                    if (f.element == 1) {
                        v = member[k];
                    } else if (f.element == 2) {
                        uint16_t h;
                        std::memcpy(&h, member + 2 * k, 2);
                        v = h;
                    } else {
                        std::memcpy(&v, member + 4 * k, 4);
                    }
                    write_element(image + f.offset + k * f.element, f.element, v);
                }
                break;
            case ImageKind::Pointer:
                std::memset(image + f.offset, 0, f.width);
                break;
            case ImageKind::Bytes:
                std::memcpy(image + f.offset, member, f.width);
                break;
        }
    }
}

size_t image_size(const ImageField* table, size_t count) {
    size_t total = 0;
    for (size_t i = 0; i < count; ++i) total += table[i].width;
    return total;
}

const ImageField* image_field_at(const ImageField* table, size_t count, size_t offset) {
    for (size_t i = 0; i < count; ++i) {
        // The end is exclusive: offset 20 with width 4 holds 20 to 23. The first match in table
        // order is returned.
        if (offset >= table[i].offset && offset < size_t(table[i].offset) + table[i].width)
            return &table[i];
    }
    return nullptr;
}

int64_t image_value(const ImageField* table, size_t count, const void* record, size_t offset,
                    int width, bool is_signed) {
    // Gather the bytes as the image would hold them, field by field, so a
    // value may also straddle two fields.
    uint8_t bytes[4] = {0, 0, 0, 0};
    uint8_t field_image[64];
    for (int k = 0; k < width && k < 4; ++k) {
        const ImageField* f = image_field_at(table, count, offset + k);
        if (!f) return 0;
        // A field too wide for the scratch buffer also yields 0, so a caller can't tell that from
        // a stored 0.
        if (f->width > sizeof field_image) return 0;
        // Moves a copy of the entry to offset 0, so the writer fills the scratch buffer from its
        // start.
        ImageField at_zero = *f;
        at_zero.offset = 0;
        image_write(&at_zero, 1, record, field_image);
        // For a field at 20, offset 22 and k = 1 pick scratch byte 22 + 1 - 20 = 3.
        bytes[k] = field_image[offset + k - f->offset];
    }
    uint32_t v = read_element(bytes, width);
    if (!is_signed) return v;
    // A byte 0xFF comes back as -1 here, and as 255 when is_signed is false.
    if (width == 1) return static_cast<int8_t>(v);
    if (width == 2) return static_cast<int16_t>(v);
    return static_cast<int32_t>(v);
}
