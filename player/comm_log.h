// The communications log and the checklist of PLAYER. Crew members report
// through numbered messages of MESSAGE.IDX: a report is queued in the log
// and the flight loop takes the entries one by one (comlst_count, the head
// accessors, comlst_drop_head). The checklist remembers which standing
// conditions were reported, so each is reported once until it clears.
//
// Texts from MESSAGE.IDX are data: they are never used as a format.
#pragma once
#include <cstdint>
#include <cstdio>

struct PLAYER;

struct CommLogEntry {
    CommLogEntry() = default;
    // Copies the texts; an empty text is stored as null.
    CommLogEntry(int16_t number, uint8_t speaker, const char* text, const char* voice1,
                 const char* voice2);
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
    ChecklistEntry() = default;
    explicit ChecklistEntry(int16_t n, int16_t sub = 0) : message(n), sub_key(sub) {}
    int16_t message = 0;
    int16_t sub_key = 0;
};

inline bool checklist_entry_equals(const ChecklistEntry* e, int16_t n, int16_t sub) {
    return e->message == n && e->sub_key == sub;
}

// Stream forms of the player's list file. A log entry: int16 number, uint8
// speaker, then text, first and second voice stem as a length byte and that
// many characters (0 for null). Each text is written with at most 127
// characters (the length is read as a signed byte). Reading frees what the
// entry held first and refuses a negative length; false on a short or bad
// stream.
constexpr int COMM_TEXT_STORED_MAX = 127;
bool comm_entry_write(const CommLogEntry* entry, FILE* stream);
bool comm_entry_read(CommLogEntry* entry, FILE* stream);
// A checklist entry: int16 number, int16 sub-key.
bool checklist_entry_write(const ChecklistEntry* entry, FILE* stream);
bool checklist_entry_read(ChecklistEntry* entry, FILE* stream);

// Queue. The speaker is the roster place of the one who speaks.
void comlst_post(PLAYER* player, uint8_t speaker, int16_t n);
// Message a's text put into the first "%s" of message b's text (every other
// character as it stands), cut at 255 characters; voices of a and b.
constexpr int COMM_TWO_PART_MAX = 255;
void comlst_post_two_part(PLAYER* player, uint8_t speaker, int16_t a, int16_t b);
// Moves the cursor to the head; the number of entries.
int32_t comlst_count(PLAYER* player);
// The entry at the cursor: speaker 255 and null texts on an empty log.
uint8_t comlst_head_speaker(PLAYER* player);
const char* comlst_head_text(PLAYER* player);
const char* comlst_head_voice1(PLAYER* player);
const char* comlst_head_voice2(PLAYER* player);
void comlst_drop_head(PLAYER* player);

bool chklst_has(PLAYER* player, int16_t n, int16_t sub = 0);
// Appends without looking for a duplicate.
void chklst_add(PLAYER* player, int16_t n, int16_t sub = 0);
// Removes the first equal entry; nothing when there is none.
void chklst_remove(PLAYER* player, int16_t n, int16_t sub = 0);

// Reports a standing condition once: posts n and adds it to the checklist
// unless it stands there already.
void chklst_post_once(PLAYER* player, uint8_t speaker, int16_t n);
// The condition cleared: removes n from the checklist.
void chklst_withdraw(PLAYER* player, int16_t n);
