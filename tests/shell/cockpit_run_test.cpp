// The cockpits as a person sees them: the test flight, headless, from the
// bridge in the crew view (the restart keeps it) to the bridge picture, the
// turret seat and back, the floating camera with its caption and heading
// line, and 320x200; two runs dump the same frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/shell/shell_run.h"

namespace {

const char* const cockpit_script =
    "1000 key A\n"
    "3000 key F1\n"
    "5000 key F1\n"
    "7000 press LCTRL\n"
    "+100 key F3\n"
    "+100 release LCTRL\n"
    "9000 press LCTRL\n"
    "+100 key F3\n"
    "+100 release LCTRL\n"
    "11000 key F5\n"
    "13000 key CAPSLOCK\n"
    "15000 end\n";

class CockpitRun : public ShellRunTest {
   protected:
    RunResult fly(const std::string& frames) {
        return run("/OTESTOBJ.3D", cockpit_script,
                   "ORBITANE_DUMP=" + frames + " ORBITANE_DUMP_EVERY=70 OBJTEX=objtex");
    }
};

TEST_F(CockpitRun, BridgeTurretSeatAndCameraFramesRepeat) {
    ASSERT_EQ(fly("frames1").code, 0);
    ASSERT_EQ(fly("frames2").code, 0);
    int pictures = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "frames1")) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(read_text(e.path()) == read_text(dir / "frames2" / name)) << name;
        ++pictures;
    }
    EXPECT_GE(pictures, 14);
    // Frames about a second after each key, looked at before they were pinned.
    const struct {
        int refresh;
        const char* what;
        uint32_t checksum;
    } pinned[] = {
        {280, "the bridge in the crew view: readouts, craft list, column and flight instruments",
         0x136f2baau},
        {420, "the bridge picture with its plates, the display screens and the instruments",
         0xf83a8c87u},
        {560, "the turret seat: the whole view, the sight, the plate of three lamps", 0x757feae8u},
        {700, "the bridge again", 0x986837f0u},
        {840, "FLOATING VIEW OF the ship with its heading line", 0x684218b6u},
        {980, "the same camera at 320x200", 0x12611fa6u},
    };
    for (const auto& p : pinned) {
        const TestPicture picture = dumped_frame("frames1", p.refresh);
        EXPECT_EQ(test_picture_checksum(picture), p.checksum)
            << p.what << " (refresh " << p.refresh << "): 0x" << std::hex
            << test_picture_checksum(picture);
    }
}

}  // namespace
