// The PLAYER's three name fields.
#pragma once

struct PLAYER;

// Copies up to 12 characters into the first name field (the region).
void player_set_name1(PLAYER* player, const char* text);
