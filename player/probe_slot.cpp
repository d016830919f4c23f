/*
 * Empties a probe slot, rates its range, and ties ProbeSlot to its 28-byte image through a table
 * of fixed offsets.
 */
#include "player/probe_slot.h"

#include <iterator>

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

char report_text[REPORT_TEXT_SIZE] = {};

// An empty slot has kind 9999, not 0, because probe_slots_reset compares the kind with
// PROBE_KIND_NONE before it marks a slot ready.
void probe_slot_clear(ProbeSlot* slot) {
    slot->probe = nullptr;
    slot->launch_time = slot->state = slot->silenced = slot->jumps_made = slot->launcher = 0;
    slot->kind = PROBE_KIND_NONE;
}

// Depends on kind alone, so the result is the same before and after launch.
int32_t probe_range_class(const ProbeSlot* slot) {
    switch (slot->kind) {
        case PROBE_KIND_LONG_RANGE:
            return 8;
        case PROBE_KIND_MEDIUM_RANGE:
            return 6;
        case PROBE_KIND_SHORT_RANGE:
            return 4;
        default:
            return 0;
    }
}
