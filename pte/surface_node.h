// A node of a region's surface-node list: a surface object that the terrain
// engine made for the region.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct WorldObject;

constexpr uint8_t SURFACE_NODE_SHARED = 8;  // the payload is not freed with the region

struct SurfaceNode {
    SurfaceNode* next;
    Vec3 position;
    WorldObject* payload;
    int32_t values[4];
    uint8_t flags;  // bit 1 cleared when the payload goes; 8 shared
};

// Frees a payload that the region owns.
void surface_payload_free(WorldObject* payload);
