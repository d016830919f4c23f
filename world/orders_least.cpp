// Not yet: only the table itself; nothing edits, follows, empties on restart
// or saves the programmes, and forgetting an object leaves its steps alone.
#include "world/orders.h"

OrderSlot order_slots[ORDER_SLOT_COUNT];

void orders_forget_object(const WorldObject*) {}
