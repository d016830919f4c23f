// Not yet: the tactical scope is not built; there is no scope to open or
// centre.
#include "flight/tacscope.h"

void tacscope_open_region(const char*) {}
void tacscope_reset_centre() {}
