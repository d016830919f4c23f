// The busiest frames the sample data can make, each one frame and one step of
// the in-flight loop at 640x480, against the platform's present of one
// 640x480 frame measured in the same run (the goal: within five presents).
//   space:   the capital ship's bridge with its three displays and the HUD,
//            4.45 million units from EARTH's centre, the sphere and its
//            clouds over about two thirds of the view (farther, or the
//            planet more to the side, the region's size would leave it
//            out), the station in view far off on the other side, 40 craft
//            in four wings ahead, the TACSCAN on and the CVD on its target
//            camera;
//   terrain: an interceptor flown down to EARTH's surface, the terrain mesh
//            at its full radius, its panel's TACSCAN and target camera on,
//            40 craft in the surface region.
// Every 50 frames the craft are put back where they started, so what is
// measured stays that scene. ORBITANE_BENCH_PICTURES names a directory for
// a picture of each scene's last frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "core/fixed.h"
#include "platform/layer.h"
#include "player/setup_file.h"
#include "pte/terrain_mesh.h"
#include "tools/databuild/world_writer.h"
#include "world/approach.h"
#include "world/command.h"
#include "world/dynobject.h"
#include "world/object_names.h"
#include "world/placement.h"
#include "world/spawn.h"
#include "world/transit.h"

namespace {

void BM_Present(benchmark::State& state) {
    bench_present(state);
}
BENCHMARK(BM_Present)->Unit(benchmark::kMicrosecond);

struct Dir {
    double x, y, z;
};
Dir dir_of(const Vec3& v) {
    const double n = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    return {v.x / n, v.y / n, v.z / n};
}
Vec3 at(const Vec3& from, const Dir& d, double length) {
    return {int32_t(std::lround(from.x + d.x * length)),
            int32_t(std::lround(from.y + d.y * length)),
            int32_t(std::lround(from.z + d.z * length))};
}

void place(WorldObject* o, const Vec3& where, const Vec3& looking_at) {
    o->position = where;
    matrix_from_direction(o->orientation, vec3_minus(looking_at, where));
    mat_set_column(o->orientation, 3, where.x, where.y, where.z);
}

// Where every craft of the scene started, to put them back.
struct Start {
    WorldObject* object;
    Vec3 position, velocity;
    Matrix34 orientation;
};
std::vector<Start> starts;

void remember_starts(Region* region) {
    starts.clear();
    for (WorldObject* o = region->objects; o; o = o->next) {
        const DynObject* d = as_dynamic(o);
        starts.push_back({o, o->position, d ? d->velocity : Vec3{0, 0, 0}, o->orientation});
    }
}

void put_back() {
    for (const Start& s : starts) {
        s.object->position = s.position;
        s.object->orientation = s.orientation;
        if (DynObject* d = as_dynamic(s.object)) d->velocity = s.velocity;
    }
}

// Four wings of ten raiders of the player's race ahead of the craft along
// its view, facing it; the first lead selected and identified, for the
// target camera, and the three displays on.
void forty_craft(CraftRecord* c, const Dir& view, const Dir& side) {
    DynObject* first = nullptr;
    for (int w = 0; w < 4; ++w) {
        const Vec3 centre = at(c->position, view, 20000 + 12000 * w);
        const Vec3 lead_at = at(centre, side, (w & 1 ? 1 : -1) * 6000.0);
        DynObject* lead = instant_create_wing(c->region, player_race, 0, 10, lead_at, c->position,
                                              databuild::SAMPLE_RAIDER, nullptr);
        if (!first) first = lead;
    }
    first->identification = IDENTIFICATION_FULL;
    c->selected = first;
    c->tacscan_on = c->nid_on = c->cvd_on = 1;
    c->cvd_page = 1;
    c->sensor_mode = 2;  // active: the TACSCAN shows craft that emit nothing
}

void space_scene_up() {
    bench_new_game_in_flight(1);
    auto_sequence_end();  // the bridge view, the ship under the player's hand
    CraftRecord* c = commanded_craft;
    const Vec3 planet{0, 0, 0};
    const WorldObject* station = transit_starting_object(c->region);
    // In the plane of the planet, the station and the z axis: the ship
    // 4.45e6 from the planet's centre (the sphere's radius is 4.19e6), the
    // planet's centre on one side edge of the view and the station 30
    // degrees from the middle on the other side. Farther, or the planet
    // more to the side, the region's size (3.2e6 across and deep) would
    // leave the planet out; nearer than 4e6 the ship is lost.
    const double d = 4.45e6, s = std::sqrt(double(station->position.x) * station->position.x +
                                           double(station->position.y) * station->position.y);
    const double left = 45 * M_PI / 180, right = 30 * M_PI / 180;
    // The triangle planet, ship, station: the side ship to station, then the
    // angle at the planet.
    const double k = d * std::cos(left + right);
    const double l = k + std::sqrt(k * k - d * d + s * s);
    const double at_planet = std::acos((d * d + s * s - l * l) / (2 * d * s));
    const Dir u = dir_of(station->position);
    const Dir w{u.y, -u.x, 0};
    const Vec3 eye = at(at(planet, u, d * std::cos(at_planet)), w, d * std::sin(at_planet));
    const Dir to_planet = dir_of(vec3_minus(planet, eye));
    const Dir to_station = dir_of(vec3_minus(station->position, eye));
    const double sa = std::sin(right), sb = std::sin(left);
    const Dir view = dir_of(Vec3{int32_t((sa * to_planet.x + sb * to_station.x) * 1e6),
                                 int32_t((sa * to_planet.y + sb * to_station.y) * 1e6),
                                 int32_t((sa * to_planet.z + sb * to_station.z) * 1e6)});
    place(c, eye, at(eye, view, 1e6));
    forty_craft(c, view, Dir{view.y, -view.x, 0});
    remember_starts(c->region);
}

// The capital ship's first interceptor launched and commanded, and its
// descent to EARTH ended at once: the craft enters the surface region as a
// planetfall leaves it, 135000 above the ground, flying along x. The view
// distance raised as far as the player's key goes, the mesh at its full
// radius.
void terrain_scene_up() {
    bench_new_game_in_flight(1);
    auto_sequence_end();
    CraftRecord* ship = commanded_craft;
    setup_options[SETUP_COMMAND_FLAG] = 1;  // the player flies what is launched
    craft_take_command(1);
    CraftRecord* c = commanded_craft;
    c->static_at = &ship->region->statics[0];
    planetfall_start(c->static_at->position);
    auto_sequence_end();
    while (visibility_distance < 100.0) visibility_increase();
    const Dir view =
        dir_of(Vec3{c->orientation.m[0][0], c->orientation.m[1][0], c->orientation.m[2][0]});
    forty_craft(c, view, Dir{view.y, -view.x, 0});
    remember_starts(c->region);
}

void picture(const char* name) {
    const char* dir = std::getenv("ORBITANE_BENCH_PICTURES");
    if (!dir) return;
    present_frame();
    std::vector<uint32_t> xrgb(size_t(screen_width) * size_t(screen_height));
    plat_core_compose(xrgb.data(), false);
    plat_png_write((std::string(dir) + "/" + name + ".png").c_str(), xrgb.data(), screen_width,
                   screen_height);
}

void run_scene(benchmark::State& state, void (*scene_up)(), const char* name) {
    if (!bench_game_started()) {
        state.SkipWithError("the game did not start");
        return;
    }
    scene_up();
    // Past the palette's fade-in and the first contact list.
    for (int i = 0; i < 10; ++i) {
        flight_frame_render(1);
        flight_step(1);
    }
    put_back();
    bench_fly(state, put_back);
    flight_frame_render(1);
    picture(name);
    bench_game_down();
}

void BM_BusiestSpace(benchmark::State& state) {
    run_scene(state, space_scene_up, "space");
}
BENCHMARK(BM_BusiestSpace)->Unit(benchmark::kMicrosecond);

void BM_BusiestTerrain(benchmark::State& state) {
    run_scene(state, terrain_scene_up, "terrain");
    state.counters["R"] = pte_mesh_radius();
}
BENCHMARK(BM_BusiestTerrain)->Unit(benchmark::kMicrosecond);

}  // namespace
