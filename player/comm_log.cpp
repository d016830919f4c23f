/*
 * Queues crew reports for the player, reads and writes them in a stream, and keeps a list of
 * conditions already reported. Posting looks up the message text and voices by number, copies them
 * into a new entry and appends it to the log. A reader calls comlst_count first, because that
 * moves the cursor to the head, then uses the head accessors and comlst_drop_head. The checklist
 * functions sit on top: chklst_post_once posts and remembers a number, and chklst_withdraw forgets
 * it so that it can be reported again. Functions that touch the log or the checklist accept a
 * player without one.
 */
#include "player/comm_log.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/fatal.h"
#include "platform/byte_order.h"
#include "player/idx_tables.h"
#include "player/player_record.h"

namespace {

// The copy comes from malloc and is released with free in free_texts. The code goes straight on to
// the memcpy, so it relies on alloc_failed not returning.
char* copy_text(const char* text) {
    if (!text || !*text) return nullptr;
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (!copy) alloc_failed("pl_comls", __LINE__);
    std::memcpy(copy, text, length + 1);
    return copy;
}

// The pointers are nulled so that the entry can be refilled by comm_entry_read or destroyed later
// without a second free.
void free_texts(CommLogEntry* e) {
    std::free(e->text);
    std::free(e->voice1);
    std::free(e->voice2);
    e->text = e->voice1 = e->voice2 = nullptr;
}

bool put_bytes(FILE* s, const void* bytes, size_t n) {
    return std::fwrite(bytes, 1, n, s) == n;
}

// The bytes go out low first whatever the host's own order, and get16 reads them back the same
// way.
bool put16(FILE* s, int16_t v) {
    uint8_t b[2];
    put_le16(b, static_cast<uint16_t>(v));
    return put_bytes(s, b, 2);
}

bool get16(FILE* s, int16_t* v) {
    uint8_t b[2];
    if (std::fread(b, 1, 2, s) != 2) return false;
    *v = le_s16(b);
    return true;
}

bool put_text(FILE* s, const char* text) {
    size_t length = text ? std::strlen(text) : 0;
    // A longer length would read back as negative and be refused by get_text, so a text of 200
    // characters is stored as its first 127.
    if (length > COMM_TEXT_STORED_MAX) length = COMM_TEXT_STORED_MAX;
    const uint8_t byte = static_cast<uint8_t>(length);
    return put_bytes(s, &byte, 1) && (length == 0 || put_bytes(s, text, length));
}

// A zero length leaves *text untouched, so the caller must have set it to null before.
bool get_text(FILE* s, char** text) {
    const int c = std::fgetc(s);
    if (c == EOF) return false;
    // Bytes 128 to 255 turn negative here and count as a bad stream, which also keeps the read
    // within the buffer.
    const int8_t length = static_cast<int8_t>(c);
    if (length < 0) return false;
    if (length == 0) return true;
    char buffer[COMM_TEXT_STORED_MAX + 1];
    if (std::fread(buffer, 1, static_cast<size_t>(length), s) != static_cast<size_t>(length))
        return false;
    buffer[length] = 0;
    *text = copy_text(buffer);
    return true;
}

// The null check serves the callers' nothrow new. Without a log nothing would hold the entry, so
// it is deleted here.
void post(PLAYER* player, CommLogEntry* entry) {
    if (!entry) alloc_failed("pl_comls", __LINE__);
    if (!player->comm_log) {
        delete entry;
        return;
    }
    player->comm_log->append(entry);
}

CommLogEntry* head(PLAYER* player) {
    return player->comm_log ? player->comm_log->current() : nullptr;
}

}  // namespace

CommLogEntry::CommLogEntry(int16_t number, uint8_t who, const char* t, const char* v1,
                           const char* v2)
    : message(number),
      speaker(who),
      text(copy_text(t)),
      voice1(copy_text(v1)),
      voice2(copy_text(v2)) {}

CommLogEntry::~CommLogEntry() {
    free_texts(this);
    message = 9999;
    speaker = 255;
}

bool comm_entry_write(const CommLogEntry* e, FILE* stream) {
    return put16(stream, e->message) && put_bytes(stream, &e->speaker, 1) &&
           put_text(stream, e->text) && put_text(stream, e->voice1) && put_text(stream, e->voice2);
}

// The number and speaker are assigned only once both have been read. A failure further on leaves
// the texts read so far in the entry, where its destructor frees them.
bool comm_entry_read(CommLogEntry* e, FILE* stream) {
    free_texts(e);
    int16_t number;
    if (!get16(stream, &number)) return false;
    const int speaker = std::fgetc(stream);
    if (speaker == EOF) return false;
    e->message = number;
    e->speaker = static_cast<uint8_t>(speaker);
    return get_text(stream, &e->text) && get_text(stream, &e->voice1) &&
           get_text(stream, &e->voice2);
}

bool checklist_entry_write(const ChecklistEntry* e, FILE* stream) {
    return put16(stream, e->message) && put16(stream, e->sub_key);
}

bool checklist_entry_read(ChecklistEntry* e, FILE* stream) {
    int16_t n, sub;
    if (!get16(stream, &n) || !get16(stream, &sub)) return false;
    e->message = n;
    e->sub_key = sub;
    return true;
}

void comlst_post(PLAYER* player, uint8_t speaker, int16_t n) {
    post(player,
         new (std::nothrow) CommLogEntry(n, speaker, message_text(n), message_voice(n), nullptr));
}

// With a's text "PUMP" and b's "%s DAMAGED" the entry reads "PUMP DAMAGED". If b has no "%s", its
// text stands alone. The entry carries a's number.
void comlst_post_two_part(PLAYER* player, uint8_t speaker, int16_t a, int16_t b) {
    const char* inner = message_text(a);
    const char* format = message_text(b);
    std::string text = format ? format : "";
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, inner ? inner : "");
    if (text.size() > COMM_TWO_PART_MAX) text.resize(COMM_TWO_PART_MAX);
    post(player, new (std::nothrow)
                     CommLogEntry(a, speaker, text.c_str(), message_voice(a), message_voice(b)));
}

// This is more than a query: the rewind makes the head accessors start at the first entry.
int32_t comlst_count(PLAYER* player) {
    if (!player->comm_log) return 0;
    player->comm_log->rewind();
    return player->comm_log->count();
}

uint8_t comlst_head_speaker(PLAYER* player) {
    const CommLogEntry* e = head(player);
    return e ? e->speaker : 255;
}

// The pointer is the entry's own text and is freed with the entry, so use or copy it before the
// entry is dropped.
const char* comlst_head_text(PLAYER* player) {
    const CommLogEntry* e = head(player);
    return e ? e->text : nullptr;
}

const char* comlst_head_voice1(PLAYER* player) {
    const CommLogEntry* e = head(player);
    return e ? e->voice1 : nullptr;
}

const char* comlst_head_voice2(PLAYER* player) {
    const CommLogEntry* e = head(player);
    return e ? e->voice2 : nullptr;
}

void comlst_drop_head(PLAYER* player) {
    if (player->comm_log) player->comm_log->remove_current();
}

// Both the number and the sub-key must match, so one message can stand for several conditions.
bool chklst_has(PLAYER* player, int16_t n, int16_t sub) {
    List<ChecklistEntry>* list = player->checklist;
    if (!list) return false;
    for (uint16_t i = 0; i < list->count(); ++i)
        if (checklist_entry_equals(list->nth(i), n, sub)) return true;
    return false;
}

void chklst_add(PLAYER* player, int16_t n, int16_t sub) {
    if (!player->checklist) return;
    ChecklistEntry* e = new (std::nothrow) ChecklistEntry(n, sub);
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
            // The loop stops here because the removal changes the count and the places it walks
            // by.
            return;
        }
    }
}

// Without a checklist nothing is remembered, so each call posts again. Without a log the message
// is lost but the condition is still marked as reported.
void chklst_post_once(PLAYER* player, uint8_t speaker, int16_t n) {
    if (chklst_has(player, n)) return;
    comlst_post(player, speaker, n);
    chklst_add(player, n);
}

void chklst_withdraw(PLAYER* player, int16_t n) {
    if (chklst_has(player, n)) chklst_remove(player, n);
}
