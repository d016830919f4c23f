// Races, roles and who is friend or foe: two relation tables (races, roles)
// and the table of which type classes may engage which.
#pragma once
#include <cstdint>

struct WorldObject;

constexpr int RACE_COUNT = 14;
constexpr int ROLE_COUNT = 20;
constexpr int TYPE_CLASS_COUNT = 28;

enum Race : uint8_t {
    RACE_MULTINATIONAL,
    RACE_TERRAN,
    RACE_EMPIRIAN,
    RACE_VESPERON,
    RACE_CREDIAN,
    RACE_KANDORIAN,
    RACE_MANDORIAN,
    RACE_ZELON,
    RACE_VALKERIE,
    RACE_FALKERIE,
    RACE_GAMMULAN,
    RACE_SYRION,
    RACE_DROIDAN,
    RACE_GALAXIAN
};

enum Role : uint8_t {
    ROLE_MILITARY,
    ROLE_EXPLORER,
    ROLE_COLONIST,
    ROLE_SCIENTIST,
    ROLE_EARTHCOM,
    ROLE_POLICE,
    ROLE_RAIDER,
    ROLE_INSURGENT,
    ROLE_ASSASSIN,
    ROLE_DIPLOMAT,
    ROLE_MERCENARY,
    ROLE_PARAMEDIC,
    ROLE_HACKER,
    ROLE_TRADER,
    ROLE_CRIMINAL,
    ROLE_COMMERCIAL,
    ROLE_JOURNALIST,
    ROLE_WORKER,
    ROLE_TOURIST,
    ROLE_HAZARD
};

extern const char* race_names[RACE_COUNT];
extern const char* role_names[ROLE_COUNT];
extern uint8_t race_relations[RACE_COUNT][RACE_COUNT];  // row regards column
extern uint8_t role_relations[ROLE_COUNT][ROLE_COUNT];
extern uint8_t class_engagement[TYPE_CLASS_COUNT][TYPE_CLASS_COUNT];
extern uint8_t role_skill[ROLE_COUNT];

// Fills the names, role skills, race relations (with their random spread
// from the game's random source), role relations and class engagement.
void alliance_init();

// Race and role numbers outside the tables (objects carry whatever a picker
// or a script gave them) read as no relation: race 100 (indifferent), role
// code 0 (none), engagement 0.
uint8_t race_relation(int32_t regarding, int32_t regarded);
uint8_t role_relation(int32_t regarding, int32_t regarded);

int32_t alliance_is_friendly(const WorldObject* a, const WorldObject* b);
int32_t alliance_is_hostile(const WorldObject* a, const WorldObject* b);
int32_t class_engages(int32_t class_a, int32_t class_b);

// Pickers for the wing generators and scripts. race_pick: 0 or 18 any race
// 1-12; 15 friendly, 16 neutral, 17 hostile toward TERRAN; other codes are
// returned as they are. When no race qualifies for 15-17, a race 1-12 is
// drawn as for code 0. role_pick: 20 civil, 21 armed, 22 any; others as
// they are.
int32_t race_pick(int32_t code);
int32_t role_pick(int32_t code);

// The role's default skill, for an object whose own skill is below 0.
int32_t role_default_skill(int32_t role);

// The object's own skill byte when it is 0 or more, else its role's.
int32_t object_skill(const WorldObject* object);
