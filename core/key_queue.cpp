// The key queue, the held keys and the block the keyboard handler works in,
// apart from the handler: whatever posts, takes or reads keys (the menus, the
// tactical scope, the tests, the data builder through the cockpit) need not
// bring in the handler and the reboot path it keeps locked for the whole run.
#include "core/keyboard.h"

KeyboardState keyboard_state;

int32_t key_queue_pop() {
    KeyboardState& k = keyboard_state;
    if (k.queue_count == 0) return 0;
    int32_t code = k.queue[k.read_pos];
    k.read_pos = (k.read_pos + 1) % KEY_QUEUE_SIZE;
    --k.queue_count;
    return code;
}

void key_queue_push(int32_t code) {
    KeyboardState& k = keyboard_state;
    if (k.queue_count >= KEY_QUEUE_SIZE) return;
    k.queue[k.write_pos] = code;
    k.write_pos = (k.write_pos + 1) % KEY_QUEUE_SIZE;
    ++k.queue_count;
}

int32_t key_down_state(int32_t scan) {
    constexpr int32_t lshift = 42, rshift = 54;
    const uint8_t* down = keyboard_state.key_down;
    if (scan == lshift) return (down[lshift] == 255 || down[rshift] == 255) ? 1 : 0;
    if (scan < 0 || scan > 127) return 0;
    return down[scan];
}
