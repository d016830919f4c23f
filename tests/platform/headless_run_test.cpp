// The program run headless, as a person testing it would: an input script in,
// PNG frames out, and the exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/platform_png.h"

namespace fs = std::filesystem;

namespace {

class HeadlessRunTest : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fs::current_path() / ("headless_run_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program with this script; returns its exit code.
    int run(const std::string& script, const std::string& extra_env = "") {
        std::ofstream(dir / "input.txt") << script;
        std::string command = "cd '" + dir.string() +
                              "' && ORBITANE_VIDEO=headless ORBITANE_INPUT=input.txt "
                              "ORBITANE_DUMP=frames " +
                              extra_env + " '" + program + "' </dev/null >out.txt 2>err.txt";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
    std::string program = std::string(ORBITANE_BIN_DIR) + "/orbitane";
};

void expect_test_pattern(const TestPicture& p) {
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 480);
    // Cells of the pattern, through the DAC: red across, green down, blue
    // falling towards the far corner; 6-bit values widened to 8 bits.
    EXPECT_EQ(p.at(20, 15), 0x0000FFu);    // cell 0
    EXPECT_EQ(p.at(620, 15), 0xFF0082u);   // cell 15, the frame's colour too
    EXPECT_EQ(p.at(20, 465), 0x00FF82u);   // cell 240
    EXPECT_EQ(p.at(620, 465), 0xFFFF00u);  // cell 255
    EXPECT_EQ(p.at(0, 100), 0xFF0082u);    // the frame
}

TEST_F(HeadlessRunTest, EscapeEndsTheTestPatternWithCodeZero) {
    EXPECT_EQ(run("200 key ESC\n+5000 end\n"), 0);
    TestPicture last;
    ASSERT_TRUE(test_png_read((dir / "frames" / "last.png").string(), &last));
    expect_test_pattern(last);
    // The run ended at the key, not at the end of the script: 200 ms hold
    // fourteen refreshes.
    EXPECT_TRUE(fs::exists(dir / "frames" / "refresh-000014.png"));
}

TEST_F(HeadlessRunTest, ScriptEndClosesTheProgram) {
    EXPECT_EQ(run("1000 mouse 600 20\n+0 end\n", "ORBITANE_DUMP_EVERY=35"), 0);
    EXPECT_TRUE(fs::exists(dir / "frames" / "refresh-000035.png"));
    EXPECT_TRUE(fs::exists(dir / "frames" / "refresh-000070.png"));
    EXPECT_FALSE(fs::exists(dir / "frames" / "refresh-000105.png"));
    TestPicture last;
    ASSERT_TRUE(test_png_read((dir / "frames" / "last.png").string(), &last));
    // The pointer, drawn at refresh time, lies over the pattern at (600, 20).
    TestPicture early;
    ASSERT_TRUE(test_png_read((dir / "frames" / "refresh-000035.png").string(), &early));
    EXPECT_EQ(early.at(600, 20), 0xFF0082u) << "no pointer there yet at 0.5 s";
    EXPECT_EQ(last.at(600, 20), 0x0000FFu);  // the arrow's tip: colour 0 through the DAC
}

TEST_F(HeadlessRunTest, BadScriptIsReported) {
    EXPECT_NE(run("soon key ESC\n"), 0);
    std::ifstream err(dir / "err.txt");
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("line 1: bad time"), std::string::npos) << text;
}

}  // namespace
