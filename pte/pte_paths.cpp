/*
 * Reads the engine's ini file into two search directories and a resource file name, and supplies
 * the bounded text helpers used for that and for the configuration parser. pteReadIni collects
 * three values, then builds the primary path from the home directory and the alternate one from
 * the same directory on the CD drive. Both paths end in a backslash, which pte_terrain_path relies
 * on when it appends to a base.
 */
#include "pte/pte_paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "pte/pte_fatal.h"
#include "pte/pte_log.h"

char cfg_line[256];
char primary_pte_path[256];
char alternate_pte_path[256];
char pte_resource_file[13];

// Cuts text that does not fit and always terminates it. size must be at least 1, because size - 1
// would wrap at 0, and the two texts must not overlap.
void pte_copy_text(char* to, size_t size, const char* from) {
    size_t n = std::strlen(from);
    if (n > size - 1) n = size - 1;
    std::memcpy(to, from, n);
    to[n] = 0;
}

void pte_append_text(char* buffer, size_t size, const char* text) {
    size_t used = std::strlen(buffer);
    if (used + 1 >= size) return;
    pte_copy_text(buffer + used, size - used, text);
}

// The base must already end in a backslash: "C:\game\", "map1" and ".pte" give
// "C:\game\pte\map1.pte".
void pte_terrain_path(char (&path)[256], const char* base, const char* name,
                      const char* extension) {
    path[0] = 0;
    pte_append_text(path, sizeof path, base);
    pte_append_text(path, sizeof path, "pte\\");
    pte_append_text(path, sizeof path, name);
    pte_append_text(path, sizeof path, extension);
}

void pte_drop_cr(char* line) {
    // The host keeps the CR that a DOS text read dropped.
    size_t n = std::strlen(line);
    if (n >= 2 && line[n - 2] == '\r' && line[n - 1] == '\n') {
        line[n - 2] = '\n';
        line[n - 1] = 0;
    } else if (n >= 1 && line[n - 1] == '\r') {
        // Covers a line without its LF, such as a piece cut between CR and LF or the last line of
        // a file.
        line[n - 1] = 0;
    }
}

void pte_cfg_value(const char* line, char* out, size_t size) {
    out[0] = 0;
    const char* eq = std::strchr(line, '=');
    if (!eq) return;
    pte_copy_text(out, size, eq + 1);
    pte_cut_value(out);
}

// Ends the text at the line break and drops the blanks before it: "red sand  " becomes "red sand".
// Blanks in front or between words stay, because a run is cut only when it reaches the end.
void pte_cut_value(char* text) {
    size_t n = std::strcspn(text, "\r\n");
    text[n] = 0;
    for (size_t i = 0; i < n; ++i) {
        if (text[i] != ' ') continue;
        size_t j = i;
        while (text[j] == ' ' || text[j] == '\t') ++j;
        if (text[j] == 0) {
            text[i] = 0;
            break;
        }
    }
}

namespace {

void end_with_backslash(char* buffer, size_t size) {
    size_t used = std::strlen(buffer);
    if (used == 0 || buffer[used - 1] != '\\') pte_append_text(buffer, size, "\\");
}

// Tries the name as given before the directory in zarnhome. The caller closes the stream.
FILE* open_ini(const char* ini_name) {
    FILE* f = plat_fopen(ini_name, "r");
    if (f) return f;
    const char* home = std::getenv("zarnhome");
    if (!home) pteFatalError("pteReadIni(): could not get environment string for home dir");
    char path[256 + 16];
    pte_copy_text(path, 257, home);
    end_with_backslash(path, sizeof path);
    pte_append_text(path, sizeof path, ini_name);
    f = plat_fopen(path, "r");
    if (!f) pteFatalError("pteConfigure(): failed to open configuration file");
    return f;
}

}  // namespace

void pteReadIni(const char* ini_name) {
    FILE* f = open_ini(ini_name);
    char cdrom[3] = {0, 0, 0};
    char home[257] = {0};
    bool have_cdrom = false, have_home = false, have_files = false;
    char value[256];
    // Stops once all three keys are found, so later lines are not read; until then a repeated key
    // replaces its earlier value.
    while (!(have_cdrom && have_home && have_files) && std::fgets(cfg_line, 255, f)) {
        pte_drop_cr(cfg_line);
        if (cfg_line[0] == ';') continue;
        if (char* comment = std::strchr(cfg_line, ';')) *comment = 0;
        if (std::strstr(cfg_line, "cdrom=")) {
            pte_cfg_value(cfg_line, value, sizeof value);
            pte_copy_text(cdrom, sizeof cdrom, value);
            have_cdrom = true;
        }
        if (std::strstr(cfg_line, "home=")) {
            pte_cfg_value(cfg_line, value, sizeof value);
            pte_copy_text(home, sizeof home, value);
            have_home = true;
        }
        if (std::strstr(cfg_line, "ptefiles=")) {
            pte_cfg_value(cfg_line, value, sizeof value);
            pte_copy_text(pte_resource_file, sizeof pte_resource_file, value);
            have_files = true;
        }
    }
    std::fclose(f);
    if (!have_cdrom || !have_home || !have_files || !cdrom[0] || !home[0])
        pteFatalError("pteConfigure(): .ini file incomplete");

    primary_pte_path[0] = 0;
    alternate_pte_path[0] = 0;
    const char* directory;
    // Home "C:\games" with cdrom "D:" gives "C:\games\" and "D:\games\"; home "\games" gives
    // "\games\" and the same CD path; home "." gives ".\" and "D:\.\".
    if (home[0] != '\\' && home[1] != ':') {
        // A directory without a drive ("."): it stands as it is, and the CD
        // holds it below its root.
        directory = home;
    } else {
        const char* rest = home;
        if (home[0] != '\\') {
            char drive[4] = {home[0], ':', '\\', 0};
            pte_append_text(primary_pte_path, sizeof primary_pte_path, drive);
            // Skips the drive letter; the colon and root backslash are skipped below, so the rest
            // can follow either drive.
            rest = home + 1;
        } else {
            pte_append_text(primary_pte_path, sizeof primary_pte_path, "\\");
        }
        if (*rest == ':') ++rest;
        if (*rest == '\\') ++rest;
        directory = rest;
    }
    pte_append_text(primary_pte_path, sizeof primary_pte_path, directory);
    end_with_backslash(primary_pte_path, sizeof primary_pte_path);
    char drive[4] = {cdrom[0], ':', '\\', 0};
    pte_append_text(alternate_pte_path, sizeof alternate_pte_path, drive);
    pte_append_text(alternate_pte_path, sizeof alternate_pte_path, directory);
    end_with_backslash(alternate_pte_path, sizeof alternate_pte_path);

    pte_log_printf("$CFG$  Primary PTE Path: %s\n", primary_pte_path);
    pte_log_printf("$CFG$  Alternate PTE Path: %s\n", alternate_pte_path);
    pte_log_printf("$CFG$  PTE Resource File: %s\n", pte_resource_file);
}
