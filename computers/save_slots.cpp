#include "computers/save_slots.h"

#include <cstdio>
#include <cstring>

#include "core/global.h"
#include "core/paths.h"
#include "platform/files.h"
#include "player/player_files.h"
#include "player/player_log.h"
#include "player/player_record.h"
#include "player/save_game.h"
#include "player/setup_file.h"
#include "shell/handover.h"

char save_slot_names[SAVE_SLOTS][SLOT_NAME_SIZE] = {
    "<AVAILABLE>", "<AVAILABLE>", "<AVAILABLE>", "<AVAILABLE>", "<AVAILABLE>",
    "<AVAILABLE>", "<AVAILABLE>", "<AVAILABLE>", "<AVAILABLE>", "<AVAILABLE>"};
int16_t profile_at_entry = 0;
int16_t game_replaced = 0;

namespace {

constexpr size_t MARKER_SIZE = sizeof SLOT_END_OF_LOG;  // with its NUL

std::string home() {
    return home_dir ? home_dir : ".";
}

int32_t current_profile() {
    return setup_options[SETUP_PLAYER_SLOT];
}

void set_name(int32_t slot, const char* text) {
    std::snprintf(save_slot_names[slot], SLOT_NAME_SIZE, "%s", text);
}

// The file's bytes, or an empty vector when it cannot be read.
std::vector<uint8_t> file_bytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (path.empty() || !plat_file_read_all(path.c_str(), &bytes)) bytes.clear();
    return bytes;
}

// Writes the bytes, or deletes the file when there are none; failures of
// either are passed over.
void replace_or_delete(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (path.empty()) return;
    if (bytes.empty())
        plat_file_delete(path.c_str());
    else
        plat_write_atomic(path.c_str(), bytes.data(), bytes.size());
}

// The log pieces from `at` up to the end marker, as the log file holds
// them. False when no marker comes before the end; then *at is unchanged.
bool read_log_pieces(const std::vector<uint8_t>& file, size_t* at, std::vector<uint8_t>* log) {
    size_t p = *at;
    log->clear();
    while (p < file.size()) {
        size_t n = 0;
        while (n < size_t(SLOT_LOG_PIECE) && p + n < file.size() && file[p + n] != 0) ++n;
        const bool ended = p + n < file.size() && file[p + n] == 0;
        const bool marker =
            ended && n == MARKER_SIZE - 1 && std::memcmp(&file[p], SLOT_END_OF_LOG, n) == 0;
        if (marker) {
            *at = p + n + 1;
            return true;
        }
        if (!ended && p + n == file.size()) return false;  // no marker before the end
        log->insert(log->end(), file.begin() + long(p), file.begin() + long(p + n));
        log->push_back(0);
        p += n + (ended ? 1 : 0);
    }
    return false;
}

}  // namespace

std::string restore_slot_path(int32_t profile, int32_t slot) {
    return home() + "\\save\\player" + std::to_string(profile) + ".sg" + std::to_string(slot);
}

std::string restore_names_path(int32_t profile) {
    return home() + "\\save\\player" + std::to_string(profile) + ".pro";
}

bool restore_read_slot_names(int32_t profile) {
    for (int32_t n = 0; n < SAVE_SLOTS; ++n) set_name(n, SLOT_AVAILABLE);
    plat_pair_settle(restore_names_path(profile).c_str());
    std::vector<uint8_t> bytes;
    if (!plat_file_read_all(restore_names_path(profile).c_str(), &bytes)) return false;
    size_t at = 0;
    for (int32_t n = 0; n < SAVE_SLOTS && at < bytes.size(); ++n) {
        const size_t length = bytes[at++];
        if (length > bytes.size() - at) break;  // cut short: the rest stays available
        const size_t kept = length < size_t(SLOT_NAME_SIZE - 1) ? length : SLOT_NAME_SIZE - 1;
        std::memcpy(save_slot_names[n], &bytes[at], kept);
        save_slot_names[n][kept] = 0;
        at += length;  // all its bytes, so the next record stays in step
    }
    return true;
}

std::vector<uint8_t> restore_slot_names_bytes() {
    std::vector<uint8_t> out;
    for (const auto& name : save_slot_names) {
        const size_t length = strnlen(name, SLOT_NAME_SIZE - 1);
        out.push_back(static_cast<uint8_t>(length));
        out.insert(out.end(), name, name + length);
    }
    return out;
}

std::vector<uint8_t> restore_log_pieces(const std::vector<uint8_t>& log) {
    std::vector<uint8_t> out;
    size_t p = 0;
    while (p < log.size()) {
        size_t n = 0;
        while (n < size_t(SLOT_LOG_PIECE) && p + n < log.size() && log[p + n] != 0) ++n;
        out.insert(out.end(), log.begin() + long(p), log.begin() + long(p + n));
        // Also after a last piece without one: the marker must not join it.
        out.push_back(0);
        p += n;
        if (p < log.size() && log[p] == 0) ++p;
    }
    return out;
}

std::vector<uint8_t> restore_slot_bytes(PLAYER* player, const std::vector<uint8_t>& log,
                                        const std::vector<uint8_t>& save_game) {
    std::vector<uint8_t> out(PLAYER_IMAGE_SIZE);
    player_image_write(player, out.data());
    std::vector<uint8_t> lists;
    if (!player_lists_bytes(player, &lists)) internal_error("Error saving profile");
    out.insert(out.end(), lists.begin(), lists.end());
    const std::vector<uint8_t> pieces = restore_log_pieces(log);
    out.insert(out.end(), pieces.begin(), pieces.end());
    out.insert(out.end(), SLOT_END_OF_LOG, SLOT_END_OF_LOG + MARKER_SIZE);
    out.insert(out.end(), save_game.begin(), save_game.end());
    return out;
}

void restore_save_slot(int16_t slot, const char* name) {
    if (!gamer || slot < 0 || slot >= SAVE_SLOTS) return;
    const int32_t profile = current_profile();
    gamer->resume_screen = static_cast<int16_t>(state_previous);
    save_game_write();
    const std::vector<uint8_t> log = file_bytes(player_log_path(gamer));
    const std::vector<uint8_t> save_game = file_bytes(save_game_file(profile));
    const std::vector<uint8_t> bytes = restore_slot_bytes(gamer, log, save_game);

    char kept[SLOT_NAME_SIZE] = {};
    std::snprintf(kept, sizeof kept, "%s", name ? name : "");
    trim_trailing(kept, SLOT_NAME_SIZE - 2);
    set_name(slot, kept[0] ? kept : SLOT_NONAME);
    // The slot and its name are replaced together: a crash between the two
    // never leaves a name over another career.
    const std::vector<uint8_t> names = restore_slot_names_bytes();
    if (!plat_write_atomic_pair(restore_slot_path(profile, slot).c_str(), bytes.data(),
                                bytes.size(), restore_names_path(profile).c_str(), names.data(),
                                names.size()))
        internal_error("Error saving profile");
}

bool restore_load_slot(int32_t slot) {
    const int32_t profile = current_profile();
    plat_pair_settle(restore_names_path(profile).c_str());
    std::vector<uint8_t> file;
    if (!plat_file_read_all(restore_slot_path(profile, slot).c_str(), &file)) return false;
    if (file.size() < PLAYER_IMAGE_SIZE) return false;

    // Everything is taken apart and checked before the game changes.
    PLAYER* restored = player_construct();
    player_rebuild_from_image(restored, file.data());
    size_t used = 0;
    if (player_read_lists_bytes(restored, file.data() + PLAYER_IMAGE_SIZE,
                                file.size() - PLAYER_IMAGE_SIZE, &used) != 0) {
        player_delete(restored);
        return false;
    }
    size_t at = PLAYER_IMAGE_SIZE + used;
    std::vector<uint8_t> log;
    if (!read_log_pieces(file, &at, &log)) {
        player_delete(restored);
        return false;
    }
    const std::vector<uint8_t> save_game(file.begin() + long(at), file.end());

    if (gamer) player_delete(gamer);
    gamer = restored;
    // The log and the world go back together where both are kept, so a
    // crash never leaves the restored log beside the world it replaced.
    const std::string log_path = player_log_path(gamer), world_path = save_game_file(profile);
    if (log.empty() || save_game.empty() || log_path.empty() ||
        !plat_write_atomic_pair(log_path.c_str(), log.data(), log.size(), world_path.c_str(),
                                save_game.data(), save_game.size())) {
        replace_or_delete(log_path, log);
        replace_or_delete(world_path, save_game);
    }
    game_replaced = 1;
    state_previous = static_cast<uint16_t>(gamer->resume_screen);
    return true;
}

int32_t restore_resume_screen() {
    const bool changed = current_profile() != profile_at_entry;
    setup_options[SETUP_HANDOVER] = (changed || game_replaced) ? 0x2000 : 0;
    if (changed || (gamer && gamer->scenario == 999))
        state_current = SCREEN_MISSION_CONTROL;
    else
        state_current = state_previous;
    return 1;
}

int32_t roster_delete_player_files(int16_t profile) {
    const std::string stem = "player" + std::to_string(profile) + ".*";
    for (const std::string& folder : {home(), home() + "\\save"}) {
        std::vector<PlatDirEntry> listed;
        if (!plat_dir_list((folder + "\\" + stem).c_str(), &listed)) continue;
        for (const PlatDirEntry& e : listed) {
            if (e.attributes & (DOS_ATTR_DIRECTORY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM)) continue;
            plat_file_delete((folder + "\\" + e.name).c_str());
        }
    }
    // The save game is read where the game runs, which need not be home.
    if (profile >= 0 && profile <= 9) plat_file_delete(save_game_file(profile).c_str());
    return 1;
}
