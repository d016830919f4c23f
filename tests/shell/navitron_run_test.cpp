// A career resumed at the Navitron, as a person plays it: the program
// started with /R on the sample data opens SOL's chart where the ship is,
// the pointer on LUNA's marker and S make it the destination, a click on a
// system outside the middle window opens that chart and a right click
// brings the galaxy back. Two runs show the same pictures to the byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "player/player_names.h"
#include "player/player_record.h"
#include "shell/handover.h"
#include "tests/shell/shell_run.h"
#include "tests/support/platform_png.h"
#include "tools/databuild/idx_writer.h"

namespace {

class NavitronRun : public ShellRunTest {
   protected:
    // Profile 0: a new career in space at EARTH, saved while the Navitron
    // was open (the screen it resumes).
    void write_career() {
        save_new_career(5, [](PLAYER* p) {
            player_set_text(p->docked_place, "");
            player_set_name1(p, "EARTH");
            state_previous = SCREEN_NAVITRON;
        });
    }
    RunResult play(const std::string& frames, const std::string& trace) {
        const databuild::ChartPoint luna = databuild::chart_marker(2);
        const std::string script = "3500 mouse " + std::to_string(128 + luna.column) + " " +
                                   std::to_string(96 + luna.row) +
                                   "\n3700 key S\n"
                                   "4500 click 30 120\n"
                                   "5500 click 30 120 right\n"
                                   "7000 end\n";
        return run("/R /D2", script,
                   "ORBITANE_DUMP=" + frames + " ORBITANE_DUMP_EVERY=35 ORBITANE_TRACE=" + trace);
    }
};

TEST_F(NavitronRun, ResumedAtTheNavitronChartsDestinationAndGalaxy) {
    write_career();
    const RunResult first = play("frames1", "trace1.txt");
    ASSERT_EQ(first.code, 0) << first.err;
    struct Shown {
        int refresh;  // 70 a second
        const char* what;
        uint32_t checksum;
    } shown[] = {
        {210, "SOL's chart after the reveal and the fade", 0x9ad7f412u},
        {280, "LUNA/SOL as the current destination", 0xb27a7da6u},
        {455, "the galaxy's middle again", 0xda78de97u},
    };
    for (const Shown& s : shown) {
        const TestPicture p = dumped_frame("frames1", s.refresh);
        EXPECT_EQ(test_picture_checksum(p), s.checksum)
            << s.what << ": checksum " << std::hex << test_picture_checksum(p) << " of "
            << (dir / "frames1" / ("refresh-000" + std::to_string(s.refresh) + ".png"));
    }
    const std::string log = read_text(dir / "debug.txt");
    EXPECT_NE(log.find("Initiailising frontend with 8"), std::string::npos) << log;

    // The same career again: the first run may have saved its own.
    write_career();
    const RunResult second = play("frames2", "trace2.txt");
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_TRUE(read_text(dir / "trace1.txt") == read_text(dir / "trace2.txt"));
    int pictures = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "frames1")) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(read_text(e.path()) == read_text(dir / "frames2" / name)) << name;
        ++pictures;
    }
    EXPECT_GE(pictures, 10);
}

}  // namespace
