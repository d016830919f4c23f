// The audio output stream: opened on the backend's device, written from poll.
#include "platform/audio_out.h"

#include <cstdio>

#include "platform/layer_state.h"

using namespace plat_core;

bool plat_audio_open() {
    if (layer.audio_open) return true;
    if (!ensure_init()) return false;
    layer.audio_open = layer.backend->audio_open();
    // The device's own libraries say nothing (the backend opens it quietly);
    // one line of ours says what is missing, once a run.
    static bool reported = false;
    if (!layer.audio_open && !reported) {
        reported = true;
        std::fprintf(stderr, "No sound device could be opened: playing in silence.\n");
    }
    return layer.audio_open;
}

void plat_audio_close() {
    if (!layer.audio_open) return;
    layer.audio_open = false;
    if (layer.backend) layer.backend->audio_close();
}

bool plat_audio_is_open() {
    return layer.audio_open;
}

bool plat_audio_device_paced() {
    return layer.audio_open && layer.backend->audio_paces_mixer;
}

void plat_audio_write(const int16_t* frames, size_t frame_count) {
    if (layer.audio_open && frames && frame_count) layer.backend->audio_write(frames, frame_count);
}

size_t plat_audio_queued_frames() {
    return layer.audio_open ? layer.backend->audio_queued() : 0;
}
