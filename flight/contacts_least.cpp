// Not yet: only the count of the contact list exists; nothing builds the
// list or reads the count.
#include "flight/contacts.h"

int32_t contact_count = -1;
