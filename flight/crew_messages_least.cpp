// Not yet: the crew message queues do not exist, so there is nothing to
// flush.
#include "flight/crew_messages.h"

void crew_message_flush() {}
