// The model editor's .3D files, read into a finished group tree.
#include "fuzz/fuzz_support.h"
#include "scene/olm_model.h"

FUZZ_TARGET(olm) {
    fuzz_guard([&] {
        fuzz_write_file("FUZZ.3D", data, size);
        olm_read_model("FUZZ.3D");
    });
    return 0;
}
