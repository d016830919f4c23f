#include "world/orders.h"

#include <cstring>
#include <iterator>

#include "player/save_stream.h"
#include "pte/surface_node.h"
#include "world/world_object.h"

OrderSlot order_slots[ORDER_SLOT_COUNT];

namespace {

constexpr int32_t POINT_HEIGHT = 45000;

const uint8_t interceptor_codes[] = {201, 202, 203, 204, 210, 207, 209, 205, 208, 211};
const uint8_t shuttle_codes[] = {201, 202, 213, 215, 214, 212, 217, 219, 218, 216};
const uint8_t atv_codes[] = {201, 202, 229, 224, 225, 228};
const uint8_t other_codes[] = {201, 202, 229, 224, 225, 228, 223, 230, 231, 222, 227};

const char* const code_names[] = {
    "",                            // 200
    "Proceed to Next",             // 201
    "Wait for Instructions",       // 202
    "Strike",                      // 203
    "Intercept",                   // 204
    "Combat air patrol",           // 205
    "",                            // 206
    "Search and Destroy",          // 207
    "Supress Enemy Air Defences",  // 208
    "Escort",                      // 209
    "Patrol",                      // 210
    "Repeat Actions",              // 211
    "Deliver Cargo",               // 212
    "Deploy Team",                 // 213
    "Deploy Mining Drone",         // 214
    "Deploy ATV",                  // 215
    "Collect Cargo",               // 216
    "Extract Team",                // 217
    "Extract Drone",               // 218
    "Extract ATV",                 // 219
    "Search And Rescue",           // 220
    "Resupply",                    // 221
    "Refuel",                      // 222
    "Repair",                      // 223
    "Evac",                        // 224
    "Strike",                      // 225
    "Covert Operations",           // 226
    "Search and Rescue",           // 227
    "Search and Destroy",          // 228
    "Patrol",                      // 229
    "",                            // 230
    "",                            // 231
    "Shutdown",                    // 232
    "Silent Running",              // 233
    "Tactical Downlink",           // 234
    "Scientific Research",         // 235
    "Detach",                      // 236
    "Orbit",                       // 237
    "Self Destruct",               // 238
    "Land",                        // 239
};

OrderSlot* slot_at(int32_t slot) {
    return slot >= 0 && slot < ORDER_SLOT_COUNT ? &order_slots[slot] : nullptr;
}

// A stored step index as an operation may use it: -1 for none.
int32_t current_of(const OrderSlot& s) {
    return s.current_step < -1 ? -1 : s.current_step;
}
bool names_a_step(int32_t index) {
    return index >= 0 && index < ORDER_STEPS;
}

void move_step(OrderSlot& s, int from, int to, bool points_of_untargeted) {
    s.codes[to] = s.codes[from];
    s.kinds[to] = s.kinds[from];
    if (s.kinds[from] == STEP_OBJECT)
        s.objects[to] = s.objects[from];
    else if (s.kinds[from] == STEP_POINT || points_of_untargeted)
        s.points[to] = s.points[from];
}

int32_t used_steps(const OrderSlot& s) {
    int32_t n = 0;
    while (n < ORDER_STEPS && s.codes[n] != ORDER_CODE_EMPTY) ++n;
    return n;
}

void code_list(int32_t slot, const uint8_t*& codes, size_t& count) {
    if (slot < 4) {
        codes = interceptor_codes;
        count = std::size(interceptor_codes);
    } else if (slot < 8) {
        codes = shuttle_codes;
        count = std::size(shuttle_codes);
    } else if (slot < 12) {
        codes = atv_codes;
        count = std::size(atv_codes);
    } else {
        codes = other_codes;
        count = std::size(other_codes);
    }
}

void set_target(Region* region, WorldObject* entry, OrderSlot& s, int32_t c) {
    s.regions[c] = region;
    s.entry_object = entry;
}

}  // namespace

// The table exists, empty, before the game starts.
[[maybe_unused]] static const bool order_slots_constructed = (orders_clear_all(), true);

OrderSlot* orders_table() {
    return order_slots;
}

void orders_clear(int32_t slot) {
    OrderSlot* s = slot_at(slot);
    if (!s) return;
    std::memset(s->kinds, STEP_NO_TARGET, sizeof s->kinds);
    std::memset(s->codes, ORDER_CODE_EMPTY, sizeof s->codes);
    s->current_step = -1;
    s->last_completed = -1;
    s->next_reminder = 0;
}

void orders_clear_all() {
    for (int32_t slot = 0; slot < ORDER_SLOT_COUNT; ++slot) orders_clear(slot);
}

int32_t orders_insert_step(int32_t slot) {
    OrderSlot* s = slot_at(slot);
    if (!s) return -1;
    const int32_t c = current_of(*s);
    if (c >= ORDER_STEPS - 1 || s->codes[ORDER_STEPS - 1] != ORDER_CODE_EMPTY) return -1;
    // Without a current step the new step is step 0, written over what is there.
    if (c >= 0)
        for (int i = ORDER_STEPS - 2; i > c; --i) move_step(*s, i, i + 1, true);
    s->codes[c + 1] = ORDER_CODE_PROCEED;
    s->kinds[c + 1] = STEP_NO_TARGET;
    s->current_step = static_cast<int8_t>(c + 1);
    if (s->last_completed > s->current_step)
        s->last_completed = static_cast<int8_t>(s->current_step - 1);
    return c + 1;
}

void orders_delete_step(int32_t slot) {
    OrderSlot* s = slot_at(slot);
    if (!s) return;
    int32_t c = current_of(*s);
    if (!names_a_step(c) || s->codes[c] == ORDER_CODE_EMPTY) return;
    for (int i = c + 1; i < ORDER_STEPS; ++i) move_step(*s, i, i - 1, false);
    s->codes[ORDER_STEPS - 1] = ORDER_CODE_EMPTY;
    s->kinds[ORDER_STEPS - 1] = STEP_NO_TARGET;
    while (c >= 0 && s->codes[c] == ORDER_CODE_EMPTY) --c;
    s->current_step = static_cast<int8_t>(c);
    if (s->last_completed > s->current_step)
        s->last_completed = static_cast<int8_t>(s->current_step - 1);
}

void orders_step_advance(int32_t slot, int32_t forward) {
    OrderSlot* s = slot_at(slot);
    if (!s) return;
    const int32_t c = current_of(*s);
    const int32_t working = (s->last_completed < -1 ? -1 : s->last_completed) + 1;
    if (c == working && names_a_step(c) && s->codes[c] == ORDER_CODE_WAIT) s->next_reminder = 0;
    if (c == -1) {
        s->current_step = 0;
        return;
    }
    if (forward) {
        const bool on = c < ORDER_STEPS - 1 && s->codes[c + 1] != ORDER_CODE_EMPTY;
        s->current_step = static_cast<int8_t>(on ? c + 1 : 0);
    } else if (c > 0) {
        s->current_step = static_cast<int8_t>(c - 1);
    } else {
        const int32_t n = used_steps(*s);
        if (n > 0) s->current_step = static_cast<int8_t>(n - 1);
    }
}

void orders_set_current_step(int32_t slot, int32_t index) {
    if (OrderSlot* s = slot_at(slot)) s->current_step = static_cast<int8_t>(index);
}

int32_t orders_current_step(int32_t slot) {
    const OrderSlot* s = slot_at(slot);
    return s ? s->current_step : -1;
}

int32_t orders_step_count(int32_t slot) {
    const OrderSlot* s = slot_at(slot);
    return s ? used_steps(*s) : -1;
}

void orders_cycle_code(int32_t slot, int32_t forward) {
    OrderSlot* s = slot_at(slot);
    if (!s) return;
    const int32_t c = s->current_step;
    if (!names_a_step(c)) return;
    if (s->codes[c] == ORDER_CODE_EMPTY) {
        s->codes[c] = ORDER_CODE_PROCEED;
        return;
    }
    const uint8_t* codes;
    size_t count;
    code_list(slot, codes, count);
    for (size_t i = 0; i < count; ++i) {
        if (codes[i] != s->codes[c]) continue;
        s->codes[c] = forward ? codes[(i + 1) % count] : codes[(i + count - 1) % count];
        return;
    }
}

const char* orders_step_name(int32_t slot) {
    const OrderSlot* s = slot_at(slot);
    if (!s || !names_a_step(s->current_step)) return "";
    const uint8_t code = s->codes[s->current_step];
    if (code < ORDER_CODE_EMPTY || code >= ORDER_CODE_EMPTY + std::size(code_names)) return "";
    return code_names[code - ORDER_CODE_EMPTY];
}

void orders_set_object_step(Region* region, WorldObject* entry, int32_t slot, WorldObject* object) {
    OrderSlot* s = slot_at(slot);
    if (!s || !names_a_step(s->current_step)) return;
    const int32_t c = s->current_step;
    set_target(region, entry, *s, c);
    s->kinds[c] = STEP_OBJECT;
    s->objects[c] = object;
}

void orders_set_position_step(Region* region, WorldObject* entry, int32_t slot, const Vec3& point) {
    OrderSlot* s = slot_at(slot);
    if (!s || !names_a_step(s->current_step)) return;
    const int32_t c = s->current_step;
    set_target(region, entry, *s, c);
    s->kinds[c] = STEP_POINT;
    s->points[c] = {point.x, point.y, POINT_HEIGHT};
}

int32_t orders_slot_of_craft(int32_t craft_index) {
    const OrderSlot* s = slot_at(craft_index - 1);
    return s && s->kinds[0] != STEP_NO_TARGET ? craft_index - 1 : -1;
}

void orders_forget_object(const WorldObject* object) {
    if (!object) return;
    for (OrderSlot& s : order_slots) {
        for (int i = 0; i < ORDER_STEPS && s.codes[i] != ORDER_CODE_EMPTY; ++i) {
            if (s.kinds[i] != STEP_OBJECT || s.objects[i] != object) continue;
            s.kinds[i] = STEP_POINT;
            s.points[i] = object->position;
            s.objects[i] = nullptr;
        }
    }
}

void orders_mark_instances() {
    for (OrderSlot& s : order_slots) {
        for (int i = 0; i < ORDER_STEPS && s.codes[i] != ORDER_CODE_EMPTY; ++i) {
            if (s.kinds[i] != STEP_OBJECT || !s.objects[i] || !s.objects[i]->static_link) continue;
            static_cast<SurfaceNode*>(s.objects[i]->static_link)->flags |= SURFACE_NODE_KEEP;
        }
    }
}

void orders_write(SaveStream& out) {
    for (const OrderSlot& s : order_slots) {
        for (int i = 0; i < ORDER_STEPS; ++i) {
            save_put_byte(out, s.kinds[i]);
            if (s.kinds[i] == STEP_POINT) {
                save_put_vector(out, s.points[i]);
                save_put_region(out, s.regions[i]);
            } else if (s.kinds[i] == STEP_OBJECT) {
                save_put_object(out, s.objects[i]);
            }
            save_put_byte(out, s.codes[i]);
        }
        save_put_byte(out, static_cast<uint8_t>(s.current_step));
        save_put_byte(out, static_cast<uint8_t>(s.last_completed));
        save_put_int32(out, s.next_reminder);
        save_put_object(out, s.entry_object);
    }
}

void orders_read(SaveStream& in) {
    const auto step_index = [](uint8_t b) {
        const int8_t v = static_cast<int8_t>(b);
        return static_cast<int8_t>(v < -1 || v >= ORDER_STEPS ? -1 : v);
    };
    for (OrderSlot& s : order_slots) {
        for (int i = 0; i < ORDER_STEPS; ++i) {
            const uint8_t kind = save_get_byte(in);
            // Any other kind would leave the rest of the stream out of step.
            if (kind > STEP_OBJECT) save_format_error(in);
            s.kinds[i] = kind;
            if (kind == STEP_POINT) {
                s.points[i] = save_get_vector(in);
                s.regions[i] = save_get_region(in);
            } else if (kind == STEP_OBJECT) {
                s.objects[i] = save_get_object(in);
            }
            s.codes[i] = save_get_byte(in);
        }
        s.current_step = step_index(save_get_byte(in));
        s.last_completed = step_index(save_get_byte(in));
        s.next_reminder = save_get_int32(in);
        s.entry_object = save_get_object(in);
    }
}
