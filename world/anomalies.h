// Hyperspace anomalies: the pair of discs a ship opens for a long trip
// inside a region. The discs are animated faces of the region's scenery
// group; the travelling object's flight step turns state 0 into 1, the
// per-step update drives the rest.
#pragma once
#include <cstddef>
#include <cstdint>

#include "scene/model_face.h"

struct WorldObject;
struct Region;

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

enum AnomalyState : int32_t {
    ANOMALY_OPENING = 0,
    ANOMALY_CLOSING_IN = 1,
    ANOMALY_TRAVELLING = 2,
    ANOMALY_OPENING_OUT = 3,
    ANOMALY_DONE = 4,
};

// A disc: an animated, textured, double-sided face of the scenery group,
// drawn as a camera-facing square over four spare vertex slots past the
// group's own. Its animation keeps the face's usual places: the table index
// in the colour, the third value, the play mode and the glow word (-g - 128)
// in the normal's three words.
struct AnomalyNode : ModelFace {
    int16_t corner_points[5];     // the four spare slots, the first repeated
    int16_t corner_texels[5][2];  // the animation frame's corners
};
constexpr uint32_t ANOMALY_NODE_FLAGS = 0x2C;
// Target radii above this count as this much (exit point and jump test).
constexpr int32_t ANOMALY_TARGET_RADIUS_CAP = 1600000;

// 1 when the object is farther from its destination than 800000 plus ten
// times the (capped) destination radius.
int32_t hyperspace_jump_needed(WorldObject* object);
// Opens an anomaly for the object's trip (duration in ms) and pushes it on
// the region's list; the caller stores it in the object's anomaly field.
Anomaly* anomaly_create(WorldObject* object, int32_t duration);
// Advances every anomaly of the region by one step and removes the
// finished ones.
void anomaly_update_region(Region* region, int32_t step_ms);
// The glow step a disc shows.
int32_t anomaly_glow(const WorldObject* node);
// Frees one anomaly with its two nodes (already unlinked from the group).
// Kept apart from the update, so that freeing a region needs nothing of it.
void anomaly_free(Anomaly* anomaly);
