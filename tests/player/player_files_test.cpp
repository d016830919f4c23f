// The player files: the scrambled .CMD image, the .CML lists, the pair
// written together, and loading into a populated record.
#include "player/player_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/global.h"
#include "platform/byte_order.h"
#include "player/comm_log.h"
#include "player/component.h"
#include "player/crew_member.h"
#include "player/location.h"
#include "player/player_tick.h"
#include "player/setup_file.h"
#include "shell/handover.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"
#include "tests/support/temp_dir.h"

// Live allocations of this program, to show that a failed load leaves
// nothing behind once the record is destroyed.
std::atomic<long> live_allocations{0};
// Replaces the global allocator for the whole test program, so containers and strings are counted
// along with the records. A request for zero bytes asks for one, since malloc may return null for
// zero and that would look like a failure.
void* operator new(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    ++live_allocations;
    return p;
}
// Forwards to the single-object form, so an array is counted once.
void* operator new[](size_t n) {
    return operator new(n);
}
// Reports failure by returning null, and then nothing is counted.
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    void* p = std::malloc(n ? n : 1);
    if (p) ++live_allocations;
    return p;
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
// Deleting null is allowed and must not lower the count. The memory came from malloc in the forms
// above, so it goes back through free.
void operator delete(void* p) noexcept {
    if (!p) return;
    --live_allocations;
    std::free(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
// The compiler may pick the sized forms. They need replacing as well, so that each release reaches
// the same counter.
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, size_t) noexcept {
    operator delete(p);
}

namespace {

using Bytes = std::vector<uint8_t>;

// Turns file contents, read as a string, into the byte vector that the images are compared in.
Bytes bytes_of(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Gives each test a new career in p, a scratch directory for its files and further records on
// request. Setup options, the tick's substep and the previous state are globals that saving reads,
// so SetUp puts them at known values.
class PlayerFiles : public NewGameTest {
   protected:
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(11);
        std::memset(setup_options, 0, sizeof setup_options);
        player_tick_substep = 0;
        // A recognisable value, so that ImageRoundTripsAndEveryDamageFails can tell that the
        // resume screen came through.
        state_previous = 17;
    }
    // The extra records go first, because the base class frees the index tables at its end.
    void TearDown() override {
        for (PLAYER* r : extra) player_delete(r);
        NewGameTest::TearDown();
    }
    // The record is constructed but holds no game yet. The fixture owns it and deletes it in
    // TearDown, so tests must not.
    PLAYER* fresh() {
        PLAYER* r = player_construct();
        extra.push_back(r);
        return r;
    }
    // Gives the plain, unscrambled image, the form in which two records can be compared byte for
    // byte.
    Bytes image_of(const PLAYER* r) {
        Bytes b(PLAYER_IMAGE_SIZE);
        player_image_write(r, b.data());
        return b;
    }
    // Writes the lists to a temporary stream and takes the position after writing as their size.
    // EXPECT is used because ASSERT cannot return from a function with a result.
    Bytes lists_of(PLAYER* r) {
        FILE* f = std::tmpfile();
        EXPECT_TRUE(player_write_lists(r, f));
        Bytes b(static_cast<size_t>(std::ftell(f)));
        std::rewind(f);
        EXPECT_EQ(std::fread(b.data(), 1, b.size(), f), b.size());
        std::fclose(f);
        return b;
    }
    // Bypasses player_load, so the caller has to bring the record into the state the list reader
    // expects.
    int32_t read_lists(PLAYER* r, const Bytes& b) {
        FILE* f = std::tmpfile();
        std::fwrite(b.data(), 1, b.size(), f);
        std::rewind(f);
        const int32_t result = player_read_lists(r, f);
        std::fclose(f);
        return result;
    }
    TempDir dir;
    std::vector<PLAYER*> extra;
};

TEST_F(PlayerFiles, ImageRoundTripsAndEveryDamageFails) {
    player_save(p, 0);
    const Bytes file = bytes_of(dir.read("PLAYER0.CMD"));
    ASSERT_EQ(file.size(), PLAYER_IMAGE_SIZE);
    // The checksum is the body's byte sum as written, also in the record.
    EXPECT_EQ(le_u32(file.data() + PLAYER_IMAGE_BODY), record_checksum(file.data(), 21928));
    EXPECT_EQ(p->checksum, le_u32(file.data() + PLAYER_IMAGE_BODY));
    // The live record was never scrambled.
    Bytes unscrambled = file;
    // With mode 0 the check unscrambles the buffer in place, and 0 means the sum agreed. It works
    // on a copy because file is needed again below.
    ASSERT_EQ(player_image_check(unscrambled.data(), 0), 0u);
    // The comparison covers the stored sum too, which holds because saving also put it into the
    // record.
    EXPECT_EQ(unscrambled, image_of(p));

    PLAYER* r = fresh();
    ASSERT_EQ(player_load(r, 0), 0);
    EXPECT_EQ(image_of(r), image_of(p));
    EXPECT_EQ(state_previous, 17);

    struct Damage {
        const char* what;
        Bytes bytes;
    } damaged[] = {
        {"one byte", file}, {"short", Bytes(file.begin(), file.end() - 1)}, {"empty", {}}};
    // Flipping one bit moves the byte sum by 16, so the check must fail.
    damaged[0].bytes[1234] ^= 0x10;
    for (const Damage& d : damaged) {
        SCOPED_TRACE(d.what);
        dir.write("PLAYER0.CMD", d.bytes);
        PLAYER* q = fresh();
        // The record holds another game before the load, so any partial overwriting would show in
        // its image.
        player_new_game(q, 3);
        const Bytes before = image_of(q);
        const uint16_t locations = q->locations->count();
        EXPECT_EQ(player_load(q, 0), 1);
        // The file is rejected before the record is changed: the image and the number of locations
        // stay as they were.
        EXPECT_EQ(image_of(q), before);
        EXPECT_EQ(q->locations->count(), locations);
    }
    // No .CML: fails before the record is touched too.
    dir.write("PLAYER0.CMD", file);
    // The .CMD is whole again here, so the missing list file alone causes the failure.
    std::remove("PLAYER0.CML");
    EXPECT_EQ(player_load(r, 0), 1);
    // The lists from the earlier good load must still be there.
    EXPECT_NE(r->locations, nullptr);
}

TEST_F(PlayerFiles, GarbageInPointerSlotsIsNeverUsed) {
    player_save(p, 0);
    Bytes image = image_of(p);
    auto garbage = [&](size_t at, size_t n) {
        // The values differ from byte to byte and are not zero at the start of a slot, so a slot
        // taken for a real pointer would not pass as null.
        for (size_t i = 0; i < n; ++i) image[at + i] = static_cast<uint8_t>(0xA5 + i);
    };
    // The stored roster holds four bytes for each place. Loading has to fill the roster with its
    // own people and ignore these.
    garbage(932, 4 * ROSTER_PLACES);
    garbage(21178, 12);
    // Each component's two pointer slots: the ship's components at 5296.
    for (int n = 0; n < SHIP_COMPONENT_COUNT; ++n) {
        // Components are 51 bytes apart: number 5 starts at 5551, with its slots at 5571 and 5577.
        garbage(5296 + 51 * n + 20, 4);
        garbage(5296 + 51 * n + 26, 4);
    }
    // Mode 1 scrambles the image and renews its sum. It must come after the garbage, or the load
    // would stop at the checksum and prove nothing about the pointers.
    player_image_check(image.data(), 1);
    dir.write("PLAYER0.CMD", image);
    PLAYER* r = fresh();
    ASSERT_EQ(player_load(r, 0), 0);
    EXPECT_EQ(r->components[0].power_link, nullptr);
    // The links are rebuilt from the component's number into this record's own power table.
    // Component 0 has none.
    EXPECT_EQ(r->components[5].power_link, &r->power_allocation[2]);
    EXPECT_EQ(r->components[14].power_link, &r->power_allocation[1]);
    ASSERT_NE(r->roster[0], nullptr);
    EXPECT_EQ(r->locations->count(), LOCATION_COUNT);
}

TEST_F(PlayerFiles, ListsOfANewGameAndTheirRoundTrip) {
    const Bytes first = lists_of(p);
    EXPECT_EQ(first.size(), 10161u);
    EXPECT_EQ(first[0], '#');  // no log entries in a new game
    PLAYER* r = fresh();
    // The steps down to the read prepare the record by hand: default values, no locations, a crew
    // to read into and empty logs. Leftover entries would mix with those from the stream.
    player_set_defaults(r);
    r->locations->clear();
    player_create_crew(r);
    r->comm_log->clear();
    r->checklist->clear();
    ASSERT_EQ(read_lists(r, first), 0);
    // Writing the lists again must give the same bytes, which also covers fields not compared
    // below.
    EXPECT_EQ(lists_of(r), first);
    for (int id = 0; id < LOCATION_COUNT; ++id) {
        SCOPED_TRACE(id);
        const Location* a = player_location(p, id);
        const Location* b = player_location(r, id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->id, id);
        EXPECT_STREQ(b->name, a->name);
        EXPECT_EQ(b->capacity, a->capacity);
        EXPECT_EQ(b->flags, a->flags);
        EXPECT_EQ(b->room_system, a->room_system);
        // The two records have their own targets for these pointers, so what is compared is
        // whether one is set.
        EXPECT_EQ(b->condition_word != nullptr, a->condition_word != nullptr);
        EXPECT_EQ(b->life_support != nullptr, a->life_support != nullptr);
        // The reader must recreate the special kinds of location, not plain ones with the same
        // fields.
        EXPECT_EQ(typeid(*b), typeid(*a));
        ASSERT_EQ(b->neighbours.count(), a->neighbours.count());
        for (uint16_t i = 0; i < a->neighbours.count(); ++i)
            EXPECT_EQ(b->neighbours.nth(i)->id, a->neighbours.nth(i)->id);
        ASSERT_EQ(b->components.count(), a->components.count());
        for (uint16_t i = 0; i < a->components.count(); ++i) {
            const ComponentStatus* c = b->components.nth(i);
            // Checks the way back as well: each component in the list must name the location that
            // holds it, by pointer and by id.
            EXPECT_EQ(c->location, b);
            EXPECT_EQ(c->location_id, id);
        }
        EXPECT_EQ(b->persons.count(), a->persons.count());
    }
}

TEST_F(PlayerFiles, LogEntriesWithTextsOnly) {
    // Four entries go in and two come back, 12 and 14. The one without a text and the empty one
    // are left out of the file.
    p->comm_log->append(new CommLogEntry(12, 3, "SHIELDS DOWN", "V1", nullptr));
    p->comm_log->append(new CommLogEntry(13, 4, nullptr, "V2", nullptr));  // no text
    p->comm_log->append(new CommLogEntry());                               // empty
    p->comm_log->append(new CommLogEntry(14, 5, "HULL BREACH", nullptr, "V3"));
    const Bytes b = lists_of(p);
    PLAYER* r = fresh();
    player_set_defaults(r);
    r->locations->clear();
    r->comm_log->clear();
    r->checklist->clear();
    player_create_crew(r);
    ASSERT_EQ(read_lists(r, b), 0);
    ASSERT_EQ(r->comm_log->count(), 2);
    EXPECT_EQ(r->comm_log->nth(0)->message, 12);
    EXPECT_STREQ(r->comm_log->nth(0)->text, "SHIELDS DOWN");
    EXPECT_STREQ(r->comm_log->nth(0)->voice1, "V1");
    // Message 14 directly follows 12, so the skipped entries leave no gap in the list.
    EXPECT_EQ(r->comm_log->nth(1)->message, 14);
    EXPECT_STREQ(r->comm_log->nth(1)->voice2, "V3");
    EXPECT_EQ(r->checklist->count(), p->checklist->count());
}

TEST_F(PlayerFiles, BadSectionMarkersAreInternalErrors) {
    const Bytes good = lists_of(p);
    struct Case {
        size_t at;
        const char* text;
    } cases[] = {{0, "error loading COMLST"}, {1, "error loading CHKLST"}};
    // A new game has no log entries, so byte 0 is the end mark of the message log and byte 1
    // already belongs to the checklist.
    for (const Case& c : cases) {
        Bytes b = good;
        b[c.at] = 'X';
        // Removes the log of the case before, so that the text found below comes from this one.
        std::remove("ORBITANE.LOG");
        PLAYER* r = fresh();
        player_set_defaults(r);
        r->locations->clear();
        player_create_crew(r);
        // The error ends the process, so the read happens in a child. The log file it leaves in
        // the scratch directory is what the parent reads next.
        EXPECT_EXIT(read_lists(r, b), ::testing::ExitedWithCode(1), "");
        EXPECT_NE(dir.read("ORBITANE.LOG").find(std::string("ORBITANE: ") + c.text),
                  std::string::npos)
            << c.text;
    }
}

TEST_F(PlayerFiles, DamagedListsFailAndLeaveNothingBehind) {
    player_save(p, 0);
    const Bytes good = bytes_of(dir.read("PLAYER0.CML"));
    ASSERT_EQ(good.size(), 10161u);
    // The sections start at 42 for the locations, 1504 for the links and 2140 for the 9999 mark,
    // after which the crew follows. The 636 bytes of links are 106 links of six bytes.
    const size_t logs = 1 + 41, locations_end = logs + 1462, links_end = locations_end + 636;
    // Returns a copy of the good file with one word changed, so that each case has a single
    // damage.
    auto with = [&](size_t at, int16_t v) {
        Bytes b = good;
        put_le16(b.data() + at, static_cast<uint16_t>(v));
        return b;
    };
    // The first location record: id word, then the name and the record's id.
    const size_t first_id = logs;
    // A location takes an id word, its name with the terminator and four more words. The record id
    // case uses 12 for the length of the first name with its terminator, so a change to that name
    // moves its target.
    const size_t second_id = first_id + 2 + std::strlen(player_location(p, 0)->name) + 1 + 8;
    // The first link: 9998, a, b.
    const size_t first_link = locations_end;
    // The crew's first person: the stored location id inside its form.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"cut in the log", Bytes(good.begin(), good.begin() + 3)},
        {"cut after the logs", Bytes(good.begin(), good.begin() + logs)},
        {"cut after the locations", Bytes(good.begin(), good.begin() + locations_end)},
        {"cut after the links", Bytes(good.begin(), good.begin() + links_end)},
        {"cut after 9999", Bytes(good.begin(), good.begin() + links_end + 2)},
        {"cut in the crew", Bytes(good.begin(), good.begin() + links_end + 2 + 4000)},
        {"one byte short", Bytes(good.begin(), good.end() - 1)},
        {"location id out of order", with(second_id, 2)},
        {"record id not its own", with(first_id + 2 + 12, 5)},
        {"link to 60", with(first_link + 4, 60)},
        {"link from 60", with(first_link + 2, 60)},
    };
    auto check = [&](const char* what, const Bytes& b) {
        SCOPED_TRACE(what);
        dir.write("PLAYER0.CML", b);
        // The record is made before the count is taken and deleted after the comparison, so its
        // own memory does not enter the difference.
        PLAYER* r = player_construct();
        const long before = live_allocations;
        EXPECT_EQ(player_load(r, 0), 1);
        // Destruct releases what the failed load had built so far but keeps the record itself.
        // Anything the load lost track of would remain in the count.
        player_destruct(r);
        EXPECT_EQ(live_allocations - before, 0);
        player_delete(r);
    };
    for (const Case& c : cases) check(c.what, c.bytes);

    // A component stored at location 61, and a negative text length in a log
    // entry: written through the game's own writers, then damaged.
    p->components[7].location_id = 61;
    // Saves the pair anew, so the .CMD is valid and the load gets as far as the lists.
    player_save(p, 0);
    check("component location 61", bytes_of(dir.read("PLAYER0.CML")));
    // Takes the id back from component 6. Without this the next case would fail for the bad
    // location and not for the text length.
    p->components[7].location_id = p->components[6].location_id;
    p->comm_log->append(new CommLogEntry(12, 3, "ABC", nullptr, nullptr));
    player_save(p, 0);
    Bytes negative = bytes_of(dir.read("PLAYER0.CML"));
    // An entry begins with a tilde. If the log were empty, the byte changed below would belong to
    // something else.
    ASSERT_EQ(negative[0], '~');
    // Byte 0 is the marker, bytes 1 and 2 the number and byte 3 the speaker, so the length is at
    // 4. There 0xFF reads as -1.
    negative[1 + 3] = 0xFF;  // the text's length byte after number and speaker
    check("negative text length", negative);

    // The undamaged pair still loads.
    dir.write("PLAYER0.CML", good);
    // Writes both files afresh from p, whose log now holds the ABC entry, so this load also covers
    // a log that is not empty.
    player_save(p, 0);
    PLAYER* r = fresh();
    EXPECT_EQ(player_load(r, 0), 0);
}

TEST_F(PlayerFiles, ThePairIsReplacedTogetherOrNotAtAll) {
    player_save(p, 0);
    const std::string cmd = dir.read("PLAYER0.CMD"), cml = dir.read("PLAYER0.CML");
    // The experience changes the .CMD and the log entry below changes the .CML, so a save that
    // replaced either file would be noticed.
    p->experience += 500;
    p->comm_log->append(new CommLogEntry(12, 3, "NEW", nullptr, nullptr));
    for (const char* locked : {"PLAYER0.CMD", "PLAYER0.CML"}) {
        SCOPED_TRACE(locked);
        // With either file read-only, the save must leave both old files in place; a new image
        // beside old lists would not belong together.
        chmod(dir.host(locked).c_str(), 0444);
        player_save(p, 0);
        EXPECT_EQ(dir.read("PLAYER0.CMD"), cmd);
        EXPECT_EQ(dir.read("PLAYER0.CML"), cml);
        // Makes the file writable again, so that the next case has one locked file and the final
        // save none.
        chmod(dir.host(locked).c_str(), 0644);
    }
    player_save(p, 0);
    EXPECT_NE(dir.read("PLAYER0.CMD"), cmd);
    EXPECT_NE(dir.read("PLAYER0.CML"), cml);
}

TEST_F(PlayerFiles, CurrentPlayerAndReloadsIntoAPopulatedRecord) {
    setup_options[SETUP_GAME_MODE] = 1;
    player_save(p, 0);
    // Saving takes the game mode from the setup options into the record. Loading the current
    // player carries it back, which is why the option is set to 0 in between.
    EXPECT_EQ(p->game_mode, 1);
    setup_options[SETUP_GAME_MODE] = 0;
    // Slot 12 is expected to fall back to slot 0, both for the files read and in the option
    // itself.
    setup_options[SETUP_PLAYER_SLOT] = 12;
    PLAYER* r = fresh();
    player_new_game(r, 4);
    // The record is already full when the count is taken. Each load must therefore release as much
    // as it builds, or three loads would add up.
    const long before = live_allocations;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(player_load_current(r), 0);
    EXPECT_EQ(live_allocations - before, 0);
    EXPECT_EQ(setup_options[SETUP_PLAYER_SLOT], 0);
    EXPECT_EQ(setup_options[SETUP_GAME_MODE], 1);
    EXPECT_EQ(image_of(r), image_of(p));
    // Every person stands in the location that holds it.
    for (int place = 0; place < ROSTER_PLACES; ++place) {
        const CrewMember* m = r->roster[place];
        // A negative id means the person stands nowhere, so there is no location to compare.
        if (m->current_location_id < 0) continue;
        ASSERT_NE(m->current_location, nullptr);
        EXPECT_EQ(m->current_location, player_location(r, m->current_location_id));
    }

    // Slot 5 has no files yet. The failed load returns 1 and replaces the handover word by 0x4000.
    setup_options[SETUP_PLAYER_SLOT] = 5;
    setup_options[SETUP_HANDOVER] = 1;
    EXPECT_EQ(player_load_current(r), 1);
    EXPECT_EQ(setup_options[SETUP_HANDOVER], 0x4000);
    // Saving uses 1 for a different outcome than loading: here it comes with the file written.
    EXPECT_EQ(player_save_current(p), 1);
    EXPECT_FALSE(dir.read("PLAYER5.CMD").empty());
}

TEST_F(PlayerFiles, SaveFinishesTheMinuteAndStoresTheResumeScreen) {
    player_tick_substep = 3;
    state_previous = 21;
    setup_options[SETUP_GAME_MODE] = 21;
    player_save(p, 2);
    // A save in the middle of a minute first runs the remaining substeps, so the stored record
    // stands at a whole minute.
    EXPECT_EQ(player_tick_substep, 0);
    EXPECT_EQ(p->resume_screen, 21);
    EXPECT_EQ(p->game_mode, 21);

    player_tick_substep = 2;
    state_previous = 9;
    setup_options[SETUP_GAME_MODE] = 0;
    // This save also completes the minute, but it keeps the resume screen and game mode already in
    // the record: both stay 21 although the globals now say 9 and 0.
    player_save_xc(p);
    EXPECT_EQ(player_tick_substep, 0);
    EXPECT_EQ(p->resume_screen, 21);
    EXPECT_EQ(p->game_mode, 21);
    EXPECT_EQ(dir.read("PLAYERXC.CMD").size(), PLAYER_IMAGE_SIZE);
    EXPECT_FALSE(dir.read("PLAYERXC.CML").empty());
}

}  // namespace
