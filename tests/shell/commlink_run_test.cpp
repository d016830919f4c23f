// A career resumed at the commlink, as a person plays it: the program
// started with /R on the sample data shows the 30-line log on its second
// page, a click on the page-up arrow shows the first, and the icon bar's
// first icon flies on. Two runs show the same pictures to the byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "player/player_names.h"
#include "player/player_record.h"
#include "shell/handover.h"
#include "tests/shell/shell_run.h"
#include "tests/support/platform_png.h"

namespace {

class CommlinkRun : public ShellRunTest {
   protected:
    // Profile 0: a new career in space at EARTH, saved while the commlink
    // was open, and its log of 30 lines.
    void write_career() {
        save_new_career(5, [](PLAYER* p) {
            player_set_text(p->docked_place, "");
            player_set_name1(p, "EARTH");
            state_previous = SCREEN_COMMLINK;
        });
        std::string log;
        for (int i = 0; i < 30; ++i) log += "LOG LINE " + std::to_string(i) + std::string(1, '\0');
        std::ofstream(dir / "PLAYER0.LOG", std::ios::binary | std::ios::trunc) << log;
    }
    RunResult play(const std::string& frames, const std::string& trace) {
        const std::string script =
            "3500 mouse 33 88\n3520 down left\n3540 up left\n"
            "4500 mouse 600 20\n5000 mouse 600 67\n5020 down left\n5040 up left\n"
            "7000 end\n";
        return run("/R /D2", script,
                   "ORBITANE_DUMP=" + frames + " ORBITANE_DUMP_EVERY=35 ORBITANE_TRACE=" + trace);
    }
};

TEST_F(CommlinkRun, ResumedAtTheLogsSecondPagePagesUpAndFliesOn) {
    write_career();
    const RunResult first = play("frames1", "trace1.txt");
    ASSERT_EQ(first.code, 0) << first.err;
    struct Shown {
        int refresh;  // 70 a second
        const char* what;
        uint32_t checksum;
    } shown[] = {
        {210, "the log's second page after the reveal and the fade", 0xa02a6b3eu},
        {280, "the first page after page up", 0x9b115e7du},
    };
    for (const Shown& s : shown) {
        const TestPicture p = dumped_frame("frames1", s.refresh);
        EXPECT_EQ(test_picture_checksum(p), s.checksum)
            << s.what << ": checksum " << std::hex << test_picture_checksum(p) << " of "
            << (dir / "frames1" / ("refresh-000" + std::to_string(s.refresh) + ".png"));
    }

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
