// Writes the seed inputs of every harness from the data builder's own
// files: fuzz_seeds <dir> fills <dir>/<harness>/ (see make_seeds.sh).
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/reslib.h"
#include "fuzz/fuzz_world.h"
#include "player/idx_tables.h"
#include "player/player_files.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "pte/pte_pof.h"
#include "tools/databuild/des_writer.h"
#include "tools/databuild/idx_writer.h"
#include "tools/databuild/overlay_writer.h"
#include "tools/databuild/sample.h"

namespace fs = std::filesystem;

namespace {

// Builds a temporary tree of sample data, walks it and copies each file, or each record inside a
// library, into the directory of the harness that reads that format. Inputs with no file on disk
// are then composed in memory, and the saved world and career are made last in a scratch
// directory. All output goes through seed(), which relies on out_dir, so main sets that before
// anything else. The sample tree and the scratch directory are both removed at the end, leaving
// just the seeds.
fs::path out_dir;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// vector, not an error.
std::vector<uint8_t> read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Creates the harness directory on demand. An existing seed of the same name is replaced, so when
// two libraries hold a record of one name, the later one stays.
void seed(const std::string& harness, const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::create_directories(out_dir / harness);
    std::ofstream out(out_dir / harness / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string lower(std::string s) {
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
    // be.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The harness that reads a library record of this name, or "".
std::string harness_of_record(const std::string& name) {
    // Full names are tried before extensions, because the .dat records share one extension but go
    // to different harnesses.
    static const std::map<std::string, std::string> by_name = {{"sintab", "sintab"},
                                                               {"objclass.dat", "objclass"},
                                                               {"objects.dat", "objects"},
                                                               {"connect.dat", "connect"},
                                                               {"stations.dat", "stations"}};
    std::string n = lower(name);
    if (auto it = by_name.find(n); it != by_name.end()) return it->second;
    // The name must be longer than the extension itself, so a bare ".pcx" matches nothing. The
    // two-letter ".3d" needs its own test below, as four characters can't equal it.
    std::string ext = n.size() > 4 ? n.substr(n.size() - 4) : "";
    if (ext == ".3dc") return "model";
    if (n.size() > 3 && n.substr(n.size() - 3) == ".3d") return "olm";
    if (ext == ".fgf") return "font";
    if (ext == ".pcx") return "pcx";
    if (ext == ".wav") return "wav";
    if (ext == ".mid") return "midi";
    if (ext == ".idx") return "idx";
    if (ext == ".mis") return "mission";
    if (ext == ".caf") return "caf";
    if (ext == ".cfg") return "pte_cfg";
    return "";
}

// The index harness takes the table number first.
int idx_table_of(const std::string& name) {
    // The position in this list is the number put in front of the seed, so the order must not
    // change: a name starting with "weapons" gives 3. A name that matches no entry gives 0, the
    // same as "systems".
    static const char* order[] = {"systems", "power", "items",   "weapons",
                                  "planet",  "star",  "navdata", "message"};
    for (int i = 0; i < 8; ++i)
        if (lower(name).rfind(order[i], 0) == 0) return i;
    return 0;
}

// The library is first seeded whole, then split into records. If it doesn't open as a library, the
// whole-file seeds remain and no records follow.
void library_records(const fs::path& file) {
    seed("reslib", file.filename().string(), read_file(file));
    seed("mfs", file.filename().string(), read_file(file));
    Library lib{};
    Load_Library(&lib, file.string().c_str());
    if (lib.handle <= 0) return;
    std::vector<uint8_t> all = read_file(file);
    for (uint32_t i = 0; i < lib.count; ++i) {
        LibraryDirEntry e = library_dir_entry(&lib, i);
        std::string name = e.name;
        if (e.extension[0]) name += std::string(".") + e.extension;
        int32_t size = library_record_size(&lib, i);
        // Records that reach past the end of the file are skipped, which keeps the copy below in
        // range. The sum is made in 64 bits so that a large offset can't wrap round and pass the
        // test.
        if (size < 0 || e.offset + uint64_t(size) > all.size()) continue;
        std::vector<uint8_t> bytes(all.begin() + e.offset, all.begin() + e.offset + size);
        std::string harness = harness_of_record(name);
        if (harness.empty()) continue;
        if (harness == "idx") bytes.insert(bytes.begin(), uint8_t(idx_table_of(name)));
        seed(harness, name, bytes);
        if (harness == "pcx") seed("texture", name, bytes);
        if (harness == "pcx") seed("pte_pcx", name, bytes);
        // The screens' harness takes the kind of file first.
        int screens_kind = -1;
        if (harness == "pcx") screens_kind = 0;
        if (harness == "font") screens_kind = 1;
        if (harness == "wav") screens_kind = 2;
        if (screens_kind >= 0) {
            // Works on a copy, so that the kind byte does not end up in the seeds made from the
            // same bytes further down.
            std::vector<uint8_t> b = bytes;
            b.insert(b.begin(), uint8_t(screens_kind));
            seed("screens", name, b);
        }
        if (harness == "olm" && lower(file.filename().string()) == "ptetools.res")
            seed("v3d", name, bytes);
        if (harness == "mission") {
            // Every hook, and the few the script items are reached by.
            for (uint8_t options : {uint8_t(0xFF), uint8_t(0x07)}) {
                std::vector<uint8_t> b = bytes;
                b.insert(b.begin(), options);
                seed("mission", std::to_string(options) + "-" + name, b);
            }
            continue;
        }
        if (harness == "sintab") {
            // A record for the scrambler: its length, then the bytes.
            std::vector<uint8_t> record = {64, 0};
            record.insert(record.end(), bytes.begin(), bytes.begin() + 72);
            seed("scramble", "sintab-start", record);
        }
    }
    Close_Library(&lib);
}

// A new career's PLAYER image as it stands in memory, then its .CML.
std::vector<uint8_t> new_career() {
    // Installs the sample tables before the player is constructed and frees them after it is
    // deleted, so each call starts and ends without tables and can be repeated.
    idx_tables_free();
    const auto tables = databuild::idx_sample_tables();
    // The position in the sample list is used directly as the IdxTable value, so both must keep
    // the same order.
    for (size_t t = 0; t < tables.size(); ++t)
        idx_table_install(static_cast<IdxTable>(t), tables[t].second.data(),
                          tables[t].second.size());
    // A fixed random seed makes the career the same at each call and each run.
    game_srand(1);
    PLAYER* p = player_construct();
    player_new_game(p, 0);
    std::vector<uint8_t> bytes(PLAYER_IMAGE_SIZE);
    player_image_write(p, bytes.data());
    // The list writer needs a FILE, so the lists pass through a temporary file that the system
    // deletes on closing. If none can be made, the image is returned alone.
    if (FILE* lists = std::tmpfile()) {
        player_write_lists(p, lists);
        std::rewind(lists);
        // c is an int so that a byte of 0xFF stays distinct from EOF.
        for (int c; (c = std::fgetc(lists)) != EOF;) bytes.push_back(uint8_t(c));
        std::fclose(lists);
    }
    player_delete(p);
    idx_tables_free();
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <directory>\n");
        return 2;
    }
    // Made absolute because the working directory changes later; a relative path would then point
    // inside the scratch directory.
    out_dir = fs::absolute(argv[1]);
    fs::path data = out_dir / "sample-data";
    // Clears what an interrupted run may have left, so that old files don't become seeds.
    fs::remove_all(data);
    if (!databuild::write_sample_data(data.string())) return 1;
    for (const auto& e : fs::recursive_directory_iterator(data)) {
        if (!e.is_regular_file()) continue;
        std::string name = lower(e.path().filename().string());
        std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
        if (ext == ".res" || ext == ".zid") library_records(e.path());
        if (name == "hmiset.cfg") {
            seed("hmiset", name, read_file(e.path()));
            seed("profile", name, read_file(e.path()));
        }
        if (name == "orbitane.ini") {
            seed("ini", name, read_file(e.path()));
            seed("launcher_ini", name, read_file(e.path()));
        }
        if (ext == ".pal") seed("palette", name, read_file(e.path()));
        if (ext == ".smk") seed("video", name, read_file(e.path()));
        if (name == "orbitane.ini") seed("pte_ini", name, read_file(e.path()));
        if (name == "testobj.3d") seed("v3d", name, read_file(e.path()));
        if (ext == ".pte") seed("pte_map", name, read_file(e.path()));
        if (ext == ".plt" || ext == ".cld") seed("planet", name, read_file(e.path()));
        if (ext == ".plt") seed("pte_gbm", name, read_file(e.path()));
    }
    // Files the builder makes in memory only.
    std::vector<uint8_t> pixels(320 * 200, 20);
    for (int y = 20; y < 120; ++y)
        for (int x = 30; x < 290; ++x) pixels[size_t(y) * 320 + size_t(x)] = 0;
    std::vector<uint8_t> overlay = databuild::overlay_build(320, 200, pixels);
    seed("overlay", "window.caf", overlay);
    // The harness multiplies these two bytes to size its output: 160 * 100 = 16000 pixels. A byte
    // can't hold 320, so the overlay's own width would not fit here.
    std::vector<uint8_t> rle = {160, 100};
    rle.insert(rle.end(), overlay.begin() + 4, overlay.end());
    seed("rle", "window", rle);
    std::vector<uint8_t> setup;
    // Each option is written low byte first: 1 becomes 01 00 and -2 becomes FE FF.
    for (int16_t w : setup_default_options) {
        setup.push_back(uint8_t(w));
        setup.push_back(uint8_t(uint16_t(w) >> 8));
    }
    seed("setup", "SETUP.CFG", setup);
    seed("launcher_setup", "SETUP.CFG", setup);
    const std::string script =
        "# open the menu and look around\n500 key ESC\n+200 type Orion 7\n"
        "+100 key ENTER\n+500 click 320 240\n+1000 end\n";
    {
        // An object file of two records in map 1, as the game writes it.
        PofHeader h{};
        h.magic = 0xFF123456;
        h.version = 3;
        h.closed = 1;
        // The two records below take POF_FIRST_ID and the id after it, so the next free one is two
        // further.
        h.next_id = POF_FIRST_ID + 2;
        std::snprintf(h.name, sizeof h.name, "earths");
        // Links are byte offsets from the start of the file. Map 1's chain starts right behind the
        // header and ends one record later.
        h.first[1] = int32_t(POF_HEADER_SIZE);
        h.last[1] = int32_t(POF_HEADER_SIZE + POF_RECORD_SIZE);
        std::vector<uint8_t> pof(POF_HEADER_SIZE + 2 * POF_RECORD_SIZE);
        image_write(pof_header_layout, &h, pof.data());
        // The last two fields link the records: the first points forward to the second and has 0
        // behind it, the second has 0 ahead and points back to the first. 0 can stand for no
        // record because the header occupies that offset.
        const PofRecord records[2] = {
            {20 << 19, 30 << 19, 2, POF_FIRST_ID, int32_t(POF_HEADER_SIZE + POF_RECORD_SIZE), 0},
            {40 << 19, 50 << 19, 3, POF_FIRST_ID + 1, 0, int32_t(POF_HEADER_SIZE)}};
        for (int i = 0; i < 2; ++i)
            image_write(pof_record_layout, &records[i],
                        pof.data() + POF_HEADER_SIZE + size_t(i) * POF_RECORD_SIZE);
        seed("pof", "earths.pof", pof);
    }
    seed("script", "example.txt", std::vector<uint8_t>(script.begin(), script.end()));
    {
        // A player log as the game writes it: a day, two entries, one of
        // them longer than a record.
        std::vector<uint8_t> log;
        for (const std::string& line : {std::string("[01/01/2200]"), std::string(" "),
                                        std::string("    08:00 - ZARAVARU RIDAVUZ"),
                                        std::string("    STARBASTION COMMISSIONED"),
                                        std::string(" "), std::string("    09:30 - A LONGER ENTRY"),
                                        "    " + std::string(300, 'W'), std::string(" ")}) {
            // Lines are stored one after another, each ended by a zero byte. The long one has 4
            // spaces and 300 letters, 304 characters before its zero.
            log.insert(log.end(), line.begin(), line.end());
            log.push_back(0);
        }
        seed("commlink_log", "player0.log", log);
    }
    for (const auto& [name, bytes] : databuild::sample_scenario_descriptions())
        seed("des", lower(name), bytes);
    fs::remove_all(data);
    // The world and the career are made in a scratch directory of their own.
    const fs::path scratch = out_dir / "scratch";
    fs::create_directories(scratch);
    const fs::path before = fs::current_path();
    // The world and career builders run from here, so files they write under relative names are
    // removed together with the directory.
    fs::current_path(scratch);
    seed("savegame", "player0.sav", fuzz_save_world_image());
    seed("player", "new-career", new_career());
    {
        // The new career as a slot file with an empty log and no save game.
        std::vector<uint8_t> slot = new_career();
        const char marker[] = "<END OF LOG>";
        // sizeof counts the terminating zero, so 13 bytes are appended: the 12 characters and the
        // zero.
        slot.insert(slot.end(), marker, marker + sizeof marker);
        seed("slots", "new-career-slot", slot);
    }
    // Steps out before deleting, since some systems refuse to remove the current directory.
    fs::current_path(before);
    fs::remove_all(scratch);
    return 0;
}
