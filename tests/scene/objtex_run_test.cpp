// The test-object run shows the test object with the texture of its top,
// which only the OBJTEX directory holds: another directory gives another
// picture, and none ends the run naming the missing texture.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/shell/shell_run.h"
#include "tools/databuild/palette_writer.h"
#include "tools/databuild/pcx_writer.h"

namespace {

using ObjtexRun = ShellRunTest;

TEST_F(ObjtexRun, TheTestObjectsTextureComesFromObjtex) {
    // A second directory: the same textures, the test object's in one colour.
    std::filesystem::create_directories(dir / "plain");
    for (const auto& e : std::filesystem::directory_iterator(dir / "objtex"))
        std::filesystem::copy_file(e.path(), dir / "plain" / e.path().filename());
    const std::vector<uint8_t> plain = databuild::pcx_build_8bit(
        64, 64, std::vector<uint8_t>(64 * 64, 40), databuild::default_palette());
    std::ofstream(dir / "plain" / "TESTOBJ.PCX", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(plain.data()), std::streamsize(plain.size()));

    // The view from above the ship at 2 s.
    auto frame_at_2s = [&](const std::string& objtex) {
        std::filesystem::remove_all(dir / "frames");
        const RunResult r = run("/OTESTOBJ.3D", "2500 end\n",
                                "ORBITANE_DUMP=frames ORBITANE_DUMP_EVERY=140 OBJTEX=" + objtex);
        EXPECT_EQ(r.code, 0) << objtex << "\n" << r.err;
        const std::string picture = read_text(dir / "frames" / "refresh-000140.png");
        EXPECT_FALSE(picture.empty()) << objtex;
        return picture;
    };
    const std::string with_objtex = frame_at_2s("objtex");
    EXPECT_EQ(frame_at_2s("objtex"), with_objtex);
    EXPECT_NE(frame_at_2s("plain"), with_objtex);

    const RunResult none = run("/OTESTOBJ.3D", "2500 end\n");
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("Missing texture: TESTOBJ.PCX\n"), std::string::npos) << none.err;
}

}  // namespace
