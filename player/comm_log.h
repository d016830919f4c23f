// Not yet: the communications log and the condition reports. This is the
// least version a new game needs: the two list element records and the
// checklist operations. The queue operations (posting, draining), the
// stream forms, the officers' reports and the player log come later.
#pragma once
#include <cstdint>

struct PLAYER;

struct CommLogEntry {
    CommLogEntry() = default;
    ~CommLogEntry();
    CommLogEntry(const CommLogEntry&) = delete;
    CommLogEntry& operator=(const CommLogEntry&) = delete;

    int16_t message = 9999;  // 9999 empty
    uint8_t speaker = 255;   // roster place, 255 empty
    char* text = nullptr;
    char* voice1 = nullptr;
    char* voice2 = nullptr;
};

struct ChecklistEntry {
    int16_t message = 0;
    int16_t sub_key = 0;
};

inline bool checklist_entry_equals(const ChecklistEntry* e, int16_t n, int16_t sub) {
    return e->message == n && e->sub_key == sub;
}

bool chklst_has(PLAYER* player, int16_t n, int16_t sub = 0);
// Appends without looking for a duplicate.
void chklst_add(PLAYER* player, int16_t n, int16_t sub = 0);
// Removes the first equal entry; nothing when there is none.
void chklst_remove(PLAYER* player, int16_t n, int16_t sub = 0);
