// The full-screen video player on the virtual clock, the transit pages'
// halves, highlights and sounds, and the walk through bay, rooms and transit.
#include <string>
#include <vector>

#include "computers/cinter_iconbar.h"
#include "computers/transit.h"
#include "player/player_names.h"
#include "tests/computers/screens_fixture.h"
#include "tests/support/golden.h"

namespace {

using VideoPlay = ScreensTest;
using TransitScreen = ScreensTest;

// The moments each new colour first shows at the screen's top-left pixel.
struct Sighting {
    int colour;
    int32_t clock;
    uint32_t refresh;
};
std::vector<Sighting> sightings;
void watch_corner(void*) {
    const int colour = plat_video_memory()[0];
    if (sightings.empty() || sightings.back().colour != colour)
        sightings.push_back({colour, cinter_clock(), plat_video_refresh_count()});
}
std::vector<int> colours_seen() {
    std::vector<int> out;
    for (const Sighting& s : sightings)
        if (s.colour) out.push_back(s.colour);
    return out;
}

TEST_F(VideoPlay, PacingByRate) {
    dir.write("anim/count.smk", counting_video(6));
    struct Case {
        int rate;
        int32_t clock_step;     // between frames
        uint32_t refresh_step;  // between frames; 0: not checked
    } cases[] = {{15, 2, 0}, {1, 2, 0}, {0, 1, 0}, {-1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        gk_clear();
        sightings.clear();
        const int hook = plat_poll_hook_add(watch_corner, nullptr);
        EXPECT_EQ(screen_video_play("anim\\count.smk", 0, c.rate, 0), 0);
        plat_poll_hook_remove(hook);
        // The last frame drawn ends a play at a rate of 0 or more before a
        // poll sees it.
        std::vector<int> seen = colours_seen();
        if (seen.empty() || seen.back() != plat_video_memory()[0])
            seen.push_back(plat_video_memory()[0]);
        ASSERT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        for (size_t i = 2; i < sightings.size(); ++i) {
            if (c.refresh_step)
                EXPECT_EQ(sightings[i].refresh - sightings[i - 1].refresh, c.refresh_step) << i;
            else
                EXPECT_EQ(sightings[i].clock - sightings[i - 1].clock, c.clock_step) << i;
        }
        EXPECT_EQ(plat_video_memory()[0], 6) << "the last frame stays";
    }
}

TEST_F(VideoPlay, EndsLoopsAndKeepsTheLockAndThePause) {
    dir.write("anim/count.smk", counting_video(4));
    // Frame 2 damaged: its record claims a palette longer than itself.
    std::vector<uint8_t> damaged = counting_video(4);
    const size_t types = 104 + 4 * 4;
    damaged[types + 2] = 1;
    uint32_t at = types + 4 + (damaged[52] | damaged[53] << 8 | damaged[54] << 16);
    for (int f = 0; f < 2; ++f)
        at += (damaged[104 + 4 * f] | damaged[105 + 4 * f] << 8 | damaged[106 + 4 * f] << 16) & ~3u;
    damaged[at] = 0xFF;
    dir.write("anim/damaged.smk", damaged);
    for (int32_t start : {0, 1}) {
        SCOPED_TRACE(start);
        struct Case {
            const char* path;
            std::vector<int> seen;
        } cases[] = {{"anim\\count.smk", {1, 2, 3, 4}},
                     {"anim\\damaged.smk", {1, 2}},
                     {"anim\\missing.smk", {}}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            icon_bar_lock = start;
            logo_video.paused = start;
            gk_clear();
            sightings.clear();
            const int hook = plat_poll_hook_add(watch_corner, nullptr);
            EXPECT_EQ(screen_video_play(c.path, 0, -1, 0), 0);
            plat_poll_hook_remove(hook);
            EXPECT_EQ(colours_seen(), c.seen);
            EXPECT_EQ(icon_bar_lock, start);
            EXPECT_EQ(logo_video.paused, start);
            EXPECT_EQ(transit_module.frame, nullptr);
        }
    }
    // A loop goes on from frame 0 until the choice, taken once the button is up.
    HotSpot* all = cinter_hotspot_rect(0, 0, 479, 639, 1, 5, transit_hover);
    all->flags |= HOTSPOT_HOVER;
    const uint32_t start = plat_ticks_ms();
    ASSERT_TRUE(plat_script_load_text("0 mouse 300 300\n600 down left\n700 up left\n"));
    sightings.clear();
    const int hook = plat_poll_hook_add(watch_corner, nullptr);
    EXPECT_EQ(screen_video_play("anim\\count.smk", 1, 0, 1), 5);
    plat_poll_hook_remove(hook);
    EXPECT_GE(plat_ticks_ms() - start, 700u);
    const std::vector<int> seen = colours_seen();
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 6),
              (std::vector<int>{1, 2, 3, 4, 1, 2}));
}

TEST_F(VideoPlay, NewPaletteFadesInOverEightSteps) {
    dir.write("anim/fade.smk", counting_video(5, 3));
    std::vector<std::vector<uint8_t>> shown;
    static std::vector<std::vector<uint8_t>>* record;
    record = &shown;
    const int hook = plat_poll_hook_add(
        [](void*) {
            std::vector<uint8_t> rgb(3);
            gk_dac_read(1, 1, rgb.data());
            if (record->empty() || record->back() != rgb) record->push_back(rgb);
        },
        nullptr);
    const uint32_t refreshes = plat_video_refresh_count();
    screen_video_play("anim\\fade.smk", 0, -1, 0);
    plat_poll_hook_remove(hook);
    // From black, steps of 63 / 8 a refresh apart (the last step is followed
    // by the target at once), then white.
    std::vector<std::vector<uint8_t>> expected;
    for (int i = 0; i < 7; ++i) expected.push_back(std::vector<uint8_t>(3, uint8_t(63 * i / 8)));
    expected.push_back({63, 63, 63});
    ASSERT_GE(shown.size(), expected.size());
    EXPECT_EQ(std::vector<std::vector<uint8_t>>(shown.end() - 8, shown.end()), expected);
    EXPECT_GE(plat_video_refresh_count() - refreshes, 7u + 4u);
}

// The bay of a station: the pointer across the halves, then a press on the
// right half.
TEST_F(TransitScreen, BayHalvesHighlightSoundOncePerChangeAndChooseOnRelease) {
    write_video("bay20.smk");
    background_number = PLACE_STARSTATION;
    cinter_sound_load(lib, "seldest.wav", &transit_module.selection_sound);
    const uint32_t start = plat_ticks_ms();
    ASSERT_TRUE(plat_script_load_text(
        "0 mouse 100 240\n400 mouse 500 240\n800 mouse 100 240\n1200 mouse 500 240\n"
        "2000 down left\n2300 up left\n"));
    SoundCounter sounds(&transit_module.selection_sound);
    static bool frame_kept_clean;
    frame_kept_clean = true;
    const int hook = plat_poll_hook_add(
        [](void*) {
            // The highlight's fill colour never stays in the frame picture.
            const BitmapObject* f = transit_module.frame;
            if (!f) return;
            for (int32_t i = 0; i < f->width * f->height; ++i)
                if (f->pixels[i] == databuild::interface_colours::VIOLET + 20)
                    frame_kept_clean = false;
        },
        nullptr);
    EXPECT_EQ(transit_bay_page(), 1) << "the rooms";
    plat_poll_hook_remove(hook);
    EXPECT_GE(plat_ticks_ms() - start, 2300u) << "only after the release";
    EXPECT_EQ(sounds.starts, 4);
    EXPECT_TRUE(frame_kept_clean);
    // The right highlight at its place in the last frame drawn.
    EXPECT_EQ(at(388 + 20, 207 + 20), databuild::interface_colours::VIOLET + 20);
    EXPECT_EQ(cinter_state.lists[1], nullptr);
    for (const BitmapObject& h : transit_module.highlights) EXPECT_EQ(h.pixels, nullptr);
    EXPECT_GOLDEN(golden_from_video(), "transit_bay_right", 0x5866230au);
    cinter_sound_free(&transit_module.selection_sound);
}

TEST_F(VideoPlay, PressWithNothingHoveredDoesNothing) {
    dir.write("anim/count.smk", counting_video(4));
    // A spot of its own that leaves most of the screen free.
    HotSpot* s = cinter_hotspot_rect(0, 0, 100, 100, 1, 7, transit_hover);
    s->flags |= HOTSPOT_HOVER;
    const uint32_t start = plat_ticks_ms();
    ASSERT_TRUE(plat_script_load_text(
        "0 mouse 300 300\n100 down left\n400 up left\n500 mouse 50 50\n700 click 50 50\n"));
    EXPECT_EQ(screen_video_play("anim\\count.smk", 1, 0, 1), 7);
    EXPECT_GE(plat_ticks_ms() - start, 700u);
}

TEST_F(TransitScreen, FileNamesByPlaceAndCraft) {
    struct Case {
        int32_t background, craft;
        const char *bay, *room, *ride, *bay_highlight;
    } cases[] = {
        {0, 0, "bay00.smk", "room0.smk", "loctran0.smk", "dockx1.pcx"},
        {0, 3, "bay03.smk", "room0.smk", "loctran0.smk", "dockx1.pcx"},
        {1, 0, "bay20.smk", "room1.smk", "loctran1.smk", "dock01.pcx"},
        {1, 2, "bay22.smk", "room1.smk", "loctran1.smk", "dock21.pcx"},
        {2, 1, "bay21.smk", "room2.smk", "loctran2.smk", "dock11.pcx"},
        {2, 3, "bay23.smk", "room2.smk", "loctran2.smk", "dock31.pcx"},
        {3, 0, "bay30.smk", "room3.smk", "loctran3.smk", "dockx1.pcx"},
        {3, 3, "bay33.smk", "room3.smk", "loctran3.smk", "dockx1.pcx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.background << " " << c.craft);
        EXPECT_EQ(transit_file_name(TRANSIT_BAY_VIDEO, c.background, c.craft, 0), c.bay);
        EXPECT_EQ(transit_file_name(TRANSIT_ROOM_VIDEO, c.background, c.craft, 0), c.room);
        EXPECT_EQ(transit_file_name(TRANSIT_RIDE_VIDEO, c.background, c.craft, 0), c.ride);
        EXPECT_EQ(transit_file_name(TRANSIT_BAY_HIGHLIGHT, c.background, c.craft, 1),
                  c.bay_highlight);
        EXPECT_EQ(transit_file_name(TRANSIT_ROOM_HIGHLIGHT, c.background, c.craft, 3),
                  "dockx3.pcx");
    }
}

// What the walk shows: B a bay page, R a room page (by the ids of their
// halves), T the ride (a video with no halves), L the Logistix.
std::string walk;
void watch_walk(void*) {
    char now = 0;
    const HotSpot* right = cinter_state.lists[1];
    if (right && right->next && right->next->id == 0) now = 'B';
    if (right && right->next && right->next->id == 3) now = 'R';
    if (!right && transit_module.frame) now = 'T';
    static char last = 0;
    if (walk.empty()) last = 0;
    if (now && now != last) walk += now;
    last = now;
}
int32_t logistix_depth = 0;
int32_t logistix_recorder() {
    walk += 'L';
    logistix_depth = interface_depth;
    return 0;
}

TEST_F(TransitScreen, WalksThroughBayRoomsAndTransit) {
    for (const char* v : {"bay00.smk", "room0.smk", "loctran0.smk", "bay30.smk", "room3.smk",
                          "loctran3.smk"})
        write_video(v);
    struct Case {
        const char* name;
        int32_t background;
        const char* script;
        const char* walk;
    } cases[] = {
        {"bay left", 0, "1000 click 100 240\n", "B"},
        {"bay, rooms, bay", 0, "1000 click 500 240\n+1000 click 500 240\n+1000 click 100 240\n",
         "BRB"},
        {"rooms, transit, rooms", 0,
         "1000 click 500 240\n+1000 click 100 240\n+3000 click 500 240\n+1000 click 100 240\n",
         "BRTLRB"},
        {"base bay to the transit", 3, "1000 click 500 240\n+3000 click 100 240\n", "BTLB"},
        {"held on the rooms", 0, "1000 mouse 500 240\n+10 down left\n+2000 up left\n"
                                 "+1000 click 500 240\n+1000 click 100 240\n", "BRB"},
    };
    screen_entries.logistix = logistix_recorder;
    interface_open();
    interface_depth = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        background_number = c.background;
        walk.clear();
        logistix_depth = 0;
        ASSERT_TRUE(plat_script_load_text(c.script));
        const int hook = plat_poll_hook_add(watch_walk, nullptr);
        EXPECT_EQ(transit_screen(), 2);
        plat_poll_hook_remove(hook);
        EXPECT_EQ(walk, c.walk);
        if (std::string(c.walk).find('L') != std::string::npos) {
            EXPECT_EQ(logistix_depth, 2);
        }
        EXPECT_EQ(interface_depth, 1);
        EXPECT_EQ(cinter_state.lists[1], nullptr);
        EXPECT_EQ(transit_module.selection_sound.data, nullptr);
        for (const BitmapObject& h : transit_module.highlights) EXPECT_EQ(h.pixels, nullptr);
    }
    // Without the bay's video the transit ends at once; without the rooms'
    // it ends when they are chosen.
    std::filesystem::remove(std::filesystem::path(dir.path()) / "anim/room0.smk");
    walk.clear();
    ASSERT_TRUE(plat_script_load_text("1000 click 500 240\n"));
    int hook = plat_poll_hook_add(watch_walk, nullptr);
    EXPECT_EQ(transit_screen(), 2);
    plat_poll_hook_remove(hook);
    EXPECT_EQ(walk, "B");
    std::filesystem::remove(std::filesystem::path(dir.path()) / "anim/bay00.smk");
    walk.clear();
    hook = plat_poll_hook_add(watch_walk, nullptr);
    EXPECT_EQ(transit_screen(), 2);
    plat_poll_hook_remove(hook);
    EXPECT_EQ(walk, "");
    interface_depth = 0;
    interface_close();
}

// A new commander docked at the headquarters walks out through the bay of a
// station, the rooms and the transit, leaves the Logistix by the icon bar's
// flight, comes back to the rooms, the bay, and leaves.
TEST_F(TransitScreen, LeavingTheHeadquartersInTheDispatch) {
    for (const char* v : {"bay20.smk", "room1.smk", "loctran1.smk"}) write_video(v);
    dir.write("anim/gclogo.smk", databuild::logo_video_file(false));
    install_sample_places();
    PLAYER* p = make_player();
    player_set_text(p->docked_place, "RUZORIHQ");
    ASSERT_TRUE(plat_script_load_text(
        "1000 click 500 240\n"     // the rooms
        "+1000 click 100 240\n"    // the transit
        "+3000 mouse 600 20\n"     // the Logistix' icon bar
        "+300 mouse 600 66\n+500 click 600 66\n"
        "+2000 click 500 240\n"    // back to the bay
        "+1000 click 100 240\n"));  // out
    walk.clear();
    const int hook = plat_poll_hook_add(watch_walk, nullptr);
    EXPECT_EQ(interface_enter(SCREEN_TRANSIT_1), 0);
    plat_poll_hook_remove(hook);
    EXPECT_EQ(walk, "BRTRB");
    EXPECT_EQ(state_current, SCREEN_FLIGHT);
    EXPECT_EQ(setup_options[SETUP_HANDOVER], 1);
    EXPECT_EQ(player_get_text(p->docked_place), "");
    EXPECT_EQ(interface_depth, 0);
}

}  // namespace
