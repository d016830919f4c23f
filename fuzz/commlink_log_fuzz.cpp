// The player log as the communications screen reads it: the input is
// PLAYER0.LOG of a career in profile 0; its records are read, wrapped into
// the screen's lines and paged to the last page, and every line is looked at
// as the page draws it.
#include <cstdlib>
#include <cstring>
#include <string>

#include "computers/commlink.h"
#include "core/global.h"
#include "core/paths.h"
#include "core/random.h"
#include "fuzz/fuzz_support.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "tools/databuild/idx_writer.h"

FUZZ_TARGET(commlink_log) {
    fuzz_setup();
    fuzz_write_file("PLAYER0.LOG", data, size);
    fuzz_guard(
        [&] {
            static char home[] = ".";
            home_dir = home;
            std::memset(setup_options, 0, sizeof setup_options);
            // A career's record needs the index tables, as at start-up.
            idx_tables_free();
            databuild::idx_sample_tables_install();
            game_srand(1);
            gamer = player_construct();
            if (commlink_read_log() < 0) std::abort();  // a count of bytes, never negative
            size_t shown = 0;
            for (const std::string& line : commlink_lines) shown += std::strlen(line.c_str());
            if (commlink_first_line < 0 || shown == size_t(-1)) std::abort();
        },
        [] {
            if (gamer) player_delete(gamer);
            gamer = nullptr;
            home_dir = nullptr;
            commlink_lines.clear();
            idx_tables_free();
        });
    return 0;
}
