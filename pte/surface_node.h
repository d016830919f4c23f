// A node of a region's surface-node list: one surface object (or one placed
// part of one) that the terrain mesh made for the region. A node lives as
// long as its region; its instance may go before it.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct WorldObject;

// Node flag bits.
constexpr uint32_t SURFACE_NODE_HAS_PAYLOAD = 0x01;  // the instance is there
constexpr uint32_t SURFACE_NODE_DESTROYED = 0x02;    // set when the instance is destroyed
constexpr uint32_t SURFACE_NODE_KEEP = 0x04;         // kept by the orders marking
constexpr uint32_t SURFACE_NODE_SHARED = 0x08;   // a dynamic instance: the region's list owns it
constexpr uint32_t SURFACE_NODE_CREATED = 0x10;  // set at creation
constexpr uint32_t SURFACE_NODE_PLACED = 0x40;   // the dynamic instance has been placed

struct SurfaceNode {
    SurfaceNode* next;       // the region's list
    SurfaceNode* mesh_next;  // surface_objects, the nodes spliced into the mesh
    Vec3 position;           // game units
    WorldObject* payload;    // the instance
    int32_t object_id;       // the surface object's ID
    int32_t sub_object;      // 0 for a whole model, 1, 2, ... for its sub-groups
    int32_t last_seen;       // game minute of the last placement
    uint32_t flags;
};

// Frees a static instance (a node's payload the region owns).
void surface_payload_free(WorldObject* payload);
