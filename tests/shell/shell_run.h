// Runs the whole program on the sample data in a directory of its own, the
// way a person starts it: arguments, an input script, the exit code, what it
// printed and the frames it showed.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/random.h"
#include "player/idx_tables.h"
#include "player/player_files.h"
#include "player/player_record.h"
#include "tests/player/idx_fixture.h"
#include "tests/support/platform_png.h"
#include "tools/databuild/library_writer.h"
#include "tools/databuild/sample.h"

struct RunResult {
    int code = -1;
    std::string out, err;
};

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of a trace with the given number of fields, as numbers: the
// step lines for a step's count.
inline std::vector<std::vector<long long>> trace_lines(const std::string& text, size_t fields) {
    std::vector<std::vector<long long>> lines;
    for (const std::string& line : split_lines(text)) {
        std::istringstream in(line);
        std::vector<long long> v;
        for (long long x; in >> x;) v.push_back(x);
        if (v.size() == fields) lines.push_back(v);
    }
    return lines;
}

// From the title through the new-game screens into flight, as a person
// goes: N, the restore-or-new screen's row 0 opens the new-game box, the
// commander's and the ship's names, mission control's list, scenario 1 and
// ACCEPT, the crew roster left by the icon bar's flight, and the transit's
// bay page, whose left half leaves the headquarters. Flight begins at about
// 17.5 s.
inline const std::string NEW_CAREER_SCRIPT =
    "1500 key N\n3000 click 165 93\n4500 type ORION\n+400 key ENTER\n+400 type VEGA\n"
    "+400 key ENTER\n9000 click 80 70\n10500 click 84 452\n"
    "12500 mouse 600 20\n+300 mouse 600 66\n+500 click 600 66\n16000 click 100 240\n";

class ShellRunTest : public ::testing::Test {
   protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = std::filesystem::current_path() / ("shell_run_" + name);
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(databuild::write_sample_data(dir.string()));
        ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(dir / "orbitane.ini", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::permissions(dir / "SETUP.CFG", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        if (!HasFailure()) std::filesystem::remove_all(dir, ec);
    }

    // The program with these arguments; the script (if any) is its input.
    RunResult run(const std::string& args, const std::string& script = "",
                  const std::string& env = "") {
        std::string input;
        if (!script.empty()) {
            std::ofstream(dir / "input.txt") << script;
            input = "ORBITANE_INPUT=input.txt ";
        }
        const std::string command = "cd '" + dir.string() + "' && ORBITANE_VIDEO=headless " +
                                    input + env + " '" + program + "' " + args +
                                    " </dev/null >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        RunResult r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = read_text(dir / "stdout.txt");
        r.err = read_text(dir / "stderr.txt");
        // Under the sanitizers a fault of the child must fail the test even
        // where the expected exit code is the sanitizers' own.
        for (const char* fault : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
            EXPECT_EQ(r.err.find(fault), std::string::npos) << args << "\n" << r.err;
        return r;
    }

    // Refresh `number` of the frames the program dumped into `frames`.
    TestPicture dumped_frame(const std::string& frames, int number) {
        char name[32];
        std::snprintf(name, sizeof name, "refresh-%06d.png", number);
        TestPicture p;
        EXPECT_TRUE(test_png_read((dir / frames / name).string(), &p)) << name;
        return p;
    }

    // Two runs of one script that dumped into frames1 and frames2 and traced
    // into trace1.txt and trace2.txt: every picture and the traces alike; the
    // number of pictures compared.
    int expect_two_runs_alike() {
        int pictures = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir / "frames1")) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(read_text(e.path()) == read_text(dir / "frames2" / name)) << name;
            ++pictures;
        }
        EXPECT_TRUE(read_text(dir / "trace1.txt") == read_text(dir / "trace2.txt"))
            << "the traces differ";
        return pictures;
    }

    // Every picture dumped into `frames` (one each `every` refreshes, in
    // order) and then the trace: what two runs of one script must share.
    std::string frames_and_trace(const std::string& frames, const std::string& trace,
                                 int every = 35) {
        std::string all;
        for (int n = every;; n += every) {
            char name[32];
            std::snprintf(name, sizeof name, "refresh-%06d.png", n);
            const std::filesystem::path png = dir / frames / name;
            if (!std::filesystem::exists(png)) break;
            all += read_text(png);
        }
        return all + read_text(dir / trace);
    }

    // Runs `body` as the game's own code would see the sample data's home
    // directory: the current directory, the home directory and the item
    // tables the player files need.
    template <class Body>
    void in_home(Body body) {
        const std::filesystem::path old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        char home[] = ".";
        char* kept = home_dir;
        home_dir = home;
        install_sample_idx_tables();
        body();
        idx_tables_free();
        home_dir = kept;
        std::filesystem::current_path(old);
    }

    // A new career in slot 0 of the sample data's home directory, written by
    // the game's own writer after `prepare` changed it.
    template <class Prepare>
    void save_new_career(uint32_t seed, Prepare prepare) {
        in_home([&] {
            game_srand(seed);
            PLAYER* p = player_construct();
            player_new_game(p, 0);
            prepare(p);
            player_save(p, 0);
            player_delete(p);
        });
    }

    // Rewrites a library of the sample data without one of its records.
    void remove_library_record(const std::string& library, const std::string& record) {
        edit_library_record(library, record, [](std::vector<uint8_t>&) { return false; });
    }
    // Rewrites a library of the sample data with the first half of a record.
    void cut_library_record(const std::string& library, const std::string& record) {
        edit_library_record(library, record, [](std::vector<uint8_t>& data) {
            data.resize(data.size() / 2);
            return true;
        });
    }
    // Rewrites a library of the sample data with one record changed by the
    // edit, or left out when the edit returns false.
    template <class Edit>
    void edit_library_record(const std::string& library, const std::string& record, Edit edit) {
        const std::string bytes = read_text(dir / library);
        const std::vector<uint8_t> data(bytes.begin(), bytes.end());
        ASSERT_GE(data.size(), 10u);
        const uint16_t count = uint16_t(data[0] | data[1] << 8);
        const uint32_t directory = databuild::library_directory_offset(data);
        const uint32_t entry_size = databuild::library_entry_size(true);
        auto u32 = [&](size_t at) {
            return uint32_t(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                            uint32_t(data[at + 3]) << 24);
        };
        std::vector<databuild::LibraryEntry> kept;
        bool found = false;
        for (uint32_t i = 0; i < count; ++i) {
            const size_t e = directory + size_t(i) * entry_size;
            const uint32_t start = u32(e);
            const uint32_t end = i + 1 < count ? u32(e + entry_size) : directory;
            std::string base(reinterpret_cast<const char*>(&data[e + 4]), 8);
            base = base.substr(0, base.find('\0'));
            std::string extension(reinterpret_cast<const char*>(&data[e + 12]), 3);
            extension = extension.substr(0, extension.find('\0'));
            const std::string name = extension.empty() ? base : base + "." + extension;
            databuild::LibraryEntry entry;
            entry.name = name;
            entry.data.assign(data.begin() + start, data.begin() + end);
            entry.dos_time = uint16_t(data[e + 16] | data[e + 17] << 8);
            entry.dos_date = uint16_t(data[e + 18] | data[e + 19] << 8);
            if (strcasecmp(name.c_str(), record.c_str()) == 0) {
                found = true;
                if (!edit(entry.data)) continue;
            }
            kept.push_back(entry);
        }
        ASSERT_TRUE(found) << record << " is not in " << library;
        const std::vector<uint8_t> rebuilt = databuild::library_build(kept, true);
        std::ofstream(dir / library, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(rebuilt.data()), std::streamsize(rebuilt.size()));
    }

    std::filesystem::path dir;
    std::string program = std::string(ORBITANE_BIN_DIR) + "/orbitane";
};
