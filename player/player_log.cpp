#include "player/player_log.h"

#include <cstdio>
#include <cstring>

#include "core/global.h"
#include "core/paths.h"
#include "platform/files.h"
#include "player/player_record.h"
#include "player/setup_file.h"

namespace {

// A line as the log holds it: with its NUL.
void put_line(std::string* out, const char* text) {
    out->append(text, std::strlen(text) + 1);
}

void put_line(std::string* out, const char* prefix, const char* a, const char* sep, const char* b) {
    std::string line = prefix;
    line += a ? a : "";
    if (sep) {
        line += sep;
        line += b ? b : "";
    }
    put_line(out, line.c_str());
}

std::string start_lines(const PLAYER* player) {
    std::string out;
    put_line(&out, "[", game_date_string(static_cast<uint32_t>(player->clock)), "]", "");
    put_line(&out, " ");
    return out;
}

}  // namespace

std::string player_log_path(const PLAYER* player) {
    if (!home_dir) return std::string();
    char name[32];
    if (player->game_mode == 21)
        std::snprintf(name, sizeof name, "\\PLAYERXC.LOG");
    else
        std::snprintf(name, sizeof name, "\\PLAYER%d.LOG",
                      static_cast<int>(setup_options[SETUP_PLAYER_SLOT]));
    return std::string(home_dir) + name;
}

// Every entry goes in whole or not at all (the file is replaced, never
// written in place), so a crash part way never leaves half an entry.
void player_log_start(PLAYER* player) {
    const std::string path = player_log_path(player);
    if (path.empty()) return;
    const std::string lines = start_lines(player);
    plat_file_append(path.c_str(), lines.data(), lines.size(), true);
}

bool player_log_add(PLAYER* player, const std::string& entry) {
    const std::string path = player_log_path(player);
    if (path.empty()) return false;
    if (plat_file_append(path.c_str(), entry.data(), entry.size(), false)) return true;
    // A log that is not there yet starts with the date, in the same write.
    if (plat_file_exists(path.c_str())) return false;
    const std::string lines = start_lines(player) + entry;
    return plat_file_append(path.c_str(), lines.data(), lines.size(), true);
}

void player_log_write(PLAYER* player, const char* title, const char* text) {
    std::string entry;
    put_line(&entry, "    ", game_time_string(static_cast<uint32_t>(player->clock)), " - ", title);
    put_line(&entry, "    ", text, nullptr, nullptr);
    put_line(&entry, " ");
    player_log_add(player, entry);
}
