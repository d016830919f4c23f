// Not yet: the configuration tables, the local map's objects, the texture
// cache and the picture buffers do not exist yet, so this frees nothing.
#include "pte/pte_config.h"

void pteFreeConfig() {}
