// Object names, speakers and status texts: the name shown for a world
// object and how far the sensors have identified it, the kind codes that
// classify objects and roster places, the speakers of crew messages with
// their names, faces and voice codes, the player's rank title, weapon and
// probe kind names, probe slot texts and the cockpit's clock and
// time-compression texts.
//
// The lookups keep no state: they read the world, the craft table and
// gamer. A returned text belongs to the program (a table entry, a record
// field or a static buffer reused by the next call of the same function) and
// is never freed by the caller. Functions that fill a caller's buffer write
// at most `size` bytes, terminator included.
#pragma once
#include <cstddef>
#include <cstdint>

struct WorldObject;
struct StaticInstance;
struct Region;
struct ProbeSlot;
class CrewMember;

// ------------------------------------------------------------------ speakers
// Speaker 0 is the ship, 1..8 the officers of roster places 1..8, 9..16 the
// pilots of places 9..16, -1..-19 the outside characters (-1 headquarters,
// -2 GAMMULA); any other number is "External".
constexpr int32_t OUTSIDE_CHARACTER_COUNT = 19;

struct SpeakerEntry {
    const char* name;
    const char* face;  // the face file
};
// Speakers 0..16 by number.
extern const SpeakerEntry crew_speakers[17];
// Entry k (1..19) is speaker -k; entry 0 holds no character.
extern const SpeakerEntry outside_characters[OUTSIDE_CHARACTER_COUNT + 1];

const char* speaker_name(int32_t speaker);
// The speaker whose face file equals the name ignoring case, searched 0..8,
// 9..16, then -1..-19; 0 when none matches (or for null).
int32_t speaker_of_face(const char* face);
// The two letters of pilot p's (0..7) voice files; the empty text otherwise.
const char* crew_voice_code(int32_t pilot);
// The speaker for the commanded craft: 0 for the capital ship (or none);
// 9 + p for the pilot p on co-pilot duty 306 + (craft index - 1); 0 when no
// pilot has that duty.
int32_t commanded_pilot_speaker();

// ------------------------------------------------------------- roster places
// By gamer's rank word: "Commander", "Admiral", "Sup. Cmdr", else "Mr".
// Without a PLAYER the first rank's title.
const char* rank_title();
const char* rank_word_commander();
const char* rank_word_admiral();
const char* rank_word_supreme();
// The roster object of place 0..236; null otherwise or without a PLAYER.
CrewMember* roster_member_at(int32_t place);
// 4102 commander and officers, 4103 pilots, 4105 system engineers, 4106
// flight engineers, 4110 medics, 4104 marines, 4107 guests, 4108 prisoners,
// 4109 intruders; 0 outside 0..236.
int32_t person_slot_kind(int32_t place);

// ------------------------------------------------------------------- objects
// The static instance a scenery node of its region draws, or null (a
// moving object, no region, or a number outside the region's statics).
StaticInstance* object_static_instance(const WorldObject* object);
// That instance's kind, -1 without one.
int32_t object_instance_kind(const WorldObject* object);
// 1 for a planet or station (kinds 1 and 2), else 0.
int32_t object_is_planet_or_station(const WorldObject* object);
// The number of the first named static instance, over the active regions in
// order, whose name equals the region's name exactly; 0 when none. This is
// the planet or station a surface or station region belongs to.
int32_t region_find_named_instance(const Region* region);
// 0..100. Identified at sight (kind bit 0x200) or a level of 0x7FFFFF and
// over marks the object identified (level 0x7FFFFFFF) as a side effect.
int32_t object_identification_percent(WorldObject* object);
// The name to show; the percentage of an unidentified ship lives in a static
// buffer that the next such call overwrites.
const char* object_display_name(const WorldObject* object);
// The objects.dat kind word of a dynamic object's type; for a static
// instance 4226 (planet, station), 4106 (jump point, flux field, wormhole),
// 4227 (hazards) or 0.
int32_t object_kind_code(const WorldObject* object);
constexpr int32_t KIND_IDENTIFIED_AT_SIGHT = 0x200;
constexpr int32_t IDENTIFICATION_DONE = 0x7FFFFFFF;
constexpr int32_t IDENTIFICATION_FULL = 0x7FFFFF;

// ---------------------------------------------------------- weapons, probes
// The objects.dat type an item kind launches: weapon_type_base + its
// position in the weapon item list; 0 for a kind not in the list (and 0).
int32_t weapon_slot_of_class(int32_t kind);
// The item kind at a position of that list (0 where it holds none), -1 past
// its end; WEAPON_LIST_LENGTH positions before the end mark.
constexpr int32_t WEAPON_LIST_LENGTH = 48;
int32_t weapon_list_kind(int32_t position);
// "PRB LONG RANGE", "PRB MEDIUM RANGE", "PRB SHORT RANGE" (196..198), a
// weapon code's WEAPONS.IDX name (257..285), else "NONE".
const char* weapon_kind_name(int32_t kind);
// "NO PROBE", "READY", "NAVSCAN", "ORBSCAN" or "UNKNOWN" (also for null).
const char* probe_state_name(const ProbeSlot* slot);
// "PROBE <n+1> " with "(LR)", "(MR)" or "(SR)" for the capital ship's probe
// slot n (0..9) of kind 196, 197 or 198.
void probe_label(char* buffer, size_t size, int32_t n);

// -------------------------------------------------------------------- clocks
// "HH:MM LOCAL" on the commanded craft's planet ("NULL PLANET" at none,
// empty without a commanded craft; a day length of 0 reads "00:00 LOCAL").
// With blink_on the first ':' shows as '$'.
void planet_local_time(char* buffer, size_t size);
// gamer's game clock as date and time (empty without a PLAYER); with
// blink_on the first ':' shows as '$'.
void game_date_text(char* buffer, size_t size);
// "/8" .. "x32" for time_compression -3..5; the empty text otherwise.
const char* time_compression_label();
