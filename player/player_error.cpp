/*
 * Both functions pass their arguments unchanged to the core internal error functions.
 */
#include "player/player_error.h"

#include "core/global.h"

void player_internal_error(const char* message) {
    internal_error(message);
}

void player_internal_error_in(const char* file, const char* message) {
    internal_error_in(file, message);
}
