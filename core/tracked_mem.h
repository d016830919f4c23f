// The program's memory copy and fill. Callers name their module and line
// for a memory checker; with none in this build they are plain copies (a copy
// may overlap, and a length of 0 touches nothing).
#pragma once
#include <cstddef>
#include <cstring>

inline void* tracked_memcpy(void* dst, const void* src, size_t n) {
    return n ? std::memmove(dst, src, n) : dst;
}
inline void* tracked_memset(void* dst, int value, size_t n) {
    return n ? std::memset(dst, value, n) : dst;
}
