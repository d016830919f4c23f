// The in-flight loop: one rendered frame, then as many fixed 100 ms
// simulation steps as 10 Hz ticks went by (scaled by the time compression),
// so the world runs at one rate whatever the frame rate.
#pragma once
#include <cstdint>

struct CraftRecord;
struct Event;
struct Matrix34;
struct PLAYER;
struct Region;
struct WorldObject;

// Simulated milliseconds of the current step: 100 during each step, 100 x n
// while the frame of n steps is rendered.
extern int32_t sim_step_ms;
// 1 during the last 150 ms of every 750 ms of the game minute (lamps blink
// on it; the clock texts show '$' for ':').
extern int32_t blink_on;
// A one-bit mask that walks once round 16 bits every 1.6 s; lights blink
// where their mask meets it.
extern int32_t blink_phase;
// The time-compression step: -3 (/8) to 5 (x32), 0 normal time.
extern int8_t time_compression;
// Weapon requests since the last frame, served on its last step.
constexpr uint8_t LAUNCH_GUNS = 1, LAUNCH_HARDPOINT = 2;
extern uint8_t launch_request;
// 1 during the last (or only) step of a frame.
extern uint8_t last_step_of_frame;
// While non-zero the simulation part of every step is skipped; frames are
// still drawn. A count: the open menus hold it one higher.
extern int32_t game_paused;
// Milliseconds until the next elapse cycle (every 12000 ms).
extern int32_t elapse_countdown_ms;
// The film switch (nothing sets it) and the number of the next film frame.
extern int32_t film_capture;
extern int32_t film_frame_number;

// Flies while state_current is 20 and hands every other screen number to
// the computer screens; returns 1 (quit the program) or 2 (back to the
// title).
int32_t flight_loop();
// Renders one frame for n steps: the ship's sound loops, then the scope or
// the 3D view and, unless paused, the flight controls for the frame's time.
void flight_frame_render(int32_t n);
// One simulation step; last is 1 on the frame's last step.
void flight_step(int32_t last);

// The loop's calls into the rest of the game, one entry each. flight_calls
// starts with the real operations; a test replaces entries to follow the
// order in which frames and steps make them.
struct FlightCalls {
    int32_t (*message_line_draw)(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
    void (*sound_update)(const Matrix34& listener);
    int32_t (*enter_frontend)();
    void (*restart)();
    void (*launch_from_station)();
    void (*sound_update_ship_loops)(CraftRecord* craft);
    void (*tacscope_draw)(int32_t step);
    void (*scene_render)();
    void (*control_update)(int32_t step);
    void (*craft_fuel_to_gamer)();
    void (*elapse_time)();
    void (*elapse_time_after)();
    void (*flight_keys)();
    void (*craft_systems_tick)(CraftRecord* craft);
    void (*pilot_casualty_check)();
    void (*scenario_message_update)();
    void (*power_balance_check)();
    void (*pod_launch_update)();
    void (*interceptor_hold_update)();
    void (*auto_sequence_update)();
    void (*approach_update)();
    void (*transit_recover_at_headquarters)();
    void (*region_update_objects)(int32_t step, Region* region);
    void (*anomaly_update_region)(Region* region, int32_t step);
    int32_t (*weapon_launch)(int32_t kind, int32_t index);
    void (*event_fire_due)(Event** queue, int32_t now);
    void (*dynamic_destroy)(WorldObject* object, WorldObject* killer, int32_t explode);
    void (*crew_message_post)(int32_t speaker, const char* text, const char* voice_a,
                              const char* voice_b, int32_t duration, int32_t colour, int32_t kind);
    void (*tractor_disengage)(CraftRecord* craft);
    void (*cloak_deactivate)();
    void (*shields_drop)(CraftRecord* craft);
    void (*reactor_shutdown)();
    void (*engines_stop)(CraftRecord* craft);
};
extern FlightCalls flight_calls;
// The real operations, to put flight_calls back.
FlightCalls flight_calls_default();
