// Records that live in files as fixed little-endian images and in memory as
// native structs. Each record has one table of (offset, width, field) beside
// its struct; the reader, the writer and the tests all go through the table,
// so nobody counts bytes by hand twice.
//
// Integer fields are decoded element by element (a Vec3 is three 4-byte
// elements, a Matrix34 twelve). Pointer slots (one or an array of them) read
// as null and are written as 0: the loader that owns the record rebuilds
// them. Byte fields are copied as they stand (bytes whose meaning belongs to
// another module). A record field embeds another record (or an array of
// them) laid out by that record's own table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

enum class ImageKind : uint8_t { Int, Pointer, Bytes, Record };

struct ImageRecord;

struct ImageField {
    uint16_t offset;  // in the image
    uint16_t width;   // bytes in the image
    uint8_t element;  // 1, 2 or 4 for Int; the image width of one pointer slot
    ImageKind kind;
    size_t member;  // offsetof the field in the struct
    const char* name;
    // Bytes between elements in memory for pointer arrays (0: one native
    // pointer each) and for record arrays.
    uint32_t stride = 0;
    const ImageRecord* sub = nullptr;  // the layout of an embedded record
};

// A whole record: its table and its image size.
struct ImageRecord {
    const char* name;
    const ImageField* fields;
    size_t count;
    uint32_t size;  // bytes of the image
};

// Fills the fields of record from image (which holds at least the record's
// image size).
void image_read(const ImageField* table, size_t count, void* record, const uint8_t* image);
// Writes every field of record into image.
void image_write(const ImageField* table, size_t count, const void* record, uint8_t* image);
inline void image_read(const ImageRecord& layout, void* record, const uint8_t* image) {
    image_read(layout.fields, layout.count, record, image);
}
inline void image_write(const ImageRecord& layout, const void* record, uint8_t* image) {
    image_write(layout.fields, layout.count, record, image);
}
// The sum of the widths; tests check it against the record's size and that
// the fields follow one another without gaps.
size_t image_size(const ImageField* table, size_t count);
// The field that holds the given image offset, or null.
const ImageField* image_field_at(const ImageField* table, size_t count, size_t offset);
// Reads an integer of width 1, 2 or 4 at an image offset of a record, through
// the field that holds it (also inside a byte field or an embedded record).
// Sign-extended when is_signed. 0 when the offset lies outside the table.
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

namespace record_image_detail {
template <class E>
constexpr ImageField field_of(size_t offset, size_t total, size_t member, const char* name) {
    const size_t n = total / sizeof(E);
    if constexpr (std::is_pointer_v<E>) {
        return ImageField{static_cast<uint16_t>(offset),
                          static_cast<uint16_t>(4 * n),
                          4,
                          ImageKind::Pointer,
                          member,
                          name,
                          sizeof(E)};
    } else if constexpr (std::is_same_v<E, char>) {
        return ImageField{static_cast<uint16_t>(offset),
                          static_cast<uint16_t>(total),
                          1,
                          ImageKind::Bytes,
                          member,
                          name};
    } else {
        static_assert(std::is_integral_v<E> || std::is_enum_v<E>,
                      "an embedded record needs IMAGE_RECORD");
        static_assert(sizeof(E) == 1 || sizeof(E) == 2 || sizeof(E) == 4);
        return ImageField{static_cast<uint16_t>(offset),
                          static_cast<uint16_t>(total),
                          static_cast<uint8_t>(sizeof(E)),
                          ImageKind::Int,
                          member,
                          name};
    }
}
template <class E>
constexpr ImageField record_of(size_t offset, size_t total, size_t member, const char* name,
                               const ImageRecord* sub, uint32_t sub_size) {
    return ImageField{static_cast<uint16_t>(offset),
                      static_cast<uint16_t>(total / sizeof(E) * sub_size),
                      1,
                      ImageKind::Record,
                      member,
                      name,
                      sizeof(E),
                      sub};
}
}  // namespace record_image_detail

// One field of struct S at an image offset, its kind and width taken from
// the member's type: an integer or an array of integers (the image element
// has the native width), a char array copied as bytes, or one or more
// pointer slots of 4 bytes each.
#define IMAGE_FIELD(S, m, off)                                                                    \
    ::record_image_detail::field_of<std::remove_all_extents_t<decltype(S::m)>>(off, sizeof(S::m), \
                                                                               offsetof(S, m), #m)
// An embedded record (or an array of them) laid out by `layout`, whose image
// size is given as a constant so the table can be built at compile time.
#define IMAGE_RECORD(S, m, off, layout, size)                                    \
    ::record_image_detail::record_of<std::remove_all_extents_t<decltype(S::m)>>( \
        off, sizeof(S::m), offsetof(S, m), #m, &layout, size)
