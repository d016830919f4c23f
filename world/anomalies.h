// Hyperspace anomalies: the pair of discs a ship opens for a long trip
// inside a region.
#pragma once
#include <cstdint>

struct WorldObject;

struct Anomaly {
    Anomaly* next;
    WorldObject* entry_node;  // drawable nodes of the region's group
    WorldObject* exit_node;
    int32_t elapsed;
    int32_t duration;
    int32_t size;
    int16_t spare;
    int32_t state;  // 0 opening .. 4 done
};

// Frees one anomaly with its two nodes (already unlinked from the group).
void anomaly_free(Anomaly* anomaly);
