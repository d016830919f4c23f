// Not yet: only the first field's setter, the one the shell needs.
#include "player/player_names.h"
#include "player/player_record.h"

void player_set_name1(PLAYER* player, const char* text) {
    if (player) player_set_text(player->region_name, text ? text : "");
}
