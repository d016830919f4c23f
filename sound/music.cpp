/*
 * Draws a random song from the music library, copies its record into a buffer of its own and hands
 * that to the kit's MIDI player. music_play_random goes through music_stop and then
 * music_load_song, and the handle that comes back is what pause, resume and stop work on. A
 * started song keeps its buffer in song_buffers until it is freed, because the header at the front
 * of the buffer points into that same buffer.
 */
#include "sound/music.h"

#include <cstdlib>
#include <cstring>

#include "core/fatal.h"
#include "core/interrupts.h"
#include "core/mfs.h"
#include "core/random.h"
#include "platform/midi.h"
#include "player/setup_file.h"
#include "sound/sound.h"
#include "sound/sound_drivers.h"

int32_t music_song = -1;
int32_t music_last_index = -1;

namespace {

constexpr const char* MODULE = "sbmusic";
// Without start-up (tests), the music library is taken to be the sixth opened.
constexpr int32_t MUSIC_LIBRARY = LIB_SLOT_MUSIC + 1;

struct SongBuffer {
    int32_t song;  // -1: the place is free
    uint8_t* buffer;
    size_t size;
};
// A place has to start at -1; a zero-filled one would read as holding song 0.
SongBuffer song_buffers[MIDI_MAX_SONGS] = {
    {-1, nullptr, 0}, {-1, nullptr, 0}, {-1, nullptr, 0}, {-1, nullptr, 0},
    {-1, nullptr, 0}, {-1, nullptr, 0}, {-1, nullptr, 0}, {-1, nullptr, 0},
};

int32_t music_library() {
    return lib_ids[LIB_SLOT_MUSIC] > 0 ? lib_ids[LIB_SLOT_MUSIC] : MUSIC_LIBRARY;
}

void free_buffer(uint8_t* buffer, size_t size) {
    mem_lock_region(buffer, static_cast<uint32_t>(size), 0);
    std::free(buffer);
}

}  // namespace

void music_play_random() {
    if (!sound_effects_on) return;
    Library* lib = Get_Mfs_Lib(music_library());
    const int32_t n = lib->count;
    if (n == 0) return;
    int32_t index;
    // With a single song the loop below could never end once index 0 had been chosen. Here song 0
    // is taken once, and again only after music_stop has cleared the index.
    if (n == 1) {
        if (music_last_index == 0) return;
        index = 0;
    } else {
        do {
            // With n = 3 and a last index of 1, a draw of 1 is thrown away and 0 or 2 is kept.
            index = game_rand() % n;
        } while (index == music_last_index);
    }
    // Stopping has to wait until the draw is done, because music_stop resets the music_last_index
    // that the draw compares against.
    music_stop();
    // The directory entry gives the name; an undated library has no
    // extension, and the name then ends in the bare ".".
    const LibraryDirEntry entry = library_dir_entry(lib, static_cast<uint32_t>(index));
    char name[16];
    std::strcpy(name, entry.name);
    std::strcat(name, ".");
    std::strcat(name, entry.extension);
    music_song = music_load_song(name);
    // Set even when loading gave -1, so the next draw passes over that song as well.
    music_last_index = index;
}

void music_stop() {
    if (music_song != -1) music_free_song(music_song);
    music_song = -1;
    music_last_index = -1;
}

void music_pause() {
    if (music_song != -1) midi_song_pause(music_song);
}

void music_resume() {
    if (music_song != -1) midi_song_resume(music_song);
}

int32_t music_load_song(const char* name) {
    if (!sound_effects_on || !setup_options[SETUP_ANIMATIONS]) return -1;
    const int32_t lib = music_library();
    MfsEntry* entry = MfsFindEntry(lib, name);
    if (!entry) alloc_failed("link", 0);
    const uint8_t* record = entry ? static_cast<const uint8_t*>(DerefLink(lib, entry)) : nullptr;
    if (!record) alloc_failed("data", 0);
    if (!entry || !record) return -1;

    const size_t size = static_cast<size_t>(entry->size) + MIDI_SONG_HEADER_BYTES;
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(size));
    if (!buffer) {
        alloc_failed(MODULE, 48);
        return -1;
    }
    std::memset(buffer, 0, MIDI_SONG_HEADER_BYTES);
    std::memcpy(buffer + MIDI_SONG_HEADER_BYTES, record, static_cast<size_t>(entry->size));
    mem_lock_region(buffer, static_cast<uint32_t>(size), 1);
    MidiSongHeader header{};
    header.data = buffer + MIDI_SONG_HEADER_BYTES;
    std::memcpy(buffer, &header, sizeof header);

    int song = -1;
    // A failure undoes only what was reached: a refused init just frees the buffer, a refused
    // start releases the song first, and a song without a place is stopped, released and then
    // freed.
    if (midi_song_init(sound_midi_driver, buffer, size, &song) == MIDI_OK) {
        if (midi_song_start(song) == MIDI_OK) {
            for (SongBuffer& b : song_buffers) {
                if (b.song != -1) continue;
                b = SongBuffer{song, buffer, size};
                return song;
            }
            // The kit holds no more songs than there are places here.
            midi_song_stop(song);
        }
        midi_song_release(song);
    }
    free_buffer(buffer, size);
    return -1;
}

// The kit lets go of the song before its buffer is freed. Callers must not pass -1, which is also
// the mark of a free place; music_stop checks for it.
void music_free_song(int32_t handle) {
    midi_song_stop(handle);
    midi_song_release(handle);
    for (SongBuffer& b : song_buffers) {
        if (b.song != handle) continue;
        free_buffer(b.buffer, b.size);
        b = SongBuffer{-1, nullptr, 0};
    }
}

void music_forget_buffers() {
    for (SongBuffer& b : song_buffers) {
        if (b.song == -1) continue;
        free_buffer(b.buffer, b.size);
        b = SongBuffer{-1, nullptr, 0};
    }
    music_song = -1;
}
