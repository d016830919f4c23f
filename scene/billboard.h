// Geometry no model stores: the camera-facing square of an animated face,
// the upright square the off-screen planet picture is shown on, and straight
// 3D lines between two world points (tractor beams, the tactical scope).
#pragma once
#include <cstdint>

#include "core/vector.h"

struct ModelFace;
struct ModelGroup;
struct ScreenVertex;

// Writes the square around the face's camera-space centre into the records
// its five points name (half-size radius x 32, or radius when unscaled is
// set) and outcodes them; the face's point count, or 0 when it cannot.
int32_t billboard_square(ScreenVertex* base, const ModelFace* face, int32_t unscaled);
// The square across the line of sight to the face's centre (world
// coordinates), upright to the world z axis, at the face's camera depth.
int32_t sprite_square(ScreenVertex* base, const ModelFace* face, const Matrix34& view);
// A line from p0 to p1 (world), clipped and drawn in colour, or with random
// set in random colours 102..111. Records n and n + 1 after the group's
// vertices (and spares from n + 5) are used.
void draw_beam_3d(ScreenVertex* buffer, const ModelGroup* group, const Matrix34& view,
                  const Vec3& p0, const Vec3& p1, int32_t colour, int32_t random);
