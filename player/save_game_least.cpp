// Not yet: no save game is ever loaded (save_game_load answers 0) and no
// slot is ever pending, so nothing is written; as with no pending slot, commanded_craft is cleared.
// Works with no gamer.
#include "player/craft_table.h"
#include "player/save_game.h"

void save_game_write() {
    commanded_craft = nullptr;
}

int32_t save_game_load() {
    return 0;
}
