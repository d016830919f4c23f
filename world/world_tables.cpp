/*
 * Releases the world's tables through their own modules, object types before regions.
 */
#include "world/objtypes.h"
#include "world/region.h"
#include "world/world_data.h"

void world_data_free() {
    objects_free();
    regions_free();
}
