/*
 * Moves objects from one region's list to another and settles the state that depends on where they
 * are. A jump chooses its destination, loads it, works out an arrival point beside one of its
 * statics and hands over to region_transfer, which changes the lists, drops pointers into the old
 * region and repeats the move for an object held in the tractor beam. AI movers take a lighter
 * path that shares the same helpers. The two navigation keys check their conditions and end in
 * region_jump, where a null destination means that nothing moves.
 */
#include "world/transfer.h"

#include <cstdio>
#include <cstring>

#include "core/debuglog.h"
#include "core/fixed.h"
#include "core/random.h"
#include "flight/contacts.h"
#include "flight/craft_orders.h"
#include "flight/crew_messages.h"
#include "flight/bridge_commands.h"
#include "flight/tacscope_region.h"
#include "gfx2d/palette.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_names.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/probe_slot.h"
#include "scene/sky.h"
#include "scene/view.h"
#include "sound/sound.h"
#include "world/dynobject.h"
#include "world/manoeuvre.h"
#include "world/object_names.h"
#include "world/placement.h"
#include "world/region.h"
#include "world/routes.h"
#include "world/targeting.h"
#include "world/weapons.h"

// Set by jump_destination when a jump with neither gateway nor name goes to null space. While it
// is null, a flux field with one link leads nowhere and region_jump does nothing.
Region* region_left_for_nulspace = nullptr;

namespace {

constexpr int32_t SHIP_VOICE = 0;
constexpr int32_t NAV_OFFICER = 4;
constexpr int32_t NAV_OFFICER_PLACE = 4;
constexpr int32_t ITEM_JUMP_DRIVE = 331;
constexpr int32_t NAV_EXPERIENCE_NEEDED = 75;
constexpr int32_t ARRIVAL_STAND_OFF = 1000000;
constexpr int32_t FACING_DISTANCE = 10000000;
constexpr int32_t AI_ARRIVAL_SPEED = 100000;
constexpr uint16_t DECK_SURFACE = 0x800;
constexpr uint16_t DECK_SPACE = 0x1000;
constexpr uint8_t LAUNCH_BITS_CLEARED = 0x1C;  // bits 2 to 4

// Adds in unsigned arithmetic because signed overflow is undefined: coordinates near the edge wrap
// round, so 2147483647 + 1 gives -2147483648.
int32_t wrap_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The text must be in the shared report_text before the probe call, which is handed only the kind
// and the region. Text longer than the buffer is cut.
void report(int32_t kind, Region* region, const char* verb, const WorldObject* object) {
    std::snprintf(report_text, sizeof report_text, "%s has %s %s", object_display_name(object),
                  verb, strip_trailing_z(region->name));
    probe_region_report(kind, region);
    region->scratch = 0;
}

// Writes to log_file without testing it, so the caller must have made sure that the log is open.
// Either region may be null and then gets no line.
void log_move(const WorldObject* object, Region* from, Region* to) {
    const char* name = object_display_name(object);
    if (from) std::fprintf(log_file, "%s left %s\n", name, from->name ? from->name : "");
    if (to) std::fprintf(log_file, "%s arrived at %s\n", name, to->name ? to->name : "");
}

// The resets a craft record takes into a new region. Other objects, a
// deployed team's persons included, have none of these fields.
void craft_record_reset(WorldObject* object, Region* to) {
    CraftRecord* craft = craft_record_of(object);
    if (!craft) return;
    craft->region = to;
    const bool surface = to->surface != 0;
    craft->tacscan_mode = surface ? 1 : 0;
    craft->selected = nullptr;
    // The mask 0x1C covers bits 2 to 4 and the other bits survive: 0xFF becomes 0xE3.
    craft_set_launch_byte(*craft, craft_launch_byte(*craft) & ~LAUNCH_BITS_CLEARED);
    craft->target_filter |= surface ? DECK_SURFACE : DECK_SPACE;
    // No pod may keep a pointer to an object of the region being left.
    if (craft->pods) {
        for (int i = 0; i < craft_pod_count(craft); ++i) {
            WeaponPod& pod = craft->pods[i];
            pod.state = 0;
            pod.slot = WEAPON_POD_NO_SLOT;
            pod.object = nullptr;
        }
    }
    contact_count = -1;
}

// Objects are chained through their own next link, so one can be on a single list at a time: it
// has to leave the old list before it joins the new one.
void change_list(WorldObject* object, Region* from, Region* to) {
    if (from) region_remove_object(from, object, 0);
    region_add_object(to, object, nullptr);
}

// The held object goes along to the holder's tow point and is linked again.
void take_along(DynObject* holder, DynObject* held, int32_t place, const Vec3& facing, Region* from,
                Region* to) {
    holder->tractor_target = held;
    const Vec3 tow = dynamic_tow_point(holder);
    // This is the full transfer even when the holder came through region_transfer_ai, so the held
    // object gets the reports, the scan and the target selection. It also recurses: whatever the
    // held object itself tows comes along too.
    region_transfer(held, place, tow, facing, from, to);
    // Both ends are written after the nested transfer, so that holder and held name each other
    // whatever the move did to the links.
    holder->tractor_target = held;
    held->tractor_holder = holder;
    CraftRecord* a = craft_record_of(holder);
    CraftRecord* b = craft_record_of(held);
    if (a && b) {
        b->departure_point = a->departure_point;
        b->arrival_point = a->arrival_point;
        b->static_at = a->static_at;
    }
}

Region* nulspace() {
    return region_find("nulspace");
}

// A gateway takes precedence over a name, and the name over null space. A null result cancels the
// jump.
Region* jump_destination(StaticInstance* gateway, Region* from, const char* name) {
    if (gateway) {
        if (gateway->link_count <= 0 || !gateway->links) return nullptr;
        switch (gateway->kind) {
            case STATIC_JUMP_POINT:
            case STATIC_WORMHOLE:
                return gateway->links[0];
            case STATIC_FLUX_FIELD:
                // With three links the remainder picks index 0, 1 or 2. With one link the way
                // leads back to the region left for null space; with none the test above has
                // already returned null.
                if (gateway->link_count >= 2)
                    return gateway->links[game_rand() % gateway->link_count];
                return region_left_for_nulspace;
            default:
                return nullptr;
        }
    }
    if (name) return region_find(name);
    Region* null_space = nulspace();
    // A jump begun in null space must not overwrite the remembered region, or a flux field there
    // would lead back to null space itself.
    if (null_space && from != null_space) region_left_for_nulspace = from;
    return null_space;
}

// The two ends of a gateway are paired by equal extra values, and the first match wins. Without a
// gateway or a match the object comes out at a random static; a region without statics gives null.
const StaticInstance* arrival_instance(const Region* to, const StaticInstance* gateway) {
    if (to->static_count <= 0 || !to->statics) return nullptr;
    if (gateway) {
        for (int i = 0; i < to->static_count; ++i)
            if (to->statics[i].extra == gateway->extra) return &to->statics[i];
    }
    return &to->statics[game_rand() % to->static_count];
}

// Stands the object off along +x, clear of the static's radius: a node at x 5000 with radius 2000
// gives 5000 + 2000 + 1000000 = 1007000. An instance without a node counts as radius 0, and no
// instance at all gives the region's origin.
Vec3 arrival_point(const StaticInstance* s) {
    if (!s) return {0, 0, 0};
    const Vec3 at = s->node ? s->node->position : s->position;
    const int32_t radius = s->node ? s->node->radius : 0;
    return {wrap_add(at.x, wrap_add(radius, ARRIVAL_STAND_OFF)), at.y, at.z};
}

// Called after every completed jump, and does nothing unless the object sits in one of the capital
// ship's probe slots. A probe then loses its orders and drifts in the new region.
void probe_arrival(WorldObject* object) {
    CraftRecord& ship = craft_table[CRAFT_CAPITAL_SHIP];
    if (ship.active != 1) return;
    for (ProbeSlot& slot : ship.probes) {
        if (!slot.probe || slot.probe != object) continue;
        sound_queue_voice("SBV17.WAV", 4000);
        ++slot.jumps_made;
        if (DynObject* o = as_dynamic(object)) {
            o->manoeuvre = MANOEUVRE_DRIFT;
            o->orders = ORDERS_NONE;
        }
        crew_message_post(NAV_OFFICER, "PROBE HAS REACHED IT'S DESTINATION", "SBV82KNO.WAV",
                          nullptr, 500, 15, 0);
        return;
    }
}

// A leg from a region to itself marks the end of a route: in 3 to 7, 7 to 2, 2 to 2, the third
// entry is the end mark.
bool hop_is_past_end(const RouteHop& hop) {
    return hop.from_region == hop.to_region;
}

// The capital ship's own jump moves its plotted course on by one leg, or
// drops the course when the jump left it.
void route_follow(CraftRecord* ship, const Region* to) {
    Route* route = ship->route;
    if (!route) return;
    // The leg counts as flown only if it ends in the region just reached; a jump anywhere else
    // falls through to the release below.
    const int leg = ship->route_hop;
    if (leg < ROUTE_HOP_COUNT && !hop_is_past_end(route->hops[leg]) &&
        route->hops[leg].to_region == to->index) {
        ship->route_hop = static_cast<uint8_t>(leg + 1);
        if (ship->nid_page == 1) ship->nid_item = ship->route_hop;
        const StaticInstance* next = nullptr;
        if (ship->route_hop < ROUTE_HOP_COUNT && !hop_is_past_end(route->hops[ship->route_hop]))
            next = route_hop_instance(route->hops[ship->route_hop]);
        // The course goes on only if the next leg has a node to aim at. After the last leg
        // route_hop stands on the end mark, next stays null and the finished route is released
        // like an abandoned one.
        if (next && next->node) {
            ship->target = next->node;
            ship->selected = next->node;
            ship->manoeuvre = MANOEUVRE_COLLIDE;
            ship->nid_page = 1;
            ship->display_focus = 1;
            return;
        }
    }
    route_release(route);
    ship->route = nullptr;
}

// A jump that ends in the region it began in gets one message and leaves the waiting messages and
// the stars as they are. Otherwise older messages are flushed first, so that they don't delay the
// arrival report.
void announce_arrival(Region* from, Region* to) {
    if (to == from) {
        crew_message_post(SHIP_VOICE, "STARBASTION POSITION UNCHANGED", "BAT21.WAV", nullptr, 1000,
                          15, 0);
        return;
    }
    crew_message_flush();
    stars_init();
    crew_message_post(NAV_OFFICER, "PLOTTED CURRENT LOCATION", "SBV82CNO.WAV", nullptr, 250, 15, 0);
    char text[128];
    std::snprintf(text, sizeof text, "%s/%s...", to->display_name ? to->display_name : "",
                  strip_trailing_z(to->name));
    crew_message_post(SHIP_VOICE, text, nullptr, nullptr, 1000, 15, 0);
    std::snprintf(text, sizeof text, "IN THE %s QUADRANT", to->fourth_name ? to->fourth_name : "");
    crew_message_post(SHIP_VOICE, text, nullptr, nullptr, 1000, 15, 0);
}

void nav_say(int32_t speaker, const char* text, int32_t duration) {
    crew_message_post(speaker, text, "BAT21.WAV", nullptr, duration, 15, 0);
}

}  // namespace

WorldObject* region_transfer(WorldObject* object, int32_t place, const Vec3& point,
                             const Vec3& facing, Region* from, Region* to) {
    if (!object || !to) return object;
    DynObject* o = as_dynamic(object);
    // Noted before the lists change, so that take_along can restore the link whatever the steps
    // between do to it.
    DynObject* held = o ? as_dynamic(o->tractor_target) : nullptr;
    if (from) report(4, from, "left", object);
    report(5, to, "entered", object);
    if (log_wanted(1)) log_move(object, from, to);
    if (o) o->orbit_object = nullptr;
    craft_record_reset(object, to);
    change_list(object, from, to);
    // These point to objects of the region left behind and must not be followed from the new one.
    if (o) o->target = o->leader = o->home = nullptr;
    if (place) object_place_facing(object, point, facing);
    // The holder is placed first because take_along asks for its tow point.
    if (held) take_along(o, held, place, facing, from, to);
    scan_nearest_objects(object);
    contact_count = -1;
    daynight_level = -1;
    target_select(0);
    return object;
}

void region_transfer_ai(WorldObject* object, int32_t place, const Vec3& point, const Vec3& facing,
                        Region* from, Region* to) {
    if (!object || !to) return;
    DynObject* o = as_dynamic(object);
    DynObject* held = o ? as_dynamic(o->tractor_target) : nullptr;
    if (log_file) log_move(object, from, to);
    craft_record_reset(object, to);
    change_list(object, from, to);
    if (o) {
        o->destination = o->position;
        o->gateway = nullptr;
        o->orders = ORDERS_FLYTO;
        o->manoeuvre = MANOEUVRE_WAYFOLLOW;
        o->speed_setting = AI_ARRIVAL_SPEED;
    }
    if (place) {
        object_place_facing(object, point, facing);
        if (o) {
            Vec3 unit;
            const Vec3 d = vec3_minus(facing, point);
            // The direction from point to facing is made a unit vector and scaled by the speed
            // just set: a facing due +x gives a velocity of about 100000 on x and nothing on y and
            // z.
            vec_normalize30(unit, d.x, d.y, d.z);
            vec_scale30(o->velocity, unit.x, unit.y, unit.z, o->speed_setting);
        }
        // The matrix carries the position in its column 3, which must agree with the position
        // field.
        mat_set_column(object->orientation, 3, object->position.x, object->position.y,
                       object->position.z);
    }
    contact_count = -1;
    if (held) take_along(o, held, place, facing, from, to);
}

void region_jump(WorldObject* object, StaticInstance* gateway, Region* from, const char* name) {
    if (!object) return;
    Region* to = jump_destination(gateway, from, name);
    if (!to) return;
    // Loaded before arrival_instance reads the region's statics.
    region_load(to, 1);
    const Vec3 at = arrival_point(arrival_instance(to, gateway));
    // The facing point lies further along +x, so the nose points away from the static: arriving at
    // 1007000, the object looks toward 11007000.
    const Vec3 facing{wrap_add(at.x, FACING_DISTANCE), at.y, at.z};
    region_transfer(object, 1, at, facing, from, to);
    probe_arrival(object);
    // Read after the transfer, so a commanded craft that has just jumped counts as being in the
    // new region. The flash needs a gateway with one of its two ends in view.
    Region* on_screen =
        scope_region ? scope_region : (commanded_craft ? commanded_craft->region : nullptr);
    if (gateway && on_screen && (on_screen == from || on_screen == to))
        screen_flash_start(gateway->kind - 2);
    if (!commanded_craft || object != commanded_craft) return;
    if (commanded_craft == &craft_table[CRAFT_CAPITAL_SHIP]) route_follow(commanded_craft, to);
    announce_arrival(from, to);
}

void nav_jump_to_target() {
    if (!log_file || !commanded_craft) return;
    StaticInstance* s = object_static_instance(commanded_craft->selected);
    // The range test relies on the gateway kinds being numbered in one run from jump point to
    // wormhole.
    if (!s || s->kind < STATIC_JUMP_POINT || s->kind > STATIC_WORMHOLE) return;
    region_jump(commanded_craft, s, commanded_craft->region, nullptr);
}

void nav_engage_destination() {
    if (!gamer) return;
    CraftRecord* ship = &craft_table[CRAFT_CAPITAL_SHIP];
    // The officer's post matters only aboard the capital ship; any other craft goes on to the
    // refusal below.
    if (commanded_craft == ship && crew_duty(gamer, NAV_OFFICER_PLACE) != DUTY_ON_STATION) {
        nav_say(SHIP_VOICE, "NAV OFFICER IS NOT ON STATION", 500);
        return;
    }
    if (commanded_craft != ship || player_stock(gamer, ITEM_JUMP_DRIVE) == 0) {
        nav_say(SHIP_VOICE, "WE DON'T HAVE THAT CAPABILITY", 500);
        return;
    }
    const CrewMember* officer = roster_member_at(NAV_OFFICER_PLACE);
    // The experience must exceed the limit: 75 is refused and 76 is enough.
    if (!officer || officer->experience <= NAV_EXPERIENCE_NEEDED) {
        nav_say(NAV_OFFICER, "I'M NOT SURE HOW TO USE IT YET", 500);
        return;
    }
    // The field holds up to 12 characters, without a terminator when full.
    char destination[sizeof gamer->third_name + 2] = {};
    std::memcpy(destination, gamer->third_name, sizeof gamer->third_name);
    if (destination[0] == 0) {
        nav_say(NAV_OFFICER, "DESTINATION NOT SET", 1100);
        return;
    }
    // Region names end in Z, so EARTH is looked up as EARTHZ. The two spare bytes of the buffer
    // hold this letter and the terminator when the field is full.
    std::strcat(destination, "Z");
    cloak_deactivate();
    region_jump(ship, nullptr, ship->region, destination);
    // Each destination serves for one jump; pressing the key again reports that none is set.
    player_set_name3(gamer, "");
    shields_drop(ship);
}
