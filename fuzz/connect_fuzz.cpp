// connect.dat: the region table.
#include "fuzz/fuzz_support.h"
#include "world/region.h"

FUZZ_TARGET(connect) {
    fuzz_guard([&] { connect_parse(data, size, "connect.dat"); }, [] { regions_free(); });
    return 0;
}
