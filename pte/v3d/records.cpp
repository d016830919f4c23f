/*
 * Ties each V3dFrame member to its byte offset in the file image.
 */
#include "pte/v3d/records.h"

#include <cstddef>

namespace {

// No gaps: four words take 16 bytes, three take 12, and the last member, seven words from 136,
// ends at the image size of 164.
const ImageField frame_fields[] = {
    IMAGE_FIELD(V3dFrame, view_z, 0),     IMAGE_FIELD(V3dFrame, view_x, 16),
    IMAGE_FIELD(V3dFrame, view_y, 32),    IMAGE_FIELD(V3dFrame, roll, 48),
    IMAGE_FIELD(V3dFrame, pitch, 52),     IMAGE_FIELD(V3dFrame, yaw, 56),
    IMAGE_FIELD(V3dFrame, axis_z, 60),    IMAGE_FIELD(V3dFrame, axis_x, 76),
    IMAGE_FIELD(V3dFrame, axis_y, 92),    IMAGE_FIELD(V3dFrame, speed, 108),
    IMAGE_FIELD(V3dFrame, position, 112), IMAGE_FIELD(V3dFrame, fine, 124),
    IMAGE_FIELD(V3dFrame, unused, 136),
};

}  // namespace

IMAGE_LAYOUT(v3d_frame_layout, "V3dFrame", V3D_FRAME_IMAGE_SIZE, frame_fields);
