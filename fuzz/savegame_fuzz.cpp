// The save game (save\player<n>.sav) loaded into the emptied sample world
// with its craft table, as continuing a career loads it, then written again
// as the next save writes it.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_world.h"
#include "player/craft_table.h"
#include "player/save_game.h"
#include "player/setup_file.h"

FUZZ_TARGET(savegame) {
    fuzz_setup();
    fuzz_write_file("save/player0.sav", data, size);
    fuzz_guard(
        [] {
            if (!fuzz_world_open()) return;
            craft_table_setup();
            std::memset(setup_options, 0, sizeof setup_options);
            save_pending_slot = -1;
            if (save_game_load()) save_game_write();
        },
        [] {
            fuzz_save_world_clear();
            craft_table_free_pods();
            save_pending_slot = -1;
            fuzz_world_close();
        });
    return 0;
}
