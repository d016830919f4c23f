// The launcher's decisions over their inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/launcher.h"

namespace {

// Calls the launcher_ functions directly with made-up settings bytes, arguments, environment
// values and directory entries, so no process is started and nothing carries over from one test to
// the next. Tables of cases pair an input with the expected decision, and a failing row prints its
// own input. One helper builds a settings image of a chosen length. The other passes an ini text
// through the reader before the drive letter scan, because the scan works on the reader's text and
// not on raw bytes.
std::vector<uint8_t> setup_bytes(size_t length, int intro_word) {
    // The 0xFF filling keeps the bytes around the word non-zero, so a check that read the wrong
    // offset would not find a zero by luck.
    std::vector<uint8_t> b(length, 0xFF);
    if (length >= 26) {
        // The word is stored low byte first: 256 becomes 0 at offset 24 and 1 at offset 25, a case
        // that fails if the low byte alone is tested.
        b[24] = uint8_t(intro_word & 0xFF);
        b[25] = uint8_t(intro_word >> 8);
    }
    return b;
}

TEST(LauncherSteps, SettingsWordSuppressesOnlyWhenWholeAndZero) {
    struct Case {
        size_t length;
        int word;
        bool suppresses;
    } cases[] = {
        {0, 0, false},    {25, 0, false}, {26, 0, true},  {26, 1, false},
        {26, 256, false}, {66, 0, true},  {66, 1, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = setup_bytes(c.length, c.word);
        if (c.length == 25) b[24] = 0;  // a zero byte alone is no word
        EXPECT_EQ(launcher_setup_suppresses_intro(b.data(), b.size()), c.suppresses)
            << c.length << " bytes, word " << c.word;
    }
    // A null pointer with length 0 must be accepted and counts as no setting.
    EXPECT_FALSE(launcher_setup_suppresses_intro(nullptr, 0));
}

// The switch is a dash or slash followed by n in either case, at the start of an argument in any
// position. Further letters are ignored, so "-nx" counts while "x/n" does not.
TEST(LauncherSteps, SwitchesThatSkipTheIntroduction) {
    struct Case {
        std::vector<std::string> args;
        bool skips;
    } cases[] = {
        {{}, false},
        {{"-n"}, true},
        {{"/N"}, true},
        {{"-nx"}, true},
        {{"/D2", ":16M", "/n"}, true},
        {{"n"}, false},
        {{"-"}, false},
        {{"x/n"}, false},
        {{"/D2", "-x"}, false},
        {{"N"}, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "]";
        EXPECT_EQ(launcher_intro_switch(c.args), c.skips) << shown;
    }
}

// The video value decides first: "headless" refuses and "sdl" accepts whatever the displays say.
// Any other value, unset and empty included, leaves it to the two display variables, and one that
// is not empty is enough.
TEST(LauncherSteps, DisplayTest) {
    struct Case {
        const char* video;
        const char* display;
        const char* wayland;
        bool available;
    } cases[] = {
        {nullptr, nullptr, nullptr, false},
        {nullptr, ":0", nullptr, true},
        {nullptr, nullptr, "wayland-0", true},
        {nullptr, "", "", false},
        {"headless", ":0", "wayland-0", false},
        {"sdl", nullptr, nullptr, true},
        {"sdl", "", nullptr, true},
        {"other", ":0", nullptr, true},
        {"other", nullptr, nullptr, false},
        {"", nullptr, "w", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcher_display_available(c.video, c.display, c.wayland), c.available)
            << (c.video ? c.video : "(unset)") << " " << (c.display ? c.display : "(unset)") << " "
            << (c.wayland ? c.wayland : "(unset)");
}

// The reader has to run first, as the cases below depend on its byte limit, its Ctrl-Z end and its
// dropping of CR. Without its CRs "home=.\r\rcdrom=K" is a single line, so the key is not at a
// line's start and the default D comes back.
char letter_of(const std::string& raw) {
    const std::string text =
        launcher_ini_text(reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
    return launcher_cd_letter(text);
}

// The last two cases sit on the limit. After 505 filler bytes the line end is byte 505, the key
// fills 506 to 511 and the letter at 512 is cut off, giving D. One filler byte less moves the
// letter to 511 and gives E.
TEST(LauncherSteps, CdLetterScan) {
    const std::string filler(520, 'x');
    struct Case {
        std::string ini;
        char letter;
    } cases[] = {
        {"", 'D'},
        {"cdrom=E:\\GAME\n", 'E'},
        {"CDROM=F:\\\n", 'F'},
        {"CdRoM=g\n", 'g'},
        {"[paths]\nhome=.\ncdrom=H:\\\n", 'H'},
        {" cdrom=E\n", 'D'},                // not at the line's start
        {"home=. cdrom=E\n", 'D'},          // nor inside a line
        {"home=.\r\ncdrom=K:\\\r\n", 'K'},  // CR LF lines
        {"home=.\r\rcdrom=K\r\n", 'D'},     // a dropped CR ends no line
        {"home=.\n\x1a"
         "cdrom=E\n",
         'D'},                      // Ctrl-Z ends the text
        {"cdrom=", 'D'},            // nothing after the key
        {"cdrom=\nhome=.\n", 'D'},  // a line end right after it
        {"cdrom=\r\n", 'D'},
        {"home=.\ncdro", 'D'},                       // a key cut off by the end
        {"\n\ncdrom=M\n", 'M'},                      // empty lines
        {"cdrom=A\ncdrom=B\n", 'A'},                 // the first one
        {filler + "\ncdrom=E\n", 'D'},               // past the first 512 bytes
        {std::string(505, 'x') + "\ncdrom=E", 'D'},  // the letter is byte 512
        {std::string(504, 'x') + "\ncdrom=E", 'E'},  // the letter is byte 511
    };
    for (const Case& c : cases)
        EXPECT_EQ(letter_of(c.ini), c.letter) << "ini: " << c.ini.substr(0, 40);
}

TEST(LauncherSteps, IniTextKeepsTheFirst512Bytes) {
    std::string raw(600, 'a');
    raw[10] = '\r';
    // The cut is made on the raw bytes before the CR is dropped: 512 bytes are taken, one goes,
    // 511 stay. The other order would leave 512.
    const std::string text =
        launcher_ini_text(reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
    EXPECT_EQ(text, std::string(511, 'a'));
}

// The first argument that begins with a colon supplies the end of SwapInc, so ":8M" wins over the
// later ":32M". Without one, 20M is used; "x:1" does not count.
TEST(LauncherSteps, MemoryArgumentAndSettings) {
    struct Case {
        std::vector<std::string> args;
        const char* dos4gvm;
    } cases[] = {
        {{}, "DOS4GVM=VirtualMemory:On,PhysMin:4M,VirtualSize:20M,SwapInc:8M:20M"},
        {{"/n", ":16M"}, "DOS4GVM=VirtualMemory:On,PhysMin:4M,VirtualSize:20M,SwapInc:8M:16M"},
        {{":8M", "/D2", ":32M"},
         "DOS4GVM=VirtualMemory:On,PhysMin:4M,VirtualSize:20M,SwapInc:8M:8M"},
        {{"x:1", "/D2"}, "DOS4GVM=VirtualMemory:On,PhysMin:4M,VirtualSize:20M,SwapInc:8M:20M"},
    };
    for (const Case& c : cases) EXPECT_EQ(launcher_dos4gvm(c.args), c.dos4gvm);
    // A bare colon is still the memory argument, and the result keeps the colon.
    EXPECT_EQ(launcher_memory_argument({":", "/n"}), ":");
    EXPECT_STREQ(launcher_dos4g, "DOS4G=StartupBanner:off");
}

TEST(LauncherSteps, PrefixesPlayerPathAndArgumentText) {
    EXPECT_EQ(launcher_anim_prefix(true, 'E'), "");
    EXPECT_EQ(launcher_anim_prefix(false, 'E'), "E:");
    EXPECT_EQ(launcher_player_path(true, 'E'), "player.exe");
    EXPECT_EQ(launcher_player_path(false, 'E'), "E:\\player.exe");

    const std::string here[3] = {"", "", ""};
    EXPECT_EQ(launcher_player_arguments(here),
              "/ihmiset.cfg /h4 /m3072 anim/vxlogo.ani anim/sbintro.ani anim/credits.ani");
    // Each prefix belongs to the animation at the same position, so the empty middle one leaves
    // sbintro relative between two drive paths.
    const std::string mixed[3] = {"D:", "", "D:"};
    const std::string text = launcher_player_arguments(mixed);
    EXPECT_EQ(text,
              "/ihmiset.cfg /h4 /m3072 D:anim/vxlogo.ani anim/sbintro.ani D:anim/credits.ani");
    EXPECT_EQ(launcher_words(text),
              (std::vector<std::string>{"/ihmiset.cfg", "/h4", "/m3072", "D:anim/vxlogo.ani",
                                        "anim/sbintro.ani", "D:anim/credits.ani"}));
}

// A name must end in .swp in either case, without a leading dot, a backslash or a colon, and the
// entry must be neither read-only nor a directory.
TEST(LauncherSteps, SwapFilesDeleted) {
    struct Case {
        const char* name;
        uint8_t attributes;
        bool deleted;
    } cases[] = {
        {"a.swp", DOS_ATTR_ARCHIVE, true},
        {"B.SWP", DOS_ATTR_ARCHIVE, true},
        {".c.swp", DOS_ATTR_ARCHIVE, false},
        {"d.swp", DOS_ATTR_ARCHIVE | DOS_ATTR_READONLY, false},
        {"e.swp", DOS_ATTR_DIRECTORY, false},
        {"sub\\f.swp", DOS_ATTR_ARCHIVE, false},
        {"x:g.swp", DOS_ATTR_ARCHIVE, false},
    };
    for (const Case& c : cases) {
        PlatDirEntry e{c.name, c.attributes, 0, 0, 0};
        EXPECT_EQ(launcher_swap_file_deletable(e), c.deleted) << c.name;
    }
}

}  // namespace
