// Object types from objects.dat files written by the data builder, and the
// special wing types found at start-up.
#include "world/objtypes.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/world/world_files.h"
#include "tools/databuild/world_writer.h"
#include "world/spawn.h"

namespace {

using namespace databuild;

// Six consecutive numbers, so one seed identifies a whole mount: mp(210) starts at 210, 211, 212
// and aims at 213, 214, 215. Seeds 10 apart cannot overlap.
MountPoint mp(int32_t v) {
    return MountPoint{{v, v + 1, v + 2}, {v + 3, v + 4, v + 5}};
}

// The byte buffer dies when this returns, so whatever the tests read from the type tables
// afterwards must not point into it.
void parse(const std::vector<TypeSpec>& types, uint16_t base = 0, uint16_t end = 0) {
    std::vector<uint8_t> bytes = objects_build(types, base, end);
    objects_parse(bytes.data(), bytes.size(), "objects.dat");
}

class Types : public ::testing::Test {
   protected:
    // The type tables are globals. Freeing them here also covers a test that leaves early through
    // a failed ASSERT.
    void TearDown() override { objects_free(); }
};

TEST_F(Types, RecordsNamesKindsMountsAndTrailingWords) {
    TypeSpec bare;  // no mounts: only its names and kind follow the records
    bare.model_name = "";
    bare.display_name = "NOTHING";
    bare.kind_code = -3;
    TypeSpec armed;
    armed.model_name = "GUNSHIP.3DC";
    armed.display_name = "GUNSHIP";
    armed.kind_code = 77;
    armed.record.vcrs = 12345;
    armed.record.type_class = 22;
    armed.pods = {mp(100)};
    armed.guns = {mp(200), mp(210)};
    armed.tubes = {mp(300)};
    armed.bays = {mp(400)};
    armed.turrets = {mp(500), mp(510), mp(520)};
    // 9 and 11 are the two trailing words, read back below as weapon_type_base and
    // projectile_end_type.
    parse({bare, armed}, 9, 11);

    ASSERT_EQ(object_type_count, 2);
    EXPECT_STREQ(type_names[0].model_name, "");
    EXPECT_STREQ(type_names[0].display_name, "NOTHING");
    EXPECT_EQ(type_names[0].kind_code, -3);
    // A type without mounts gets a null list, so code walking a list has to go by its count.
    EXPECT_EQ(object_types[0].guns, nullptr);
    EXPECT_STREQ(type_names[1].model_name, "GUNSHIP.3DC");
    EXPECT_EQ(type_names[1].kind_code, 77);
    const ObjectType& t = object_types[1];
    EXPECT_EQ(t.vcrs, 12345);
    EXPECT_EQ(t.type_class, 22);
    // Each list comes from its own place in the file (pods, guns, tubes,
    // bays, turrets).
    const struct {
        const MountPoint* list;
        int16_t count;
        int32_t first;
    } lists[] = {{t.pods, t.pod_count, 100},
                 {t.guns, t.gun_count, 200},
                 {t.tubes, t.tube_count, 300},
                 {t.bays, t.bay_count, 400},
                 {t.turrets, t.turret_count, 500}};
    for (const auto& l : lists) {
        // An ASSERT, because the loop below dereferences the list.
        ASSERT_NE(l.list, nullptr);
        for (int i = 0; i < l.count; ++i) {
            // Gun 1 was built by mp(210): its start.x is 200 + 10 * 1 and its aim.z is 215.
            EXPECT_EQ(l.list[i].start.x, l.first + 10 * i);
            EXPECT_EQ(l.list[i].aim.z, l.first + 10 * i + 5);
        }
    }
    // The loop above runs as far as the parsed counts, so a count that came out short has to be
    // caught here.
    EXPECT_EQ(t.gun_count, 2);
    EXPECT_EQ(t.turret_count, 3);
    EXPECT_EQ(weapon_type_base, 9);
    EXPECT_EQ(projectile_end_type, 11);
}

TEST_F(Types, DamagedFilesEndTheProgram) {
    TypeSpec t;
    t.model_name = "A.3DC";
    t.display_name = "A";
    t.guns = {mp(1)};
    std::vector<uint8_t> bytes = objects_build({t}, 0, 0);
    // Cut inside the records, the names, the mount list and the last word.
    for (size_t cut :
         {size_t(3), size_t(100), size_t(4 + 155 + 3), bytes.size() - 10, bytes.size() - 1}) {
        // The parse ends the process, so it runs in a child and the parent goes on to the next
        // cut. The message is matched against stderr, hence the redirection of stdout.
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                objects_parse(bytes.data(), cut, "objects.dat");
            },
            ::testing::ExitedWithCode(1), "Bad data in objects.dat: .*")
            << cut;
    }
    std::vector<uint8_t> negative = bytes;
    // The first record starts after 4 bytes and its gun count lies 131 bytes in, at byte 135. The
    // rest of the file stays whole, so the sign of the count is what gets it refused.
    put_le16(negative.data() + 4 + 131, 0xFFFF);  // gun count -1
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            objects_parse(negative.data(), negative.size(), "objects.dat");
        },
        ::testing::ExitedWithCode(1), "Bad data in objects.dat: negative mount count");
}

// The first of the band is the first class 22 type after type 0 that is not the interceptor, here
// type 2. The last is type 5: type 6 differs in letter case, so it does not count, while the
// interceptor's name is recognised in lower case too.
TEST_F(Types, WingTypeBand) {
    auto typed = [](const char* model, int16_t cls) {
        TypeSpec t;
        t.model_name = model;
        t.record.type_class = cls;
        return t;
    };
    const struct {
        std::vector<TypeSpec> types;
        int32_t first, last;
    } cases[] = {
        // Type 0 is never scanned; the interceptor body is skipped even when
        // it is of class 22; the last exact "ZODIAC.3DC" counts.
        {{typed("ZODIAC.3DC", 22), typed("icbody.3dc", 22), typed("A.3DC", 22),
          typed("ZODIAC.3DC", 3), typed("B.3DC", 22), typed("ZODIAC.3DC", 22),
          typed("zodiac.3dc", 22)},
         2,
         5},
        {{typed("X", 1), typed("Y", 2)}, 0, 0},
    };
    // The cases share the globals and run in order, so the second also shows that iam_init puts 2
    // and 5 back to 0 when no type fits.
    for (const auto& c : cases) {
        parse(c.types);
        iam_init();
        EXPECT_EQ(wing_type_first, c.first);
        EXPECT_EQ(wing_type_last, c.last);
    }
}

TEST(TypesLoad, SampleTypesFromTheLibrary) {
    WorldFiles files(sample_world_entries());
    ASSERT_TRUE(objects_load());
    EXPECT_EQ(object_type_count, SAMPLE_TYPE_COUNT);
    EXPECT_STREQ(type_names[SAMPLE_INTERCEPTOR].model_name, "ICBODY.3DC");
    EXPECT_EQ(object_types[SAMPLE_STATION].type_class, 26);
    iam_init();
    EXPECT_EQ(wing_type_first, SAMPLE_RAIDER);
    EXPECT_EQ(wing_type_last, SAMPLE_ZODIAC);
}

// A missing file gives false and leaves the decision to the caller, whereas damaged contents end
// the program.
TEST(TypesLoad, AMissingFileIsReportedToTheCaller) {
    WorldFiles files({});
    EXPECT_FALSE(objects_load());
}

}  // namespace
