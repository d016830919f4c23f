// The engineering screen in whole runs of the program: a career saved on
// screen 13, started with /R; the screen's pictures missing end the program
// with their messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "player/player_record.h"
#include "shell/handover.h"
#include "tests/player/idx_fixture.h"
#include "tests/shell/shell_run.h"
#include "tests/support/platform_png.h"

namespace {

// Refreshes of the run: the screen as it opened, after the pick of DECK 1's
// fourth row (no charge at the headquarters), and flight after Alt-Q.
constexpr int SCREEN_SHOWN = 50, PICKED = 200, FLYING = 300;
constexpr uint32_t SCREEN_CHECKSUM = 767062915u, PICKED_CHECKSUM = 1186031520u;

class HqEnginRun : public ShellRunTest {
   protected:
    // A new career docked at the headquarters resuming on screen 13; flight
    // at 320x200 (setup word 14 = 0) so that its frames differ from the
    // screen's 640x480.
    void save_career() {
        save_new_career(7, [](PLAYER* p) {
            player_set_text(p->docked_place, "RUZORIHQ");
            ComponentStatus* c = component_of_slot(p, 3);
            c->integrity = 40;
            component_update_status(c);
            state_previous = SCREEN_HQ_ENGINEERING;
        });
        state_previous = SCREEN_FLIGHT;
        std::string settings = read_text(dir / "SETUP.CFG");
        settings.resize(66, '\0');
        settings[2 * 13] = settings[2 * 13 + 1] = 0;  // profile 0
        settings[2 * 14] = settings[2 * 14 + 1] = 0;  // flight at 320x200
        std::ofstream(dir / "SETUP.CFG", std::ios::binary | std::ios::trunc) << settings;
    }
    static std::string click(int t, int x, int y) {
        return std::to_string(t) + " mouse " + std::to_string(x) + " " + std::to_string(y) + "\n" +
               std::to_string(t + 20) + " down left\n" + std::to_string(t + 40) + " up left\n";
    }
};

TEST_F(HqEnginRun, ScreenPickAndAltQBackToFlight) {
    save_career();
    const std::string script = "0 mouse 600 20\n" + click(1000, 63, 295) + click(1500, 63, 259) +
                               click(2000, 450, 55 + 15 * 3 + 4) + "2500 mouse 630 100\n" +
                               "3000 press LALT\n3010 key Q\n3200 release LALT\n6000 end\n";
    std::vector<uint32_t> sums;
    for (int pass = 0; pass < 2; ++pass) {
        std::filesystem::remove_all(dir / "frames");
        const RunResult r = run("/R /D2", script, "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=10");
        ASSERT_EQ(r.code, 0) << r.out << r.err;
        const std::vector<std::string> log = split_lines(read_text(dir / "debug.txt"));
        EXPECT_NE(std::find(log.begin(), log.end(), "Initiailising frontend with 13"), log.end());
        for (int n : {SCREEN_SHOWN, PICKED, FLYING}) {
            char name[32];
            std::snprintf(name, sizeof name, "refresh-%06d.png", n);
            TestPicture picture;
            ASSERT_TRUE(test_png_read((dir / "frames" / name).string(), &picture)) << name;
            EXPECT_EQ(picture.width, n == FLYING ? 320 : 640) << name;
            EXPECT_EQ(picture.height, n == FLYING ? 200 : 480) << name;
            sums.push_back(test_picture_checksum(picture));
        }
    }
    EXPECT_EQ(sums[0], sums[3]) << "the same frames in two runs";
    EXPECT_EQ(sums[1], sums[4]);
    EXPECT_EQ(sums[2], sums[5]);
    EXPECT_EQ(sums[0], SCREEN_CHECKSUM) << sums[0];
    EXPECT_EQ(sums[1], PICKED_CHECKSUM) << sums[1];
}

TEST_F(HqEnginRun, MissingPicturesEndTheProgram) {
    struct Case {
        const char* record;
        const char* message;
        bool after_a_click;
    } cases[] = {
        {"COGNAC10.FGF", "Could not access font file - COGNAC10.FGF", false},
        {"LOGISTIX.PCX", "Could not find LOGISTIX.PCX!", false},
        {"LOGBTN.PCX", "Could not find LOGBTN.PCX!", false},
        {"BASTDECK.PCX", "Could not find BASTDECK.PCX !", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(databuild::write_sample_data(dir.string()));
        save_career();
        remove_library_record("ZRNLIB1A.RES", c.record);
        const RunResult r =
            run("/R", c.after_a_click ? click(1000, 63, 295) + "5000 end\n" : "5000 end\n");
        EXPECT_EQ(r.code, 1) << c.record;
        EXPECT_NE((r.out + r.err).find(std::string("FATAL ERROR, FRONTEND: ") + c.message),
                  std::string::npos)
            << c.record << "\n"
            << r.err;
    }
}

}  // namespace
