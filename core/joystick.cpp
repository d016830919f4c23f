/*
 * Times the game port's axes in two units, turns readings that fit the calibration into positions,
 * and decodes buttons, hat and throttle by stick type. game_port_time makes one timing,
 * joystick_read_axis stores it as the axis's last readings, and joystick_axis_scale makes from
 * them the position that the Thrustmaster hat and the throttle are then read from. They share the
 * global joystick, whose set.mask decides which axes are timed. The modelled poll time gathers on
 * the way, so joystick_check_axes can drop an axis that stays silent.
 */
#include "core/joystick.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/fixed.h"
#include "core/satdiv.h"
#include "platform/files.h"
#include "platform/joystick.h"
#include "platform/platform.h"
#include "platform/sos_timer.h"

// Indexed by JoystickType, so the order must follow the enum.
const char* const joystick_type_names[JOY_TYPE_COUNT] = {
    "disabled",           "Generic 2 axis type", "Thrustmaster", "CH Flightstick (3-axis)",
    "CH Flightstick Pro", "CH Combat",           "CH Fighter",   "Generic 4-button",
};

namespace {
using A = JoystickAxis;
constexpr ImageField joystick_axis_fields[] = {
    IMAGE_FIELD(A, timer_min, 0),     IMAGE_FIELD(A, cpu_min, 4),
    IMAGE_FIELD(A, timer_max, 8),     IMAGE_FIELD(A, cpu_max, 12),
    IMAGE_FIELD(A, timer_centre, 16), IMAGE_FIELD(A, cpu_centre, 20),
    IMAGE_FIELD(A, timer_last, 24),   IMAGE_FIELD(A, cpu_last, 28),
    IMAGE_FIELD(A, position, 32),
};
// The offsets must add up to the file size: four axis blocks of 36 bytes end at 144, five hat
// values of 4 bytes end at 164, and mask and type fill the record to 168.
constexpr ImageField joystick_settings_fields[] = {
    IMAGE_RECORD(JoystickSettings, axis, 0, joystick_axis_layout, JOYSTICK_AXIS_IMAGE_SIZE),
    IMAGE_FIELD(JoystickSettings, hat, 144),
    IMAGE_FIELD(JoystickSettings, mask, 164),
    IMAGE_FIELD(JoystickSettings, type, 166),
};
}  // namespace
IMAGE_LAYOUT(joystick_axis_layout, "JoystickAxis", JOYSTICK_AXIS_IMAGE_SIZE, joystick_axis_fields);
IMAGE_LAYOUT(joystick_settings_layout, "JoystickSettings", JOYSTICK_FILE_SIZE,
             joystick_settings_fields);

// Starts zeroed, which means type JOY_DISABLED and an empty mask: no axis is timed until both are
// set.
JoystickState joystick = {};

namespace {

// The port's polls are not timed by the host: each poll is taken to last one
// bus cycle of about a microsecond, and the time they take is kept here in
// interval-timer counts, so that the check sees an axis that never answers
// take as long as it did on the machine.
int64_t port_time_counts = 0;

int32_t counts_to_polls(int32_t counts) {
    return int32_t(int64_t(counts) * 1000000 / SOS_TIMER_INPUT_HZ);
}
int32_t polls_to_counts(int32_t polls) {
    return int32_t(int64_t(polls) * SOS_TIMER_INPUT_HZ / 1000000);
}

bool axis_in_mask(int axis) {
    return axis >= 0 && axis < JOYSTICK_AXES && (joystick.set.mask & (1 << axis));
}

// The port reports a pressed button as a 0 in bits 4 to 7, so the byte is inverted first: a
// reading of 0xE0 gives 1, the first button alone.
int32_t port_buttons() {
    return (~plat_game_port_read() >> 4) & 0xF;
}

int32_t difference(int32_t a, int32_t b) {
    return joystick_hold_s32(int64_t(a) - b);
}

// Tests one reading against its calibration and clamps a small excess;
// false when it lies too far outside.
bool clamp_reading(int32_t& reading, int32_t min, int32_t max) {
    if (reading > max) {
        // An eighth of the limit is tolerated: with max 800 a reading of 900 becomes 800, while
        // 901 is refused.
        if (int64_t(reading) - max > div_s32(max, 8)) return false;
        reading = max;
    }
    if (reading < min) {
        if (int64_t(min) - reading > div_s32(min, 8)) return false;
        reading = min;
    }
    return true;
}

// Each side of the centre is scaled by its own span, because the centre need not lie midway. With
// r 1000, min 100, centre 300 and max 900, a reading of 600 gives 500 and a reading of 200 gives
// -500.
int32_t scaled(int32_t r, int32_t reading, int32_t min, int32_t centre, int32_t max) {
    if (reading > centre)
        return fix_muldiv(r, difference(reading, centre), difference(max, centre));
    return fix_muldiv(r, difference(reading, centre), difference(centre, min));
}

}  // namespace

// One bit per axis: 3 selects axes 0 and 1, and 11 adds axis 3, where the throttle or the
// Thrustmaster hat is read.
uint16_t joystick_type_mask(uint16_t type) {
    switch (type) {
        case JOY_GENERIC_2AXIS:
        case JOY_GENERIC_4BUTTON:
            return 3;
        case JOY_THRUSTMASTER:
        case JOY_CH_FLIGHTSTICK:
        case JOY_CH_FLIGHTSTICK_PRO:
        case JOY_CH_COMBAT:
        case JOY_CH_FIGHTER:
            return 11;
        default:
            return 0;
    }
}

bool joystick_settings_load(JoystickSettings* s) {
    FILE* f = plat_fopen(JOYSTICK_FILE, "rb");
    if (!f) return false;
    uint8_t image[JOYSTICK_FILE_SIZE];
    const size_t got = std::fread(image, 1, sizeof image, f);
    std::fclose(f);
    // A short file is refused before the image is unpacked, so *s keeps its old contents on
    // failure.
    if (got != sizeof image) return false;
    image_read(joystick_settings_layout, s, image);
    return true;
}

bool joystick_settings_save(const JoystickSettings& s) {
    uint8_t image[JOYSTICK_FILE_SIZE];
    image_write(joystick_settings_layout, &s, image);
    return plat_write_atomic(JOYSTICK_FILE, image, sizeof image);
}

// Times only the lowest axis set in mask. On a time-out *ticks is left as it was and the full poll
// limit is added to the modelled time.
int32_t game_port_time(int32_t mask, int32_t* loops, int32_t* ticks, uint32_t timer_period) {
    int axis = 0;
    while (axis < JOYSTICK_AXES && !(mask & (1 << axis))) ++axis;
    const int32_t period = timer_period ? int32_t(timer_period) : 65536;
    const int32_t start = int32_t(sos_timer_channel0_count());
    const int32_t pulse = axis < JOYSTICK_AXES ? plat_game_port_axis(axis) : -1;
    const int32_t polls = pulse < 0 ? GAME_PORT_POLLS : counts_to_polls(pulse);
    if (polls >= GAME_PORT_POLLS) {
        port_time_counts += polls_to_counts(GAME_PORT_POLLS);
        *loops = GAME_PORT_POLLS;
        return -1;
    }
    port_time_counts += pulse;
    // The counter runs down from the period and reloads.
    int32_t end = start - pulse;
    while (end <= 0) end += period;
    // With start 100, pulse 300 and period 1000 the end wraps from -200 to 800, and 100 - 800 +
    // 1000 gives back 300. Whole periods are lost, so a pulse of 1300 also gives 300.
    int32_t t = start - end;
    if (t < 0) t += period;
    *loops = polls;
    *ticks = t;
    return polls;
}

int32_t pit_timestamp(uint32_t period, uint32_t count) {
    // Channel 0 counts down, so period minus its count is the time passed in the current period.
    // The sum is unsigned and may wrap; only the difference of two stamps means anything.
    const uint32_t now = count * period + (period - sos_timer_channel0_count());
    return int32_t(now + uint32_t(port_time_counts));
}

void joystick_read_axis(int axis) {
    // A skipped axis keeps its old readings, whereas a time-out below sets both to 0.
    if (joystick.type == JOY_DISABLED || !axis_in_mask(axis)) return;
    JoystickAxis& a = joystick.set.axis[axis];
    int32_t loops = 0, ticks = 0;
    if (game_port_time(1 << axis, &loops, &ticks, sos_timer_period()) < 0) {
        a.timer_last = a.cpu_last = 0;
        return;
    }
    a.timer_last = ticks;
    a.cpu_last = loops;
    // Waits until the bits of all axes in the mask have dropped, so the next timing does not start
    // while a pulse is still running. The poll limit ends the wait if one never drops.
    int32_t polls = 0;
    while (polls < GAME_PORT_POLLS && (plat_game_port_read() & joystick.set.mask)) ++polls;
    port_time_counts += polls_to_counts(polls);
}

void joystick_average(int axis) {
    JoystickAxis& a = joystick.set.axis[axis];
    // The sums are kept apart because each read overwrites timer_last and cpu_last, which take the
    // averages only after the loop.
    int64_t timer = 0, cpu = 0;
    for (int i = 0; i < 8; ++i) {
        joystick_read_axis(axis);
        timer += a.timer_last;
        cpu += a.cpu_last;
    }
    a.timer_last = int32_t(timer / 8);
    a.cpu_last = int32_t(cpu / 8);
}

void joystick_axis_scale(int axis, int32_t r) {
    if (!axis_in_mask(axis)) return;
    JoystickAxis& a = joystick.set.axis[axis];
    // Equal or zero limits mean the axis has no usable calibration, so its position stays as it
    // is.
    if (a.timer_min == a.timer_max || a.cpu_min == a.cpu_max || a.timer_min == 0 ||
        a.cpu_min == 0 || a.timer_max == 0 || a.cpu_max == 0)
        return;
    // Five tries to get a reading that lies within both calibrations and gives nearly the same
    // position by both. If none does, the old position stands.
    for (int attempt = 0; attempt < 5; ++attempt) {
        joystick_read_axis(axis);
        int32_t t = a.timer_last, c = a.cpu_last;
        if (!clamp_reading(t, a.timer_min, a.timer_max) || !clamp_reading(c, a.cpu_min, a.cpu_max))
            continue;
        const int32_t pt = scaled(r, t, a.timer_min, a.timer_centre, a.timer_max);
        const int32_t pc = scaled(r, c, a.cpu_min, a.cpu_centre, a.cpu_max);
        // The two positions may differ by 49 at most; 50 already counts as disagreement.
        if (int64_t(pt) - pc >= 50 || int64_t(pc) - pt >= 50) continue;
        int32_t p = int32_t((int64_t(pt) + pc) >> 1);
        // A dead zone of 50 around the centre, taken off the rest so that the position does not
        // jump at its edge: 50 gives 0, 51 gives 1, and 1000 gives 950. Axis 3 of a Thrustmaster
        // is left alone because its position is compared with the stored hat readings.
        if (!(axis == 3 && joystick.type == JOY_THRUSTMASTER)) {
            if (p >= -50 && p <= 50)
                p = 0;
            else
                p += p > 0 ? -50 : 50;
        }
        a.position = p;
        return;
    }
}

int32_t joystick_read_buttons(int32_t* hat_out) {
    const JoystickState& j = joystick;
    int32_t buttons = port_buttons();
    int32_t hat = HAT_CENTRED;
    switch (j.type) {
        case JOY_THRUSTMASTER: {
            // The nearest stored hat position wins if it is less than 50 away. Index 4, the
            // released position, equals HAT_CENTRED, as does finding no match.
            int32_t best = 50;
            for (int i = 0; i < 5; ++i) {
                const int64_t d = int64_t(j.set.axis[3].position) - j.set.hat[i];
                const int64_t dist = d < 0 ? -d : d;
                if (dist < best) {
                    best = int32_t(dist);
                    hat = i;
                }
            }
            break;
        }
        case JOY_CH_FLIGHTSTICK_PRO:
            // Both low buttons together signal the hat, and the upper two bits carry its
            // direction: 3 gives 0, 7 gives 1, 11 gives 2 and 15 gives 3. The real buttons are
            // unknown meanwhile, so only bit 3 is carried over from the last poll.
            if ((buttons & 3) == 3) {
                hat = (buttons & 0xC) / 4;
                buttons = j.buttons_previous & 8;
            }
            break;
        case JOY_CH_COMBAT:
            // Here the hat shows up as combinations of buttons. 3, 7, 11 and 15 give no direction,
            // but they too are replaced below by the last poll's bit 3.
            switch (buttons) {
                case 6:
                    hat = 1;
                    break;
                case 10:
                    hat = 2;
                    break;
                case 12:
                    hat = 0;
                    break;
                case 14:
                    hat = 3;
                    break;
                default:
                    break;
            }
            if (hat != HAT_CENTRED || buttons == 3 || buttons == 7 || buttons == 11 ||
                buttons == 15)
                buttons = j.buttons_previous & 8;
            break;
        default:
            break;
    }
    *hat_out = hat;
    return buttons;
}

int32_t joystick_throttle() {
    // The position may still be the one stored in JOYSTICK.SET; its most
    // negative value has no opposite and reads as the largest.
    if (joystick.type >= JOY_CH_FLIGHTSTICK && joystick.type <= JOY_CH_FIGHTER)
        return difference(0, joystick.set.axis[3].position);
    // Cannot be mistaken for a throttle position, since the lowest value the negation above gives
    // is INT32_MIN + 1.
    return JOYSTICK_NO_THROTTLE;
}

int32_t joystick_check_axes() {
    JoystickState& j = joystick;
    bool dropped = false;
    for (int a = 0; a < JOYSTICK_AXES; ++a) {
        if (!axis_in_mask(a)) continue;
        bool ok = false;
        // One answer in time out of six tries keeps the axis.
        for (int attempt = 0; attempt < 6 && !ok; ++attempt) {
            const int32_t before = pit_timestamp(sos_timer_period(), sos_timer_interrupt_count());
            joystick_read_axis(a);
            const int32_t after = pit_timestamp(sos_timer_period(), sos_timer_interrupt_count());
            // Unsigned subtraction gives the right interval even when the running time wrapped
            // between the stamps.
            const int32_t counts = int32_t(uint32_t(after) - uint32_t(before));
            const int32_t ms = int32_t(uint32_t(counts) * 1000u) / 1191680;
            // The division drops the fraction, so anything under 4 ms passes: 4766 counts give 3,
            // 4767 give 4. A time-out costs 16384 polls, about 16 ms, and fails.
            ok = ms >= 0 && ms <= 3;
        }
        if (!ok) {
            // Clearing the bit also keeps joystick_read_axis from waiting for this axis when it
            // reads the others.
            j.set.mask &= uint16_t(~(1 << a));
            dropped = true;
        }
    }
    return dropped ? 0 : 1;
}

// Prints from its own copy of the file, so the live joystick state is not touched. The type is
// checked first because it indexes the name table.
void joystick_print_settings() {
    JoystickSettings s{};
    if (!joystick_settings_load(&s) || s.type >= JOY_TYPE_COUNT) {
        std::printf("Invalid %s\n", JOYSTICK_FILE);
        return;
    }
    std::printf("Joystick is %s\n\n", joystick_type_names[s.type]);
    if (s.type == JOY_DISABLED) return;
    std::printf("     ------ Timer Strategy -----    ------ CPU Strategy -------\n");
    std::printf("axis    min    mid    max   last       min    mid    max   last\n");
    for (int a = 0; a < JOYSTICK_AXES; ++a) {
        const JoystickAxis& x = s.axis[a];
        if (!(s.mask & (1 << a))) {
            std::printf("   %d ------ ------ ------ ------    ------ ------ ------ ------\n", a);
            continue;
        }
        std::printf("   %d %6ld %6ld %6ld %6ld", a, long(x.timer_min), long(x.timer_centre),
                    long(x.timer_max), long(x.timer_last));
        std::printf("    %6ld %6ld %6ld %6ld\n", long(x.cpu_min), long(x.cpu_centre),
                    long(x.cpu_max), long(x.cpu_last));
    }
}
