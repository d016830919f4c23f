// Record libraries: the header and directory of a library file, then every
// record looked up by name and opened.
#include "core/reslib.h"
#include "fuzz/fuzz_support.h"

FUZZ_TARGET(reslib) {
    fuzz_write_file("FUZZ.LIB", data, size);
    Library lib{};
    fuzz_guard(
        [&] {
            Load_Library(&lib, "FUZZ.LIB");
            if (lib.handle <= 0) return;
            for (uint32_t i = 0; i < lib.count; ++i) {
                LibraryDirEntry e = library_dir_entry(&lib, i);
                std::string name = e.name;
                if (e.extension[0]) name += std::string(".") + e.extension;
                int32_t record_size = 0;
                Find_Library_Record(&lib, name.c_str());
                Open_File_In_Library(&lib, name.c_str(), &record_size);
                Open_Library_Record(&lib, i, &record_size);
                library_record_size(&lib, i);
            }
        },
        [&] {
            if (lib.handle > 0) Close_Library(&lib);
        });
    return 0;
}
