// The PC speaker: a plain tone of a frequency for some milliseconds, which
// the caller waits out. Every tone is recorded (tests read the record); with
// a sound device the tone also plays as a square signal through the mixer
// while its driver is open.
#pragma once
#include <cstdint>
#include <vector>

void plat_tone(int32_t frequency_hz, int32_t ms);

struct PlatTone {
    int32_t frequency_hz;
    int32_t ms;
};
// The tones sounded since the layer started (or the last clear).
const std::vector<PlatTone>& plat_tones();
void plat_tones_clear();
