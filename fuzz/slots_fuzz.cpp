// Save slots: the input is both a slot file and a slot names file of
// profile 0. The names are read; the slot is restored into a new career's
// record on the sample index tables (a damaged one changes nothing), and a
// slot that restores is saved again and restored from its new copy.
#include <cstring>

#include "computers/save_slots.h"
#include "core/random.h"
#include "fuzz/fuzz_support.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/save_game.h"
#include "player/setup_file.h"
#include "tools/databuild/idx_writer.h"

FUZZ_TARGET(slots) {
    fuzz_setup();
    fuzz_write_file("save/player0.sg0", data, size);
    fuzz_write_file("save/player0.pro", data, size);
    fuzz_guard(
        [&] {
            idx_tables_free();
            databuild::idx_sample_tables_install();
            std::memset(setup_options, 0, sizeof setup_options);
            save_pending_slot = -1;
            restore_read_slot_names(0);
            game_srand(1);
            gamer = player_construct();
            player_new_game(gamer, 0);
            if (!restore_load_slot(0)) return;
            restore_save_slot(1, "AGAIN");
            restore_load_slot(1);
        },
        [] {
            if (gamer) player_delete(gamer);
            gamer = nullptr;
            idx_tables_free();
        });
    return 0;
}
