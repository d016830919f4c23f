// The key queue and the block the keyboard handler works in, apart from the
// handler: whatever posts or takes key codes (the menus, the tests, the data
// builder through the cockpit) need not bring in the handler and the reboot
// path it keeps locked for the whole run.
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
