// The bridge's flight instruments as a person sees them: the test flight,
// headless, the bridge picture brought up (F1 twice), then the ship sped up
// with the keypad's plus held for two seconds; two runs dump the same frames
// and write the same trace.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/shell/shell_run.h"

namespace {

const char* const hud_script =
    "1000 key A\n"
    "1500 key F1\n"
    "2000 key F1\n"
    "2500 press KP_PLUS\n"
    "4500 release KP_PLUS\n"
    "6000 end\n";

class HudRun : public ShellRunTest {
   protected:
    RunResult fly(const std::string& n) {
        return run("/OTESTOBJ.3D", hud_script,
                   "ORBITANE_DUMP=frames" + n + " ORBITANE_TRACE=trace" + n + ".txt OBJTEX=objtex");
    }
};

TEST_F(HudRun, BridgeInstrumentsWhileTheShipSpeedsUp) {
    ASSERT_EQ(fly("1").code, 0);
    ASSERT_EQ(fly("2").code, 0);
    EXPECT_GE(expect_two_runs_alike(), 1);
    // The bridge window's heading tape, the flight-path marker on the
    // boresight, the speed tape reading 20 with the commanded-speed caret at
    // its readout (the ship has nearly reached the demanded speed), the ten
    // filled pips of a ready jump drive and "NAV"; looked at before it was
    // pinned.
    TestPicture last;
    ASSERT_TRUE(test_png_read((dir / "frames1" / "last.png").string(), &last));
    EXPECT_EQ(test_picture_checksum(last), 0x72c820e0u) << std::hex << test_picture_checksum(last);
}

}  // namespace
