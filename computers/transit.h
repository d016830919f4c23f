// The transit screens: the commander walking out of a docked place, through
// the bay (out, or on to the rooms) and the rooms (the transit to the
// Logistix, or back to the bay), each a looping video whose halves light up
// under the pointer. Also the full-screen video player of the screens.
//
//     screen_video_play(file_path(DIR_ANIM, "menutran.smk"), 0, -1, 0);  // once, at once
#pragma once
#include <cstdint>
#include <string>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_sound.h"

struct HotSpot;

// The transit of state_current (1, 2, 4, 5, 6): runs the pages until the
// commander leaves; 2 (not used).
int32_t transit_screen();

// Plays a video full screen from a path. rate > 0 holds each frame for two
// clock units, 0 for one, < 0 shows one frame a refresh; loop 1 repeats
// until a choice. Interactive (1): hot-spot list 1 runs each pass, the
// hovered choice's highlight is drawn into the frame, and a press over a
// choice ends the play once the button is up, with the choice's id.
// Otherwise 0; also 0 when the video cannot be opened (nothing touched).
int32_t screen_video_play(const char* path, int32_t interactive, int32_t rate, int32_t loop);

struct SmkVideo;
// One frame of the player: a new palette faded in, the current frame
// decoded into the frame picture, the hovered highlight (interactive)
// drawn into it for the full-screen draw and cut out again, its sound when
// the choice changed. The last choice sounded.
int32_t screen_video_frame(SmkVideo* video, BitmapObject* frame, int32_t interactive,
                           int32_t last_sounded);

// State the pages share with the player.
struct TransitModule {
    int32_t hovered;  // 0 none, else the id + 1 of the choice under the pointer
    BitmapObject highlights[4];
    int32_t positions[4][2];  // (row, column) of each highlight
    SoundEffect selection_sound;
    const BitmapObject* frame;  // the frame picture while a video plays, else null
};
extern TransitModule transit_module;

enum TransitFile : int32_t {
    TRANSIT_BAY_VIDEO,
    TRANSIT_ROOM_VIDEO,
    TRANSIT_RIDE_VIDEO,
    TRANSIT_BAY_HIGHLIGHT,
    TRANSIT_ROOM_HIGHLIGHT,
};
// The file of a page by the location background number (0..3) and the
// commander's craft kind (0..3); id 0..3 for the highlights.
std::string transit_file_name(int32_t what, int32_t background, int32_t craft_kind, int32_t id);

int32_t transit_bay_page();
int32_t transit_room_page();
// The halves' callback: the pointer is over this choice.
int32_t transit_hover(HotSpot* spot);
