// The frame of a data directory: orbitane.ini, the CD directory its cdrom=
// letter maps to, and the local data directories.
#include "tools/databuild/ini_writer.h"
#include "tools/databuild/sample.h"

namespace databuild {
namespace {

void add_layout(SampleData& data) {
    data.write_text("orbitane.ini", ini_text(".", 'D', "cdrom"));
    // The CD check wants an entry with the directory or read-only attribute.
    data.make_dir("cdrom/DATA");
    for (const char* dir : {"ste", "anim", "pte", "pof", "save", "scripts", "pics"})
        data.make_dir(dir);
}

}  // namespace

DATABUILD_CONTRIBUTOR(layout, 0, add_layout);

}  // namespace databuild
