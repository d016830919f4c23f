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
#include <iterator>
#include <type_traits>

#include "core/vector.h"
#include "platform/byte_order.h"

enum class ImageKind : uint8_t { Int, Pointer, Bytes, Record };

struct ImageRecord;

struct ImageField {
    uint16_t offset;  // in the image
    uint16_t width;   // bytes in the image
    uint8_t element;  // 1, 2 or 4 for Int; the image width of one pointer slot
    ImageKind kind;
    size_t member;  // where the field lies in the struct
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
// The image offset of the row that maps the struct member at `member`, for
// readers that look at a field of an image in place. Meant for constant
// tables at compile time, where a member without a row does not compile.
void image_no_row_for_member();
constexpr uint16_t image_offset_of(const ImageField* table, size_t count, size_t member) {
    for (size_t i = 0; i < count; ++i)
        if (table[i].member == member) return table[i].offset;
    image_no_row_for_member();
    return 0;
}
// Reads an integer of width 1, 2 or 4 at an image offset of a record, through
// the field that holds it (also inside a byte field or an embedded record).
// Sign-extended when is_signed. 0 when the offset lies outside the table.
int64_t image_value(const ImageField* table, size_t count, const void* record, size_t offset,
                    int width, bool is_signed);

namespace record_image_detail {

// The integer element a member is made of: itself for integers and enums,
// int32_t for the vectors and matrices.
template <class E>
struct element {
    using type = E;
};
template <>
struct element<Vec3> {
    using type = int32_t;
};
template <>
struct element<Matrix34> {
    using type = int32_t;
};

template <class E>
constexpr ImageField field_of(size_t offset, size_t total, size_t member, const char* name) {
    using T = typename element<E>::type;
    static_assert(sizeof(E) % sizeof(T) == 0);
    const size_t n = total / sizeof(E);
    if constexpr (std::is_pointer_v<T>) {
        return ImageField{static_cast<uint16_t>(offset),
                          static_cast<uint16_t>(4 * n),
                          4,
                          ImageKind::Pointer,
                          member,
                          name,
                          sizeof(E)};
    } else if constexpr (std::is_same_v<T, char>) {
        return ImageField{static_cast<uint16_t>(offset),
                          static_cast<uint16_t>(total),
                          1,
                          ImageKind::Bytes,
                          member,
                          name};
    } else {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>,
                      "an embedded record needs IMAGE_RECORD");
        static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4);
        return ImageField{static_cast<uint16_t>(offset),
                          static_cast<uint16_t>(total),
                          static_cast<uint8_t>(sizeof(T)),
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

// One value-initialised record per type, to measure members on.
template <class S>
const S& probe() {
    static const S record{};
    return record;
}
// Where a member lies in a record that extends another by inheritance (not
// standard-layout, so offsetof does not apply): measured on a real object
// through a pointer to the member.
template <class S, class C, class M>
size_t member_offset(M C::*member) {
    const S& s = probe<S>();
    return static_cast<size_t>(reinterpret_cast<const unsigned char*>(&(s.*member)) -
                               reinterpret_cast<const unsigned char*>(&s));
}
template <class S>
struct tag {
    using type = S;
};

}  // namespace record_image_detail

// The offset of member m in struct S: offsetof (at compile time) for
// standard-layout records, measured for records built by inheritance.
#define IMAGE_MEMBER_OFFSET(S, m)                                  \
    ([](auto t) -> size_t {                                        \
        using R = typename decltype(t)::type;                      \
        if constexpr (std::is_standard_layout_v<R>)                \
            return offsetof(R, m);                                 \
        else                                                       \
            return ::record_image_detail::member_offset<R>(&R::m); \
    }(::record_image_detail::tag<S>{}))

// One field of struct S at an image offset, its kind and width taken from
// the member's type: an integer or an array of integers (the image element
// has the native width), a vector or matrix (4-byte elements), a char array
// copied as bytes, or one or more pointer slots of 4 bytes each.
#define IMAGE_FIELD(S, m, off)                                                  \
    ::record_image_detail::field_of<std::remove_all_extents_t<decltype(S::m)>>( \
        off, sizeof(S::m), IMAGE_MEMBER_OFFSET(S, m), #m)
// An embedded record (or an array of them) laid out by `layout`, whose image
// size is given as a constant so the table can be built at compile time.
#define IMAGE_RECORD(S, m, off, layout, size)                                    \
    ::record_image_detail::record_of<std::remove_all_extents_t<decltype(S::m)>>( \
        off, sizeof(S::m), IMAGE_MEMBER_OFFSET(S, m), #m, &layout, size)
// The image offset of member m of S in a constant table.
#define IMAGE_OFFSET(table, S, m) image_offset_of(table, std::size(table), offsetof(S, m))
// A record's layout from its table of fields.
#define IMAGE_LAYOUT(var, name, image_size, fields) \
    const ImageRecord var = {name, fields, std::size(fields), image_size}
