#include "player/player_log.h"

#include <cstdio>
#include <cstring>

#include "core/global.h"
#include "core/paths.h"
#include "platform/files.h"
#include "player/player_record.h"
#include "player/setup_file.h"

namespace {

void put_line(FILE* f, const char* text) {
    std::fwrite(text, 1, std::strlen(text) + 1, f);  // with its NUL
}

void put_line(FILE* f, const char* prefix, const char* a, const char* sep, const char* b) {
    std::string line = prefix;
    line += a ? a : "";
    if (sep) {
        line += sep;
        line += b ? b : "";
    }
    put_line(f, line.c_str());
}

FILE* open_log(const PLAYER* player, const char* mode) {
    const std::string path = player_log_path(player);
    return path.empty() ? nullptr : plat_fopen(path.c_str(), mode);
}

// Appends only to a log that is there already.
FILE* open_existing(const PLAYER* player) {
    FILE* f = open_log(player, "r+b");
    if (f && std::fseek(f, 0, SEEK_END) != 0) {
        std::fclose(f);
        return nullptr;
    }
    return f;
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

void player_log_start(PLAYER* player) {
    FILE* f = open_log(player, "ab");
    if (!f) return;
    put_line(f, "[", game_date_string(static_cast<uint32_t>(player->clock)), "]", "");
    put_line(f, " ");
    std::fclose(f);
}

void player_log_write(PLAYER* player, const char* title, const char* text) {
    FILE* f = open_existing(player);
    if (!f) {
        player_log_start(player);
        f = open_existing(player);
    }
    if (!f) return;
    put_line(f, "    ", game_time_string(static_cast<uint32_t>(player->clock)), " - ", title);
    put_line(f, "    ", text, nullptr, nullptr);
    put_line(f, " ");
    std::fclose(f);
}
