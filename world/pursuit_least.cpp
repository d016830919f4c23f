// Not yet: no chase: pursuit_step runs the speed step only (no steering,
// no firing, no arrival) and counts its calls in pursuit_steps_run.
#include "world/pursuit_least.h"

#include "world/dynobject.h"
#include "world/motion.h"
#include "world/pursuit.h"

int32_t pursuit_steps_run = 0;

void pursuit_step(DynObject* object) {
    ++pursuit_steps_run;
    motion_speed_step(object);
}
