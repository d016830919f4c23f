// The capital ship's probe launchers as its craft record holds them: ten
// 28-byte slots, stored raw with the record.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/record_image.h"

struct WorldObject;
struct Region;

constexpr int PROBE_SLOT_COUNT = 10;
constexpr size_t PROBE_SLOT_IMAGE_SIZE = 28;
constexpr int32_t PROBE_KIND_NONE = 9999;

struct ProbeSlot {
    WorldObject* probe;   // the probe in flight, null when none
    int32_t launch_time;  // PLAYER game clock at launch
    int32_t state;        // 0 none, 1 ready, 2 navscan, 3 orbscan
    int32_t silenced;
    int32_t jumps_made;  // 0 at launch; one more for each jump
    int32_t kind;        // item kind 196..198, 9999 none
    int32_t launcher;    // 0..9
};
extern const ImageRecord probe_slot_layout;

void probe_slot_clear(ProbeSlot* slot);

// The shared report text: what a probe watching a region reports. Its
// writers format into it with snprintf and REPORT_TEXT_SIZE.
constexpr size_t REPORT_TEXT_SIZE = 256;
extern char report_text[REPORT_TEXT_SIZE];
// Lets a probe watching the region report the shared report text; the kind
// (1 destroyed, 2 under attack, 4 left, ...) does not change what happens.
void probe_region_report(int32_t kind, Region* region);
// Reloads the capital ship's slots from the PLAYER's launchers.
void probe_slots_reset();
