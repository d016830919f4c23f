// Smacker videos (.smk, "SMK2"): the video kit of the computer screens.
//
// A video is read whole into memory and decoded frame by frame. Opening
// decodes frame 0, so a freshly opened video has a current frame. The
// decoded picture is handed out in the graphics kit's image layout (bottom
// row first), the palette as 6-bit DAC triples.
//
//     SmkVideo* v = smk_open("anim\\gclogo.smk", nullptr);
//     if (!v) ... refused (missing, not SMK2, too big, damaged) ...
//     smk_decode_frame(v, frame);   // width x height bytes
//     smk_next_frame(v);            // after the last frame: frame 0 again
//     smk_close(v);
//
// There are no threads and no timer: the caller paces the frames.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct SmkVideo;

// Frames larger than this are refused, so that a damaged header cannot ask
// for huge buffers.
constexpr int SMK_MAX_WIDTH = 640;
constexpr int SMK_MAX_HEIGHT = 480;

// Opens a video by its DOS path (drive mapping, names matched without regard
// to case). Null when the file cannot be read or is refused; *why (when
// given) then names the reason in a few words.
SmkVideo* smk_open(const char* dos_path, const char** why);
// The same over bytes already in memory (copied).
SmkVideo* smk_open_memory(const uint8_t* data, size_t length, const char** why);
void smk_close(SmkVideo* video);  // null does nothing

int smk_width(const SmkVideo* video);
int smk_height(const SmkVideo* video);
int smk_frame_count(const SmkVideo* video);  // as the header gives it
int smk_frame_index(const SmkVideo* video);  // of the current frame
// Whether the current frame brought a new palette, and the palette in use
// (768 bytes of 6-bit red, green, blue).
bool smk_palette_changed(const SmkVideo* video);
const uint8_t* smk_palette(const SmkVideo* video);

// Copies the current frame's colour indices into out (width x height bytes,
// bottom row first).
void smk_decode_frame(const SmkVideo* video, uint8_t* out);
// Decodes the following frame; after the last one the video starts again
// from frame 0. A frame the decoder refuses keeps the last good picture and
// the next call starts from frame 0. False when the frame was refused.
bool smk_next_frame(SmkVideo* video);
