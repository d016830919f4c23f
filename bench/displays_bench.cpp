// The three cockpit displays of the bridge at 640x480 for one frame, with
// 250 contacts: the TACSCAN, the NID's Map and the CVD on each of its pages
// in turn; beside a 640 x 480 frame copy as the reference.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_support.h"
#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "flight/displays.h"
#include "flight/flight_loop.h"
#include "gfx2d/clip.h"
#include "gfx2d/poly.h"
#include "gfx2d/screen.h"
#include "player/craft_table.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "scene/view.h"
#include "tools/databuild/idx_writer.h"
#include "world/dynobject.h"
#include "world/objtypes.h"
#include "world/region.h"

namespace {

void BM_FrameCopyReference(benchmark::State& state) {
    bench_frame_copy(state);
}
BENCHMARK(BM_FrameCopyReference)->Unit(benchmark::kMicrosecond);

constexpr int TYPE_COUNT = 16;
ObjectType types[TYPE_COUNT];
TypeName names[TYPE_COUNT];
Region space_region;
DynObject others[CONTACT_CAPACITY];
ContactEntry entries[CONTACT_CAPACITY];
Matrix34 view;

// The capital ship in space with power for its displays, 250 contacts
// around it (every fifth a navigation object), one of them its target.
CraftRecord& scene_up() {
    // The library may call the benchmark several times; the flag keeps the player and the tables
    // from being set up again, and later calls get the same craft back.
    static bool ready = false;
    CraftRecord& c = craft_table[CRAFT_CAPITAL_SHIP];
    if (ready) return c;
    ready = true;
    bench_sine_table();
    scratch_bitmap_alloc();
    // Repeatable filler kept within 0 to 32767 by the mask, so it fits an int16_t: entry 5 is
    // 39595 & 0x7FFF = 6827.
    for (int i = 0; i < 97; ++i) noise_table[i] = int16_t((i * 7919) & 0x7FFF);
    // Slot 3 alone has the other kind code; every fifth contact below refers to it.
    for (int i = 0; i < TYPE_COUNT; ++i) names[i].kind_code = i == 3 ? 0x1C32 : 0x1C30;
    object_types = types;
    type_names = names;
    object_type_count = TYPE_COUNT;
    databuild::idx_sample_tables_install();
    gamer = player_construct();
    for (ComponentStatus& k : gamer->components) k.integrity = 100;
    craft_table_setup();
    c.flags |= OBJ_DYNAMIC;
    c.region = &space_region;
    c.type = &types[1];
    c.velocity = {3000000, 40000, -50000};
    matrix_identity(c.orientation);
    c.reactor_online = 1;
    gamer->power_allocation[4] = gamer->power_allocation[6] = 5;
    c.target_filter = 0x63F9;
    c.map_zoom = 18;
    c.nid_on = c.tacscan_on = c.cvd_on = 1;
    commanded_craft = &c;
    for (int i = 0; i < CONTACT_CAPACITY; ++i) {
        DynObject& o = others[i];
        o.flags = OBJ_DYNAMIC;
        o.region = &space_region;
        o.type = &types[i % 5 == 0 ? 3 : 2];
        o.type_index = uint16_t(i % 5 == 0 ? 3 : 2);
        // A grid of 25 columns centred on the ship, with the third coordinate cycling through
        // seven levels. Contact 135 gets column 10, row 5 and level 2, which gives (-800000, 0,
        // -200000).
        o.position = {(i % 25 - 12) * 400000, (i / 25 - 5) * 300000, (i % 7 - 3) * 200000};
        entries[i] = ContactEntry{&o, nullptr, int16_t(4 + i % 12), o.position};
        // Mirrors the position in entries, so object and list entry can find each other; both must
        // use the same i.
        o.contact_index = int16_t(i);
    }
    c.selected = &others[135];
    contact_list = entries;
    // The view rows are columns of the ship's orientation: the second negated, the third, then the
    // first. For the identity set above they are (0, -1, 0), (0, 0, 1) and (1, 0, 0).
    for (int k = 0; k < 3; ++k) {
        view.m[0][k] = -c.orientation.m[k][1];
        view.m[1][k] = c.orientation.m[k][2];
        view.m[2][k] = c.orientation.m[k][0];
    }
    return c;
}

void BM_BridgeDisplays(benchmark::State& state) {
    CraftRecord& c = scene_up();
    hires = 1;
    init_graph_mode();
    clip_reset();
    view_kind = VIEW_BRIDGE;
    crew_view = 0;
    int32_t frame = 0;
    for (auto _ : state) {
        // Parity, blink and page all derive from the frame number and repeat together after eight
        // frames, so a page is always drawn in the same state: page 5 has parity 1 and blink 1, in
        // frame 5 as in frame 13.
        frame_parity = frame & 1;
        blink_on = (frame >> 2) & 1;
        c.cvd_page = uint8_t(frame % 8);
        ++frame;
        // Count and region are written before each frame, so the displays start from the prepared
        // list and not from what the previous frame left.
        contact_count = CONTACT_CAPACITY;
        contact_region = c.region;
        // The three displays share rows 326 to 477 and lie side by side without overlapping.
        nid_draw(2, 197, 326, 477, view);
        tacscan_draw(220, 419, 326, 477, view);
        cvd_draw(442, 637, 326, 477);
        benchmark::ClobberMemory();
    }
    state.SetLabel("640x480, every CVD page in turn");
}
BENCHMARK(BM_BridgeDisplays)->Unit(benchmark::kMicrosecond);

}  // namespace
