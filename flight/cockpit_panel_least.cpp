// Not yet: only the variable; the cockpit presenter that reads it is not
// built.
#include "flight/cockpit_panel.h"

int32_t panel_view = -1;
