/*
 * Answers what a craft's slots and pods hold and whether it has the power to act, reading the
 * player record rather than the flying craft for weapons. Pod questions go through pod_slot to a
 * slot number and then to the array for that kind of craft. Most functions only read, but
 * craft_hardpoint_release changes the stored weapons, and craft_power_available, and so
 * craft_jump_range, can raise a capital ship's power allocation.
 */
#include "world/loadout.h"

#include <iterator>

#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/player_tick.h"
#include "player/ship_power.h"

namespace {

constexpr int32_t MOUNT_SLOTS = 20;
// One past the last launcher slot; a launcher's own index is the slot less MOUNT_SLOTS, so slot 23
// is launcher 3.
constexpr int32_t LAUNCHER_SLOTS_END = 30;
constexpr int32_t CRAFT_SLOTS = 10;
constexpr uint8_t NO_SLOT_FROM = 128;
constexpr int32_t LAUNCH_WEAPON = 4;
constexpr int32_t LAUNCH_MISSILE = 8;
constexpr int32_t JUMP_CONSUMER = 7;
constexpr int32_t JUMP_UNITS = 5;

// The carried-craft record's weapons of an interceptor or ATV, else null.
int16_t* record_weapons(const CraftRecord* craft) {
    // Returns a pointer into the player record itself, so a write through it changes what the
    // craft carries. The index is checked against the craft's kind, so a mismatch gives null
    // instead of another craft's weapons.
    if (!gamer || !craft) return nullptr;
    const int16_t i = craft->craft_index;
    if (craft->is_interceptor && i >= CRAFT_IC1 && i < CRAFT_SC1)
        return gamer->interceptors[i - CRAFT_IC1].weapons;
    if (craft->is_atv && i >= CRAFT_ATV1 && i < CRAFT_SPARE)
        return gamer->atvs[i - CRAFT_ATV1].weapons;
    return nullptr;
}

// The slot a pod names, or -1.
int32_t pod_slot(const CraftRecord* craft, int32_t pod) {
    if (pod < 0 || pod >= craft_pod_count(craft)) return -1;
    const uint8_t slot = craft->pods[pod].slot;
    return slot >= NO_SLOT_FROM ? -1 : slot;
}

// Takes the array by reference so that its length is known. The division drops the fraction: 100
// and 99 average 99.
template <class C>
int32_t average_integrity(const C& components) {
    int32_t sum = 0;
    for (const auto& c : components) sum += c.integrity;
    return sum / int32_t(std::size(components));
}

}  // namespace

int32_t craft_slot_lookup(const CraftRecord* craft, int32_t slot) {
    if (!craft || !gamer || slot < 0) return -1;
    if (craft->is_capital_ship) {
        if (slot < MOUNT_SLOTS) return gamer->weapon_mounts[slot];
        if (slot < LAUNCHER_SLOTS_END) return gamer->missile_launchers[slot - MOUNT_SLOTS];
        return -1;
    }
    const int16_t* weapons = record_weapons(craft);
    if (!weapons || slot >= CRAFT_SLOTS) return -1;
    return weapons[slot];
}

int32_t craft_slot_weapon(const CraftRecord* craft, int32_t slot) {
    const int32_t item = craft_slot_lookup(craft, slot);
    // Turns the -1 of a missing slot into ITEM_NONE, so callers have one value to test for nothing
    // there.
    return item == -1 ? ITEM_NONE : item;
}

int32_t craft_hardpoint_weapon(const CraftRecord* craft, int32_t pod) {
    const int32_t slot = pod_slot(craft, pod);
    return slot < 0 ? ITEM_NONE : craft_slot_weapon(craft, slot);
}

void craft_hardpoint_release(CraftRecord* craft, int32_t pod) {
    const int32_t slot = pod_slot(craft, pod);
    if (slot < 0 || !gamer) return;
    if (craft->is_capital_ship) {
        if (slot < MOUNT_SLOTS)
            weapon_mount_reload(gamer, slot);
        else if (slot < LAUNCHER_SLOTS_END)
            launcher_reload(gamer, slot - MOUNT_SLOTS);
        return;
    }
    int16_t* weapons = record_weapons(craft);
    // Only the slot is emptied; unlike the capital ship's mounts, nothing is reloaded here.
    if (weapons && slot < CRAFT_SLOTS) weapons[slot] = ITEM_NONE;
}

int32_t craft_hardpoint_launch_kind(const CraftRecord* craft, int32_t pod) {
    const int32_t slot = pod_slot(craft, pod);
    if (slot < 0) return 0;
    if (craft->is_capital_ship) {
        if (slot < MOUNT_SLOTS) return LAUNCH_WEAPON;
        return slot < LAUNCHER_SLOTS_END ? LAUNCH_MISSILE : 0;
    }
    return (craft->is_interceptor || craft->is_atv) && slot < CRAFT_SLOTS ? LAUNCH_WEAPON : 0;
}

// A shuttle has no weapon slots and counts as empty, while a null or unknown kind of craft answers
// 0. An interceptor or ATV without a matching record also counts as empty, since each lookup gives
// ITEM_NONE.
int32_t craft_weapons_empty(const CraftRecord* craft) {
    if (!craft) return 0;
    int32_t slots = 0;
    if (craft->is_capital_ship)
        slots = MOUNT_SLOTS;
    else if (craft->is_interceptor || craft->is_atv)
        slots = CRAFT_SLOTS;
    else if (craft->is_shuttle)
        return 1;
    else
        return 0;
    for (int32_t s = 0; s < slots; ++s)
        if (craft_slot_weapon(craft, s) != ITEM_NONE) return 0;
    return 1;
}

int32_t craft_power_available(CraftRecord* craft, int32_t consumer, int32_t units) {
    if (!craft) return 0;
    if (!craft->is_capital_ship) {
        if (craft->drive_running) return 1;
        // With the drive off, the consumer's number itself scales the need: consumer 7 with 5
        // units needs more than 35, so a reserve of 180000 gives 36 and passes, while 175000 gives
        // 35 and fails.
        return int64_t(consumer) * units < craft->energy_reserve / 5000 ? 1 : 0;
    }
    if (craft->reactor_online == 0 || !gamer) return 0;
    // A consumer without an allocation word can have nothing.
    if (consumer < 0 || consumer >= POWER_CONSUMERS) return 0;
    // Only the shortfall is drawn: 5 units against an allocation of 3 need 2 more. If the ship
    // cannot supply all of it, the allocation is left as it was.
    const int32_t need = units - gamer->power_allocation[consumer];
    if (need <= 0) return 1;
    if (power_available(gamer) < need) return 0;
    power_adjust(gamer, consumer, need);
    return 1;
}

int32_t craft_average_system_condition(int32_t index) {
    if (!gamer) return 0;
    if (index == CRAFT_CAPITAL_SHIP) return average_integrity(gamer->components);
    if (index >= CRAFT_IC1 && index < CRAFT_SC1)
        return average_integrity(gamer->interceptors[index - CRAFT_IC1].components);
    if (index >= CRAFT_SC1 && index < CRAFT_ATV1)
        return average_integrity(gamer->shuttles[index - CRAFT_SC1].components);
    if (index >= CRAFT_ATV1 && index < CRAFT_SPARE)
        return average_integrity(gamer->atvs[index - CRAFT_ATV1].components);
    return 0;
}

int32_t craft_jump_range(CraftRecord* craft) {
    // Must come first, because it also turns away a null craft before the fields below are read.
    if (!craft_power_available(craft, JUMP_CONSUMER, JUMP_UNITS)) return 0;
    if (craft->gun_power == 0) return 0;
    // A gun_power of 25 gives 75000. The jump is all or nothing: if second_reserve is below the
    // full range, or gun_charge is not 0, the answer is 0 and not a shorter range.
    const int32_t range = craft->gun_power * 30000 / 10;
    return range <= craft->second_reserve && craft->gun_charge == 0 ? range : 0;
}
