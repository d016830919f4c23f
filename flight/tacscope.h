// The tactical scope as the shell drives it.
#pragma once
#include <cstdint>

// Opens the named region ('-' removed) on the scope as the scope region.
void tacscope_open_region(const char* name);
// Draws the scope's frame for the step's time.
void tacscope_draw(int32_t step);
// Restores the scope's saved centre and resets the loaded cloud set.
void tacscope_reset_centre();
// Closes the tactical display: no scope region, the contact list to be
// rebuilt.
void tacscope_close();
// The scope's key filter while a scope region is open: the key to serve on
// (0 when the scope took it); also drives the scope's mouse poll.
int32_t tacscope_key(int32_t key);
// Opens the tactical scope on the commanded craft's region, or closes it.
void tacscope_toggle();
