/*
 * Exercises reading and writing the options in SETUP.CFG, a file of 33 little-endian 16-bit words,
 * inside a temporary directory. setup_read() fills the global setup_options from it and
 * setup_write() stores them back. When the file is missing or cannot be replaced, state_current
 * becomes 7; where the tests check it after a successful read, it keeps the 20 set beforehand.
 * Both globals outlive a test, so SetUp() gives them known values first.
 */
#include "player/setup_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/handover.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<uint8_t> words(const std::vector<int16_t>& values) {
    std::vector<uint8_t> b;
    for (int16_t v : values) {
        b.push_back(static_cast<uint8_t>(v));
        // The low byte goes first, and the unsigned cast keeps the shift well defined for negative
        // values: -2 becomes FE FF.
        b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
    return b;
}

class SetupFile : public ::testing::Test {
   protected:
    void SetUp() override {
        state_current = 20;
        // A fill that is not zero, so the zeros expected later must have been written by the code
        // under test.
        std::memset(setup_options, 0x7F, sizeof setup_options);
    }
    TempDir dir;
};

TEST_F(SetupFile, MissingFileMarksWordZeroAndAsksForTheConfiguration) {
    setup_read();
    EXPECT_EQ(setup_options[0], -1);
    for (int w = 1; w < SETUP_WORDS; ++w) EXPECT_EQ(setup_options[w], 0) << w;
    EXPECT_EQ(state_current, 7);
}

TEST_F(SetupFile, ReadsWordsLittleEndianAndAShortFileLeavesTheRestZero) {
    struct Case {
        size_t bytes;
        int words_read;
    } cases[] = {{66, 33}, {80, 33}, {11, 5}, {0, 0}};
    std::vector<int16_t> values(40);
    // The values run from -42 upward (word 1 is 216, word 2 is 474), so both the sign and the high
    // byte are tested.
    for (int w = 0; w < 40; ++w) values[w] = static_cast<int16_t>(0x0102 * (w + 1) - 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::vector<uint8_t> file = words(values);
        file.resize(c.bytes);
        dir.write("SETUP.CFG", file);
        state_current = 20;
        // The options of the previous round are still in place, so the 11-byte file also shows
        // that old words are cleared. Its odd last byte is dropped: 5 whole words are read.
        setup_read();
        for (int w = 0; w < SETUP_WORDS; ++w)
            EXPECT_EQ(setup_options[w], w < c.words_read ? values[w] : 0) << w;
        EXPECT_EQ(state_current, 20);
    }
}

TEST_F(SetupFile, WriteThenReadGivesTheSameWords) {
    std::memcpy(setup_options, setup_default_options, sizeof setup_options);
    setup_options[13] = 9;
    setup_options[15] = 0x4000;
    setup_options[31] = -2;
    ASSERT_TRUE(setup_write());
    const std::string file = dir.read("SETUP.CFG");
    ASSERT_EQ(file.size(), 66u);
    EXPECT_EQ(uint8_t(file[26]), 9);
    // Word n is at bytes 2n and 2n + 1, so byte 31 is the high half of word 15.
    EXPECT_EQ(uint8_t(file[31]), 0x40);
    int16_t written[SETUP_WORDS];
    std::memcpy(written, setup_options, sizeof written);
    // Wiped so that a match can only come from the file.
    std::memset(setup_options, 0, sizeof setup_options);
    setup_read();
    EXPECT_EQ(std::memcmp(setup_options, written, sizeof written), 0);
}

TEST_F(SetupFile, DefaultsAreTheDocumentedOnes) {
    const std::vector<std::pair<int, int16_t>> set = {{8, 1},  {12, 1}, {14, 1}, {17, 1},
                                                      {18, 3}, {19, 3}, {22, 1}, {24, 1},
                                                      {25, 1}, {26, 3}, {29, 1}};
    for (int w = 0; w < SETUP_WORDS; ++w) {
        int16_t expected = 0;
        for (auto [word, value] : set)
            if (word == w) expected = value;
        EXPECT_EQ(setup_default_options[w], expected) << w;
    }
}

TEST_F(SetupFile, ReadOnlyFileIsReadButNotReplaced) {
    std::vector<int16_t> values(33, 0);
    values[8] = 1;
    values[13] = 4;
    const std::vector<uint8_t> original = words(values);
    dir.write("SETUP.CFG", original);
    chmod(dir.host("SETUP.CFG").c_str(), 0444);
    setup_read();
    EXPECT_EQ(setup_options[13], 4);
    EXPECT_EQ(setup_options[0], 0);
    EXPECT_EQ(state_current, 20);

    setup_options[13] = 7;
    EXPECT_FALSE(setup_write());  // also as root: the file's write bit decides
    EXPECT_EQ(state_current, 7);
    EXPECT_EQ(dir.read("SETUP.CFG"), std::string(original.begin(), original.end()));
}

TEST_F(SetupFile, WriteLeavesNoTemporaryFileBehind) {
    std::memcpy(setup_options, setup_default_options, sizeof setup_options);
    ASSERT_TRUE(setup_write());
    // The second write has an existing file to replace.
    ASSERT_TRUE(setup_write());
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

}  // namespace
