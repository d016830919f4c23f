// The in-flight loop: frames, the fixed simulation steps and their order,
// the capital ship's stores, and the run trace.
#include "flight/flight_loop.h"

#include <cstdio>

#include "computers/interface.h"
#include "core/crc32.h"
#include "core/debuglog.h"
#include "core/interrupts.h"
#include "core/joystick.h"
#include "core/keyboard.h"
#include "core/random.h"
#include "core/satdiv.h"
#include "core/switches.h"
#include "flight/bridge_commands.h"
#include "flight/contacts.h"
#include "flight/crew_messages.h"
#include "flight/elapse.h"
#include "flight/flight_controls.h"
#include "flight/flight_keys.h"
#include "flight/self_destruct.h"
#include "flight/tacscope.h"
#include "flight/tacscope_region.h"
#include "gfx2d/palette.h"
#include "gfx2d/screen.h"
#include "platform/files.h"
#include "platform/gkit.h"
#include "platform/testsupport.h"
#include "platform/timer.h"
#include "player/comm_log.h"
#include "player/craft_systems.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "player/player_stock.h"
#include "player/setup_file.h"
#include "player/ship_power.h"
#include "scene/clouds.h"
#include "scene/view.h"
#include "shell/handover.h"
#include "sound/sound.h"
#include "world/anomalies.h"
#include "world/approach.h"
#include "world/events.h"
#include "world/launch_dock.h"
#include "world/missions.h"
#include "world/region.h"
#include "world/region_step.h"
#include "world/restart.h"
#include "world/transit.h"
#include "world/weapons.h"

// Runs flight as a chain of frames: flight_loop repeats flight_frame until flight_exit becomes 1
// or 2. A frame first settles which screen is up and whether there is a craft to fly, then waits
// for ticks, draws once and runs n steps of 100 ms through flight_step. The operations named here
// are reached through the flight_calls table, so a replaced entry takes effect at the next call.
// The list is positional: entries must stand in the field order of FlightCalls, and two neighbours
// of the same signature would swap without a compile error.
FlightCalls flight_calls_default() {
    return FlightCalls{
        message_line_draw,
        sound_update,
        enter_frontend,
        restart,
        launch_from_station,
        sound_update_ship_loops,
        tacscope_draw,
        scene_render,
        control_update,
        craft_fuel_to_gamer,
        elapse_time,
        elapse_time_after,
        flight_keys,
        craft_systems_tick,
        pilot_casualty_check,
        scenario_message_update,
        power_balance_check,
        pod_launch_update,
        interceptor_hold_update,
        auto_sequence_update,
        approach_update,
        transit_recover_at_headquarters,
        region_update_objects,
        anomaly_update_region,
        weapon_launch,
        event_fire_due,
        dynamic_destroy,
        crew_message_post,
        tractor_disengage,
        cloak_deactivate,
        shields_drop,
        reactor_shutdown,
        engines_stop,
    };
}

FlightCalls flight_calls = flight_calls_default();

namespace {

constexpr int32_t STEP_MS = 100;
// At 100 ms a step this caps a frame at half a second of flight in normal time, however long
// drawing took.
constexpr int32_t MAX_STEPS = 5;
constexpr int32_t MINUTE_MS = 60000;
// Five of these periods make one MINUTE_MS, which debug_time_skip relies on.
constexpr int32_t ELAPSE_PERIOD_MS = 12000;
constexpr int32_t CRAFT_COUNT_STEPPED = 14;

// The keys of the debug time skip, by scan code.
constexpr int32_t SCAN_T = 20, SCAN_LSHIFT = 42, SCAN_CTRL = 29, SCAN_ALT = 56;

// Power consumers the upkeep asks for, and what they need.
constexpr int32_t POWER_CLOAK = 13, POWER_TRACTOR = 17;
constexpr int16_t CLOAK_UNITS = 10, TRACTOR_UNITS = 5;

// Item kinds of the stores.
constexpr int32_t ITEM_CLOAK_FUEL = 58, ITEM_SHIELD_FUEL = 67, ITEM_REACTOR_FUEL = 71;
// The upgrades are tested for presence and not used up: one ends the use of shield fuel, the other
// doubles what a unit of cloak fuel is worth.
constexpr int32_t ITEM_SHIELD_UPGRADE = 332, ITEM_CLOAK_UPGRADE = 333;
constexpr int32_t STORE_REFILL = 10000;

// The tick_count up to which flight has been simulated; it is moved forward after a hold so that
// held time is not flown.
int32_t last_tick_seen = 0;

// ------------------------------------------------------------------ trace
// One line a frame (number, n, tick_count, state_current, checksum of the
// back buffer and the palette) and one a step, integers only; only when
// ORBITANE_TRACE names a file.
FILE* trace_file = nullptr;
// The bytes of the craft record image the step line ends with.
constexpr size_t TRACE_DISPLAY_FIRST = 735, TRACE_DISPLAY_LAST = 754;
// Both ranges include their last byte, which makes 20 and 30 columns. They index the image that
// craft_record_write produces, not the CraftRecord struct, so a change of that image's layout
// moves what the trace shows.
constexpr size_t TRACE_FLAGS_FIRST = 1059, TRACE_FLAGS_LAST = 1088;
int32_t trace_frames = 0;
int32_t trace_steps = 0;

// The numbering restarts even when the file is already open. With no path, or when fopen fails,
// trace_file stays null and the trace functions return at once.
void trace_open() {
    trace_frames = trace_steps = 0;
    if (trace_file) return;
    if (const char* path = plat_trace_path()) trace_file = std::fopen(path, "w");
}

void trace_close() {
    if (trace_file) std::fclose(trace_file);
    trace_file = nullptr;
}

// Chains one CRC through the visible rows and then the palette. Rows are fed one at a time because
// row_stride may exceed screen_width and the bytes between must not count; without a back buffer
// the result covers the palette alone.
uint32_t back_buffer_checksum() {
    uint32_t crc = 0;
    if (back_buffer)
        for (int32_t y = 0; y < screen_height; ++y)
            crc = crc32_update(crc, back_buffer + size_t(y) * size_t(row_stride),
                               size_t(screen_width));
    return crc32_update(crc, &palette[0][0], sizeof palette);
}

// Runs after the drawing and before the steps of the frame, so the checksum belongs to the picture
// of the state before those steps.
void trace_frame(int32_t n) {
    if (!trace_file) return;
    std::fprintf(trace_file, "%ld %ld %ld %d %lu\n", long(++trace_frames), long(n),
                 long(tick_count), int(state_current),
                 static_cast<unsigned long>(back_buffer_checksum()));
    // Flushing once a frame keeps the lines written so far, including the steps of the previous
    // frame, if the program dies.
    std::fflush(trace_file);
}

// Writes one line after a step has finished. Columns are found by position, so adding or moving a
// value shifts what follows it for whoever compares traces.
void trace_step() {
    if (!trace_file) return;
    FILE* f = trace_file;
    std::fprintf(f, "%ld %ld %ld %ld", long(++trace_steps), long(world_minutes),
                 long(minute_ms_left), long(elapse_countdown_ms));
    // A zeroed record stands in when no craft is commanded, so the line keeps its number of
    // columns.
    static const CraftRecord empty{};
    const CraftRecord& c = commanded_craft ? *commanded_craft : empty;
    std::fprintf(f, " %ld %ld %ld %ld %ld %ld", long(c.position.x), long(c.position.y),
                 long(c.position.z), long(c.velocity.x), long(c.velocity.y), long(c.velocity.z));
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) std::fprintf(f, " %ld", long(c.orientation.m[r][k]));
    std::fprintf(f, " %d %ld %ld %ld %ld %ld %ld %ld", int(c.control_bits), long(c.throttle),
                 long(c.acceleration), long(c.demanded_speed), long(c.speed),
                 long(c.turn_setting[0]), long(c.turn_setting[1]), long(c.turn_setting[2]));
    std::fprintf(f, " %ld %ld %ld %ld %ld %ld %ld", long(camera_yaw), long(camera_pitch),
                 long(camera_distance), long(c.fuel), long(c.shield_fuel), long(c.cloak_fuel),
                 long(pending_prompt));
    for (int32_t q = 0; q < CREW_QUEUE_COUNT; ++q)
        std::fprintf(f, " %ld", long(crew_queue_length(q)));
    // The generator's state reveals a differing number of random draws even when nothing visible
    // has changed yet.
    std::fprintf(f, " %lu", static_cast<unsigned long>(game_rand_state()));
    // What the keys change: the loop's switches, the view and the commanded
    // craft's display state and flags, read from its record image.
    std::fprintf(f, " %ld %ld %ld %ld %ld %ld %ld", long(game_paused), long(flight_exit),
                 long(state_current), long(view_kind), long(crew_view), long(hires),
                 long(c.shield_setting));
    static uint8_t image[CRAFT_RECORD_IMAGE_SIZE];
    craft_record_write(c, image);
    for (size_t i = TRACE_DISPLAY_FIRST; i <= TRACE_DISPLAY_LAST; ++i)
        std::fprintf(f, " %d", int(image[i]));
    for (size_t i = TRACE_FLAGS_FIRST; i <= TRACE_FLAGS_LAST; ++i)
        std::fprintf(f, " %d", int(image[i]));
    std::fprintf(f, " %ld", long(contact_index_of(c.selected)));
    std::fputc('\n', f);
}

// ------------------------------------------------------------------ steps
void post_report(int32_t speaker, const char* text) {
    flight_calls.crew_message_post(speaker, text, nullptr, nullptr, 1000, 15, 4);
}

// Shared by the countdown in flight_step and by debug_time_skip, so that both run the three calls
// in the same order.
void elapse_cycle() {
    flight_calls.craft_fuel_to_gamer();
    flight_calls.elapse_time();
    flight_calls.elapse_time_after();
}

// Log open, T and left Shift held: 5, 50 with Ctrl, times 60 with Alt.
void debug_time_skip() {
    if (!log_file || !key_down_state(SCAN_T) || !key_down_state(SCAN_LSHIFT)) return;
    // 5 cycles of 12000 ms are one minute and 50 are ten; with Alt they become one hour and ten
    // hours.
    int32_t k = key_down_state(SCAN_CTRL) ? 50 : 5;
    if (key_down_state(SCAN_ALT)) k *= 60;
    for (int32_t i = 0; i < k; ++i) {
        elapse_cycle();
        // The skipped time is left as a debt that world_clock pays in minutes. From 30000, five
        // cycles leave -30000; the step takes 100 more, and one added minute gives 29900.
        minute_ms_left -= ELAPSE_PERIOD_MS;
    }
}

void tow_arrival() {
    if (!gamer || commanded_craft != &craft_table[CRAFT_CAPITAL_SHIP]) return;
    // The comparison is strict: a tow due at minute 500 arrives when the clock reads 501.
    if (gamer->tow_state == 0 || world_minutes <= gamer->tow_arrival_minute) return;
    if (gamer->tow_state == 1) {
        flight_calls.crew_message_post(-1, "YOUR TOW HAS ARRIVED!", nullptr, nullptr, 1000, 15, 0);
        flight_calls.crew_message_post(-1, "PLEASE CONFIRM TRANSFER FEE OF", nullptr, nullptr, 1000,
                                       15, 0);
        flight_calls.crew_message_post(-1, "500,000 GALCREDS (Y/N)", "BAT22.WAV", nullptr, 0, 15,
                                       3);
    }
    // Clearing the state makes the arrival happen once; a state other than 0 or 1 is cleared
    // without a message.
    gamer->tow_arrival_minute = 0;
    gamer->tow_state = 0;
}

// Called when the commanded craft is inactive outside an auto sequence. A self_destruct_ms of -1
// tells that the countdown ran out, and that case goes through recovery; other losses set the
// career to killed in action. Both leave flight for the commlink screen, with the letter in
// screen_param_text telling the outcome.
void ship_lost() {
    if (self_destruct_ms == -1) {
        flight_calls.transit_recover_at_headquarters();
        // Read after the recovery call, so it sees the career status as that call left it.
        const bool killed = gamer && gamer->career_status == CAREER_KILLED_IN_ACTION;
        std::snprintf(screen_param_text, sizeof screen_param_text, "%s", killed ? "d" : "e");
        state_current = SCREEN_COMMLINK;
        state_previous = SCREEN_FLIGHT;
        // Back to 0, or a later loss would be taken for another self-destruct.
        self_destruct_ms = 0;
        return;
    }
    std::snprintf(screen_param_text, sizeof screen_param_text, "%s", "d");
    state_current = SCREEN_COMMLINK;
    state_previous = SCREEN_FLIGHT;
    if (gamer) gamer->career_status = CAREER_KILLED_IN_ACTION;
}

void step_regions() {
    const Region* own = commanded_craft ? commanded_craft->region : nullptr;
    for (Region* r = active_regions; r; r = r->next_active) {
        // With local_regions_only set, just the commanded craft's region and the scope's region
        // move on; the others stand still. The link to the next region is read after both updates,
        // so r must still be in the list when they return.
        if (local_regions_only != 0 && r != own && r != scope_region) continue;
        flight_calls.region_update_objects(sim_step_ms, r);
        flight_calls.anomaly_update_region(r, sim_step_ms);
    }
}

void serve_weapon_requests() {
    CraftRecord* c = commanded_craft;
    if (c && c->weapons_armed) {
        if (launch_request & LAUNCH_GUNS) flight_calls.weapon_launch(1, 0);
        if ((launch_request & LAUNCH_HARDPOINT) && !c->anomaly) flight_calls.weapon_launch(4, 0);
    }
    // Requests are dropped even when nothing was fired, so a press made with the weapons unarmed
    // does not go off once they are armed.
    launch_request = 0;
}

// Counts minute_ms_left down and turns a minute each time it falls below zero; 0 itself does not
// turn it, so 0 becomes -100 and then 59900. The loop, rather than a single test, is needed after
// a debug skip, which can owe hundreds of minutes, and due events are looked for after each one.
void world_clock() {
    minute_ms_left -= sim_step_ms;
    while (minute_ms_left < 0) {
        if (world_minutes < INT32_MAX) ++world_minutes;  // the clock stops at its end
        minute_ms_left += MINUTE_MS;
        flight_calls.event_fire_due(&event_queue, gamer ? gamer->clock : world_minutes);
    }
}

// Nothing sets film_capture; the frames would go to PICS one by one.
void film_frame_save() {
    char name[32];
    std::snprintf(name, sizeof name, "PICS\\FLM%05ld.PCX", long(film_frame_number));
    // The hold brackets the file write and must be released here. If it stayed set, the next
    // flight_frame would take it for the end of a hold and restart its tick base.
    tick_hold = 1;
    gk_pcx_make(0, screen_width - 1, 0, screen_height - 1, name);
    tick_hold = 0;
    ++film_frame_number;
}

// Above 0 the countdown runs, 0 means none, and -1 means it has fired. A start value of 1000 fires
// on the tenth step.
void self_destruct_count() {
    if (self_destruct_ms <= 0) return;
    self_destruct_ms -= sim_step_ms;
    if (self_destruct_ms > 0) return;
    if (commanded_craft) flight_calls.dynamic_destroy(commanded_craft, nullptr, 1);
    // Set after the destruction; ship_lost reads it in a later step to choose the recovery path.
    self_destruct_ms = -1;
}

// Takes one unit of an item kind from the stock; 0 when there is none.
bool take_one(int32_t kind) {
    if (player_stock(gamer, kind) == 0) return false;
    player_add_items(gamer, kind, -1);
    return true;
}

// Works on the capital ship's own table entry, so its stores are used up also while another craft
// is commanded. Fuels are charged first and refilled when they fall below zero, one item from the
// stock at a time.
void capital_ship_upkeep() {
    CraftRecord& s = craft_table[CRAFT_CAPITAL_SHIP];
    if (s.active != 1 || !gamer) return;
    if (s.tractor_target && power_allocation(gamer, POWER_TRACTOR) < TRACTOR_UNITS) {
        flight_calls.tractor_disengage(&s);
        post_report(1, "POWER DIVERTED FROM TRACTOR SYSTEM");
    }
    if (s.cloak_level > 0) {
        // Power comes before fuel: a cloak that lacks its units is switched off without using up
        // fuel in this step.
        if (power_allocation(gamer, POWER_CLOAK) < CLOAK_UNITS) {
            flight_calls.cloak_deactivate();
            post_report(1, "POWER DIVERTED FROM CLOAKING SYSTEM");
        } else {
            // Cloak fuel is counted in milliseconds, so one item lasts 6 seconds, or 12 with the
            // upgrade.
            s.cloak_fuel -= sim_step_ms;
            if (s.cloak_fuel < 0) {
                const int32_t refill = player_stock(gamer, ITEM_CLOAK_UPGRADE) ? 12000 : 6000;
                if (take_one(ITEM_CLOAK_FUEL)) {
                    // Adding instead of assigning keeps the overdraft: -100 becomes 5900 with the
                    // plain refill.
                    s.cloak_fuel += refill;
                } else {
                    post_report(1, "CLOAKING FUEL DEPLETED");
                    flight_calls.cloak_deactivate();
                }
            }
        }
    }
    if (!player_stock(gamer, ITEM_SHIELD_UPGRADE)) {
        // The product is formed in 64 bits. At 100 ms a step, shields of 50000 cost 5 units, and
        // values below 10000 cost nothing because the division drops the fraction.
        s.shield_fuel -= int32_t(int64_t(s.shields) * sim_step_ms / 1000000);
        if (s.shield_fuel < 0) {
            if (take_one(ITEM_SHIELD_FUEL)) {
                s.shield_fuel += STORE_REFILL;
            } else {
                post_report(1, "SHIELD FUEL DEPLETED");
                flight_calls.shields_drop(&s);
            }
        }
    }
    const int32_t tractor_cost = s.tractor_target ? 25 : 0;
    // The fixed load is charged once against each reactor divisor, the tractor's load against the
    // second one alone. With a divisor of 50 the fixed part costs 1000 / 50 = 20 units a step.
    s.fuel -= div_s32(10 * sim_step_ms, s.reactor_divisor1);
    s.fuel -= div_s32(10 * sim_step_ms, s.reactor_divisor2);
    s.fuel -= div_s32(tractor_cost * sim_step_ms, s.reactor_divisor2);
    if (s.fuel < 0) {
        if (take_one(ITEM_REACTOR_FUEL)) {
            s.fuel += STORE_REFILL;
        } else {
            post_report(1, "REACTOR FUEL DEPLETED");
            flight_calls.reactor_shutdown();
            flight_calls.tractor_disengage(&s);
            flight_calls.engines_stop(&s);
            // The overdraft is forgiven here, so fuel added later counts in full.
            s.fuel = 0;
        }
    }
}

// Moves the waiting messages of the player record to the crew message display, oldest entry at the
// head first. The pointers belong to the head, so they are used before comlst_drop_head takes it
// away, and that call is also what ends the loop.
void comm_list_drain() {
    if (!gamer) return;
    while (comlst_count(gamer) > 0) {
        const int32_t speaker = comlst_head_speaker(gamer);
        const char* text = comlst_head_text(gamer);
        const char* v1 = comlst_head_voice1(gamer);
        const char* v2 = comlst_head_voice2(gamer);
        if (log_file)
            std::fprintf(log_file, "msg:%d:%s:%s:%s:\n", int(speaker), text ? text : "",
                         v1 ? v1 : "", v2 ? v2 : "");
        flight_calls.crew_message_post(speaker, text ? text : "", v1, v2, 1000, 15, 0);
        comlst_drop_head(gamer);
    }
}

// The wait of a frame: the ticks since the last frame, scaled by the time
// compression, at most five (scaled likewise); a surplus is dropped.
int32_t wait_for_ticks() {
    // tick_count has to advance outside this loop or it would not end, hence flight_loop starts
    // the ticker and flight_frame clears tick_hold beforehand. At compression -3 it takes 8 ticks
    // to get one step; at 2 a single tick gives 4 steps and the cap rises to 20.
    int32_t max = MAX_STEPS;
    int32_t n = 0;
    for (;;) {
        n = tick_count - last_tick_seen;
        const int32_t c = time_compression;
        if (c < 0)
            n = int32_t(uint32_t(n) >> -c);
        else if (c > 0) {
            n = int32_t(uint32_t(n) << c);
            if (n != 0) max = MAX_STEPS << c;
        }
        if (n != 0) break;
        plat_sleep_ms(1);
    }
    if (n > max) {
        // In normal time 8 waiting ticks give 5 steps, and the clock is set back by 3, so the lost
        // time is not made up in the next frame.
        tick_count -= n - max;
        n = max;
    }
    last_tick_seen = tick_count;
    return n;
}

// One frame; the loop ends after it when flight_exit is 1 or 2.
void flight_frame() {
    if (commanded_craft) {
        flight_calls.message_line_draw(0, 0, 0, 0);
        flight_calls.sound_update(camera_matrix);
    }
    if (state_current != SCREEN_FLIGHT) {
        if (tick_hold == 0) tick_hold = 1;
        // A result of 1 leaves at once. With other results the frame goes on, so a return to the
        // flight screen can be flown in this same frame.
        flight_exit = flight_calls.enter_frontend();
        if (flight_exit == 1) return;
    }
    if (!commanded_craft) {
        if (state_current != SCREEN_FLIGHT) return;
        flight_calls.restart();
        // When restart yields no active craft the roster screen is chosen, and the next frame
        // opens it through enter_frontend.
        if (!commanded_craft || commanded_craft->active == 0) {
            state_current = SCREEN_ROSTER;
            return;
        }
    }
    if (setup_options[SETUP_HANDOVER] & START_LAUNCH_FROM_STATION) {
        // The request bit is cleared before the launch so that it is served once.
        setup_options[SETUP_HANDOVER] =
            int16_t(setup_options[SETUP_HANDOVER] & ~START_LAUNCH_FROM_STATION);
        flight_calls.launch_from_station();
    }
    if (flight_exit != 0) return;
    if (state_current != SCREEN_FLIGHT) return;
    if (tick_hold) {
        tick_hold = 0;
        // Without this the ticks that passed during the hold would be flown as one jump.
        last_tick_seen = tick_count;
    }
    const int32_t n = wait_for_ticks();
    // Drawing comes before the steps, yet the flight controls inside it already get the time of
    // all n steps.
    flight_frame_render(n);
    trace_frame(n);
    if (film_capture && plat_dir_exists("PICS")) film_frame_save();
    for (int32_t k = n; k > 0; --k) {
        flight_step(k == 1);
        trace_step();
        // Tested after trace_step, so the cut-short step still has its line in the trace.
        if (flight_exit == 2) break;
    }
}

}  // namespace

void flight_frame_render(int32_t n) {
    flight_calls.sound_update_ship_loops(commanded_craft);
    const int32_t step = sim_step_ms;
    // For n = 4 the drawing calls see 400 ms; the saved step length is put back before the
    // simulation steps run.
    if (n != 0) sim_step_ms *= n;
    if (state_current == SCREEN_FLIGHT) {
        // The scope takes the place of the 3D view unless an object is being viewed, and
        // control_update is not called while it is drawn.
        if (scope_region && !view_object) {
            flight_calls.tacscope_draw(sim_step_ms);
        } else {
            flight_calls.scene_render();
            if (!game_paused) flight_calls.control_update(sim_step_ms);
        }
    }
    sim_step_ms = step;
}

// The first part, input and craft systems, runs on the flight screen even while paused, which lets
// a key end the pause. The rest is simulation and depends on its order: losses are found before
// the regions move, weapons are served after that, and the clock follows.
void flight_step(int32_t last) {
    last_step_of_frame = uint8_t(last ? 1 : 0);
    sim_step_ms = STEP_MS;
    if (state_current == SCREEN_FLIGHT) {
        debug_time_skip();
        if (joystick.buttons & 1) launch_request |= LAUNCH_GUNS;
        tow_arrival();
        if (auto_sequence == 0) flight_calls.flight_keys();
        if (commanded_craft)
            for (int32_t i = 0; i < CRAFT_COUNT_STEPPED; ++i)
                flight_calls.craft_systems_tick(&craft_table[i]);
    }
    if (flight_exit == 2 || game_paused) return;
    CraftRecord* c = commanded_craft;
    // On autopilot the lift is cleared again in each simulated step.
    if (c && (c->control_bits & CONTROL_AUTOPILOT)) c->lift = 0;
    flight_calls.pilot_casualty_check();
    flight_calls.scenario_message_update();
    flight_calls.power_balance_check();
    flight_calls.pod_launch_update();
    flight_calls.interceptor_hold_update();
    if (approach_message_timer != 0) {
        approach_message_timer -= STEP_MS;
        if (approach_message_timer < 0) approach_message_timer = 0;
    }
    flight_calls.auto_sequence_update();
    if (auto_sequence == 0) flight_calls.approach_update();
    // Fetched again because the calls since the first read may have changed the commanded craft.
    c = commanded_craft;
    if (c && c->active == 0 && auto_sequence == 0) ship_lost();
    // These marks are cleared just before the regions are updated, so what the updates set holds
    // for one step.
    if (c)
        c->incoming_fire = c->missile_lock = c->counter1085 = c->counter1086 = c->counter1087 = 0;
    step_regions();
    if (last_step_of_frame) serve_weapon_requests();
    world_clock();
    self_destruct_count();
    blink_on = mod_s32(minute_ms_left, 750) > 600 ? 1 : 0;
    // The clock counts down, so the bit walks towards the low end: 59900 gives 599 mod 16 = 7, the
    // mask 128, and the next step gives 64.
    blink_phase = 1 << mod_s32(div_s32(minute_ms_left, 100), 16);
    elapse_countdown_ms -= sim_step_ms;
    if (elapse_countdown_ms < 0) {
        elapse_countdown_ms += ELAPSE_PERIOD_MS;
        elapse_cycle();
    }
    capital_ship_upkeep();
    // Last, so that messages put on the list earlier in this step are shown without waiting for
    // another.
    comm_list_drain();
    sim_step_ms = STEP_MS;
}

int32_t flight_loop() {
    // The hold is set before the ticker starts; the first frame that gets to fly releases it and
    // takes its tick base then.
    tick_hold = 1;
    ticker_start();
    pending_prompt = 0;
    flight_exit = 0;
    sim_step_ms = STEP_MS;
    clouds_reset();
    last_tick_seen = tick_count;
    trace_open();
    while (flight_exit != 1 && flight_exit != 2) flight_frame();
    trace_close();
    clear_back_buffer(0);
    ticker_stop();
    return flight_exit;
}
