// The command-line switches as start-up reads them.
#include "core/switches.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/debuglog.h"
#include "core/keyboard.h"
#include "platform/platform.h"
#include "shell/startup.h"
#include "tests/support/temp_dir.h"

namespace {

// A copy of what one parse left in the globals, so that a test can compare results after the next
// parse has reset them.
struct Switches {
    int32_t log_level = 0;
    bool log_to_file = false, log_to_stdout = false;
    int32_t draw_distance = 7200000;
    int32_t defer = 0, no_hull = 0, keyhandler = 1, local = 0, skip = 0, chip = 0;
};

// Resets the globals first, since parse_switches writes to them and an earlier call's values would
// otherwise leak into this one.
Switches parse(std::vector<std::string> args) {
    log_file = nullptr;
    log_level = 0;
    draw_distance = 7200000;
    defer_anim_frames = craft_no_hull_damage = local_regions_only = skip_title = 0;
    keyhandler_enabled = 1;
    svga_chip_requested = 0;
    args.insert(args.begin(), "orbitane");
    std::vector<char*> argv;
    // The pointers refer to the strings inside args, so the program name has to be inserted before
    // this loop; a later insertion could move them.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    parse_switches(int(args.size()), argv.data());
    Switches s;
    s.log_level = log_level;
    s.log_to_stdout = log_file == stdout;
    s.log_to_file = log_file && log_file != stdout;
    // Only a file opened by the parse is closed; standard output must stay open for the test
    // program itself.
    if (s.log_to_file) std::fclose(log_file);
    log_file = nullptr;
    s.draw_distance = draw_distance;
    s.defer = defer_anim_frames;
    s.no_hull = craft_no_hull_damage;
    s.keyhandler = keyhandler_enabled;
    s.local = local_regions_only;
    s.skip = skip_title;
    s.chip = svga_chip_requested;
    return s;
}

TEST(Switches, LettersRunsAndNumbers) {
    TempDir temp;
    ASSERT_TRUE(plat_init());
    Switches s = parse({"/D2", "/D5"});
    EXPECT_EQ(s.log_level, 2) << "the second D finds the log open";
    EXPECT_TRUE(s.log_to_file);
    EXPECT_TRUE(std::filesystem::exists(temp.host("debug.txt")));

    s = parse({"-d-1"});
    EXPECT_EQ(s.log_level, 1);
    EXPECT_TRUE(s.log_to_stdout);

    s = parse({"/D0", "/D3"});
    EXPECT_EQ(s.log_level, 3) << "D0 opens no log, so the next D counts";

    s = parse({"/KQ"});
    EXPECT_EQ(s.keyhandler, 0);
    EXPECT_EQ(s.local, 1);

    s = parse({"/C"});
    EXPECT_EQ(s.draw_distance, 0);
    s = parse({"/c12r"});
    // The number is multiplied by 9: 12 gives 108, and -3 below gives -27.
    EXPECT_EQ(s.draw_distance, 108);
    EXPECT_EQ(s.skip, 1) << "the run goes on after the number";
    s = parse({"/C-3"});
    EXPECT_EQ(s.draw_distance, -27);
    s = parse({"/C99999999999"});
    // The number stops at INT32_MAX and the product wraps as unsigned, giving 2147483639.
    EXPECT_EQ(s.draw_distance, int32_t(uint32_t(INT32_MAX) * 9u)) << "no overflow";

    // "plain" and "F" lack a switch character and are passed over.
    s = parse({"-fi", "plain", "F", "/7x!v12"});
    EXPECT_EQ(s.defer, 1);
    EXPECT_EQ(s.no_hull, 1);
    EXPECT_EQ(s.chip, 12) << "digits and unknown letters are skipped";
    EXPECT_EQ(s.skip, 0);
    EXPECT_EQ(s.log_level, 0);
}

}  // namespace
