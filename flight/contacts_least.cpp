// Not yet: contact_add admits every object without the sensor filter,
// writes no entry of the contact list and keeps no position or IFF colour:
// it only raises contact_count (a count of -1 taken as 0) and keeps the
// offered objects in contacts_offered; contact_refresh_iff does nothing.
#include "flight/contacts_least.h"

#include "flight/contacts.h"

int32_t contact_count = -1;
std::vector<WorldObject*> contacts_offered;

int32_t contact_add(WorldObject* object, ModelGroup*, const Matrix34&) {
    if (contact_count < 0) contact_count = 0;
    contacts_offered.push_back(object);
    return contact_count++;
}

void contact_refresh_iff(WorldObject*) {}
