// Small utilities shared by the whole game: the scrambler and checksum of
// stored records, the game date and time texts, the internal-error log and
// two text routines.
#pragma once
#include <cstdint>

// len counts the whole record; its last four bytes hold a checksum that is
// never touched, the body is bytes 0 .. len - 5. The scramble transposes the
// bits of each 8-byte block (8x8) whose start lies below len - 4; it is its
// own inverse. Writers pad bodies to a multiple of 8 bytes, so every block
// lies inside the body.
//  mode 0 (read):  1 when the body's byte sum differs from sum (data left
//                  as it is), else unscrambles and returns 0.
//  mode 1 (write): scrambles and returns the byte sum of the scrambled body.
//  other:          scrambles and returns 0.
uint32_t scramble_record(uint8_t* data, uint16_t len, int32_t mode, uint32_t sum);
// The same for a buffer with room bytes (room >= len): a last block that runs
// past len is transposed too when it lies within room. scramble_record gives
// the routine no room beyond len, so such a block stays as it is there.
uint32_t scramble_record_room(uint8_t* data, uint16_t len, uint32_t room, int32_t mode,
                              uint32_t sum);
// The 32-bit sum of the bytes taken as unsigned values.
uint32_t record_checksum(const uint8_t* data, uint32_t len);

// Game time counts minutes from 00:00 on 1 January 3000. Each text lives in
// its own static buffer.
const char* game_date_string(uint32_t minutes);      // "MM/DD/YYYY"
const char* game_time_string(uint32_t minutes);      // "HH:MM"
const char* game_datetime_string(uint32_t minutes);  // date, blank, time

// Appends "ORBITANE: " + message to ORBITANE.LOG (deleted first when longer
// than 16384 bytes), then frontend_fatal("Internal Error logged in
// ORBITANE.LOG").
[[noreturn]] void internal_error(const char* message);
// The same for a fault of a file: the error stream names the file before
// the message, which the log keeps as it is.
[[noreturn]] void internal_error_in(const char* file, const char* message);

// -1 when every character is a decimal digit, with a "+" or "-" allowed in
// first place (an empty text counts); 0 otherwise.
int32_t is_integer_string(const char* text);
// From index pos backwards, zeroes every character whose code as a signed
// byte is at most 32, stopping at the first other one or before index 0.
void trim_trailing(char* text, int32_t pos);
