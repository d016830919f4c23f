// The capital ship's probe launchers as its craft record holds them: ten
// 28-byte slots, stored raw with the record. Launching and reprogramming,
// the reports of a probe watching a region, the coverage that speeds up
// identification, and the reset of the slots from the PLAYER's launchers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/record_image.h"

struct WorldObject;
struct Region;

constexpr int PROBE_SLOT_COUNT = 10;
constexpr size_t PROBE_SLOT_IMAGE_SIZE = 28;
constexpr int32_t PROBE_KIND_NONE = 9999;
constexpr int32_t PROBE_KIND_LONG_RANGE = 196;
constexpr int32_t PROBE_KIND_MEDIUM_RANGE = 197;
constexpr int32_t PROBE_KIND_SHORT_RANGE = 198;

enum ProbeState : int32_t {
    PROBE_NONE = 0,
    PROBE_READY = 1,
    PROBE_NAVSCAN = 2,
    PROBE_ORBSCAN = 3,
};

struct ProbeSlot {
    WorldObject* probe;   // the probe in flight, null when none
    int32_t launch_time;  // PLAYER game clock at launch
    int32_t state;        // ProbeState
    int32_t silenced;
    int32_t jumps_made;  // 0 at launch; one more for each jump
    int32_t kind;        // item kind 196..198, 9999 none
    int32_t launcher;    // 0..9
};
extern const ImageRecord probe_slot_layout;

void probe_slot_clear(ProbeSlot* slot);
// 8 long range, 6 medium, 4 short, else 0.
int32_t probe_range_class(const ProbeSlot* slot);

// The launch and reprogram command of the capital ship's probe launchers.
void probe_launch();

// The shared report text: what a probe watching a region reports. Its
// writers format into it with snprintf and REPORT_TEXT_SIZE.
constexpr size_t REPORT_TEXT_SIZE = 256;
extern char report_text[REPORT_TEXT_SIZE];
// The first probe watching the region (in flight, not silenced) reports
// the shared report text; the kind says what happened and changes nothing.
void probe_region_report(int32_t kind, Region* region);
// The summed coverage of the probes watching the region (cached in the
// region's scratch field until its dynamic list changes).
int32_t probe_region_coverage(Region* region);
// Reloads the slots of the launchers that were not fired from the PLAYER.
void probe_slots_reset();
