// Scan conversion of the 3D library: a polygon's screen points become spans,
// filled by one of seven span fillers. All arithmetic is integer.
//
// The raster target is one record: where the library draws (a buffer, or the
// screen through the 64 KB bank window), how (render mode: 2 shading, 4
// texturing, added) and into which part (the viewport, held inside the
// destination and to rows 0 to 1023), with the projection's focal shift.
#pragma once
#include <cstdint>

#include "pte/v3d/polyclip.h"

enum : int32_t { V3D_RENDER_SHADING = 2, V3D_RENDER_TEXTURING = 4 };
constexpr int V3D_SCAN_ROWS = 1024;

struct V3dRenderTarget {
    uint8_t* destination = nullptr;  // null: nothing is drawn into a buffer
    int32_t width = 0, height = 0;
    int32_t pitch = 0;  // bytes a row
    int32_t mode = V3D_RENDER_SHADING;
    int32_t direct = 0;  // fill flat straight into video memory
    V3dViewport viewport{};
    int32_t focal_shift = 0;
};

// The whole destination as the viewport, its centre in the middle, the focal
// shift the largest n with 2^n not above half the width (8 at 640, 7 at 320).
void v3d_target_init(V3dRenderTarget* target, uint8_t* destination, int width, int height,
                     int pitch);
int32_t v3d_default_focal_shift(int32_t viewport_width);
// The target's viewport held inside the destination and to rows 0 to 1023.
V3dViewport v3d_target_viewport(const V3dRenderTarget* target);

enum V3dFiller {
    V3D_FILL_FLAT_SCREEN,
    V3D_FILL_SHADED,
    V3D_FILL_FLAT,
    V3D_FILL_TEXTURED,
    V3D_FILL_TEXTURED_FOG,
    V3D_FILL_TEXTURED_SHADED,
    V3D_FILL_TEXTURED_SHADED_FOG
};
// The filler a polygon gets: direct to screen; render mode exactly 2;
// texturing off or no texture vertices (or no texture); then by shading and fog.
V3dFiller v3d_filler_for(const V3dPolygon* polygon, int fog, const V3dRenderTarget* target);

// Fills one table column with an exact integer line from top to bottom over
// rows rows (nothing for rows below 1); with skip_first the first row is not
// stored.
void v3d_edge_step(int32_t top, int32_t bottom, int32_t rows, int skip_first, int32_t* table);

// Scan-converts and fills the polygon; returns 1. A polygon of fewer than
// three points or of one row draws nothing.
int v3dPolyScan(const V3dPolygon* polygon, int fog, const V3dRenderTarget* target);

// For tests: the span offsets at which the perspective fillers computed the
// true u and v in the last span they filled.
struct V3dCorrectionProbe {
    int count = 0;
    int32_t offsets[64];
};
extern V3dCorrectionProbe* v3d_correction_probe;  // null: not recorded
