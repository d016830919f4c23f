// Not yet: only the variables; the views that set and draw them are not
// built, so they keep their start values (0: the interceptor cockpit, no external camera).
#include "flight/view_state.h"

int32_t view_kind = 0;
int32_t camera_external = 0;
