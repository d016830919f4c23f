// Launching and reprogramming the capital ship's probes, the reports of a
// watching probe, region coverage and the reset from the launchers.
#include "flight/crew_messages.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/player_tick.h"
#include "player/probe_slot.h"
#include "world/dynobject.h"
#include "world/loadout.h"
#include "world/manoeuvre.h"
#include "world/object_names.h"
#include "world/region.h"
#include "world/weapons.h"

namespace {

// Value of probe_launcher_state that makes probe_slots_reset leave a slot alone.
constexpr int32_t LAUNCHER_FIRED = 10;
constexpr int32_t COMMS_CONSUMER = 5;
constexpr uint8_t LAUNCHER_KIND_PROBES = 2;

CraftRecord& ship() {
    return craft_table[CRAFT_CAPITAL_SHIP];
}

// A probe counts only in one of the two scanning states, so a slot that is merely PROBE_READY
// fails. The null test must come before the region is read through the pointer.
bool watching(const ProbeSlot& s, const Region* region) {
    return (s.state == PROBE_NAVSCAN || s.state == PROBE_ORBSCAN) && s.silenced == 0 && s.probe &&
           s.probe->region == region;
}

void post(int32_t speaker, const char* text, const char* voice, int32_t duration, int32_t kind) {
    crew_message_post(speaker, text, voice, nullptr, duration, 15, kind);
}

}  // namespace

// One command does two jobs: an empty slot is launched first, then the same call goes on to give
// the probe its target. On a slot whose probe is already in flight only the second part runs.
void probe_launch() {
    CraftRecord& w = ship();
    if (commanded_craft != &w || !w.is_capital_ship || w.nid_page != LAUNCHER_KIND_PROBES)
        return;
    // The launcher number wraps at both ends.
    if (w.nid_item < 0) w.nid_item = 9;
    if (w.nid_item > 9) w.nid_item = 0;
    const int32_t number = w.nid_item;
    ProbeSlot& s = w.probes[number];
    if (!s.probe) {
        if (!craft_power_available(&w, COMMS_CONSUMER, 2)) {
            post(4, "INSUFFICIENT POWER FOR LAUNCH", nullptr, 1000, 4);
            post(4, "COMMUNICATIONS NEEDS MORE POWER", nullptr, 1000, 4);
            return;
        }
        const int32_t kind = gamer ? gamer->probe_launchers[number] : PROBE_KIND_NONE;
        const int32_t type = weapon_slot_of_class(kind);
        // With no PLAYER the kind is 9999. The results 0, 9998 and 9999 are taken as nothing to
        // launch, and the command ends with the slot unchanged.
        if (type == 0 || type == 9998 || type == 9999) return;
        WorldObject* p = dynamic_launch(w.region, LAUNCH_MISSILE, 0, nullptr, &w, type, nullptr);
        if (!p) return;
        // The slot's kind is not set here; it stays as probe_slots_reset filled it, and
        // probe_region_coverage relies on it.
        s.probe = p;
        s.state = PROBE_NAVSCAN;
        s.launcher = number;
        s.silenced = 0;
        s.launch_time = gamer ? gamer->clock : 0;
        s.jumps_made = 0;
        // With the target cleared, the comparison below sees a selected object as new, so a fresh
        // probe is programmed in the same call.
        if (DynObject* d = as_dynamic(p)) d->target = nullptr;
        if (gamer) probe_launcher_fired(gamer, number);
        post(4, "PROBE HAS BEEN LAUNCHED", "SBV82JNO.WAV", 500, 0);
    }
    DynObject* probe = as_dynamic(s.probe);
    if (!probe) return;
    if (w.selected && w.selected != probe->target) {
        probe->target = probe->escorted = w.selected;
        probe->orders = ORDERS_JUMP;
        probe->manoeuvre = MANOEUVRE_COLLIDE;
        post(4, "PROBE HAS BEEN REPROGRAMMED", "SBV82LNO.WAV", 500, 0);
    }
    // A probe without a target is halted and loses its escort and orders, whether just launched or
    // not.
    if (!probe->target) {
        probe->escorted = nullptr;
        probe->orders = ORDERS_NONE;
        probe->manoeuvre = MANOEUVRE_HALT;
    }
}

void probe_region_report(int32_t kind, Region* region) {
    (void)kind;
    const CraftRecord& w = ship();
    if (w.active != 1 || !region) return;
    for (const ProbeSlot& s : w.probes) {
        if (!watching(s, region)) continue;
        post(0, report_text, nullptr, 500, 0);
        return;
    }
}

// A nonzero scratch is returned as it stands, so the sum starts from 0. One long-range and two
// short-range probes give 100 + 50 + 50 = 200. A sum of 0 is worked out again at the next call.
int32_t probe_region_coverage(Region* region) {
    if (!region) return 0;
    if (region->scratch != 0) return region->scratch;
    const CraftRecord& w = ship();
    if (w.active != 1) return 0;
    for (const ProbeSlot& s : w.probes) {
        if (!watching(s, region)) continue;
        if (s.kind == PROBE_KIND_LONG_RANGE) region->scratch += 100;
        if (s.kind == PROBE_KIND_MEDIUM_RANGE) region->scratch += 75;
        if (s.kind == PROBE_KIND_SHORT_RANGE) region->scratch += 50;
    }
    return region->scratch;
}

void probe_slots_reset() {
    if (!gamer || !commanded_craft) return;
    CraftRecord& w = ship();
    for (int32_t i = 0; i < PROBE_SLOT_COUNT; ++i) {
        // The slot of a fired launcher may still hold its probe in flight, and clearing it would
        // lose the pointer and the launch time.
        if (gamer->probe_launcher_state[i] == LAUNCHER_FIRED) continue;
        ProbeSlot& s = w.probes[i];
        probe_slot_clear(&s);
        s.kind = gamer->probe_launchers[i];
        if (s.kind != PROBE_KIND_NONE) s.state = PROBE_READY;
        s.launcher = i;
    }
}
