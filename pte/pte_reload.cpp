#include "pte/pte_reload.h"

#include "core/random.h"
#include "pte/pte_config.h"
#include "pte/pte_files.h"

void pteClearLocalObjects() {
    for (int cell = 0; cell < PTE_CELLS; ++cell)
        while (pte_cells[cell]) pteRemoveObject(pte_cells[cell], cell & 255, cell >> 8);
}

int32_t pteRandom(int32_t n) {
    const int64_t r = game_rand();
    const int64_t q = r * 65536 / 32767;
    return int32_t(q * n / 65536);
}
