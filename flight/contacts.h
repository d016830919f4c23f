// The flight deck's sensor contact list.
#pragma once
#include <cstdint>

// Number of entries of the contact list; -1 asks for a rebuild.
extern int32_t contact_count;
