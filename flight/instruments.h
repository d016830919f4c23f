// Cockpit instruments and screen effects: the small drawing services that
// the cockpit views, the HUDs and the cockpit displays share (the HUD colour,
// picture static and interference, distance texts, component status lights,
// the interceptor's damage diagram, the crew status line, the weapon block
// and the self-destruct countdown).
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "gfx2d/clip.h"
#include "gfx2d/screen.h"

struct CraftRecord;
struct WorldObject;

// The clip rectangle saved for the length of one instrument and put back
// when it ends: every display and HUD narrows the rectangle and restores it.
struct ClipHold {
    int32_t saved[4];
    ClipHold() { clip_save(saved); }
    ~ClipHold() { clip_restore(saved); }
    ClipHold(const ClipHold&) = delete;
    ClipHold& operator=(const ClipHold&) = delete;
};

// White static over a box of the back buffer.
void hud_static(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The rolling and tearing of a box's picture while the craft's counters of
// that view slot run.
void hud_interference(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t slot,
                      CraftRecord* craft);
// The palette index of the commanded craft's HUD colour.
int32_t hud_colour_index();
// The weapon block of the craft HUDs and the bridge.
void weapon_status_readout(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
// The interceptor's damage diagram at (x, y), read with the given quality.
void interceptor_damage_lights(int32_t x, int32_t y, int32_t quality);
// The self-destruct countdown overlay.
void self_destruct_readout();

// The screen column of the view's forward direction: no view moves it off
// the centre column.
inline int32_t boresight_column() {
    return screen_width / 2;
}

// The countdown value at the last self-destruct beep.
extern int32_t self_destruct_last_beep;

// The prefix, then value / 31 metres in kilometres: "%01ld.%03d" below
// 10 000 metres, "%ld.%01ld" from there on; bounded by size.
void format_distance(char* output, size_t size, const char* prefix, int32_t value);

// The status light colour of an integrity in percent: 64 from 90 on, 95
// from 6 to 89, and at 5 or below 64 while blink_on is set, else 79.
int32_t status_light_colour(int32_t integrity);
// A light over the capital ship's components: list[0] the count, then the
// component numbers. Colour 1 while one of them is under repair; otherwise
// the lowest integrity decides. The 32-pixel mask is drawn at (x, y),
// doubled at 640x480.
void capital_component_light(int32_t x, int32_t y, const uint32_t* mask, const int16_t* list);
// The same for one component of the commanded craft's own table; nothing
// when the commanded craft is not of that kind.
void interceptor_component_light(int32_t x, int32_t y, const uint32_t* mask, int32_t component);
void shuttle_component_light(int32_t x, int32_t y, const uint32_t* mask, int32_t component);
void atv_component_light(int32_t x, int32_t y, const uint32_t* mask, int32_t component);

// One line of the personnel page: roster place index (an officer) or pilot
// index (pilot flag set), the name at (x, y), read with the given quality.
void crew_status_line(int32_t index, const char* name, int32_t x, int32_t y, int32_t pilot,
                      int32_t quality);

// 1 when the commanded craft has its weapons ready and one of its weapon
// pods holds a slot.
int32_t weapon_mount_ready();
// The weapon's type index when it may be used here (in space, or in the
// scope mode on a planet surface), else 0.
int32_t weapon_usable_here(int32_t weapon_kind);

// What the cockpits ask of the instruments, for their tests: while the hook
// is set, every routine a cockpit places (the weapon block, the damage
// lights, the countdown, the flight tapes and the target marks) reports its
// name and arguments to it before it draws ("m" in the tail for a matrix,
// "obj" or "null" for an object). Null in the game.
using InstrumentCallHook = void (*)(const char* name, std::initializer_list<int32_t> args,
                                    const char* tail);
extern InstrumentCallHook instrument_call_hook;
inline void instrument_call(const char* name, std::initializer_list<int32_t> args = {},
                            const char* tail = nullptr) {
    if (instrument_call_hook) instrument_call_hook(name, args, tail);
}

// The sound services the instruments and the lock-on use; tests replace
// them to follow what is played.
struct CockpitSounds {
    int32_t (*play)(const char* name, const char* follow_on, WorldObject* source, uint32_t volume);
    void (*queue_voice)(const char* name, int32_t lifetime);
};
extern CockpitSounds cockpit_sounds;
CockpitSounds cockpit_sounds_default();
