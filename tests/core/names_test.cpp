/*
 * Checks a store of unique texts kept in a binary tree, and a 16-bit checksum. Interning returns
 * the pointer already held for an equal text or stores a new copy, so interned texts can be
 * compared by address. The counted form reads a length, the characters and a closing zero from a
 * byte range, interns the text and moves the cursor past it; on bad data it returns null and
 * leaves the cursor alone. The tree hangs from one global root, which the fixture frees so that
 * each test starts empty.
 */
#include "core/names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/crc16.h"

namespace {

class Names : public ::testing::Test {
   protected:
    void TearDown() override { name_tree_free_all(); }
};

TEST_F(Names, InternedOnceCaseSensitive) {
    EXPECT_EQ(name_tree_root, nullptr);
    // A null text gives null and adds no node, so the root is still null afterwards.
    EXPECT_EQ(name_intern(name_tree_root, nullptr), nullptr);
    EXPECT_EQ(name_tree_root, nullptr);

    char buffer[16];
    std::strcpy(buffer, "SOL");
    const char* sol = name_intern(name_tree_root, buffer);
    ASSERT_NE(sol, nullptr);
    EXPECT_NE(sol, buffer);  // its own copy
    ASSERT_NE(name_tree_root, nullptr);
    EXPECT_EQ(name_tree_root->text, sol);
    std::strcpy(buffer, "XXX");
    EXPECT_STREQ(sol, "SOL");

    // The list mixes spellings that differ only in case, an empty text, which is a valid entry,
    // and ALPHA2, which begins with another entry and must not be taken for it.
    const char* names[] = {"ALPHA", "ZETA", "Sol", "sol", "", "MID", "ALPHA2"};
    std::vector<const char*> stored;
    for (const char* n : names) stored.push_back(name_intern(name_tree_root, n));
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_STREQ(stored[i], names[i]);
        // Asking again after all insertions also shows that growing the tree did not move the
        // earlier texts.
        EXPECT_EQ(name_intern(name_tree_root, names[i]), stored[i]) << names[i];
        EXPECT_EQ(name_intern(nullptr, names[i]), stored[i]);  // null start: from the root
        for (size_t j = 0; j < i; ++j) EXPECT_NE(stored[i], stored[j]);
    }
    EXPECT_EQ(name_intern(name_tree_root, std::string("SOL").c_str()), sol);
    EXPECT_NE(name_intern(name_tree_root, "Sol"), sol);  // case matters
}

TEST_F(Names, TreeOrder) {
    // A node's text smaller than the new one sends it left.
    name_intern(nullptr, "M");
    // M is smaller than Z, so Z goes to its left; A then goes to its right, which is the mirror of
    // the usual order.
    name_intern(nullptr, "Z");
    name_intern(nullptr, "A");
    ASSERT_NE(name_tree_root->left, nullptr);
    ASSERT_NE(name_tree_root->right, nullptr);
    EXPECT_STREQ(name_tree_root->left->text, "Z");
    EXPECT_STREQ(name_tree_root->right->text, "A");
}

// Writes the count low byte first: 256 becomes 00 01 and -1 becomes FF FF. The count is not
// compared with the body, so the bad-data cases can make the two disagree.
std::vector<uint8_t> counted(int16_t n, const std::string& body) {
    // The count and the body go into room made for both at once.
    std::vector<uint8_t> out(2 + body.size());
    out[0] = static_cast<uint8_t>(n & 0xFF);
    out[1] = static_cast<uint8_t>((n >> 8) & 0xFF);
    std::copy(body.begin(), body.end(), out.begin() + 2);
    return out;
}

TEST_F(Names, CountedTexts) {
    // The count leaves out the closing zero. The explicit length 6 is needed because a plain C
    // string would stop before that zero.
    std::vector<uint8_t> data = counted(5, std::string("EARTH\0", 6));
    std::vector<uint8_t> second = counted(0, std::string("\0", 1));
    data.insert(data.end(), second.begin(), second.end());
    data.push_back(0xEE);  // whatever follows
    const uint8_t* cursor = data.data();
    const uint8_t* end = data.data() + data.size();
    const char* earth = name_intern_counted(cursor, end);
    ASSERT_NE(earth, nullptr);
    EXPECT_STREQ(earth, "EARTH");
    EXPECT_EQ(earth, name_intern(nullptr, "EARTH"));
    // Two length bytes, five characters and the zero make 8. The empty text adds 2 + 0 + 1, so the
    // next stop is 11, right before the 0xEE byte.
    EXPECT_EQ(cursor, data.data() + 8);
    const char* empty = name_intern_counted(cursor, end);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(cursor, data.data() + 11);

    // 255 characters is the most the buffer holds.
    std::vector<uint8_t> longest = counted(255, std::string(255, 'Q') + '\0');
    cursor = longest.data();
    const char* q = name_intern_counted(cursor, longest.data() + longest.size());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(std::strlen(q), 255u);
    EXPECT_EQ(cursor, longest.data() + longest.size());
}

TEST_F(Names, CountedTextsRefuseBadData) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    } cases[] = {
        {"n above 255", counted(256, std::string(256, 'Q') + '\0')},
        {"negative n", counted(-1, std::string("AB\0", 3))},
        {"no zero before the end", counted(3, "ABC")},
        {"shorter than n", counted(10, std::string("AB\0", 3))},
        {"no length", {5}},
        {"nothing", {}},
        {"no zero within 256 bytes", counted(3, std::string("ABC") + std::string(300, 'Z') + '\0')},
    };
    // The cursor must stay put in each case, so a caller can tell where the bad text began. The
    // last case does have a zero, but beyond the 256 bytes that may be searched.
    for (const Case& c : cases) {
        const uint8_t* start = c.data.data();
        const uint8_t* cursor = start;
        EXPECT_EQ(name_intern_counted(cursor, start + c.data.size()), nullptr) << c.what;
        EXPECT_EQ(cursor, start) << c.what;
    }
    EXPECT_EQ(name_tree_root, nullptr);  // nothing was interned
}

TEST_F(Names, FreeingTheTree) {
    // B is the root, A goes right, C goes left and D goes left of C, so freeing has to follow both
    // sides and more than one level.
    for (const char* n : {"B", "A", "C", "D"}) name_intern(nullptr, n);
    name_tree_free_all();  // under ASan every node and text must go
    EXPECT_EQ(name_tree_root, nullptr);
    // An empty subtree is accepted, and the tree can be filled again after it was freed.
    name_tree_free(nullptr);
    EXPECT_STREQ(name_intern(nullptr, "AGAIN"), "AGAIN");
}

TEST(Crc16, Kermit) {
    // The checksum starts at 0 and is not inverted at the end, so an empty input and a run of zero
    // bytes both give 0.
    struct Case {
        std::string data;
        uint16_t crc;
    } cases[] = {
        {"123456789", 0x2189},
        {"", 0x0000},
        {"A", 0x538D},
        {std::string("\0\0", 2), 0x0000},
        {std::string("\xFF", 1), 0x0F78},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crc16(static_cast<uint32_t>(c.data.size()), c.data.data()), c.crc) << c.data;
    // The length counts: a prefix gives the prefix's CRC.
    EXPECT_EQ(crc16(9, "123456789 and more"), 0x2189);
}

}  // namespace
