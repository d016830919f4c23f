/*
 * Turns raw configuration bytes, arguments and existence checks into yes/no answers and ready-made
 * strings. The ini bytes become cleaned text, the text yields a drive letter, and that letter
 * builds the animation prefixes and the player path for whatever isn't found locally. The prefixes
 * then go into one argument line, which can be split into words. Functions share only constants,
 * so results depend on the inputs alone.
 */
#include "launcher/launcher.h"

#include <cctype>
#include <cstdio>

#include "platform/byte_order.h"
#include "player/setup_file.h"

const char* const launcher_handles_message =
    "You don't have enough file handles available.  You can either:\n\t1.  Edit your CONFIG.SYS "
    "file and add the line \"FILES=30\"\t2.  Create a bootdisk to use to play Starbastion.\n";

const char* const launcher_animations[3] = {"anim/vxlogo.ani", "anim/sbintro.ani",
                                            "anim/credits.ani"};

const char* const launcher_dos4g = "DOS4G=StartupBanner:off";

namespace {

constexpr char CTRL_Z = 26;
constexpr const char* DOS4GVM_BASE =
    "DOS4GVM=VirtualMemory:On,PhysMin:4M,VirtualSize:20M,SwapInc:8M";
constexpr const char* DEFAULT_MEMORY_ARGUMENT = ":20M";
// Three prefix and file name pairs fill the six slots, with nothing between a prefix and its name.
constexpr const char* PLAYER_FORMAT = "/ihmiset.cfg /h4 /m3072 %s%s %s%s %s%s";

// The second character must already be lower case. The cast keeps bytes above 127 from reaching
// tolower as negative values, which is undefined.
bool lower_equal(char c, char lower) {
    return std::tolower(static_cast<unsigned char>(c)) == lower;
}

}  // namespace

bool launcher_setup_suppresses_intro(const uint8_t* bytes, size_t length) {
    // The setting number counts 16-bit words, so it is doubled to a byte offset; both bytes must
    // be present before the read.
    constexpr size_t at = size_t(SETUP_INTRO) * 2;
    return bytes && length >= at + 2 && le_u16(bytes + at) == 0;
}

bool launcher_intro_switch(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a.size() >= 2 && (a[0] == '-' || a[0] == '/') && lower_equal(a[1], 'n')) return true;
    return false;
}

bool launcher_display_available(const char* video, const char* display, const char* wayland) {
    // A string_view can't be built from null, so an unset variable becomes empty text. The
    // comparisons are exact and case-sensitive.
    const std::string_view v = video ? video : "";
    if (v == "headless") return false;
    if (v == "sdl") return true;
    return (display && *display) || (wayland && *wayland);
}

std::string launcher_ini_text(const uint8_t* bytes, size_t length) {
    std::string text;
    if (!bytes) return text;
    // The limit counts raw bytes, before carriage returns are dropped, so the text may come out
    // shorter.
    const size_t n = length < LAUNCHER_INI_BYTES ? length : LAUNCHER_INI_BYTES;
    for (size_t i = 0; i < n; ++i) {
        const char c = char(bytes[i]);
        if (c == CTRL_Z) break;
        if (c != '\r') text.push_back(c);
    }
    return text;
}

// Tests the key at the start of each line, then skips past the line's end. In "path=x\ncdrom=E"
// the first line fails, the scan resumes at 7, and the letter is read at 7 + 6 = 13. The first
// matching line decides, even when nothing follows its key, and the character is returned
// unchecked with its case kept.
char launcher_cd_letter(std::string_view text) {
    static constexpr std::string_view key = "cdrom=";
    size_t at = 0;
    while (at < text.size()) {
        // The subtraction can't wrap, since the loop holds at below the size; a tail shorter than
        // the key is never compared.
        bool found = text.size() - at >= key.size();
        for (size_t i = 0; found && i < key.size(); ++i) found = lower_equal(text[at + i], key[i]);
        if (found) {
            const size_t letter = at + key.size();
            if (letter >= text.size() || text[letter] == '\n' || text[letter] == '\r')
                return LAUNCHER_DEFAULT_CD;
            return text[letter];
        }
        while (at < text.size() && text[at] != '\r' && text[at] != '\n') ++at;
        ++at;
    }
    return LAUNCHER_DEFAULT_CD;
}

std::string launcher_memory_argument(const std::vector<std::string>& args) {
    // The colon stays in the result, and what follows it isn't checked.
    for (const std::string& a : args)
        if (!a.empty() && a[0] == ':') return a;
    return DEFAULT_MEMORY_ARGUMENT;
}

std::string launcher_dos4gvm(const std::vector<std::string>& args) {
    return DOS4GVM_BASE + launcher_memory_argument(args);
}

std::string launcher_anim_prefix(bool exists_here, char cd_letter) {
    if (exists_here) return "";
    // No slash follows the colon: with 'D' the first animation becomes "D:anim/vxlogo.ani",
    // whereas the player path below starts at the drive's root.
    return std::string(1, cd_letter) + ":";
}

std::string launcher_player_path(bool exists_here, char cd_letter) {
    if (exists_here) return "player.exe";
    return std::string(1, cd_letter) + ":\\player.exe";
}

std::string launcher_player_arguments(const std::string prefixes[3]) {
    // The first pass only measures, returning the length without the terminator. The second must
    // use the same format and arguments to fit.
    const int n = std::snprintf(nullptr, 0, PLAYER_FORMAT, prefixes[0].c_str(),
                                launcher_animations[0], prefixes[1].c_str(), launcher_animations[1],
                                prefixes[2].c_str(), launcher_animations[2]);
    std::string text(size_t(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), PLAYER_FORMAT, prefixes[0].c_str(),
                  launcher_animations[0], prefixes[1].c_str(), launcher_animations[1],
                  prefixes[2].c_str(), launcher_animations[2]);
    // Drops the terminator that snprintf wrote, so the string's size is the text's length.
    text.resize(size_t(n));
    return text;
}

// Runs of spaces and tabs count as one separator and yield no empty words; quotes have no special
// meaning.
std::vector<std::string> launcher_words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    // The last word has no blank after it to trigger the push in the loop.
    if (!word.empty()) words.push_back(word);
    return words;
}

// The empty test must precede the look at the first character.
bool launcher_swap_file_deletable(const PlatDirEntry& entry) {
    if (entry.attributes & (DOS_ATTR_DIRECTORY | DOS_ATTR_READONLY)) return false;
    if (entry.name.empty() || entry.name[0] == '.') return false;
    return entry.name.find_first_of("\\:/") == std::string::npos;
}
