#include "core/keyboard.h"

#include <cstring>

#include "core/fatal.h"
#include "core/interrupts.h"
#include "platform/input.h"

int32_t keyhandler_enabled = 1;

namespace {

constexpr uint8_t SCAN_CTRL = 29;
constexpr uint8_t SCAN_LSHIFT = 42;
constexpr uint8_t SCAN_RSHIFT = 54;
constexpr uint8_t SCAN_ALT = 56;
constexpr uint8_t SCAN_DEL = 83;
constexpr uint8_t KEY_HELD = 255;

// The handler that was in place before ours; installed says whether one is
// saved (the platform's "no handler" is a null pointer, so null alone cannot).
bool installed = false;
PlatKeyHandler saved_handler = nullptr;

bool reboot_started = false;

// The reboot path is locked for the whole run, from program start to exit.
struct RebootCodeLock {
    RebootCodeLock() { mem_lock(code_address(keyboard_reboot), HANDLER_CODE_BYTES); }
    ~RebootCodeLock() { mem_unlock(code_address(keyboard_reboot), HANDLER_CODE_BYTES); }
} reboot_code_lock;

bool held(uint8_t scan) {
    return keyboard_state.key_down[scan] == KEY_HELD;
}

}  // namespace

void keyboard_open() {
    KeyboardState& k = keyboard_state;
    k.write_pos = 0;
    k.read_pos = 0;
    k.queue_count = 0;
    k.shift_state = 0;
    k.last_scan = 0;
    std::memset(k.key_down, 0, sizeof k.key_down);
    shutdown_register(SHUTDOWN_KEYBOARD_CLOSE, keyboard_close);
    // Opening twice must not save our own handler as the one to go back to.
    if (!keyhandler_enabled || installed) return;
    mem_lock(code_address(keyboard_isr), HANDLER_CODE_BYTES);
    mem_lock(&keyboard_state, sizeof keyboard_state);
    saved_handler = plat_keyboard_handler();
    installed = true;
    plat_keyboard_set_handler(keyboard_isr);
}

void keyboard_close() {
    if (!installed) return;
    plat_keyboard_set_handler(saved_handler);
    saved_handler = nullptr;
    installed = false;
    mem_unlock(&keyboard_state, sizeof keyboard_state);
    mem_unlock(code_address(keyboard_isr), HANDLER_CODE_BYTES);
}

bool keyboard_installed() {
    return installed;
}

void keyboard_isr(uint8_t scan_byte) {
    KeyboardState& k = keyboard_state;
    k.last_scan = scan_byte;
    uint8_t scan = scan_byte & 0x7F;
    if (scan_byte & 0x80) {
        // 0xE0 and 0xE1 land here too, as releases of 96 and 97.
        k.key_down[scan] = 0;
    } else if (!held(scan)) {
        if (scan == SCAN_DEL && held(SCAN_CTRL) && held(SCAN_ALT)) keyboard_reboot();
        key_queue_push(100 * k.shift_state + scan);
        k.key_down[scan] = KEY_HELD;
    }
    k.shift_state = static_cast<uint8_t>(((held(SCAN_LSHIFT) || held(SCAN_RSHIFT)) ? 1 : 0) |
                                         (held(SCAN_ALT) ? 2 : 0) | (held(SCAN_CTRL) ? 4 : 0));
}

void keyboard_reboot() {
    // The machine is not restarted: the program ends the orderly way with
    // exit code 0. Keys that reach the handler while it shuts down are
    // ordinary keys, not a second way out.
    if (reboot_started) return;
    reboot_started = true;
    shutdown_and_exit(0);
}
