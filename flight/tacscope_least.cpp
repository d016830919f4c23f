// Not yet: the tactical scope is not built; there is no scope to open or
// centre, and its frame draws nothing.
#include "flight/tacscope.h"

void tacscope_open_region(const char*) {}
void tacscope_reset_centre() {}
void tacscope_draw(int32_t) {}
