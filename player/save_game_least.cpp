// Not yet: no slot is ever pending (nothing loads a save game), so nothing
// is written; as with no pending slot, commanded_craft is cleared. Works with
// no gamer.
#include "player/craft_table.h"
#include "player/save_game.h"

void save_game_write() {
    commanded_craft = nullptr;
}
