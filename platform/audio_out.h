// Audio output: a stream of signed 16-bit interleaved frames that the mixer
// feeds from poll. SDL queues them to the device; headless keeps them in a
// buffer that tests read.
#pragma once
#include <cstddef>
#include <cstdint>

enum { PLAT_AUDIO_RATE = 22050, PLAT_AUDIO_CHANNELS = 2 };

bool plat_audio_open();  // idempotent; false when no device can be opened
void plat_audio_close();
bool plat_audio_is_open();
// True while the open device plays at its own pace (a real sound card): the
// mixer then keeps the device's queue ahead instead of following the clock.
bool plat_audio_device_paced();
void plat_audio_write(const int16_t* frames, size_t frame_count);
size_t plat_audio_queued_frames();  // written but not yet played (headless: 0)
// Headless only: everything written since the last clear.
const int16_t* plat_audio_captured(size_t* frame_count);
void plat_audio_capture_clear();
// Headless: the samples moved inside the capture buffer so far by keeping
// it to the last frames (a long run must move each sample a bounded number
// of times, not the whole buffer every write).
size_t plat_audio_capture_moved();
