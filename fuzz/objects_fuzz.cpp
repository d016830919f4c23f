// objects.dat: the object types.
#include "fuzz/fuzz_support.h"
#include "world/objtypes.h"

FUZZ_TARGET(objects) {
    fuzz_guard([&] { objects_parse(data, size, "objects.dat"); }, [] { objects_free(); });
    return 0;
}
