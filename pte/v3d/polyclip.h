// The per-face back end of the 3D library before the scan converter: face
// and point light, the depth sort, the near-plane clip, the projection and
// the screen clip. Clip-made points are appended to the owner's arrays
// (near plane: from point_count on; screen: from point_count + 32 on; their
// texture vertices in the texture table's last 51 entries), so every stage
// addresses points by index. A face whose clips need more than that room is
// dropped for the frame.
#pragma once
#include <cstdint>
#include <vector>

#include "pte/v3d/records.h"

struct V3dViewport {
    int32_t xmin, xmax, ymin, ymax;  // pixels, inclusive
    int32_t cx, cy;                  // the centre
};

// A face on its way to the screen: point and texture-vertex indices after
// each clip, and what the scan converter draws it with.
struct V3dPolygon {
    V3dObject* owner = nullptr;
    int32_t flags = 0;
    int32_t colour = 0;
    int32_t light = 0;
    const uint8_t* texture = nullptr;
    int32_t texture_size = 0;
    int32_t count = 0;
    std::vector<int32_t> index;
    std::vector<int32_t> tindex;
    // Room for n points (grows only, so a steady scene allocates nothing).
    void reserve_points(int n);
    bool textured() const { return !(flags & V3D_FACE_NO_TEXTURE); }
};

// Light of a face (its world normal) and of a point normal: the dot product
// with the fixed light direction, 0 when negative.
int32_t v3dFaceLight(const V3dPoly* face);
int32_t v3dPointLight(const int32_t* normal);
// Greatest depth key first; equal keys keep their order.
void v3dSortFaces(V3dPoly** faces, int count);
// Clips the face's camera points against z = 0.8 into the polygon (which
// takes the face's drawing fields); the new point count, 0 when nothing is left.
int v3dClipNear(V3dPoly* face, V3dPolygon* polygon);
// Screen points of the polygon; a depth above 100.0 or below 0 ends the
// program ("z out of bounds: %d").
void v3dProject(V3dPolygon* polygon, const V3dViewport* viewport, int32_t focal_shift);
// Clips against the viewport into clipped; a rejected polygon has 0 points.
void v3dClipScreen(const V3dPolygon* polygon, V3dPolygon* clipped, const V3dViewport* viewport);
