// The script triggers over a region of a few hundred scripted objects:
// every object's detection against its eight contacts, and a user event
// signalled to the region, against a reference that only reads the ids of
// the same contacts.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "tools/databuild/mission_writer.h"
#include "world/dynobject.h"
#include "world/region.h"
#include "world/script.h"
#include "world/script_hooks.h"

namespace {

// Gives every object its own copy of one script and a ring of contacts, then times detection, an
// event signal and a bare read over that same set-up. Building it lies outside the timed loops.
// The region is published through active_regions, because the signal call is given no region, so
// only one ScriptedRegion should exist at a time.
constexpr int OBJECT_COUNT = 300;

struct ScriptedRegion {
    Region region{};
    std::vector<DynObject*> objects;
    ScriptedRegion() {
        region_init(&region);
        databuild::ScriptAsm a;
        a.triggers().block_user_event(1).pass_plain(0x0E, 3).block_user_event(2);
        // The objects' ids run from 2048 to 2347, so none equals the 4000 to 4003 given to the
        // search and detect blocks.
        a.pass_plain(0x0E, 3).block_search(1u << 9, 0, {4000, 4001, 4002}, {}, {}, {});
        a.pass_plain(0x0E, 3).block_detect(4003).block_user_event(3).end_list();
        const std::vector<uint8_t> script = a.build();
        // Holds the address of the link to fill next, so the first object needs no special case
        // and the list keeps creation order.
        WorldObject** tail = &region.objects;
        for (int i = 0; i < OBJECT_COUNT; ++i) {
            DynObject* o = dynamic_alloc();
            o->flags = OBJ_DYNAMIC;
            o->region = &region;
            o->id = static_cast<int16_t>(2048 + i);
            o->race = 1;
            o->script = new uint8_t[script.size() + 1];
            std::memcpy(o->script, script.data(), script.size());
            // The closing byte lies just past script_length, hence the extra byte allocated. The
            // list head is looked up only once script and length are set.
            o->script[script.size()] = 0x9F;
            o->script_length = static_cast<int16_t>(script.size());
            o->script_pos[1] = script_trigger_list_head(o);
            *tail = o;
            tail = &o->next;
            objects.push_back(o);
        }
        // Needs all objects made first. Object 298 gets 299 and then 0 to 6; with eight contacts
        // among 300, none meets itself.
        for (int i = 0; i < OBJECT_COUNT; ++i)
            for (int k = 0; k < 8; ++k)
                objects[i]->nearest[k] = objects[(i + k + 1) % OBJECT_COUNT];
        active_regions = &region;
    }
    ~ScriptedRegion() {
        // The global is cleared before the objects go, so it never leads to freed ones.
        active_regions = nullptr;
        for (DynObject* o : objects) dynamic_delete(o);
    }
};

void detect_region(benchmark::State& state) {
    ScriptedRegion r;
    for (auto _ : state)
        for (DynObject* o : r.objects) script_detect(o);
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(detect_region);

void signal_user_event(benchmark::State& state) {
    ScriptedRegion r;
    // 3 is the number given to the last block in the trigger list.
    for (auto _ : state) script_signal_user_event(3);
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(signal_user_event);

// The reference: each object reads its eight contacts' ids.
void reference_contact_ids(benchmark::State& state) {
    ScriptedRegion r;
    for (auto _ : state) {
        int32_t sum = 0;
        for (DynObject* o : r.objects)
            for (WorldObject* c : o->nearest) sum += as_dynamic(c)->id;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(reference_contact_ids);

}  // namespace
