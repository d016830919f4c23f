/*
 * Copies records between their structs in memory and packed little-endian images, driven by the
 * field tables. layout_write and layout_read walk the same table and hand each element to
 * write_element or read_element, which call back into them for embedded records. Only bytes and
 * members named in a table are touched.
 */
#include "player/record_layout.h"

#include <cstring>

namespace {

// Puts the lowest byte first whatever the host's byte order: 34 12 gives 0x1234. The width may be
// at most 4.
uint32_t get_le(const uint8_t* p, uint32_t width) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

void put_le(uint8_t* p, uint32_t v, uint32_t width) {
    for (uint32_t i = 0; i < width; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Values go through memcpy because src is a plain byte pointer with no promise of alignment. A
// negative number keeps its bit pattern: an I16 of -2 becomes 0xFFFE and is stored as FE FF.
void write_element(const FieldDesc& f, const uint8_t* src, uint8_t* dst) {
    switch (f.kind) {
        case FieldKind::I8:
        case FieldKind::U8:
        case FieldKind::Bytes:
            *dst = *src;
            break;
        case FieldKind::I16: {
            int16_t v;
            std::memcpy(&v, src, 2);
            put_le(dst, static_cast<uint16_t>(v), 2);
            break;
        }
        case FieldKind::U16: {
            uint16_t v;
            std::memcpy(&v, src, 2);
            put_le(dst, v, 2);
            break;
        }
        case FieldKind::I32: {
            int32_t v;
            std::memcpy(&v, src, 4);
            put_le(dst, static_cast<uint32_t>(v), 4);
            break;
        }
        case FieldKind::U32: {
            uint32_t v;
            std::memcpy(&v, src, 4);
            put_le(dst, v, 4);
            break;
        }
        // The image slot is 4 bytes even where a pointer in memory is 8.
        case FieldKind::Pointer:
            put_le(dst, 0, 4);
            break;
        case FieldKind::Record:
            layout_write(*f.sub, src, dst);
            break;
    }
}

// The reverse of write_element; the cast to the signed type brings FE FF back as -2. A Pointer
// takes nothing from src and clears the full pointer in memory.
void read_element(const FieldDesc& f, const uint8_t* src, uint8_t* dst) {
    switch (f.kind) {
        case FieldKind::I8:
        case FieldKind::U8:
        case FieldKind::Bytes:
            *dst = *src;
            break;
        case FieldKind::I16: {
            int16_t v = static_cast<int16_t>(get_le(src, 2));
            std::memcpy(dst, &v, 2);
            break;
        }
        case FieldKind::U16: {
            uint16_t v = static_cast<uint16_t>(get_le(src, 2));
            std::memcpy(dst, &v, 2);
            break;
        }
        case FieldKind::I32: {
            int32_t v = static_cast<int32_t>(get_le(src, 4));
            std::memcpy(dst, &v, 4);
            break;
        }
        case FieldKind::U32: {
            uint32_t v = get_le(src, 4);
            std::memcpy(dst, &v, 4);
            break;
        }
        case FieldKind::Pointer: {
            void* null_pointer = nullptr;
            std::memcpy(dst, &null_pointer, sizeof null_pointer);
            break;
        }
        case FieldKind::Record:
            layout_read(*f.sub, dst, src);
            break;
    }
}

}  // namespace

// The image advances by width and memory by stride, which differ for pointers: with 8-byte
// pointers, element 2 is read at member + 16 and written at offset + 8. Gaps between fields are
// not written, so the caller must clear out beforehand if they matter.
void layout_write(const RecordLayout& layout, const void* obj, uint8_t* out) {
    const uint8_t* base = static_cast<const uint8_t*>(obj);
    for (size_t i = 0; i < layout.field_count; ++i) {
        const FieldDesc& f = layout.fields[i];
        for (uint32_t e = 0; e < f.count; ++e)
            write_element(f, base + f.member + e * f.stride, out + f.offset + e * f.width);
    }
}

// Members that the table does not name keep the value they had before the call.
void layout_read(const RecordLayout& layout, void* obj, const uint8_t* in) {
    uint8_t* base = static_cast<uint8_t*>(obj);
    for (size_t i = 0; i < layout.field_count; ++i) {
        const FieldDesc& f = layout.fields[i];
        for (uint32_t e = 0; e < f.count; ++e)
            read_element(f, in + f.offset + e * f.width, base + f.member + e * f.stride);
    }
}
