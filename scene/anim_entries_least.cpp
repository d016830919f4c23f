// Not yet: there is no animation table, so there are no frames to look up
// and nothing to free.
#include "scene/anim_entries.h"

int32_t anim_load_entries() {
    return 1;
}
void anim_free_all() {}
