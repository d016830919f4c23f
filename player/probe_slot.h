// The capital ship's probe launchers as its craft record holds them: ten
// 28-byte slots, stored raw with the record.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/record_image.h"

struct WorldObject;

constexpr int PROBE_SLOT_COUNT = 10;
constexpr size_t PROBE_SLOT_IMAGE_SIZE = 28;
constexpr int32_t PROBE_KIND_NONE = 9999;

struct ProbeSlot {
    WorldObject* probe;   // the probe in flight, null when none
    int32_t launch_time;  // PLAYER game clock at launch
    int32_t state;        // 0 none, 1 ready, 2 navscan, 3 orbscan
    int32_t silenced;
    int32_t reserved;
    int32_t kind;      // item kind 196..198, 9999 none
    int32_t launcher;  // 0..9
};
extern const ImageRecord probe_slot_layout;

void probe_slot_clear(ProbeSlot* slot);
