/*
 * Turns bare file names into paths, using name lists that file_init takes once from the local
 * directories. Until it has run those lists are empty, so file_path falls back to the CD path or
 * ".\" and file_local_path finds nothing. A separate pair does the same for player files:
 * ini_read_paths fills home_dir and cd_drive, and home_file_path tries them in that order on the
 * disk itself. Results sit in two static buffers, one for each pair, and both ini readers register
 * a shutdown step that frees what they stored.
 */
#include "core/paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/global.h"
#include "core/interrupts.h"
#include "platform/files.h"
#include "platform/process.h"

const char* const local_dir_names[LOCAL_DIR_COUNT] = {"",      "ste\\",  "anim\\",    "pte\\",
                                                      "pof\\", "save\\", "scripts\\", "pics\\"};

char* cd_path = nullptr;
char* home_dir = nullptr;
char* cd_drive = nullptr;

namespace {

constexpr size_t PATH_BUFFER = 1024;
char g_path[PATH_BUFFER];
char g_home_path[PATH_BUFFER];

// The file names found in each local directory at start-up.
struct NameNode {
    NameNode* left;
    NameNode* right;
    char* name;
};
NameNode* g_trees[LOCAL_DIR_COUNT];

// Folds a to z to upper case on both sides, so "sol.pte" and "SOL.PTE" are equal. Insertion and
// lookup both order names with this function, which is what lets a lookup follow the path the
// insertion took.
int compare_names(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int ca = *a >= 'a' && *a <= 'z' ? *a - 32 : static_cast<unsigned char>(*a);
        int cb = *b >= 'a' && *b <= 'z' ? *b - 32 : static_cast<unsigned char>(*b);
        if (ca != cb) return ca - cb;
        if (!*a) return 0;
    }
}

char* copy_text(const char* text, const char* module, int line) {
    size_t n = std::strlen(text) + 1;
    char* p = static_cast<char*>(std::malloc(n));
    if (!p) alloc_failed(module, line);
    std::memcpy(p, text, n);
    return p;
}

// Walks with a pointer to the link itself, so an empty tree and a missing child are filled by the
// same store. A name already present, in whatever case, is left as it is.
void tree_insert(NameNode** root, const char* name) {
    NameNode** at = root;
    while (*at) {
        int c = compare_names(name, (*at)->name);
        if (c == 0) return;
        at = c < 0 ? &(*at)->left : &(*at)->right;
    }
    // calloc leaves both child links null, which the walks rely on to stop.
    NameNode* node = static_cast<NameNode*>(std::calloc(1, sizeof(NameNode)));
    if (!node) alloc_failed("file", __LINE__);
    node->name = copy_text(name, "file", __LINE__);
    *at = node;
}

bool tree_holds(const NameNode* node, const char* name) {
    while (node) {
        int c = compare_names(name, node->name);
        if (c == 0) return true;
        node = c < 0 ? node->left : node->right;
    }
    return false;
}

void tree_free(NameNode* node) {
    if (!node) return;
    tree_free(node->left);
    tree_free(node->right);
    std::free(node->name);
    std::free(node);
}

// Joins the parts into the shared path buffer; a path that does not fit is
// an error, never an overflow.
const char* build_path(const char* a, const char* b, const char* c) {
    // snprintf returns the length it needed, so a result of 1024 or more means the text was cut;
    // 1023 characters still fit beside the zero byte.
    int n = snprintf(g_path, PATH_BUFFER, "%s%s%s", a, b, c);
    if (n < 0 || static_cast<size_t>(n) >= PATH_BUFFER)
        fatal_error("Path too long for the path buffer: %s%s...", a, b);
    return g_path;
}

// One line of orbitane.ini as file_init reads it: up to 1023 characters, to
// a line feed or the end; tabs become blanks, carriage returns are dropped.
// False at the end of the file.
bool read_ini_line(FILE* f, std::string* line) {
    line->clear();
    int c = fgetc(f);
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        if (c == '\t') c = ' ';
        if (c != '\r') line->push_back(static_cast<char>(c));
        // Leaves before the next character is read, so nothing is lost: the rest of an overlong
        // line comes back as the next line.
        if (line->size() >= 1023) break;
        c = fgetc(f);
    }
    return true;
}

void file_shutdown_step() {
    file_shutdown();
}
void paths_free_step() {
    ini_paths_free();
}

}  // namespace

void file_init() {
    const char* ini_name = "orbitane.ini";
    // Opening for update, although the code below just reads, is what makes a read-only ini fail
    // here.
    FILE* f = plat_fopen(ini_name, "r+b");
    if (!f) {
        fprintf(stderr, "Could not open %s\n", ini_name);
        plat_exit(255);
    }
    std::string ini_host;
    // This comes before the CD path is listed further down, so that listing already works with the
    // loaded drive mapping.
    if (plat_path_translate(ini_name, &ini_host)) plat_drives_load(ini_host.c_str());

    std::free(cd_path);
    cd_path = nullptr;
    bool in_section = false;
    std::string line;
    // An empty line stops the reading just as the end of the file does, so the CDROM entry has to
    // stand above the first one.
    while (read_ini_line(f, &line) && !line.empty()) {
        if (line[0] == ';') continue;
        // Folding the whole line makes section and key names independent of case, and it also puts
        // the stored CD path in upper case.
        for (char& ch : line)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
        if (line[0] == '[') {
            in_section = line == "[ORBITANE]";
            continue;
        }
        // Five characters are compared and the rest up to "=" is passed over, so "CDROM = D" is
        // accepted too.
        if (!in_section || line.compare(0, 5, "CDROM") != 0) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        size_t v = line.find_first_not_of(' ', eq + 1);
        if (v == std::string::npos) continue;
        // The value ends at its first blank, so a CD path cannot contain one.
        size_t v_end = line.find(' ', v);
        std::string value =
            line.substr(v, v_end == std::string::npos ? std::string::npos : v_end - v);
        // Completes short forms: "D" and "D:" both become "D:\", and "D:\GAME" becomes "D:\GAME\".
        // The value holds at least one character here, which back() needs.
        if (value.find(':') == std::string::npos) value += ':';
        if (value.back() != '\\') value += '\\';
        // A later CDROM line replaces an earlier one, and each is tested as it is read, so one
        // unreadable path ends the program even if another would follow.
        std::free(cd_path);
        cd_path = copy_text(value.c_str(), "file", __LINE__);
        printf("CDROM path: '%s'\n", cd_path);
        std::vector<PlatDirEntry> entries;
        // The CD counts as readable once its listing shows an entry that is read-only or a
        // directory; a failed or empty listing does not pass.
        bool readable = false;
        if (plat_dir_list((value + "*.*").c_str(), &entries))
            for (const auto& e : entries)
                if (e.attributes & (DOS_ATTR_READONLY | DOS_ATTR_DIRECTORY)) readable = true;
        if (!readable) {
            fclose(f);
            printf("Cannot access the CDROM\n");
            critical_error_remove();
            plat_exit(1);
        }
    }
    fclose(f);
    if (!cd_path) cd_path = copy_text(".\\", "file", __LINE__);

    for (int i = 0; i < LOCAL_DIR_COUNT; ++i) {
        // Dropping the old tree first lets a repeated call list the directories afresh. A
        // directory that cannot be listed keeps an empty tree, so its files are looked for on the
        // CD path.
        tree_free(g_trees[i]);
        g_trees[i] = nullptr;
        std::vector<PlatDirEntry> entries;
        std::string pattern = std::string(local_dir_names[i]) + "*.*";
        if (!plat_dir_list(pattern.c_str(), &entries)) continue;
        for (const auto& e : entries)
            if (!(e.attributes & DOS_ATTR_DIRECTORY)) tree_insert(&g_trees[i], e.name.c_str());
    }
    shutdown_register(SHUTDOWN_FILE, file_shutdown_step);
}

// Works from the start-up lists without touching the disk: a file created later is not seen
// locally, and the CD path is returned whether or not the file exists there.
const char* file_path(int32_t dir, const char* name) {
    if (dir < 0 || dir >= LOCAL_DIR_COUNT || !name)
        fatal_error("file_path: bad data directory %d for %s", dir, name ? name : "(null)");
    if (tree_holds(g_trees[dir], name)) return build_path(".\\", local_dir_names[dir], name);
    return build_path(cd_path ? cd_path : ".\\", local_dir_names[dir], name);
}

const char* file_local_path(const char* name) {
    if (!name) return nullptr;
    for (int i = 0; i < LOCAL_DIR_COUNT; ++i)
        if (tree_holds(g_trees[i], name)) return build_path(".\\", local_dir_names[i], name);
    return nullptr;
}

// Each freed pointer is cleared, so a second call finds nothing to free.
void file_shutdown() {
    for (auto& tree : g_trees) {
        tree_free(tree);
        tree = nullptr;
    }
    std::free(cd_path);
    cd_path = nullptr;
}

// Reads the ini apart from file_init and more strictly: section and keys must be in the case shown
// and start their lines. Empty lines are passed over here, and reading stops at two matched keys
// or the next "[" line.
int32_t ini_read_paths() {
    FILE* f = plat_fopen("ORBITANE.INI", "r");
    if (!f) internal_error("Missing ORBITANE.INI");
    char line[128];
    bool found = false;
    while (fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "[ORBITANE]", 10) == 0) {
            found = true;
            break;
        }
    }
    if (!found) {
        fclose(f);
        internal_error("ORBITANE.INI missing [ORBITANE]");
    }
    // Old values go before the keys are read, so the checks at the end judge this reading alone.
    ini_paths_free();
    int keys = 0;
    while (keys < 2 && fgets(line, sizeof line, f)) {
        if (line[0] == '[') break;
        // The value ends before the line end (LF, and CR in a DOS file).
        size_t n = std::strlen(line);
        while (n && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
        if (std::strncmp(line, "home=", 5) == 0) {
            std::free(home_dir);
            home_dir = copy_text(line + 5, "global", __LINE__);
            ++keys;
        } else if (std::strncmp(line, "cdrom=", 6) == 0) {
            std::free(cd_drive);
            cd_drive = nullptr;
            // An empty value names no drive.
            if (line[6]) {
                // Just the first character of the value counts: "cdrom=D:\GAME" gives "D:\".
                char drive[4] = {line[6], ':', '\\', 0};
                cd_drive = copy_text(drive, "global", __LINE__);
            }
            ++keys;
        }
    }
    fclose(f);
    // Registered ahead of the two checks, so the step is already in place if one of them ends the
    // program.
    shutdown_register(SHUTDOWN_PATHS_FREE, paths_free_step);
    if (!cd_drive) internal_error("Invalid cdrom= entry in ORBITANE.INI");
    if (!home_dir) internal_error("Invalid home= entry in ORBITANE.INI");
    return 0;
}

// A path too long for the buffer is treated as a file that is not there, unlike in build_path,
// where it is fatal.
const char* home_file_path(const char* name) {
    if (!name) return nullptr;
    int n;
    if (home_dir) {
        n = snprintf(g_home_path, PATH_BUFFER, "%s\\%s", home_dir, name);
        if (n >= 0 && static_cast<size_t>(n) < PATH_BUFFER && plat_file_exists(g_home_path))
            return g_home_path;
    }
    if (cd_drive) {
        // cd_drive already ends in a backslash, so none is added here as it is for home_dir.
        n = snprintf(g_home_path, PATH_BUFFER, "%s%s", cd_drive, name);
        if (n >= 0 && static_cast<size_t>(n) < PATH_BUFFER && plat_file_exists(g_home_path))
            return g_home_path;
    }
    return nullptr;
}

void ini_paths_free() {
    std::free(home_dir);
    home_dir = nullptr;
    std::free(cd_drive);
    cd_drive = nullptr;
}
