/*
 * Checks the fixed-size byte image of a PLAYER record and the state that a new game gives the
 * record. The layout tests walk the field tables on their own, then the fixture builds a record,
 * and its tests write it to an image, read it back or compare bytes at known offsets. Image
 * offsets are spelled out as numbers, so a field that moves fails here even if reader and writer
 * still agree with one another. The new-game tests depend on the sample tables being installed and
 * on the global setup options and random generator being reset before the record is made.
 */
#include "player/player_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/random.h"
#include "player/comm_log.h"
#include "player/crew_member.h"
#include "player/location.h"
#include "player/setup_file.h"
#include "shell/handover.h"
#include "tests/player/idx_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds an unsigned value from the lowest byte upwards: the bytes 34 12 with width 2 give 0x1234.
// There is no sign extension, so a stored -1 of four bytes reads as 0xFFFFFFFF. Width must not
// exceed 4, and offset + width must lie inside the image.
uint32_t le(const std::vector<uint8_t>& b, size_t offset, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= uint32_t{b[offset + i]} << (8 * i);
    return v;
}

std::vector<uint8_t> image_of(const PLAYER* p) {
    // The buffer starts as 0xEE rather than zero, so a byte that player_image_write skips shows up
    // where a test expects zero.
    std::vector<uint8_t> image(PLAYER_IMAGE_SIZE, 0xEE);
    player_image_write(p, image.data());
    return image;
}

// Every layout tiles its record from 0 to its size without a gap or overlap,
// and the records embedded in it have the size of their own layout.
TEST(PlayerLayout, TablesCoverTheirRecordsWithoutGaps) {
    struct Case {
        const ImageRecord* layout;
        uint32_t size;
    } cases[] = {{&component_layout, 51}, {&interceptor_layout, 854}, {&shuttle_layout, 1307},
                 {&atv_layout, 1427},     {&drone_layout, 33},        {&player_layout, 21932}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout->name);
        EXPECT_EQ(c.layout->size, c.size);
        // The check works on a sorted copy, so the tables themselves may list their fields in any
        // order.
        std::vector<ImageField> fields(c.layout->fields, c.layout->fields + c.layout->count);
        std::sort(fields.begin(), fields.end(),
                  [](const ImageField& a, const ImageField& b) { return a.offset < b.offset; });
        uint32_t end = 0;
        for (const ImageField& f : fields) {
            // The running end is where the next field must start: a larger offset means a gap and
            // a smaller one an overlap.
            EXPECT_EQ(f.offset, end) << f.name;
            if (f.kind == ImageKind::Record) {
                // A nested field has to hold whole records. The 16 components of an interceptor,
                // for instance, take 16 * 51 = 816 bytes.
                EXPECT_EQ(f.width % f.sub->size, 0u) << f.name;
            }
            end = f.offset + f.width;
        }
        // The loop compares only the starts of fields, so this catches missing bytes after the
        // last one.
        EXPECT_EQ(end, c.size);
    }
}

// Each embedded array holds as many records of its own layout as the
// record has members, and steps through them at the native record size.
TEST(PlayerLayout, EmbeddedArraysHoldTheirRecords) {
    // The counts tie in with the offsets used further down: 4 interceptors of 854 bytes from 1880
    // end at 5296, 53 components of 51 bytes end at 7999, 4 shuttles of 1307 at 13227 and 4 ATVs
    // of 1427 at 18935, where the drones begin.
    struct Case {
        const ImageRecord* outer;
        const char* field;
        const ImageRecord* inner;
        uint32_t count;
        size_t stride;
    } cases[] = {
        {&player_layout, "interceptors", &interceptor_layout, 4, sizeof(InterceptorRecord)},
        {&player_layout, "components", &component_layout, 53, sizeof(ComponentStatus)},
        {&player_layout, "shuttles", &shuttle_layout, 4, sizeof(ShuttleRecord)},
        {&player_layout, "atvs", &atv_layout, 4, sizeof(AtvRecord)},
        {&player_layout, "drones", &drone_layout, 4, sizeof(MiningDroneRecord)},
        {&interceptor_layout, "components", &component_layout, 16, sizeof(ComponentStatus)},
        {&shuttle_layout, "components", &component_layout, 12, sizeof(ComponentStatus)},
        {&atv_layout, "components", &component_layout, 14, sizeof(ComponentStatus)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outer->name) + "." + c.field);
        // A field name missing from the table leaves this null, and the ASSERT below then ends the
        // test before the pointer is used.
        const ImageField* f = nullptr;
        for (size_t i = 0; i < c.outer->count; ++i)
            if (std::strcmp(c.outer->fields[i].name, c.field) == 0) f = &c.outer->fields[i];
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->kind, ImageKind::Record);
        EXPECT_EQ(f->sub, c.inner);
        // Width is counted in image bytes but stride in memory bytes. The two sizes of one record
        // may differ, since the struct in memory has native pointers and padding.
        EXPECT_EQ(f->width, c.count * c.inner->size);
        EXPECT_EQ(f->stride, c.stride);
    }
}

class PlayerRecord : public ::testing::Test {
   protected:
    void SetUp() override {
        // The tables, the generator and setup_options are global, so they are set again for each
        // test; otherwise a game mode or random state left by one test would reach the next.
        install_sample_idx_tables();
        game_srand(1);
        std::memset(setup_options, 0, sizeof setup_options);
        p = player_construct();
    }
    // This also runs after a test that has called player_destruct itself, so deleting an already
    // destructed record has to work.
    void TearDown() override { player_delete(p); }
    PLAYER* p = nullptr;
};

// A field written through the serializer lands at its offset in the image.
TEST_F(PlayerRecord, FieldsLandAtTheirImageOffsets) {
    // Offsets of nested fields are written as array start + index * record size + offset inside
    // the record. For the slot of component 0 in the second interceptor, 1886 is the array start
    // 1880 plus 6 for the components, then 854 skips one interceptor and 16 reaches the slot:
    // 2756.
    struct Case {
        const char* what;
        std::function<void(PLAYER*)> set;
        size_t offset;
        int width;
        uint32_t value;
    } cases[] = {
        {"career status", [](PLAYER* q) { q->career_status = 0x1234; }, 20, 2, 0x1234},
        {"identity", [](PLAYER* q) { q->identity = 0x01020304; }, 26, 4, 0x01020304},
        {"clock", [](PLAYER* q) { q->clock = 136380; }, 78, 4, 136380},
        {"player slot", [](PLAYER* q) { q->player_slot = 7; }, 84, 2, 7},
        {"last stock", [](PLAYER* q) { q->stock[357] = 0x0BCD; }, 86 + 714, 2, 0x0BCD},
        {"power 18", [](PLAYER* q) { q->power_allocation[18] = 0x2222; }, 806 + 36, 2, 0x2222},
        {"missile 9", [](PLAYER* q) { q->missile_launchers[9] = 285; }, 912 + 18, 2, 285},
        {"IC-2 component 0 slot", [](PLAYER* q) { q->interceptors[1].components[0].slot = 69; },
         1886 + 854 + 16, 2, 69},
        {"IC-4 mission", [](PLAYER* q) { q->interceptors[3].mission = 0x7fff; },
         1880 + 3 * 854 + 850, 2, 0x7fff},
        {"ship component 52 reserved", [](PLAYER* q) { q->components[52].reserved = 0x5A; },
         5296 + 51 * 52 + 50, 1, 0x5A},
        {"ship component 7 integrity", [](PLAYER* q) { q->components[7].integrity = 42; },
         5296 + 51 * 7 + 6, 1, 42},
        {"SC-4 carried ATV", [](PLAYER* q) { q->shuttles[3].carried_atv = 3; },
         7999 + 3 * 1307 + 1304, 1, 3},
        {"SC-1 component 11 type", [](PLAYER* q) { q->shuttles[0].components[11].type = 80; },
         8001 + 51 * 11 + 18, 2, 80},
        {"ATV-1 place", [](PLAYER* q) { q->atvs[0].place = 77; }, 13227 + 1425, 2, 77},
        {"ATV-4 component 13 slot", [](PLAYER* q) { q->atvs[3].components[13].slot = 220; },
         13229 + 3 * 1427 + 51 * 13 + 16, 2, 220},
        {"drone 4 place", [](PLAYER* q) { q->drones[3].place = 9; }, 18935 + 99 + 31, 2, 9},
        {"drone 1 mining end", [](PLAYER* q) { q->drones[0].mining_end = 0x00A0B0C0; }, 18935 + 7,
         4, 0x00A0B0C0},
        {"upgrade 993", [](PLAYER* q) { q->upgrade_levels[3] = 4; }, 19070, 1, 4},
        {"scenario", [](PLAYER* q) { q->scenario = 999; }, 19079, 2, 999},
        {"last mission result", [](PLAYER* q) { q->mission_results[24][49] = 0x77; }, 19083 + 1249,
         1, 0x77},
        {"market stock 359", [](PLAYER* q) { q->market_stock[359] = 0x0F0F; }, 20343 + 718, 2,
         0x0F0F},
        {"debt", [](PLAYER* q) { q->debt = 0x11223344; }, 21067, 4, 0x11223344},
        {"start region", [](PLAYER* q) { q->start_region[0] = 'E'; }, 21081, 1, 'E'},
        {"destination", [](PLAYER* q) { q->destination_name[0] = 'M'; }, 21124, 1, 'M'},
        {"ship condition", [](PLAYER* q) { q->ship_condition = 3; }, 21148, 2, 3},
        {"reactor leak", [](PLAYER* q) { q->reactor_leak = 100; }, 21174, 2, 100},
        {"bay 4", [](PLAYER* q) { q->interceptor_bays[3] = 255; }, 21193, 1, 255},
        {"resume screen", [](PLAYER* q) { q->resume_screen = 20; }, 21198, 2, 20},
        {"ship model", [](PLAYER* q) { q->ship_model[3] = 'X'; }, 21227, 1, 'X'},
        {"deck marker 3", [](PLAYER* q) { q->deck_cleanup[3] = -1; }, 21240, 4, 0xFFFFFFFF},
        {"transporter 340", [](PLAYER* q) { q->transporter_store[340] = 5; }, 21244 + 680, 2, 5},
        {"filler", [](PLAYER* q) { q->filler[1] = 0xAB; }, 21927, 1, 0xAB},
        {"checksum", [](PLAYER* q) { q->checksum = 0xDEADBEEF; }, 21928, 4, 0xDEADBEEF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh zeroed record for each case keeps one setter's value from satisfying a later
        // case. The setters store plain values only, so an ordinary delete is enough.
        PLAYER* q = new PLAYER{};
        c.set(q);
        // Values are compared as unsigned, which is why the case that stores -1 in a deck marker
        // expects 0xFFFFFFFF.
        EXPECT_EQ(le(image_of(q), c.offset, c.width), c.value);
        delete q;
    }
}

TEST_F(PlayerRecord, PointerSlotsAreWrittenAsZeroAndReadAsNull) {
    player_new_game(p, 0);
    // Gives the record a link that is certainly not null, so that the zero found in the image
    // proves the writer dropped it.
    p->components[3].power_link = &p->power_allocation[0];
    const std::vector<uint8_t> image = image_of(p);
    // These 948 bytes lie between the end of the missile launchers, 912 + 2 * 10 = 932, and the
    // first interceptor at 1880. ASSERT stops at the first wrong byte instead of reporting
    // hundreds.
    for (size_t o = 932; o < 1880; ++o) ASSERT_EQ(image[o], 0) << o;
    // Twelve more bytes, ending just before the interceptor bays, which start at 21190.
    for (size_t o = 21178; o < 21190; ++o) ASSERT_EQ(image[o], 0) << o;
    // Without this the zero checks below could pass merely because the location had not been set.
    ASSERT_NE(p->components[3].location, nullptr);
    // One component is taken from the ship (3), one from the first interceptor (9) and one from
    // the first ATV (12), because the nested layouts must drop pointers as well. Within a
    // component the two pointer slots are at 20 and 26, with the location id between them at 24.
    for (size_t base : {size_t{5296 + 3 * 51}, size_t{1886 + 51 * 9}, size_t{13229 + 51 * 12}}) {
        EXPECT_EQ(le(image, base + 20, 4), 0u);
        EXPECT_EQ(le(image, base + 26, 4), 0u);
    }
    // The location id beside the pointer is kept: the loader rebuilds from it.
    EXPECT_EQ(le(image, 5296 + 3 * 51 + 24, 2), 3u);

    PLAYER* q = new PLAYER{};
    player_image_read(q, image.data());
    EXPECT_EQ(q->roster[0], nullptr);
    EXPECT_EQ(q->locations, nullptr);
    EXPECT_EQ(q->components[3].location, nullptr);
    EXPECT_EQ(q->components[3].power_link, nullptr);
    // The id survives the reading while both pointers stay null, so a record fresh from
    // player_image_read cannot be followed through its pointers yet.
    EXPECT_EQ(q->components[3].location_id, 3);
    delete q;
}

TEST_F(PlayerRecord, ImageRoundTripsByteForByte) {
    player_new_game(p, 4);
    p->mission_results[3][7] = 9;
    // The negative values below have different fields to pass through, and a sign lost in reading
    // or writing would change the second image.
    p->atvs[2].cargo[100] = -5;
    p->drones[1].mining_start = -12345;
    p->components[20].integrity = -3;
    const std::vector<uint8_t> first = image_of(p);
    PLAYER* q = new PLAYER{};
    player_image_read(q, first.data());
    // Images are compared instead of records, because the pointers of p come back as null in q and
    // the two records therefore differ in memory.
    EXPECT_EQ(image_of(q), first);
    delete q;
}

TEST_F(PlayerRecord, ConstructedRecordIsEmptyAndDestroysCleanly) {
    EXPECT_EQ(p->comm_log, nullptr);
    EXPECT_EQ(p->checklist, nullptr);
    EXPECT_EQ(p->locations, nullptr);
    for (CrewMember* m : p->roster) EXPECT_EQ(m, nullptr);
    player_destruct(p);  // nothing to free, and no failure
    // The repeated call shows that destructing a record twice is allowed; player_delete in
    // TearDown then follows as a third pass.
    player_destruct(p);
}

TEST_F(PlayerRecord, NewGameSetsTheServiceRecordAndShip) {
    setup_options[SETUP_GAME_MODE] = 1;
    player_new_game(p, 3);
    EXPECT_STREQ(p->commander_name, "<AVAILABLE>");
    EXPECT_EQ(p->player_slot, 3);
    EXPECT_EQ(p->clock, 136380);
    // The countdown runs to midnight: 136380 + 420 = 136800 minutes, which is exactly 95 days of
    // 1440.
    EXPECT_EQ(p->day_heading_countdown, 420);
    EXPECT_EQ(p->salary, 75000);
    EXPECT_EQ(p->finances, 75000);
    EXPECT_EQ(p->command_craft_kind, 1);
    EXPECT_EQ(p->game_mode, 0);
    EXPECT_EQ(setup_options[SETUP_GAME_MODE], 0);  // anything but 21 is cleared
    EXPECT_EQ(p->ship_state, 6);
    // Compares all 20 bytes by explicit length, since a plain string comparison would stop at the
    // zero after the blank and miss leftovers behind it.
    EXPECT_EQ(std::string(p->ship_name, 20), std::string(" ") + std::string(19, '\0'));
    EXPECT_EQ(p->scenario, 999);
    EXPECT_STREQ(p->docked_place, "RUZORIHQ");
    EXPECT_STREQ(p->start_region, "EARTHZ");
    EXPECT_STREQ(p->region_name, "EARTH");
    EXPECT_STREQ(p->destination_name, "");
    EXPECT_STREQ(p->ship_model, "MK2");
    EXPECT_EQ(p->ship_condition, CONDITION_GREEN);
    EXPECT_EQ(state_current, 11);
    EXPECT_EQ(state_previous, 2);

    // Mounts and launchers.
    EXPECT_EQ(p->weapon_mounts[9], 277);
    // Both ends of the run of 275s are checked along with the differing mounts 9 and 15, so a run
    // shifted by one place fails.
    EXPECT_EQ(p->weapon_mounts[10], 275);
    EXPECT_EQ(p->weapon_mounts[14], 275);
    EXPECT_EQ(p->weapon_mounts[15], 279);
    // The first three pairs of launchers hold kinds 196, 197 and 198 with state 6. The last four
    // hold 9999, the value the reload tests also expect when nothing can be loaded, with state 9.
    const int16_t probes[10] = {196, 196, 197, 197, 198, 198, 9999, 9999, 9999, 9999};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(p->probe_launchers[i], probes[i]);
        EXPECT_EQ(p->probe_launcher_state[i], i < 6 ? 6 : 9);
        EXPECT_EQ(p->missile_launchers[i], i < 5 ? 284 : 285);
    }
    // Power: the defaults, with consumers 13 and 18 off; the two life
    // supports follow consumers 2 and 1.
    EXPECT_EQ(p->power_allocation[0], power_default_setting(power_record(0)));
    EXPECT_EQ(p->power_allocation[13], 0);
    EXPECT_EQ(p->power_allocation[18], 0);
    // The link is an address inside this same record, so it is valid only for this object and has
    // to be set up anew in any other.
    EXPECT_EQ(p->components[5].power_link, &p->power_allocation[2]);
    EXPECT_EQ(p->components[14].power_link, &p->power_allocation[1]);
    // Stocks and the room they leave.
    int32_t used[4] = {};
    for (int k = 0; k < ITEM_KINDS; ++k) {
        EXPECT_EQ(p->stock[k], item_default_stock(item_record(k)));
        const uint8_t c = item_storage_class(item_record(k));
        // Recounts the load as stock times weight for each storage class. Classes of 4 and above
        // take no part, and the test also keeps the index inside used[].
        if (c < 4) used[c] += p->stock[k] * item_weight(item_record(k));
    }
    const int32_t capacity[4] = {7500, 7500, 250, 250};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(p->storage_room[c], capacity[c] - used[c]);

    // Carried craft.
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(p->interceptors[n].mission, 1);
        EXPECT_EQ(p->interceptors[n].weapons[0], 270);
        EXPECT_EQ(p->interceptor_bays[n], n);
        EXPECT_EQ(p->shuttles[n].carried_drone, n);
        EXPECT_EQ(p->shuttles[n].carried_atv, n);
        EXPECT_EQ(p->atvs[n].place, 1);
        EXPECT_EQ(p->drones[n].ore_kinds[4], 9999);
    }
    // Checklist seeded, log empty.
    ASSERT_EQ(p->checklist->count(), 8);
    // The order matters as well as the content, since entry i is compared with seed i.
    const int16_t seeded[8] = {165, 184, 210, 328, 404, 449, 541, 576};
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(checklist_entry_equals(p->checklist->nth(i), seeded[i], 0));
    EXPECT_EQ(p->comm_log->count(), 0);
}

TEST_F(PlayerRecord, GameModeTwentyOneIsKept) {
    setup_options[SETUP_GAME_MODE] = 21;
    player_new_game(p, 0);
    EXPECT_EQ(p->game_mode, 21);
    EXPECT_EQ(setup_options[SETUP_GAME_MODE], 21);
}

TEST_F(PlayerRecord, IdentityHasFiveDigits) {
    for (uint32_t seed : {0u, 1u, 77u, 123456u, 0xFFFFFFFFu}) {
        // The same record is set up again for each seed, so this also runs player_new_game over a
        // game already in place. The seeds include 0 and the largest 32-bit value to try the ends
        // of the range.
        game_srand(seed);
        player_new_game(p, 0);
        EXPECT_GE(p->identity, 10000);
        EXPECT_LE(p->identity, 99997);
    }
}

TEST_F(PlayerRecord, NewGamePlacesTheCrew) {
    player_new_game(p, 0);
    struct Case {
        int place;
        int location;
        int16_t duty;
    } cases[] = {{0, 3, 301},   {1, 30, 301},  {5, 6, 301},   {6, 17, 301},     {7, 18, 301},
                 {8, 3, 301},   {9, 47, 302},  {10, 47, 306}, {15, 50, 305},    {16, 50, 309},
                 {17, 30, 301}, {56, 32, 301}, {76, 17, 301}, {96, 10, 0x7fff}, {97, 12, 0x7fff}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        CrewMember* m = p->roster[c.place];
        EXPECT_EQ(m->flags, CREW_ACTIVE);
        EXPECT_EQ(m->duty, c.duty);
        // A placed crew member has already arrived: destination and current location are the same,
        // so nobody starts out walking.
        EXPECT_EQ(m->current_location_id, c.location);
        EXPECT_EQ(m->destination_id, c.location);
        // The placing is kept on both sides, in the crew member's location id and in the
        // location's own list of persons, and the two must agree.
        EXPECT_EQ(location_find_person(player_location(p, c.location), c.place),
                  player_location(p, c.location));
    }
    // A vacant place still has its CrewMember object, so flags can be read without a null check.
    for (int place : {117, 156, 157, 236}) EXPECT_EQ(p->roster[place]->flags, CREW_VACANT);
}

TEST_F(PlayerRecord, SetDefaultsAgainRebuildsWithoutLeftovers) {
    player_new_game(p, 0);
    // An entry beyond the eight seeded ones; if the list were not emptied, the count below would
    // be larger than 8.
    chklst_add(p, 999);
    List<Location>* locations = p->locations;
    player_set_defaults(p);
    EXPECT_EQ(p->locations, locations);  // the same list, emptied and refilled
    EXPECT_EQ(p->locations->count(), LOCATION_COUNT);
    EXPECT_EQ(p->checklist->count(), 8);
    // Had the persons of the first setup stayed in the room, placing the same five again would
    // give 10.
    EXPECT_EQ(player_location(p, 3)->persons.count(), 5);  // commander and four officers
}

TEST_F(PlayerRecord, TextFieldsHoldTheirFullWidth) {
    struct Case {
        const char* text;
        const char* stored;
    } cases[] = {
        {"EARTHZ", "EARTHZ"}, {"ABCDEFGHZ", "ABCDEFGHZ"}, {"ABCDEFGHIZ", "ABCDEFGHI"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PLAYER* q = new PLAYER{};
        // The field is 9 bytes wide, from 21081 up to 21090. Nine characters fill it with no room
        // for a closing zero, and the tenth of ABCDEFGHIZ is cut off, so the text must be read
        // through player_get_text and not as a C string.
        player_set_text(q->start_region, c.text);
        EXPECT_EQ(player_get_text(q->start_region), c.stored);
        const std::vector<uint8_t> image = image_of(q);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[21081]), std::strlen(c.stored)),
                  c.stored);
        EXPECT_EQ(le(image, 21090, 4), 0u);  // the next field is untouched
        delete q;
    }
    PLAYER* q = new PLAYER{};
    player_set_text(q->destination_name, "TWELVE CHARS");
    // Writing a second name after the first shows that neither disturbs the other.
    player_set_text(q->third_name, "X");
    EXPECT_EQ(player_get_text(q->destination_name), "TWELVE CHARS");
    EXPECT_EQ(player_get_text(q->third_name), "X");
    delete q;
}

TEST(PlayerRecordDeathTest, LayoutOfTheWrongSizeIsAnInternalError) {
    // The guard measures the image layout, not the struct in memory.
    EXPECT_NE(sizeof(PLAYER), PLAYER_IMAGE_SIZE);
    player_layout_check(player_layout);  // the real one passes
    // This layout states the full image size but lists a single field, so the check can reject it
    // only by measuring the fields, not by trusting the stated size.
    const ImageField short_fields[] = {player_layout.fields[0]};
    const ImageRecord short_layout = {"PLAYER", short_fields, 1, PLAYER_IMAGE_SIZE};
    TempDir dir;
    // The call runs in a child process, so its exit does not end the test run, and the text is
    // matched against what the child writes to the error stream.
    EXPECT_EXIT(player_layout_check(short_layout), ::testing::ExitedWithCode(1),
                "Internal Error logged in ORBITANE.LOG");
}

}  // namespace
