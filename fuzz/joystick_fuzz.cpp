// JOYSTICK.SET: the calibration record.
#include "core/joystick.h"
#include "fuzz/fuzz_support.h"

FUZZ_TARGET(joystick) {
    // The write runs the set-up itself, so the file lands in the scratch directory.
    fuzz_write_file("JOYSTICK.SET", data, size);
    fuzz_guard([] {
        JoystickSettings s{};
        joystick_settings_load(&s);
    });
    return 0;
}
