// objclass.dat: the object classes.
#include "fuzz/fuzz_support.h"
#include "world/objclass.h"

// Parses the input as objclass.dat, then frees the classes it left.
FUZZ_TARGET(objclass) {
    fuzz_guard([&] { class_parse(data, size, "objclass.dat"); }, [] { class_free_all(); });
    return 0;
}
