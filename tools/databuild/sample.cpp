/*
 * Runs the registered contributors in a fixed order and writes what they produce under one
 * directory. Loose files go to disk as soon as a contributor hands them over, whereas library
 * entries are collected in the shared SampleData and built into files after the last contributor.
 * When changed files are to be kept, write_file compares checksums with the manifest of the
 * previous run, and a new manifest is written at the end. Most failures clear ok and let the run
 * go on, so the final result covers them together.
 */
#include "tools/databuild/sample.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/mfs.h"
#include "tools/databuild/library_writer.h"

namespace databuild {
namespace {

struct Registered {
    const char* name;
    int order;
    Contributor fn;
};

// A function's static is created on first use, so registrations from other source files can run
// during start-up in whatever order and still find the list.
std::vector<Registered>& registry() {
    static std::vector<Registered> all;
    return all;
}

bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values, hence the casts to unsigned char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A later entry of the same name, ignoring case, replaces the data but keeps the earlier position
// and spelling.
void put_entry(std::vector<LibraryEntry>& entries, const std::string& name,
               std::vector<uint8_t> data) {
    for (auto& e : entries)
        if (same_name(e.name, name)) {
            e.data = std::move(data);
            return;
        }
    entries.push_back({name, std::move(data)});
}

std::string host_relative(std::string path) {
    // Leading slashes must go, because joining an absolute path to root would discard root.
    // "\ste\A.PAL" becomes "ste/A.PAL", which is also the form of the manifest keys.
    std::replace(path.begin(), path.end(), '\\', '/');
    while (!path.empty() && path[0] == '/') path.erase(0, 1);
    return path;
}

// FNV-1a, 64 bits: tells a file as written from one changed since.
uint64_t checksum(const std::vector<uint8_t>& data) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : data) h = (h ^ b) * 1099511628211ull;
    return h;
}

// False stands for a missing file, for something other than a regular file and for a failed read,
// so write_file has to ask separately whether the path exists.
bool read_whole(const std::filesystem::path& path, std::vector<uint8_t>* out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// Files of the player, made and changed by the game: an update never writes
// them.
bool players_file(const std::string& relative) {
    std::string lower = relative;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    // Without a slash find_last_of returns npos, and adding 1 wraps to 0, which takes the whole
    // name.
    const std::string base = lower.substr(lower.find_last_of('/') + 1);
    // rfind with position 0 tests for a prefix: a base name starting with "player" matches in
    // whatever directory, but "save/" only at the top.
    return base == "setup.cfg" || base == "joystick.set" || base.rfind("player", 0) == 0 ||
           lower.rfind("save/", 0) == 0;
}

// Manifest lines: 16 hexadecimal digits, a blank, the relative path.
std::map<std::string, uint64_t> manifest_read(const std::filesystem::path& path) {
    std::map<std::string, uint64_t> sums;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // 18 is 16 digits, the blank and at least one character of path. A skipped line leaves its
        // file without a record, as if an earlier run had not written it.
        if (line.size() < 18 || line[0] == '#' || line[16] != ' ') continue;
        const std::string hex = line.substr(0, 16);
        char* end = nullptr;
        const uint64_t sum = std::strtoull(hex.c_str(), &end, 16);
        if (!end || *end) continue;
        sums[line.substr(17)] = sum;
    }
    return sums;
}

bool manifest_write(const std::filesystem::path& path,
                    const std::map<std::string, uint64_t>& sums) {
    std::string text =
        "# Files mkdata wrote, with their checksums. A file that no longer matches was\n"
        "# changed by somebody else, and mkdata keeps it.\n";
    for (const auto& [name, sum] : sums) {
        char hex[20];
        std::snprintf(hex, sizeof hex, "%016llx ", static_cast<unsigned long long>(sum));
        text += hex + name + "\n";
    }
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing before the test brings out errors that appear only when the buffer is flushed.
        out.close();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace

ContributorRegistration::ContributorRegistration(const char* name, int order, Contributor fn) {
    registry().push_back({name, order, fn});
}

void SampleData::add(int library, const std::string& name, std::vector<uint8_t> data) {
    // Callers number the libraries from 1, while the array starts at 0.
    if (library < 1 || library > 6) {
        fprintf(stderr, "mkdata: no library %d for %s\n", library, name.c_str());
        ok = false;
        return;
    }
    put_entry(libraries[library - 1], name, std::move(data));
}

void SampleData::add_named(const std::string& library_file, const std::string& name,
                           std::vector<uint8_t> data) {
    // Library file names are compared exactly, unlike the entry names inside them. A new library
    // is created by its first entry, and the libraries are written in that order.
    for (auto& library : named)
        if (library.file == library_file) {
            put_entry(library.entries, name, std::move(data));
            return;
        }
    named.push_back({library_file, {}});
    put_entry(named.back().entries, name, std::move(data));
}

std::string SampleData::host_path(const std::string& relative_path) const {
    return (std::filesystem::path(root) / host_relative(relative_path)).string();
}

void SampleData::make_dir(const std::string& relative_path) {
    std::error_code ec;
    std::filesystem::create_directories(host_path(relative_path), ec);
    if (ec) {
        fprintf(stderr, "mkdata: cannot make %s: %s\n", host_path(relative_path).c_str(),
                ec.message().c_str());
        ok = false;
    }
}

// With keep_changed off, the file is replaced whatever it holds. With it on, a file that already
// equals the new data is left as it is, one that still has the sum from the manifest is replaced,
// and one that differs from both is kept.
void SampleData::write_file(const std::string& relative_path, const std::vector<uint8_t>& data) {
    std::filesystem::path path = host_path(relative_path);
    std::error_code ec;
    if (keep_changed) {
        const std::string name = host_relative(relative_path);
        if (players_file(name)) {
            fprintf(stderr, "mkdata: %s is the player's own file and is not written\n",
                    name.c_str());
            ok = false;
            return;
        }
        const uint64_t sum = checksum(data);
        std::vector<uint8_t> present;
        if (read_whole(path, &present)) {
            const uint64_t have = checksum(present);
            const auto before = written_before.find(name);
            // This also takes a matching file that had no record into the manifest.
            if (have == sum) {  // already as this run would write it
                written[name] = sum;
                return;
            }
            if (before == written_before.end() || before->second != have) {
                kept.push_back(name);
                // Carrying the old sum forward makes the file differ from its record on the next
                // run too, so it is kept again. A file without a record stays without one.
                if (before != written_before.end()) written[name] = before->second;
                return;
            }
        } else if (std::filesystem::exists(path, ec)) {
            kept.push_back(name);  // something else of that name: left alone
            return;
        }
        // Entered before the write is tried; the failure branch below puts the old record back.
        written[name] = sum;
    }
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Through a temporary file and a rename: a run cut short leaves the old
    // file or none, never a part of one that the next update would take for
    // a person's edit and keep.
    std::filesystem::path temp = path;
    temp += ".mkdata-new";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    out.close();
    ec.clear();
    if (out) std::filesystem::rename(temp, path, ec);
    // A failed open, write or close shows in out, a failed rename in ec. The temporary file is
    // removed in each case.
    if (!out || ec) {
        std::filesystem::remove(temp, ec);
        fprintf(stderr, "mkdata: cannot write %s\n", path.string().c_str());
        ok = false;
        if (keep_changed) {  // the file is still what the last run left, or missing
            const std::string name = host_relative(relative_path);
            const auto before = written_before.find(name);
            if (before != written_before.end())
                written[name] = before->second;
            else
                written.erase(name);
        }
    }
}

void SampleData::write_text(const std::string& relative_path, const std::string& text) {
    write_file(relative_path, std::vector<uint8_t>(text.begin(), text.end()));
}

const char* const SAMPLE_MANIFEST = "mkdata.sums";

bool write_sample_data(const std::string& dir, bool keep_changed) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        fprintf(stderr, "mkdata: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    SampleData data;
    data.root = std::filesystem::absolute(dir).string();
    const std::filesystem::path manifest = std::filesystem::path(data.root) / SAMPLE_MANIFEST;
    data.keep_changed = keep_changed;
    if (keep_changed) data.written_before = manifest_read(manifest);
    std::vector<Registered> order = registry();
    // Registration order across source files is not fixed, so a copy is sorted by number and then
    // by name. Palettes at 20 therefore run before planet_pictures at 25 and terrain at 42.
    std::stable_sort(order.begin(), order.end(), [](const Registered& a, const Registered& b) {
        if (a.order != b.order) return a.order < b.order;
        return std::string(a.name) < std::string(b.name);
    });
    for (const auto& r : order) r.fn(data);
    // Waits for the last contributor, since a later one may still add or replace entries.
    for (int i = 0; i < LIB_SLOT_COUNT; ++i)
        data.write_file(library_file_names[i], library_build(data.libraries[i], data.dated[i]));
    for (const auto& library : data.named)
        data.write_file(library.file, library_build(library.entries, true));
    if (keep_changed) {
        for (const std::string& name : data.kept)
            printf("mkdata: kept %s, changed since mkdata wrote it (delete it for a new one)\n",
                   name.c_str());
        // written holds only names this run dealt with, so records of files no longer produced
        // drop out of the manifest.
        if (!manifest_write(manifest, data.written)) {
            fprintf(stderr, "mkdata: cannot write %s\n", manifest.string().c_str());
            return false;
        }
    }
    return data.ok;
}

}  // namespace databuild
