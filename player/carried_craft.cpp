/*
 * Sets up the records of the carried craft and turns their state and mission numbers into text and
 * yes/no answers. The init functions number the components so that component_of_slot can find a
 * craft's component again from its slot alone. An interceptor's mission picks a row of the loadout
 * table, which is either copied over the whole rack or used to fill its gaps. The name lookups
 * return "UNKNOWN" for a number outside their tables, so a bad record still gives printable text.
 */
#include "player/carried_craft.h"

// States 13 and 14 show the same words as 3 and 10, so a name can't be turned back into a state.
const char* const craft_status_names[15] = {
    "NOT SCHEDULED", "OPERATIONAL", "DAMAGED",  "DESTROYED",   "UNDER REPAIR",
    "SUSPENDED",     "READY",       "READYING", "ENGINEERING", "OFFLINE",
    "DEPLOYED",      "AUTO",        "MANUAL",   "DESTROYED",   "DEPLOYED",
};

// The row is the mission 0..9, the column the weapon place in InterceptorRecord.
const int16_t interceptor_loadouts[10][10] = {
    {259, 259, 258, 258, 266, 266, 267, 267, 264, 264},
    {270, 270, 270, 270, 272, 272, 272, 272, 273, 273},
    {277, 277, 277, 277, 269, 269, 257, 257, 262, 262},
    {270, 270, 277, 277, 273, 273, 268, 268, 261, 261},
    {272, 272, 276, 276, 276, 276, 257, 257, 263, 263},
    {262, 262, 262, 262, 259, 259, 259, 259, 265, 265},
    {264, 264, 264, 265, 265, 265, 263, 263, 262, 262},
    {277, 277, 271, 271, 272, 272, 273, 273, 270, 270},
    {259, 259, 259, 262, 262, 262, 268, 268, 267, 267},
    {277, 277, 272, 272, 259, 259, 258, 258, 264, 264},
};

const char* craft_status_name(int32_t state) {
    if (state == CRAFT_AT_BASE) return "AT BASE";
    return state >= 0 && state < 15 ? craft_status_names[state] : "UNKNOWN";
}

// Slots run on from craft to craft while types repeat: component 5 of interceptor 2 gets slot 53 +
// 32 + 5 = 90 and type 58. The base 53 and the step 16 must agree with component_of_slot.
void interceptor_init(InterceptorRecord* rec, int16_t n) {
    rec->number = n;
    for (int k = 0; k < INTERCEPTOR_COMPONENTS; ++k)
        component_init(&rec->components[k], static_cast<int16_t>(53 + 16 * n + k),
                       static_cast<int16_t>(53 + k));
    for (int16_t& w : rec->weapons) w = EMPTY_WEAPON_SLOT;
    rec->state = CRAFT_READY;
    rec->mission = MISSION_UNASSIGNED;
    rec->reactor_power = 100;
    rec->mode = CRAFT_AUTO;
    rec->rearm_mode = CRAFT_AUTO;
    rec->reserved_852 = 0;
}

// The number is stored even when it is out of range, but then the weapons stay as they are, so
// setting MISSION_UNASSIGNED keeps the rack.
void interceptor_set_mission(InterceptorRecord* rec, int16_t mission) {
    rec->mission = mission;
    if (mission < 0 || mission > 9) return;
    for (int i = 0; i < 10; ++i) rec->weapons[i] = interceptor_loadouts[mission][i];
}

// Only empty places are filled: with mission 1 and place 4 empty, that place gets 272 and the
// other nine stay.
void interceptor_fill_loadout(InterceptorRecord* rec) {
    if (rec->mission < 0 || rec->mission > 9) return;
    for (int i = 0; i < 10; ++i)
        if (rec->weapons[i] == EMPTY_WEAPON_SLOT)
            rec->weapons[i] = interceptor_loadouts[rec->mission][i];
}

void shuttle_init(ShuttleRecord* rec, int16_t n) {
    rec->number = n;
    for (int k = 0; k < SHUTTLE_COMPONENTS; ++k)
        component_init(&rec->components[k], static_cast<int16_t>(117 + 12 * n + k),
                       static_cast<int16_t>(69 + k));
    rec->state = CRAFT_READY;
    rec->condition = 100;
    rec->reactor_power = 100;
    for (int16_t& c : rec->cargo) c = 0;
    rec->mission_action = 0;
    rec->carried_drone = NO_CARRIED_CRAFT;
}

void atv_init(AtvRecord* rec, int16_t n) {
    rec->number = n;
    for (int k = 0; k < ATV_COMPONENTS; ++k)
        component_init(&rec->components[k], static_cast<int16_t>(165 + 14 * n + k),
                       static_cast<int16_t>(81 + k));
    rec->state = CRAFT_READY;
    rec->condition = 100;
    rec->reactor_power = 100;
    for (int16_t& c : rec->cargo) c = 0;
    rec->order_code = 0;
    rec->place = 1;
}

// The kind 9999 marks an ore entry as unused, so kinds and amounts are reset together.
void drone_reset(MiningDroneRecord* rec) {
    rec->state = CRAFT_READY;
    rec->condition = 100;
    rec->mining_start = rec->mining_end = 0;
    for (int16_t& k : rec->ore_kinds) k = 9999;
    for (int16_t& a : rec->ore_amounts) a = 0;
    rec->place = 0;
}

const char* interceptor_mission_name(int32_t mission) {
    static const char* const names[10] = {"STRIKE", "INTERCEPT", "PATROL",   "S.A.D.",    "ESCORT",
                                          "C.A.P.", "S.E.A.D.",  "XC SPACE", "XC PLANET", "XC ALL"};
    if (mission >= 0 && mission <= 9) return names[mission];
    return mission == MISSION_UNASSIGNED ? "UNASSIGNED" : "UNKNOWN";
}

const char* shuttle_mission_name(int32_t action) {
    static const char* const names[9] = {"NONE",          "DEPLOY TEAM",   "EXTRACT TEAM",
                                         "DEPLOY DRONE",  "EXTRACT DRONE", "DEPLOY CARGO",
                                         "EXTRACT CARGO", "DEPLOY ATV",    "EXTRACT ATV"};
    return action >= 0 && action <= 8 ? names[action] : "UNKNOWN";
}

// An offline interceptor (9) still counts as available here, unlike a shuttle in
// shuttle_is_available.
bool interceptor_is_available(const InterceptorRecord* r) {
    const int16_t s = r->state;
    return s != 3 && s != 10 && s != 13 && s != 14 && s != 15;
}
bool interceptor_exists(const InterceptorRecord* r) {
    return r->state != 3 && r->state != 13;
}
// A deployed shuttle passes this test but fails shuttle_is_available, which also rules out states
// 10, 14 and 15.
bool shuttle_is_operable(const ShuttleRecord* r) {
    return r->state != 3 && r->state != 9;
}
bool shuttle_is_available(const ShuttleRecord* r) {
    const int16_t s = r->state;
    return s != 3 && s != 9 && s != 10 && s != 14 && s != 15;
}
