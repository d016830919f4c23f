// Division that never traps. A division by zero or an overflowing quotient
// gives a saturated value, and callers rely on that instead of testing their
// divisors:
//   unsigned: all ones; signed: +MAX, or -MAX when the dividend is negative
//   (the sign follows the dividend alone, not the divisor);
//   the remainder is 0 in those cases. 0x80000000 / -1 gives -0x7FFFFFFF.
// Otherwise quotients truncate toward zero and remainders take the
// dividend's sign, as the processor's divide does.
#pragma once
#include <cstdint>

inline int32_t div_s32(int32_t a, int32_t b) {
    if (b == 0 || (a == INT32_MIN && b == -1)) return a < 0 ? -INT32_MAX : INT32_MAX;
    return a / b;
}
inline int32_t mod_s32(int32_t a, int32_t b) {
    if (b == 0 || (a == INT32_MIN && b == -1)) return 0;
    return a % b;
}
inline uint32_t div_u32(uint32_t a, uint32_t b) {
    return b == 0 ? UINT32_MAX : a / b;
}
inline uint32_t mod_u32(uint32_t a, uint32_t b) {
    return b == 0 ? 0 : a % b;
}

// 16-bit: the dividend is 32 bits (DX:AX), the quotient must fit in 16.
inline int16_t div_s16(int32_t a, int16_t b) {
    if (b == 0) return a < 0 ? -INT16_MAX : INT16_MAX;
    int64_t q = static_cast<int64_t>(a) / b;
    if (q > INT16_MAX || q < INT16_MIN) return a < 0 ? -INT16_MAX : INT16_MAX;
    return static_cast<int16_t>(q);
}
inline uint16_t div_u16(uint32_t a, uint16_t b) {
    if (b == 0) return UINT16_MAX;
    uint32_t q = a / b;
    return q > UINT16_MAX ? UINT16_MAX : static_cast<uint16_t>(q);
}
// 8-bit: the dividend is 16 bits (AX), the quotient must fit in 8.
inline int8_t div_s8(int16_t a, int8_t b) {
    if (b == 0) return a < 0 ? -INT8_MAX : INT8_MAX;
    int32_t q = a / b;
    if (q > INT8_MAX || q < INT8_MIN) return a < 0 ? -INT8_MAX : INT8_MAX;
    return static_cast<int8_t>(q);
}
inline uint8_t div_u8(uint16_t a, uint8_t b) {
    if (b == 0) return UINT8_MAX;
    uint32_t q = a / b;
    return q > UINT8_MAX ? UINT8_MAX : static_cast<uint8_t>(q);
}

// 64 by 32 (EDX:EAX by a 32-bit divisor), the quotient must fit in 32: the
// divisions of fix_muldiv, fix_shl_div, vec_normalize30 and isqrt64.
// fix_muldiv(0x40000000, 4, -1) is +0x7FFFFFFF: the dividend is positive.
inline int32_t div_s64_s32(int64_t a, int32_t b) {
    if (b == 0) return a < 0 ? -INT32_MAX : INT32_MAX;
    if (a == INT64_MIN && b == -1) return -INT32_MAX;  // would overflow 64 bits too
    int64_t q = a / b;
    if (q > INT32_MAX || q < INT32_MIN) return a < 0 ? -INT32_MAX : INT32_MAX;
    return static_cast<int32_t>(q);
}
inline int32_t mod_s64_s32(int64_t a, int32_t b) {
    if (b == 0 || (a == INT64_MIN && b == -1)) return 0;
    int64_t q = a / b;
    if (q > INT32_MAX || q < INT32_MIN) return 0;
    return static_cast<int32_t>(a % b);
}
inline uint32_t div_u64_u32(uint64_t a, uint32_t b) {
    if (b == 0) return UINT32_MAX;
    uint64_t q = a / b;
    return q > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(q);
}

// A wide intermediate brought back to 32 bits: the nearest bound when it does
// not fit, where a plain conversion would wrap. One 128-bit overload, so every
// integer type converts to it without ambiguity.
inline int32_t sat_s32(__int128 v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}
