// launcher: the program a person starts, in the data directory. It clears
// leftover swap files, checks the file handles, plays the introduction when
// the settings, the command line and the display allow it, sets the
// extender's variables, then runs the game and waits for it. Its exit code is
// the game's: 1 after the file-handle message, 127 when the game cannot be
// started, 143 when a SIGTERM ended the introduction (no game then).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "platform/files.h"
#include "platform/host_run.h"

namespace {

constexpr int NULL_HANDLES = 15;
constexpr int EXIT_NO_HANDLES = 1;
constexpr int EXIT_NO_GAME = 127;

// One pass over the listing: a deleted file cannot come back in it, so the
// pass ends.
void launcher_delete_swap_files() {
    std::vector<PlatDirEntry> entries;
    if (!plat_dir_list("*.swp", &entries)) return;
    for (const PlatDirEntry& e : entries)
        if (launcher_swap_file_deletable(e)) plat_file_delete(e.name.c_str());
}

// A file's bytes, at most limit of them; empty when it cannot be read.
std::vector<uint8_t> read_start(const char* dos_name, size_t limit) {
    std::vector<uint8_t> bytes;
    FILE* f = plat_fopen(dos_name, "rb");
    if (!f) return bytes;
    bytes.resize(limit);
    const size_t n = fread(bytes.data(), 1, limit, f);
    bytes.resize(n);
    fclose(f);
    return bytes;
}

bool intro_wanted(const std::vector<std::string>& args) {
    const std::vector<uint8_t> setup = read_start("setup.cfg", 66);
    if (launcher_setup_suppresses_intro(setup.data(), setup.size())) return false;
    if (launcher_intro_switch(args)) return false;
    return launcher_display_available(host_getenv("ORBITANE_VIDEO"), host_getenv("DISPLAY"),
                                      host_getenv("WAYLAND_DISPLAY"));
}

// Plays the introduction; true when the player started.
bool play_intro() {
    std::string ini_host;
    if (plat_path_translate("orbitane.ini", &ini_host) && plat_file_exists("orbitane.ini"))
        plat_drives_load(ini_host.c_str());
    const std::vector<uint8_t> ini = read_start("orbitane.ini", LAUNCHER_INI_BYTES);
    const char letter = launcher_cd_letter(launcher_ini_text(ini.data(), ini.size()));

    std::string prefixes[3];
    for (int i = 0; i < 3; ++i)
        prefixes[i] = launcher_anim_prefix(plat_file_exists(launcher_animations[i]), letter);
    const std::string dos_player = launcher_player_path(plat_file_exists("player.exe"), letter);
    std::string player;
    if (!plat_path_translate(dos_player.c_str(), &player)) return false;

    std::vector<std::string> argv{player};
    for (const std::string& w : launcher_words(launcher_player_arguments(prefixes)))
        argv.push_back(w);
    return host_run(player, argv).started;
}

std::string game_path() {
    if (const char* named = host_getenv("ORBITANE_GAME"); named && *named) return named;
    return host_program_dir() + "/orbitane";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);

    launcher_delete_swap_files();
    if (!host_null_handles_available(NULL_HANDLES)) {
        fputs(launcher_handles_message, stdout);
        return EXIT_NO_HANDLES;
    }

    if (intro_wanted(args) && play_intro()) host_setenv(launcher_dos4g);
    // A SIGTERM during the introduction was meant for the whole run: the
    // player got it, and the game is not started after it.
    if (const int code = host_termination_code()) {
        launcher_delete_swap_files();
        return code;
    }
    host_setenv(launcher_dos4gvm(args).c_str());

    const std::string game = game_path();
    std::vector<std::string> game_argv{game};
    game_argv.insert(game_argv.end(), args.begin(), args.end());
    fflush(stdout);
    const HostRun run = host_run(game, game_argv);
    int code = run.code;
    if (!run.started) {
        fprintf(stderr, "launcher: cannot start %s: %s\n", game.c_str(), strerror(run.error));
        code = EXIT_NO_GAME;
    }

    launcher_delete_swap_files();
    return code;
}
