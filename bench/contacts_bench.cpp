// The cockpit displays ask for the contact list every frame: the check that
// finds it still valid, and a whole rebuild over a region of 200 admitted
// craft, each against one 640x480 frame copy measured in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_support.h"
#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "player/craft_table.h"
#include "world/objtypes.h"
#include "world/region.h"

namespace {

constexpr int OBJECTS = 200;

void reference_frame_copy(benchmark::State& state) {
    bench_frame_copy(state);
}
BENCHMARK(reference_frame_copy);

// The constructor points the global region, type and contact pointers into this object and the
// destructor clears them again. Only one may therefore exist at a time, and it must not be copied
// or moved while in use.
struct ContactRegion {
    Region region{};
    std::vector<DynObject> objects = std::vector<DynObject>(OBJECTS);
    std::vector<ContactEntry> list = std::vector<ContactEntry>(CONTACT_CAPACITY);
    TypeName type{nullptr, nullptr, 0x1030};
    ContactRegion() {
        for (int i = 0; i < OBJECTS; ++i) {
            DynObject& o = objects[size_t(i)];
            o.flags = OBJ_DYNAMIC | OBJ_INSTANCE_MASK;
            o.destruction = DESTRUCTION_INTACT;
            o.identification = 0x7FFFFFFF;
            o.region = &region;
            o.orientation.m[0][3] = i * 1000;
            // The vector keeps its size, so these links stay valid; object 198 points to 199,
            // which ends the list with null.
            o.next = i + 1 < OBJECTS ? &objects[size_t(i) + 1] : nullptr;
        }
        region.objects = &objects[0];
        active_regions = &region;
        type_names = &type;
        object_type_count = 1;
        contact_list = list.data();
        CraftRecord& ship = craft_table[0];
        ship.target_filter = 0x63F9;
        ship.region = &region;
        commanded_craft = &ship;
        // A count of -1 marks the list as not built, so the first call has to build it.
        contact_count = -1;
    }
    ~ContactRegion() {
        active_regions = nullptr;
        type_names = nullptr;
        object_type_count = 0;
        contact_list = nullptr;
        contact_count = -1;
        commanded_craft = nullptr;
    }
};

void contacts_still_valid(benchmark::State& state) {
    ContactRegion world;
    // The one real build happens before timing starts; the loop then meets a list that is already
    // valid.
    contact_list_build(&world.region);
    for (auto _ : state) {
        benchmark::DoNotOptimize(contact_list_build(&world.region));
        benchmark::ClobberMemory();
    }
    // A list with fewer objects would make the timing meaningless, so the run is reported as
    // failed instead.
    if (contact_count != OBJECTS) state.SkipWithError("not every object was listed");
}
BENCHMARK(contacts_still_valid);

void contacts_rebuilt(benchmark::State& state) {
    ContactRegion world;
    for (auto _ : state) {
        // Without this reset only the first pass would rebuild, and the others would time the
        // validity check.
        contact_count = -1;
        benchmark::DoNotOptimize(contact_list_build(&world.region));
        benchmark::ClobberMemory();
    }
    if (contact_count != OBJECTS) state.SkipWithError("not every object was listed");
}
BENCHMARK(contacts_rebuilt);

}  // namespace
