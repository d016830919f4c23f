// Little-endian values in byte arrays: the one set of readers and writers
// that every file format of the game and of its tools goes through. Reads
// take a pointer to the first byte; writes store into the bytes at p.
// Signed reads sign-extend; signed writes store the two's-complement bits.
// The few big-endian values (the chunks of a MIDI file) are read here too.
#pragma once
#include <cstdint>

inline uint8_t le_u8(const uint8_t* p) {
    return p[0];
}
inline int8_t le_s8(const uint8_t* p) {
    return static_cast<int8_t>(p[0]);
}
inline uint16_t le_u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline int16_t le_s16(const uint8_t* p) {
    return static_cast<int16_t>(le_u16(p));
}
inline uint32_t le_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t le_s32(const uint8_t* p) {
    return static_cast<int32_t>(le_u32(p));
}

inline void put_le8(uint8_t* p, uint8_t v) {
    p[0] = v;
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
inline void put_le_s8(uint8_t* p, int8_t v) {
    put_le8(p, static_cast<uint8_t>(v));
}
inline void put_le_s16(uint8_t* p, int16_t v) {
    put_le16(p, static_cast<uint16_t>(v));
}
inline void put_le_s32(uint8_t* p, int32_t v) {
    put_le32(p, static_cast<uint32_t>(v));
}

inline uint16_t be_u16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint32_t be_u32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}
