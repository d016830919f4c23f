// The programmes of the carried craft: a fixed table of order slots, slot s
// belonging to the craft with craft index s + 1.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct WorldObject;
struct Region;

constexpr int ORDER_SLOT_COUNT = 22;
constexpr int ORDER_STEPS = 8;
constexpr uint8_t ORDER_CODE_EMPTY = 200;

struct OrderSlot {
    Vec3 points[ORDER_STEPS];
    WorldObject* objects[ORDER_STEPS];
    Region* regions[ORDER_STEPS];
    uint8_t kinds[ORDER_STEPS];  // 0 no target yet, 1 point, 2 object
    uint8_t codes[ORDER_STEPS];  // 200 empty, 201..239
    int8_t current_step;         // -1 none
    int8_t last_completed;       // -1 none
    int32_t next_reminder;       // world minute
    WorldObject* entry_object;
};

extern OrderSlot order_slots[ORDER_SLOT_COUNT];

// Turns every order step that targets the object into a step to its last
// position.
void orders_forget_object(const WorldObject* object);
