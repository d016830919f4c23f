// Mission files (ZARN0100.MIS) in the sample world: the first byte chooses
// the hooks, the rest is the file. Both regions are loaded with their
// objects, the scenario tables and messages are read, and the scripts run
// as the game runs them:
//   bit 0 the placements (the mission start of each object)
//   bit 1 the quiet-region items        bit 2 sighted
//   bit 3 attacked                      bit 4 disabled and destroyed
//   bit 5 user events 0 to 15           bit 6 twenty steps of every move
//   bit 7 the message driver over a game day
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_world.h"
#include "world/dynobject.h"
#include "world/events.h"
#include "world/missions.h"
#include "world/region.h"
#include "world/script.h"
#include "world/script_hooks.h"

namespace {

// The objects of the loaded regions, in list order: a hook may add or
// remove objects, so the list is taken again for each hook.
std::vector<WorldObject*> loaded_objects() {
    std::vector<WorldObject*> all;
    for (int r = 0; r < 2 && r < region_count; ++r)
        for (WorldObject* o = region_table[r].objects; o; o = o->next) all.push_back(o);
    return all;
}

template <class Hook>
void each_object(Hook hook) {
    const size_t count = loaded_objects().size();
    for (size_t i = 0; i < count; ++i) {
        std::vector<WorldObject*> now = loaded_objects();
        if (i >= now.size()) break;
        hook(now[i]);
    }
}

}  // namespace

FUZZ_TARGET(mission) {
    if (size < 1) return 0;
    const uint8_t options = data[0];
    fuzz_setup();
    fuzz_guard(
        [&] {
            if (!fuzz_world_open("ZARN0100.MIS", data + 1, size - 1)) return;
            Region* earth = region_load(&region_table[0], 1);
            Region* nulspace = region_load(&region_table[1], 1);
            acm_scenario_load();
            acm_messages_load();
            if (options & 0x01)
                each_object([&](WorldObject* o) {
                    mission_object_start(o->region ? o->region : earth, o);
                });
            if (options & 0x02) script_run_quiet_region_items();
            if (options & 0x04) each_object([](WorldObject* o) { script_on_sighted(o); });
            if (options & 0x08) each_object([](WorldObject* o) { script_on_attacked_by(o); });
            if (options & 0x10)
                each_object([](WorldObject* o) {
                    script_on_disabled(o);
                    script_on_destroyed(o);
                });
            if (options & 0x20)
                for (int32_t value = 0; value < 16; ++value) script_signal_user_event(value);
            if (options & 0x40)
                for (int step = 0; step < 20; ++step)
                    each_object([](WorldObject* o) { script_next_move(o); });
            if (options & 0x80)
                for (int32_t minute = 0; minute < 24 * 60; minute += 15) {
                    world_minutes = minute;
                    scenario_message_update();
                }
            (void)nulspace;
        },
        [] {
            event_free_all(&event_queue);
            acm_messages_free();
            world_minutes = 0;
            detect_owner = nullptr;
            detect_found = nullptr;
            fuzz_world_close();
        });
    return 0;
}
