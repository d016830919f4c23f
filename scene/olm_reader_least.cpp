// Not yet: the model is read, linked, shaped and packed (olm_read_model),
// but the drawable form it becomes (model faces, packed vertex records and
// the group header's fields) is not made, so no group is returned and the
// program ends as for an unreadable file.
#include <cstdio>

#include "core/fatal.h"
#include "scene/olm_model.h"
#include "scene/olm_reader.h"

ModelGroup* olm_read_group(const char* file_name) {
    olm_read_model(file_name);
    game_shutdown();
    std::fprintf(stderr, "\n Open of %s failed:%s\n", file_name ? file_name : "",
                 "model-editor files cannot be drawn yet");
    shutdown_and_exit(1);
}
