// The player model's way out on a bad file or a broken invariant: the
// program's internal error (logged to ORBITANE.LOG, then the program ends).
#pragma once

[[noreturn]] void player_internal_error(const char* message);
// The same for a fault of the named file.
[[noreturn]] void player_internal_error_in(const char* file, const char* message);
