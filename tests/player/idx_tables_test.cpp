/*
 * Feeds index tables to the loader from a built library or straight from byte vectors, then reads
 * them back through the record accessors. The library tests go through a ZRNLIB1A.RES in a scratch
 * directory, opened into lib_ids[0] before idx_tables_load runs. The others hand damaged, short or
 * oversized images to idx_table_install and look at what the accessors make of the edges. The
 * tables, the library handle and the file layer are global state, so the fixture clears them
 * around each test.
 */
#include "player/idx_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/mfs.h"
#include "tests/player/idx_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/idx_writer.h"
#include "tools/databuild/library_writer.h"
#include "tools/databuild/sample.h"

namespace {

class IdxTables : public ::testing::Test {
   protected:
    void SetUp() override {
        // Clearing here as well as in TearDown means a test does not depend on what an earlier one
        // left installed.
        idx_tables_free();
        mfs_reset();
        MfsSetLimits(512, 0);
    }
    void TearDown() override {
        idx_tables_free();
        mfs_reset();
        lib_ids[0] = 0;
    }
    // Opens a library 1 made of these entries in the scratch directory.
    void open_library(const std::vector<databuild::LibraryEntry>& entries) {
        // The bare name given to MFS_INIT has to match the one written here, and the handle must
        // land in lib_ids[0] before any load.
        dir.write("ZRNLIB1A.RES", databuild::library_build(entries, true));
        lib_ids[0] = MFS_INIT(0, "ZRNLIB1A.RES");
        // ASSERT leaves this helper only; the calling test would carry on after a failure here.
        ASSERT_GT(lib_ids[0], 0);
    }
    // Keeps the builder's order, which MissingEntryIsAnInternalErrorNamingTheFile relies on when
    // it uses a table number as an index.
    static std::vector<databuild::LibraryEntry> sample_entries() {
        std::vector<databuild::LibraryEntry> entries;
        for (auto& [name, bytes] : databuild::idx_sample_tables()) entries.push_back({name, bytes});
        return entries;
    }
    TempDir dir;
};

TEST_F(IdxTables, AllEightLoadFromTheBuildersLibrary) {
    ASSERT_TRUE(databuild::write_sample_data(dir.path()));
    lib_ids[0] = MFS_INIT(0, "ZRNLIB1A.RES");
    ASSERT_GT(lib_ids[0], 0);
    EXPECT_EQ(idx_tables_load(), 0);
    for (int t = 0; t < IDX_TABLE_COUNT; ++t) EXPECT_TRUE(idx_table_loaded(IdxTable(t))) << t;

    EXPECT_STREQ(item_name(item_record(71)), "INTERCEPTOR FUEL");
    EXPECT_EQ(item_storage_class(item_record(71)), 5);
    EXPECT_STREQ(item_name(item_record(357)), "INTRUDER");
    EXPECT_STREQ(weapon_name(weapon_record(0)), "LSR LIGHT LASER");
    EXPECT_STREQ(system_type_name(system_record(42)), "NUCLEAR REACTOR");
    EXPECT_STREQ(planet_name(planet_record(0)), "EARTH");
    EXPECT_STREQ(planet_region_stem(planet_record(0)), "EARTH");
    EXPECT_STREQ(star_system_name(star_record(0)), "SOL");
    EXPECT_STREQ(navdata_name(navdata_root, 1), "EARTH");
    // The text comes back with its %s unfilled; the accessor does no formatting.
    EXPECT_STREQ(message_text(537), "%s IS DESTROYED");
    EXPECT_STREQ(message_voice(580), "MSG580");
    EXPECT_STREQ(message_text(580), "MESSAGE 580");

    // What the rest of the game relies on in the sample content.
    for (int k = 0; k < ITEMS_RECORDS; ++k)
        if (item_storage_class(item_record(k)) < 4) {
            EXPECT_GT(item_weight(item_record(k)), 0) << k;
        }
    for (int t = 0; t < SYSTEMS_RECORDS; ++t) {
        // Entry 0 of a part list is the unit itself, so even a system without further parts counts
        // 1. The list has room for 20.
        EXPECT_GE(system_type_part_count(system_record(t)), 1) << t;
        EXPECT_LE(system_type_part_count(system_record(t)), 20) << t;
    }
    for (int c = 0; c < POWER_RECORDS; ++c) EXPECT_GT(power_default_setting(power_record(c)), 0);
}

TEST_F(IdxTables, LoadingTwiceKeepsWhatIsInMemory) {
    open_library(sample_entries());
    idx_tables_load();
    // The market screens overwrite prices in memory; a second load must not
    // read the file over them.
    item_set_price(const_cast<uint8_t*>(item_record(3)), 4242);
    // With the table already in memory this load leaves it alone, so the 4242 survives.
    idx_tables_load();
    EXPECT_EQ(item_price(item_record(3)), 4242);
    // Freeing is what makes the next load read the file again; until then the accessor gives null.
    idx_tables_free();
    EXPECT_EQ(item_record(3), nullptr);
    idx_tables_load();
    EXPECT_NE(item_price(item_record(3)), 4242);
}

TEST_F(IdxTables, MissingEntryIsAnInternalErrorNamingTheFile) {
    auto entries = sample_entries();
    // Erases by table number, so the entry removed is STAR.IDX only while the builder lists the
    // tables in enum order.
    entries.erase(entries.begin() + IDX_STAR);
    open_library(entries);
    // The load ends the process, so it runs in a child. The pattern is matched against the child's
    // error stream.
    EXPECT_EXIT(idx_tables_load(), ::testing::ExitedWithCode(1),
                "Internal Error logged in ORBITANE.LOG");
    // The child wrote its log into the same scratch directory, so the parent can read the file
    // name from it.
    EXPECT_NE(dir.read("ORBITANE.LOG").find("unable to access STAR.IDX"), std::string::npos);
}

TEST_F(IdxTables, ShortFileLeavesTheRestOfTheTableZero) {
    std::vector<uint8_t> systems = databuild::idx_systems();
    // Records are 106 bytes: 222 bytes hold records 0 and 1 whole and the first 10 bytes of record
    // 2.
    systems.resize(106 * 2 + 10);
    idx_table_install(IDX_SYSTEMS, systems.data(), systems.size());
    EXPECT_STREQ(system_type_name(system_record(1)), "BRIDGE SYSTEMS");
    EXPECT_EQ(system_type_part_count(system_record(2)), 0);  // cut inside the record
    EXPECT_STREQ(system_type_name(system_record(94)), "");
    EXPECT_EQ(system_type_repair_factor(system_record(94)), 0);
    // Valid records are 0 to 94. A record the file did not reach is still a zeroed record, while a
    // number outside the table gives null.
    EXPECT_EQ(system_record(95), nullptr);
    EXPECT_EQ(system_record(-1), nullptr);
}

TEST_F(IdxTables, LongerFileTakesOnlyTheTableAndNamesStayTerminated) {
    // 19 records of 29 bytes fill 551 bytes, and the other 100 must be ignored.
    std::vector<uint8_t> power(29 * 19 + 100, 'X');  // no terminators anywhere
    idx_table_install(IDX_POWER, power.data(), power.size());
    // The last record is the one most exposed to a missing terminator. A length of 24 shows that
    // the name is ended within its own record although the file holds nothing but X.
    EXPECT_EQ(std::strlen(power_name(power_record(18))), 24u);
}

TEST_F(IdxTables, NavigationNamesFirstOfEqualIdsAndUnknown) {
    // Id 7 occurs three times and the first must win. Id 1 has an empty name, which is a match and
    // gives an empty string, not UNKNOWN.
    const auto file = databuild::idx_navdata_build({{"MARS", 5},
                                                    {"VENUS", 2},
                                                    {"FIRST", 7},
                                                    {"", 1},
                                                    {"SECOND", 7},
                                                    {"ZETA", 9},
                                                    {"THIRD", 7}});
    idx_table_install(IDX_NAVDATA, file.data(), file.size());
    struct Case {
        int16_t id;
        const char* name;
    } cases[] = {{5, "MARS"}, {2, "VENUS"},   {7, "FIRST"},   {1, ""},
                 {9, "ZETA"}, {3, "UNKNOWN"}, {-1, "UNKNOWN"}};
    for (const Case& c : cases) EXPECT_STREQ(navdata_name(navdata_root, c.id), c.name) << c.id;
}

TEST_F(IdxTables, NavigationFileEndsSafely) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int16_t id;
        const char* name;
    } cases[] = {
        {"empty", {}, 0, "UNKNOWN"},
        {"name without terminator", {'A', 0, 1, 0, 'B', 'C'}, 1, "A"},
        {"id cut short", {'A', 0, 1, 0, 'B', 0, 2}, 2, "UNKNOWN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a table, so a result cannot come from the file before it.
        idx_tables_free();
        idx_table_install(IDX_NAVDATA, c.file.data(), c.file.size());
        // Even an empty file leaves a non-null root, which the name search needs to start from.
        ASSERT_NE(navdata_root, nullptr);
        EXPECT_STREQ(navdata_name(navdata_root, c.id), c.name);
    }
}

TEST_F(IdxTables, NavigationWalkStopsAtTheSixteenBitLimit) {
    // 3000 entries of 13 bytes run past 32767: those starting beyond are not read.
    std::vector<std::pair<std::string, int16_t>> names;
    // A name such as PLACE10000 takes 10 characters, its terminator and a two-byte id, 13 bytes in
    // all.
    for (int i = 0; i < 3000; ++i) names.emplace_back("PLACE" + std::to_string(10000 + i), i);
    const auto file = databuild::idx_navdata_build(names);
    ASSERT_GT(file.size(), 32767u);
    idx_table_install(IDX_NAVDATA, file.data(), file.size());
    // This is 2520. That entry starts at 32760 and is read although it runs past 32767; entry 2521
    // would start at 32773.
    const int last_read = 32766 / 13;
    EXPECT_STREQ(navdata_name(navdata_root, last_read),
                 ("PLACE" + std::to_string(10000 + last_read)).c_str());
    EXPECT_STREQ(navdata_name(navdata_root, last_read + 1), "UNKNOWN");
}

TEST_F(IdxTables, MessagesEmptyTextsAndAShortFile) {
    std::vector<std::pair<std::string, std::string>> records;
    for (int n = 0; n < 581; ++n)
        records.emplace_back("V" + std::to_string(n), "T" + std::to_string(n));
    // An empty record must still take up its number, or message 8 would read as something other
    // than T8.
    records[7] = {"", ""};
    // This is record 581, one past the last number the table takes.
    records.push_back({"EXTRA", "NEVER READ"});
    auto file = databuild::idx_message_build(records);
    idx_table_install(IDX_MESSAGE, file.data(), file.size());
    EXPECT_STREQ(message_text(7), "");
    EXPECT_STREQ(message_voice(7), "");
    EXPECT_STREQ(message_text(8), "T8");
    EXPECT_STREQ(message_voice(580), "V580");
    EXPECT_STREQ(message_text(580), "T580");
    EXPECT_EQ(message_text(581), nullptr);

    idx_tables_free();
    file = databuild::idx_message_build({{"A", "ONE"}, {"B", "TWO"}});
    // Drops W, O and the terminator of TWO, so the text ends as T.
    file.resize(file.size() - 3);  // the second text loses its end
    idx_table_install(IDX_MESSAGE, file.data(), file.size());
    EXPECT_STREQ(message_text(0), "ONE");
    EXPECT_STREQ(message_text(1), "T");
    // Numbers the file does not reach give null for text and voice, unlike the empty strings of
    // message 7.
    EXPECT_EQ(message_text(2), nullptr);
    EXPECT_EQ(message_voice(2), nullptr);
}

}  // namespace
