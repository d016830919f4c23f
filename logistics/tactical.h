// The tactical computer (screen 19): its menu of four sub-screens and the
// loop that switches between them, and the personnel sub-screen, a rank
// table of the crew in which a click on a person's assignment gives the next
// duty the ship's state allows.
#pragma once
#include <cstdint>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_font.h"
#include "computers/cinter_sound.h"
#include "logistics/rank_tables.h"

struct PLAYER;
struct HotSpot;

// Held for the whole visit of screen 19; the sub-screens take them.
extern FontHandle tactical_font;           // "cognac10.fgf"
extern SoundEffect tactical_select_sound;  // "dispsnd.wav"
extern BitmapObject tactical_work_pictures[2];

// The menu's ids (hot-spot list 1), each the sub-screen it runs.
enum : int32_t {
    TACTICAL_LOGISTICS = 1,
    TACTICAL_FLIGHT_STATUS = 2,
    TACTICAL_PERSONNEL = 3,
    TACTICAL_MEDIBAY = 4,
};

// The personnel page: its page within the class, and 1 while the last column
// shows locations instead of assignments (kept between visits).
extern int32_t tactical_page;
extern int32_t show_locations;

int32_t tactical_personnel_screen();
// The rank table of class 1..8 from page 0.
void tactical_show_class(PersonnelClass c);

// The next duty of roster place `index` in direction 1 or -1 for a person of
// group personnel_class - 1. Locked duties come back unchanged; under
// EVACUATE every value tested marks the person as an evacuee.
int16_t tactical_next_duty(PLAYER* player, int32_t index, int32_t direction);

// The name of ship location 0..59, "N/A" for any other id.
const char* ship_location_name(int32_t id);
