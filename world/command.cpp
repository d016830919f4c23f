/*
 * Moves the player from craft to craft and starts launches. The two button functions act on the
 * craft's state in the player record: a ready craft may be launched, a deployed one goes through
 * command_or_send, and other states do nothing. craft_take_command settles commanded_craft first
 * and then brings the view, panel, target and sky into line with it.
 */
#include "world/command.h"

#include "flight/cockpit_panel.h"
#include "flight/contacts.h"
#include "flight/crew_messages.h"
#include "flight/tacscope_region.h"
#include "gfx2d/palette.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/setup_file.h"
#include "scene/clouds.h"
#include "scene/view.h"
#include "sound/sound.h"
#include "world/launch_dock.h"
#include "world/manoeuvre.h"
#include "world/region.h"
#include "world/restart.h"

namespace {

int32_t view_of(const CraftRecord* c) {
    if (c->is_capital_ship) return VIEW_BRIDGE;
    if (c->is_shuttle) return VIEW_SHUTTLE;
    if (c->is_atv) return VIEW_ATV;
    return VIEW_INTERCEPTOR;
}

// A launched shuttle or ATV: take it over, or (already commanded) send it
// to its selected object in its own region.
void command_or_send(CraftRecord& k, int32_t n) {
    // The first press takes command; pressing again while in command gives orders.
    if (commanded_craft != &k) {
        craft_take_command(n);
        return;
    }
    WorldObject* t = k.selected;
    // Without a usable selection the current orders stay as they are.
    if (!t || t == &capital_ship() || t->region != k.region) return;
    k.target = t;
    k.orders = ORDERS_FLYTO;
    const DynObject* d = as_dynamic(t);
    if (d && d->cargo_count != 0) {
        k.orders = ORDERS_GET_CARGO;
        k.manoeuvre = MANOEUVRE_COLLIDE;
    }
}

}  // namespace

void craft_take_command(int32_t n) {
    if (n < 0 || n >= CRAFT_COUNT) return;
    // Done before the checks below, so a refused switch still clears scope_region and resets the
    // previous craft's camera_seat.
    scope_region = nullptr;
    CraftRecord* previous = commanded_craft;
    if (previous) previous->camera_seat = 0;
    CraftRecord& k = craft_table[n];
    CraftRecord& ship = capital_ship();
    if (k.active == 2 || ship.active != 1) return;
    if (n == CRAFT_CAPITAL_SHIP) {
        if (ship_group_bay && ship.group == ship_group_bay) ship.group = ship_group_normal;
        commanded_craft = &ship;
    } else if (k.active == 1) {
        commanded_craft = &k;
    } else {
        // A craft not yet active must be an interceptor, and the capital ship must be in command
        // to launch it.
        if (previous != &ship || !k.is_interceptor) return;
        if (!craft_launch(&k, &ship)) return;
        // With any other setting the interceptor launches but command stays with the ship.
        if (setup_options[SETUP_COMMAND_FLAG] == 1) {
            commanded_craft = &k;
            sound_queue_voice("SBV10A.WAV", 3000);
            sound_queue_voice("SBV10B.WAV", 6000);
            sound_queue_voice("SBV10C.WAV", 9000);
        }
    }
    CraftRecord* c = commanded_craft;
    view_kind = view_of(c);
    view_object = c->selected;
    camera_external = 0;
    contact_count = -1;
    target_select(0);
    // Nothing to rebuild when the craft is unchanged and the panel already matches the view.
    if (c == previous && panel_view == view_kind) return;
    panel_view = -1;
    daynight_level = -1;
    Region* from = previous ? previous->region : nullptr;
    Region* to = c->region;
    // The sky files belong to the region, so a switch between two craft in one region loads
    // nothing.
    if (!to || to == from) return;
    // Space regions name no sky files: only what the region names is loaded.
    if (to->sky_file) planet_map_load(to->sky_file, 1);
    if (to->fifth_name) clouds_load_cld(to->fifth_name);
    if (to->palette_name) palette_load(to->palette_name, to->surface);
}

void craft_button(int32_t s) {
    if (!gamer || s < 0 || s > 3) return;
    CraftRecord& k = craft_table[CRAFT_SC1 + s];
    CraftRecord& ship = capital_ship();
    switch (gamer->shuttles[s].state) {
        case CRAFT_READY: {
            if (ship.anomaly || commanded_craft != &ship) return;
            // A non-null result is the refusal text shown to the player; craft_launch runs only
            // without one.
            if (const char* refusal = shuttle_launch(gamer, s)) {
                crew_message_post(2, refusal, nullptr, nullptr, 1000, 15, 0);
                target_select(0);
            } else if (craft_launch(&k, &ship)) {
                target_select(0);
            }
            return;
        }
        case CRAFT_DEPLOYED:
            command_or_send(k, CRAFT_SC1 + s);
            return;
        default:
            return;
    }
}

void atv_button(int32_t a) {
    if (!gamer || a < 0 || a > 3) return;
    CraftRecord& k = craft_table[CRAFT_ATV1 + a];
    switch (gamer->atvs[a].state) {
        case CRAFT_READY: {
            CraftRecord* c = commanded_craft;
            if (!c || !c->is_shuttle) return;
            if (!c->region || !c->region->surface) {
                crew_message_post(0, "ATV CANNOT BE DEPLOYED IN SPACE", nullptr, nullptr, 1000, 15,
                                  0);
                return;
            }
            // The offset in craft_table gives the shuttle's record number: entry CRAFT_SC1 + 2 is
            // shuttle 2. Only the ATV which that shuttle carries can leave it.
            const int32_t s = static_cast<int32_t>(c - craft_table) - CRAFT_SC1;
            if (gamer->shuttles[s].carried_atv == a && craft_launch(&k, c)) target_select(0);
            return;
        }
        case CRAFT_DEPLOYED:
            command_or_send(k, CRAFT_ATV1 + a);
            return;
        default:
            return;
    }
}
