// Whole runs of the program on the tactical computer: a career written by
// the game's own writer with screen 19 to resume, `orbitane /R /D2` headless
// with a script, twice from the same career; three dumped frames pinned and
// alike in both runs, and the traces alike.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/handover.h"
#include "tests/shell/shell_run.h"
#include "tests/support/platform_png.h"

class TactloRunTest : public ShellRunTest {
   protected:
    template <class Prepare>
    void run_twice(Prepare prepare, const std::string& script, const char* const frames[3],
                   const uint32_t pinned[3]) {
        std::vector<uint32_t> checksums;
        for (int pass = 0; pass < 2; ++pass) {
            // A run saves the career it changed: each starts afresh.
            save_new_career(5, [&](PLAYER* p) {
                prepare(p);
                state_previous = SCREEN_TACTICAL;  // the screen to resume
            });
            state_previous = SCREEN_FLIGHT;
            std::filesystem::remove_all(dir / "frames");
            const RunResult r =
                run("/R /D2", script,
                    "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=35 ORBITANE_TRACE=trace" +
                        std::to_string(pass) + ".txt");
            ASSERT_EQ(r.code, 0) << r.err;
            const std::vector<std::string> log = split_lines(read_text(dir / "debug.txt"));
            EXPECT_NE(std::find(log.begin(), log.end(), "Initiailising frontend with 19"),
                      log.end());
            for (int k = 0; k < 3; ++k) {
                TestPicture picture;
                ASSERT_TRUE(test_png_read((dir / "frames" / frames[k]).string(), &picture))
                    << frames[k];
                checksums.push_back(test_picture_checksum(picture));
            }
        }
        EXPECT_TRUE(read_text(dir / "trace0.txt") == read_text(dir / "trace1.txt"))
            << "the same trace in two runs";
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(checksums[k], checksums[k + 3])
                << "the same frames in two runs: " << frames[k];
            EXPECT_EQ(checksums[k], pinned[k]) << frames[k] << " " << std::hex << checksums[k];
        }
    }
};
