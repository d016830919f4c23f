// One tactical scope frame at 640x480 on the sample data set: the commanded
// ship's region with 250 contacts, the grid and the drop lines, and all 22
// order slots holding eight steps in the region; beside it the drawing steps
// that the frame runs over its backdrop (contacts, routes, camera window and
// overlay) alone, and a 640 x 480 frame copy as the reference.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_support.h"
#include "bench/bench_world.h"
#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "flight/flight_loop.h"
#include "flight/tacscope.h"
#include "flight/tacscope_draw.h"
#include "gfx2d/clip.h"
#include "gfx2d/palette.h"
#include "gfx2d/poly.h"
#include "gfx2d/screen.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "scene/clouds.h"
#include "scene/sky.h"
#include "scene/stars.h"
#include "scene/view.h"
#include "shell/handover.h"
#include "tools/databuild/world_writer.h"
#include "world/dynobject.h"
#include "world/orders.h"
#include "world/region.h"
#include "world/restart.h"

namespace {

constexpr int CONTACTS = 250;
constexpr int32_t SPREAD = 100000;  // world units between neighbouring contacts

void BM_FrameCopyReference(benchmark::State& state) {
    bench_frame_copy(state);
}
BENCHMARK(BM_FrameCopyReference)->Unit(benchmark::kMicrosecond);

std::vector<ContactEntry> contact_storage(CONTACT_CAPACITY);

// A new game launched from its station, the scope open on the ship's
// region with 250 listed craft and the 22 programmes of eight steps.
bool scope_world_up() {
    static int ready = -1;
    if (ready >= 0) return ready == 1;
    ready = 0;
    if (!bench_sample_world_up()) return false;
    bench_new_game_in_flight(1);
    scratch_bitmap_alloc();
    CraftRecord* ship = commanded_craft;
    if (!ship || !ship->region) return false;
    Region* region = ship->region;

    // Craft of every kind the filter admits, round the ship on a 25 x 10
    // grid at three heights.
    for (int i = 0; i < object_type_count; ++i) type_names[i].kind_code = 0x1C30;
    ship->target_filter = 0x63F9;
    for (int i = 0; i < CONTACTS; ++i) {
        DynObject* o = dynamic_alloc();
        dynamic_init(o, region, databuild::SAMPLE_ZODIAC, nullptr);
        o->destruction = DESTRUCTION_INTACT;
        o->flags |= OBJ_INSTANCE_MASK;
        o->identification = 0x7FFFFFFF;
        o->emission_level = uint8_t(i % 30);
        const Vec3 at{ship->position.x + (i % 25 - 12) * SPREAD,
                      ship->position.y + (i / 25 - 5) * SPREAD,
                      ship->position.z + (i % 3 - 1) * SPREAD};
        o->position = at;
        mat_set_column(o->orientation, 3, at.x, at.y, at.z);
        region_add_object(region, o, nullptr);
    }
    contact_list = contact_storage.data();
    contact_count = -1;
    ship->sensor_mode = 2;
    ship->bridge_readout = 1;

    for (int u = 0; u < ORDER_SLOT_COUNT; ++u) {
        orders_clear(u);
        OrderSlot& s = order_slots[u];
        for (int k = 0; k < ORDER_STEPS; ++k) {
            s.codes[k] = ORDER_CODE_PROCEED;
            s.kinds[k] = STEP_POINT;
            s.regions[k] = region;
            s.points[k] = Vec3{ship->position.x + (k - 4) * SPREAD * 3 / 2,
                               ship->position.y + (u - 11) * SPREAD / 2, 45000};
        }
        s.current_step = 3;
        s.last_completed = 1;
    }

    scope_region = region;
    scope_centre = ship->position;
    scope_zoom = 30 * SPREAD;
    scope_grid_on = 1;
    scope_display_flags = 3;
    scope_camera_on = 1;
    scope_mode = SCOPE_MODE_VIEW;
    camera_yaw = 0x4000;
    camera_pitch = 0xC000;
    view_object = nullptr;
    view_kind = VIEW_TACTICAL;
    ready = 1;
    return true;
}

// The whole scope frame, as the in-flight frame draws it.
void BM_ScopeFrame(benchmark::State& state) {
    if (!scope_world_up()) {
        state.SkipWithError("no sample data set");
        return;
    }
    sim_step_ms = 100;
    for (auto _ : state) {
        tacscope_draw(100);
        benchmark::ClobberMemory();
    }
    state.counters["contacts"] = double(contact_count);
    state.counters["items"] = double(scope_item_count);
}
BENCHMARK(BM_ScopeFrame)->Unit(benchmark::kMicrosecond);

// The drawing over the backdrop alone, through a camera looking straight
// down on the ship from the zoom's distance.
void BM_ScopeDrawingSteps(benchmark::State& state) {
    if (!scope_world_up()) {
        state.SkipWithError("no sample data set");
        return;
    }
    contact_list_build(scope_region);
    const Vec3 eye{scope_centre.x, scope_centre.y, scope_centre.z + scope_zoom};
    camera_matrix = Matrix34{};
    camera_matrix.m[0][0] = camera_matrix.m[1][1] = MATRIX_ONE;
    camera_matrix.m[2][2] = -MATRIX_ONE;
    camera_matrix.m[0][3] = -eye.x;
    camera_matrix.m[1][3] = -eye.y;
    camera_matrix.m[2][3] = eye.z;
    camera_position = camera_position_copy = eye;
    view_centre_x = view_scale_x = screen_width / 2;
    view_centre_y = view_scale_y = screen_height / 2;
    scope_object = contact_list[0].object;
    for (auto _ : state) {
        scope_item_count = 0;
        scope_draw_contacts();
        scope_draw_orders();
        scope_camera_window();
        scope_overlay();
        benchmark::ClobberMemory();
    }
    state.counters["contacts"] = double(contact_count);
    state.counters["items"] = double(scope_item_count);
}
BENCHMARK(BM_ScopeDrawingSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
