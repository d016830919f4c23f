/*
 * Turns file bytes into checked values and ends the program when they run out. The integer readers
 * of ByteCursor go through take, which on a short file calls world_bad_file and so world_exit, so
 * their callers never see a failed read. buffer_read instead returns a short count and leaves the
 * decision to its caller.
 */
#include "world/world_data.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/fatal.h"
#include "platform/byte_order.h"

void world_exit(int code, const char* format, ...) {
    // The whole message first: the shutdown frees the names it may show.
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    game_shutdown();
    std::fputs(message, stdout);
    std::fflush(stdout);
    shutdown_and_exit(code);
}

void world_bad_file(const char* file, const char* what) {
    world_exit(1, "Bad data in %s: %s\n", file ? file : "(unnamed)", what);
}

const uint8_t* ByteCursor::take(size_t n, const char* what) {
    // has compares n with size - pos, so a huge n cannot wrap the sum; this relies on pos never
    // passing size.
    if (!has(n)) world_bad_file(file, what);
    const uint8_t* p = data + pos;
    pos += n;
    return p;
}

int16_t ByteCursor::s16(const char* what) {
    return le_s16(take(2, what));
}

uint16_t ByteCursor::u16(const char* what) {
    return le_u16(take(2, what));
}

int32_t ByteCursor::s32(const char* what) {
    return le_s32(take(4, what));
}

size_t buffer_read(void* destination, size_t size, size_t count, const uint8_t** cursor,
                   const uint8_t* end) {
    size_t want = size * count;
    size_t left = static_cast<size_t>(end - *cursor);
    if (want > left) want = left;
    if (want) std::memcpy(destination, *cursor, want);
    *cursor += want;
    // Bytes, not items: size 4 and count 3 with 10 bytes left give 10, the third item cut in half.
    return want;
}

bool names_equal(const char* a, const char* b) {
    if (!a || !b) return false;
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
        // x equals y here, so both names end together.
        if (!x) return true;
    }
}
