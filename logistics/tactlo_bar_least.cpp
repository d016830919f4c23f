// Not yet: the tactical logistics sub-screen shows its picture only; no
// menu bar, loading, crew or cargo pages.
#include "logistics/tactical_sub_least.h"
#include "logistics/tactlo_bar.h"

int32_t tactical_logistics_screen() {
    return tactical_plain_sub_screen("tac3.pcx");
}
