// Not yet: the commanded craft, its planet record and the tactical scope are
// not built; there is never a commanded craft, so the day and night step
// always leaves the palette alone.
#include "world/daynight_inputs.h"

DaynightInputs daynight_inputs() {
    return DaynightInputs{0, 0, 0, 0};
}
