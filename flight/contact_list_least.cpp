// Not yet: only the storage; nothing collects contacts into it.
#include "flight/contact_list.h"

ContactEntry* contact_list = nullptr;
