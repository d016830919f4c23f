// Not yet: no animation is loaded, so no face has a current frame and
// animated faces are not drawn.
#include "scene/anim_texture.h"

Texture anim_texture = {};

const uint8_t* anim_frame_texture(const FaceMaterial*) {
    return nullptr;
}
