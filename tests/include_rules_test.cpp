// The folders' include rules and the folder map of ARCHITECTURE.md hold for
// the tree: every #include "..." of the game's sources names its own folder,
// core/ or platform/ (platform/ itself none of the game's), or a pair the
// table allows; every folder of the map exists and every source folder of the
// tree is in the map.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path source_dir = ORBITANE_SOURCE_DIR;

// The folders whose sources are the program's (not tests, tools or benchmarks).
const std::vector<std::string> game_folders = {
    "platform", "core", "sound",   "gfx2d",     "world",     "player", "scene",
    "flight",   "pte",  "pte/v3d", "computers", "logistics", "shell",  "launcher",
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t`");
    const size_t e = s.find_last_not_of(" \t`");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<std::string> table_cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line.substr(1));
    while (std::getline(in, cell, '|')) cells.push_back(trim(cell));
    if (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

struct Rules {
    std::set<std::pair<std::string, std::string>> allowed;  // (folder, folder or header)
    std::vector<std::string> problems;
};

Rules read_rules(const std::string& text) {
    Rules rules;
    const size_t begin = text.find("<!-- include-rules: begin -->");
    const size_t end = text.find("<!-- include-rules: end -->");
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        rules.problems.push_back("ARCHITECTURE.md has no include-rules table");
        return rules;
    }
    std::istringstream in(text.substr(begin, end - begin));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] != '|' || line.find("---") != std::string::npos) continue;
        const std::vector<std::string> cells = table_cells(line);
        if (cells.size() != 3) {
            rules.problems.push_back("bad include-rules row: " + line);
            continue;
        }
        if (cells[0] == "folder") continue;  // the heading
        if (cells[2].empty()) rules.problems.push_back("include rule without a reason: " + line);
        rules.allowed.insert({cells[0], cells[1]});
    }
    return rules;
}

// The folder a source or an included header belongs to: its first component,
// but pte/v3d/ is a folder of its own and platform/ takes its backends in.
std::string folder_of(const std::string& path) {
    if (path.rfind("pte/v3d/", 0) == 0) return "pte/v3d";
    const size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool is_game_folder(const std::string& f) {
    return std::find(game_folders.begin(), game_folders.end(), f) != game_folders.end();
}

// The files of a game folder (platform/ with its backends; pte/ without v3d/).
std::vector<fs::path> folder_sources(const fs::path& root, const std::string& folder) {
    std::vector<fs::path> files;
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), root).generic_string();
        if (folder_of(rel) != folder && !(folder == "platform" && rel.rfind("platform/", 0) == 0))
            continue;
        const std::string ext = e.path().extension().string();
        if (ext == ".cpp" || ext == ".h") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Every include of the game's sources that the rules do not allow, as
// "file:line: ..." lines.
std::vector<std::string> include_violations(const fs::path& root, const Rules& rules) {
    std::vector<std::string> out;
    const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const std::string& folder : game_folders) {
        for (const fs::path& file : folder_sources(root, folder)) {
            const std::string rel = fs::relative(file, root).generic_string();
            std::istringstream in(read_file(file));
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch m;
                if (!std::regex_search(line, m, include_line)) continue;
                const std::string header = m[1];
                const std::string target = folder_of(header);
                bool ok = target == folder;
                if (!ok && folder != "platform") ok = target == "core" || target == "platform";
                if (!ok && folder != "platform" && folder != "core" && folder != "gfx2d")
                    ok = rules.allowed.count({folder, target}) ||
                         rules.allowed.count({folder, header});
                if (!ok)
                    out.push_back(rel + ":" + std::to_string(number) + ": includes \"" + header +
                                  "\" (" + folder + " -> " + (target.empty() ? "?" : target) +
                                  "), which ARCHITECTURE.md's include rules do not allow");
            }
        }
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(IncludeRules, EveryIncludeOfTheGameIsAllowed) {
    const Rules rules = read_rules(read_file(source_dir / "ARCHITECTURE.md"));
    EXPECT_TRUE(rules.problems.empty()) << joined(rules.problems);
    for (const auto& [from, to] : rules.allowed) {
        EXPECT_TRUE(is_game_folder(from)) << "include rule for an unknown folder: " << from;
        EXPECT_TRUE(is_game_folder(folder_of(to + (to.find('/') == std::string::npos ? "/" : ""))))
            << "include rule to an unknown folder: " << from << " -> " << to;
        EXPECT_NE(from, "core") << "core/ includes only core/ and platform/";
        EXPECT_NE(from, "gfx2d") << "gfx2d/ includes only core/ and platform/";
        EXPECT_NE(from, "platform") << "platform/ includes no game header";
    }
    const std::vector<std::string> bad = include_violations(source_dir, rules);
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

// The checker itself, on a small tree: a core/ file reaching up into shell/
// and world/, a gfx2d/ file reaching up into scene/ even with a row for it,
// platform/ including core/, and a shell header other than the hand-over one
// are caught, with their file and line; what the rows allow is not.
TEST(IncludeRules, TheCheckerCatchesWhatTheRulesForbid) {
    const Rules rules = read_rules(R"(<!-- include-rules: begin -->
| folder | may include | why |
|---|---|---|
| player | shell/handover.h | screen numbers |
| player | world | craft records |
| gfx2d | scene | the filler's textures |
<!-- include-rules: end -->)");
    ASSERT_TRUE(rules.problems.empty()) << joined(rules.problems);
    EXPECT_EQ(rules.allowed.size(), 3u);

    const fs::path root =
        fs::temp_directory_path() / ("include-rules-" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    write("core/a.cpp",
          "#include \"core/b.h\"\n#include \"platform/files.h\"\n#include \"shell/fatal.h\"\n");
    write("core/b.h", "#pragma once\n#include \"world/region.h\"\n");
    write("platform/sdl/c.cpp",
          "#include <SDL.h>\n#include \"platform/layer.h\"\n#include \"core/fixed.h\"\n");
    write("player/d.cpp",
          "#include \"shell/handover.h\"\n#include \"world/region.h\"\n#include "
          "\"shell/main_loop.h\"\n");
    write("pte/v3d/e.cpp", "#include \"pte/mem_files.h\"\n");
    write("gfx2d/f.cpp",
          "#include \"gfx2d/poly.h\"\n#include \"core/fixed.h\"\n#include \"scene/texture.h\"\n");
    std::vector<std::string> bad = include_violations(root, rules);
    std::sort(bad.begin(), bad.end());
    fs::remove_all(root);
    const std::vector<std::string> expected = {
        "core/a.cpp:3: includes \"shell/fatal.h\" (core -> shell), which ARCHITECTURE.md's include "
        "rules do not allow",
        "core/b.h:2: includes \"world/region.h\" (core -> world), which ARCHITECTURE.md's include "
        "rules do not allow",
        "gfx2d/f.cpp:3: includes \"scene/texture.h\" (gfx2d -> scene), which ARCHITECTURE.md's "
        "include rules do not allow",
        "platform/sdl/c.cpp:3: includes \"core/fixed.h\" (platform -> core), which "
        "ARCHITECTURE.md's include rules do not allow",
        "player/d.cpp:3: includes \"shell/main_loop.h\" (player -> shell), which ARCHITECTURE.md's "
        "include rules do not allow",
        "pte/v3d/e.cpp:1: includes \"pte/mem_files.h\" (pte/v3d -> pte), which ARCHITECTURE.md's "
        "include rules do not allow",
    };
    EXPECT_EQ(bad, expected);

    const Rules no_reason = read_rules(R"(<!-- include-rules: begin -->
| world | gfx2d |  |
<!-- include-rules: end -->)");
    EXPECT_FALSE(no_reason.problems.empty());
}

TEST(IncludeRules, TheFolderMapMatchesTheTree) {
    const std::string text = read_file(source_dir / "ARCHITECTURE.md");
    const size_t start = text.find("## Folders");
    const size_t stop = text.find("\n## ", start + 1);
    ASSERT_NE(start, std::string::npos) << "ARCHITECTURE.md has no folder map";
    std::set<std::string> mapped;
    std::istringstream in(text.substr(start, stop - start));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] != '|' || line.find("---") != std::string::npos) continue;
        const std::vector<std::string> cells = table_cells(line);
        if (cells.empty() || cells[0] == "folder") continue;
        std::string f = cells[0];
        if (!f.empty() && f.back() == '/') f.pop_back();
        mapped.insert(f);
        EXPECT_TRUE(fs::is_directory(source_dir / f)) << "the map names a missing folder: " << f;
    }
    // Every folder of the tree that holds sources is in the map, at the
    // depth the map describes (subfolders of tests/ and tools/ are theirs).
    for (const auto& e : fs::directory_iterator(source_dir)) {
        if (!e.is_directory()) continue;
        const std::string name = e.path().filename().string();
        if (name[0] == '.' || name.rfind("build", 0) == 0 || name == "out") continue;
        EXPECT_TRUE(mapped.count(name)) << "folder missing from the map: " << name;
    }
    for (const std::string& f : game_folders) {
        if (fs::is_directory(source_dir / f)) {
            EXPECT_TRUE(mapped.count(f)) << "folder missing from the map: " << f;
        }
    }
}

}  // namespace
