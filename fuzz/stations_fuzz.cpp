// stations.dat, read as the game does: after the sample region table.
#include "fuzz/fuzz_support.h"
#include "tools/databuild/world_writer.h"
#include "world/region.h"

FUZZ_TARGET(stations) {
    static const std::vector<uint8_t> regions =
        databuild::connect_build(databuild::sample_regions());
    fuzz_guard(
        [&] {
            connect_parse(regions.data(), regions.size(), "connect.dat");
            stations_parse(data, size, "stations.dat");
        },
        [] { regions_free(); });
    return 0;
}
