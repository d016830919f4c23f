// The computer screens as the shell reaches them: the dispatcher that runs
// screen after screen, the interface mode around the outermost dispatch, the
// location update that settles where the ship is, and the carried craft the
// player commands.
//
// Every screen returns the number of the next one; the dispatch ends when
// none is due or flight_exit is set, and leaves the last number taken in
// state_current (20 flies on, 99 goes back to the title).
#pragma once
#include <cstdint>

// Runs the screens from this screen number until they are left; returns 0.
// On return state_current holds the next screen number and state_previous
// the one to resume.
int32_t interface_enter(uint16_t screen);
// One step of the headquarters engineering screen: 1 opens it, 2 handles one
// input, 3 closes it; the next action, or 4 when it is finished.
uint16_t hq_engin_step(uint16_t action);

// Start 0 waits in the event loop for a choice. The last number taken.
int32_t interface_dispatch(int32_t start);
void interface_open();
void interface_close();
// Sets current_planet, current_star and region_banner from the PLAYER and
// screen_param_text; on arrival restocks the market and sets the region.
void interface_update_location();
// holder_kind and holder_index from the commanded craft; the craft's number
// within the carried craft divided by 4, 0 for the capital ship.
int32_t cinter_update_holder();

extern int32_t interface_depth;  // 0 while no computer screen runs
extern int32_t interface_video_mode;
extern int32_t interface_saved_mode;
extern uint8_t interface_saved_palette[768];

constexpr int SCREEN_PARAM_SIZE = 32;
// A text for the next screen (a place name; for the commlink a page code and
// a place name). Copies into it are bounded.
extern char screen_param_text[SCREEN_PARAM_SIZE];
extern char commlink_param[SCREEN_PARAM_SIZE];
// PLANET.IDX and STAR.IDX records of the current place; null before the
// first place is known.
extern const uint8_t* current_planet;
extern const uint8_t* current_star;
extern char region_banner[9];
extern int32_t holder_kind;   // CraftKind of the commanded craft
extern int32_t holder_index;  // within its kind; -1 for the capital ship

// The screens the dispatcher runs. Tests put recorders in; the defaults are
// the screens themselves.
struct ScreenEntries {
    int32_t (*transit)();
    int32_t (*config)();
    int32_t (*navitron)();
    int32_t (*trade)();
    int32_t (*miscon)();
    int32_t (*roster)();
    int32_t (*restore)(int32_t mode);
    int32_t (*save)();
    int32_t (*commlink)();
    int32_t (*logistix)();
    int32_t (*tactical)();
    int32_t (*database)();
    void (*restock)();  // the market of a place the ship arrived at
};
extern ScreenEntries screen_entries;
extern const ScreenEntries default_screen_entries;
