// Object names, speakers and status texts.
#include "world/object_names.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/debuglog.h"
#include "core/global.h"
#include "flight/flight_loop.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/probe_slot.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/world_object.h"

// The position is the speaker number. Entries 9 to 16 must stay in the order of pilots 0 to 7,
// because commanded_pilot_speaker adds 9 to the pilot number.
const SpeakerEntry crew_speakers[17] = {
    {"Mother", "ALTER.CAF"},
    {"Chief Engineer", "CE.CAF"},
    {"Flight Officer", "FLO.CAF"},
    {"Comms Officer", "CMO.CAF"},
    {"Navigations Officer", "NO.CAF"},
    {"Combat Officer", "CO.CAF"},
    {"Medical Officer", "MO.CAF"},
    {"Research Engineer", "RE.CAF"},
    {"Tactical Officer", "TO.CAF"},
    {"Scorpion", "SCORPION.CAF"},
    {"Nightwing", "NIGHTWNG.CAF"},
    {"Hellraiser", "HELLRAIS.CAF"},
    {"Roamer", "ROAMER.CAF"},
    {"Lace", "LACE.CAF"},
    {"Rogue", "ROGUE.CAF"},
    {"Shadow", "SHADOW.CAF"},
    {"Starfire", "STARFIRE.CAF"},
};

// The people the ship hears over its channels; the mission scripts name the
// others by their faces.
const SpeakerEntry outside_characters[OUTSIDE_CHARACTER_COUNT + 1] = {
    {"", ""},
    {"Headquarters", "OUT01.CAF"},
    {"GAMMULA", "OUT02.CAF"},
    {"Station Master", "OUT03.CAF"},
    {"Trade Envoy", "OUT04.CAF"},
    {"Mine Foreman", "OUT05.CAF"},
    {"Colony Governor", "OUT06.CAF"},
    {"Freighter Captain", "OUT07.CAF"},
    {"Pirate Chief", "OUT08.CAF"},
    {"Rebel Leader", "OUT09.CAF"},
    {"Science Director", "OUT10.CAF"},
    {"Patrol Captain", "OUT11.CAF"},
    {"Harbour Control", "OUT12.CAF"},
    {"Smuggler", "OUT13.CAF"},
    {"Prospector", "OUT14.CAF"},
    {"Alien Voice", "OUT15.CAF"},
    {"Distress Beacon", "OUT16.CAF"},
    {"Refugee", "OUT17.CAF"},
    {"Informant", "OUT18.CAF"},
    {"Stranger", "OUT19.CAF"},
};

namespace {

// Indexed by pilot number, in the same order as speakers 9 to 16, so a change in one table needs
// the same change in the other.
constexpr const char* voice_codes[8] = {"SC", "NI", "HE", "RO", "LA", "RG", "SH", "ST"};

// Folds only the ASCII letters a to z and so does not depend on the locale. Neither pointer may be
// null.
bool same_ignoring_case(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        const unsigned char x = static_cast<unsigned char>(*a);
        const unsigned char y = static_cast<unsigned char>(*b);
        const unsigned char lx = (x >= 'a' && x <= 'z') ? x - 32 : x;
        const unsigned char ly = (y >= 'a' && y <= 'z') ? y - 32 : y;
        if (lx != ly) return false;
    }
    // True only if both texts ended together; "AB" against "ABC" compares the terminator with C
    // and fails.
    return *a == *b;
}

// The weapon item list; position 0 holds 0 and the last the end mark.
constexpr int16_t weapon_items[WEAPON_LIST_LENGTH + 1] = {
    0,   257, 258, 259, 262, 260, 261, 277, 271, 272, 275, 276, 270, 274, 273, 269, 268,
    266, 267, 264, 263, 265, 280, 282, 278, 279, 281, 0,   0,   0,   0,   0,   0,   0,
    0,   0,   0,   0,   0,   283, 284, 285, 0,   0,   0,   196, 197, 198, -1};

// Cuts text that does not fit and still terminates the buffer. The text must not be null, so
// callers with doubtful pointers pass it through text_or_empty.
void put_text(char* buffer, size_t size, const char* text) {
    if (!buffer || size == 0) return;
    std::snprintf(buffer, size, "%s", text);
}

// The clock texts blink their first separator.
void blink_separator(char* buffer) {
    // Swaps one character for another, so the length of the text stays the same between blinks.
    if (!blink_on) return;
    if (char* colon = std::strchr(buffer, ':')) *colon = '$';
}

const char* text_or_empty(const char* text) {
    return text ? text : "";
}

// Rule 4.3: the roster place behind a person object; null to fall through.
const char* person_name(int32_t place) {
    // Shared by commander and guest names: a returned pointer to it shows the new text after the
    // next such call. Names are cut to 23 characters.
    static char fixed[24];
    // These groups have one title for everybody and need no player record, which is why they are
    // tested before gamer.
    if (place >= 157 && place <= 196) return "PRISONER";
    if (place >= 17 && place <= 36) return "SYSTEMS ENGINEER";
    if (place >= 37 && place <= 56) return "FLIGHT ENGINEER";
    if (place >= 77 && place <= 116) return "MARINE";
    if (!gamer) return nullptr;
    if (place == 0) {
        put_text(fixed, sizeof fixed, player_get_text(gamer->commander_name).c_str());
        return fixed;
    }
    CrewMember* member = roster_member_at(place);
    if (!member) return nullptr;
    if (place <= 16) {
        // The roster hands out the base class, so the cast checks that this place really holds an
        // officer. If it does not, null lets the caller try its next source for a name.
        const auto* officer = dynamic_cast<const Officer*>(member);
        return officer ? officer->name() : nullptr;
    }
    if (place >= 117 && place <= 156) {
        const auto* guest = dynamic_cast<const GuestFields*>(member);
        if (!guest) return nullptr;
        put_text(fixed, sizeof fixed, player_get_text(guest->guest_name, GUEST_NAME_SIZE).c_str());
        return fixed;
    }
    return nullptr;
}

}  // namespace

// Numbers from 0 to 16 are crew and negative numbers are outside characters, so 2 is the Flight
// Officer and -2 is GAMMULA. The blank entry 0 of outside_characters lets the negated number serve
// as the index.
const char* speaker_name(int32_t speaker) {
    if (speaker >= 0 && speaker <= 16) return crew_speakers[speaker].name;
    if (speaker <= -1 && speaker >= -OUTSIDE_CHARACTER_COUNT)
        return outside_characters[-speaker].name;
    return "External";
}

// Reverses the numbering used by speaker_name, searching the crew first. An unknown or null face
// gives 0, which is also the number of the first crew speaker, so callers cannot tell the two
// apart.
int32_t speaker_of_face(const char* face) {
    if (!face) return 0;
    for (int32_t s = 0; s <= 16; ++s)
        if (same_ignoring_case(face, crew_speakers[s].face)) return s;
    // Starts at 1 to pass over the blank entry, which would otherwise match an empty face.
    for (int32_t k = 1; k <= OUTSIDE_CHARACTER_COUNT; ++k)
        if (same_ignoring_case(face, outside_characters[k].face)) return -k;
    return 0;
}

const char* crew_voice_code(int32_t pilot) {
    return (pilot >= 0 && pilot < 8) ? voice_codes[pilot] : "";
}

// Returns 0 when the ship itself is commanded or no pilot is found. Pilot 2 gives 11, which
// speaker_name turns into Hellraiser.
int32_t commanded_pilot_speaker() {
    const CraftRecord* craft = commanded_craft;
    if (!craft || !gamer) return 0;
    const auto index = static_cast<int32_t>(craft - craft_table);
    if (index <= CRAFT_CAPITAL_SHIP || index >= CRAFT_COUNT) return 0;
    // Carried craft are numbered from 1 in craft_table, while this lookup is given a number
    // starting at 0.
    const int32_t pilot = copilot_find_for_interceptor(gamer, index - 1);
    return (pilot >= 0 && pilot < 8) ? 9 + pilot : 0;
}

const char* rank_word_commander() {
    return "Commander";
}
const char* rank_word_admiral() {
    return "Admiral";
}
const char* rank_word_supreme() {
    return "Sup. Cmdr";
}

const char* rank_title() {
    // Without a player record the rank counts as 0, so the title is Commander rather than the
    // default.
    switch (gamer ? gamer->rank : 0) {
        case 0:
            return rank_word_commander();
        case 1:
            return rank_word_admiral();
        case 2:
            return rank_word_supreme();
        default:
            return "Mr";
    }
}

CrewMember* roster_member_at(int32_t place) {
    if (place < 0 || place >= ROSTER_PLACES) return nullptr;
    return crew_member(gamer, place);
}

int32_t person_slot_kind(int32_t place) {
    struct Group {
        int32_t last;
        int32_t kind;
    };
    // Each row gives the last place of a group, and the first row that reaches the place wins, so
    // the rows must stay in ascending order. Place 40 passes 8, 16 and 36, stops at 56 and gives
    // 4106. Places above 236 give 0.
    static constexpr Group groups[] = {{8, 4102},   {16, 4103},  {36, 4105},
                                       {56, 4106},  {76, 4110},  {116, 4104},
                                       {156, 4107}, {196, 4108}, {236, 4109}};
    if (place < 0) return 0;
    for (const Group& g : groups)
        if (place <= g.last) return g.kind;
    return 0;
}

// The result points into the region's own array, so callers must not free it or keep it longer
// than the region's statics.
StaticInstance* object_static_instance(const WorldObject* object) {
    // Moving objects stand for no instance, whatever their type number.
    if (!object || !object->region || (object->flags & OBJ_MOVING)) return nullptr;
    const Region* r = object->region;
    // Unsigned 16-bit subtraction lets one comparison reject both ends. With first_static 500,
    // type 502 gives position 2, while 499 wraps to 65535 and fails the count test.
    const uint16_t position = static_cast<uint16_t>(object->type_index - uint16_t(r->first_static));
    if (r->static_count <= 0 || !r->statics || position >= uint16_t(r->static_count))
        return nullptr;
    return &r->statics[position];
}

// Returns -1 for an object without an instance, which keeps it apart from every kind number tested
// here.
int32_t object_instance_kind(const WorldObject* object) {
    const StaticInstance* s = object_static_instance(object);
    return s ? s->kind : -1;
}

int32_t object_is_planet_or_station(const WorldObject* object) {
    const int32_t kind = object_instance_kind(object);
    return (kind == 1 || kind == 2) ? 1 : 0;
}

int32_t region_find_named_instance(const Region* region) {
    if (!region || !region->name) return 0;
    for (const Region* r = active_regions; r; r = r->next_active) {
        if (!r->statics) continue;
        for (int32_t i = 0; i < r->static_count; ++i) {
            const char* name = r->statics[i].name;
            // Gives the instance's type number, the same numbering object_static_instance turns
            // back into a position. Unnamed instances are skipped, and the first match among the
            // active regions wins.
            if (name && *name && std::strcmp(name, region->name) == 0) return r->first_static + i;
        }
    }
    return 0;
}

int32_t object_kind_code(const WorldObject* object) {
    if (!object) return 0;
    // Instances must be handled first: their type number counts from first_static and is not meant
    // as an index into type_names.
    if (const StaticInstance* s = object_static_instance(object)) {
        if (s->kind == 1 || s->kind == 2) return 4226;
        if (s->kind >= 3 && s->kind <= 5) return 4106;
        if (s->kind >= 6 && s->kind <= 9) return 4227;
        return 0;
    }
    if (!type_names || object->type_index >= object_type_count) return 0;
    return type_names[object->type_index].kind_code;
}

// Also updates the object: once identification is complete, or the kind is known at sight, it
// stores IDENTIFICATION_DONE. Objects that are not dynamic count as fully identified.
int32_t object_identification_percent(WorldObject* object) {
    if (!object) return 0;
    DynObject* d = as_dynamic(object);
    if (!d) return 100;
    if ((object_kind_code(object) & KIND_IDENTIFIED_AT_SIGHT) ||
        d->identification >= IDENTIFICATION_FULL) {
        d->identification = IDENTIFICATION_DONE;
        return 100;
    }
    if (d->identification <= 0) return 0;
    // Rounds down, so a level short of full never reads as 100. The product is formed in 64 bits
    // to avoid overflow.
    return static_cast<int32_t>(int64_t(d->identification) * 100 / IDENTIFICATION_FULL);
}

// Tries sources from the most specific to the most general: craft, projectile, dynamic object,
// type, then instance. Some results live in static buffers that a later call overwrites, so a
// caller that keeps a name must copy it.
const char* object_display_name(const WorldObject* object) {
    static constexpr const char* carried[12] = {"IC-1", "IC-2", "IC-3",  "IC-4",  "SC-1",  "SC-2",
                                                "SC-3", "SC-4", "ATV-1", "ATV-2", "ATV-3", "ATV-4"};
    static char percent[16];
    static char ship[24];
    if (!object) return "";
    if (const CraftRecord* craft = craft_record_of(object)) {
        const auto index = static_cast<int32_t>(craft - craft_table);
        // Craft with other indices, apart from the ship, fall through and are named like any other
        // object.
        if (index >= 1 && index <= 12) return carried[index - 1];
        if (index == CRAFT_CAPITAL_SHIP) {
            if (gamer && gamer->ship_name[0]) {
                put_text(ship, sizeof ship, player_get_text(gamer->ship_name).c_str());
                return ship;
            }
            return "COMMAND CRAFT";
        }
    }
    if (object->flags & OBJ_PROJECTILE) return "LASER";
    if (const DynObject* d = as_dynamic(object)) {
        // A percentage stands in for the name until the level equals IDENTIFICATION_DONE, the
        // value object_identification_percent stores. While a log file is open, this step is
        // skipped and the real name is given.
        if (!log_file && d->identification != IDENTIFICATION_DONE) {
            const int64_t level = d->identification;
            std::snprintf(percent, sizeof percent, "%d%%",
                          static_cast<int>(level * 100 / IDENTIFICATION_FULL));
            return percent;
        }
        // The third of the five texts is the name (the second is the face file).
        if (d->texts[2] && d->texts[2][0]) return d->texts[2];
        // A place that yields no name is not an error; the search goes on to the type or instance
        // name.
        if (d->person_place >= 0)
            if (const char* name = person_name(d->person_place)) return name;
    }
    const Region* r = object->region;
    if (!r) return "";
    // Numbers below first_static index the type table; the rest belong to the region's instances.
    if (object->type_index < uint16_t(r->first_static)) {
        if (!type_names || object->type_index >= object_type_count) return "";
        return text_or_empty(type_names[object->type_index].display_name);
    }
    const StaticInstance* s = object_static_instance(object);
    if (!s) return "";
    // Instances of kinds 3 and 5 show their second name, the other kinds their first.
    return text_or_empty((s->kind == 3 || s->kind == 5) ? s->second_name : s->name);
}

int32_t weapon_slot_of_class(int32_t kind) {
    // Zero also fills the unused places of the list, so without this test a kind of 0 would match
    // position 0 and return weapon_type_base.
    if (kind == 0) return 0;
    for (int32_t i = 0; weapon_items[i] != -1; ++i)
        if (weapon_items[i] == kind) return weapon_type_base + i;
    return 0;
}

// An unused place inside the list returns 0, while a position outside it returns -1, so callers
// can tell the two cases apart.
int32_t weapon_list_kind(int32_t position) {
    if (position < 0 || position >= WEAPON_LIST_LENGTH) return -1;
    return weapon_items[position];
}

const char* weapon_kind_name(int32_t kind) {
    switch (kind) {
        case 196:
            return "PRB LONG RANGE";
        case 197:
            return "PRB MEDIUM RANGE";
        case 198:
            return "PRB SHORT RANGE";
        default:
            break;
    }
    // Kinds in this range map directly to record numbers, the first code being record 0. A record
    // without a name gives an empty text, and a missing record falls through to NONE.
    if (kind >= WEAPON_CODE_FIRST && kind < WEAPON_CODE_FIRST + WEAPONS_RECORDS)
        if (const uint8_t* rec = weapon_record(kind - WEAPON_CODE_FIRST))
            return text_or_empty(weapon_name(rec));
    return "NONE";
}

const char* probe_state_name(const ProbeSlot* slot) {
    static constexpr const char* states[4] = {"NO PROBE", "READY", "NAVSCAN", "ORBSCAN"};
    // The bounds must match the four texts above; a new state needs both a text and a higher
    // limit.
    if (!slot || slot->state < 0 || slot->state > 3) return "UNKNOWN";
    return states[slot->state];
}

// n counts from 0 but is shown from 1: slot 0 holding kind 197 gives "PROBE 1 (MR)". The slots are
// read from the capital ship, whichever craft is commanded. An n outside the slots still prints
// its number, with no range.
void probe_label(char* buffer, size_t size, int32_t n) {
    if (!buffer || size == 0) return;
    const char* range = "";
    if (n >= 0 && n < PROBE_SLOT_COUNT) {
        switch (craft_table[CRAFT_CAPITAL_SHIP].probes[n].kind) {
            case 196:
                range = "(LR)";
                break;
            case 197:
                range = "(MR)";
                break;
            case 198:
                range = "(SR)";
                break;
            default:
                break;
        }
    }
    std::snprintf(buffer, size, "PROBE %d %s", static_cast<int>(n + 1), range);
}

void planet_local_time(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    // Emptied first, so that the early return without a commanded craft leaves a valid text.
    buffer[0] = '\0';
    if (!commanded_craft) return;
    const StaticInstance* planet = commanded_craft->static_at;
    if (!planet) {
        put_text(buffer, size, "NULL PLANET");
        return;
    }
    const auto day = static_cast<uint32_t>(planet->value);
    uint32_t m = 0;
    if (day != 0) {
        // Scales the elapsed part of the planet's day to 1440 minutes. With a day of 600 and
        // world_minutes at 1500, the remainder 300 becomes 720, shown as 12:00. A day of 0 would
        // divide by zero, so it is skipped and shows 00:00.
        m = (static_cast<uint32_t>(world_minutes) % day) * 1440u / day;
        if (m > 1440) m = 0;
    }
    std::snprintf(buffer, size, "%02ld:%02ld LOCAL", static_cast<long>(m / 60),
                  static_cast<long>(m % 60));
    blink_separator(buffer);
}

void game_date_text(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    buffer[0] = '\0';
    if (!gamer) return;
    put_text(buffer, size,
             text_or_empty(game_datetime_string(static_cast<uint32_t>(gamer->clock))));
    // Runs last because it edits the finished text in the buffer.
    blink_separator(buffer);
}

const char* time_compression_label() {
    static constexpr const char* labels[9] = {"/8", "/4", "/2",  "x1", "x2",
                                              "x4", "x8", "x16", "x32"};
    const int32_t t = time_compression;
    // The setting is a power of two and the labels start at -3, hence the offset: 0 picks "x1", -3
    // picks "/8" and 5 picks "x32".
    return (t >= -3 && t <= 5) ? labels[t + 3] : "";
}
