// The crew message queues of the flight deck.
#pragma once

// Frees every queued crew message of the 13 queues and clears the current
// messages.
void crew_message_flush();
