// Names shown for objects, speakers and roster places, kind codes,
// identification, weapon and probe texts and the cockpit clocks.
#include "world/object_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/debuglog.h"
#include "core/global.h"
#include "flight/flight_loop.h"
#include "player/craft_table.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "tests/player/idx_fixture.h"
#include "tests/player/new_game_fixture.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/objtypes.h"
#include "world/region.h"

namespace {

// Speakers 0 to 16 are the crew, and -1 to -19 are outside characters found at the negated index,
// so -2 reads outside_characters[2]. Other numbers give "External".
TEST(Speakers, NamesFacesAndVoices) {
    const char* names[17] = {"Mother",
                             "Chief Engineer",
                             "Flight Officer",
                             "Comms Officer",
                             "Navigations Officer",
                             "Combat Officer",
                             "Medical Officer",
                             "Research Engineer",
                             "Tactical Officer",
                             "Scorpion",
                             "Nightwing",
                             "Hellraiser",
                             "Roamer",
                             "Lace",
                             "Rogue",
                             "Shadow",
                             "Starfire"};
    // The range runs one step past each end, -20 and 17, to catch the fallback on both sides.
    for (int32_t s = -20; s <= 17; ++s) {
        const std::string got = speaker_name(s);
        if (s >= 0 && s <= 16)
            EXPECT_EQ(got, names[s]) << s;
        else if (s >= -19 && s <= -1)
            EXPECT_EQ(got, outside_characters[-s].name) << s;
        else
            EXPECT_EQ(got, "External") << s;
        // Keeps the fallback text out of the two tables; otherwise a known speaker could not be
        // told from an unknown one.
        if (s >= -19 && s <= 16) {
            EXPECT_NE(got, "External") << s;
        }
    }
    EXPECT_STREQ(speaker_name(-1), "Headquarters");
    EXPECT_STREQ(speaker_name(-2), "GAMMULA");

    struct Face {
        const char* face;
        int32_t speaker;
    } faces[] = {{"scorpion.caf", 9},  {"SCORPION.CAF", 9},
                 {"Alter.Caf", 0},     {"tO.caF", 8},
                 {"nightwng.caf", 10}, {"starfire.CAF", 16},
                 {"out02.caf", -2},    {"OUT19.CAF", -19},
                 {"UNKNOWN.CAF", 0},   {"", 0},
                 {"SCORPION.CA", 0}};
    // Face files match on the whole name without regard to case. A miss returns 0, which is also
    // the true answer for Alter.Caf, so a caller cannot tell an unknown face from speaker 0.
    for (const Face& f : faces) EXPECT_EQ(speaker_of_face(f.face), f.speaker) << f.face;
    EXPECT_EQ(speaker_of_face(nullptr), 0);
    // Every face of the two tables leads back to its own speaker.
    for (int32_t s = 0; s <= 16; ++s) EXPECT_EQ(speaker_of_face(crew_speakers[s].face), s);
    // Outside characters are counted from 1, because their negated index is the speaker number and
    // index 0 would collide with crew speaker 0.
    for (int32_t k = 1; k <= OUTSIDE_CHARACTER_COUNT; ++k)
        EXPECT_EQ(speaker_of_face(outside_characters[k].face), -k);

    const char* voices[8] = {"SC", "NI", "HE", "RO", "LA", "RG", "SH", "ST"};
    // The index here is 0 to 7, in the same order as speakers 9 to 16. Index 5 is speaker 14,
    // Rogue, whose code is RG because RO already belongs to Roamer at index 3.
    for (int32_t p = 0; p < 8; ++p) EXPECT_STREQ(crew_voice_code(p), voices[p]);
    // Outside the range the result is an empty text, not null.
    EXPECT_STREQ(crew_voice_code(-1), "");
    EXPECT_STREQ(crew_voice_code(8), "");
}

// Checks the first and last place of each group, so a boundary moved by one shows up. Kinds do not
// rise with the place: 57 to 76 give 4110, but 77 to 116 give 4104. Places outside 0 to 236 give
// 0.
TEST(RosterPlaces, KindAtEveryGroupBoundary) {
    struct Case {
        int32_t place, kind;
    } cases[] = {{-1, 0},     {0, 4102},   {8, 4102},   {9, 4103},   {16, 4103},
                 {17, 4105},  {36, 4105},  {37, 4106},  {56, 4106},  {57, 4110},
                 {76, 4110},  {77, 4104},  {116, 4104}, {117, 4107}, {156, 4107},
                 {157, 4108}, {196, 4108}, {197, 4109}, {236, 4109}, {237, 0}};
    for (const Case& c : cases) EXPECT_EQ(person_slot_kind(c.place), c.kind) << c.place;
}

TEST(Weapons, SlotsAndNamesOverTheList) {
    install_sample_idx_tables();
    // Read only after the sample tables are installed; the expected slots are offsets from it.
    const int32_t base = weapon_type_base;
    // Slots do not follow from the kind by one subtraction: 257 is offset 1, 262 is offset 4 and
    // 283 is offset 39. Kinds that are neither probe nor weapon, such as 256 and 286 on either
    // side of the weapon codes, get slot 0 and "NONE".
    struct Case {
        int32_t kind, slot;
        const char* name;  // null: the WEAPONS.IDX record's name
    } cases[] = {{0, 0, "NONE"},
                 {9999, 0, "NONE"},
                 {196, base + 45, "PRB LONG RANGE"},
                 {197, base + 46, "PRB MEDIUM RANGE"},
                 {198, base + 47, "PRB SHORT RANGE"},
                 {257, base + 1, nullptr},
                 {262, base + 4, nullptr},
                 {281, base + 26, nullptr},
                 {283, base + 39, nullptr},
                 {285, base + 41, nullptr},
                 {286, 0, "NONE"},
                 {256, 0, "NONE"},
                 {-1, 0, "NONE"}};
    for (const Case& c : cases) {
        EXPECT_EQ(weapon_slot_of_class(c.kind), c.slot) << c.kind;
        const std::string want =
            c.name ? c.name : weapon_name(weapon_record(c.kind - WEAPON_CODE_FIRST));
        EXPECT_EQ(weapon_kind_name(c.kind), want) << c.kind;
        // For names taken from the record, the expected text must not itself be "NONE", or the
        // fallback would pass as a correct answer.
        if (!c.name) {
            EXPECT_NE(want, "NONE");
        }
    }
    // Every weapon code has its record's name.
    for (int32_t r = 0; r < WEAPONS_RECORDS; ++r)
        EXPECT_STREQ(weapon_kind_name(WEAPON_CODE_FIRST + r), weapon_name(weapon_record(r)));
    // The record names belong to these tables, so they are freed only after the last comparison.
    idx_tables_free();
}

TEST(Probes, StateNamesAndLabels) {
    struct State {
        int32_t state;
        const char* name;
    } states[] = {{0, "NO PROBE"}, {1, "READY"},   {2, "NAVSCAN"},
                  {3, "ORBSCAN"},  {4, "UNKNOWN"}, {-1, "UNKNOWN"}};
    // States 0 to 3 have names; anything else, and a null slot, reads as "UNKNOWN".
    for (const State& s : states) {
        ProbeSlot slot{};
        slot.state = s.state;
        EXPECT_STREQ(probe_state_name(&slot), s.name) << s.state;
    }
    EXPECT_STREQ(probe_state_name(nullptr), "UNKNOWN");

    // These are the capital ship's probes in the global craft table, which is why the kinds are
    // set back at the end of the test.
    ProbeSlot* probes = craft_table[CRAFT_CAPITAL_SHIP].probes;
    probes[0].kind = 196;
    probes[1].kind = 197;
    probes[2].kind = 198;
    probes[3].kind = PROBE_KIND_NONE;
    probes[9].kind = 197;
    // The label shows the index plus one, so 9 becomes "PROBE 10". The suffix comes from the kind:
    // 196 is LR, 197 is MR and 198 is SR. With no probe in the slot, or an index outside the
    // slots, the suffix is dropped but the space before it stays.
    struct Label {
        int32_t n;
        const char* text;
    } labels[] = {{0, "PROBE 1 (LR)"},  {1, "PROBE 2 (MR)"}, {2, "PROBE 3 (SR)"}, {3, "PROBE 4 "},
                  {9, "PROBE 10 (MR)"}, {10, "PROBE 11 "},   {-1, "PROBE 0 "}};
    for (const Label& l : labels) {
        char buffer[32];
        probe_label(buffer, sizeof buffer, l.n);
        EXPECT_STREQ(buffer, l.text) << l.n;
    }
    // Clears all the slots, including those the test did not touch, so later tests find no probes
    // left over.
    for (int i = 0; i < PROBE_SLOT_COUNT; ++i) probes[i].kind = 0;
}

// The setting is an exponent of two: -3 shows "/8", 0 shows "x1" and 5 shows "x32". Values outside
// -3 to 5 give an empty label.
TEST(TimeCompression, Labels) {
    const char* labels[] = {"", "/8", "/4", "/2", "x1", "x2", "x4", "x8", "x16", "x32", ""};
    for (int t = -4; t <= 6; ++t) {
        time_compression = static_cast<int8_t>(t);
        // The loop starts at -4, so adding 4 turns the setting into an array index.
        EXPECT_STREQ(time_compression_label(), labels[t + 4]) << t;
    }
    // The setting is global; 0 is normal speed.
    time_compression = 0;
}

// A world of types, a region with one static of each kind and the craft
// table, with a new career's roster behind it.
class Names : public NewGameTest {
   protected:
    // Installs the tables and starts the career before the craft table is set up, then puts a
    // small type table and region in place of real world data. The old type table is remembered
    // for TearDown.
    void SetUp() override {
        install_sample_idx_tables();
        start_new_game(21);
        gamer = p;
        craft_table_setup();
        saved_names = type_names;
        saved_count = object_type_count;
        // Two named types with different kind codes, the second of which counts as identified at
        // sight, and a third without a name.
        types[0] = {nullptr, const_cast<char*>("RAIDER"), 0x1000};
        types[1] = {nullptr, const_cast<char*>("MISSILE"), 0x1200};
        types[2] = {nullptr, nullptr, 7};
        type_names = types;
        object_type_count = 3;
        // Static k has kind k and number 40 + k, so number 43 is of kind 3. The tests turn a kind
        // into a number this way.
        for (int k = 0; k <= 10; ++k) {
            statics[k].kind = static_cast<int16_t>(k);
            statics[k].number = static_cast<int16_t>(40 + k);
            statics[k].name = names[k];
            statics[k].second_name = seconds[k];
        }
        // Valid numbers are 40 to 50; 51 is the first one past the end.
        space.first_static = 40;
        space.static_count = 11;
        space.statics = statics;
        space.name = "SPACE";
    }
    // The globals point into this fixture's members, which die with it, so they are reset before
    // the base class takes down the career.
    void TearDown() override {
        type_names = saved_names;
        object_type_count = saved_count;
        commanded_craft = nullptr;
        gamer = nullptr;
        log_file = nullptr;
        blink_on = 0;
        world_minutes = 0;
        NewGameTest::TearDown();
    }
    // A full dynamic object of the type in the region, identified.
    DynObject dynamic(uint16_t type) {
        DynObject o{};
        o.flags = OBJ_DYNAMIC;
        o.type_index = type;
        o.region = &space;
        // Both indexes need -1 for "none", since place 0 is a real roster place, the commander's,
        // and zeroed fields would not do.
        o.craft_index = -1;
        o.person_place = -1;
        o.identification = IDENTIFICATION_DONE;
        return o;
    }
    // Builds an object standing for a static. Here type_index holds the static's number within the
    // region and not an index into the type table, so the region must be set for it to mean
    // anything.
    WorldObject node(uint16_t number) {
        WorldObject o{};
        o.flags = 0x8000;
        o.type_index = number;
        o.region = &space;
        return o;
    }
    TypeName types[3];
    TypeName* saved_names = nullptr;
    int32_t saved_count = 0;
    const char* names[11] = {"K0", "PLANET", "STATION", "JUMP", "FLUX", "WORM",
                             "H6", "H7",     "H8",      "H9",   "K10"};
    const char* seconds[11] = {"s0", "s1", "s2", "TO ALPHA", "s4", "TO BETA",
                               "s6", "s7", "s8", "s9",       "s10"};
    StaticInstance statics[11]{};
    Region space{};
};

// A dynamic object takes its code from the type table, a static one from a fixed code for its
// kind. Type 3 is just past the three types and gives 0, as null does.
TEST_F(Names, KindCodes) {
    DynObject raider = dynamic(0), missile = dynamic(1), beyond = dynamic(3);
    EXPECT_EQ(object_kind_code(&raider), 0x1000);
    EXPECT_EQ(object_kind_code(&missile), 0x1200);
    EXPECT_EQ(object_kind_code(&beyond), 0);
    EXPECT_EQ(object_kind_code(nullptr), 0);
    // Kinds 1 and 2 share a code, as do 3 to 5 and 6 to 9; the end kinds 0 and 10 have none.
    const int32_t by_kind[11] = {0, 4226, 4226, 4106, 4106, 4106, 4227, 4227, 4227, 4227, 0};
    for (int k = 0; k <= 10; ++k) {
        WorldObject o = node(static_cast<uint16_t>(40 + k));
        EXPECT_EQ(object_kind_code(&o), by_kind[k]) << k;
        EXPECT_EQ(object_instance_kind(&o), k);
        EXPECT_EQ(object_is_planet_or_station(&o), (k == 1 || k == 2) ? 1 : 0) << k;
    }
    // Two ways to miss: a number past the region's statics, and an object without a region
    // although its number, 41, exists in the fixture's region.
    WorldObject past = node(51), loose{};
    loose.type_index = 41;
    EXPECT_EQ(object_static_instance(&past), nullptr);
    EXPECT_EQ(object_static_instance(&loose), nullptr);
    // A dynamic object has no static, and the answer is -1 because 0 is a real kind.
    EXPECT_EQ(object_instance_kind(&raider), -1);
    EXPECT_EQ(object_is_planet_or_station(&past), 0);
}

// The percentage is rounded down: 0x3FFFFF is one below half and gives 49, and 0x7FFFFE still
// gives 99. Only 0x7FFFFF reaches 100.
TEST_F(Names, Identification) {
    struct Case {
        uint16_t type;
        uint32_t flags;
        int32_t level, percent, after;
    } cases[] = {
        {0, OBJ_DYNAMIC, 0x400000, 50, 0x400000},
        {0, OBJ_DYNAMIC, 0x3FFFFF, 49, 0x3FFFFF},
        {0, OBJ_DYNAMIC, 0, 0, 0},
        {0, OBJ_DYNAMIC, 0x7FFFFE, 99, 0x7FFFFE},
        {0, OBJ_DYNAMIC, 0x7FFFFF, 100, IDENTIFICATION_DONE},
        {1, OBJ_DYNAMIC, 0, 100, IDENTIFICATION_DONE},  // identified at sight
        {0, OBJ_PROJECTILE, 5, 100, 5},                 // not a full object: untouched
    };
    for (const Case& c : cases) {
        DynObject o = dynamic(c.type);
        // Replaces the helper's flags and its finished identification with those of the case.
        o.flags = c.flags;
        o.identification = c.level;
        EXPECT_EQ(object_identification_percent(&o), c.percent) << c.level;
        // Asking for the percentage can change the object: a type identified at sight goes from 0
        // to done during the call. Callers must not treat it as a plain read.
        EXPECT_EQ(o.identification, c.after) << c.level;
    }
    EXPECT_EQ(object_identification_percent(nullptr), 0);
}

// The rules are tested one at a time and their order matters, since many objects here also have a
// type named RAIDER that would show if an earlier rule failed to apply.
TEST_F(Names, DisplayNameRuleByRule) {
    // Craft records 1 to 12 have fixed names, numbered from 1 within each group of four.
    const char* carried[12] = {"IC-1", "IC-2", "IC-3",  "IC-4",  "SC-1",  "SC-2",
                               "SC-3", "SC-4", "ATV-1", "ATV-2", "ATV-3", "ATV-4"};
    for (int i = 1; i <= 12; ++i)
        EXPECT_STREQ(object_display_name(&craft_table[i]), carried[i - 1]);

    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    // With all 20 characters in use, the name must be cut at the field's width and not at a
    // terminator.
    std::memcpy(gamer->ship_name, "ABCDEFGHIJKLMNOPQRST", 20);  // full width, no terminator
    EXPECT_STREQ(object_display_name(&ship), "ABCDEFGHIJKLMNOPQRST");
    // Only eight bytes are overwritten, so old letters remain behind the terminator and must not
    // be shown.
    std::memcpy(gamer->ship_name, "VALIANT\0", 8);
    EXPECT_STREQ(object_display_name(&ship), "VALIANT");
    gamer->ship_name[0] = '\0';
    EXPECT_STREQ(object_display_name(&ship), "COMMAND CRAFT");
    // Without a player record the ship falls back to the same text as with a blank name. The
    // pointer is put back because the person checks below need the roster.
    gamer = nullptr;
    EXPECT_STREQ(object_display_name(&ship), "COMMAND CRAFT");
    gamer = p;

    DynObject laser = dynamic(0);
    // The type index still points at RAIDER, yet a projectile is named by its flag first.
    laser.flags = OBJ_PROJECTILE;
    EXPECT_STREQ(object_display_name(&laser), "LASER");

    // Unidentified: the percentage, until the debug log is open.
    DynObject ship_a = dynamic(0);
    // The five texts in file order: the third is the name, never the face file.
    char own[] = "PILOT", face[] = "FO.CAF", named[] = "BLACK WIDOW";
    ship_a.texts[0] = own;
    ship_a.texts[1] = face;
    ship_a.texts[2] = named;
    ship_a.identification = 0x400000;
    EXPECT_STREQ(object_display_name(&ship_a), "50%");
    ship_a.identification = 0x3FFFFF;
    EXPECT_STREQ(object_display_name(&ship_a), "49%");
    // Any open stream will do, as only the pointer is tested. At 49 percent the name now shows, so
    // it must be cleared again before the next check.
    log_file = stderr;
    EXPECT_STREQ(object_display_name(&ship_a), "BLACK WIDOW");
    log_file = nullptr;
    // Once identified, the object's own name goes before that of its type.
    ship_a.identification = IDENTIFICATION_DONE;
    EXPECT_STREQ(object_display_name(&ship_a), "BLACK WIDOW");

    // Person objects by roster place.
    std::memcpy(gamer->commander_name, "J. HARLAN\0", 10);
    // The place is chosen by the call, so it is checked against the guest group, 117 to 156,
    // before the table below uses it.
    const int32_t guest = crew_add_guest(gamer, "DR NOVAK", -1);
    ASSERT_GE(guest, 117);
    ASSERT_LE(guest, 156);
    // Takes the edges of the groups again. Places 57 and 197 to 236 have no text of their own and
    // show the type's name.
    struct Person {
        int32_t place;
        const char* name;
    } persons[] = {{0, "J. HARLAN"},
                   {1, nullptr},
                   {4, nullptr},
                   {9, nullptr},
                   {16, nullptr},
                   {17, "SYSTEMS ENGINEER"},
                   {36, "SYSTEMS ENGINEER"},
                   {37, "FLIGHT ENGINEER"},
                   {56, "FLIGHT ENGINEER"},
                   {57, "RAIDER"},  // medics fall through to the type
                   {77, "MARINE"},
                   {116, "MARINE"},
                   {guest, "DR NOVAK"},
                   {157, "PRISONER"},
                   {196, "PRISONER"},
                   {197, "RAIDER"},
                   {236, "RAIDER"}};
    for (const Person& c : persons) {
        DynObject person = dynamic(0);
        // Craft index 13 together with a roster place makes the object a person; the index alone
        // does not, as the check after this loop shows.
        person.craft_index = 13;
        person.person_place = static_cast<int16_t>(c.place);
        // Officers and pilots (null) show the crew's own name for the place.
        const char* want =
            c.name ? c.name : static_cast<const Officer*>(gamer->roster[c.place])->name();
        // EXPECT_STREQ accepts two null pointers as equal, so a missing crew name has to be ruled
        // out first.
        ASSERT_NE(want, nullptr);
        EXPECT_STREQ(object_display_name(&person), want) << c.place;
    }

    // Not a craft record although its craft index says 13.
    DynObject team = dynamic(0);
    team.craft_index = 13;
    EXPECT_STREQ(object_display_name(&team), "RAIDER");
    // Three ways to end up without a name: a type with none, a type index past the table and no
    // region. Each gives an empty text, not null, so the result can be printed directly.
    DynObject unnamed = dynamic(2), beyond = dynamic(3), nowhere = dynamic(0);
    nowhere.region = nullptr;
    EXPECT_STREQ(object_display_name(&unnamed), "");
    EXPECT_STREQ(object_display_name(&beyond), "");
    EXPECT_STREQ(object_display_name(&nowhere), "");
    EXPECT_STREQ(object_display_name(nullptr), "");

    // Kinds 3 and 5 show the second name, so static 43 reads "TO ALPHA" and not "JUMP". Kind 4
    // keeps its first name although it shares their kind code.
    const char* shown[11] = {"K0", "PLANET", "STATION", "TO ALPHA", "FLUX", "TO BETA",
                             "H6", "H7",     "H8",      "H9",       "K10"};
    for (int k = 0; k <= 10; ++k) {
        WorldObject o = node(static_cast<uint16_t>(40 + k));
        EXPECT_STREQ(object_display_name(&o), shown[k]) << k;
    }
    WorldObject past = node(51);
    EXPECT_STREQ(object_display_name(&past), "");
}

TEST_F(Names, CommandedPilotAndRank) {
    // Takes the eight pilots off any duty the new career gave them, so that only the assignments
    // below decide the answer.
    for (int32_t place = 9; place <= 16; ++place) crew_assign_duty(gamer, place, DUTY_NONE);
    EXPECT_EQ(commanded_pilot_speaker(), 0);  // no commanded craft
    commanded_craft = &craft_table[CRAFT_CAPITAL_SHIP];
    EXPECT_EQ(commanded_pilot_speaker(), 0);
    // Craft 2 goes with co-pilot duty 307. Until someone holds it the answer is 0, the same as
    // with no craft.
    commanded_craft = &craft_table[2];
    EXPECT_EQ(commanded_pilot_speaker(), 0);  // nobody on co-pilot duty 307
    crew_assign_duty(gamer, 14, 307);         // pilot 5
    // The answer is the roster place itself, because places 9 to 16 and the pilots' speaker
    // numbers agree; 14 is Rogue.
    EXPECT_EQ(commanded_pilot_speaker(), 14);
    gamer = nullptr;
    EXPECT_EQ(commanded_pilot_speaker(), 0);
    gamer = p;
    // The pilot on duty 307 still holds it, but that duty belongs to craft 2, so craft 1 has
    // nobody.
    commanded_craft = &craft_table[1];
    EXPECT_EQ(commanded_pilot_speaker(), 0);
    commanded_craft = &craft_table[CRAFT_SC1];  // a shuttle has no co-pilot duty
    EXPECT_EQ(commanded_pilot_speaker(), 0);

    // Ranks 0 to 2 have titles; a rank above or below them falls back to "Mr".
    const char* titles[5] = {"Commander", "Admiral", "Sup. Cmdr", "Mr", "Mr"};
    for (int16_t r = 0; r <= 3; ++r) {
        gamer->rank = r;
        EXPECT_STREQ(rank_title(), titles[r]) << r;
    }
    gamer->rank = -1;
    EXPECT_STREQ(rank_title(), "Mr");
    EXPECT_STREQ(rank_word_commander(), "Commander");
    EXPECT_STREQ(rank_word_admiral(), "Admiral");
    EXPECT_STREQ(rank_word_supreme(), "Sup. Cmdr");

    EXPECT_EQ(roster_member_at(0), gamer->roster[0]);
    EXPECT_EQ(roster_member_at(236), gamer->roster[236]);
    // The roster has 237 places, 0 to 236; an index outside them gives null and must not read past
    // the array.
    EXPECT_EQ(roster_member_at(237), nullptr);
    EXPECT_EQ(roster_member_at(-1), nullptr);
}

// Searches the active regions in list order for a static with the surface region's name. Both
// regions hold a STATION, 101 and 42, and the one in the earlier region wins. The comparison is
// case-sensitive, and 0 means not found.
TEST_F(Names, FindNamedInstance) {
    Region other{}, surface{};
    StaticInstance far_statics[2]{};
    far_statics[0].name = "";
    far_statics[1].name = "STATION";
    // The far statics' own number fields stay 0, so the expected 101 comes from the first number
    // plus the index, 100 + 1.
    other.first_static = 100;
    other.static_count = 2;
    other.statics = far_statics;
    // Puts the fixture's region second in the list, so finding PLANET at 41 proves that the search
    // follows the link.
    other.next_active = &space;
    Region* saved = active_regions;
    active_regions = &other;
    struct Case {
        const char* name;
        int32_t number;
    } cases[] = {{"STATION", 101}, {"PLANET", 41}, {"planet", 0}, {"NOWHERE", 0}, {"", 0}};
    for (const Case& c : cases) {
        surface.name = c.name;
        EXPECT_EQ(region_find_named_instance(&surface), c.number) << c.name;
    }
    EXPECT_EQ(region_find_named_instance(nullptr), 0);
    // The list head points at a local region, so it must be restored before the test returns.
    active_regions = saved;
}

TEST_F(Names, Clocks) {
    // Filled beforehand so that an empty result proves the buffer was written.
    char text[64] = "junk";
    planet_local_time(text, sizeof text);
    EXPECT_STREQ(text, "");  // no commanded craft
    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    commanded_craft = &ship;
    // A commanded craft that is at no static gives a fixed text, unlike having no craft at all,
    // which gives an empty one.
    ship.static_at = nullptr;
    planet_local_time(text, sizeof text);
    EXPECT_STREQ(text, "NULL PLANET");
    ship.static_at = &statics[1];
    // The static's value is its day length in minutes, and the local day is stretched to 24 hours.
    // With a day of 720, minute 750 is 30 minutes into the second day, and 30 / 720 of 1440 is 60,
    // hence 01:00. A day length of 0 or less gives 00:00 instead of a division by zero. Blinking
    // swaps the colon for a dollar sign.
    struct Case {
        int32_t day, minutes, blink;
        const char* text;
    } cases[] = {{1440, 750, 0, "12:30 LOCAL"},
                 {1440, 750, 1, "12$30 LOCAL"},
                 {1440, 1440 * 3 + 59, 0, "00:59 LOCAL"},
                 {1440, 1439, 0, "23:59 LOCAL"},
                 {720, 750, 0, "01:00 LOCAL"},
                 {0, 750, 0, "00:00 LOCAL"},
                 {0, 750, 1, "00$00 LOCAL"},
                 {-1, 5, 0, "00:00 LOCAL"}};
    for (const Case& c : cases) {
        statics[1].value = c.day;
        world_minutes = c.minutes;
        blink_on = c.blink;
        planet_local_time(text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.day << " " << c.minutes;
    }
    // A day of 1440 minutes keeps the world clock's time of day.
    statics[1].value = 1440;
    blink_on = 0;
    // The last value runs over many days: 100000 leaves 640 after whole days, which is 10:40.
    for (int32_t m : {0, 1, 61, 719, 1000, 100000}) {
        world_minutes = m;
        planet_local_time(text, sizeof text);
        char want[32];
        std::snprintf(want, sizeof want, "%02d:%02d LOCAL", (m % 1440) / 60, m % 60);
        EXPECT_STREQ(text, want) << m;
    }
    ship.static_at = nullptr;

    // The career clock counts minutes; this is 40 full days plus 13:07.
    gamer->clock = 1440 * 40 + 13 * 60 + 7;
    std::string plain = game_datetime_string(static_cast<uint32_t>(gamer->clock));
    // The position of the colon is used as an index further down, so its absence has to stop the
    // test here.
    ASSERT_NE(plain.find(':'), std::string::npos);
    game_date_text(text, sizeof text);
    EXPECT_EQ(text, plain);
    blink_on = 1;
    game_date_text(text, sizeof text);
    std::string blinked = plain;
    // Apart from this one character, the blinking text must equal the plain one.
    blinked[blinked.find(':')] = '$';
    EXPECT_EQ(text, blinked);
    gamer = nullptr;
    game_date_text(text, sizeof text);
    EXPECT_STREQ(text, "");
}

}  // namespace
