// Byte layouts of the records the game stores raw (the PLAYER image and the
// component and craft records inside it). Each record has one table of
// (offset, width, field) beside its struct; the reader, the writer and the
// tests all go through the table, so nobody counts bytes by hand twice.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

enum class FieldKind : uint8_t { I8, U8, I16, U16, I32, U32, Bytes, Pointer, Record };

struct RecordLayout;

struct FieldDesc {
    uint32_t offset;  // of the first element in the image
    uint32_t width;   // bytes of one element in the image
    uint32_t count;   // number of elements
    FieldKind kind;
    size_t member;            // offset of the member in the struct
    size_t stride;            // bytes between elements in memory
    const RecordLayout* sub;  // layout of an embedded record
    const char* name;
};

struct RecordLayout {
    const char* name;
    uint32_t size;  // bytes of the image
    const FieldDesc* fields;
    size_t field_count;
};

// Writes obj into out (layout.size bytes). Pointer slots are written as 0.
void layout_write(const RecordLayout& layout, const void* obj, uint8_t* out);
// Reads an image into obj. Pointer slots are set to null: what a file stores
// there means nothing, and the owner rebuilds them after the load.
void layout_read(const RecordLayout& layout, void* obj, const uint8_t* in);

namespace record_layout_detail {
template <class E>
constexpr FieldKind kind_of() {
    if constexpr (std::is_pointer_v<E>)
        return FieldKind::Pointer;
    else if constexpr (std::is_same_v<E, char>)
        return FieldKind::Bytes;
    else if constexpr (std::is_same_v<E, int8_t>)
        return FieldKind::I8;
    else if constexpr (std::is_same_v<E, uint8_t>)
        return FieldKind::U8;
    else if constexpr (std::is_same_v<E, int16_t>)
        return FieldKind::I16;
    else if constexpr (std::is_same_v<E, uint16_t>)
        return FieldKind::U16;
    else if constexpr (std::is_same_v<E, int32_t>)
        return FieldKind::I32;
    else if constexpr (std::is_same_v<E, uint32_t>)
        return FieldKind::U32;
    else
        return FieldKind::Record;
}
template <class E>
constexpr FieldDesc make_field(uint32_t offset, size_t member, size_t total, const char* name,
                               const RecordLayout* sub, uint32_t sub_size) {
    constexpr FieldKind kind = kind_of<E>();
    uint32_t width = kind == FieldKind::Pointer  ? 4
                     : kind == FieldKind::Record ? sub_size
                                                 : static_cast<uint32_t>(sizeof(E));
    return FieldDesc{offset, width,  static_cast<uint32_t>(total / sizeof(E)),
                     kind,   member, sizeof(E),
                     sub,    name};
}
}  // namespace record_layout_detail

// One plain field (scalar, array, text or pointer) of struct S at an image offset.
#define RL_FIELD(S, m, off)                                                        \
    ::record_layout_detail::make_field<std::remove_all_extents_t<decltype(S::m)>>( \
        off, offsetof(S, m), sizeof(S::m), #m, nullptr, 0)
// An embedded record (or array of records) laid out by `layout`, whose size is
// given as a constant so the table can be built at compile time.
#define RL_RECORD(S, m, off, layout, size)                                         \
    ::record_layout_detail::make_field<std::remove_all_extents_t<decltype(S::m)>>( \
        off, offsetof(S, m), sizeof(S::m), #m, &layout, size)
