// The crew roster and the crew member: everybody aboard the capital ship, and
// everybody it holds or fights, stands in one of 237 fixed places of the
// roster inside PLAYER. A person has health, fatigue, hunger and experience
// that change once per game minute, a duty code, a current location and a
// destination in the ship's location graph, and a flag word. The classes of
// the places (officers, pilots, engineers, marines, guests ...) are in
// player/crew_classes.h; this header holds the base class, the member
// operations and the roster-wide operations.
//
// A place always holds its object; VACANT is a state, never a null. Every
// roster operation ignores place 255 (nobody).
#pragma once
#include <cstdint>
#include <cstdio>

#include "core/record_image.h"

class Location;
struct PLAYER;

enum CrewFlags : uint16_t {
    CREW_VACANT = 0x001,
    CREW_ACTIVE = 0x002,
    CREW_DEAD = 0x004,
    CREW_CLONING = 0x008,
    CREW_SUSPENDED = 0x010,
    CREW_READY = 0x040,
    CREW_INFECTED = 0x080,
    CREW_RADIATED = 0x100,
    CREW_EVACUEE = 0x200,
};

constexpr int16_t DUTY_NONE = 0x7fff;
constexpr int16_t DUTY_ON_STATION = 301;
constexpr int16_t DUTY_PLANET = 332;
constexpr int16_t DUTY_MEDIBAY = 333;
constexpr int16_t DUTY_ESCAPED = 335;
constexpr int16_t DUTY_PREP_FOR_COMBAT = 340;
constexpr int16_t DUTY_READY_TO_DEPLOY = 341;
constexpr uint8_t ROSTER_NOBODY = 255;

// Roster groups: first places.
enum CrewPlace : int16_t {
    PLACE_COMMANDER = 0,
    PLACE_CHIEF_ENGINEER = 1,
    PLACE_FLIGHT_OFFICER = 2,
    PLACE_COMMS_OFFICER = 3,
    PLACE_NAVIGATIONS_OFFICER = 4,
    PLACE_COMBAT_OFFICER = 5,
    PLACE_MEDICAL_OFFICER = 6,
    PLACE_RESEARCH_ENGINEER = 7,
    PLACE_TACTICAL_OFFICER = 8,
    PLACE_FIRST_PILOT = 9,
    PLACE_FIRST_SYSTEM_ENGINEER = 17,
    PLACE_FIRST_FLIGHT_ENGINEER = 37,
    PLACE_FIRST_MEDIC = 57,
    PLACE_FIRST_MARINE = 77,
    PLACE_FIRST_GUEST = 117,
    PLACE_FIRST_PRISONER = 157,
    PLACE_FIRST_INTRUDER = 197,
    PLACE_LAST = 236,
};

// The data of a person, kept apart from the class so that the stream form's
// table can name the fields.
struct CrewFields {
    uint8_t experience = 0;
    uint8_t log_only = 0;
    uint8_t equipment_1 = 100, equipment_2 = 100;
    Location* current_location = nullptr;
    Location* destination = nullptr;
    int16_t saved_duty = -1;
    int16_t duty = -1;
    int16_t aux_word = -1;
    uint16_t flags = CREW_VACANT;
    int16_t deploy_tag = 0;
    int16_t place_id = 0;
    uint8_t health_acc = 0;
    uint8_t fatigue_acc = 0;
    int8_t health = 0;
    int8_t fatigue = 0;
    uint16_t hunger = 0;
    uint8_t spare_byte = 0;
    int16_t experience_acc = 0;
    int16_t current_location_id = -1;
    int16_t destination_id = -1;
    int16_t roster_index = 0;
};

// The 29-byte stream form of a person (equipment and location pointers are
// in no form: the loader puts everybody back by location id).
constexpr uint32_t CREW_BASE_FORM_SIZE = 29;
extern const ImageRecord crew_base_form;

class CrewMember : public CrewFields {
   public:
    CrewMember() = default;
    virtual ~CrewMember() = default;
    CrewMember(const CrewMember&) = delete;
    CrewMember& operator=(const CrewMember&) = delete;

    // Stores the code; 326, 327..330, 333 and 344..347 also walk to their
    // room (transporter, shuttles, medibay, ATVs).
    virtual void set_duty(int16_t code);
    // The per-minute update.
    virtual void update();
    // The stream form; false when the stream failed or ended.
    virtual bool write(FILE* stream) const;
    virtual bool read(FILE* stream);
    // Code 6 (the location was hit): a person who no longer accepts its
    // location moves to the best neighbour. Answers 0.
    virtual int32_t signal(int16_t code);
    // Need 4 (air) or 0x10 (medical): the nearest location with those flags;
    // 8 (rest): the first of the class's rest list found; 0x20 (food): GALLEY
    // or MEDIBAY. Searched from the current location; null when none.
    virtual Location* find_location(int16_t need);
    // Location id of the i-th preferred rest place, -1 after the last.
    virtual int16_t rest_location(int32_t i) const = 0;
    virtual bool accepts_location(Location* location);
    // Health less the amount (kept within 0..100), fatigue + 1; death at 0.
    virtual void injure(int32_t amount);
    virtual void set_flags(uint16_t bits) { flags |= bits; }
};

// The object of a place; null for 255 and places beyond 236.
CrewMember* crew_member(PLAYER* player, int32_t index);
uint16_t crew_flags(PLAYER* player, int32_t index);  // 255 gives VACANT
int16_t crew_duty(PLAYER* player, int32_t index);    // 255 gives none
// First place of the place's group (197..236 answer 157); 255 otherwise.
int32_t crew_group_start(int32_t index);
// A new object of the place's class (player/crew_classes.cpp).
CrewMember* crew_create_for_place(int32_t place);

// Member operations.
void crew_init_fields(CrewMember* member, int16_t index);
void crew_clear_fields(CrewMember* member);
void crew_kill(CrewMember* member);
void crew_restore_fields(CrewMember* member);
void crew_heal_member(CrewMember* member);
void crew_cure_member(CrewMember* member);
int8_t crew_health(const CrewMember* member);
int8_t crew_fatigue(const CrewMember* member);     // 0..100
bool crew_is_available(const CrewMember* member);  // ACTIVE, duty none or on station
uint16_t person_flags(const CrewMember* member);
void person_clear_flags(CrewMember* member, uint16_t bits);
int16_t person_duty(const CrewMember* member);
int16_t person_location(const CrewMember* member);  // current location id
// Walking targets. Without a current location the destination is none.
void crew_go_to_location(CrewMember* member, int32_t id);  // -1: the stored destination id
void crew_go_to_component(CrewMember* member, int32_t slot);
// Leaves the duty for a need: the duty is saved (unless one is saved
// already), the code stored as it stands, and the walk starts.
void crew_go_for_need(CrewMember* member, int16_t duty, int32_t id);
void crew_resume_duty(CrewMember* member);
// One location along the way to the destination.
void crew_step(CrewMember* member);
// Sets current location and id (the location's person list is the caller's).
void crew_set_location(CrewMember* member, Location* location);
void crew_clear_location(CrewMember* member);
// Joins the location and makes it both the current location and the destination.
void crew_settle_at(CrewMember* member, Location* location);
void crew_move_to_best_neighbour(CrewMember* member);
// Two walking steps for a person standing where the ship is evacuated.
void crew_evacuation_steps(CrewMember* member);

// Roster operations.
void crew_update(PLAYER* player, int32_t index);
void crew_assign_duty(PLAYER* player, int32_t index, int16_t code);
void crew_stand_down(PLAYER* player, int32_t index);
void crew_heal(PLAYER* player, int32_t index);
void crew_cure_infection(PLAYER* player, int32_t index);
// Found in some location reachable from the BRIDGE, neither VACANT nor DEAD.
bool crew_is_aboard(PLAYER* player, int32_t index);
// Joins the location of that id (leaving the list it stood in).
void crew_place_at(PLAYER* player, int32_t index, int32_t location_id);
// The person is ACTIVE and on station (the officers' checks).
bool crew_on_station(PLAYER* player, int32_t index);

// Persons added by mission scripts: the first place of the group that is
// VACANT, else the first DEAD one; 255 when there is none. `where` up to 1000
// is a location id (outside 0..59: no location), above it a planet place.
int32_t crew_add_guest(PLAYER* player, const char* name, int32_t where);
int32_t crew_add_prisoner(PLAYER* player, int32_t where);
int32_t crew_add_intruder(PLAYER* player, int32_t where);

// Places with ACTIVE set per group; crew_count_escaped: places 117..236 on
// duty 335.
int32_t crew_count_officers(PLAYER* player);
int32_t crew_count_pilots(PLAYER* player);
int32_t crew_count_system_engineers(PLAYER* player);
int32_t crew_count_flight_engineers(PLAYER* player);
int32_t crew_count_medics(PLAYER* player);
int32_t crew_count_marines(PLAYER* player);
int32_t crew_count_guests(PLAYER* player);
int32_t crew_count_prisoners(PLAYER* player);
int32_t crew_count_escaped(PLAYER* player);

// Texts. The duty text and the display name are built in one static buffer
// each, valid until the next call; 255 gives empty texts.
const char* crew_duty_text(PLAYER* player, int32_t index);
const char* crew_display_name(PLAYER* player, int32_t index);
const char* crew_status_text(PLAYER* player, int32_t index);

// Colours: palette indices from person_colours.
extern const int16_t person_colours[8];
int16_t crew_health_colour(PLAYER* player, int32_t index);
int16_t crew_fatigue_colour(PLAYER* player, int32_t index);
int16_t crew_flags_colour(PLAYER* player, int32_t index);
int16_t crew_duty_colour(PLAYER* player, int32_t index);
// The flags colour, else the health, else the fatigue, else the duty colour.
int16_t crew_colour(PLAYER* player, int32_t index);

// Shared by the stream forms of the classes: the whole form in one go.
bool crew_form_write(FILE* stream, const uint8_t* bytes, uint32_t size);
bool crew_form_read(FILE* stream, uint8_t* bytes, uint32_t size);
