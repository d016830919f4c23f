// Screen buffers and the video mode: the geometry of the two resolutions,
// the back buffer every frame is drawn into with its row table, the
// background kept behind it, the graphics mode itself, the cockpit overlay
// picture with its list of see-through runs, and the two ways a finished
// frame reaches the screen.
#pragma once
#include <cstddef>
#include <cstdint>

struct Region;

// ---- Geometry (set by init_graph_mode from hires) ---------------------------
extern int32_t hires;                             // 0: 320x200, 1: 640x480
extern int32_t screen_width;                      // 320 or 640
extern int32_t screen_height;                     // 200 or 480
extern int32_t row_stride;                        // bytes from one back-buffer row to the next
extern int32_t view_centre_x, view_centre_y;      // 160/100 or 320/240
extern int32_t view_scale_x, view_scale_y;        // the 3D view's projection scales
extern int32_t screen_centre_x, screen_centre_y;  // the same values

// ---- Buffers ----------------------------------------------------------------
constexpr int32_t SCREEN_MAX_WIDTH = 640;
constexpr int32_t SCREEN_MAX_HEIGHT = 480;
constexpr size_t SCREEN_BLOCK_SIZE = 615684;
constexpr size_t BACK_BUFFER_SIZE = 307200;    // 640 x 480
constexpr size_t BACKGROUND_OFFSET = 307840;   // from back_buffer, after a 640-byte gap
constexpr size_t SCRATCH_BITMAP_SIZE = 65280;  // 320 x 204

extern uint8_t* screen_block;       // the one allocation (unaligned start)
extern uint8_t* back_buffer;        // screen_block rounded up to 4 bytes
extern uint8_t* background_buffer;  // back_buffer + BACKGROUND_OFFSET
// Entry y = back_buffer + y x row_stride; all 480 are filled in both modes.
extern uint8_t* row_table[SCREEN_MAX_HEIGHT];
extern uint8_t* background_rows[SCREEN_MAX_HEIGHT];
// The video window the frame copies write to (video memory, bank 0 at its
// start); set by init_graph_mode.
extern uint8_t* screen_memory;
// The shared one-shot work picture, allocated once at start-up; the overlay
// loader builds its run lists in it.
extern uint8_t* scratch_bitmap;

extern int32_t graph_mode_on;   // 1 after enter_graph_mode, 0 after leave_graph_mode
extern Region* palette_region;  // region whose palette the DAC holds; null forces a reload

// ---- Overlay run list ---------------------------------------------------------
// A copy record: source offset from back_buffer, length > 0, destination
// offset within the current 64 KB video bank. A bank record: the bank number
// in source, length 0.
struct OverlayRun {
    uint32_t source;
    uint32_t length;
    uint32_t destination;
};
constexpr int32_t SCRATCH_RUN_CAPACITY = int32_t(SCRATCH_BITMAP_SIZE / 12);  // 5440

extern int32_t overlay_run_count;
extern OverlayRun* overlay_runs;  // owned
// 1: copy every byte of every see-through run; 0: only the 4-byte groups
// that differ from the background buffer. Saved with the game.
extern int32_t span_copy_full;

// ---- Interface ----------------------------------------------------------------
// Geometry for the current hires; allocates the screen block the first time
// (its back buffer cleared); refills both row tables.
void init_graph_mode();
// Allocates scratch_bitmap once (start-up); does nothing when it exists.
void scratch_bitmap_alloc();
// The graphics mode of the current resolution: 25 (640x480) or 19 (320x200).
void enter_graph_mode();
// Back to text mode 3.
void leave_graph_mode();
// Decodes the named overlay picture (library 2) into the back buffer and
// builds the run list of its colour-0 pixels split at the 64 KB banks. A
// null name or a missing entry makes the whole screen one see-through run
// and leaves the back buffer untouched.
void gl_load_overlay(const char* name);
// The same from a picture in memory (the 4-byte header, then packets).
void gl_load_overlay_data(const uint8_t* data, size_t size);
// screen_width x screen_height bytes from the back buffer to the background.
void gl_save_background();
// The whole back buffer to the screen.
void present_frame();
// Registered by the game at start-up: what present_frame calls before its
// copy (a pointer drawn on the screen comes off) and after it (the pointer
// shows again). Null: nothing.
void present_hooks_register(void (*before)(), void (*after)());
// Rows 0 .. screen_height - 1, screen_width bytes each, to one colour.
void clear_back_buffer(int32_t colour);
// Carry out a run list: a bank record selects the video bank, a copy record
// copies length bytes from source_base + source to the bank window at
// destination_base + destination. With screen_memory as destination the
// window is the platform's bank window; any other destination is taken as a
// linear frame (bank n at destination_base + n x 65536).
void copy_span_list(int32_t count, const OverlayRun* runs, uint8_t* destination_base,
                    const uint8_t* source_base);
// The same, writing only the 4-byte groups that differ from the background
// buffer (BACKGROUND_OFFSET past the source), into the destination and the
// background both; the unaligned bytes at either end are always written.
void copy_span_list_changed(int32_t count, const OverlayRun* runs, uint8_t* destination_base,
                            uint8_t* source_base);

// Frees the screen block, the run list and the scratch picture (the game's
// final free of its data).
void gl_free();
