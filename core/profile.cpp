/*
 * Reads and edits a text file of "[section]" blocks and "key = value" lines held whole in memory.
 * prof_open loads it, prof_find_section sets where key searches begin, prof_find_key sets the
 * current value, and the get and set calls then work on that value. Edits are spliced into the
 * buffer by replace_range, which also corrects the saved positions and marks the file as modified;
 * prof_close writes it back only if that mark is set. The calls return 1 for success and 0 for
 * failure, so a caller has to check each search before using what it set.
 */
#include "core/profile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/fatal.h"
#include "platform/files.h"

namespace {

// The room for growth. The buffer is not enlarged after prof_open, so all edits until prof_close
// may add at most 1024 bytes net; one that would go beyond is refused.
constexpr int32_t SLACK = 1024;
// The longest number text prof_get_int looks at; further characters of the item are dropped.
constexpr int32_t ITEM_MAX = 31;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Lines end at CR LF, LF or CR: files edited on other systems keep working.
bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

// After an edit that replaced [start, end) by n bytes, positions behind the
// old text move by the size change, and positions inside it move to the
// start of the new text, so none is left pointing into what was removed or
// outside the buffer.
void shift_positions(ProfFile* pf, int32_t start, int32_t end, int32_t n) {
    // Replacing [10, 14) by 6 bytes gives a delta of 2: position 20 becomes 22, 12 becomes 10, and
    // 10 stays. For an insertion at 10 a position of exactly 10 also stays, and so comes to stand
    // before the new text.
    int32_t delta = n - (end - start);
    int32_t* positions[] = {&pf->scan_start, &pf->section,     &pf->key,
                            &pf->value,      &pf->list_cursor, &pf->line_cursor};
    for (int32_t* p : positions) {
        if (*p == PROF_NONE || *p <= start) continue;
        *p = *p >= end ? *p + delta : start;
    }
}

// Replaces [start, end) of the buffer with text; false when it does not fit.
bool replace_range(ProfFile* pf, int32_t start, int32_t end, const char* text, int32_t n) {
    int32_t delta = n - (end - start);
    if (pf->length + delta > pf->capacity) return false;
    // The tail moves before the new text is copied, or a longer text would overwrite it. This
    // needs the old length, which is updated afterwards.
    std::memmove(pf->buffer + start + n, pf->buffer + end, static_cast<size_t>(pf->length - end));
    // Deletions pass a null text with n = 0, which must not reach memcpy.
    if (n) std::memcpy(pf->buffer + start, text, static_cast<size_t>(n));
    pf->length += delta;
    shift_positions(pf, start, end, n);
    pf->flags |= PROF_MODIFIED;
    return true;
}

// Where "[name]" begins, or PROF_NONE.
int32_t section_at(const ProfFile* pf, const char* name) {
    int32_t n = static_cast<int32_t>(std::strlen(name));
    // The search is case-sensitive and the first match from the top wins. The bound leaves room
    // for the name and both brackets, so the comparisons stay inside the text.
    for (int32_t i = 0; i + n + 2 <= pf->length; ++i) {
        if (pf->buffer[i] == '[' &&
            std::memcmp(pf->buffer + i + 1, name, static_cast<size_t>(n)) == 0 &&
            pf->buffer[i + 1 + n] == ']')
            return i;
    }
    return PROF_NONE;
}

int32_t line_end(const ProfFile* pf, int32_t p) {
    while (p < pf->length && !is_line_end(pf->buffer[p])) ++p;
    return p;
}

// Past the line end at p (CR LF, LF or CR).
int32_t past_line_end(const ProfFile* pf, int32_t p) {
    // The two tests run in turn, so CR LF is passed as one line end; at the end of the buffer p
    // does not move.
    if (p < pf->length && pf->buffer[p] == '\r') ++p;
    if (p < pf->length && pf->buffer[p] == '\n') ++p;
    return p;
}

// The start of the line after the one holding p.
int32_t next_line_start(const ProfFile* pf, int32_t p) {
    return past_line_end(pf, line_end(pf, p));
}

// A key is a name at the start of its line, after optional blanks.
bool at_line_start(const ProfFile* pf, int32_t p) {
    while (p > 0 && is_blank(pf->buffer[p - 1])) --p;
    return p == 0 || is_line_end(pf->buffer[p - 1]);
}

// The line end the file was written with (its first one; CR LF for a file
// without any), so that added lines match the rest.
std::string line_break(const ProfFile* pf) {
    int32_t p = line_end(pf, 0);
    if (p >= pf->length) return "\r\n";
    if (pf->buffer[p] == '\n') return "\n";
    return p + 1 < pf->length && pf->buffer[p + 1] == '\n' ? "\r\n" : "\r";
}

// The next item of the found value. Items of numbers end at a blank too;
// the cursor moves past a "," or stays at the stopping character.
bool next_item(ProfFile* pf, bool numeric, char* out, int32_t size) {
    // The first call after prof_find_key starts at the value, later ones where the last item
    // ended. From "3, 4 5" numeric reading gives 3, 4 and 5, while text reading gives "3" and then
    // "4 5".
    int32_t p = pf->list_cursor != PROF_NONE ? pf->list_cursor : pf->value;
    if (p == PROF_NONE || size <= 0) return false;
    while (p < pf->length && is_blank(pf->buffer[p])) ++p;
    if (p >= pf->length || is_line_end(pf->buffer[p])) return false;
    int32_t start = p;
    int32_t copied = 0;
    while (p < pf->length) {
        char c = pf->buffer[p];
        if (is_line_end(c) || c == ',' || (numeric && is_blank(c))) break;
        // Characters that do not fit are skipped but still passed over, so the cursor reaches the
        // next item all the same.
        if (copied < size - 1) out[copied++] = c;
        ++p;
    }
    out[copied] = 0;
    // An empty item fails and leaves the cursor in place, so reading "1,,2" gives 1 and then fails
    // on each further call.
    if (p == start) return false;
    while (p < pf->length && is_blank(pf->buffer[p])) ++p;
    pf->list_cursor = p < pf->length && pf->buffer[p] == ',' ? p + 1 : p;
    return true;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// The old value text: from its first non-blank character to the line end.
bool old_value(const ProfFile* pf, int32_t* start, int32_t* end) {
    // The value is also PROF_NONE for a key that has no "=", so such a key can be found but not
    // set.
    if (pf->value == PROF_NONE) return false;
    int32_t p = pf->value;
    while (p < pf->length && is_blank(pf->buffer[p])) ++p;
    *start = p;
    *end = line_end(pf, p);
    return true;
}

// Replaces the rest of the line, all items of a list included, but keeps the blanks after "=".
// Clearing the list cursor makes the next read start at the new value.
bool set_text(ProfFile* pf, const std::string& text) {
    int32_t start, end;
    if (!old_value(pf, &start, &end)) return false;
    if (!replace_range(pf, start, end, text.data(), static_cast<int32_t>(text.size())))
        return false;
    pf->list_cursor = PROF_NONE;
    return true;
}

std::string hex_text(uint32_t value) {
    char digits[16];
    snprintf(digits, sizeof digits, "%X", value);
    return digits;
}

// Pads the key to width so that the "=" signs line up: "Name" with width 8 gives "Name    = ". A
// longer key is not cut.
bool insert_key_line(ProfFile* pf, const char* key, const std::string& value, int32_t width) {
    std::string line = key;
    while (static_cast<int32_t>(line.size()) < width) line += ' ';
    line += "= " + value + line_break(pf);
    // The line goes in at the start of the search range, and scan_start stays in front of it, so a
    // later search finds it. Lines added one after another therefore end up in reverse order. The
    // current key and value are not set to the new line.
    int32_t at = pf->scan_start != PROF_NONE ? pf->scan_start : 0;
    return replace_range(pf, at, at, line.data(), static_cast<int32_t>(line.size()));
}

}  // namespace

// The structure must not hold an open file, since the memset below would lose its buffer. When the
// file cannot be opened or read the buffer is left null, which makes the other calls return 0.
int32_t prof_open(ProfFile* pf, const char* path) {
    if (!pf || !path || std::strlen(path) >= sizeof pf->file_name) return 0;
    std::memset(pf, 0, sizeof *pf);
    std::strcpy(pf->file_name, path);
    FILE* f = plat_fopen(path, "rb");
    if (!f) return 0;
    long size = -1;
    if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
    // The upper bound keeps the sum of length and SLACK within 32 bits.
    if (size < 0 || size > INT32_MAX - SLACK || fseek(f, 0, SEEK_SET) != 0) {
        fclose(f);
        return 0;
    }
    pf->length = static_cast<int32_t>(size);
    pf->capacity = pf->length + SLACK;
    // No zero byte is put after the text, so reads of the buffer have to be bounded by length.
    pf->buffer = static_cast<char*>(std::malloc(static_cast<size_t>(pf->capacity)));
    if (!pf->buffer) alloc_failed("prof", __LINE__);
    size_t got = fread(pf->buffer, 1, static_cast<size_t>(pf->length), f);
    fclose(f);
    if (got != static_cast<size_t>(pf->length)) {
        std::free(pf->buffer);
        pf->buffer = nullptr;
        return 0;
    }
    // Before a section is chosen, key searches cover the lines above the first "[".
    pf->scan_start = 0;
    pf->section = pf->key = pf->value = pf->list_cursor = pf->line_cursor = PROF_NONE;
    pf->flags = 0;
    return 1;
}

// The buffer is released even when writing fails, so a result of 0 after changes means they are
// gone. 0 also stands for a structure with no open file.
int32_t prof_close(ProfFile* pf) {
    if (!pf || !pf->buffer) return 0;
    int32_t ok = 1;
    if (pf->flags & PROF_MODIFIED)
        ok = plat_write_atomic(pf->file_name, pf->buffer, static_cast<size_t>(pf->length)) ? 1 : 0;
    std::free(pf->buffer);
    pf->buffer = nullptr;
    pf->length = pf->capacity = 0;
    pf->flags = 0;
    return ok;
}

// A failed search leaves the previous section current, and key searches would go on reading from
// that one.
int32_t prof_find_section(ProfFile* pf, const char* name) {
    if (!pf || !pf->buffer || !name) return 0;
    int32_t at = section_at(pf, name);
    if (at == PROF_NONE) return 0;
    pf->section = at;
    pf->scan_start = pf->line_cursor = next_line_start(pf, at);
    return 1;
}

int32_t prof_find_key(ProfFile* pf, const char* key) {
    if (!pf || !pf->buffer || !key || !*key) return 0;
    int32_t n = static_cast<int32_t>(std::strlen(key));
    int32_t p = pf->scan_start != PROF_NONE ? pf->scan_start : 0;
    // Stopping at the next "[" keeps keys of later sections from being found.
    for (; p < pf->length && pf->buffer[p] != '['; ++p) {
        // The length test comes first, so memcmp does not read beyond the text.
        if (p + n > pf->length || std::memcmp(pf->buffer + p, key, static_cast<size_t>(n)) != 0 ||
            !at_line_start(pf, p))
            continue;
        int32_t q = p + n;
        while (q < pf->length && pf->buffer[q] != '=' && !is_line_end(pf->buffer[q])) ++q;
        pf->key = p;
        // The blanks that pad a key before "=" have been passed over by now. Without a "=" on the
        // line the key still counts as found, but reading or setting its value fails.
        pf->value = q < pf->length && pf->buffer[q] == '=' ? q + 1 : PROF_NONE;
        pf->list_cursor = PROF_NONE;
        return 1;
    }
    return 0;
}

int32_t prof_get_int(ProfFile* pf, int32_t* out) {
    if (!pf || !pf->buffer || !out) return 0;
    char item[ITEM_MAX + 1];
    if (!next_item(pf, true, item, sizeof item)) return 0;
    // An "x" as second character selects hexadecimal: "0x1F" gives 1 * 16 + 15 = 31. Summing
    // unsigned lets "0xFFFFFFFF" come out as -1. Characters that are not hex digits count as 0,
    // and decimal text without digits gives 0, still with result 1.
    if (item[0] && item[1] == 'x') {
        uint32_t v = 0;
        for (const char* c = item + 2; *c; ++c) v = v * 16 + static_cast<uint32_t>(hex_digit(*c));
        *out = static_cast<int32_t>(v);
    } else {
        *out = static_cast<int32_t>(std::strtol(item, nullptr, 10));
    }
    return 1;
}

int32_t prof_get_string(ProfFile* pf, char* out, int32_t size) {
    if (!pf || !pf->buffer || !out) return 0;
    return next_item(pf, false, out, size) ? 1 : 0;
}

int32_t prof_next_line(ProfFile* pf, char* out, int32_t size) {
    if (!pf || !pf->buffer || !out || size <= 0 || pf->line_cursor == PROF_NONE) return 0;
    int32_t p = pf->line_cursor;
    // An empty line or a "[" ends the block, and the cursor stays there, so further calls also
    // return 0. A line of blanks alone does not end it and gives an empty text.
    if (p >= pf->length || pf->buffer[p] == '[' || is_line_end(pf->buffer[p])) return 0;
    while (p < pf->length && is_blank(pf->buffer[p])) ++p;
    int32_t copied = 0;
    while (p < pf->length && !is_line_end(pf->buffer[p])) {
        if (copied < size - 1) out[copied++] = pf->buffer[p];
        ++p;
    }
    out[copied] = 0;
    p = past_line_end(pf, p);
    pf->line_cursor = p < pf->length ? p : PROF_NONE;
    return 1;
}

int32_t prof_set_int(ProfFile* pf, int32_t value) {
    if (!pf || !pf->buffer) return 0;
    int32_t start, end;
    if (!old_value(pf, &start, &end)) return 0;
    std::string text;
    // Keeps the notation the file uses: "0x1F" set to 255 becomes "0xFF", while "31" becomes
    // "255".
    if (end - start >= 2 && pf->buffer[start + 1] == 'x')
        text = std::string(pf->buffer + start, 2) + hex_text(static_cast<uint32_t>(value));
    else
        text = std::to_string(value);
    return set_text(pf, text) ? 1 : 0;
}

int32_t prof_set_string(ProfFile* pf, const char* text) {
    if (!pf || !pf->buffer || !text) return 0;
    return set_text(pf, text) ? 1 : 0;
}

int32_t prof_read_int(ProfFile* pf, const char* key, int32_t* out) {
    return prof_find_key(pf, key) ? prof_get_int(pf, out) : 0;
}

int32_t prof_read_string(ProfFile* pf, const char* key, char* out, int32_t size) {
    return prof_find_key(pf, key) ? prof_get_string(pf, out, size) : 0;
}

int32_t prof_read_yes(ProfFile* pf, const char* key) {
    char item[32];
    if (!prof_read_string(pf, key, item, sizeof item)) return 0;
    const char* yes = "YES";
    // The fourth round compares the zero byte, so "Yes" matches but "Yes " or "Yesterday" does
    // not. A shorter item differs at its own zero byte, and the loop leaves before reading past
    // it.
    for (int i = 0; i < 4; ++i) {
        char c = item[i] >= 'a' && item[i] <= 'z' ? static_cast<char>(item[i] - 32) : item[i];
        if (c != yes[i]) return 0;
    }
    return 1;
}

// Changes an existing key and does not add a missing one.
int32_t prof_write_yesno(ProfFile* pf, const char* key, int32_t flag) {
    if (!prof_find_key(pf, key)) return 0;
    return prof_set_string(pf, flag ? "Yes" : "No");
}

int32_t prof_delete_key(ProfFile* pf, const char* key) {
    if (!prof_find_key(pf, key)) return 0;
    int32_t start = pf->key;
    int32_t end = next_line_start(pf, start);
    // Cleared before the splice, which would otherwise leave the key position on the line that
    // moves up into the gap.
    pf->key = pf->value = pf->list_cursor = PROF_NONE;
    replace_range(pf, start, end, nullptr, 0);
    return 1;
}

int32_t prof_delete_section(ProfFile* pf, const char* name) {
    if (!prof_find_section(pf, name)) return 0;
    int32_t start = pf->section;
    // Starts behind the section's own "[", then runs to the next one or to the end of the buffer.
    int32_t end = start + 1;
    while (end < pf->length && pf->buffer[end] != '[') ++end;
    replace_range(pf, start, end, nullptr, 0);
    // No section is current afterwards, so the caller has to find one again before looking up keys
    // in it.
    pf->scan_start = 0;
    pf->section = pf->key = pf->value = pf->list_cursor = pf->line_cursor = PROF_NONE;
    return 1;
}

int32_t prof_add_section(ProfFile* pf, const char* name) {
    if (!pf || !pf->buffer || !name) return 0;
    if (section_at(pf, name) != PROF_NONE) return 0;
    std::string br = line_break(pf);
    // The leading break closes a last line that has none; after a finished line it leaves an empty
    // one.
    std::string text = br + "[" + name + "]" + br;
    int32_t at = pf->length;
    if (!replace_range(pf, at, at, text.data(), static_cast<int32_t>(text.size()))) return 0;
    // With CR LF and a length of 100, adding "New" inserts 9 bytes: the section starts at 102,
    // past the break, and its keys go in at 109.
    pf->section = at + static_cast<int32_t>(br.size());
    pf->scan_start = pf->line_cursor = pf->length;
    pf->key = pf->value = pf->list_cursor = PROF_NONE;
    return 1;
}

// Looks in the current section first, so calling it again replaces the value and does not add a
// second line. The width matters just for a new line.
int32_t prof_add_string(ProfFile* pf, const char* key, const char* text, int32_t width) {
    if (!pf || !pf->buffer || !key || !*key || !text) return 0;
    if (prof_find_key(pf, key)) return prof_set_string(pf, text);
    return insert_key_line(pf, key, text, width) ? 1 : 0;
}

int32_t prof_add_int(ProfFile* pf, const char* key, int32_t value, int32_t width, int32_t radix) {
    if (!pf || !pf->buffer || !key || !*key) return 0;
    // An existing value keeps its own notation; radix decides only how a new line is written.
    if (prof_find_key(pf, key)) return prof_set_int(pf, value);
    std::string text =
        radix == 16 ? "0x" + hex_text(static_cast<uint32_t>(value)) : std::to_string(value);
    return insert_key_line(pf, key, text, width) ? 1 : 0;
}
