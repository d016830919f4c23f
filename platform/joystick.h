// The PC game port as the flight controls read it: four resistive axes and
// four buttons. An axis is read by firing its one-shot and timing how long its
// bit of the port stays up: longer for a larger resistance, for ever for an
// axis that is not there. Without a joystick the port reads 0xFF and no axis
// answers.
//
// The SDL backend offers the first joystick SDL finds (game axes 0 and 1 are
// its first two axes, game axis 2 its fourth and game axis 3 its third, where
// sticks usually put the throttle; buttons 1 to 4 its first four). In headless
// mode tests set the stick with the inject calls below; it starts unplugged.
#pragma once
#include <cstdint>

constexpr int PLAT_JOYSTICK_AXES = 4;
// The pulse of a stick at the two ends of its travel, in interval-timer
// counts (1193180 Hz): about 24 us and 1.1 ms for a 100 kOhm stick.
constexpr int32_t PLAT_AXIS_PULSE_MIN = 29;
constexpr int32_t PLAT_AXIS_PULSE_MAX = 1341;

bool plat_joystick_present();
// The length of the axis's one-shot pulse in interval-timer counts; -1 when
// the axis does not answer (no such axis, no joystick, axis outside 0..3).
int32_t plat_game_port_axis(int axis);
// The port byte once the pulses of the axes that answer have ended: bits 0-3
// stay set for the axes that never answer; bits 4-7 are buttons 1-4, 0 while
// held.
uint8_t plat_game_port_read();

// Headless: plugging a stick in (all four axes centred, no button held) or
// pulling it out; an axis's pulse (-1: the axis does not answer); the held
// buttons (bit n = button n + 1).
void plat_joystick_inject_plug(bool present);
void plat_joystick_inject_axis(int axis, int32_t counts);
void plat_joystick_inject_buttons(int held);
