// The headquarters engineering screen: a 16-colour 640x480 screen stepped by
// the session switching while the screen number is 13, one input per pass.
// It shows the capital ship's decks and the carried craft (or only the craft
// the commander flies), the systems' integrity, the docked repair costs of a
// picked system, the finances and the game date. hq_engin_step is declared
// in computers/interface.h.
#pragma once
#include <cstdint>

uint16_t hq_engin_open();
uint16_t hq_engin_input();
uint16_t hq_engin_close();

// 1 while the screen is open (its resources held).
bool hq_engin_is_open();
