// Records that live in files as fixed little-endian images and in memory as
// native structs. Each record has one table of (offset, width, field) beside
// its struct; the reader, the writer and the tests all go through the table,
// so nobody counts bytes by hand twice.
//
// Integer fields are decoded element by element (a Vec3 is three 4-byte
// elements, a Matrix34 twelve). Pointer slots read as null and are written as
// 0: the loader that owns the record rebuilds them. Byte fields are copied as
// they stand (bytes whose meaning belongs to another module).
#pragma once
#include <cstddef>
#include <cstdint>

enum class ImageKind : uint8_t { Int, Pointer, Bytes };

struct ImageField {
    uint16_t offset;  // in the image
    uint16_t width;   // bytes in the image
    uint8_t element;  // 1, 2 or 4 for Int; the image width of one pointer slot
    ImageKind kind;
    size_t member;  // offsetof the field in the struct
    const char* name;
};

// Fills the fields of record from image (which holds at least the record's
// image size).
void image_read(const ImageField* table, size_t count, void* record, const uint8_t* image);
// Writes every field of record into image.
void image_write(const ImageField* table, size_t count, const void* record, uint8_t* image);
// The sum of the widths; tests check it against the record's size and that
// the fields follow one another without gaps.
size_t image_size(const ImageField* table, size_t count);
// The field that holds the given image offset, or null.
const ImageField* image_field_at(const ImageField* table, size_t count, size_t offset);
// Reads an integer of width 1, 2 or 4 at an image offset of a record, through
// the field that holds it (also inside a byte field). Sign-extended when
// is_signed. 0 when the offset lies outside the table.
int64_t image_value(const ImageField* table, size_t count, const void* record, size_t offset,
                    int width, bool is_signed);

// Little-endian helpers for the parsers.
inline int16_t le_s16(const uint8_t* p) {
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}
inline uint16_t le_u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t le_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t le_s32(const uint8_t* p) {
    return static_cast<int32_t>(le_u32(p));
}
inline void put_le16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put_le32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Table entries. The static_asserts keep the member's native size in step
// with the image width.
#define IMAGE_INT(S, member, offset, width, element)                         \
    ImageField {                                                             \
        offset, width, element, ImageKind::Int, offsetof(S, member), #member \
    }
#define IMAGE_PTR(S, member, offset)                                   \
    ImageField {                                                       \
        offset, 4, 4, ImageKind::Pointer, offsetof(S, member), #member \
    }
#define IMAGE_BYTES(S, member, offset, width)                            \
    ImageField {                                                         \
        offset, width, 1, ImageKind::Bytes, offsetof(S, member), #member \
    }
