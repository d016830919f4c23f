// The program from start to end as a person uses it: the title, a new game
// (the screen-11 page), back to the title, quit.
#include <gtest/gtest.h>

#include "tests/shell/shell_run.h"
#include "tests/support/platform_png.h"

namespace {

// FNV-1a over the shown colours, row by row.
uint32_t picture_checksum(const TestPicture& p) {
    uint32_t h = 2166136261u;
    for (uint32_t rgb : p.pixels)
        for (int shift = 0; shift < 24; shift += 8) h = (h ^ ((rgb >> shift) & 0xFF)) * 16777619u;
    return h;
}

TestPicture refresh(const std::filesystem::path& dir, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "refresh-%06d.png", number);
    TestPicture p;
    EXPECT_TRUE(test_png_read((dir / "frames" / name).string(), &p)) << name;
    return p;
}

// Pixels that differ (the pointer moves with the clicks).
size_t differences(const TestPicture& a, const TestPicture& b) {
    if (a.pixels.size() != b.pixels.size()) return a.pixels.size() + b.pixels.size();
    size_t n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

// Share of the picture that is black.
double black_share(const TestPicture& p) {
    size_t black = 0;
    for (uint32_t rgb : p.pixels) black += rgb == 0;
    return p.pixels.empty() ? 0 : double(black) / double(p.pixels.size());
}

// The title picture of the sample data through DEFAULT.PAL, with the pointer
// where the layer puts it at start.
constexpr uint32_t TITLE_CHECKSUM = 0x4c039ad6;

using EndToEndTest = ShellRunTest;

TEST_F(EndToEndTest, TitleNewGamePlaceholderTitleAgainQuit) {
    // One picture a second; N at 1.5 s, Escape at 3 s, Q at 4.5 s, and a
    // script end far later that must not be needed.
    const RunResult r = run("/D2",
                            "1500 key N\n"
                            "+1500 key ESC\n"
                            "+1500 key Q\n"
                            "+5000 end\n",
                            "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=70");
    ASSERT_EQ(r.code, 0) << r.err;

    const TestPicture title = refresh(dir, 70);
    ASSERT_EQ(title.width, 640);
    ASSERT_EQ(title.height, 480);
    const uint32_t checksum = picture_checksum(title);
    EXPECT_EQ(checksum, TITLE_CHECKSUM)
        << "checksum " << std::hex << checksum << " of " << (dir / "frames" / "refresh-000070.png");
    // Shown, not left behind the fade.
    EXPECT_LT(black_share(title), 0.5);

    const TestPicture placeholder = refresh(dir, 140);
    EXPECT_GT(black_share(placeholder), 0.95);
    EXPECT_LT(black_share(placeholder), 1.0);

    EXPECT_EQ(picture_checksum(refresh(dir, 280)), checksum) << "the title again";
    // Q ended the program, before the script did.
    EXPECT_FALSE(std::filesystem::exists(dir / "frames" / "refresh-000420.png"));

    const std::vector<std::string> log = split_lines(read_text(dir / "debug.txt"));
    ASSERT_GE(log.size(), 31u);
    EXPECT_EQ(log[28], "init() completed");
    EXPECT_EQ(log[29], "Initiailising frontend with 11");
}

TEST_F(EndToEndTest, MenuBandsAnswerClicks) {
    // A click on the boundary between C and N selects nothing; one inside N
    // starts a new game; Escape; a click in the Q band quits.
    const RunResult r = run("",
                            "1000 click 500 289\n"
                            "+1500 click 500 300\n"
                            "+1000 key ESC\n"
                            "+1000 click 600 470\n"
                            "+5000 end\n",
                            "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=70");
    ASSERT_EQ(r.code, 0) << r.err;
    const TestPicture title = refresh(dir, 70);
    EXPECT_LT(black_share(title), 0.5);
    EXPECT_LE(differences(refresh(dir, 140), title), 2u * 16 * 16) << "still the title";
    EXPECT_GT(black_share(refresh(dir, 210)), 0.95) << "the screen-11 page after N";
    EXPECT_LE(differences(refresh(dir, 280), title), 2u * 16 * 16) << "the title again";
    EXPECT_FALSE(std::filesystem::exists(dir / "frames" / "refresh-000350.png"));
}

}  // namespace
