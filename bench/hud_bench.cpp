// One cockpit frame of every instrument the HUDs, the bridge and the displays
// draw over the 3D view: the flight path with its ladder, the tapes, the
// dial, the jump gauge, the VTOL frame, the weapon block, the damage lights,
// the crew lines, the component lights, the countdown, static and
// interference, the target indicators, and the TACSCAN's inner box with 250
// contacts; at 320x200 and 640x480, beside a 640 x 480 frame copy as the
// reference.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_support.h"
#include "flight/cockpit_panel.h"
#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "flight/flight_loop.h"
#include "flight/hud_flight.h"
#include "flight/instruments.h"
#include "flight/self_destruct.h"
#include "flight/tacscan.h"
#include "flight/target_marks.h"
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

// Contact entries below carry numbers from 4 to 15 (4 + i % 12), so they stay under this count;
// lowering it means changing that expression too.
constexpr int TYPE_COUNT = 16;
// These arrays sit at file scope because scene_up leaves their addresses in globals and in the
// craft, which are used long after it has returned.
ObjectType types[TYPE_COUNT];
TypeName names[TYPE_COUNT];
Region surface_region;
DynObject others[CONTACT_CAPACITY];
ContactEntry entries[CONTACT_CAPACITY];
Matrix34 view;
const uint32_t light_mask[4] = {3, 0xC0000000u, 0xC0000000u, 0xC0000000u};
const int16_t light_list[4] = {3, 1, 2, 3};

// The interceptor IC-1 over a planet surface, armed, its hardpoint on the
// target, steering to another contact, with 250 contacts around it.
CraftRecord& scene_up() {
    // The library calls a benchmark function several times while it settles on an iteration count,
    // and again for each argument. The flag makes the scene once, so both resolutions draw the
    // same craft and contacts.
    static bool ready = false;
    CraftRecord& c = craft_table[1];
    if (ready) return c;
    ready = true;
    bench_sine_table();
    scratch_bitmap_alloc();
    // A fixed pattern instead of random numbers, so runs can be compared. The mask keeps each
    // entry from 0 to 32767: i = 5 gives 39595, stored as 6827.
    for (int i = 0; i < 97; ++i) noise_table[i] = int16_t((i * 7919) & 0x7FFF);
    for (int i = 0; i < TYPE_COUNT; ++i) {
        names[i].kind_code = 0x1C30;
        types[i].clearance = 3200;
        types[i].jump_cooldown = 4000;
        types[i].min_r = 1000;
        types[i].max_r = 2000000;
        types[i].tgcharge = 500;
        types[i].flags = TYPE_FLAG_RADAR_EMITTER;
    }
    object_types = types;
    type_names = names;
    object_type_count = TYPE_COUNT;
    weapon_type_base = 4;
    databuild::idx_sample_tables_install();
    gamer = player_construct();
    gamer->interceptors[0].weapons[0] = 257;
    craft_table_setup();
    surface_region.surface = 1;

    // The craft's fields are filled in after craft_table_setup, so nothing that call writes to the
    // table can replace them.
    c.flags |= OBJ_DYNAMIC;
    c.region = &surface_region;
    c.type = &types[1];
    c.position = {0, 0, 900000};
    c.velocity = {3000000, 40000, -50000};
    matrix_identity(c.orientation);
    matrix_identity(c.aiming);
    c.elevation = 900;
    fix_sincos(c.cos_bank, c.sin_bank, 0x0900, 30);
    c.weapons_armed = 1;
    c.lift = 1;
    c.gun_power = 5;
    c.sensor_mode = 2;
    c.target_filter = 0x63F9;
    c.pods[0].slot = 0;
    commanded_craft = &c;

    for (int i = 0; i < CONTACT_CAPACITY; ++i) {
        DynObject& o = others[i];
        o.flags = OBJ_DYNAMIC;
        o.region = &surface_region;
        o.type = &types[2];
        o.type_index = 2;
        o.radius = 10 + i % 20;
        o.emission_level = uint8_t(i % 30);
        // A grid of 25 columns and 10 rows around the craft, at seven heights from 300000 to
        // 1500000. Contact 137 is column 12, row 5, height step 4, which gives (0, 0, 1100000):
        // straight above the craft at 900000.
        o.position = {(i % 25 - 12) * 400000, (i / 25 - 5) * 300000, 900000 + (i % 7 - 3) * 200000};
        o.velocity = {i * 1000, -i * 500, 0};
        entries[i] = ContactEntry{&o, nullptr, int16_t(4 + i % 12), o.position};
        // The index equals the object's place in entries, so object and entry can each be found
        // from the other.
        o.contact_index = int16_t(i);
    }
    c.selected = &others[137];
    c.target = &others[12];
    c.pods[0].object = c.selected;
    c.nearest[0] = &others[3];
    c.nearest[1] = &others[140];
    contact_list = entries;
    // The camera of the pilot's seat: x to the right, y up, depth forward.
    for (int k = 0; k < 3; ++k) {
        // The rows are minus column 1, column 2 and column 0 of the orientation. With the identity
        // set above, world -y becomes right, +z up and +x depth.
        view.m[0][k] = -c.orientation.m[k][1];
        view.m[1][k] = c.orientation.m[k][2];
        view.m[2][k] = c.orientation.m[k][0];
    }
    // The craft's position is turned into view axes first and then negated, so the craft itself
    // lands on the view's origin. Here (0, 0, 900000) turns into (0, 900000, 0), and the up row
    // gets -900000. The rows must be complete before this product.
    Vec3 t;
    mat_mul_vec(t, c.position.x, c.position.y, c.position.z, view);
    view.m[0][3] = -t.x;
    view.m[1][3] = -t.y;
    view.m[2][3] = -t.z;
    camera_position = c.position;
    return c;
}

void BM_HudFrame(benchmark::State& state) {
    CraftRecord& c = scene_up();
    // The resolution is chosen before init_graph_mode, and everything worked out from screen_width
    // and screen_height follows that call.
    hires = int32_t(state.range(0));
    init_graph_mode();
    clip_reset();
    view_rectangle = ViewRectangle{0, screen_width - 1, 0, screen_height - 1};
    boresight_row = screen_height / 2;
    // k is 0 or 1 and serves as a shift: 60 << k is 60 pixels at 320x200 and 120 at 640x480, so
    // the instruments keep their proportions.
    const int32_t W = screen_width, H = screen_height, k = hires;
    int32_t frame = 0;
    for (auto _ : state) {
        // The parity changes every frame and the blink every fourth, so eight frames go through
        // all their combinations.
        frame_parity = frame & 1;
        blink_on = (frame >> 2) & 1;
        ++frame;
        // Set again on each pass, so every frame starts with the full contact list and the same
        // interference, whatever the calls below leave behind.
        contact_count = CONTACT_CAPACITY;
        contact_region = c.region;
        // The countdown moves through 50 values between 8500 and 3600 and then starts over, so the
        // readout changes from frame to frame but never gets to zero.
        self_destruct_ms = 8500 - (frame % 50) * 100;
        c.interference[0][2] = 3;
        c.interference[1][2] = 3;
        hud_flight_path(0, 0, W - 1, H - 1);
        hud_altitude_tape(W - (60 << k), H / 2, 60 << k);
        hud_speed_tape(60 << k, H / 2, 60 << k);
        hud_heading_tape(W / 2, 10 << k, 96 << k, 0x2000);
        hud_elevation_dial(20, 72 << k, c.elevation);
        hud_jump_gauge(40 << k, H - (20 << k), 120 << k, H - (20 << k));
        hud_vtol_display(W / 2 - (40 << k), W / 2 + (40 << k), H / 2 - (30 << k),
                         H / 2 + (30 << k));
        weapon_status_readout(W - 10, H - 10, W - 60, H - 10, W - 100, H - 10);
        interceptor_damage_lights(40 << k, 40 << k, 70);
        for (int i = 0; i < 9; ++i) crew_status_line(i, "OFFICER", 10, (100 + 8 * i) << k, 0, 60);
        capital_component_light(5, 5, light_mask, light_list);
        interceptor_component_light(15, 5, light_mask, 3);
        self_destruct_readout();
        hud_static(W / 2, 0, W / 2 + (60 << k), 40 << k);
        hud_interference(0, 0, (100 << k) - 1, (80 << k) - 1, 2, &c);
        tacscan_scope_draw(W / 2 - (40 << k), W / 2 + (40 << k), H - (60 << k), H - 4, view);
        target_pointer_draw(H / 2, view, 10, 10, W - 10, H - 10);
        missile_seeker_draw(W / 2, H / 2, 40 << k);
        autopilot_tunnel_draw(view);
        missile_scope_draw(10, 10 + (50 << k), 10, 10 + (50 << k), view);
        turret_sight_draw(view, c.turrets);
        // Makes the compiler treat the frame's memory writes as seen by others, so none of them
        // can be dropped as unused.
        benchmark::ClobberMemory();
    }
    state.SetLabel(hires ? "640x480" : "320x200");
}
BENCHMARK(BM_HudFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
