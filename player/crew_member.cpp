// Not yet: the crew roster and crew classes; see crew_member.h.
#include "player/crew_member.h"

#include "core/random.h"
#include "player/location.h"
#include "player/player_record.h"

int32_t CrewMember::signal(int16_t code) {
    if (code == 6 && current_location && !accepts_location(current_location))
        crew_move_to_best_neighbour(this);
    return 0;
}

bool CrewMember::accepts_location(Location* location) {
    const int32_t condition = location_condition(location);
    if (duty == DUTY_NONE && condition < 25) return false;
    return condition >= 10;
}

void CrewMember::injure(int16_t amount) {
    health = static_cast<int8_t>(health - amount);
    fatigue = static_cast<int8_t>(fatigue + 1);
    if (health <= 0) crew_kill(this);
}

CrewMember* crew_member(PLAYER* player, int32_t index) {
    if (!player || index < 0 || index >= ROSTER_PLACES) return nullptr;
    return player->roster[index];
}

uint16_t crew_flags(PLAYER* player, int32_t index) {
    CrewMember* m = crew_member(player, index);
    return m ? m->flags : static_cast<uint16_t>(CREW_VACANT);
}

int16_t crew_duty(PLAYER* player, int32_t index) {
    CrewMember* m = crew_member(player, index);
    return m ? m->duty : DUTY_NONE;
}

CrewMember* crew_create_for_place(int32_t place) {
    CrewMember* m = new CrewMember;
    m->roster_index = static_cast<int16_t>(place);
    return m;
}

void crew_init_fields(CrewMember* m, int16_t index) {
    m->health = 100;
    m->fatigue = 0;
    m->experience = static_cast<uint8_t>(5 + (game_rand() * 15) / 32768);
    m->flags = CREW_ACTIVE;
    m->health_acc = m->fatigue_acc = 0;
    m->experience_acc = 0;
    m->hunger = 0;
    m->deploy_tag = m->place_id = 0;
    m->log_only = 0;
    m->current_location = m->destination = nullptr;
    m->current_location_id = m->destination_id = -1;
    m->saved_duty = m->duty = m->aux_word = -1;
    m->roster_index = index;
    m->equipment_1 = m->equipment_2 = 100;
}

void crew_clear_fields(CrewMember* m) {
    m->health = m->fatigue = 0;
    m->experience = 0;
    m->flags = CREW_VACANT;
    m->saved_duty = -1;
    m->duty = DUTY_NONE;
    m->aux_word = -1;
    m->current_location = m->destination = nullptr;
    m->current_location_id = m->destination_id = -1;
}

void crew_kill(CrewMember* m) {
    if (m->flags & CREW_VACANT) return;
    m->health = 0;
    m->fatigue = 100;
    m->flags = CREW_DEAD;
    m->saved_duty = -1;
    m->duty = DUTY_NONE;
    m->aux_word = -1;
    if (m->current_location) m->current_location->persons.remove(m);
    crew_clear_location(m);
}

bool crew_is_available(const CrewMember* m) {
    return (m->flags & CREW_ACTIVE) && (m->duty == DUTY_NONE || m->duty == DUTY_ON_STATION);
}

void crew_set_location(CrewMember* m, Location* location) {
    m->current_location = location;
    m->current_location_id = location ? location->id : -1;
}

void crew_clear_location(CrewMember* m) {
    m->current_location = nullptr;
    m->current_location_id = -1;
}

void crew_settle_at(CrewMember* m, Location* location) {
    if (!location) return;
    location_add_person(location, m);
    m->destination = location;
    m->destination_id = location->id;
}

void crew_move_to_best_neighbour(CrewMember* m) {
    if (!m->current_location) return;
    Location* best = location_best_neighbour(m->current_location);
    if (!best) return;
    location_remove_person(m->current_location, m);
    location_add_person(best, m);
}

bool crew_on_station(PLAYER* player, int32_t index) {
    CrewMember* m = crew_member(player, index);
    return m && (m->flags & CREW_ACTIVE) && m->duty == DUTY_ON_STATION;
}
