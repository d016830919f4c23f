// Background music: a song picked at random from the music library (the
// sixth library) and handed to the kit's MIDI song player. Music plays only
// while effects are on and the music setting (settings word 11) is on.
//
// A song buffer is a 32-byte header followed by the song record as the
// library holds it; the first header word points at the record, the rest of
// the header is zero. The buffer stays locked while the kit has the song.
#pragma once
#include <cstdint>

extern int32_t music_song;        // kit handle of the current song, -1 when none
extern int32_t music_last_index;  // music library index of the last song chosen, -1 when none

// Stops the current song and starts another one from the music library,
// never the one chosen last (with one song: that song once).
void music_play_random();
void music_stop();
void music_pause();
void music_resume();
// Loads and starts one song of the music library; its handle, or -1. A song
// the library lists but cannot deliver ends the program ("link" or "data").
int32_t music_load_song(const char* name);
// Stops a song, releases it in the kit and frees its buffer.
void music_free_song(int32_t handle);
// Frees every song buffer without asking the kit (which has already let the
// songs go, as when the drivers close).
void music_forget_buffers();
