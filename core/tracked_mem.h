// The program's memory copy and fill. The original routed every copy and
// fill through a memory-checking kit that was told the calling module and
// line first; here they are plain copies (the kit has no counterpart).
#pragma once
#include <cstddef>
#include <cstring>

inline void* tracked_memcpy(void* dst, const void* src, size_t n) {
    return n ? std::memmove(dst, src, n) : dst;
}
inline void* tracked_memset(void* dst, int value, size_t n) {
    return n ? std::memset(dst, value, n) : dst;
}
