// The player files of a career: PLAYER%d.CMD, the PLAYER image scrambled
// and check-summed, and PLAYER%d.CML, the parts of the player that are
// objects (the communications log, the checklist, the locations aboard with
// their links, and the crew). Slots 0..9; the ZIRORA DARIDUZ player (game
// mode 21) is kept as PLAYERXC.CMD and PLAYERXC.CML. Both live in the home
// directory and are always written as a pair.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

struct PLAYER;

constexpr uint32_t PLAYER_IMAGE_BODY = 21928;  // the scrambled part of the image

// Reads the player of the slot into the record; 0 on success, 1 on failure.
// A missing file, a short .CMD or a checksum mismatch fail before the
// record is touched; the lists and roster the record owned are released
// before the new ones are read.
int32_t player_load(PLAYER* player, int32_t slot);
// Loads the player of setup word 13 (above 9: 0): 0 on success (then setup
// word 30 is the record's game mode), 1 on failure (then setup word 15 is
// 0x4000).
int32_t player_load_current(PLAYER* player);
// Finishes the player's minute, stores the resume screen and the game mode
// and writes the pair. Saving never reports a failure.
void player_save(PLAYER* player, int32_t slot);
// Saves the player to the slot of setup word 13; returns 1.
int32_t player_save_current(PLAYER* player);
// Writes the PLAYERXC files (without storing the resume screen and mode).
void player_save_xc(PLAYER* player);

// The .CML body: the five sections in order.
bool player_write_lists(PLAYER* player, FILE* stream);
// 0 when every section was read and checked, 1 for a bad or short stream.
// A bad section marker is an internal error.
int32_t player_read_lists(PLAYER* player, FILE* stream);

// The .CML body in memory, as player_write_lists writes it.
bool player_lists_bytes(PLAYER* player, std::vector<uint8_t>* out);
// player_read_lists over bytes in memory; on 0, *used is where the body
// ended.
int32_t player_read_lists_bytes(PLAYER* player, const uint8_t* data, size_t length, size_t* used);
// Releases what the record owned, reads the image over it and gives it
// three new empty lists and a new crew, ready for its lists body.
void player_rebuild_from_image(PLAYER* player, const uint8_t* image);

// On a PLAYER image (PLAYER_IMAGE_SIZE bytes): mode 1 scrambles the body,
// stores the sum in the last four bytes and returns it; mode 0 verifies the
// body against those bytes and unscrambles it (0), or leaves it as it is on
// a mismatch (1).
uint32_t player_image_check(uint8_t* image, int32_t mode);
