// Not yet: no game time passes outside flight and the ratings are not
// recomputed, so these do nothing.
#include "flight/elapse.h"

void elapse_time() {}
void elapse_time_after() {}
