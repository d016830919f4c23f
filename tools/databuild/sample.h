// The sample data set: every format the game reads, written with our own
// content. Each format's writer adds its part through a contributor; mkdata
// and the tests run them all into a directory.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace databuild {

struct LibraryEntry {
    std::string name;           // entry name as the game looks it up ("objects.dat")
    std::vector<uint8_t> data;  // body as it is stored
    // DOS date and time of the record's source file (dated libraries):
    // 24 October 1996, 12:00:00 unless a writer says otherwise.
    uint16_t dos_date = 0x2158;
    uint16_t dos_time = 0x6000;
};

struct SampleData {
    std::string root;  // host directory being written
    // Library n (1..6) is libraries[n - 1]: ZRNLIB1A.RES, ZRNLIB2.RES,
    // ZRNLIB3.RES, RAVADO4.ZID, ZRNLIB5.RES, ZRNLIB6.RES.
    std::vector<LibraryEntry> libraries[6];
    bool dated[6] = {true, true, true, true, true, true};

    // Libraries beside the six, by file name (the terrain engine's), written
    // dated in the order they were first named.
    struct NamedLibrary {
        std::string file;
        std::vector<LibraryEntry> entries;
    };
    std::vector<NamedLibrary> named;

    // Adds (or replaces) an entry of library n (1..6).
    void add(int library, const std::string& name, std::vector<uint8_t> data);
    // Adds (or replaces) an entry of the named library.
    void add_named(const std::string& library_file, const std::string& name,
                   std::vector<uint8_t> data);
    // Writes a loose file below root ("ste\\DEFAULT.PAL" or "ste/DEFAULT.PAL").
    void write_file(const std::string& relative_path, const std::vector<uint8_t>& data);
    void write_text(const std::string& relative_path, const std::string& text);
    // Makes a directory below root (and its parents).
    void make_dir(const std::string& relative_path);
    // The host path of a file below root.
    std::string host_path(const std::string& relative_path) const;

    bool ok = true;  // cleared (with a message on stderr) when a write fails

    // Updating a directory (write_sample_data with keep_changed): the
    // checksums of what the last run wrote, of what this run wrote or left,
    // and the files kept because somebody changed them since.
    bool keep_changed = false;
    std::map<std::string, uint64_t> written_before, written;
    std::vector<std::string> kept;
};

using Contributor = void (*)(SampleData&);
struct ContributorRegistration {
    ContributorRegistration(const char* name, int order, Contributor fn);
};
// In a writer's .cpp: DATABUILD_CONTRIBUTOR(palettes, 20, add_palettes);
// Lower orders run first; the libraries are written after the last one.
#define DATABUILD_CONTRIBUTOR(name, order, fn) \
    static ::databuild::ContributorRegistration databuild_contributor_##name(#name, order, fn)

// Runs every contributor into dir (created if needed) and writes the six
// libraries and the named ones. Returns false (with a message on stderr) when something fails.
//
// With keep_changed (mkdata on a directory a person uses), a file is written
// only when it is missing or still as the last run left it: SAMPLE_MANIFEST
// keeps the checksum of each file written, and a file changed since is kept
// and named on standard output. The player's own files (SETUP.CFG,
// JOYSTICK.SET, PLAYER*, everything below save/) are never written then.
bool write_sample_data(const std::string& dir, bool keep_changed = false);

// The manifest's name in the data directory.
extern const char* const SAMPLE_MANIFEST;

}  // namespace databuild
