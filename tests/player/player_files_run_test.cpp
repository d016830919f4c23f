// A career's player files through a whole run of the program: loaded at
// the main loop's start, saved after the run, loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/paths.h"
#include "core/random.h"
#include "platform/byte_order.h"
#include "player/player_files.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "shell/handover.h"
#include "shell/main_loop.h"
#include "tests/player/idx_fixture.h"
#include "tests/shell/shell_run.h"

namespace {

class PlayerFilesRun : public ShellRunTest {
   protected:
    // Steps run in the sample data's directory as its home directory, after
    // its SETUP.CFG (which names slot 0) is read.
    template <class Steps>
    void in_home(Steps steps) {
        const std::filesystem::path old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        char home[] = ".";
        char* kept = home_dir;
        home_dir = home;
        setup_read();
        EXPECT_EQ(setup_options[SETUP_PLAYER_SLOT], 0);
        steps();
        home_dir = kept;
        std::filesystem::current_path(old);
    }
};

TEST_F(PlayerFilesRun, LoadedAtTheStartSavedAfterTheRun) {
    // A new career in slot 0, written by the game's own writer into the
    // home directory of the sample data.
    save_new_career(5, [](PLAYER*) {});
    in_home([] {});
    const std::string cmd = read_text(dir / "PLAYER0.CMD");
    const std::string cml = read_text(dir / "PLAYER0.CML");
    ASSERT_EQ(cmd.size(), PLAYER_IMAGE_SIZE);
    ASSERT_EQ(cml.size(), 10161u);

    const RunResult r = run("/D2", "1500 key R\n+2000 click 170 450\n+1500 key Q\n+5000 end\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // Saved after the run: only a loaded career is.
    const std::vector<std::string> log = split_lines(read_text(dir / "debug.txt"));
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("Player profile", 0) == 0; }),
              1);

    // The elapse cycle after the run ticks the player once, which moves the
    // crew about the ship: the crew list keeps its size, not its bytes.
    EXPECT_EQ(read_text(dir / "PLAYER0.CML").size(), cml.size());
    std::string after = read_text(dir / "PLAYER0.CMD");
    ASSERT_EQ(after.size(), PLAYER_IMAGE_SIZE);
    std::string before = cmd;
    ASSERT_EQ(player_image_check(reinterpret_cast<uint8_t*>(before.data()), 0), 0u);
    // The elapse cycle after the run ticks the player's clock once: its
    // minute, the day-heading countdown and the minutes elapsed.
    uint8_t* b = reinterpret_cast<uint8_t*>(before.data());
    put_le32(b + 78, le_u32(b + 78) + 1);
    put_le16(b + 82, uint16_t(le_u16(b + 82) - 1));
    put_le32(b + 21106, le_u32(b + 21106) + 1);
    ASSERT_EQ(player_image_check(reinterpret_cast<uint8_t*>(after.data()), 0), 0u);
    for (size_t i = 0; i < PLAYER_IMAGE_BODY; ++i) {
        if (i == 21198 || i == 21199) continue;  // the resume screen
        EXPECT_EQ(after[i], before[i]) << "byte " << i;
    }
}

// A career ended by a letter (setup word 13 given up as 99, flight_exit 2,
// the career status the letter sets): the after-run save writes the record
// to its own slot with that status, not to a PLAYER99 pair, and the next
// start loads no profile, so profile 0 does not come back in its place.
TEST_F(PlayerFilesRun, AnEndedCareerStaysEndedThroughTheSaveAndTheNextStart) {
    save_new_career(5, [](PLAYER*) {});
    in_home([] {
        install_sample_idx_tables();
        gamer = player_construct();
        EXPECT_EQ(player_load(gamer, 0), 0);
        // As the letter leaves it.
        gamer->career_status = CAREER_KILLED_IN_ACTION;
        setup_options[SETUP_PLAYER_SLOT] = 99;
        flight_exit = 2;
        save_player_after_run();
        player_delete(gamer);
        gamer = nullptr;
        PLAYER* again = player_construct();
        EXPECT_EQ(player_load(again, 0), 0);
        EXPECT_EQ(again->career_status, CAREER_KILLED_IN_ACTION);
        player_delete(again);
        idx_tables_free();
    });
    EXPECT_FALSE(std::filesystem::exists(dir / "PLAYER99.CMD"));
    EXPECT_FALSE(std::filesystem::exists(dir / "PLAYER99.CML"));
    const std::string setup = read_text(dir / "SETUP.CFG");
    ASSERT_EQ(setup.size(), 66u);
    EXPECT_EQ(uint8_t(setup[2 * SETUP_PLAYER_SLOT]), 99);

    const std::string cmd = read_text(dir / "PLAYER0.CMD");
    const RunResult r = run("/D2", "1500 key Q\n+5000 end\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> log = split_lines(read_text(dir / "debug.txt"));
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("Player profile", 0) == 0; }),
              0);
    EXPECT_EQ(uint8_t(read_text(dir / "SETUP.CFG")[2 * SETUP_PLAYER_SLOT]), 99);
    EXPECT_EQ(read_text(dir / "PLAYER0.CMD"), cmd);
}

// A damaged .CML of the current profile: the screen's line stays as it is,
// and the error stream names the file and what is wrong with it.
TEST_F(PlayerFilesRun, ADamagedCrewLogIsNamedOnTheErrorStream) {
    save_new_career(5, [](PLAYER*) {});
    std::string cml = read_text(dir / "PLAYER0.CML");
    ASSERT_FALSE(cml.empty());
    cml[0] = 'X';  // not the marker of a log entry
    std::ofstream(dir / "PLAYER0.CML", std::ios::binary | std::ios::trunc) << cml;
    const RunResult r = run("", "1500 key Q\n+5000 end\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("PLAYER0.CML: error loading COMLST\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("FATAL ERROR, FRONTEND: Internal Error logged in ORBITANE.LOG\n"),
              std::string::npos)
        << r.err;
}

}  // namespace
