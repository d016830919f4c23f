// On the builder's data: the sample universe's planet has files of its own
// under both names they are read by.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"
#include "tools/databuild/planet_writer.h"
#include "tools/databuild/sample.h"
#include "tools/databuild/world_writer.h"

namespace {

TEST(SampleModels, ThePlanetHasItsFiles) {
    TempDir dir;
    ASSERT_TRUE(databuild::write_sample_data(dir.path()));

    const auto regions = databuild::sample_regions();
    // The planet is found through the data and not by a fixed number: the first static of region 0
    // must have exactly one link, and that link is the planet's index in regions.
    ASSERT_EQ(regions[0].statics[0].links.size(), 1u);
    // The reference points into regions, which must stay alive while it is used.
    const databuild::RegionSpec& planet = regions[size_t(regions[0].statics[0].links[0])];
    struct File {
        std::string name;
        std::uintmax_t size;
    } files[] = {{planet.sky_file + ".PLT", databuild::PLT_FILE_BYTES},
                 {planet.sky_file + ".CLD", databuild::CLD_FILE_BYTES},
                 {planet.fifth_name + ".CLD", databuild::CLD_FILE_BYTES}};
    // Each file must have its format's full size, not merely exist.
    for (const File& f : files) {
        const std::string path = dir.host("ste/" + f.name);
        ASSERT_TRUE(std::filesystem::exists(path)) << f.name;
        EXPECT_EQ(std::filesystem::file_size(path), f.size) << f.name;
    }
}

}  // namespace
