// Not yet: a material does not yet lead back to its face, so the face's
// animation index, play mode and start step cannot be read and no face
// shows a frame.
#include "scene/anim_texture.h"

const uint8_t* anim_frame_texture(const FaceMaterial*) {
    return nullptr;
}
