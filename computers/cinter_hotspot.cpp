/*
 * Keeps the clickable areas and text-entry fields of a screen in linked lists, finds the spot
 * under a point and edits field text one key at a time. New spots go to the head of their list and
 * the search starts at list 0, so the order of adding decides which of two overlapping spots wins.
 * A spot owns its TextField, but not its mask or the text buffer. cinter_state.current_text_field
 * points into these lists, so freeing a list also has to choose a new current field.
 */
#include "computers/cinter_hotspot.h"

#include <cstring>
#include <new>
#include <vector>

#include "gfx2d/text.h"
#include "platform/gkit.h"
#include "platform/input.h"

CinterState cinter_state{};

namespace {

constexpr int32_t TEXT_FIELD_HEIGHT = 14;
// Rows from the top of a field down to the row its characters stand on.
constexpr int32_t TEXT_FIELD_BASELINE = 10;
constexpr int32_t CURSOR_COLOUR = 254;

// All four edges belong to the spot. With a mask 20 rows high, the spot's top row reads stored row
// 19. Points beyond the mask's size miss.
bool hit(const HotSpot* s, int32_t y, int32_t x) {
    if (y < s->top || y > s->bottom || x < s->left || x > s->right) return false;
    const BitmapObject* m = s->mask;
    if (!m) return true;
    const int32_t r = y - s->top, c = x - s->left;
    if (!m->pixels || r >= m->height || c >= m->width) return false;
    // The mask is stored bottom row first.
    return m->pixels[size_t(m->height - 1 - r) * m->width + c] != uint8_t(m->key_colour);
}

// Takes x before y and puts the kit's drawing colour back afterwards.
void draw_char(char c, int32_t x, int32_t y, int32_t colour) {
    const int kept = gk_get_colour();
    gk_colour(colour);
    gk_move(x, y);
    gk_text(&c, 1);
    gk_colour(kept);
}

}  // namespace

// The value-initialised spot starts with no flags and no text field; callers set those afterwards.
// The mask is only pointed to, so it must outlive the spot.
HotSpot* cinter_hotspot_add(HotSpot** head, int32_t top, int32_t left, int32_t bottom,
                            int32_t right, int32_t id, BitmapObject* mask,
                            HotSpotCallback callback) {
    if (!head) return nullptr;
    HotSpot* s = new (std::nothrow) HotSpot{};
    if (!s) return nullptr;
    s->top = top;
    s->left = left;
    s->bottom = bottom;
    s->right = right;
    s->id = id;
    s->mask = mask;
    s->callback = callback;
    s->next = *head;
    *head = s;
    return s;
}

HotSpot* cinter_hotspot_rect(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t list,
                             int32_t id, HotSpotCallback callback) {
    return cinter_hotspot_add(cinter_list_head(list), top, left, bottom, right, id, nullptr,
                              callback);
}

HotSpot* cinter_hotspot_bitmap(BitmapObject* picture, int32_t y, int32_t x, int32_t list,
                               int32_t id, HotSpotCallback callback) {
    HotSpot** head = cinter_list_head(list);
    // Checked before the blit, so a bad list number does not leave a picture on the screen without
    // its spot. The picture also becomes the mask, which makes its key-coloured pixels miss.
    if (!head || !picture) return nullptr;
    cinter_mouse_hide();
    cinter_bitmap_blit(picture, y, x, 1);
    cinter_mouse_show();
    // One row and one column more than the picture; the mask never hits there.
    return cinter_hotspot_add(head, y, x, y + picture->height, x + picture->width, id, picture,
                              callback);
}

// Switching the cursor off draws the same underscore in the field's background colour; no pixels
// are saved.
void cinter_text_field_cursor(TextField* field, int32_t on) {
    if (!field) return;
    draw_char('_', field->cursor_column, field->row, on ? CURSOR_COLOUR : field->background_colour);
}

// The text must be terminated and no longer than the pattern, because its length becomes the entry
// position. Existing text is shown with the cursor behind it.
void cinter_text_field_init(TextField* field, const char* pattern, char* text, int32_t x,
                            int32_t y) {
    field->text = text;
    field->pattern = pattern;
    field->row = y + TEXT_FIELD_BASELINE;
    // The kit's current colour becomes the field's text colour, so it has to be set before the
    // field is added.
    field->text_colour = gk_get_colour();
    // Sampled at the field's top left corner before any text is drawn; erasing characters later
    // relies on this one colour.
    field->background_colour = gk_pixel(x, y);
    const int length = int(std::strlen(text));
    field->cursor_column = x + gk_text_width(text, length);
    field->position = length;
    gk_move(x, field->row);
    gk_text(text, length);
    cinter_text_field_cursor(field, 1);
    gk_colour(field->text_colour);
}

HotSpot* cinter_text_field_add(int32_t y, int32_t x, const char* pattern, char* text, int32_t list,
                               int32_t id, HotSpotCallback callback) {
    // Drops keys typed earlier, which would otherwise land in the new field.
    cinter_flush_keys();
    if (!pattern || !text) return nullptr;
    // The width comes from the pattern, not the text, so an empty field can still be clicked over
    // its full length.
    HotSpot* s = cinter_hotspot_add(cinter_list_head(list), y, x, y + TEXT_FIELD_HEIGHT,
                                    x + gk_text_width(pattern, int(std::strlen(pattern))), id,
                                    nullptr, callback);
    if (!s) return nullptr;
    s->flags |= HOTSPOT_TEXT;
    s->text_field = new (std::nothrow) TextField{};
    // A field that could not be made is never made current.
    if (!s->text_field) return s;
    cinter_mouse_hide();
    cinter_text_field_init(s->text_field, pattern, text, x, y);
    s->text_field->owner = s;
    // The newest field takes the entry over, so the cursor of the field before it is erased first.
    if (cinter_state.current_text_field)
        cinter_text_field_cursor(cinter_state.current_text_field->text_field, 0);
    cinter_state.current_text_field = s;
    cinter_mouse_show();
    return s;
}

// Deletes each spot with its TextField; the caller's text buffer and the mask stay. The next
// pointer is read before the delete.
void cinter_hotspot_free_list(HotSpot** head) {
    if (!head) return;
    bool current_gone = false;
    for (HotSpot* s = *head; s;) {
        HotSpot* next = s->next;
        if (s == cinter_state.current_text_field) current_gone = true;
        delete s->text_field;
        delete s;
        s = next;
    }
    *head = nullptr;
    // Must wait until the head is null, or the search for another field would walk the spots just
    // deleted.
    if (current_gone) cinter_text_field_first();
}

// With the through flag, n = 5 frees lists 5, 6 and 7; without it, list 5 only.
void cinter_hotspot_free_lists(int32_t n, int32_t through) {
    if (n < 0 || n >= CINTER_LISTS) return;
    const int32_t last = through ? CINTER_LISTS - 1 : n;
    for (int32_t i = n; i <= last; ++i) cinter_hotspot_free_list(&cinter_state.lists[i]);
}

HotSpot* cinter_hotspot_find(int32_t y, int32_t x, HotSpot** heads, int32_t n, int32_t mode) {
    if (!heads) return nullptr;
    if (n > CINTER_LISTS) n = CINTER_LISTS;
    if (mode == 1) {
        // Copies first: a callback may free the lists it is walking.
        std::vector<HotSpot> leave;
        for (int32_t i = 0; i < n; ++i)
            for (HotSpot* s = heads[i]; s; s = s->next)
                if ((s->flags & HOTSPOT_LEAVE) && s->callback) leave.push_back(*s);
        for (HotSpot& copy : leave) {
            copy.on = 0;
            copy.callback(&copy);
        }
        return nullptr;
    }
    // The first hit wins. Leave spots are skipped, so they cannot be hovered over or clicked.
    for (int32_t i = 0; i < n; ++i)
        for (HotSpot* s = heads[i]; s; s = s->next)
            if (!(s->flags & HOTSPOT_LEAVE) && hit(s, y, x)) return s;
    return nullptr;
}

HotSpot** cinter_list_head(int32_t list) {
    return list >= 0 && list < CINTER_LISTS ? &cinter_state.lists[list] : nullptr;
}

// Compares addresses only, so the copy handed to a callback gives -1 even when its original is in
// a list.
int32_t cinter_hotspot_list_of(const HotSpot* spot) {
    for (int32_t i = 0; i < CINTER_LISTS; ++i)
        for (const HotSpot* s = cinter_state.lists[i]; s; s = s->next)
            if (s == spot) return i;
    return -1;
}

int32_t cinter_point_in_rect(int32_t y, int32_t x, int32_t y1, int32_t x1, int32_t y2, int32_t x2) {
    return y1 <= y && y <= y2 && x1 <= x && x <= x2 ? 1 : 0;
}

// Makes the first field in list order current, or none when no field is left. It draws no cursor.
void cinter_text_field_first() {
    cinter_state.current_text_field = nullptr;
    for (HotSpot* head : cinter_state.lists)
        for (HotSpot* s = head; s; s = s->next)
            if ((s->flags & HOTSPOT_TEXT) && s->text_field) {
                cinter_state.current_text_field = s;
                return;
            }
}

// Follows list order, in which a field added later to the same list comes earlier. The last field
// gives null instead of wrapping round, and the current field is not changed here.
HotSpot* cinter_text_field_next() {
    const HotSpot* current = cinter_state.current_text_field;
    if (!current) return nullptr;
    bool past = false;
    for (HotSpot* head : cinter_state.lists)
        for (HotSpot* s = head; s; s = s->next) {
            // Tested before the mark is set, so the current field does not find itself.
            if (past && (s->flags & HOTSPOT_TEXT) && s->text_field) return s;
            if (s == current) past = true;
        }
    return nullptr;
}

// The position indexes both pattern and text. With pattern "999" and text "12" it is 2; typing 5
// gives "125" and position 3, after which further characters are ignored until a backspace.
int32_t cinter_text_field_key(TextField* field, uint16_t key) {
    if (!field) return 0;
    int32_t result = 0;
    cinter_mouse_hide();
    const int32_t length = int32_t(std::strlen(field->pattern));
    if (key == KEY_ENTER) {
        cinter_text_field_cursor(field, 0);
        field->text[field->position] = 0;
        result = 1;
    } else if (key == KEY_ESCAPE) {
        cinter_text_field_cursor(field, 0);
        field->text[0] = 0;
        result = -1;
    } else if (key == KEY_BACKSPACE) {
        if (field->position > 0) {
            // The cursor is erased at its old column, before that column moves back.
            cinter_text_field_cursor(field, 0);
            --field->position;
            const char gone = field->text[field->position];
            // Characters differ in width, so the column moves back by the width of the one
            // removed, which is then overdrawn in the background colour.
            field->cursor_column -= gk_text_width(&gone, 1);
            draw_char(gone, field->cursor_column, field->row, field->background_colour);
            cinter_text_field_cursor(field, 1);
        }
    } else if (field->position < length) {
        // Grey keys carry 0xE0, which no template character lets in.
        const uint8_t c = uint8_t(key & 0xFF);
        if (text_entry_accepts(field->pattern[field->position], c)) {
            draw_char(char(c), field->cursor_column, field->row, field->text_colour);
            const char ch = char(c);
            field->cursor_column += gk_text_width(&ch, 1);
            cinter_text_field_cursor(field, 1);
            field->text[field->position++] = char(c);
            // Terminated after each character, so the buffer is a valid string at any time. This
            // is why it needs one byte more than the pattern has characters.
            field->text[field->position] = 0;
        }
    }
    cinter_mouse_show();
    return result;
}

// Takes at most one key and does not wait for one. A result of 0 means either no key or a key that
// did not finish the entry.
int32_t cinter_text_field_poll(HotSpot* spot) {
    if (!spot || !spot->text_field || !plat_bios_key_waiting()) return 0;
    return cinter_text_field_key(spot->text_field, plat_bios_key_read());
}

void cinter_flush_keys() {
    plat_bios_key_flush();
}
