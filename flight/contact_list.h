// The sensor contact list's storage (contact_count is in flight/contacts.h).
#pragma once
#include <cstdint>

#include "core/vector.h"

struct WorldObject;
struct ModelGroup;

constexpr int CONTACT_CAPACITY = 250;
constexpr int CONTACT_ENTRY_IMAGE_SIZE = 22;

struct ContactEntry {
    WorldObject* object;
    ModelGroup* group;
    int16_t iff_colour;
    Vec3 position;
};

// Allocated by start-up, freed with the game data.
extern ContactEntry* contact_list;
