// A career begun and kept, as a person plays it: a new game on an empty
// profile, its scenario chosen at mission control and flown; a career saved
// into a slot from the title and restored from it. Two runs of the same
// script show the same pictures and the same trace, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "player/player_files.h"
#include "player/player_record.h"
#include "shell/handover.h"
#include "tests/shell/shell_run.h"
#include "tests/support/platform_png.h"

namespace {

// Mission control's list of the sample scenarios in the debug form.
constexpr uint32_t SCENARIO_LIST_CHECKSUM = 0x0c0b8089;

class CareerRun : public ShellRunTest {
   protected:
    RunResult play(const std::string& script, const std::string& frames, const std::string& trace) {
        return run("/D2", script,
                   "ORBITANE_DUMP=" + frames + " ORBITANE_DUMP_EVERY=35 ORBITANE_TRACE=" + trace);
    }
    void clean_home() {
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("PLAYER", 0) == 0 || name == "debug.txt") std::filesystem::remove(e);
        }
        std::filesystem::remove(dir / "SETUP.CFG");
        std::filesystem::remove_all(dir / "save");
        std::filesystem::create_directories(dir / "save");
    }
};

TEST_F(CareerRun, NewGameChoosesItsScenarioAndFlies) {
    // N: the restore-or-new screen; row 0 opens the new-game box; the two
    // names; mission control's list; scenario 1, ACCEPT; the roster left by
    // the icon bar's flight; the transit's bay page, its left half: flight.
    const std::string script =
        "1500 key N\n3000 click 165 93\n4500 type ORION\n+400 key ENTER\n+400 type VEGA\n"
        "+400 key ENTER\n9000 click 80 70\n10500 click 84 452\n"
        "12500 mouse 600 20\n+300 mouse 600 66\n+500 click 600 66\n16000 click 100 240\n"
        "+4000 end\n";
    std::string runs[2];
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        clean_home();
        const std::string frames = "frames" + std::to_string(k);
        const RunResult r = play(script, frames, frames + ".trace");
        ASSERT_EQ(r.code, 0) << r.err;
        runs[k] = frames_and_trace(frames, frames + ".trace");

        const std::string log = read_text(dir / "PLAYER0.LOG");
        EXPECT_NE(log.find(std::string("ZARAVARU RIDAVUZ\0    STARBASTION COMMISSIONED\0", 46)),
                  std::string::npos);
        const std::string debug = read_text(dir / "debug.txt");
        EXPECT_NE(debug.find("init called, player_craft = 'MK2'\n"), std::string::npos);
        EXPECT_NE(debug.find("Initiailising frontend with 11\n"), std::string::npos);
        EXPECT_NE(debug.find("Exit_option is"), std::string::npos) << "flown";
        // The new profile is the current one in the settings the session
        // switching wrote.
        const std::string cfg = read_text(dir / "SETUP.CFG");
        ASSERT_EQ(cfg.size(), 66u);
        EXPECT_EQ(cfg[2 * 13], 0);
        EXPECT_EQ(cfg[2 * 15] | cfg[2 * 15 + 1], 0) << "the new-game bit cleared";
    }
    EXPECT_TRUE(runs[0] == runs[1]);
    const TestPicture list = dumped_frame("frames0", 595);
    EXPECT_EQ(test_picture_checksum(list), SCENARIO_LIST_CHECKSUM)
        << "checksum " << std::hex << test_picture_checksum(list) << " of "
        << (dir / "frames0" / "refresh-000595.png");
}

TEST_F(CareerRun, SavedFromTheTitleAndRestored) {
    // S: the save screen; slot 2, its name, Enter; the title again; R: the
    // restore screen; row 0, slot 2, Restore: flight.
    const std::string script =
        "1500 key S\n3000 click 470 153\n4000 type FIRST\n+600 key ENTER\n"
        "7000 key R\n8500 click 165 93\n9500 click 470 153\n10500 click 105 452\n"
        "+4000 end\n";
    const std::string world = "not a save game of this version";
    std::string runs[2];
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        clean_home();
        save_new_career(5, [](PLAYER* p) { player_set_text(p->commander_name, "KEPT"); });
        std::ofstream(dir / "save" / "player0.sav", std::ios::binary) << world;
        const std::string cmd = read_text(dir / "PLAYER0.CMD");
        const std::string frames = "frames" + std::to_string(k);
        const RunResult r = play(script, frames, frames + ".trace");
        ASSERT_EQ(r.code, 0) << r.err;
        runs[k] = frames_and_trace(frames, frames + ".trace");

        const std::string slot = read_text(dir / "save" / "player0.sg2");
        ASSERT_GT(slot.size(), PLAYER_IMAGE_SIZE + 13 + world.size());
        std::string image = cmd;
        ASSERT_EQ(player_image_check(reinterpret_cast<uint8_t*>(image.data()), 0), 0u);
        // The record as saved: the name and the profile where the game keeps them.
        EXPECT_EQ(slot.substr(0, 20), image.substr(0, 20));
        const size_t marker = slot.find(std::string("<END OF LOG>", 13));
        ASSERT_NE(marker, std::string::npos);
        EXPECT_EQ(slot.substr(marker + 13), world);
        EXPECT_EQ(read_text(dir / "save" / "player0.sav"), world) << "restored, never written over";

        std::string names;
        for (int n = 0; n < 10; ++n)
            names += n == 2 ? std::string(
                                  "\x05"
                                  "FIRST")
                            : std::string("\x0b<AVAILABLE>");
        EXPECT_EQ(read_text(dir / "save" / "player0.pro"), names);
        const std::string debug = read_text(dir / "debug.txt");
        EXPECT_NE(debug.find("Initiailising frontend with 25\n"), std::string::npos);
        EXPECT_NE(debug.find("Initiailising frontend with 26\n"), std::string::npos);
        EXPECT_NE(debug.find("Exit_option is"), std::string::npos) << "flown";
    }
    EXPECT_TRUE(runs[0] == runs[1]);
}

}  // namespace
