// The launcher's steps as plain functions over their inputs: what it reads of
// SETUP.CFG and orbitane.ini, what the command line asks, which swap files it
// deletes, and the texts it hands to the introduction player and the
// extender. launcher/main.cpp strings them together around the two starts;
// nothing here touches a file or the environment.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

// The file-handle test's message, on standard output.
extern const char* const launcher_handles_message;

// The CD drive letter when orbitane.ini names none.
constexpr char LAUNCHER_DEFAULT_CD = 'D';
// Bytes of orbitane.ini the CD-letter scan looks at.
constexpr size_t LAUNCHER_INI_BYTES = 512;

// The introduction's animations, logo, introduction and credits.
extern const char* const launcher_animations[3];

// True when SETUP.CFG's bytes turn the introduction off: its introduction
// word is there whole and is 0. A short file does not.
bool launcher_setup_suppresses_intro(const uint8_t* bytes, size_t length);

// True when an argument after the program name starts with '-' or '/' and
// then 'n' or 'N' ("-n", "/N", "-nx").
bool launcher_intro_switch(const std::vector<std::string>& args);

// Whether the introduction can be seen: never when ORBITANE_VIDEO is
// "headless"; with "sdl" always; otherwise only with a display named by
// DISPLAY or WAYLAND_DISPLAY. Null stands for an unset variable.
bool launcher_display_available(const char* video, const char* display, const char* wayland);

// orbitane.ini as the scan reads it: its first 512 bytes with carriage
// returns dropped, ended early by a Ctrl-Z byte.
std::string launcher_ini_text(const uint8_t* bytes, size_t length);

// The CD drive letter: the character right after a "cdrom=" (any case) that
// starts a line; 'D' when no line starts with the key or nothing follows it.
char launcher_cd_letter(std::string_view text);

// The extender's memory argument: the first argument starting with ':', else
// ":20M".
std::string launcher_memory_argument(const std::vector<std::string>& args);
// The extender's memory setting, the memory argument appended.
std::string launcher_dos4gvm(const std::vector<std::string>& args);
// The setting put into the environment once the player has run.
extern const char* const launcher_dos4g;

// An animation's drive prefix: empty when it exists here, else the CD letter
// and ':'.
std::string launcher_anim_prefix(bool exists_here, char cd_letter);

// The player's DOS path: "player.exe" when it exists here, else the CD
// drive's.
std::string launcher_player_path(bool exists_here, char cd_letter);

// The player's argument text for the three prefixes (logo, introduction,
// credits), and the words it splits into, as a DOS program saw its tail.
std::string launcher_player_arguments(const std::string prefixes[3]);
std::vector<std::string> launcher_words(const std::string& text);

// Whether a listed "*.swp" entry is deleted: a regular file that is neither
// hidden (a name starting with '.') nor read-only, with a name DOS could hold
// (no drive or directory separator, which the path translation would follow).
bool launcher_swap_file_deletable(const PlatDirEntry& entry);
