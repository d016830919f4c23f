// Not yet: only the slot record and its clearing; launching, reprogramming,
// the region reports and coverage are not built: probe_region_report posts
// nothing and only keeps its call (with the report text of the moment) in
// probe_reports_recorded, and the reset from the launchers only clears the
// capital ship's slots.
#include "player/probe_slot_least.h"

#include <iterator>

#include "player/craft_table.h"
#include "player/probe_slot.h"

// clang-format off
constexpr ImageField probe_slot_fields[] = {
    IMAGE_FIELD(ProbeSlot, probe, 0),
    IMAGE_FIELD(ProbeSlot, launch_time, 4),
    IMAGE_FIELD(ProbeSlot, state, 8),
    IMAGE_FIELD(ProbeSlot, silenced, 12),
    IMAGE_FIELD(ProbeSlot, jumps_made, 16),
    IMAGE_FIELD(ProbeSlot, kind, 20),
    IMAGE_FIELD(ProbeSlot, launcher, 24),
};
// clang-format on
IMAGE_LAYOUT(probe_slot_layout, "ProbeSlot", PROBE_SLOT_IMAGE_SIZE, probe_slot_fields);

void probe_slot_clear(ProbeSlot* slot) {
    slot->probe = nullptr;
    slot->launch_time = slot->state = slot->silenced = slot->jumps_made = slot->launcher = 0;
    slot->kind = PROBE_KIND_NONE;
}

char report_text[REPORT_TEXT_SIZE] = {};
std::vector<RecordedProbeReport> probe_reports_recorded;

void probe_region_report(int32_t kind, Region* region) {
    probe_reports_recorded.push_back({kind, region, report_text});
}

void probe_slots_reset() {
    for (ProbeSlot& slot : craft_table[CRAFT_CAPITAL_SHIP].probes) probe_slot_clear(&slot);
}
