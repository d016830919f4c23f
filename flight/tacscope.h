// The tactical scope as the shell drives it.
#pragma once

// Opens the named region ('-' removed) on the scope as the scope region.
void tacscope_open_region(const char* name);
// Restores the scope's saved centre and resets the loaded cloud set.
void tacscope_reset_centre();
