// The ten save slots of a commander profile: the slot files (a whole copy
// of the game: the PLAYER image, its lists, the player log, an end marker
// and the save game), the slot names file, the deletion of a profile's files
// and the choice of the screen that follows a load or a new game. Nothing
// here draws, so the files can be driven without a screen.
//
//     restore_read_slot_names(3);          // save_slot_names of profile 3
//     restore_save_slot(2, "BEFORE ORION");  // the running game into slot 2
//     restore_load_slot(2);                // and back: gamer replaced
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PLAYER;

constexpr int32_t SAVE_SLOTS = 10;
constexpr int32_t SLOT_NAME_SIZE = 32;  // 31 characters and the terminator
constexpr int32_t SLOT_LOG_PIECE = 254;
constexpr char SLOT_END_OF_LOG[] = "<END OF LOG>";
constexpr char SLOT_AVAILABLE[] = "<AVAILABLE>";
constexpr char SLOT_BLANK[] = "<BLANK>";
constexpr char SLOT_NONAME[] = "GAME WITH NONAME";
constexpr int16_t NO_PROFILE = 99;

// The names of the profile last shown or saved.
extern char save_slot_names[SAVE_SLOTS][SLOT_NAME_SIZE];
// Setup word 13 when the restore screen was entered.
extern int16_t profile_at_entry;
// 1 once a slot was loaded or a new game started in this restore screen run.
extern int16_t game_replaced;

// "<home>\save\player%d.sg%d" and "<home>\save\player%d.pro" (home "."
// without a home directory).
std::string restore_slot_path(int32_t profile, int32_t slot);
std::string restore_names_path(int32_t profile);

// Reads the profile's names file into save_slot_names; false (ten
// "<AVAILABLE>") when it cannot be opened. A name longer than 31 keeps its
// first 31; a file that ends early leaves the rest "<AVAILABLE>".
bool restore_read_slot_names(int32_t profile);
// The ten names as the names file holds them.
std::vector<uint8_t> restore_slot_names_bytes();

// The whole slot file of the running game: image, lists, log pieces, marker
// and the save-game bytes.
std::vector<uint8_t> restore_slot_bytes(PLAYER* player, const std::vector<uint8_t>& log,
                                        const std::vector<uint8_t>& save_game);
// The pieces of a player log as a slot file holds them: every string at most
// 254 characters with one NUL after it.
std::vector<uint8_t> restore_log_pieces(const std::vector<uint8_t>& log);

// Writes the save game, then the slot file of setup word 13's profile, and
// the slot's name (trimmed; blank or empty: "GAME WITH NONAME") into the
// names file. A file that cannot be written ends the program ("Error saving
// profile"); the old file stays whole.
void restore_save_slot(int16_t slot, const char* name);
// Reads the slot file of setup word 13's profile into the running game: a
// new gamer, the player log and the save game rewritten, game_replaced and
// state_previous set. A file that cannot be opened or is damaged (short,
// its lists refused, no end marker) changes nothing: false.
bool restore_load_slot(int32_t slot);
// Setup word 15 and state_current for the screen after a load or a new
// game; returns 1.
int32_t restore_resume_screen();
// Deletes the ordinary files "player%d.*" of the home directory and its save
// folder, and the save game of that profile; failures are passed over.
// Returns 1.
int32_t roster_delete_player_files(int16_t profile);
