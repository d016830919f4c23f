/*
 * Turns destroyed and delivered objects into changes of the gamer's experience. A destroyed object
 * is first checked against a few special names and a role, then its side picks a column and its
 * type class a row of a points table; a delivered one uses a smaller table of its own. Both paths
 * end in score_add. The capital ship's craft record is the reference throughout: alliances are
 * judged against it, and its region list says which regions are protected.
 */
#include "player/score.h"

#include "player/craft_table.h"
#include "player/player_record.h"
#include "world/alliance.h"
#include "world/dynobject.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/world_data.h"

namespace {

constexpr int32_t NONE = 0;  // a blank cell: no change

// The values index DestroyRow::points, so their order must match the table's columns. points_for
// also relies on the two friendly columns coming last.
enum Column { GAMMULAN_COL, INSURGENT_COL, HOSTILE_COL, FRIENDLY_BY_US, FRIENDLY_PROTECTED };

struct DestroyRow {
    int16_t first, last;  // CLASS range
    int32_t points[5];
};

// clang-format off
constexpr DestroyRow destroy_points[] = {
    {3, 3,   {10, 10, 10, -10, -10}},
    {4, 8,   {NONE, NONE, NONE, -50, -50}},
    {9, 9,   {10, 20, 15, -50, -50}},
    {10, 10, {NONE, NONE, NONE, -50, -50}},
    {11, 11, {15, 15, 15, -15, -15}},
    {12, 12, {NONE, NONE, NONE, -50, -50}},
    {13, 13, {5, 5, 5, -5, -5}},
    {14, 14, {25, 25, 25, -25, -25}},
    {15, 15, {75, 100, 75, -50, -100}},
    {16, 16, {NONE, NONE, NONE, -50, -50}},
    {17, 17, {75, 75, 75, -75, -75}},
    {18, 19, {10, 10, 10, -10, -10}},
    {20, 20, {NONE, NONE, NONE, -50, -50}},
    {21, 21, {20, 10, 10, -75, -20}},
    {22, 22, {25, 15, 10, -50, -25}},
    {23, 23, {75, 35, 40, -75, -75}},
    {24, 24, {350, 175, 100, -250, -150}},
    {25, 25, {500, 750, 250, -3500, -750}},
    {26, 26, {2500, 2000, 1000, -5000, -1500}},
};

// GAMMULAN, INSURGENT, hostile, disabled; classes 21 to 24.
constexpr int32_t deliver_points[4][4] = {
    {50, 20, 15, 15},
    {35, 25, 20, 25},
    {100, 65, 55, 60},
    {500, 350, 250, 135},
};
// clang-format on

constexpr int16_t DISABLED_CONDITION = 15;

// Both ends of a row's range count, and the first matching row decides. Class 22 in HOSTILE_COL
// gives 10; class 30 has no row and gives -50 in a friendly column, 0 in the others.
int32_t points_for(int32_t type_class, Column column) {
    for (const DestroyRow& row : destroy_points)
        if (type_class >= row.first && type_class <= row.last) return row.points[column];
    // Classes outside the table: blank for the first three columns.
    return column >= FRIENDLY_BY_US ? -50 : NONE;
}

// The -1 for an object with no dynamic part or no type lies outside every table row, so such a
// loss can still cost the friendly 50 points.
int32_t class_of(const DynObject* d) {
    return d && d->type ? d->type->type_class : -1;
}

// Without a gamer the points are dropped. The sum is formed in 64 bits before it is stored.
void score_add(int32_t points) {
    if (gamer && points != 0)
        gamer->experience = static_cast<int32_t>(int64_t(gamer->experience) + points);
}

// An object that is in no region counts as unprotected.
bool in_protected_region(const WorldObject* v) {
    return v->region && region_is_protected(v->region->index, &craft_table[CRAFT_CAPITAL_SHIP]);
}

}  // namespace

int32_t region_is_protected(int32_t region_index, const CraftRecord* craft) {
    if (!craft || !craft->region_list) return 0;
    for (int16_t i = 0; i < craft->region_list_count; ++i)
        if (craft->region_list[i] == region_index) return 1;
    return 0;
}

void score_object_destroyed(WorldObject* victim, WorldObject* killer) {
    if (!victim) return;
    const DynObject* v = as_dynamic(victim);
    const WorldObject* ship = &craft_table[CRAFT_CAPITAL_SHIP];
    const bool by_us = killer && killer == commanded_craft;
    const bool is_protected = in_protected_region(victim);
    const char* name = object_display_name(victim);

    // These special cases return at once, so no table points are added on top. The first and third
    // apply whoever the killer is, the second only to the commanded craft.
    if (is_protected && names_equal(name, "RUZORIHQ")) return score_add(-100000);
    if (by_us && names_equal(name, "GAMMULA")) return score_add(150000);
    if (is_protected && victim->role == ROLE_DIPLOMAT) return score_add(-500);

    const int32_t type_class = class_of(v);
    // The first matching side wins, so race and role outrank alliance: a hostile insurgent of
    // class 15 brings 100 from INSURGENT_COL, not 75 from HOSTILE_COL.
    if (by_us) {
        Column column;
        bool chosen = true;
        if (victim->race == RACE_GAMMULAN)
            column = GAMMULAN_COL;
        else if (victim->role == ROLE_INSURGENT)
            column = INSURGENT_COL;
        else if (alliance_is_hostile(victim, ship))
            column = HOSTILE_COL;
        else if (alliance_is_friendly(victim, ship))
            column = FRIENDLY_BY_US;
        else
            chosen = false;
        // A chosen column decides, a blank cell included.
        if (chosen) return score_add(points_for(type_class, column));
    }
    // Covers losses to other killers or to none. A friendly class 24 object lost this way in a
    // protected region costs 150, against 250 when the commanded craft destroys it.
    if (is_protected && alliance_is_friendly(victim, ship))
        score_add(points_for(type_class, FRIENDLY_PROTECTED));
}

void score_object_delivered(WorldObject* object) {
    const DynObject* o = as_dynamic(object);
    if (!o) return;
    const int32_t type_class = class_of(o);
    // Also guards the table index below: class 21 is row 0 and class 24 row 3.
    if (type_class < 21 || type_class > 24) return;
    const int32_t* row = deliver_points[type_class - 21];
    const WorldObject* ship = &craft_table[CRAFT_CAPITAL_SHIP];
    // The disabled column comes last, so a hostile object is paid as hostile even when disabled. A
    // class 24 object of no listed side brings 135 at condition 15 and nothing at 16.
    if (o->race == RACE_GAMMULAN)
        score_add(row[0]);
    else if (o->role == ROLE_INSURGENT)
        score_add(row[1]);
    else if (alliance_is_hostile(o, ship))
        score_add(row[2]);
    else if (o->condition <= DISABLED_CONDITION)
        score_add(row[3]);
}
