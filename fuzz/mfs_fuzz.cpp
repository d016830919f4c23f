// The memory file system over a library file: every record found by name
// and read into the cache.
#include "core/mfs.h"
#include "fuzz/fuzz_support.h"

FUZZ_TARGET(mfs) {
    fuzz_write_file("FUZZ.LIB", data, size);
    fuzz_guard(
        [&] {
            int32_t lib = MFS_INIT(0, "FUZZ.LIB");
            if (lib == 0) return;
            Library* l = Get_Mfs_Lib(lib);
            for (uint32_t i = 0; l && i < l->count; ++i) {
                LibraryDirEntry e = library_dir_entry(l, i);
                std::string name = e.name;
                if (e.extension[0]) name += std::string(".") + e.extension;
                if (MfsEntry* entry = MfsFindEntry(lib, name.c_str())) DerefLink(lib, entry);
            }
        },
        [] { mfs_reset(); });
    return 0;
}
