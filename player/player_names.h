// The PLAYER's three name fields: the region the ship is in, the navigation
// destination, and the third name. Each takes up to 12 characters (no
// terminator when all 12 are used; read them with player_get_text).
#pragma once

struct PLAYER;

void player_set_name1(PLAYER* player, const char* text);
void player_set_name2(PLAYER* player, const char* text);
void player_set_name3(PLAYER* player, const char* text);
