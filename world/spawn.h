// Spawning craft and wings: the special wing types and the wing generators.
#pragma once
#include <cstdint>

// One wing generator of a region (read from the mission file).
struct AgEntry {
    int32_t period;  // game minutes between two tries
    int32_t value2;
    uint16_t chance;  // out of 65535
    int16_t region;
    int16_t race_code;
    int16_t role_code;
    int16_t value7;
    uint8_t bytes[3];
};

// The band of types random wings are drawn from: the first type of CLASS
// 22 and the last type whose model is "ZODIAC.3DC".
extern int32_t wing_type_first;
extern int32_t wing_type_last;

// Scans types 1 to count - 1 (skipping the interceptor body "ICBODY.3DC")
// for the two special types. A type that is not found leaves its index 0.
void iam_init();
