// Videos of the computer screens: a player that decodes a Smacker video
// frame by frame and draws it at a fixed place, optionally over the saved
// screen with colour 0 transparent, paced by the framework clock.
//
//     SmackerPlayer logo{};
//     cinter_video_open(file_path(2, "gclogo.smk"), &logo, 2, 640, 1, 2);
//     ... cinter_video_step(&logo) on every idle pass ...
//     cinter_video_close(&logo);
#pragma once
#include <cstdint>

struct SmkVideo;

struct SmackerPlayer {
    SmkVideo* video;            // null when closed
    int32_t right;              // column just right of the video
    int32_t top;                // row just above it (the frame is rows top + 1 .. top + height)
    uint8_t* saved_background;  // overlay mode: the screen under the video
    uint8_t* composite;         // overlay mode: frame over background
    uint8_t* frame;             // the decoded frame, bottom row first
    int32_t frame_delay;        // clock units between frames
    int32_t last_frame_time;
    int32_t pixel_count;
    int32_t recapture;  // capture the background again before the next frame
    int32_t paused;
};

// The interface's logo.
extern SmackerPlayer logo_video;

// 1, or 0 (the player closed) when the video cannot be opened. A player
// that is open is closed first.
int32_t cinter_video_open(const char* path, SmackerPlayer* player, int32_t top, int32_t right,
                          int32_t overlay, int32_t frame_delay);
void cinter_video_step(SmackerPlayer* player);
int32_t cinter_video_pause(SmackerPlayer* player, int32_t paused);  // the previous flag
void cinter_video_save_under(SmackerPlayer* player);
int32_t cinter_video_close(SmackerPlayer* player);  // 0

// 16-byte-aligned blocks; null for 0, 0xFFFFFFFF and sizes that do not fit.
void* cinter_smacker_alloc(uint32_t size);
void cinter_smacker_free(void* block);
// The decoder has no timer of its own: these exist with nothing to install
// them into.
void cinter_video_timer_setup_stub();
uint32_t cinter_video_timer_read_stub();
void cinter_video_timer_done_stub();
