// Not yet: there is no approach handling (nothing disturbs the yaw, the
// approach messages are never given and their hold-off timer is only
// held), command never returns to the ship on its own, and of
// the automatic sequences only the departure from a station (3) is flown:
// its camera step, its countdown and its ending. Ending any other sequence
// only clears it. orbit_state_update changes no orbit state and only keeps
// its call in orbit_updates_recorded.
#include "world/approach_least.h"

#include "flight/contacts.h"
#include "flight/flight_loop.h"
#include "gfx2d/palette.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "scene/view.h"
#include "world/approach.h"

int16_t yaw_disturbance = 0;
int32_t auto_sequence = 0;
int32_t approach_message_timer = 0;
std::vector<WorldObject*> orbit_updates_recorded;

void orbit_state_update(WorldObject* object) {
    orbit_updates_recorded.push_back(object);
}

int32_t auto_sequence_countdown = 0;

namespace {

int32_t craft_view_kind(const CraftRecord* c) {
    if (c->is_capital_ship) return VIEW_BRIDGE;
    if (c->is_shuttle) return VIEW_SHUTTLE;
    if (c->is_atv) return VIEW_ATV;
    return VIEW_INTERCEPTOR;
}

void common_ending(CraftRecord* c) {
    auto_sequence = 0;
    camera_external = 0;
    view_object = nullptr;
    view_side = 0;
    if (c) {
        c->scan_lock = 0;
        c->target = nullptr;
        view_kind = craft_view_kind(c);
        c->selected = nullptr;
    }
    contact_count = -1;
    daynight_level = -1;
    target_select(0);
}

}  // namespace

void auto_sequence_update() {
    if (!auto_sequence) return;
    if (!view_object) {
        auto_sequence_end();
        return;
    }
    if (auto_sequence == AUTO_SEQUENCE_DEPARTURE && auto_sequence_countdown < 5000) {
        camera_yaw = 0;
        camera_pitch = 0;
        view_side = 2;
    }
    if (auto_sequence_countdown > 0) {
        auto_sequence_countdown -= sim_step_ms;
        if (auto_sequence_countdown <= 0) auto_sequence_end();
    }
}

void auto_sequence_end() {
    auto_sequence_countdown = 0;
    CraftRecord* c = commanded_craft;
    if (auto_sequence != AUTO_SEQUENCE_DEPARTURE) {
        auto_sequence = 0;
        return;
    }
    if (c) {
        if (gamer && gamer->game_mode == 21)
            c->control_bits = 0;
        else
            c->throttle = c->is_capital_ship ? 125 : 100;
    }
    common_ending(c);
}

void approach_update() {}
void command_return_to_ship() {}
