// Not yet: see comm_log.h.
#include "player/comm_log.h"

#include <cstdlib>
#include <new>

#include "core/fatal.h"
#include "player/player_record.h"

CommLogEntry::~CommLogEntry() {
    std::free(text);
    std::free(voice1);
    std::free(voice2);
    message = 9999;
    speaker = 255;
}

bool chklst_has(PLAYER* player, int16_t n, int16_t sub) {
    List<ChecklistEntry>* list = player->checklist;
    if (!list) return false;
    for (uint16_t i = 0; i < list->count(); ++i)
        if (checklist_entry_equals(list->nth(i), n, sub)) return true;
    return false;
}

void chklst_add(PLAYER* player, int16_t n, int16_t sub) {
    if (!player->checklist) return;
    ChecklistEntry* e = new (std::nothrow) ChecklistEntry{n, sub};
    if (!e) alloc_failed("pl_comls", __LINE__);
    player->checklist->append(e);
}

void chklst_remove(PLAYER* player, int16_t n, int16_t sub) {
    List<ChecklistEntry>* list = player->checklist;
    if (!list) return;
    for (uint16_t i = 0; i < list->count(); ++i) {
        ChecklistEntry* e = list->nth(i);
        if (checklist_entry_equals(e, n, sub)) {
            list->remove(e);
            return;
        }
    }
}
