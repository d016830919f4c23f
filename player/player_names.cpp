/*
 * Stores a text in one of three name fields of the record through player_set_text, which cuts it
 * to the field's width; a null record is ignored.
 */
#include "player/player_names.h"

#include "player/player_record.h"

void player_set_name1(PLAYER* player, const char* text) {
    if (player) player_set_text(player->region_name, text);
}

void player_set_name2(PLAYER* player, const char* text) {
    if (player) player_set_text(player->destination_name, text);
}

void player_set_name3(PLAYER* player, const char* text) {
    if (player) player_set_text(player->third_name, text);
}
