/*
 * Keeps the health of components and runs their repair, from damage through booking of stock to
 * the minute-by-minute rise of the integrity. component_damage lowers the integrity and raises the
 * counts of parts needed; system_schedule_repair pays for these from the player's stock and has
 * component_plan_repair set a target and a time. Engineers are then put on the slot, and
 * component_repair_tick moves the integrity along a straight line to the target. The slot number
 * ties it together: it finds the component and is also the duty code of the engineers working on
 * it.
 */
#include "player/component.h"

#include <iterator>

#include "core/random.h"
#include "core/satdiv.h"
#include "player/carried_craft.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/location.h"
#include "player/player_record.h"

// Indexed by component_colour: 0 for integrity 90 and up, 1 for 15 to 89, 2 below 15, 3 suspended
// or not scheduled, 4 under repair.
const int16_t component_colours[5] = {12, 11, 10, 5, 14};
// The upgrade level that a REPAIR_REFIT fits; it must be set before system_schedule_repair is
// called.
uint8_t refit_choice = 0;

namespace {

// As entry 0 of a part list, 999 means the unit can't be replaced whole, while 990 to 993 name an
// upgrade group whose item kind depends on the level fitted.
constexpr int16_t NOT_REPLACEABLE = 999;
constexpr int16_t UPGRADE_GROUP_FIRST = 990;
constexpr int16_t UPGRADE_GROUP_LAST = 993;

// In each of these tables the index is the upgrade level and the value is the item kind in stock.
const int16_t upgrade_990[] = {171, 185, 170, 242, 144, 251, 336};
const int16_t upgrade_991[] = {232, 133, 138, 194, 193};
const int16_t upgrade_992[] = {244, 245, 246, 247};
const int16_t upgrade_993[] = {231, 176, 177, 178, 332};
struct UpgradeTable {
    const int16_t* kinds;
    int32_t count;
};
// Indexed by group - 990, so the order must follow the group numbers.
const UpgradeTable upgrade_tables[4] = {
    {upgrade_990, static_cast<int32_t>(std::size(upgrade_990))},
    {upgrade_991, static_cast<int32_t>(std::size(upgrade_991))},
    {upgrade_992, static_cast<int32_t>(std::size(upgrade_992))},
    {upgrade_993, static_cast<int32_t>(std::size(upgrade_993))},
};

// Roster places, both ends included: 20 engineers.
constexpr int32_t SYSTEM_ENGINEER_FIRST = 17;
constexpr int32_t SYSTEM_ENGINEER_LAST = 36;
constexpr int32_t CHIEF_ENGINEER = 1;
constexpr int32_t ENGINEERING_COMPONENT = 31;

// The part list of a component's type, bounded to the 20 entries the record
// can count; a type outside SYSTEMS.IDX has none.
int32_t part_count(const ComponentStatus* comp) {
    const uint8_t* rec = system_record(comp->type);
    if (!rec) return 0;
    const int32_t n = system_type_part_count(rec);
    return n < 0 ? 0 : (n > COMPONENT_PARTS_MAX ? COMPONENT_PARTS_MAX : n);
}

int16_t part(const ComponentStatus* comp, int32_t i) {
    const uint8_t* rec = system_record(comp->type);
    return rec ? system_type_part(rec, i) : 0;
}

int32_t repair_factor(const ComponentStatus* comp) {
    const uint8_t* rec = system_record(comp->type);
    return rec ? system_type_repair_factor(rec) : 0;
}

// The most units of this kind that one part entry can need. component_damage sizes its pool for a
// weight of at most 5.
int32_t part_weight(int16_t kind) {
    if (kind >= 86 && kind <= 96) return 5;
    if (kind == 128 || kind == 139 || kind == 181 || kind == 186 || kind == 248) return 3;
    return 1;
}

// The sum is done in 32 bits and clamped before the cast, since 50 - 255 would not fit in an
// int8_t.
int8_t drop_to_zero(int8_t value, int32_t amount) {
    const int32_t v = value - amount;
    return static_cast<int8_t>(v < 0 ? 0 : v);
}

bool valid_kind(int32_t kind) {
    return kind >= 0 && kind < ITEM_KINDS;
}

// A negative count takes items out. A kind outside the table, such as the -1 of upgrade_unit_kind,
// is ignored.
void stock_add(PLAYER* player, int32_t kind, int32_t count) {
    if (valid_kind(kind)) player->stock[kind] = static_cast<int16_t>(player->stock[kind] + count);
}

// Engineering at 70 costs 30 extra minutes. Without the chief engineer on station a random 5 to 25
// more are added. It must follow component_plan_repair, whose minutes it extends.
void repair_overhead(PLAYER* player, ComponentStatus* comp) {
    component_add_repair_time(comp, 100 - player->components[ENGINEERING_COMPONENT].integrity);
    if (!crew_on_station(player, CHIEF_ENGINEER))
        component_add_repair_time(comp, 5 + (game_rand() * 21) / 32768);
}

}  // namespace

int32_t upgrade_unit_kind(int32_t group, int32_t level) {
    if (group < UPGRADE_GROUP_FIRST || group > UPGRADE_GROUP_LAST) return -1;
    const UpgradeTable& t = upgrade_tables[group - UPGRADE_GROUP_FIRST];
    return level >= 0 && level < t.count ? t.kinds[level] : -1;
}

const char* component_status_name(const ComponentStatus* comp) {
    // The component states are the first entries of the craft state names.
    return craft_status_name(comp->status);
}

const char* component_schedule_name(const ComponentStatus* comp) {
    if (comp->status == COMPONENT_UNDER_REPAIR) return "SCHEDULED";
    if (comp->status == COMPONENT_SUSPENDED) return "SUSPENDED";
    return "NOT SCHEDULED";
}

// The assignment resets the whole record, including the location and the power link, so those have
// to be set after this call.
void component_init(ComponentStatus* comp, int16_t slot, int16_t type) {
    *comp = ComponentStatus{};
    comp->slot = slot;
    comp->type = type;
    comp->status = COMPONENT_OPERATIONAL;
    comp->integrity = 100;
    comp->location_id = -1;
}

// The pointer and the id must change together; -1 stands for no location.
void component_set_location(ComponentStatus* comp, Location* location) {
    comp->location = location;
    comp->location_id = location ? location->id : -1;
}

void component_clear_location(ComponentStatus* comp) {
    comp->location = nullptr;
    comp->location_id = -1;
}

int16_t component_output(const ComponentStatus* comp) {
    if (component_is_destroyed(comp)) return 0;
    if (comp->power_link) return static_cast<int16_t>(comp->integrity * *comp->power_link);
    return comp->integrity;
}

// Integrity 14 is destroyed, 15 to 89 damaged, 90 and up operational. This overwrites any repair
// status, so component_damage skips it while a repair is scheduled or suspended.
void component_update_status(ComponentStatus* comp) {
    if (comp->integrity <= 14)
        comp->status = COMPONENT_DESTROYED;
    else if (comp->integrity >= 90)
        comp->status = COMPONENT_OPERATIONAL;
    else
        comp->status = COMPONENT_DAMAGED;
}

// The repair states are tested first because they take precedence over the integrity.
int16_t component_colour(const ComponentStatus* comp) {
    if (comp->status == COMPONENT_UNDER_REPAIR) return component_colours[4];
    if (comp->status == COMPONENT_SUSPENDED || comp->status == COMPONENT_NOT_SCHEDULED)
        return component_colours[3];
    if (comp->integrity < 15) return component_colours[2];
    if (comp->integrity < 90) return component_colours[1];
    return component_colours[0];
}

// Progress is measured from plan_start and not from run_base, which moves whenever time is added.
// From 40 to a target of 90, an integrity of 60 gives 20 * 100 / 50 = 40. The early return also
// prevents a division by zero.
int16_t component_repair_percent(const ComponentStatus* comp) {
    if (comp->status != COMPONENT_UNDER_REPAIR) return 0;
    if (comp->plan_start >= comp->repair_target) return 100;
    return static_cast<int16_t>((comp->integrity - comp->plan_start) * 100 /
                                (comp->repair_target - comp->plan_start));
}

void component_damage(ComponentStatus* comp, int32_t amount) {
    // A damage never raises the integrity: a negative amount (what a byte of
    // 128 or more used to turn into) does nothing.
    if (amount <= 0) return;
    // Beyond 150 every open part is needed anyway; the cap keeps the sums small.
    if (amount > 255) amount = 255;
    comp->integrity = drop_to_zero(comp->integrity, amount);
    // The whole plan sinks with the integrity, so the progress is kept. With plan_start 40,
    // integrity 60 and target 100, a damage of 20 gives 20, 40 and 80, still 33 percent.
    if (comp->status == COMPONENT_UNDER_REPAIR || comp->status == COMPONENT_SUSPENDED) {
        comp->repair_target = drop_to_zero(comp->repair_target, amount);
        comp->plan_start = drop_to_zero(comp->plan_start, amount);
        comp->run_base = drop_to_zero(comp->run_base, amount);
    } else {
        component_update_status(comp);
    }

    const int32_t count = part_count(comp);
    int32_t total_weight = 0, room = 0;
    // The pool lists a part's index once for each unit still open, so a part with more open units
    // is more likely to be drawn. Entry 0 is the unit as a whole and is left out.
    int16_t pool[COMPONENT_PARTS_MAX * 5];
    bool used[COMPONENT_PARTS_MAX * 5] = {};
    int32_t pool_size = 0;
    for (int32_t i = 1; i < count; ++i) {
        const int32_t w = part_weight(part(comp, i));
        const int32_t open = w - comp->parts_needed[i];
        total_weight += w;
        room += open;
        for (int32_t c = 0; c < open; ++c) pool[pool_size++] = static_cast<int16_t>(i);
    }
    if (room <= 0) return;
    // The share of open units that break grows with the damage: 10 open units and a damage of 20
    // give (200 + 140) / 150 = 2.
    int32_t n = (room * amount + 140) / 150;
    // A component with no part needed yet loses at least one, however small the damage.
    if (n == 0 && room == total_weight) n = 1;
    if (n > room) n = room;
    if (n <= 0) return;
    for (int32_t draw = 0; draw < n; ++draw) {
        int32_t k;
        // Draws again until it hits a unit not yet taken. This ends because n is never above room.
        do {
            k = (game_rand() * room) / 32768;
        } while (used[k]);
        used[k] = true;
        ++comp->parts_needed[pool[k]];
    }
    if (part(comp, 0) != NOT_REPLACEABLE) comp->parts_needed[0] = 1;
}

// Called with the number of units taken from stock and the number still missing. New minutes are
// added to those left, so a further booking extends a running plan.
void component_plan_repair(ComponentStatus* comp, int32_t taken, int32_t missing) {
    if (taken == 0) return;
    // After component_end_repair the target is 0, so a new plan starts from the present integrity.
    // A running plan keeps its higher target.
    if (comp->repair_target < comp->integrity) comp->repair_target = comp->integrity;
    const int32_t factor = repair_factor(comp);
    const int32_t target = comp->repair_target;
    int32_t minutes;
    if (missing == 0) {
        minutes = (100 - target) * factor * 60 / 100;
        comp->repair_target = 100;
    } else {
        // Only the share of parts found counts. With target 60, 3 taken, 1 missing and factor 10,
        // the gain is 40 * 3 / 4 = 30, the time 180 minutes and the new target 90.
        const int32_t gain = div_s32((100 - target) * taken, taken + missing);
        minutes = gain * factor * 60 / 100;
        comp->repair_target = static_cast<int8_t>(target + gain);
    }
    // Fitting a whole unit takes half the time of a repair from parts.
    if (comp->repair_method != REPAIR_FROM_PARTS) minutes /= 2;
    comp->plan_start = comp->integrity;
    comp->minutes_left = static_cast<int16_t>(comp->minutes_left + minutes);
    comp->run_minutes = comp->minutes_left;
    comp->run_base = comp->integrity;
}

// The run restarts from the present integrity with the new total. Otherwise the interpolation in
// component_repair_tick would make the integrity jump.
void component_add_repair_time(ComponentStatus* comp, int32_t minutes) {
    comp->minutes_left = static_cast<int16_t>(comp->minutes_left + minutes);
    comp->run_minutes = comp->minutes_left;
    comp->run_base = comp->integrity;
}

// Returns 1 when the repair is over or none was running, 0 while it goes on.
int32_t component_repair_tick(ComponentStatus* comp) {
    if (comp->minutes_left == 0) return 1;
    --comp->minutes_left;
    // From 40 to 100 in 120 minutes, 30 minutes gone give 40 + 60 * 30 / 120 = 55. If damage has
    // brought the target down to 0, the repair ends at once.
    if (comp->minutes_left != 0 && comp->repair_target > 0) {
        comp->integrity = static_cast<int8_t>(comp->run_base +
                                              div_s32((comp->repair_target - comp->run_base) *
                                                          (comp->run_minutes - comp->minutes_left),
                                                      comp->run_minutes));
        return 0;
    }
    // The target is copied before component_end_repair clears it. Setting it outright also removes
    // what the division rounded off.
    comp->integrity = comp->repair_target;
    component_update_status(comp);
    component_end_repair(comp);
    return 1;
}

void component_end_repair(ComponentStatus* comp) {
    comp->plan_start = comp->repair_target = comp->run_base = 0;
    comp->minutes_left = comp->run_minutes = 0;
    comp->repair_method = REPAIR_NONE;
}

// The ranges follow the init functions of the craft, four of each kind. Slot 90 gives 37 past 53,
// so interceptor 2, component 5.
ComponentStatus* component_of_slot(PLAYER* player, int32_t slot) {
    if (slot < 0) return nullptr;
    if (slot < 53) return &player->components[slot];
    if (slot < 117) return &player->interceptors[(slot - 53) / 16].components[(slot - 53) % 16];
    if (slot < 165) return &player->shuttles[(slot - 117) / 12].components[(slot - 117) % 12];
    if (slot < 221) return &player->atvs[(slot - 165) / 14].components[(slot - 165) % 14];
    return nullptr;
}

// Books the stock and the time for the method chosen in repair_method, but assigns no engineers;
// the component waits as not scheduled until system_change_engineers starts it.
int16_t system_schedule_repair(PLAYER* player, int32_t slot) {
    ComponentStatus* k = component_of_slot(player, slot);
    if (!k) return COMPONENT_NOT_SCHEDULED;
    const int32_t count = part_count(k);
    const int16_t unit = part(k, 0);
    switch (k->repair_method) {
        case REPAIR_FROM_PARTS: {
            int32_t taken = 0, missing = 0;
            for (int32_t i = 1; i < count; ++i) {
                const int32_t needed = k->parts_needed[i];
                if (needed <= 0) continue;
                const int16_t kind = part(k, i);
                const int32_t s = valid_kind(kind) ? player->stock[kind] : 0;
                int32_t take = needed;
                if (s < needed) {
                    // Takes what there is: needing 3 with 2 in stock takes 2 and leaves 1 in
                    // parts_needed for a later booking. A negative stock counts as none.
                    take = s < 0 ? 0 : s;
                    missing += needed - take;
                }
                stock_add(player, kind, -take);
                k->parts_needed[i] = static_cast<uint8_t>(needed - take);
                taken += take;
            }
            if (missing == 0) k->parts_needed[0] = 0;
            component_plan_repair(k, taken, missing);
            // Nothing taken means no plan was made, so no overhead time is added either.
            if (taken > 0) repair_overhead(player, k);
            break;
        }
        case REPAIR_REPLACE_UNIT: {
            // An upgrade group's unit is the kind its own table gives for the
            // level fitted, so the stock that pays for it is the right one.
            const int32_t u =
                unit < UPGRADE_GROUP_FIRST
                    ? unit
                    : upgrade_unit_kind(unit,
                                        unit <= UPGRADE_GROUP_LAST
                                            ? player->upgrade_levels[unit - UPGRADE_GROUP_FIRST]
                                            : -1);
            // The stock is charged before the loop below clears parts_needed[0]; a unit that isn't
            // needed costs nothing.
            stock_add(player, u, -k->parts_needed[0]);
            for (uint8_t& p : k->parts_needed) p = 0;
            // One taken and none missing plans a full repair to 100.
            component_plan_repair(k, 1, 0);
            repair_overhead(player, k);
            break;
        }
        case REPAIR_REFIT: {
            if (unit < UPGRADE_GROUP_FIRST || unit > UPGRADE_GROUP_LAST) break;
            uint8_t& level = player->upgrade_levels[unit - UPGRADE_GROUP_FIRST];
            const int32_t new_kind = upgrade_unit_kind(unit, refit_choice);
            if (new_kind < 0) break;  // no such level: nothing is booked
            // The unit coming out goes back to stock if it is intact. This must happen before
            // level is overwritten, because the old level tells its kind.
            if (component_is_intact(k)) stock_add(player, upgrade_unit_kind(unit, level), 1);
            stock_add(player, new_kind, -1);
            level = refit_choice;
            for (uint8_t& p : k->parts_needed) p = 0;
            // Fitting a new level always leaves work to do: the integrity starts at 50 or less,
            // and the plan made next takes its start from it.
            if (k->integrity > 50) k->integrity = 50;
            component_plan_repair(k, 1, 0);
            repair_overhead(player, k);
            break;
        }
        default:
            break;
    }
    // A booking made during a running or suspended repair leaves that status as it is.
    if (k->status != COMPONENT_UNDER_REPAIR && k->status != COMPONENT_SUSPENDED)
        k->status = COMPONENT_NOT_SCHEDULED;
    return k->status;
}

int32_t crew_count_available_engineers(PLAYER* player) {
    int32_t n = 0;
    for (int32_t p = SYSTEM_ENGINEER_FIRST; p <= SYSTEM_ENGINEER_LAST; ++p) {
        CrewMember* m = crew_member(player, p);
        if (m && crew_is_available(m)) ++n;
    }
    return n;
}

int32_t crew_count_on_duty(PLAYER* player, int32_t code) {
    int32_t n = 0;
    for (int32_t p = SYSTEM_ENGINEER_FIRST; p <= SYSTEM_ENGINEER_LAST; ++p) {
        CrewMember* m = crew_member(player, p);
        if (m && m->duty == code) ++n;
    }
    return n;
}

// Engineers are called up from the lowest roster place and released from the highest. If too few
// are available, it assigns those it finds.
void system_set_engineers(PLAYER* player, int32_t slot, int32_t n) {
    int32_t on = crew_count_on_duty(player, slot);
    bool changed = false;
    if (n > on) {
        for (int32_t p = SYSTEM_ENGINEER_FIRST; p <= SYSTEM_ENGINEER_LAST && on < n; ++p) {
            CrewMember* m = crew_member(player, p);
            if (m && crew_is_available(m)) {
                m->set_duty(static_cast<int16_t>(slot));
                ++on;
                changed = true;
            }
        }
    } else if (n < on) {
        for (int32_t p = SYSTEM_ENGINEER_LAST; p >= SYSTEM_ENGINEER_FIRST && on > n; --p) {
            CrewMember* m = crew_member(player, p);
            if (m && m->duty == slot) {
                m->set_duty(DUTY_NONE);
                --on;
                changed = true;
            }
        }
    }
    // The time is stamped only when someone was really assigned or released, so a call that
    // changes nothing keeps the earlier stamp.
    if (changed)
        if (ComponentStatus* c = component_of_slot(player, slot))
            component_set_engineers_since(c, player->clock);
}

// Setting the number to 0 suspends the repair, and a number above 0 puts it under way.
void system_change_engineers(PLAYER* player, int32_t slot, int32_t delta) {
    int32_t n = delta + crew_count_on_duty(player, slot);
    if (n < 0) n = 0;  // there is no fewer than nobody
    system_set_engineers(player, slot, n);
    if (ComponentStatus* c = component_of_slot(player, slot))
        c->status = n == 0 ? COMPONENT_SUSPENDED : COMPONENT_UNDER_REPAIR;
}

// The minutes left are shared among the engineers: 120 minutes and 4 engineers give the clock plus
// 30. It returns 0 when nobody works on the slot or the slot doesn't exist.
int32_t repair_completion_time(PLAYER* player, int32_t slot) {
    const int32_t engineers = crew_count_on_duty(player, slot);
    const ComponentStatus* c = component_of_slot(player, slot);
    if (engineers == 0 || !c) return 0;
    return player->clock + c->minutes_left / engineers;
}
