/*
 * Builds, fills and frees the career record, and converts it to and from its disk image through
 * player_layout. A record starts in player_construct with null lists and roster; player_new_game
 * then creates the crew, calls player_set_defaults and adds the opening values of the career. The
 * defaults follow a fixed order, because stock has to exist before its weight is charged and
 * locations before people are placed. The record owns its three lists and the roster objects until
 * player_destruct frees them.
 */
#include "player/player_record.h"

#include <cstring>
#include <new>

#include "core/fatal.h"
#include "core/random.h"
#include "player/comm_log.h"
#include "player/crew_classes.h"
#include "player/crew_member.h"
#include "player/idx_tables.h"
#include "player/location.h"
#include "player/player_error.h"
#include "player/player_stock.h"
#include "player/setup_file.h"
#include "player/ship_layout.h"
#include "shell/handover.h"

PLAYER* gamer = nullptr;

namespace {

// Takes the furthest field end, not the sum of the widths, so the fields may come in any order:
// offset 10 with width 4 gives 14. An empty layout gives 0.
uint32_t layout_extent(const ImageRecord& layout) {
    uint32_t end = 0;
    for (size_t i = 0; i < layout.count; ++i) {
        const ImageField& f = layout.fields[i];
        const uint32_t e = uint32_t{f.offset} + f.width;
        if (e > end) end = e;
    }
    return end;
}

// Reuses a list head the record already has, so setting the defaults again does not leak it; only
// a null one is allocated.
template <class T>
List<T>* fresh_list(List<T>* list) {
    if (list) {
        list->clear();
        return list;
    }
    List<T>* made = new (std::nothrow) List<T>(0);
    if (!made) alloc_failed("pl_player", __LINE__);
    return made;
}

// Settles a person set up by its class (or the base) in its place and duty.
void place_member(PLAYER* p, CrewMember* m, int32_t location, int16_t duty) {
    crew_settle_at(m, player_location(p, location));
    m->set_duty(duty);
}

// Needs the location list already built and each roster place filled with an object of the class
// it is cast to, since the casts are unchecked.
void place_crew(PLAYER* p) {
    static const uint8_t officer_stations[9] = {3, 30, 3, 3, 3, 6, 17, 18, 3};
    for (int place = 0; place <= 16; ++place) {
        auto* officer = static_cast<Officer*>(p->roster[place]);
        officer->init(static_cast<int16_t>(place));
        if (place <= 8) {
            place_member(p, officer, officer_stations[place], DUTY_ON_STATION);
        } else {
            // Places 9 to 16 go in pairs to the four interceptors, one with duty 302 to 305, the
            // other with 306 to 309. Place 12 gives i = 3: the second interceptor, duty 307.
            const int i = place - 9;
            const int16_t duty = static_cast<int16_t>(i % 2 == 0 ? 302 + i / 2 : 306 + i / 2);
            place_member(p, officer, LOCATION_INTERCEPTOR_1 + i / 2, duty);
        }
    }
    auto plain = [p](int place, int32_t location) {
        CrewMember* m = p->roster[place];
        crew_init_fields(m, static_cast<int16_t>(place));
        place_member(p, m, location, DUTY_ON_STATION);
    };
    for (int place = 17; place <= 36; ++place) plain(place, LOCATION_ENGINEERING);
    for (int place = 37; place <= 56; ++place) plain(place, LOCATION_FLIGHT_DECK);
    for (int place = 57; place <= 76; ++place) plain(place, LOCATION_MEDIBAY);
    for (int place = 77; place <= 116; ++place) {
        auto* marine = static_cast<Marine*>(p->roster[place]);
        marine->init(static_cast<int16_t>(place));
        place_member(p, marine, place <= 96 ? LOCATION_TROOP_QTRS_1 : LOCATION_TROOP_QTRS_2,
                     DUTY_NONE);
    }
    for (int place = 117; place <= 156; ++place)
        static_cast<Guest*>(p->roster[place])->make_vacant();
    for (int place = 157; place < ROSTER_PLACES; ++place) crew_clear_fields(p->roster[place]);
}

}  // namespace

// Clears the whole field first, so no bytes of a longer old text stay behind; text must therefore
// not point into field. Null counts as an empty text.
void player_set_text(char* field, size_t size, const char* text) {
    std::memset(field, 0, size);
    const size_t length = text ? std::strlen(text) : 0;
    if (length > 0) std::memcpy(field, text, length < size ? length : size);
}

std::string player_get_text(const char* field, size_t size) {
    size_t length = 0;
    while (length < size && field[length]) ++length;
    return std::string(field, length);
}

void player_image_write(const PLAYER* player, uint8_t* image) {
    image_write(player_layout, player, image);
}

void player_image_read(PLAYER* player, const uint8_t* image) {
    image_read(player_layout, player, image);
}

void player_layout_check(const ImageRecord& layout) {
    if (layout_extent(layout) != PLAYER_IMAGE_SIZE)
        player_internal_error("PLAYER Class has an invalid size.");
}

// Sets the pointers to null without freeing them, so it must not be run on a record that already
// owns lists or crew.
void player_construct_in(PLAYER* player) {
    player_layout_check(player_layout);
    player->comm_log = nullptr;
    player->checklist = nullptr;
    player->locations = nullptr;
    for (CrewMember*& m : player->roster) m = nullptr;
    idx_tables_load();
}

PLAYER* player_construct() {
    PLAYER* player = new (std::nothrow) PLAYER{};
    if (!player) alloc_failed("pl_player", __LINE__);
    player_construct_in(player);
    return player;
}

// Each pointer is nulled after its delete, so a second call does nothing. Derived roster objects
// are deleted through CrewMember, which needs a virtual destructor for that.
void player_destruct(PLAYER* player) {
    delete player->comm_log;
    player->comm_log = nullptr;
    delete player->checklist;
    player->checklist = nullptr;
    delete player->locations;
    player->locations = nullptr;
    for (CrewMember*& m : player->roster) {
        delete m;
        m = nullptr;
    }
}

// Leaves gamer alone: a caller that deletes the current career has to reset that pointer itself.
void player_delete(PLAYER* player) {
    if (!player) return;
    player_destruct(player);
    delete player;
}

void player_create_crew(PLAYER* player) {
    // The roster objects live as long as the record; a second call keeps them.
    for (int place = 0; place < ROSTER_PLACES; ++place)
        if (!player->roster[place]) player->roster[place] = crew_create_for_place(place);
}

Location* player_location(const PLAYER* player, int32_t id) {
    // The range test comes before the cast, which would turn 65536 into location 0.
    if (!player->locations || id < 0 || id > UINT16_MAX) return nullptr;
    return player->locations->nth(static_cast<uint16_t>(id));
}

// The crew has to exist before the defaults, which place people only when the roster is there; the
// defaults in turn set the salary that finances copies.
void player_new_game(PLAYER* p, int16_t slot) {
    player_create_crew(p);
    player_set_defaults(p);
    player_set_text(p->commander_name, "<AVAILABLE>");
    int32_t identity = 10000;
    for (int draw = 0; draw < 3; ++draw) identity += (game_rand() * 30000) >> 15;
    p->identity = identity;
    p->player_slot = slot;
    // 136380 minutes are 94 days and 17 hours: 5 April 3000, 17:00. The countdown of 420 is the
    // time left to midnight, when the next day heading is due, so change both together.
    p->clock = 136380;
    p->day_heading_countdown = 420;
    p->experience = 0;
    p->performance_points = 0;
    p->finances = p->salary;
    // Any mode but 21 becomes 0, in the setup word as well as in the record, so that the two
    // agree.
    if (setup_options[SETUP_GAME_MODE] == 21) {
        p->game_mode = 21;
    } else {
        p->game_mode = 0;
        setup_options[SETUP_GAME_MODE] = 0;
    }
    p->reserved_21176 = 0;
    p->pending_interval = 0;
    p->ship_state = 6;
    player_set_text(p->ship_name, " ");
}

void player_set_defaults(PLAYER* p) {
    idx_tables_load();
    p->comm_log = fresh_list(p->comm_log);
    p->checklist = fresh_list(p->checklist);
    p->locations = fresh_list(p->locations);

    p->rank = 0;
    p->salary = 75000;
    p->career_status = CAREER_ACTIVE;
    p->species = 0;
    p->command_craft_kind = 1;
    p->violations = 0;
    p->reserved_34 = 0;
    p->reserved_38 = 0;
    p->reserved_40 = 0;
    p->reserved_42 = 0;
    p->missions = 0;
    p->replacement_ships = 0;
    for (int16_t& m : p->medals) m = 0;

    for (int16_t k = 0; k < SHIP_COMPONENT_COUNT; ++k) component_init(&p->components[k], k, k);
    // These links point into this same record, so they hold only while it stays at its address.
    component_set_power_link(&p->components[5], &p->power_allocation[2]);
    component_set_power_link(&p->components[14], &p->power_allocation[1]);

    for (int kind = 0; kind < ITEM_KINDS; ++kind) {
        const uint8_t* rec = item_record(kind);
        p->stock[kind] = rec ? item_default_stock(rec) : 0;
    }
    // Charges the weight of the stock just filled in, so it has to follow that loop.
    player_capacity_reset(p);

    for (int c = 0; c < POWER_CONSUMERS; ++c) {
        const uint8_t* rec = power_record(c);
        p->power_allocation[c] = rec ? power_default_setting(rec) : 0;
    }
    p->power_allocation[13] = 0;
    p->power_allocation[18] = 0;

    for (uint8_t& level : p->upgrade_levels) level = 0;
    for (int i = 0; i < 20; ++i) p->weapon_mounts[i] = i < 10 ? 277 : (i < 15 ? 275 : 279);
    static const int16_t probes[10] = {196, 196, 197, 197, 198, 198, 9999, 9999, 9999, 9999};
    for (int i = 0; i < 10; ++i) {
        p->probe_launchers[i] = probes[i];
        // The first six launchers hold a probe (6); the last four hold 9999 and are marked empty
        // (9), the pairing probe_launcher_reload keeps.
        p->probe_launcher_state[i] = i < 6 ? 6 : 9;
        p->missile_launchers[i] = i < 5 ? 284 : 285;
    }
    for (int16_t& s : p->transporter_store) s = 0;

    p->nuclear_reactor_rating = 100;
    p->solar_reactor_rating = 100;
    p->commanded_craft = 0;

    for (int16_t n = 0; n < 4; ++n) {
        interceptor_init(&p->interceptors[n], n);
        interceptor_set_mission(&p->interceptors[n], 1);
        p->interceptor_bays[n] = static_cast<uint8_t>(n);
    }
    for (int16_t n = 0; n < 4; ++n) {
        shuttle_init(&p->shuttles[n], n);
        p->shuttles[n].carried_drone = static_cast<uint8_t>(n);
        p->shuttles[n].carried_atv = static_cast<uint8_t>(n);
    }
    for (int16_t n = 0; n < 4; ++n) atv_init(&p->atvs[n], n);
    for (MiningDroneRecord& d : p->drones) drone_reset(&d);

    // place_crew looks locations up by id, so they are built first. Without a roster the crew step
    // is skipped; roster[0] stands for the whole roster.
    player_build_locations(p);
    player_attach_components(p);
    if (p->roster[0]) place_crew(p);

    std::memset(p->mission_results, 0, sizeof p->mission_results);
    p->scenario = 999;
    p->mission = 0;
    // These belong to the shell, not to p: setting defaults on any record changes the current
    // screen.
    state_current = SCREEN_ROSTER;
    state_previous = SCREEN_TRANSIT_2;

    player_set_text(p->docked_place, "RUZORIHQ");
    player_set_text(p->start_region, "EARTHZ");
    p->tactical_word_21063 = 0;
    p->unlimited_stock = 0;
    p->tow_factor = 0;
    p->tow_state = 0;
    p->debt = 0;
    p->tow_arrival_minute = 0;
    for (int32_t& c : p->reserved_counters) c = 0;
    p->minutes_elapsed = 0;
    player_set_text(p->region_name, "EARTH");
    player_set_text(p->destination_name, "");
    player_set_text(p->third_name, "");
    p->ship_condition = CONDITION_GREEN;
    p->cargo_hazard = 0;
    p->reactor_leak = 0;
    player_set_text(p->ship_model, "MK2");

    static const int16_t seeded[8] = {165, 184, 210, 328, 404, 449, 541, 576};
    for (int16_t n : seeded) chklst_add(p, n, 0);
    for (int32_t& marker : p->deck_cleanup) marker = 0;
}
