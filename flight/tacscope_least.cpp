// Not yet: the tactical scope is not built; there is no scope to open or
// centre, its frame draws nothing, and closing it only clears the scope
// region and asks for a new contact list. The key filter hands every key
// back unchanged and the toggle only counts its calls in tacscope_toggles.
#include "flight/tacscope_least.h"

#include "flight/contacts.h"
#include "flight/tacscope.h"
#include "flight/tacscope_region.h"

void tacscope_open_region(const char*) {}
void tacscope_reset_centre() {}
void tacscope_draw(int32_t) {}
void tacscope_close() {
    scope_region = nullptr;
    contact_count = -1;
}

int32_t tacscope_keys_seen = 0;
int32_t tacscope_toggles = 0;

int32_t tacscope_key(int32_t key) {
    ++tacscope_keys_seen;
    return key;
}
void tacscope_toggle() {
    ++tacscope_toggles;
}
