// The program run headless, as a person testing it would: an input script in,
// PNG frames out, and the exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/platform_png.h"
#include "tools/databuild/sample.h"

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

// The sample data's title screen is what the program shows first.
TEST_F(HeadlessRunTest, AKeyEndsTheProgramWithCodeZero) {
    ASSERT_TRUE(databuild::write_sample_data(dir.string()));
    EXPECT_EQ(run("1500 key Q\n+5000 end\n", "ORBITANE_DUMP_EVERY=35"), 0);
    TestPicture last;
    ASSERT_TRUE(test_png_read((dir / "frames" / "last.png").string(), &last));
    EXPECT_EQ(last.width, 640);
    EXPECT_EQ(last.height, 480);
    // The run ended at the key, not at the end of the script.
    EXPECT_TRUE(fs::exists(dir / "frames" / "refresh-000105.png"));
    EXPECT_FALSE(fs::exists(dir / "frames" / "refresh-000280.png"));
}

TEST_F(HeadlessRunTest, ScriptEndClosesTheProgram) {
    ASSERT_TRUE(databuild::write_sample_data(dir.string()));
    EXPECT_EQ(run("1000 mouse 600 20\n+0 end\n", "ORBITANE_DUMP_EVERY=35"), 0);
    EXPECT_TRUE(fs::exists(dir / "frames" / "refresh-000035.png"));
    EXPECT_TRUE(fs::exists(dir / "frames" / "refresh-000070.png"));
    EXPECT_FALSE(fs::exists(dir / "frames" / "refresh-000105.png"));
    TestPicture early, last;
    ASSERT_TRUE(test_png_read((dir / "frames" / "refresh-000035.png").string(), &early));
    ASSERT_TRUE(test_png_read((dir / "frames" / "last.png").string(), &last));
    // The pointer is drawn at refresh time over the picture: it moved to
    // (600, 20) only after half a second.
    int changed = 0;
    for (int y = 20; y < 36; ++y)
        for (int x = 600; x < 616; ++x) changed += early.at(x, y) != last.at(x, y);
    EXPECT_GT(changed, 10);
}

TEST_F(HeadlessRunTest, BadScriptIsReported) {
    EXPECT_NE(run("soon key ESC\n"), 0);
    std::ifstream err(dir / "err.txt");
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("line 1: bad time"), std::string::npos) << text;
}

}  // namespace
