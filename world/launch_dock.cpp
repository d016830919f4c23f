/*
 * Moves the player's carried craft between their carrier and the world, and turns the docking key
 * into a landing, a screen change or a refusal. A launch settles with the player record first,
 * then sets up the flying record and places it in the carrier's region; recovery also asks the
 * record first and only then clears the world side. A landing on the capital ship runs from
 * docking_request through clearance_request, which may set a hold timer, to clearance_grant.
 * Stations and headquarters hand over by setting state_current and state_previous. The functions
 * share commanded_craft, gamer, craft_table and station_index.
 */
#include "world/launch_dock.h"

#include <cstdio>

#include "computers/interface.h"
#include "core/debuglog.h"
#include "core/fixed.h"
#include "flight/contacts.h"
#include "flight/craft_orders.h"
#include "flight/crew_messages.h"
#include "flight/bridge_commands.h"
#include "flight/flight_loop.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/score.h"
#include "player/setup_file.h"
#include "shell/handover.h"
#include "sound/sound.h"
#include "world/command.h"
#include "world/manoeuvre.h"
#include "world/motion.h"
#include "world/objclass.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/orders.h"
#include "world/region.h"
#include "world/region_step.h"
#include "world/restart.h"
#include "world/script_hooks.h"
#include "world/steering.h"
#include "world/transfer.h"
#include "world/world_data.h"

// The empty last entry ends the search loop in station_kind, so it must stay last and no earlier
// entry may be empty.
const char* const station_names[STATION_LIST_COUNT + 1] = {
    "RUZORI HQ", "STARPATH", "GAZER1",   "CENTAURI", "ALERI",   "SYGAN",    "IDAN",
    "PIXAN",     "ERIDANI",  "RAMIX",    "TULON",    "ZERIN",   "CENTRON",  "VELARI",
    "PROCYON",   "PROCIN",   "VANGUARD", "BARIN",    "ORUNA",   "STARON",   "STARWIND",
    "ALLIANCE",  "ADONIS",   "DABRIS",   "TORON1",   "TORON2",  "ARENIS",   "ELURO",
    "RAGIN",     "EXIN",     "ALIDIS",   "AVINO",    "CYGNI",   "HEXAR",    "GAMMULA",
    "SORIUS",    "PARIX",    "ROGAN",    "SOVAR",    "CYCLONE", "ROCON",    "SARIENS",
    "LV125",     "LV130",    "ALTERIS",  "MONDIAL",  "RECARA",  "MAJORISS", ""};
// Written only when station_kind finds a listed name; other answers leave the old value, so read
// it only straight after STATION_KIND_LISTED.
int32_t station_index = 0;

namespace {

constexpr int32_t DOCKING_RANGE = 310000;
constexpr int32_t LAUNCH_CONTROL_CONSUMER = 14;
constexpr int32_t LAUNCH_PLATFORM_COMPONENT = 33;  // + the interceptor's number
constexpr int32_t FLIGHT_DECK_COMPONENT = 43;

// Pointer subtraction, so the record must be an element of craft_table. The result is the craft
// index from which CRAFT_IC1, CRAFT_SC1 or CRAFT_ATV1 is subtracted to reach the player record's
// arrays.
int32_t index_of(const CraftRecord* c) {
    return static_cast<int32_t>(c - craft_table);
}

// When true, interceptors may start from a modelled bay and craft_launch does not call
// engines_start.
bool flight_deck_mode_1() {
    return setup_options[SETUP_COMMAND_FLAG] == 1;
}

void combat_officer(const char* text, const char* voice) {
    crew_message_post(5, text, voice, nullptr, 1000, 15, 0);
}

// The launch offset in the carrier's axes by craft index.
Vec3 launch_offset(int32_t index) {
    // An index outside 1 to 12 gets no offset and would start at the carrier's own position.
    if (index < 1 || index > 12) return {0, 0, 0};
    // The four points repeat for each group of four craft: index 6 gives 5 % 4 = 1, the same point
    // as index 2.
    switch ((index - 1) % 4) {
        case 0:
            return {-40000, 20000, 0};
        case 1:
            return {-40000, -20000, 0};
        case 2:
            return {-40000, 0, 20000};
        default:
            return {-40000, 0, -20000};
    }
}

// Works on a copy of the position, so the carrier itself is not moved.
Vec3 carrier_point(const CraftRecord* carrier, const Vec3& local) {
    Vec3 p = carrier->position;
    point_offset_local(p, carrier->orientation, local.x, local.y, local.z);
    return p;
}

// A crew member's values for the launch formula; nobody counts as 0.
struct SeatValues {
    int32_t health = 0, experience = 0, skill = 0;
};
// An empty seat returns the zeros set in SeatValues, so the caller needs no check of its own.
// Skill is read only from a member of class Pilot; anyone else in the seat contributes health and
// experience but a skill of 0.
SeatValues seat_values(int32_t slot) {
    SeatValues v;
    CrewMember* m = crew_member(gamer, pilot_place(slot));
    if (!m) return v;
    v.health = m->health;
    v.experience = m->experience;
    if (const Pilot* p = dynamic_cast<const Pilot*>(m)) v.skill = p->skill_1;
    return v;
}

// The record's fuel from the flying craft, the craft's docking trigger.
void record_side_done(CraftRecord* c) {
    // Needs the craft's region, so it has to run before take_aboard removes the craft from it. The
    // fuel is stored in whole millions: 57900000 becomes 57 and the rest is dropped. An ATV has no
    // fuel written back.
    script_on_docked(c, script_object_number(c->region, &capital_ship()));
    const int16_t fuel = static_cast<int16_t>(c->fuel / 1000000);
    const int32_t n = index_of(c);
    if (c->is_interceptor)
        gamer->interceptors[n - CRAFT_IC1].reactor_power = fuel;
    else if (c->is_shuttle)
        gamer->shuttles[n - CRAFT_SC1].reactor_power = fuel;
}

// The craft leaves the world for its bay.
void take_aboard(CraftRecord* c) {
    // Command passes to the capital ship first, while the craft is still active and in its region,
    // so the player is not left commanding a craft that has gone.
    if (c == commanded_craft) craft_take_command(CRAFT_CAPITAL_SHIP);
    craft_orders_clear(c);
    // Zero marks the record as not flying; craft_recover refuses such a craft, which keeps it from
    // being taken aboard twice.
    c->active = 0;
    if (c->region) region_remove_object(c->region, c, 1);
    contact_count = -1;
    target_select(0);
}

// Shared by the listed stations and the launch pad. Weapons are disarmed for whichever craft
// docks, but the cloak is dropped only when that craft is the capital ship.
void flight_deck_docking(CraftRecord* c) {
    crew_message_flush();
    c->weapons_armed = 0;
    if (c == &capital_ship()) cloak_deactivate();
}

}  // namespace

// Works in three stages: the player record agrees to the launch, the flying record is initialised
// and filled, and the craft is placed either in a modelled bay or at a fixed offset. The object is
// not placed in the region until the record has agreed. Anything but an interceptor, shuttle or
// ATV returns 0.
int32_t craft_launch(CraftRecord* craft, CraftRecord* carrier) {
    if (!craft || !carrier || !gamer || carrier->anomaly) return 0;
    craft->region = carrier->region;
    const int32_t n = index_of(craft);
    const char* kind_text;
    const char* class_name;
    int16_t second_id;
    int16_t* state;
    if (craft->is_interceptor) {
        kind_text = "IC";
        class_name = "INTERCEPTOR";
        second_id = SECOND_ID_INTERCEPTOR;
        state = &gamer->interceptors[n - CRAFT_IC1].state;
    } else if (craft->is_shuttle) {
        kind_text = "SC";
        class_name = "SHUTTLE1";
        second_id = SECOND_ID_SHUTTLE;
        state = &gamer->shuttles[n - CRAFT_SC1].state;
    } else if (craft->is_atv) {
        kind_text = "ATV";
        class_name = "ATV";
        second_id = SECOND_ID_ATV;
        state = &gamer->atvs[n - CRAFT_ATV1].state;
    } else {
        return 0;
    }
    // The number within the craft's own group of four: index 6 gives 5 % 4 + 1 = 2. It appears in
    // the refusal text and picks the bay.
    const int32_t number = (n - 1) % 4 + 1;
    // A ready craft must pass the record's launch operation, which can refuse with a text. One
    // already marked CRAFT_DEPLOYED skips that operation and goes straight to being placed; any
    // other state is refused below.
    if (*state == CRAFT_READY) {
        const char* refusal = nullptr;
        if (craft->is_interceptor) {
            refusal = interceptor_launch(gamer, n - CRAFT_IC1);
        } else if (craft->is_shuttle) {
            refusal = shuttle_launch(gamer, n - CRAFT_SC1);
        } else {
            // An ATV leaves from a shuttle only, so any other carrier ends the launch here without
            // a message. This branch sets no refusal text.
            const CraftRecord* shuttle = craft_record_of(static_cast<WorldObject*>(carrier));
            if (!shuttle || !shuttle->is_shuttle) return 0;
            shuttle_deploy_atv(gamer, index_of(shuttle) - CRAFT_SC1,
                               region_find_named_instance(carrier->region));
            craft->arrival_point = carrier->arrival_point;
            craft->static_at = carrier->static_at;
        }
        if (refusal) {
            combat_officer(refusal, nullptr);
            return 0;
        }
    } else if (*state != CRAFT_DEPLOYED) {
        char text[48];
        std::snprintf(text, sizeof text, "%s-%d NOT READY TO LAUNCH", kind_text, number);
        combat_officer(text, nullptr);
        return 0;
    }
    // Worked out here but stored only after dynamic_init, which initialises the record again. The
    // -1 is never stored, because only interceptors copy this value.
    int8_t skill = -1;
    if (craft->is_interceptor) {
        const InterceptorRecord& r = gamer->interceptors[n - CRAFT_IC1];
        craft->fuel = r.reactor_power * 1000000;
        const SeatValues pilot = seat_values(pilot_find_for_interceptor(gamer, n - CRAFT_IC1));
        const SeatValues copilot = seat_values(copilot_find_for_interceptor(gamer, n - CRAFT_IC1));
        craft->pilot_life = static_cast<int16_t>(pilot.health);
        craft->copilot_life = static_cast<int16_t>(copilot.health);
        // Yields a level from 1 to 5. Two empty seats give 181 / 181 = 1. A joint experience of 90
        // with a pilot skill of 100 gives (360 + 100 + 181) / 181 = 3. From 905 / 181 = 5 upwards
        // the clamp holds it at 5.
        int32_t s = ((pilot.experience + copilot.experience) * 4 + pilot.skill + 181) / 181;
        skill = static_cast<int8_t>(s < 1 ? 1 : s > 5 ? 5 : s);
    }

    Region* region = craft->region;
    ObjClass* cls = class_find_by_name(class_name);
    // A launch initialises the record again: what the last flight owned goes
    // first.
    dynamic_free_parts(craft);
    dynamic_init(craft, region, cls->id, carrier);
    if (craft->is_interceptor) craft->skill = skill;
    craft->id = 0;
    craft->second_id = second_id;
    craft->shield_setting = craft->shield_max;
    craft->steering = STEER_FOLLOW;
    craft->scan_lock = 0;
    craft->craft_index = static_cast<int16_t>(n);
    craft->velocity = carrier->velocity;
    craft->hit_points = 255;
    // 1 is a flying craft. craft_recover treats 0 as not flying and, for an interceptor, 2 as a
    // pod to be picked up.
    craft->active = 1;
    craft->tacscan_mode = region && region->surface ? 1 : 0;
    craft->drive_running = 1;
    // Clears bits 2 to 4 and then sets bit 4, leaving the other bits alone: 0xFF becomes 0xE3 and
    // then 0xF3.
    craft_set_launch_byte(*craft, static_cast<uint8_t>((craft_launch_byte(*craft) & ~0x1C) | 0x10));

    // Stays null unless the setup flag is 1, the craft is an interceptor and the type has a bay
    // for its number. Null selects the plain launch beside the carrier, so interceptor 4 falls
    // back to that when the type has only three bays.
    const ObjectType* bay_type = nullptr;
    if (flight_deck_mode_1() && craft->is_interceptor) {
        const ObjClass* open = class_find_by_name("SBOPEN");
        if (open->id >= 0 && open->id < object_type_count) bay_type = &object_types[open->id];
        if (bay_type && bay_type->bay_count < number) bay_type = nullptr;
    }
    if (bay_type) {
        if (ship_group_bay) capital_ship().group = ship_group_bay;
        const Vec3 start = bay_type->bays[number - 1].start;
        craft->orientation = carrier->orientation;
        // Bay coordinates are divided by 32 before they are used as offsets in the carrier's axes,
        // so a start.x of 6400 lies 200 along its x axis.
        craft->position = carrier_point(carrier, Vec3{start.x / 32, start.y / 32, start.z / 32});
        static const int32_t turns[4] = {0x8000, 0x4000, 0, 0xC000};
        // Turns the orientation just copied from the carrier, so the copy must come first. Each
        // bay has its own turn; bay 3 has none.
        mat_rotate_z(craft->orientation, turns[number - 1]);
        // The orientation came from the carrier, so its position column is set again to the
        // craft's own position.
        mat_set_column(craft->orientation, 3, craft->position.x, craft->position.y,
                       craft->position.z);
        craft->bay_value1091 = craft->bay_value1095 = 0;
        craft->command_vec = craft->velocity;
        craft->lift = 1;
        region_transfer(craft, 0, craft->position, craft->position, nullptr, region);
    } else {
        // For example, craft 3 starts at -40000 along the carrier's x axis and 20000 along its z
        // axis.
        const Vec3 p = carrier_point(carrier, launch_offset(n));
        craft->lift = 0;
        region_transfer(craft, 1, p, Vec3{1000, 0, 0}, nullptr, region);
    }
    craft->selected = carrier->selected;
    craft->cvd_page = 1;
    craft->display_focus = 0;

    // A craft with waiting orders resumes them on launch; a negative slot means it has none and
    // keeps the steering set above.
    const int32_t slot = orders_slot_of_craft(n);
    if (slot >= 0) {
        craft->manoeuvre = MANOEUVRE_WAYFOLLOW;
        craft->orders = ORDERS_FLYTO;
        const OrderSlot& o = order_slots[slot];
        // The step after the last completed one: -1 gives step 0, and 2 gives step 3. If that is
        // past ORDER_STEPS or empty, the craft still flies by waypoint but no region is looked up.
        const int32_t step = o.last_completed < 0 ? 0 : o.last_completed + 1;
        if (step < ORDER_STEPS && o.codes[step] != ORDER_CODE_EMPTY) {
            // An object step uses the region the object is in now, which may have changed since
            // the order was given; other steps use the region stored with them.
            Region* next = o.kinds[step] == STEP_OBJECT && o.objects[step] ? o.objects[step]->region
                                                                           : o.regions[step];
            // A step in another region cannot be flown to directly, so the craft is first sent to
            // the slot's entry object, with the destination kept in second_region.
            if (next && next != craft->region) {
                craft->orders = ORDERS_ENTER_ATMOSPHERE;
                craft->target = o.entry_object;
                craft->second_region = next;
            }
        }
    }
    craft->reactor_online = 1;
    if (!flight_deck_mode_1()) engines_start(craft);
    contact_count = -1;
    target_select(0);
    motion_inherit_speed(craft, carrier);
    return 1;
}

// Asks the player record first and touches the world only if it agrees. Returns 0 for anything
// that is not a flying player craft.
int32_t craft_recover(WorldObject* object) {
    CraftRecord* c = craft_record_of(object);
    if (!c || c->active == 0 || !gamer) return 0;
    const int32_t n = index_of(c);
    const char* refusal;
    if (c->is_interceptor) {
        // An interceptor with active at 2 goes through the pod operation, which has no refusal, so
        // the world side always follows.
        if (c->active == 2) {
            interceptor_pod_recovered(gamer, n - CRAFT_IC1);
            refusal = nullptr;
        } else {
            refusal = interceptor_dock(gamer, n - CRAFT_IC1);
        }
    } else if (c->is_shuttle) {
        refusal = shuttle_recover(gamer, n - CRAFT_SC1);
    } else {
        // No record operation takes an ATV (or the ship) back aboard.
        return 0;
    }
    // A refused docking leaves the craft flying: taking it out would lose it
    // while its record still says launched.
    if (refusal) return 0;
    // The order matters: the docking trigger and fuel are taken from the craft while it is still
    // in its region, and only then is it removed.
    record_side_done(c);
    take_aboard(c);
    return 1;
}

// Adds up the reasons to wait and either starts a hold or grants clearance at once. Each reason
// posts its own message, so several can follow one request. interceptor_hold_update calls it again
// when a hold runs out, so damage that remains starts a new hold.
void clearance_request(int32_t n) {
    if (n < 1 || n >= CRAFT_COUNT || !gamer) return;
    CraftRecord& c = craft_table[n];
    c.hold_timer = 0;
    // The holds belong to the interceptor platforms; other craft are
    // refused, if at all, by the launch bay itself.
    if (!c.is_interceptor) {
        // clearance_grant turns back while the commanded craft has a hold running, so that hold is
        // cleared first.
        if (commanded_craft) commanded_craft->hold_timer = 0;
        clearance_grant(n);
        return;
    }
    int32_t hold = 0;
    if (gamer->power_allocation[LAUNCH_CONTROL_CONSUMER] != 5) {
        combat_officer("LAUNCH CONTROL ON STANDBY POWER", "BAT22.WAV");
        hold += 30000;
    }
    const int32_t platform = gamer->components[LAUNCH_PLATFORM_COMPONENT + n].integrity;
    if (platform < 50) {
        combat_officer("LAUNCH PLATFORM DAMAGED", "BAT22.WAV");
        // The hold is in milliseconds and grows with the damage: integrity 40 gives 60 * 30000 =
        // 1800000, which is 30 minutes. At 50 or more nothing is added. The flight deck below uses
        // the same rule, and the two add up.
        hold += (100 - platform) * 30000;
    }
    const int32_t deck = gamer->components[FLIGHT_DECK_COMPONENT].integrity;
    if (deck < 50) {
        combat_officer("DAMAGE IN FLIGHT DECK", "BAT22.WAV");
        hold += (100 - deck) * 30000;
    }
    if (hold != 0) {
        c.hold_timer = hold;
        char text[40];
        std::snprintf(text, sizeof text, "INTERCEPTOR %d HOLD PATTERN", n);
        combat_officer(text, "BAT22.WAV");
    } else {
        if (commanded_craft) commanded_craft->hold_timer = 0;
        clearance_grant(n);
    }
}

// Visits the interceptor records only, as no other craft is given a hold. A timer of 0 means no
// hold.
void interceptor_hold_update() {
    for (int32_t n = CRAFT_IC1; n < CRAFT_SC1; ++n) {
        CraftRecord& c = craft_table[n];
        if (c.hold_timer == 0) continue;
        c.hold_timer -= sim_step_ms;
        if (c.hold_timer > 0) continue;
        c.hold_timer = 0;
        if (&c == commanded_craft)
            clearance_request(n);
        else
            c.hold_timer = 1;  // pending until the player commands it
    }
}

// Takes an interceptor or shuttle aboard. Other craft only cause the preparations: the cloak
// drops, the ship's bay model is shown if loaded, and the voice plays.
void clearance_grant(int32_t n) {
    if (n < 1 || n >= CRAFT_COUNT || !gamer) return;
    // A commanded craft still on hold blocks the grant, whichever craft n names.
    if (commanded_craft && commanded_craft->hold_timer != 0) return;
    cloak_deactivate();
    if (ship_group_bay) capital_ship().group = ship_group_bay;
    sound_queue_voice("SBV14.WAV", 4000);
    CraftRecord& c = craft_table[n];
    char text[40];
    if (c.is_interceptor) {
        std::snprintf(text, sizeof text, "INTERCEPTOR %d CLEARANCE GRANTED", n);
        combat_officer(text, "BAT22.WAV");
        if (CraftRecord* k = commanded_craft) {
            if (k->shield_setting != 0) shields_drop(k);
            k->weapons_armed = 0;
        }
        // Flying into the bay has no arrival of its own: in either mode the
        // interceptor is taken aboard now.
        craft_recover(&c);
    } else if (c.is_shuttle) {
        std::snprintf(text, sizeof text, "SHUTTLE %d CLEARANCE GRANTED", n - 4);
        const char* said = text;
        // The record operation runs even for a shuttle that is not flying; the world side follows
        // only if it is active. A refusal replaces the clearance text, so just one message goes
        // out.
        if (const char* refusal = shuttle_recover(gamer, n - CRAFT_SC1)) {
            said = refusal;
        } else if (c.active != 0) {
            record_side_done(&c);
            take_aboard(&c);
        }
        combat_officer(said, "BAT22.WAV");
    }
}

// Tests run from the most specific to the most general. GAMMULA is also in station_names, so its
// own test must come before the list search, and the planet or station test comes last to catch
// what has no known name.
int32_t station_kind(WorldObject* object) {
    if (!object) return STATION_KIND_NONE;
    if (object == &capital_ship()) return STATION_KIND_CAPITAL_SHIP;
    const char* name = object_display_name(object);
    if (names_equal(name, "COMMAND CRAFT")) return STATION_KIND_CAPITAL_SHIP;
    if (names_equal(name, "RUZORIHQ")) return STATION_KIND_HEADQUARTERS;
    if (names_equal(name, "GAMMULA")) return STATION_KIND_GAMMULA;
    if (names_equal(name, "LAUNCH PAD")) return STATION_KIND_LAUNCH_PAD;
    for (int32_t i = 0; station_names[i][0]; ++i)
        if (names_equal(name, station_names[i])) {
            station_index = i;
            return STATION_KIND_LISTED;
        }
    if (object_is_planet_or_station(object)) return STATION_KIND_PLANET;
    return STATION_KIND_NONE;
}

int32_t docking_range_check() {
    CraftRecord* c = commanded_craft;
    if (!c || !c->selected) return 0;
    // With a log file open the distance is not tested and any selected object counts as in range.
    if (log_file) return 1;
    if (object_gap(c, c->selected) <= DOCKING_RANGE) return 1;
    crew_message_post(4, "WE ARE TOO FAR AWAY", "BAT21.WAV", nullptr, 1100, 15, 0);
    return 0;
}

// Sorts the selected object by station_kind. Cases that return have dealt with the request; those
// that break fall through to the check for the player's own craft at the end.
void docking_request() {
    CraftRecord* c = commanded_craft;
    if (!c || !gamer) return;
    WorldObject* t = c->selected;
    if (!t) {
        crew_message_post(3, "NO COMMS CHANNELS OPEN", "BAT21.WAV", nullptr, 1100, 15, 0);
        crew_message_post(3, "FIRST SELECT A TARGET", nullptr, nullptr, 1250, 15, 0);
        return;
    }
    const bool ship = c == &capital_ship();
    const int32_t kind = station_kind(t);
    switch (kind) {
        case STATION_KIND_HEADQUARTERS:
            if (!docking_range_check()) return;
            crew_message_flush();
            crew_message_post(-1, ship ? "CLEAR FOR AUTOMATIC DOCKING" : "YOU MAY PROCEED", nullptr,
                              nullptr, 1250, 15, 0);
            c->weapons_armed = 0;
            if (ship) cloak_deactivate();
            // The craft and the place are recorded before the delivery question, because the
            // screen may open only later, through docking_enter_station, once the player has
            // answered.
            gamer->commanded_craft = static_cast<int16_t>(index_of(c));
            player_set_text(gamer->docked_place, "RUZORIHQ");
            if (!tractor_delivery_prompt()) headquarters_screen_open();
            return;
        case STATION_KIND_LISTED: {
            if (!docking_range_check()) return;
            // Valid because station_kind has just answered STATION_KIND_LISTED and set
            // station_index.
            const char* name = station_names[station_index];
            flight_deck_docking(c);
            player_set_text(gamer->docked_place, name);
            std::snprintf(screen_param_text, sizeof screen_param_text, "%s", name);
            gamer->commanded_craft = static_cast<int16_t>(index_of(c));
            if (!tractor_delivery_prompt()) station_screen_open();
            return;
        }
        case STATION_KIND_GAMMULA:
            if (ship) {
                crew_message_post(-2, "IF YOU WISH TO SURRENDER YOUR SHIP", nullptr, nullptr, 1000,
                                  7, 0);
                crew_message_post(-2, "WE WILL ADVISE OUR PENAL FACILITY", nullptr, nullptr, 1250,
                                  7, 0);
                crew_message_post(-2, "TO EXPECT YOU AND YOUR CREW!", nullptr, nullptr, 1250, 7, 0);
            } else {
                crew_message_post(-2, "WE HAVE NO INTEREST IN YOUR", nullptr, nullptr, 1250, 7, 0);
                crew_message_post(-2, "INSIGNIFICANT LITTLE CRAFT!", nullptr, nullptr, 1250, 7, 0);
            }
            return;
        case STATION_KIND_CAPITAL_SHIP:
            // The capital ship cannot land on itself, so it drops to the refusal at the end.
            if (ship) break;
            if (!docking_range_check()) return;
            clearance_request(index_of(c));
            return;
        case STATION_KIND_LAUNCH_PAD:
            if (!docking_range_check()) return;
            flight_deck_docking(c);
            state_current = SCREEN_TRANSIT_STARBASE;
            state_previous = SCREEN_FLIGHT;
            gamer->commanded_craft = static_cast<int16_t>(index_of(c));
            return;
        default:
            break;
    }
    // Docking with one of the player's own craft is turned into an order for that craft to return
    // to base. The capital ship is excluded and gets the refusal.
    const CraftRecord* carried = craft_record_of(t);
    if (carried && carried != &capital_ship())
        craft_order_rtb(t);
    else
        crew_message_post(8, "WE CANNOT DOCK WITH THAT", "BAT21.WAV", nullptr, 1000, 15, 0);
}

int32_t tractor_delivery_prompt() {
    CraftRecord* c = commanded_craft;
    WorldObject* held = c ? c->tractor_target : nullptr;
    // Only an intact object that is not one of the player's craft can be delivered. A 0 tells the
    // caller to open the screen at once.
    if (!held || craft_record_of(held) || held->destruction != DESTRUCTION_INTACT) return 0;
    crew_message_post(0, "DELIVER TRACTORED SHIP (Y/N)?", "BAT21.WAV", "BAT22.WAV", 0, 15, 6);
    return 1;
}

void docking_enter_station() {
    CraftRecord* c = commanded_craft;
    if (!c) return;
    DynObject* held = as_dynamic(c->tractor_target);
    const DynObject* station = as_dynamic(c->selected);
    // Delivery counts only at a station of race 1; elsewhere the object stays in the beam and the
    // screen opens all the same.
    if (held && station && station->race == 1 && !craft_record_of(held)) {
        score_object_delivered(held);
        dynamic_vanish(held);
        // Both ends of the tractor link are cleared, so neither side keeps pointing at the other.
        held->tractor_holder = nullptr;
        c->tractor_target = nullptr;
    }
    if (!c->selected) return;
    // Asked again rather than remembered, as the player's answer comes after the request; a
    // selection that is neither headquarters nor a listed station opens nothing.
    const int32_t kind = station_kind(c->selected);
    if (kind == STATION_KIND_HEADQUARTERS)
        headquarters_screen_open();
    else if (kind == STATION_KIND_LISTED)
        station_screen_open();
}

void headquarters_screen_open() {
    const CraftRecord& ship = capital_ship();
    if (commanded_craft == &ship && gamer && gamer->career_status == 1 && ship.tour_start != 0) {
        // The clock counts minutes, 10080 to a week, so 25000 minutes into the tour gives 2 and
        // the text t2. The subtraction is done in 64 bits to avoid overflow.
        const int32_t weeks =
            static_cast<int32_t>((static_cast<int64_t>(gamer->clock) - ship.tour_start) / 10080);
        std::snprintf(screen_param_text, sizeof screen_param_text, "t%d", weeks);
        state_current = SCREEN_COMMLINK;
    } else {
        state_current = SCREEN_TRANSIT_1;
    }
    state_previous = SCREEN_FLIGHT;
}

void station_screen_open() {
    state_current = SCREEN_TRANSIT_5;
    state_previous = SCREEN_FLIGHT;
}

void craft_recover_tractored() {
    CraftRecord* c = commanded_craft;
    CraftRecord* held = c ? craft_record_of(c->tractor_target) : nullptr;
    // Every failure ends in the same message: nothing in the beam, an object that is not a player
    // craft, the capital ship, a craft no longer intact, or a refusal by craft_recover.
    if (held && held != &capital_ship() && held->destruction == DESTRUCTION_INTACT &&
        craft_recover(held))
        return;
    crew_message_post(0, "RECOVERY FAILED", nullptr, nullptr, 1000, 15, 0);
}
