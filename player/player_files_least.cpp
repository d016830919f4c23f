// Not yet: there are no player files. Loading always fails as a missing file
// does (setup word 15 = 0x4000), and saving writes nothing.
#include "player/player_files.h"
#include "player/setup_file.h"

int32_t player_load_current(PLAYER*) {
    if (setup_options[SETUP_PLAYER_SLOT] > 9) setup_options[SETUP_PLAYER_SLOT] = 0;
    setup_options[SETUP_HANDOVER] = 0x4000;
    return 1;
}
int32_t player_save_current(PLAYER*) {
    return 1;
}
void player_save_xc(PLAYER*) {}
