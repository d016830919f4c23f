// DOS-style file access on the host: translation of DOS paths, drive
// letters, read-only files, DOS dates and times, listings and atomic writes.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

namespace {

// [DRIVES] of orbitane.ini: upper-case letter -> absolute host directory.
std::map<char, std::string> g_drives;

// Test hook of plat_write_atomic (see files.h).
long g_fail_after = -1;
bool g_fail_crash = false;

// Test hook of every write and rename of the atomic writes (see files.h):
// the call number at which the process is killed, 0 for never; read from
// ORBITANE_KILL_AT_FILE_CALL at the first call unless a test set it.
long g_kill_at = -1;
long g_file_calls = 0;

// Each write (a piece of a temporary file) and each rename counts one call;
// the one the hook names ends the process as a power cut would: no flush,
// no exit handlers, nothing cleaned.
long kill_at() {
    if (g_kill_at < 0) {
        const char* env = std::getenv("ORBITANE_KILL_AT_FILE_CALL");
        g_kill_at = env && *env ? std::max(0L, std::strtol(env, nullptr, 10)) : 0;
    }
    return g_kill_at;
}

void file_call_point() {
    ++g_file_calls;
    if (kill_at() > 0 && g_file_calls == g_kill_at) raise(SIGKILL);
}

int do_rename(const char* from, const char* to) {
    file_call_point();
    return rename(from, to);
}

bool is_sep(char c) {
    return c == '\\' || c == '/';
}

bool iequal(const std::string& a, const char* b) {
    size_t n = a.size();
    if (std::strlen(b) != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string current_dir() {
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) return std::string("/");
    return std::string(buf);
}

// Removes "." and "..", doubled separators and a trailing separator from an
// absolute host path (lexically; the path need not exist).
std::string normalise_absolute(const std::string& path) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') ++i;
        size_t j = i;
        while (j < path.size() && path[j] != '/') ++j;
        std::string part = path.substr(i, j - i);
        if (part.empty() || part == ".") {
        } else if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(part);
        }
        i = j;
    }
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    return out.empty() ? std::string("/") : out;
}

std::string canonical_dir(const std::string& dir) {
    char buf[PATH_MAX];
    if (realpath(dir.c_str(), buf)) return std::string(buf);
    return normalise_absolute(dir);
}

// Makes a drive mapping absolute: relative directories are taken from base.
std::string drive_path(std::string dir, const std::string& base) {
    for (char& c : dir)
        if (c == '\\') c = '/';
    if (dir.empty() || dir[0] != '/') dir = base + "/" + dir;
    return canonical_dir(dir);
}

bool drive_root(char letter, std::string* root) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    char env_name[] = "ORBITANE_DRIVE_X";
    env_name[sizeof env_name - 2] = letter;
    if (const char* env = std::getenv(env_name); env && *env) {
        *root = drive_path(env, current_dir());
        return true;
    }
    auto it = g_drives.find(letter);
    if (it == g_drives.end()) return false;
    *root = it->second;
    return true;
}

// True when path equals root or lies below it.
bool below(const std::string& path, const std::string& root) {
    if (root == "/") return true;
    if (path.compare(0, root.size(), root) != 0) return false;
    return path.size() == root.size() || path[root.size()] == '/';
}

// The name on disk in dir that matches name without regard to case; name
// itself when there is none.
std::string match_component(const std::string& dir, const std::string& name) {
    struct stat st;
    std::string exact = dir + "/" + name;
    if (lstat(exact.c_str(), &st) == 0) return name;
    DIR* d = opendir(dir.c_str());
    if (!d) return name;
    std::string found = name;
    std::vector<std::string> candidates;
    while (dirent* e = readdir(d)) {
        if (iequal(name, e->d_name)) candidates.emplace_back(e->d_name);
    }
    closedir(d);
    if (!candidates.empty()) {
        std::sort(candidates.begin(), candidates.end());
        found = candidates.front();
    }
    return found;
}

bool host_stat(const char* dos_path, struct stat* st, std::string* host = nullptr) {
    std::string h;
    if (!plat_path_translate(dos_path, &h)) return false;
    if (host) *host = h;
    return stat(h.c_str(), st) == 0;
}

bool mode_read_only(const struct stat& st) {
    return (st.st_mode & 0222) == 0;
}

bool dos_datetime_of(time_t t, uint16_t* dos_date, uint16_t* dos_time) {
    struct tm tmv;
    if (!localtime_r(&t, &tmv)) return false;
    int year = tmv.tm_year + 1900;
    if (year < 1980 || year > 2107) return false;
    *dos_date = static_cast<uint16_t>(((year - 1980) << 9) | ((tmv.tm_mon + 1) << 5) | tmv.tm_mday);
    *dos_time = static_cast<uint16_t>((tmv.tm_hour << 11) | (tmv.tm_min << 5) | (tmv.tm_sec / 2));
    return true;
}

bool wild_match(const char* p, const char* s) {
    while (*p) {
        if (*p == '*') {
            ++p;
            for (;; ++s) {
                if (wild_match(p, s)) return true;
                if (!*s) return false;
            }
        }
        if (!*s) return false;
        if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) !=
                             std::tolower(static_cast<unsigned char>(*s)))
            return false;
        ++p;
        ++s;
    }
    return *s == 0;
}

// DOS matching: "*.*" takes every name, and "NAME.*" also takes NAME
// without an extension.
bool dos_match(const std::string& pattern, const char* name) {
    if (wild_match(pattern.c_str(), name)) return true;
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
        !std::strchr(name, '.'))
        return wild_match(pattern.substr(0, pattern.size() - 2).c_str(), name);
    return false;
}

bool write_all(FILE* f, const uint8_t* p, size_t length) {
    size_t done = 0;
    // Smaller pieces while the kill hook is on, so that a test can stop a
    // file part way at many points.
    const size_t piece = kill_at() > 0 ? 4096 : 65536;
    while (done < length) {
        size_t chunk = std::min<size_t>(length - done, piece);
        file_call_point();
        if (g_fail_after >= 0) {
            size_t left = done < static_cast<size_t>(g_fail_after)
                              ? static_cast<size_t>(g_fail_after) - done
                              : 0;
            if (chunk >= left) {
                if (left) fwrite(p + done, 1, left, f);
                if (g_fail_crash) {
                    fflush(f);
                    _exit(3);
                }
                return false;
            }
        }
        if (fwrite(p + done, 1, chunk, f) != chunk) return false;
        done += chunk;
    }
    return true;
}

}  // namespace

bool plat_path_translate(const char* dos_path, std::string* host_path) {
    if (!dos_path || !*dos_path || !host_path) return false;
    std::string path(dos_path);
    std::string root;
    size_t start = 0;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        if (!drive_root(path[0], &root)) return false;
        start = 2;
    } else if (is_sep(path[0])) {
        // A host path: allowed only inside the current directory or a drive.
        std::string abs = path;
        for (char& c : abs)
            if (c == '\\') c = '/';
        abs = normalise_absolute(abs);
        std::string cwd = canonical_dir(current_dir());
        std::vector<std::string> roots{cwd};
        for (const auto& d : g_drives) roots.push_back(d.second);
        for (char l = 'A'; l <= 'Z'; ++l) {
            std::string r;
            char env_name[] = "ORBITANE_DRIVE_X";
            env_name[sizeof env_name - 2] = l;
            if (std::getenv(env_name) && drive_root(l, &r)) roots.push_back(r);
        }
        bool inside = false;
        for (const auto& r : roots) {
            if (below(abs, r)) {
                root = r;
                start = r == "/" ? 0 : r.size();
                path = abs;
                inside = true;
                break;
            }
        }
        if (!inside) return false;
    } else {
        root = current_dir();
    }

    std::vector<std::string> parts;
    size_t i = start;
    while (i < path.size()) {
        while (i < path.size() && is_sep(path[i])) ++i;
        size_t j = i;
        while (j < path.size() && !is_sep(path[j])) ++j;
        std::string part = path.substr(i, j - i);
        i = j;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (parts.empty()) return false;  // would leave the configured directory
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out = root;
    for (const auto& part : parts) {
        std::string real = match_component(out, part);
        out += (out == "/" ? "" : "/") + real;
    }
    *host_path = out;
    return true;
}

void plat_drives_clear() {
    g_drives.clear();
}

void plat_drives_load(const char* ini_host_path) {
    g_drives.clear();
    if (!ini_host_path) return;
    FILE* f = fopen(ini_host_path, "rb");
    if (!f) return;
    std::string base = ini_host_path;
    size_t slash = base.find_last_of('/');
    base = slash == std::string::npos ? current_dir() : base.substr(0, slash);
    if (base.empty()) base = "/";
    if (base[0] != '/') base = current_dir() + "/" + base;

    bool in_drives = false;
    char line[1024];
    while (fgets(line, sizeof line, f)) {
        std::string s(line);
        while (!s.empty() &&
               (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
            s.pop_back();
        size_t b = s.find_first_not_of(" \t");
        if (b == std::string::npos) continue;
        s = s.substr(b);
        if (s[0] == '[') {
            in_drives = iequal(s, "[DRIVES]");
            continue;
        }
        if (!in_drives || s.size() < 3 || !std::isalpha(static_cast<unsigned char>(s[0]))) continue;
        size_t eq = s.find('=');
        if (eq == std::string::npos || s.find_first_not_of(" \t", 1) != eq) continue;
        std::string dir = s.substr(eq + 1);
        size_t db = dir.find_first_not_of(" \t");
        if (db == std::string::npos) continue;
        dir = dir.substr(db);
        g_drives[static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])))] =
            drive_path(dir, base);
    }
    fclose(f);
}

FILE* plat_fopen(const char* dos_path, const char* mode) {
    if (!mode) return nullptr;
    std::string host;
    if (!plat_path_translate(dos_path, &host)) {
        errno = ENOENT;
        return nullptr;
    }
    std::string m;
    bool writes = false;
    for (const char* p = mode; *p; ++p) {
        if (*p == 't') continue;  // the host has no text mode
        if (*p == 'w' || *p == 'a' || *p == '+') writes = true;
        m += *p;
    }
    struct stat st;
    if (stat(host.c_str(), &st) == 0) {
        // DOS opens no directory as a file, and writes no read-only file.
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return nullptr;
        }
        if (writes && mode_read_only(st)) {
            errno = EACCES;
            return nullptr;
        }
    }
    return fopen(host.c_str(), m.c_str());
}

bool plat_file_exists(const char* dos_path) {
    struct stat st;
    return host_stat(dos_path, &st);
}

bool plat_dir_exists(const char* dos_path) {
    struct stat st;
    return host_stat(dos_path, &st) && S_ISDIR(st.st_mode);
}

long plat_file_size(const char* dos_path) {
    struct stat st;
    if (!host_stat(dos_path, &st) || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long>(st.st_size);
}

bool plat_file_read_only(const char* dos_path) {
    struct stat st;
    return host_stat(dos_path, &st) && mode_read_only(st);
}

bool plat_file_delete(const char* dos_path) {
    struct stat st;
    std::string host;
    if (!host_stat(dos_path, &st, &host) || S_ISDIR(st.st_mode)) return false;
    if (mode_read_only(st)) return false;  // DOS refuses to delete a read-only file
    return unlink(host.c_str()) == 0;
}

bool plat_file_dos_datetime(const char* dos_path, uint16_t* dos_date, uint16_t* dos_time) {
    struct stat st;
    if (!dos_date || !dos_time || !host_stat(dos_path, &st)) return false;
    return dos_datetime_of(st.st_mtime, dos_date, dos_time);
}

bool plat_file_read_all(const char* dos_path, std::vector<uint8_t>* out) {
    if (!out) return false;
    FILE* f = plat_fopen(dos_path, "rb");
    if (!f) return false;
    out->clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

bool plat_dir_list(const char* dos_pattern, std::vector<PlatDirEntry>* out) {
    if (!dos_pattern || !out) return false;
    out->clear();
    std::string pat(dos_pattern);
    size_t cut = pat.find_last_of("\\/:");
    std::string dir_part = cut == std::string::npos ? std::string() : pat.substr(0, cut + 1);
    std::string name_part = cut == std::string::npos ? pat : pat.substr(cut + 1);
    if (name_part.empty()) name_part = "*.*";
    std::string host;
    if (dir_part.empty()) {
        host = current_dir();
    } else if (!plat_path_translate(dir_part.c_str(), &host)) {
        return false;
    }
    DIR* d = opendir(host.c_str());
    if (!d) return false;
    while (dirent* e = readdir(d)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        if (!dos_match(name_part, e->d_name)) continue;
        std::string full = host + (host == "/" ? "" : "/") + e->d_name;
        struct stat st;
        if (stat(full.c_str(), &st) != 0) continue;
        PlatDirEntry entry;
        entry.name = e->d_name;
        entry.attributes = 0;
        if (S_ISDIR(st.st_mode))
            entry.attributes |= DOS_ATTR_DIRECTORY;
        else
            entry.attributes |= DOS_ATTR_ARCHIVE;
        if (mode_read_only(st)) entry.attributes |= DOS_ATTR_READONLY;
        entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint32_t>(st.st_size);
        entry.dos_date = entry.dos_time = 0;
        dos_datetime_of(st.st_mtime, &entry.dos_date, &entry.dos_time);
        out->push_back(entry);
    }
    closedir(d);
    std::sort(out->begin(), out->end(),
              [](const PlatDirEntry& a, const PlatDirEntry& b) { return a.name < b.name; });
    return true;
}

namespace {

// The temporary file beside the target, written and flushed to the disk;
// false (and no temporary file left) when the target may not be replaced or
// the writing fails.
bool write_temp_host(const std::string& host_path, const void* data, size_t length,
                     std::string* temp) {
    const std::string* host = &host_path;  // the rest reads as the target's
    if (!data && length) return false;
    struct stat st;
    if (stat(host->c_str(), &st) == 0 && (mode_read_only(st) || S_ISDIR(st.st_mode))) return false;
    // A name of its own for every write (mkstemp), so that two programs
    // writing the same file never share a temporary file, and one left by a
    // killed program is never taken for a later write's.
    const bool exists = stat(host->c_str(), &st) == 0;
    std::string pattern = *host + ".~tmpXXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    *temp = pattern;
    // mkstemp makes the file private; the file it replaces keeps its mode,
    // a new one gets the mode a plain create would give it.
    mode_t mode = exists ? st.st_mode & 07777 : 0;
    if (!exists) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        unlink(temp->c_str());
        return false;
    }
    bool ok = write_all(f, static_cast<const uint8_t*>(data), length);
    ok = fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (!ok) unlink(temp->c_str());
    return ok;
}

bool write_temp(const char* dos_path, const void* data, size_t length, std::string* host,
                std::string* temp) {
    return plat_path_translate(dos_path, host) && write_temp_host(*host, data, length, temp);
}

}  // namespace

bool plat_write_atomic(const char* dos_path, const void* data, size_t length) {
    std::string host, temp;
    if (!write_temp(dos_path, data, length, &host, &temp)) return false;
    const bool ok = do_rename(temp.c_str(), host.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

namespace {

// A pair is replaced in three steps: both temporary files complete, then a
// note beside the second file naming them (written whole, as any file), then
// the two renames and the note's removal. A program killed before the note
// leaves both old files; one killed after it leaves the note, and the next
// reader of the pair (or the next writer) finishes the renames first. The
// directory is locked meanwhile, so two programs never interleave the steps
// of two pairs there.
std::string pair_note(const std::string& second_host) {
    return second_host + ".~pair";
}

// The note names files by absolute paths, so a reader started elsewhere
// finds them.
std::string absolute(const std::string& host) {
    if (!host.empty() && host[0] == '/') return host;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return host;
    return std::string(cwd) + "/" + host;
}

// An exclusive lock of the directory holding `host` (released when the
// descriptor closes, and by the kernel when the program dies); -1 when it
// cannot be opened, and the pair is then written without it.
int lock_directory(const std::string& host) {
    const size_t slash = host.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : host.substr(0, slash + 1);
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) flock(fd, LOCK_EX);
    return fd;
}

void unlock_directory(int fd) {
    if (fd >= 0) close(fd);  // also drops the lock
}

// Finishes a pair whose note is there: each temporary file it names that is
// still there replaces its file; then the note goes. Called with the lock.
void finish_pair(const std::string& second_host) {
    const std::string note = pair_note(second_host);
    FILE* f = fopen(note.c_str(), "rb");
    if (!f) return;
    char line[PATH_MAX + 2];
    std::vector<std::string> names;
    while (names.size() < 4 && fgets(line, sizeof line, f)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        names.push_back(text);
    }
    fclose(f);
    // temp, target, temp, target (host paths): anything else is not a note
    // of ours, and a temporary file is only ever moved onto the file it was
    // made for (its name is the target's with ".~tmp" and six letters).
    if (names.size() == 4) {
        for (size_t i = 0; i < 4; i += 2) {
            const std::string& temp = names[i];
            const std::string& target = names[i + 1];
            const std::string stem = target + ".~tmp";
            if (target.empty() || temp.size() != stem.size() + 6 ||
                temp.compare(0, stem.size(), stem) != 0 ||
                temp.find('/', stem.size()) != std::string::npos)
                continue;
            struct stat st;
            if (stat(temp.c_str(), &st) == 0) do_rename(temp.c_str(), target.c_str());
        }
    }
    unlink(note.c_str());
}

}  // namespace

bool plat_write_atomic_pair(const char* first_path, const void* first, size_t first_length,
                            const char* second_path, const void* second, size_t second_length) {
    std::string host_a, host_b;
    if (!plat_path_translate(first_path, &host_a) || !plat_path_translate(second_path, &host_b))
        return false;
    const int lock = lock_directory(host_b);
    finish_pair(host_b);
    std::string temp_a, temp_b;
    bool ok = write_temp(first_path, first, first_length, &host_a, &temp_a);
    if (ok && !write_temp(second_path, second, second_length, &host_b, &temp_b)) {
        unlink(temp_a.c_str());
        ok = false;
    }
    if (ok) {
        const std::string note = absolute(temp_a) + "\n" + absolute(host_a) + "\n" +
                                 absolute(temp_b) + "\n" + absolute(host_b) + "\n";
        std::string note_host = pair_note(host_b), note_temp;
        // The note is written through the host path: it is no DOS name.
        ok = write_temp_host(note_host, note.data(), note.size(), &note_temp) &&
             do_rename(note_temp.c_str(), note_host.c_str()) == 0;
        if (!ok) {
            unlink(note_temp.c_str());
            unlink(temp_a.c_str());
            unlink(temp_b.c_str());
        } else {
            finish_pair(host_b);
        }
    }
    unlock_directory(lock);
    return ok;
}

void plat_pair_settle(const char* second_path) {
    std::string host_b;
    if (!plat_path_translate(second_path, &host_b)) return;
    struct stat st;
    if (stat(pair_note(host_b).c_str(), &st) != 0) return;
    const int lock = lock_directory(host_b);
    finish_pair(host_b);
    unlock_directory(lock);
}

bool plat_file_append(const char* dos_path, const void* data, size_t length, bool create) {
    std::vector<uint8_t> bytes;
    if (!plat_file_read_all(dos_path, &bytes)) {
        if (!create || plat_file_exists(dos_path)) return false;
        bytes.clear();
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    if (length) bytes.insert(bytes.end(), p, p + length);
    return plat_write_atomic(dos_path, bytes.data(), bytes.size());
}

void plat_files_kill_at(long call) {
    g_kill_at = std::max(0L, call);
}

long plat_files_call_count() {
    return g_file_calls;
}

void plat_files_fail_writes(long after_bytes, bool crash) {
    g_fail_after = after_bytes;
    g_fail_crash = crash;
}
