/*
 * Holds the view and camera state that the rest of the scene code shares, and changes the part of
 * it that a view button controls. A button press goes through view_select, which leaves the
 * external camera, finds the button table of the commanded craft and sets either view_kind or
 * crew_view. The flash countdown is separate: each call of space_flash_colour uses up one step of
 * it.
 */
#include "scene/view.h"

#include "flight/crew_messages.h"
#include "flight/self_destruct.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_record.h"

int32_t view_kind = 0;
int32_t crew_view = 0;
int32_t camera_external = 0;
WorldObject* view_object = nullptr;
int32_t view_side = 0;
int32_t camera_distance = 0;
int32_t camera_yaw = 0;
int32_t camera_pitch = 0;
Vec3 camera_anchor = {0, 0, 0};
Vec3 camera_position = {0, 0, 0};
Vec3 camera_position_copy = {0, 0, 0};
Matrix34 camera_matrix = {};
int32_t boresight_row = 0;
int32_t frame_parity = 0;
uint8_t flash_colours[8] = {};
int32_t flash_count = 0;
int32_t anim_frame_clock = 0;

int32_t space_flash_colour() {
    constexpr int32_t last = int32_t(sizeof flash_colours) - 1;
    // A count past the table shows the last entry until it has run down: 9 gives entry 7 for the
    // counts 9, 8 and 7, then entry 6. At 0 the count rests and entry 0 is the steady colour.
    const int32_t entry = flash_count < 0 ? 0 : flash_count > last ? last : flash_count;
    if (flash_count != 0) --flash_count;
    return flash_colours[entry];
}

namespace {

constexpr int32_t SPEAKER_SHIP = 0;
constexpr int32_t DEAD_MESSAGE_MS = 1000;
constexpr int32_t DEAD_MESSAGE_COLOUR = 15;
constexpr int32_t DEAD_MESSAGE_KIND = 4;
// The slot value taken to mean that the seat is empty.
constexpr int32_t NOBODY = 255;

struct ButtonView {
    int32_t kind;
    bool toggles;  // pressing it again flips crew_view
};
// Buttons 1-4 of each craft kind.
constexpr ButtonView CAPITAL_BUTTONS[4] = {
    {VIEW_BRIDGE, true}, {VIEW_LEFT, false}, {VIEW_RIGHT, false}, {VIEW_REAR, false}};
// Button 4 is the co-pilot's seat here, not a rear view, so it toggles like button 1.
constexpr ButtonView INTERCEPTOR_BUTTONS[4] = {{VIEW_INTERCEPTOR, true},
                                               {VIEW_INTERCEPTOR_LEFT, false},
                                               {VIEW_INTERCEPTOR_RIGHT, false},
                                               {VIEW_COPILOT, true}};
constexpr ButtonView SHUTTLE_BUTTONS[4] = {{VIEW_SHUTTLE, true},
                                           {VIEW_SHUTTLE_LEFT, false},
                                           {VIEW_SHUTTLE_RIGHT, false},
                                           {VIEW_SHUTTLE_REAR, false}};
constexpr ButtonView ATV_BUTTONS[4] = {
    {VIEW_ATV, true}, {VIEW_ATV_LEFT, false}, {VIEW_ATV_RIGHT, false}, {VIEW_ATV_REAR, false}};

// The first flag set decides; a craft with none of them has no button views.
const ButtonView* buttons_of(const CraftRecord* c) {
    if (c->is_capital_ship) return CAPITAL_BUTTONS;
    if (c->is_interceptor) return INTERCEPTOR_BUTTONS;
    if (c->is_shuttle) return SHUTTLE_BUTTONS;
    if (c->is_atv) return ATV_BUTTONS;
    return nullptr;
}

// True when the interceptor's pilot (button 1) or co-pilot (button 4) is
// dead; nobody in the seat has nobody to be dead, so the view changes.
bool interceptor_seat_dead(const CraftRecord* c, int32_t button) {
    if (!gamer) return false;
    // The seat searches count interceptors from 0, so craft_index 1 is looked up as 0.
    const int32_t n = c->craft_index - 1;
    const int32_t slot =
        button == 1 ? pilot_find_for_interceptor(gamer, n) : copilot_find_for_interceptor(gamer, n);
    if (slot == NOBODY) return false;
    const CrewMember* m = crew_member(gamer, pilot_place(slot));
    return m && crew_health(m) == 0;
}

}  // namespace

void view_select(int32_t button) {
    // During self-destruct only button 0 gets through, and only while the view is not the bridge.
    if (self_destruct_ms != 0 && !(button == 0 && view_kind != VIEW_BRIDGE)) return;
    // Done before the craft and the button are checked, so the external camera is left even when
    // no cockpit view gets chosen.
    camera_external = 0;
    view_object = nullptr;
    CraftRecord* c = commanded_craft;
    if (!c) return;
    c->camera_seat = 0;
    if (button < 1 || button > 4) return;
    const ButtonView* table = buttons_of(c);
    if (!table) return;
    // Tested before any change to view_kind, so a dead crew member's seat leaves the previous
    // cockpit view in place.
    if (c->is_interceptor && (button == 1 || button == 4) && interceptor_seat_dead(c, button)) {
        crew_message_post(SPEAKER_SHIP, button == 1 ? "PILOT IS DEAD" : "CO PILOT IS DEAD", nullptr,
                          nullptr, DEAD_MESSAGE_MS, DEAD_MESSAGE_COLOUR, DEAD_MESSAGE_KIND);
        return;
    }
    const ButtonView& entry = table[button - 1];
    // crew_view flips only on a repeated press; moving to another view keeps it as it was.
    if (entry.toggles && view_kind == entry.kind)
        crew_view = crew_view == 0 ? 1 : 0;
    else
        view_kind = entry.kind;
}
