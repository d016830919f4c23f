// Not yet: the crew roster and the crew classes. This is the least crew
// member the locations, the components and a new game need: the fields of a
// person, the flags and duties, and the few operations that place, kill and
// re-duty a person. The per-minute update, walking, needs, the stream form
// and the classes of the places (officers, pilots, engineers, marines ...)
// come with the crew.
#pragma once
#include <cstdint>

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
constexpr uint8_t ROSTER_NOBODY = 255;

class CrewMember {
   public:
    virtual ~CrewMember() = default;
    // Not yet: the moves to the duty's location (transporter room, shuttles,
    // medibay, ATVs); only the code is stored.
    virtual void set_duty(int16_t code) { duty = code; }
    // Not yet: the per-minute update.
    virtual void update() {}
    // Code 6 (the location was hit): a person who no longer accepts its
    // location moves to the best neighbour.
    virtual int32_t signal(int16_t code);
    virtual bool accepts_location(Location* location);
    virtual void injure(int16_t amount);
    virtual void set_flags(uint16_t bits) { flags |= bits; }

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

// One object per place, made by the roster; 255 and places beyond 236 give null.
CrewMember* crew_member(PLAYER* player, int32_t index);
uint16_t crew_flags(PLAYER* player, int32_t index);  // 255 gives VACANT
int16_t crew_duty(PLAYER* player, int32_t index);    // 255 gives none
// Not yet: the class of each place; every place gets a plain member.
CrewMember* crew_create_for_place(int32_t place);

void crew_init_fields(CrewMember* member, int16_t index);
void crew_clear_fields(CrewMember* member);
void crew_kill(CrewMember* member);
bool crew_is_available(const CrewMember* member);  // ACTIVE, duty none or on station
// Sets current location and id (the location's person list is the caller's).
void crew_set_location(CrewMember* member, Location* location);
void crew_clear_location(CrewMember* member);
// Joins the location and makes it both the current location and the destination.
void crew_settle_at(CrewMember* member, Location* location);
void crew_move_to_best_neighbour(CrewMember* member);
// The person is ACTIVE and on station (the officers' checks).
bool crew_on_station(PLAYER* player, int32_t index);
