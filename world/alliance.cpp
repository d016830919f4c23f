/*
 * Builds the tables of how races and roles regard each other, which type classes may engage which
 * and how skilled each role is, then answers queries and random picks from them. alliance_init
 * must run first, because until then the tables hold zeros and the names are null. It lays fixed
 * entries over defaults and spreads the race numbers with game_rand. The friend and foe tests
 * combine both relation tables as seen from the first object, so swapping the arguments can change
 * the answer. race_pick reads the spread race table, so its choices depend on what that start
 * produced.
 */
#include "world/alliance.h"

#include <cstring>

#include "core/random.h"
#include "world/object_parts.h"
#include "world/world_object.h"

const char* race_names[RACE_COUNT];
const char* role_names[ROLE_COUNT];
uint8_t race_relations[RACE_COUNT][RACE_COUNT];
uint8_t role_relations[ROLE_COUNT][ROLE_COUNT];
uint8_t class_engagement[TYPE_CLASS_COUNT][TYPE_CLASS_COUNT];
uint8_t role_skill[ROLE_COUNT];

namespace {

// The readers split the scale at 66 and 166: lower is hostile, 166 and up is friendly, between is
// neutral. FRIENDLY sits exactly on its border, so the spread can push such a pair down to
// neutral, while HOSTILE stays hostile even with 24 added (33 + 24 = 57).
constexpr uint8_t FRIENDLY = 166;
constexpr uint8_t HOSTILE = 33;
constexpr uint8_t ENEMY = 0;

const char* const RACE_TEXT[RACE_COUNT] = {
    "MULTINATIONAL", "TERRAN",   "EMPIRIAN", "VESPERON", "CREDIAN", "KANDORIAN", "MANDORIAN",
    "ZELON",         "VALKERIE", "FALKERIE", "GAMMULAN", "SYRION",  "DROIDAN",   "GALAXIAN"};
const char* const ROLE_TEXT[ROLE_COUNT] = {
    "MILITARY",  "EXPLORER",   "COLONIST",   "SCIENTIST", "EARTHCOM",  "POLICE", "RAIDER",
    "INSURGENT", "ASSASSIN",   "DIPLOMAT",   "MERCENARY", "PARAMEDIC", "HACKER", "TRADER",
    "CRIMINAL",  "COMMERCIAL", "JOURNALIST", "WORKER",    "TOURIST",   "HAZARD"};
const uint8_t ROLE_SKILL[ROLE_COUNT] = {4, 1, 1, 1, 5, 3, 4, 4, 5, 1, 4, 1, 2, 1, 2, 3, 1, 1, 1, 1};

// Places of columns past count are zero-filled, and zero is RACE_MULTINATIONAL, so a count larger
// than the list would overwrite that race's cell.
struct RaceRow {
    Race row;
    uint8_t value;
    Race columns[6];
    int count;
};
// Relations run from row to column and need not be mutual: FALKERIE regards KANDORIAN as friendly,
// but KANDORIAN has no entry for FALKERIE and starts from the default 100.
const RaceRow RACE_ENTRIES[] = {
    {RACE_TERRAN, FRIENDLY, {RACE_EMPIRIAN, RACE_VESPERON}, 2},
    {RACE_TERRAN, HOSTILE, {RACE_CREDIAN, RACE_VALKERIE}, 2},
    {RACE_TERRAN, ENEMY, {RACE_GAMMULAN}, 1},
    {RACE_EMPIRIAN, FRIENDLY, {RACE_TERRAN, RACE_SYRION, RACE_DROIDAN}, 3},
    {RACE_EMPIRIAN, HOSTILE, {RACE_VESPERON, RACE_GAMMULAN}, 2},
    {RACE_VESPERON, FRIENDLY, {RACE_TERRAN, RACE_ZELON}, 2},
    {RACE_VESPERON, HOSTILE, {RACE_CREDIAN}, 1},
    {RACE_CREDIAN, FRIENDLY, {RACE_KANDORIAN}, 1},
    {RACE_CREDIAN, HOSTILE, {RACE_TERRAN, RACE_ZELON}, 2},
    {RACE_KANDORIAN, FRIENDLY, {RACE_MANDORIAN}, 1},
    {RACE_KANDORIAN, HOSTILE, {RACE_VALKERIE, RACE_GAMMULAN}, 2},
    {RACE_MANDORIAN, FRIENDLY, {RACE_KANDORIAN}, 1},
    {RACE_MANDORIAN, HOSTILE, {RACE_VALKERIE, RACE_GAMMULAN}, 2},
    {RACE_ZELON, FRIENDLY, {RACE_VESPERON}, 1},
    {RACE_ZELON, HOSTILE, {RACE_CREDIAN}, 1},
    {RACE_VALKERIE, FRIENDLY, {RACE_GAMMULAN}, 1},
    {RACE_VALKERIE, HOSTILE, {RACE_TERRAN, RACE_KANDORIAN, RACE_MANDORIAN}, 3},
    {RACE_FALKERIE, FRIENDLY, {RACE_KANDORIAN, RACE_MANDORIAN}, 2},
    {RACE_FALKERIE, HOSTILE, {RACE_VALKERIE, RACE_GAMMULAN}, 2},
    {RACE_GAMMULAN, FRIENDLY, {RACE_VALKERIE}, 1},
    {RACE_GAMMULAN,
     HOSTILE,
     {RACE_KANDORIAN, RACE_MANDORIAN, RACE_FALKERIE, RACE_SYRION, RACE_DROIDAN},
     5},
    {RACE_GAMMULAN, ENEMY, {RACE_TERRAN}, 1},
    {RACE_SYRION, FRIENDLY, {RACE_EMPIRIAN, RACE_DROIDAN}, 2},
    {RACE_SYRION, HOSTILE, {RACE_VALKERIE, RACE_GAMMULAN}, 2},
    {RACE_DROIDAN, FRIENDLY, {RACE_EMPIRIAN, RACE_SYRION}, 2},
    {RACE_DROIDAN, HOSTILE, {RACE_VALKERIE, RACE_GAMMULAN}, 2},
};

// Codes 1 to 4 make a friend if the races also agree, 5 to 10 make a foe whatever the races, and 0
// makes neither. With code 1 the races decide hostility too.
struct RoleEntry {
    Role row, column;
    uint8_t code;
};
const RoleEntry ROLE_ENTRIES[] = {
    {ROLE_MILITARY, ROLE_MILITARY, 1},   {ROLE_MILITARY, ROLE_INSURGENT, 10},
    {ROLE_MILITARY, ROLE_CRIMINAL, 10},  {ROLE_POLICE, ROLE_EARTHCOM, 0},
    {ROLE_POLICE, ROLE_ASSASSIN, 0},     {ROLE_POLICE, ROLE_MERCENARY, 0},
    {ROLE_POLICE, ROLE_RAIDER, 5},       {ROLE_POLICE, ROLE_INSURGENT, 5},
    {ROLE_POLICE, ROLE_CRIMINAL, 10},    {ROLE_RAIDER, ROLE_EXPLORER, 6},
    {ROLE_RAIDER, ROLE_COLONIST, 6},     {ROLE_RAIDER, ROLE_SCIENTIST, 6},
    {ROLE_RAIDER, ROLE_PARAMEDIC, 6},    {ROLE_RAIDER, ROLE_HACKER, 6},
    {ROLE_RAIDER, ROLE_TRADER, 6},       {ROLE_RAIDER, ROLE_WORKER, 6},
    {ROLE_RAIDER, ROLE_TOURIST, 6},      {ROLE_INSURGENT, ROLE_MILITARY, 7},
    {ROLE_INSURGENT, ROLE_EARTHCOM, 7},  {ROLE_INSURGENT, ROLE_POLICE, 9},
    {ROLE_INSURGENT, ROLE_INSURGENT, 2}, {ROLE_INSURGENT, ROLE_DIPLOMAT, 10},
    {ROLE_INSURGENT, ROLE_MERCENARY, 9}, {ROLE_INSURGENT, ROLE_JOURNALIST, 10},
    {ROLE_DIPLOMAT, ROLE_INSURGENT, 9},  {ROLE_DIPLOMAT, ROLE_MERCENARY, 9},
    {ROLE_MERCENARY, ROLE_DIPLOMAT, 5},  {ROLE_MERCENARY, ROLE_CRIMINAL, 10},
    {ROLE_CRIMINAL, ROLE_MILITARY, 8},   {ROLE_CRIMINAL, ROLE_EARTHCOM, 8},
    {ROLE_CRIMINAL, ROLE_POLICE, 8},     {ROLE_CRIMINAL, ROLE_MERCENARY, 8},
    {ROLE_CRIMINAL, ROLE_EXPLORER, 6},   {ROLE_CRIMINAL, ROLE_COLONIST, 6},
    {ROLE_CRIMINAL, ROLE_SCIENTIST, 6},  {ROLE_CRIMINAL, ROLE_PARAMEDIC, 6},
    {ROLE_CRIMINAL, ROLE_HACKER, 6},     {ROLE_CRIMINAL, ROLE_TRADER, 6},
    {ROLE_CRIMINAL, ROLE_WORKER, 6},     {ROLE_CRIMINAL, ROLE_TOURIST, 6},
};

// Row 1 fills all 16 places, so one more class there needs a larger array.
struct EngagementRow {
    int row;
    int columns[16];
    int count;
};
// Engagement is one-way: class 7 may engage class 5, but class 5 has no row and engages nothing.
const EngagementRow ENGAGEMENT[] = {
    {1, {1, 5, 7, 8, 9, 10, 12, 14, 15, 17, 18, 19, 22, 23, 24, 26}, 16},
    {7, {5, 6, 9}, 3},
    {8, {5, 6, 9}, 3},
    {9, {3, 7, 8, 9, 11, 14, 18, 19, 22, 25}, 10},
    {14, {19, 20, 22, 23}, 4},
    {15, {22, 23, 24}, 3},
    {17, {9, 17, 19, 22, 23}, 5},
    {18, {1, 2, 3, 9, 11, 13, 14, 16, 18, 25}, 10},
    {19, {2, 3, 9, 11, 13, 14, 16, 17, 18, 19, 20, 22, 25}, 13},
    {22, {3, 10, 12, 13, 14, 15, 17, 18, 19, 21, 22, 23, 24, 25, 26}, 15},
    {23, {3, 10, 12, 13, 14, 15, 17, 18, 19, 21, 22, 23, 24, 25, 26}, 15},
    {24, {24, 26}, 2},
    {26, {22, 23, 24, 26}, 4},
};

// The civil and armed lists together hold every role except ROLE_HAZARD. Their lengths, 11 and 8,
// are repeated as divisors in role_pick and must change with them.
const Role CIVIL_ROLES[11] = {ROLE_EXPLORER,   ROLE_COLONIST, ROLE_SCIENTIST, ROLE_DIPLOMAT,
                              ROLE_PARAMEDIC,  ROLE_HACKER,   ROLE_TRADER,    ROLE_COMMERCIAL,
                              ROLE_JOURNALIST, ROLE_WORKER,   ROLE_TOURIST};
const Role ARMED_ROLES[8] = {ROLE_MILITARY,  ROLE_EARTHCOM, ROLE_POLICE,    ROLE_RAIDER,
                             ROLE_INSURGENT, ROLE_ASSASSIN, ROLE_MERCENARY, ROLE_CRIMINAL};

// The spread has to come last, since it tells the cells it must leave alone by their final values,
// 0 and 200.
void build_race_relations() {
    for (int r = 0; r < RACE_COUNT; ++r)
        for (int c = 0; c < RACE_COUNT; ++c) race_relations[r][c] = r == c ? 200 : 100;
    for (const RaceRow& e : RACE_ENTRIES)
        for (int i = 0; i < e.count; ++i) race_relations[e.row][e.columns[i]] = e.value;
    // Every start spreads the relations a little, the same way each time
    // since the generator is seeded the same way.
    for (int r = 0; r < RACE_COUNT - 1; ++r) {
        // Both loops stop before the last race, so GALAXIAN's row and column keep exactly 100, and
        // 200 toward itself.
        for (int c = 0; c < RACE_COUNT - 1; ++c) {
            uint8_t& v = race_relations[r][c];
            if (v == 0 || v == 200) continue;
            // Each spread cell takes two draws, size first and sign second. 154 cells qualify (13
            // x 13, less 13 on the diagonal and 2 enemy cells), so one start uses 308 draws.
            // Changing that number or order shifts whatever is drawn from the same generator
            // afterwards.
            int32_t d = game_rand() % 25;
            // With d at most 24 the results lie between 9 (33 - 24) and 190 (166 + 24), so the
            // byte cannot wrap and no spread cell becomes 0 or 200.
            v = static_cast<uint8_t>(game_rand() & 1 ? v + d : v - d);
        }
    }
}

// Three layers, each overwriting the one before: the diagonal, whole rows, single entries. POLICE
// toward EARTHCOM goes 0, 4, 0, while POLICE toward itself ends at 4 because the row covers the
// diagonal.
void build_role_relations() {
    for (int r = 0; r < ROLE_COUNT; ++r)
        for (int c = 0; c < ROLE_COUNT; ++c) role_relations[r][c] = r == c ? 2 : 0;
    const struct {
        Role row;
        uint8_t code;
    } whole_rows[] = {{ROLE_POLICE, 4},
                      {ROLE_RAIDER, 7},
                      {ROLE_PARAMEDIC, 3},
                      {ROLE_HACKER, 3},
                      {ROLE_TRADER, 3}};
    for (const auto& w : whole_rows)
        for (int c = 0; c < ROLE_COUNT; ++c) role_relations[w.row][c] = w.code;
    for (const RoleEntry& e : ROLE_ENTRIES) role_relations[e.row][e.column] = e.code;
}

void build_class_engagement() {
    std::memset(class_engagement, 0, sizeof class_engagement);
    for (const EngagementRow& e : ENGAGEMENT)
        for (int i = 0; i < e.count; ++i) class_engagement[e.row][e.columns[i]] = 1;
}

// A random race among 1 to 12 that passes the test; candidates in
// ascending order.
template <class Test>
int32_t pick_race_where(Test test) {
    // Twelve places match the twelve races tested, so the list cannot overflow. The test gets the
    // candidate's view of TERRAN first, then TERRAN's view of the candidate.
    int32_t candidates[12];
    int32_t count = 0;
    for (int32_t r = 1; r <= 12; ++r)
        if (test(race_relations[r][RACE_TERRAN], race_relations[RACE_TERRAN][r]))
            candidates[count++] = r;
    // Nothing qualifies (the spread can leave no neutral race): any race.
    if (count == 0) return game_rand() % 12 + 1;
    return candidates[game_rand() % count];
}

}  // namespace

// A second call starts again from the fixed entries, so spreads do not pile up, but it takes new
// draws from the generator.
void alliance_init() {
    for (int i = 0; i < RACE_COUNT; ++i) race_names[i] = RACE_TEXT[i];
    for (int i = 0; i < ROLE_COUNT; ++i) role_names[i] = ROLE_TEXT[i];
    std::memcpy(role_skill, ROLE_SKILL, sizeof role_skill);
    build_race_relations();
    build_role_relations();
    build_class_engagement();
}

uint8_t race_relation(int32_t regarding, int32_t regarded) {
    if (regarding < 0 || regarding >= RACE_COUNT || regarded < 0 || regarded >= RACE_COUNT)
        return 100;
    return race_relations[regarding][regarded];
}

uint8_t role_relation(int32_t regarding, int32_t regarded) {
    if (regarding < 0 || regarding >= ROLE_COUNT || regarded < 0 || regarded >= ROLE_COUNT)
        return 0;
    return role_relations[regarding][regarded];
}

// Role and race must both agree. Two MILITARY objects (code 1) of one race score 200 and are
// friends, while a TERRAN and a GAMMULAN score 0 and are not.
int32_t alliance_is_friendly(const WorldObject* a, const WorldObject* b) {
    uint8_t code = role_relation(a->role, b->role);
    return code >= 1 && code <= 4 && race_relation(a->race, b->race) >= 166 ? 1 : 0;
}

// A RAIDER regards MILITARY with code 7 and is hostile whatever the races, but MILITARY regards
// RAIDER with code 0, so the swapped call returns 0.
int32_t alliance_is_hostile(const WorldObject* a, const WorldObject* b) {
    uint8_t code = role_relation(a->role, b->role);
    if (code == 1) return race_relation(a->race, b->race) < 66 ? 1 : 0;
    return code >= 5 && code <= 10 ? 1 : 0;
}

int32_t class_engages(int32_t class_a, int32_t class_b) {
    if (class_a < 0 || class_a >= TYPE_CLASS_COUNT || class_b < 0 || class_b >= TYPE_CLASS_COUNT)
        return 0;
    return class_engagement[class_a][class_b];
}

// Code 0 is also RACE_MULTINATIONAL's number, so that race cannot be requested here: 0 draws from
// 1 to 12. Codes 15 to 18 lie above the last race number, 13, and clash with none.
int32_t race_pick(int32_t code) {
    switch (code) {
        case 0:
        case 18:
            return game_rand() % 12 + 1;
        case 15:
            // One friendly side is enough. TERRAN itself, at 200, is among the candidates.
            return pick_race_where(
                [](int toward, int from) { return toward >= 166 || from >= 166; });
        case 16:
            // Neutral needs both views in the middle range, so a race that is friendly or hostile
            // on one side is left out.
            return pick_race_where([](int toward, int from) {
                return toward >= 66 && toward <= 165 && from >= 66 && from <= 165;
            });
        case 17:
            return pick_race_where([](int toward, int from) { return toward < 66 || from < 66; });
        default:
            return code;
    }
}

// The drawing codes begin where the role numbers 0 to 19 end, so a plain role always passes
// through unchanged.
int32_t role_pick(int32_t code) {
    switch (code) {
        case 20:
            return CIVIL_ROLES[game_rand() % 11];
        case 21:
            return ARMED_ROLES[game_rand() % 8];
        case 22:
            return game_rand() % 20;
        default:
            return code;
    }
}

// An unknown role gets 1, the lowest value in the table.
int32_t role_default_skill(int32_t role) {
    if (role < 0 || role >= ROLE_COUNT) return 1;
    return role_skill[role];
}

// The byte must stay signed: a negative value hands over to the role, while 0 is a real skill and
// blocks that fallback.
int32_t object_skill(const WorldObject* object) {
    int8_t own = dynamic_skill(object);
    return own >= 0 ? own : role_default_skill(object->role);
}
