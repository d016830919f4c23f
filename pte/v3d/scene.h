// The 3D library's whole-scene pass: every visible face of every instance in
// the Instance Db, depth-sorted, clipped, projected, fogged and filled into
// the raster target.
#pragma once

#include "pte/v3d/raster.h"
#include "pte/v3d/records.h"

void v3dDrawScene(const V3dFrame* camera, const V3dRenderTarget* target);
