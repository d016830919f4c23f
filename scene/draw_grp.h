// The painter: draws the contents of a region for the camera of the frame.
#pragma once
#include <cstdint>

#include "core/vector.h"

struct Region;
struct ModelGroup;

// The destruction counter (signed 8-bit value) of the object being drawn;
// -128 while none is, as the frame driver resets it every frame.
extern int32_t anim_object_clock;

// Draws the region: its own group's faces and every visible object, depth
// sorted, from draw-list entry start. view maps world to camera space, light
// is the rotation for normals and light; detail is passed to the fillers;
// terrain 1 lets a planet surface draw its terrain.
void draw_region(Region* region, ModelGroup* group, int32_t start, const Matrix34& view,
                 const Matrix34& light, int32_t detail, int32_t terrain);
