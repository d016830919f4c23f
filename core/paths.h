// Where data files live: eight local data directories under the current
// directory (which also hold loose files that replace library records) and
// the CD. Reads the CD path and the player-file home directory from
// orbitane.ini.
#pragma once
#include <cstdint>

// Local data directories, the first argument of file_path.
enum LocalDir {
    DIR_CURRENT = 0,  // ""
    DIR_STE = 1,      // "ste\"
    DIR_ANIM = 2,     // "anim\"
    DIR_PTE = 3,      // "pte\"
    DIR_POF = 4,      // "pof\"
    DIR_SAVE = 5,     // "save\"
    DIR_SCRIPTS = 6,  // "scripts\"
    DIR_PICS = 7,     // "pics\"
    LOCAL_DIR_COUNT = 8
};
extern const char* const local_dir_names[LOCAL_DIR_COUNT];

extern char* cd_path;   // ends in "\"; ".\" when the ini names no CD
extern char* home_dir;  // the home= value
extern char* cd_drive;  // the cdrom= value as "X:\"

// Reads the CD path from orbitane.ini (and the [DRIVES] mapping of the file
// layer) and lists the local directories. Ends the program on a missing or
// read-only ini (exit 255) or an unreadable CD (exit 1).
void file_init();
// Full path of a data file, in a static buffer overwritten by the next call:
// ".\" + directory + name when the name was listed there at start-up,
// otherwise CD path + directory + name.
const char* file_path(int32_t dir, const char* name);
// The loose file of this name in the first local directory that holds it
// (shares file_path's buffer), or null.
const char* file_local_path(const char* name);
void file_shutdown();

// Reads home= and cdrom= from the [ORBITANE] section; 0 when both were
// found (the program ends through internal_error otherwise).
int32_t ini_read_paths();
// home_dir + "\" + name when it exists, else cd_drive + name when that
// exists, else null (one static buffer).
const char* home_file_path(const char* name);
void ini_paths_free();
