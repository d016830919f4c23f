// Player files: the first PLAYER_IMAGE_SIZE bytes are the PLAYER image as
// it stands in memory, scrambled and summed here so that the check passes
// and the reader reaches the lists; the rest is the .CML. The pair is loaded
// into a new career's record on the sample index tables, and a player that
// loads is saved again and loaded back, as the next run would.
#include <cstring>
#include <vector>

#include "core/random.h"
#include "fuzz/fuzz_support.h"
#include "player/idx_tables.h"
#include "player/player_files.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "tools/databuild/idx_writer.h"

namespace {

void install_tables() {
    idx_tables_free();
    databuild::idx_sample_tables_install();
}

}  // namespace

FUZZ_TARGET(player) {
    fuzz_setup();
    const size_t image_size = size < PLAYER_IMAGE_SIZE ? size : PLAYER_IMAGE_SIZE;
    std::vector<uint8_t> image(data, data + image_size);
    if (image.size() == PLAYER_IMAGE_SIZE) player_image_check(image.data(), 1);
    fuzz_write_file("PLAYER0.CMD", image);
    fuzz_write_file("PLAYER0.CML", data + image_size, size - image_size);
    PLAYER* p = nullptr;
    fuzz_guard(
        [&] {
            install_tables();
            std::memset(setup_options, 0, sizeof setup_options);
            game_srand(1);
            p = player_construct();
            player_new_game(p, 0);
            if (player_load(p, 0) != 0) return;
            player_save(p, 1);
            player_load(p, 1);
        },
        [&] {
            if (p) player_delete(p);
            idx_tables_free();
        });
    return 0;
}
