/*
 * Converts records between little-endian images and native structs by walking the record's field
 * table. image_read and image_write go row by row and call themselves for embedded records.
 * image_value works from the other end: it finds the row that covers an image offset and builds
 * just the bytes the image would hold there. Nothing here keeps state or checks buffer sizes, so
 * the caller provides an image and a record as large as the table describes.
 */
#include "core/record_image.h"

#include <cstdlib>
#include <cstring>

namespace {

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

// The native value of element k of an integer field.
uint32_t native_element(const uint8_t* member, int element, int k) {
    if (element == 1) return member[k];
    if (element == 2) {
        uint16_t h;
        // member is a plain byte address, so the value is copied out instead of being read through
        // a wider pointer.
        std::memcpy(&h, member + 2 * k, 2);
        return h;
    }
    uint32_t v;
    std::memcpy(&v, member + 4 * k, 4);
    return v;
}

size_t pointer_stride(const ImageField& f) {
    return f.stride ? f.stride : sizeof(void*);
}

// The byte an image of the record would hold at offset; false outside the
// table.
bool image_byte(const ImageField* table, size_t count, const void* record, size_t offset,
                uint8_t* out) {
    const ImageField* f = image_field_at(table, count, offset);
    if (!f) return false;
    const uint8_t* member = static_cast<const uint8_t*>(record) + f->member;
    const size_t at = offset - f->offset;
    switch (f->kind) {
        case ImageKind::Int: {
            // With 4-byte elements, at = 6 picks element 1 here and byte 2 of it below.
            const uint32_t v =
                native_element(member, f->element, static_cast<int>(at / f->element));
            uint8_t bytes[4];
            put_le32(bytes, v);
            *out = bytes[at % f->element];
            return true;
        }
        // Agrees with image_write, which stores pointer slots as 0 whatever they hold in memory.
        case ImageKind::Pointer:
            *out = 0;
            return true;
        case ImageKind::Bytes:
            *out = member[at];
            return true;
        case ImageKind::Record:
            // The quotient picks the array item and the remainder the offset inside its image.
            // Memory steps by the native stride, which may differ from the image size.
            return image_byte(f->sub->fields, f->sub->count,
                              member + (at / f->sub->size) * f->stride, at % f->sub->size, out);
    }
    return false;
}

}  // namespace

// Struct members without a row keep their values, but each mapped pointer is overwritten with
// null, so reading over a live record drops what it pointed to.
void image_read(const ImageField* table, size_t count, void* record, const uint8_t* image) {
    uint8_t* base = static_cast<uint8_t*>(record);
    for (size_t i = 0; i < count; ++i) {
        const ImageField& f = table[i];
        uint8_t* member = base + f.member;
        switch (f.kind) {
            case ImageKind::Int:
                // width counts image bytes: 12 bytes of 4-byte elements make three rounds.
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
                void* null = nullptr;
                // The image slots are 4 bytes each, while memory advances by the native stride; a
                // width of 8 clears two whole native pointers.
                for (int k = 0; k < f.width / f.element; ++k)
                    std::memcpy(member + k * pointer_stride(f), &null, sizeof null);
                break;
            }
            case ImageKind::Bytes:
                std::memcpy(member, image + f.offset, f.width);
                break;
            case ImageKind::Record:
                for (uint32_t k = 0; k < f.width / f.sub->size; ++k)
                    image_read(*f.sub, member + k * f.stride, image + f.offset + k * f.sub->size);
                break;
        }
    }
}

// Image bytes that no row covers are left as they were, so a caller who needs them defined must
// set them first.
void image_write(const ImageField* table, size_t count, const void* record, uint8_t* image) {
    const uint8_t* base = static_cast<const uint8_t*>(record);
    for (size_t i = 0; i < count; ++i) {
        const ImageField& f = table[i];
        const uint8_t* member = base + f.member;
        switch (f.kind) {
            case ImageKind::Int:
                for (int k = 0; k < f.width / f.element; ++k)
                    write_element(image + f.offset + k * f.element, f.element,
                                  native_element(member, f.element, k));
                break;
            case ImageKind::Pointer:
                std::memset(image + f.offset, 0, f.width);
                break;
            case ImageKind::Bytes:
                std::memcpy(image + f.offset, member, f.width);
                break;
            case ImageKind::Record:
                for (uint32_t k = 0; k < f.width / f.sub->size; ++k)
                    image_write(*f.sub, member + k * f.stride, image + f.offset + k * f.sub->size);
                break;
        }
    }
}

// Gaps between rows are not counted, so this equals the image's extent only when the rows follow
// one another.
size_t image_size(const ImageField* table, size_t count) {
    size_t total = 0;
    for (size_t i = 0; i < count; ++i) total += table[i].width;
    return total;
}

const ImageField* image_field_at(const ImageField* table, size_t count, size_t offset) {
    for (size_t i = 0; i < count; ++i) {
        // The end is exclusive: a row at 4 with width 2 holds offsets 4 and 5, and 6 belongs to
        // the next row.
        if (offset >= table[i].offset && offset < size_t(table[i].offset) + table[i].width)
            return &table[i];
    }
    return nullptr;
}

// A returned 0 can be a stored zero or an offset outside the table; a caller who must tell them
// apart asks image_field_at.
int64_t image_value(const ImageField* table, size_t count, const void* record, size_t offset,
                    int width, bool is_signed) {
    // Gather the bytes as the image would hold them, so a value may also
    // straddle two fields.
    uint8_t bytes[4] = {0, 0, 0, 0};
    for (int k = 0; k < width && k < 4; ++k)
        if (!image_byte(table, count, record, offset + k, &bytes[k])) return 0;
    uint32_t v = read_element(bytes, width);
    // The 64-bit result keeps an unsigned 0xFFFFFFFF positive; at width 2, 0xFFFF gives 65535 here
    // and -1 through the signed path.
    if (!is_signed) return v;
    if (width == 1) return static_cast<int8_t>(v);
    if (width == 2) return static_cast<int16_t>(v);
    return static_cast<int32_t>(v);
}

// Not constexpr, so a constant evaluation of image_offset_of that gets here fails to compile; at
// run time it ends the program.
void image_no_row_for_member() {
    std::abort();
}
