/*
 * Draws the restore, new game and save screens and changes careers accordingly. restore_screen
 * works in passes: a pass saves and releases the current career, reads the ten profiles one at a
 * time for their buttons, reloads the current one and waits for a result, which deletes a profile,
 * starts a new game, restores a slot or leaves. save_screen shows the current profile's slots, and
 * the saving happens within restore_slot_clicked. Both share restore_state, whose mode decides
 * which buttons answer, and both need open_screen and close_screen as a pair around their work.
 */
#include "computers/restore.h"

#include <cstdio>
#include <cstring>

#include "computers/cinter_hotspot.h"
#include "computers/cinter_iconbar.h"
#include "computers/cinter_loop.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_screen.h"
#include "computers/cinter_sound.h"
#include "computers/interface.h"
#include "computers/save_slots.h"
#include "computers/transit.h"
#include "core/debuglog.h"
#include "core/mfs.h"
#include "core/paths.h"
#include "gfx2d/text.h"
#include "platform/gkit.h"
#include "platform/timer.h"
#include "player/player_files.h"
#include "player/player_log.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "shell/handover.h"

RestoreScreenState restore_state{};

namespace {

constexpr int32_t ACTIVE_COLOUR = 127, UNCHOOSABLE_COLOUR = 16, ENTRY_COLOUR = 15;
constexpr int32_t ROW_TOP = 80, ROW_PITCH = 30, PROFILE_X = 25, SLOT_X = 330;
constexpr int32_t TEXT_DOWN = 7;
constexpr int32_t SLOTS_TOP = 80, SLOTS_LEFT = 330, SLOTS_ROWS = 370, SLOTS_COLUMNS = 301;
constexpr int32_t ACTIONS_Y = 438, DELETE_X = 7, RESTORE_X = 73, EXIT_X = 141;
// These loop results must stay distinct: NEW_GAME is returned by restore_profile_clicked, the
// others are button ids. ID_EXIT is negative, so new_game_box can take a result of 0 or less as a
// refusal.
constexpr int32_t ID_OK = 1, ID_DELETE = 3, ID_EXIT = -1, NEW_GAME = 2;
constexpr int32_t GAME_MODE_ARCADE = 21;
constexpr int16_t NO_SCENARIO = 999;
// The values are the first digit in the picture names: "srb20.pcx" is the delete button when it
// does not answer, "srb21.pcx" when it does.
enum { BUTTON_OK = 0, BUTTON_EXIT = 1, BUTTON_DELETE = 2, BUTTON_RESTORE = 3 };

// What the opening steps keep for the leaving ones.
struct Opened {
    SoundEffect sound{};
    int32_t lock = 0;
    int justify_h = 0, justify_v = 0;
};

int32_t row_y(int32_t n) {
    return ROW_TOP + ROW_PITCH * n;
}

BitmapObject* button(int32_t which, int32_t active) {
    return &restore_state.action_buttons[which][active];
}

void draw(const BitmapObject* picture, int32_t y, int32_t x) {
    cinter_bitmap_blit(picture, y, x, 1);
}

// A text centred on a row button whose left column is x.
void row_text(int32_t y, int32_t x, const char* text) {
    // The width of the first blank button stands for all five, so they must share one size for
    // texts and hot spots to fit.
    const int32_t w = restore_state.blank_buttons[0].width;
    cinter_font_select(nullptr);
    cinter_text_centre(y + TEXT_DOWN, cinter_midpoint(x, x + w), text);
}

HotSpot* row_spot(int32_t y, int32_t x, int32_t list, int32_t id, HotSpotCallback callback) {
    const BitmapObject& b = restore_state.blank_buttons[0];
    HotSpot* spot =
        cinter_hotspot_rect(y, x, y + b.height - 1, x + b.width - 1, list, id, callback);
    if (spot) spot->flags |= HOTSPOT_ENDS_LOOP;
    return spot;
}

// An action or box button drawn and, when it answers, registered.
void action(int32_t which, int32_t active, int32_t y, int32_t x, int32_t id) {
    BitmapObject* b = button(which, active);
    draw(b, y, x);
    // An inactive button gets no hot spot, so drawing it is enough to make it dead, provided list
    // 4 was cleared first.
    if (active) cinter_hotspot_bitmap(b, y, x, 4, id, nullptr);
}

// The press that opened a box is still held: its loop starts once the
// button is up, or the press would act on whatever lies under it.
void wait_for_release() { cinter_wait_buttons_up(); }

// The arcade game keeps files of its own and belongs to no profile.
bool savable() {
    const int16_t profile = setup_options[SETUP_PLAYER_SLOT];
    return gamer && profile >= 0 && profile <= 9 && gamer->game_mode != GAME_MODE_ARCADE &&
           setup_options[SETUP_GAME_MODE] != GAME_MODE_ARCADE;
}

// An outgoing record is saved with its own game mode, under the current
// profile; without one (word 13 outside 0-9) it names no files to save to.
void save_outgoing() {
    const int16_t profile = setup_options[SETUP_PLAYER_SLOT];
    if (!gamer || profile < 0 || profile > 9) return;
    setup_options[SETUP_GAME_MODE] = gamer->game_mode;
    player_save(gamer, profile);
}

void drop_gamer() {
    // The pointer is cleared along with the record, so code that tests gamer, such as
    // save_outgoing, does not reach a deleted one.
    if (gamer) player_delete(gamer);
    gamer = nullptr;
}

// The current profile, when setup word 13 names one; else none.
void load_current() {
    drop_gamer();
    const int16_t profile = setup_options[SETUP_PLAYER_SLOT];
    if (profile < 0 || profile > 9) {
        setup_options[SETUP_PLAYER_SLOT] = NO_PROFILE;
        return;
    }
    gamer = player_construct();
    // A profile that fails to load is given up entirely: the half-made record goes and word 13 is
    // set to NO_PROFILE, so that no later save writes it out.
    if (player_load_current(gamer) != 0) {
        drop_gamer();
        setup_options[SETUP_PLAYER_SLOT] = NO_PROFILE;
    }
}

void open_screen(const char* picture, bool with_box, Opened* o) {
    // The text alignment and the icon bar lock are remembered so that close_screen can put back
    // what the caller had.
    gk_get_justify(&o->justify_h, &o->justify_v);
    gk_justify(-1, -1);
    cinter_mouse_hide();
    cinter_sound_load(lib_frontend, "trans.wav", &o->sound);
    cinter_sound_play(&o->sound);
    gk_clear();
    screen_video_play(file_path(DIR_ANIM, "menutran.smk"), 0, -1, 0);
    cinter_mouse_hide();
    uint8_t palette[768];
    screen_palette_capture = palette;
    cinter_show_screen_picture("locbak4.pcx", picture);
    screen_palette_capture = nullptr;
    cinter_palette_fade(0, 256, 32, palette);
    o->lock = cinter_icon_bar_lock(1);
    char name[16];
    for (int32_t i = 0; i < 5; ++i) {
        std::snprintf(name, sizeof name, "blnkbut%d.pcx", int(i));
        cinter_bitmap_load_pcx(lib_frontend, name, &restore_state.blank_buttons[i], nullptr);
    }
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t a = 0; a < 2; ++a) {
            std::snprintf(name, sizeof name, "srb%d%d.pcx", int(i), int(a));
            cinter_bitmap_load_pcx(lib_frontend, name, button(i, a), nullptr);
        }
    // new_game_box loads its own picture into the same place, so the restore screen opens without
    // this one and nothing is there to be overwritten.
    if (with_box) cinter_bitmap_load_pcx(lib_frontend, "sabox.pcx", &restore_state.box, nullptr);
    cinter_font_load("cognac10.fgf", lib_frontend, &restore_state.font);
}

// The lists go before the pictures that are their masks.
void close_screen(Opened* o) {
    cinter_hotspot_free_lists(1, 1);
    cinter_sound_free(&o->sound);
    cinter_bitmap_free(&screen_background);
    cinter_font_free(&restore_state.font);
    cinter_font_select(nullptr);
    cinter_bitmap_free(&restore_state.box);
    for (BitmapObject& b : restore_state.blank_buttons) cinter_bitmap_free(&b);
    for (auto& pair : restore_state.action_buttons)
        for (BitmapObject& b : pair) cinter_bitmap_free(&b);
    cinter_icon_bar_lock(o->lock);
    gk_justify(o->justify_h, o->justify_v);
}

// The box's area kept, the box drawn; its left column and top row.
struct Box {
    int32_t x, y;
    BitmapObject under{};
};

void box_open(Box* b, int32_t centre_row) {
    const BitmapObject& p = restore_state.box;
    // Centred by halves: a box 200 wide and 120 high around row 220 starts at column 320 - 100 =
    // 220 and row 220 - 60 = 160. The capture must precede the drawing, or box_close would put
    // back the box instead of the screen.
    b->y = centre_row - p.height / 2;
    b->x = 320 - p.width / 2;
    b->under = BitmapObject{};
    cinter_bitmap_capture(&b->under, b->y, b->x, p.height, p.width, 0);
    draw(&p, b->y, b->x);
}

void box_close(Box* b) {
    cinter_bitmap_blit(&b->under, b->y, b->x, 0);
    cinter_bitmap_free(&b->under);
}

// The box's own loop, once the press that opened it is over; the box is
// gone afterwards and the pointer hidden.
int32_t box_loop(Box* b) {
    cinter_mouse_show();
    wait_for_release();
    const int32_t r = cinter_event_loop();
    cinter_mouse_hide();
    box_close(b);
    return r;
}

// The new-game box: true with both names (defaults for empty ones) on OK.
bool new_game_box() {
    RestoreScreenState& s = restore_state;
    // Must be set before restore_draw_actions is called: it then draws the bottom buttons dead, so
    // the box's own OK and EXIT are the ones that answer.
    s.box_open = 1;
    cinter_bitmap_load_pcx(lib_frontend, "ngbox.pcx", &s.box, nullptr);
    cinter_mouse_hide();
    restore_draw_actions();
    Box box;
    box_open(&box, 220);
    s.commander_name[0] = s.ship_name[0] = 0;
    gk_colour(ACTIVE_COLOUR);
    cinter_font_select(&s.font);
    // Takes the profile rows' hot spots away too, so that a click beside the box cannot select
    // another profile while the names are typed.
    cinter_hotspot_free_lists(1, 1);
    // The commander's field, added last, takes the keys first.
    cinter_text_field_add(box.y + 61, box.x + 100, "XXXXXXXXXXXXXXXXXXX", s.ship_name, 5, 1,
                          nullptr);
    cinter_text_field_add(box.y + 43, box.x + 100, "XXXXXXXXXXXXX", s.commander_name, 5, 1,
                          nullptr);
    action(BUTTON_OK, 1, box.y + 82, box.x + 102, ID_OK);
    action(BUTTON_EXIT, 1, box.y + 82, box.x + 249, ID_EXIT);
    const int32_t r = box_loop(&box);
    cinter_mouse_show();
    s.box_open = 0;
    cinter_hotspot_free_lists(4, 1);
    cinter_bitmap_free(&s.box);
    cinter_font_select(nullptr);
    if (!s.commander_name[0]) std::snprintf(s.commander_name, 30, "CAPTAIN NONAME");
    if (r <= 0) return false;
    if (!s.ship_name[0]) std::snprintf(s.ship_name, 30, "PRIDE OF ANTARES");
    return true;
}

void start_new_game() {
    RestoreScreenState& s = restore_state;
    // Saving comes before deleting: when the chosen profile is also the current one, saving
    // afterwards would bring the deleted files back.
    save_outgoing();
    drop_gamer();
    roster_delete_player_files(static_cast<int16_t>(s.selected_profile));
    setup_options[SETUP_PLAYER_SLOT] = static_cast<int16_t>(s.selected_profile);
    gamer = player_construct();
    // Having just lost its files, the profile normally fails to load, and player_new_game then
    // sets up the record.
    if (player_load(gamer, s.selected_profile) != 0) {
        setup_options[SETUP_GAME_MODE] = 0;  // a new career starts in free flight
        player_new_game(gamer, static_cast<int16_t>(s.selected_profile));
        const std::string craft = player_get_text(gamer->ship_model);
        log_printf(0, "init called, player_craft = '%s'\n", craft.c_str());
        if (craft.empty()) player_set_text(gamer->ship_model, "MK2");
    } else {
        log_printf(0, "init NOT called, player_craft = '%s'\n",
                   player_get_text(gamer->ship_model).c_str());
    }
    // The names go in after the load or the fresh setup, either of which could overwrite them.
    player_set_text(gamer->commander_name, s.commander_name);
    player_set_text(gamer->ship_name, s.ship_name);
    for (auto& shuttle : gamer->shuttles) {
        shuttle.carried_drone = NO_CARRIED_CRAFT;
        shuttle.carried_atv = NO_CARRIED_CRAFT;
    }
    game_replaced = 1;
    screen_entries.restock();
    player_log_start(gamer);
    player_log_write(gamer, "ZARAVARU RIDAVUZ", "STARBASTION COMMISSIONED");
    restore_resume_screen();
    // Set after restore_resume_screen so that this value stands. state_current is not set here,
    // unlike in restore_chosen.
    state_previous = SCREEN_TRANSIT_1;
}

void restore_chosen() {
    RestoreScreenState& s = restore_state;
    save_outgoing();
    drop_gamer();
    setup_options[SETUP_PLAYER_SLOT] = static_cast<int16_t>(s.selected_profile);
    gamer = player_construct();
    if (player_load(gamer, s.selected_profile) != 0) {
        setup_options[SETUP_GAME_MODE] = 0;
        player_new_game(gamer, static_cast<int16_t>(s.selected_profile));
        roster_start_name_entry(gamer);
    }
    // The slot is loaded last, once the record and the profile number in setup already belong to
    // the chosen profile.
    restore_load_slot(s.selected_slot);
    restore_resume_screen();
    state_current = SCREEN_FLIGHT;
    state_previous = SCREEN_FLIGHT;
}

}  // namespace

void restore_slot_button(PLAYER* player) {
    RestoreScreenState& s = restore_state;
    // Callers must set drawing_row and row_loaded first. save_screen passes row_loaded as 0, so
    // the current commander is shown by name but gets no hot spot.
    const int32_t n = s.drawing_row;
    if (n < 0 || n > 9) return;
    const int32_t y = row_y(n);
    const bool named =
        s.row_loaded && player && player_get_text(player->commander_name) != SLOT_AVAILABLE;
    if (named || s.mode == RESTORE_OR_NEW) {
        gk_colour(ACTIVE_COLOUR);
        draw(&s.blank_buttons[1], y, PROFILE_X);
        s.row_state[n][0] = named ? ROW_EXISTING : ROW_EMPTY;
        row_text(y, PROFILE_X,
                 named ? player_get_text(player->commander_name).c_str() : SLOT_AVAILABLE);
        row_spot(y, PROFILE_X, 2, n, restore_profile_clicked);
    } else {
        draw(&s.blank_buttons[0], y, PROFILE_X);
        s.row_state[n][0] = ROW_INACTIVE;
        if (s.mode == RESTORE_SAVE && player) {
            gk_colour(ACTIVE_COLOUR);
            row_text(y, PROFILE_X, player_get_text(player->commander_name).c_str());
        }
    }
}

int32_t restore_profile_clicked(HotSpot* spot) {
    RestoreScreenState& s = restore_state;
    cinter_mouse_hide();
    // Old marks are removed while the old selections are still known; restore_mark_button ignores
    // a selection of -1. The slot selection is then dropped, because it belonged to the previous
    // profile's list.
    restore_mark_button(s.selected_slot, 0, 1);
    restore_mark_button(s.selected_profile, 0, 0);
    s.selected_slot = -1;
    s.selected_profile = spot->id;
    restore_mark_button(s.selected_profile, 1, 0);
    restore_show_slots(0, spot->id);
    // Drawn after both selections changed: DELETE comes alive with a profile, while RESTORE goes
    // dead until a slot is chosen again.
    restore_draw_actions();
    cinter_mouse_show();
    // On the new game screen a click on an empty row is itself the request for a new game. An
    // existing profile is just selected, so that DELETE can act on it.
    const bool empty = spot->id >= 0 && spot->id <= 9 && s.row_state[spot->id][0] == ROW_EMPTY;
    return empty && s.mode == RESTORE_OR_NEW ? NEW_GAME : 0;
}

void restore_show_slots(int32_t save_mode, int32_t profile) {
    RestoreScreenState& s = restore_state;
    cinter_hotspot_free_lists(3, 1);
    const bool opened = profile >= 0 && profile <= 9 && restore_read_slot_names(profile);
    if (!opened)
        for (int32_t n = 0; n < SAVE_SLOTS; ++n)
            std::snprintf(save_slot_names[n], SLOT_NAME_SIZE, "%s", SLOT_AVAILABLE);
    for (int32_t n = 0; n < SAVE_SLOTS; ++n) {
        const char* name = save_slot_names[n];
        // When saving, or when no names could be read, the whole column gets one state: choosable
        // in save mode, otherwise not. When restoring, a slot counts if its name is neither the
        // blank nor the available text.
        if (!opened || save_mode)
            s.row_state[n][1] = save_mode ? 1 : 0;
        else
            s.row_state[n][1] =
                std::strcmp(name, SLOT_BLANK) != 0 && std::strcmp(name, SLOT_AVAILABLE) != 0;
    }
    // The background is put back under the whole column first, which wipes the previous profile's
    // names and the slot marks.
    cinter_bitmap_blit_part(&screen_background, SLOTS_TOP, SLOTS_LEFT, SLOTS_ROWS, SLOTS_COLUMNS,
                            SLOTS_TOP, SLOTS_LEFT, 0);
    for (int32_t n = 0; n < SAVE_SLOTS; ++n) {
        const int32_t y = row_y(n);
        // The new game screen shows the slot names but lets none be chosen, even where a save
        // exists.
        if (s.row_state[n][1] && s.mode != RESTORE_OR_NEW) {
            gk_colour(ACTIVE_COLOUR);
            draw(&s.blank_buttons[1], y, SLOT_X);
            row_spot(y, SLOT_X, 3, n, restore_slot_clicked);
        } else {
            gk_colour(UNCHOOSABLE_COLOUR);
            draw(&s.blank_buttons[0], y, SLOT_X);
        }
        row_text(y, SLOT_X, save_slot_names[n]);
    }
}

void restore_mark_button(int32_t row, int32_t highlight, int32_t column) {
    RestoreScreenState& s = restore_state;
    if (row < 0 || row > 9 || column < 0 || column > 1) return;
    // row_state must already describe the row, since it picks the picture that undoes a mark: 4
    // for a nonzero state, 3 for zero. The row's text is not written again here.
    const BitmapObject* b = highlight                  ? &s.blank_buttons[2]
                            : s.row_state[row][column] ? &s.blank_buttons[4]
                                                       : &s.blank_buttons[3];
    draw(b, row_y(row), column ? SLOT_X : PROFILE_X);
}

void restore_draw_actions() {
    RestoreScreenState& s = restore_state;
    cinter_hotspot_free_lists(4, 1);
    if (s.box_open) {
        action(BUTTON_DELETE, 0, ACTIONS_Y, DELETE_X, 0);
        action(BUTTON_OK, 0, ACTIONS_Y, RESTORE_X, 0);
        action(BUTTON_EXIT, 0, ACTIONS_Y, EXIT_X, 0);
        return;
    }
    if (s.mode == RESTORE_ONLY) {
        action(BUTTON_RESTORE, s.selected_slot >= 0, ACTIONS_Y, RESTORE_X, ID_OK);
    } else {
        action(BUTTON_DELETE, s.selected_profile >= 0, ACTIONS_Y, DELETE_X, ID_DELETE);
        action(BUTTON_OK, 0, ACTIONS_Y, RESTORE_X, 0);
    }
    action(BUTTON_EXIT, 1, ACTIONS_Y, EXIT_X, ID_EXIT);
}

void restore_exit_button() {
    BitmapObject* b = button(BUTTON_EXIT, 1);
    draw(b, ACTIONS_Y, EXIT_X);
    // This goes into list 3, not 4 as in action: restore_slot_clicked sets list 3 aside while its
    // box is open, so the button neither answers nor is freed meanwhile. restore_show_slots clears
    // list 3 and must therefore run before this.
    cinter_hotspot_bitmap(b, ACTIONS_Y, EXIT_X, 3, ID_EXIT, nullptr);
}

int32_t restore_slot_clicked(HotSpot* spot) {
    RestoreScreenState& s = restore_state;
    if (s.mode != RESTORE_SAVE) {
        cinter_mouse_hide();
        restore_mark_button(s.selected_slot, 0, 1);
        s.selected_slot = spot->id;
        restore_mark_button(s.selected_slot, 1, 1);
        restore_draw_actions();
        cinter_mouse_show();
        return 0;
    }
    if (spot->id < 0 || spot->id >= SAVE_SLOTS) return 0;
    cinter_mouse_hide();
    restore_mark_button(s.selected_slot, 0, 1);
    s.selected_slot = spot->id;
    restore_mark_button(s.selected_slot, 1, 1);
    Box box;
    box_open(&box, 200);
    // The slot buttons stay out of the nested loop, the one whose callback
    // is running among them.
    HotSpot* slots = cinter_state.lists[3];
    cinter_state.lists[3] = nullptr;
    gk_colour(ACTIVE_COLOUR);
    cinter_font_select(&s.font);
    cinter_hotspot_free_lists(4, 1);
    const char* name = save_slot_names[s.selected_slot];
    // The field holds 25 characters.
    std::snprintf(s.save_name, 26, "%s", std::strcmp(name, SLOT_AVAILABLE) == 0 ? "" : name);
    cinter_text_field_add(box.y + 20, box.x + 89, "XXXXXXXXXXXXXXXXXXXXXXXXX", s.save_name, 4, 1,
                          nullptr);
    action(BUTTON_OK, 1, box.y + 47, box.x + 89, ID_OK);
    action(BUTTON_EXIT, 1, box.y + 47, box.x + 165, ID_EXIT);
    const int32_t r = box_loop(&box);
    cinter_font_select(nullptr);
    int32_t result = 0;
    if (r == ID_OK) {
        restore_save_slot(static_cast<int16_t>(s.selected_slot),
                          s.save_name[0] ? s.save_name : SLOT_NONAME);
        // A result of 1 ends the save screen's loop after a save; a refused box gives 0 and the
        // slots stay open for another choice.
        result = 1;
    }
    cinter_hotspot_free_lists(4, 1);
    // The list goes back before restore_exit_button adds to it, or the addition would be lost when
    // the pointer is overwritten.
    cinter_state.lists[3] = slots;
    restore_exit_button();
    cinter_mouse_show();
    return result;
}

int32_t roster_start_name_entry(PLAYER* player) {
    gk_colour(ENTRY_COLOUR);
    // The last argument follows the profile: for player_slot 3 it is 88 + 31 * 3 = 181.
    text_entry_begin("XXXXXXXXXXXXX", 110, 88 + 31 * player->player_slot);
    return 0;
}

int32_t restore_screen(int32_t mode) {
    RestoreScreenState& s = restore_state;
    profile_at_entry = setup_options[SETUP_PLAYER_SLOT];
    game_replaced = 0;
    s.mode = mode == 0 ? RESTORE_ONLY : RESTORE_OR_NEW;
    s.box_open = 0;
    Opened opened;
    open_screen(s.mode == RESTORE_ONLY ? "srs0.pcx" : "srs3.pcx", false, &opened);

    for (bool leave = false; !leave;) {
        s.selected_slot = -1;
        s.selected_profile = -1;
        cinter_mouse_hide();
        cinter_hotspot_free_lists(1, 1);
        restore_draw_actions();
        // Saved and released first, so that the rows below read the current career from its files
        // as they now stand and load_current can build it afresh after them.
        save_outgoing();
        drop_gamer();
        for (int32_t n = 0; n < 10; ++n) {
            PLAYER* record = player_construct();
            s.drawing_row = n;
            s.row_loaded = player_load(record, n) == 0;
            restore_slot_button(record);
            player_delete(record);
        }
        load_current();
        cinter_mouse_show();
        const int32_t r = cinter_event_loop();
        if (r == ID_DELETE) {
            if (s.selected_profile < 0) continue;
            // The current career must be dropped before its files go: the next pass starts with
            // save_outgoing, which would otherwise write the deleted profile back.
            if (s.selected_profile == setup_options[SETUP_PLAYER_SLOT]) {
                drop_gamer();
                setup_options[SETUP_PLAYER_SLOT] = NO_PROFILE;
            }
            roster_delete_player_files(static_cast<int16_t>(s.selected_profile));
        } else if (r == NEW_GAME) {
            // A refused box has freed the row lists, so the pass starts over and draws them again.
            if (!new_game_box()) continue;
            start_new_game();
            leave = true;
        } else if (r == ID_OK && s.mode == RESTORE_ONLY && s.selected_profile >= 0 &&
                   s.selected_slot >= 0) {
            restore_chosen();
            leave = true;
        } else {
            // Any other result, such as ID_EXIT, leaves with the current career read afresh from
            // its files.
            load_current();
            flight_exit = 2;
            leave = true;
        }
    }

    profile_at_entry = setup_options[SETUP_PLAYER_SLOT];
    game_replaced = 0;
    // Word 30 follows the career that remains.
    setup_options[SETUP_GAME_MODE] = gamer ? gamer->game_mode : int16_t(0);
    close_screen(&opened);
    return state_current;
}

int32_t save_screen() {
    RestoreScreenState& s = restore_state;
    if (!gamer) {
        state_current = SCREEN_FLIGHT;
        flight_exit = 2;
        return 0;
    }
    Opened opened;
    open_screen("srs1.pcx", true, &opened);
    cinter_hotspot_free_lists(1, 1);
    s.selected_slot = -1;
    s.mode = RESTORE_SAVE;
    s.box_open = 0;
    s.selected_profile = setup_options[SETUP_PLAYER_SLOT];
    const bool can_save = savable();
    // Without a profile to save into, ten unchoosable slots.
    restore_show_slots(can_save ? 1 : 0, can_save ? s.selected_profile : -1);
    restore_exit_button();
    if (can_save) {
        s.drawing_row = s.selected_profile;
        s.row_loaded = 0;
        restore_slot_button(gamer);
        restore_mark_button(s.selected_profile, 1, 0);
    }
    cinter_mouse_show();
    // The result is not needed: the save itself is done inside restore_slot_clicked, so a save and
    // EXIT leave by the same path.
    cinter_event_loop();
    close_screen(&opened);
    state_current = SCREEN_FLIGHT;
    flight_exit = 2;
    return 0;
}
