// Not yet: only the slot record and its clearing; launching, reprogramming,
// the region reports and coverage and the reset from the launchers are not
// built.
#include <iterator>

#include "player/probe_slot.h"

// clang-format off
const ImageField probe_slot_fields[] = {
    IMAGE_PTR(ProbeSlot, probe, 0),
    IMAGE_INT(ProbeSlot, launch_time, 4, 4, 4),
    IMAGE_INT(ProbeSlot, state, 8, 4, 4),
    IMAGE_INT(ProbeSlot, silenced, 12, 4, 4),
    IMAGE_INT(ProbeSlot, reserved, 16, 4, 4),
    IMAGE_INT(ProbeSlot, kind, 20, 4, 4),
    IMAGE_INT(ProbeSlot, launcher, 24, 4, 4),
};
// clang-format on
const size_t probe_slot_field_count = std::size(probe_slot_fields);

void probe_slot_clear(ProbeSlot* slot) {
    slot->probe = nullptr;
    slot->launch_time = slot->state = slot->silenced = slot->reserved = slot->launcher = 0;
    slot->kind = PROBE_KIND_NONE;
}
