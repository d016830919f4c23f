// The bridge's three displays as a person sees them: the test flight,
// headless, the bridge picture brought up (F1 twice), a debug wing beside the
// ship, then the CVD stepped to Ship Status, the NID to Location and the
// TACSCAN taking the focus; two runs dump the same frames and write the same
// trace.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/shell/shell_run.h"

namespace {

const char* const displays_script =
    "1000 key A\n"
    "1500 key F1\n"
    "2000 key F1\n"
    "2300 press LSHIFT\n"
    "2350 press LALT\n"
    "2400 key G\n"
    "2450 release LALT\n"
    "2500 release LSHIFT\n"
    "2800 key L\n"
    "3100 key L\n"
    "3400 key L\n"
    "3700 key L\n"
    "4000 key L\n"
    "4300 key L\n"
    "4600 key J\n"
    "4900 key J\n"
    "5200 key J\n"
    "5500 key J\n"
    "5800 key K\n"
    "6300 end\n";

class DisplaysRun : public ShellRunTest {
   protected:
    RunResult fly(const std::string& n) {
        return run("/D2 /OTESTOBJ.3D", displays_script,
                   "ORBITANE_DUMP=frames" + n + " ORBITANE_TRACE=trace" + n + ".txt OBJTEX=objtex");
    }
};

TEST_F(DisplaysRun, TheBridgeDisplaysStepThroughTheirPages) {
    ASSERT_EQ(fly("1").code, 0);
    ASSERT_EQ(fly("2").code, 0);
    EXPECT_GE(expect_two_runs_alike(), 1);
    // Looked at before it was pinned: the three displays on the bridge
    // picture, the NID's Location page naming NULSPACE (sector NULL SPACE)
    // with the date and time, the focused TACSCAN's face with "SPC" and
    // "0000"/"00000" (no target) and the wing's blip, the CVD's Ship Status
    // with the twelve carried craft READY.
    TestPicture last;
    ASSERT_TRUE(test_png_read((dir / "frames1" / "last.png").string(), &last));
    EXPECT_EQ(test_picture_checksum(last), 0x62ac9bc1u) << std::hex << test_picture_checksum(last);
}

}  // namespace
