// Not yet: the flight-status sub-screen shows its picture only; no craft
// status or combat pilots.
#include "logistics/flight_status.h"
#include "logistics/tactical_sub_least.h"

int32_t flight_status_screen() {
    return tactical_plain_sub_screen("tac2.pcx");
}
