// The analogue joystick on the game port: timing its axes two ways, the
// calibration kept in JOYSTICK.SET, the position arithmetic, and the buttons
// and hat switches of several stick models turned into key commands.
//
// JOYSTICK.SET: one JoystickSettings record (joystick_settings_layout): the
// four axis blocks, the hat readings (axis-3 positions for left, backward,
// right, forward and released), the axis mask and the type it was made for.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/record_image.h"

constexpr const char* JOYSTICK_FILE = "JOYSTICK.SET";
constexpr size_t JOYSTICK_FILE_SIZE = 168;
constexpr int JOYSTICK_AXES = 4;
constexpr int32_t JOYSTICK_NO_THROTTLE = INT32_MIN;
constexpr int32_t GAME_PORT_POLLS = 16384;
constexpr int32_t HAT_CENTRED = 4;

enum JoystickType : uint16_t {
    JOY_DISABLED = 0,
    JOY_GENERIC_2AXIS = 1,
    JOY_THRUSTMASTER = 2,
    JOY_CH_FLIGHTSTICK = 3,
    JOY_CH_FLIGHTSTICK_PRO = 4,
    JOY_CH_COMBAT = 5,
    JOY_CH_FIGHTER = 6,
    JOY_GENERIC_4BUTTON = 7,
    JOY_TYPE_COUNT = 8,
};
extern const char* const joystick_type_names[JOY_TYPE_COUNT];

// A result held within 32 bits: the calibration and the last position come
// from JOYSTICK.SET, so sums and products of them may be anything.
inline int32_t joystick_hold_s32(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}
uint16_t joystick_type_mask(uint16_t type);  // 3, 11 or 0

// The "timer" values count the interval timer, the "CPU" values polls of
// the port.
struct JoystickAxis {
    int32_t timer_min, cpu_min;
    int32_t timer_max, cpu_max;
    int32_t timer_centre, cpu_centre;
    int32_t timer_last, cpu_last;
    int32_t position;
};

struct JoystickSettings {
    JoystickAxis axis[JOYSTICK_AXES];
    int32_t hat[5];
    uint16_t mask;
    uint16_t type;
};
constexpr size_t JOYSTICK_AXIS_IMAGE_SIZE = 36;
extern const ImageRecord joystick_axis_layout;
extern const ImageRecord joystick_settings_layout;

// The record as the live state, and what lives beside it.
struct JoystickState {
    JoystickSettings set;
    uint16_t type;    // in use; 0 disabled
    int32_t buttons;  // result of the last joystick_buttons
    int32_t hat;      // 0..3, 4 centred
    int32_t hat_previous;
    int32_t buttons_previous;  // raw buttons of the last poll (after the combination rules)
    int32_t hat_mode;          // -1, 0 or 1
    int32_t throttle_previous;
};
extern JoystickState joystick;

// Reads and writes JOYSTICK.SET; false when it cannot be read whole.
bool joystick_settings_load(JoystickSettings* s);
bool joystick_settings_save(const JoystickSettings& s);

// Times every axis of the mask and drops those that do not answer within
// 3 ms; 0 when one was dropped. (joystick_check in flight/ tells the player.)
int32_t joystick_check_axes();
// Prints the joystick settings (switch J).
void joystick_print_settings();

// One timing of the axis bit in mask: the polls made and the timer counts
// passed; -1 on a time-out.
int32_t game_port_time(int32_t mask, int32_t* loops, int32_t* ticks, uint32_t timer_period);
// A running time in timer counts: count x period + (period - channel 0's
// count). The host does not time the port's polls, so the time they are
// modelled to take (about a microsecond each) is added in.
int32_t pit_timestamp(uint32_t period, uint32_t count);

void joystick_read_axis(int axis);
void joystick_average(int axis);
// The axis's position from a fresh reading, full deflection giving range;
// the old position is kept when the readings do not agree.
void joystick_axis_scale(int axis, int32_t range);
// The buttons and the hat as the stick's type reports them (before the
// flight deck's mapping of bit 3); *hat gets 0..3, or 4 when centred.
int32_t joystick_read_buttons(int32_t* hat);
int32_t joystick_throttle();
