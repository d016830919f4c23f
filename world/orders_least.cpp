// Not yet: only the table itself; nothing edits, follows, empties on restart
// or saves the programmes.
#include "world/orders.h"

OrderSlot order_slots[ORDER_SLOT_COUNT];
