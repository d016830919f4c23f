// Not yet: the evacuation question is never answered, so
// evacuation_automatic stays as a test sets it (0, manual).
#include "flight/self_destruct.h"

int32_t evacuation_automatic = 0;
