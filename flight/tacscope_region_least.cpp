// Not yet: only the variable; the tactical scope that opens and closes a
// region on it is not built, so it stays null.
#include "flight/tacscope_region.h"

Region* scope_region = nullptr;
