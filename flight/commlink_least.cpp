// Not yet: there are no faces and no message queues to set up.
#include "flight/commlink.h"

void commlink_init() {}
