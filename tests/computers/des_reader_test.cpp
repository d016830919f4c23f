// Scenario description records: checked and unscrambled one at a time, the
// section search by the name's length, and the scenario's title.
#include "computers/des_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/databuild/des_writer.h"

namespace {

// Record files are built in memory, by des_file or byte by byte, and read back through a
// DesRecordStream with a DesReader attached to it. des_read_record gives the next text, or null
// for a record it refuses, and des_find_section uses the same reader, so each call goes on from
// where the last one stopped. des_scenario_title takes the raw bytes instead and needs no reader.
// This helper collects the texts up to the end or the first refusal.
std::vector<std::string> read_all(const std::vector<uint8_t>& file) {
    DesRecordStream stream(file.data(), file.size());
    DesReader reader{};
    des_reader_attach(&reader, &stream);
    std::vector<std::string> out;
    while (!stream.at_end()) {
        const char* text = des_read_record(&reader);
        if (!text) {
            // The marker tells a refused record from an empty one, and a std::string must not be
            // built from a null pointer.
            out.push_back("<null>");
            break;
        }
        out.push_back(text);
    }
    return out;
}

TEST(DesReader, RecordsReadBackAndBadOnesEndTheReading) {
    const std::string longest(248, 'x');
    EXPECT_EQ(read_all(databuild::des_file({"", "abc", longest, "[QA]"})),
              (std::vector<std::string>{"", "abc", longest, "[QA]"}));
    std::vector<uint8_t> changed = databuild::des_file({"one", "two"});
    // The first record takes its length byte and 12 more, so the second starts at 13 and index 15
    // is its second stored byte. The flipped bit no longer agrees with the sum, and only "one" is
    // read.
    changed[1 + 12 + 2] ^= 1;  // a stored byte of the second record
    EXPECT_EQ(read_all(changed), (std::vector<std::string>{"one", "<null>"}));
    const std::vector<uint8_t> good = databuild::des_file({"one", "two"});
    // The last three bytes belong to the second record's four-byte sum, so that record is shorter
    // than its length byte says.
    const std::vector<uint8_t> cut(good.begin(), good.end() - 3);
    EXPECT_EQ(read_all(cut), (std::vector<std::string>{"one", "<null>"}));
    EXPECT_EQ(read_all({3, 0, 0, 0}), (std::vector<std::string>{"<null>"})) << "L below 4";
}

TEST(DesReader, SectionsAreFoundByTheNamesLength) {
    // "[Q" is shorter than the name and must not match, while "[QA] notes" does because only the
    // name's four characters are compared.
    const std::vector<uint8_t> file =
        databuild::des_file({"[Q", "[QA] notes", "first", "[scenario]", "", "TITLE"});
    DesRecordStream stream(file.data(), file.size());
    DesReader reader{};
    des_reader_attach(&reader, &stream);
    const char* qa = des_find_section(&reader, "[QA]");
    ASSERT_NE(qa, nullptr);
    EXPECT_STREQ(qa, "[QA] notes");
    // A found section leaves the reader just behind its heading, so the next read gives the
    // section's first line.
    EXPECT_STREQ(des_read_record(&reader), "first");
    EXPECT_EQ(des_find_section(&reader, "[description]"), nullptr) << "the end, quietly";

    char title[80];
    des_scenario_title(file.data(), file.size(), title);
    EXPECT_STREQ(title, "TITLE");
    // The title is the first non-empty line after [scenario]. Another heading met first means
    // there is none, as does the end of the file. A null title marks the overlong case, where 120
    // characters are cut to 79 and a NUL to fit title[80].
    struct Case {
        std::vector<std::string> lines;
        const char* title;
    } cases[] = {
        {{"[scenario]"}, "Can't find [scenario]"},
        {{"[scenario]", "", "[description]", "text"}, "Can't find [scenario]"},
        {{"[description]", "text"}, "Can't find [scenario]"},
        {{"[scenario]", std::string(120, 'T')}, nullptr},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> f = databuild::des_file(c.lines);
        des_scenario_title(f.data(), f.size(), title);
        if (c.title)
            EXPECT_STREQ(title, c.title);
        else
            EXPECT_EQ(std::string(title), std::string(79, 'T')) << "cut to 79";
    }
    for (const auto& [name, bytes] : databuild::sample_scenario_descriptions()) {
        des_scenario_title(bytes.data(), bytes.size(), title);
        EXPECT_STRNE(title, "Can't find [scenario]") << name;
    }
}

TEST(DesReader, HandMadeRecordsAtTheLengthsLimits) {
    // L = 4: only the check of nothing.
    const std::vector<uint8_t> empty_text = {4, 0, 0, 0, 0};
    // L = 255: 251 stored bytes and their sum; the text ends at 251.
    std::vector<uint8_t> longest = {255};
    // The sum runs over the stored bytes and follows them low byte first. Here it is 27408, hex
    // 6B10, so the record ends in 10 6B 00 00.
    uint32_t sum = 0;
    for (int i = 0; i < 251; ++i) {
        longest.push_back(uint8_t('a' + i % 26));
        sum += longest.back();
    }
    for (int k = 0; k < 4; ++k) longest.push_back(uint8_t(sum >> (8 * k)));
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool read;
    } cases[] = {
        {"L = 4", empty_text, true},
        {"L = 255", longest, true},
        {"empty stream", {}, false},
        {"L = 3", {3, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesRecordStream stream(c.file.data(), c.file.size());
        DesReader reader{};
        des_reader_attach(&reader, &stream);
        const char* text = des_read_record(&reader);
        ASSERT_EQ(text != nullptr, c.read);
        // The refused cases stop here, which also keeps the empty file from being indexed below.
        if (!text) continue;
        // L counts the stored bytes and the four of the sum, so L = 255 puts the NUL at 251 and L
        // = 4 puts it at 0.
        const size_t end = c.file[0] - 4u;
        EXPECT_EQ(reader.record[end], 0) << "the NUL at L - 4";
        // An upper bound only: the stored letters were not scrambled by the writer, so
        // unscrambling them may give a zero byte before the end.
        EXPECT_LE(std::strlen(text), end);
        if (end == 0) {
            EXPECT_STREQ(text, "");
        }
    }
}

}  // namespace
