// SETUP.CFG: 33 little-endian 16-bit settings words in the working directory,
// shared by the launcher, start-up, the configuration screen and the game.
#pragma once
#include <cstdint>

constexpr int SETUP_WORDS = 33;
constexpr int SETUP_FILE_SIZE = 66;

enum SetupWord {
    SETUP_MISSING = 0,  // -1 when the file was missing at the last read
    SETUP_SOUNDS = 8,
    SETUP_FLIGHT_CONTROL = 9,
    SETUP_ANIMATIONS = 11,
    SETUP_INTRO = 12,
    SETUP_PLAYER_SLOT = 13,
    SETUP_HIRES = 14,
    SETUP_HANDOVER = 15,
    SETUP_FLIGHT_DYNAMICS = 16,
    SETUP_CLOUD_COVER = 17,
    SETUP_PLANET_OBJECT_RENDERING = 18,
    SETUP_SPACE_OBJECT_RENDERING = 19,
    SETUP_COMMAND_FLAG = 20,
    SETUP_ASTEROID_DENSITY = 21,
    SETUP_EXTERNAL_PLANET_RENDERING = 22,
    SETUP_STARS_DENSITY = 23,
    SETUP_NIGHT_STARS = 24,
    SETUP_SPACE_DEBRIS = 25,
    SETUP_TERRAIN_RENDERING = 26,
    SETUP_VISIBILITY = 29,
    SETUP_GAME_MODE = 30,
    SETUP_COLLISIONS = 32,
};

extern int16_t setup_options[SETUP_WORDS];
// What start-up writes when the file cannot be opened.
extern const int16_t setup_default_options[SETUP_WORDS];

// Fills setup_options from SETUP.CFG: zeros first, then up to 33 words (a
// short file leaves the rest 0). When the file cannot be opened, word 0 is -1
// and state_current becomes 7 (the configuration screen).
void setup_read();
// Writes setup_options to SETUP.CFG, replacing it in one step. A read-only
// file is not replaced; then, as for any failure, state_current becomes 7.
// Returns false on failure.
bool setup_write();
