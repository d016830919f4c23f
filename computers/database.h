// The RUZORI database screen, reached from the title.
#pragma once
#include <cstdint>

// Its result is not used: the dispatch goes back to the title.
int32_t ruzori_database_screen();
