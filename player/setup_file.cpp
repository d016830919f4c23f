#include "player/setup_file.h"

#include <cstdio>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/files.h"
#include "shell/handover.h"

int16_t setup_options[SETUP_WORDS] = {};

const int16_t setup_default_options[SETUP_WORDS] = {
    0, 0, 0, 0, 0, 0, 0, 0,  // 0..7
    1,                       // 8 sounds on
    0, 0, 0,                 // 9 keyboard, 10, 11 animations off
    1,                       // 12 intro on
    0,                       // 13 player slot
    1,                       // 14 high resolution
    0, 0,                    // 15 hand-over, 16 conventional dynamics
    1,                       // 17 cloud cover
    3, 3,                    // 18, 19 Gouraud shaded textures
    0, 0,                    // 20, 21 asteroids low
    1,                       // 22 texture-mapped planets
    0,                       // 23 background stars low
    1, 1,                    // 24 night stars, 25 space debris
    3,                       // 26 terrain rendering
    0, 0,                    // 27, 28
    1,                       // 29 visibility medium
    0, 0, 0,                 // 30 game mode, 31, 32 collisions off
};

namespace {
constexpr const char* SETUP_NAME = "SETUP.CFG";
}  // namespace

void setup_read() {
    std::memset(setup_options, 0, sizeof setup_options);
    // Opened for reading only: a settings file the player made read-only is
    // still the player's settings.
    FILE* f = plat_fopen(SETUP_NAME, "rb");
    if (!f) {
        setup_options[SETUP_MISSING] = -1;
        state_current = SCREEN_CONFIG;
        return;
    }
    uint8_t bytes[SETUP_FILE_SIZE] = {};
    const size_t got = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    for (size_t w = 0; w < got / 2; ++w) setup_options[w] = le_s16(bytes + 2 * w);
}

bool setup_write() {
    uint8_t bytes[SETUP_FILE_SIZE];
    for (int w = 0; w < SETUP_WORDS; ++w) put_le_s16(bytes + 2 * w, setup_options[w]);
    if (!plat_write_atomic(SETUP_NAME, bytes, sizeof bytes)) {
        state_current = SCREEN_CONFIG;
        return false;
    }
    return true;
}
