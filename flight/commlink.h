// The crew's talking heads and message queues.
#pragma once

// Sets up the face buffer, loads each officer's first face frame and empties
// the 13 crew message queues.
void commlink_init();
