// Not yet: the editor's file format is not read. Every call ends the program
// with the reader's open failure, as an unreadable file would.
#include <cstdio>

#include "core/fatal.h"
#include "scene/olm_reader.h"

ModelGroup* olm_read_group(const char* file_name) {
    game_shutdown();
    std::fprintf(stderr, "\n Open of %s failed:%s\n", file_name ? file_name : "",
                 "model-editor files are not read yet");
    shutdown_and_exit(1);
}
