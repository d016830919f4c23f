/*
 * Turns playing sample voices into interleaved 16-bit stereo and keeps the output stream fed.
 * audio_sample_start fills a slot in the shared voice table, the other sample calls change that
 * slot by handle, and mix_voice advances it until it frees itself. Both pump and direct callers
 * reach the voices through audio_mix, so either one moves playback on. The driver has to be open
 * before a sample can start, and its open and close calls take and give back one use of the
 * counted output.
 */
#include "platform/audio_mixer.h"

#include <algorithm>

#include "platform/byte_order.h"
#include "platform/midi.h"
#include "platform/platform.h"

namespace {

AudioVoice voices[AUDIO_VOICES];
bool driver_open = false;

// ---- output stream ------------------------------------------------------------
// Both drivers share one output: it is open while either is.

enum : uint64_t {
    MIX_CHUNK = 512,     // frames mixed per pass over the voices
    MAX_BURST = 22050,   // more than a second behind (a stalled loop): skip the rest
    DEVICE_LEAD = 2048,  // frames kept queued on a real device (about 93 ms)
};

struct Output {
    int users = 0;
    int hook = -1;
    uint64_t start_us = 0;
    uint64_t frames_written = 0;  // since start_us
};
Output output;

// Whole seconds and the remainder are converted apart, so the product stays small even for a large
// clock value. 1,500,000 us gives 22050 + 11025 = 33075 frames.
uint64_t frames_at(uint64_t us) {
    return us / 1000000u * AUDIO_MIX_RATE + us % 1000000u * AUDIO_MIX_RATE / 1000000u;
}

void pump() {
    if (output.users == 0) return;
    bool write = plat_audio_is_open();
    uint64_t n = 0;
    if (plat_audio_device_paced()) {
        // A real device plays at its own pace: keep its queue a little ahead,
        // so it never runs dry between polls, and let the voices advance as
        // the device takes their frames.
        size_t queued = plat_audio_queued_frames();
        // The comparison comes first because the subtraction is unsigned: a queue longer than the
        // lead would wrap to a huge count.
        n = queued < DEVICE_LEAD ? DEVICE_LEAD - queued : 0;
    } else {
        // A virtual device (or none): the clock says how much has been played.
        uint64_t now = plat_ticks_us();
        uint64_t due = now < output.start_us ? 0 : frames_at(now - output.start_us);
        if (due <= output.frames_written) return;
        n = due - output.frames_written;
        if (n > MAX_BURST) {
            // Moves the count past the skipped frames, so the loop below ends exactly at due. With
            // due 100000 and 10000 written, it becomes 77950, and 22050 mixed frames bring it to
            // 100000. Voices do not advance over the skipped part.
            output.frames_written = due - MAX_BURST;
            n = MAX_BURST;
        }
    }
    int16_t buffer[MIX_CHUNK * 2];
    while (n > 0) {
        size_t k = static_cast<size_t>(std::min<uint64_t>(n, MIX_CHUNK));
        audio_mix(buffer, k);
        // Mixing happens even when nothing is written, since that is what moves voices to their
        // end without a device.
        if (write) plat_audio_write(buffer, k);
        output.frames_written += k;
        n -= k;
    }
}

void poll_hook(void*) {
    pump();
}

// ---- voices -------------------------------------------------------------------

bool valid_voice(int driver, int handle) {
    return driver_open && driver == 0 && handle >= 0 && handle < AUDIO_VOICES &&
           voices[handle].in_use;
}

// The result is 32.32 fixed point, so the rate is widened before the shift. 11025 Hz gives
// 0x80000000, half a source frame per output frame.
uint64_t step_for_rate(uint32_t rate) {
    return (static_cast<uint64_t>(rate) << 32) / AUDIO_MIX_RATE;
}

// 0x7FFF (full) becomes exactly 1.0 in 16.16, so full volume copies samples.
uint32_t volume_q16(uint32_t v15) {
    return (v15 * 65536u + 0x3FFF) / 0x7FFF;
}

// Pan as balance: the centre keeps both sides whole, each end silences the
// other side.
uint32_t pan_left_q16(uint32_t pan) {
    // Needs pan <= 0xFFFF, or the subtraction wraps; the start and set calls mask it. The right
    // half spans 0x7FFF steps and the left half 0x8000, hence the different divisors in the two
    // functions.
    return pan <= 0x8000 ? 65536u : ((0xFFFFu - pan) * 65536u + 0x3FFF) / 0x7FFF;
}
uint32_t pan_right_q16(uint32_t pan) {
    return pan >= 0x8000 ? 65536u : pan * 65536u / 0x8000;
}

int32_t read_sample(const AudioVoice& v, uint32_t frame, uint32_t side) {
    // Mono data ignores side, so both outputs read the same sample.
    uint32_t index = frame * v.channels + (v.channels == 2 ? side : 0);
    bool is_unsigned = (v.format & AUDIO_FORMAT_UNSIGNED) != 0;
    if (v.bits == 8) {
        uint8_t b = v.data[index];
        // Eight-bit data is scaled to the 16-bit range: unsigned 128 becomes 0, 0 becomes -32768
        // and 255 becomes 32512.
        return is_unsigned ? (static_cast<int32_t>(b) - 128) * 256
                           : static_cast<int32_t>(static_cast<int8_t>(b)) * 256;
    }
    const uint8_t* p = v.data + static_cast<size_t>(index) * 2;
    uint16_t u = le_u16(p);
    return is_unsigned ? static_cast<int32_t>(u) - 32768
                       : static_cast<int32_t>(static_cast<int16_t>(u));
}

// Adds one voice into acc, which the caller must have cleared. v.frames must not be zero, or an
// endless loop would never leave the wrap below; audio_sample_start refuses such samples.
void mix_voice(AudioVoice& v, int32_t* acc, size_t frame_count) {
    int64_t gain_l =
        static_cast<int64_t>(volume_q16(v.volume & 0x7FFF)) * pan_left_q16(v.pan) >> 16;
    int64_t gain_r =
        static_cast<int64_t>(volume_q16((v.volume >> 16) & 0x7FFF)) * pan_right_q16(v.pan) >> 16;
    for (size_t i = 0; i < frame_count; ++i) {
        uint32_t f = static_cast<uint32_t>(v.position >> 32);
        int64_t frac = static_cast<int64_t>((v.position >> 16) & 0xFFFF);
        // The frame after the last is the first again while the sample loops.
        uint32_t next = f + 1 < v.frames ? f + 1 : (v.loops_left != 0 ? 0 : f);
        for (uint32_t side = 0; side < 2; ++side) {
            int64_t a = read_sample(v, f, side);
            int64_t b = read_sample(v, next, side);
            // Linear interpolation between neighbouring frames: a = 1000, b = 2000 and frac =
            // 0x8000 give 1500.
            int64_t s = a + (((b - a) * frac) >> 16);
            int64_t g = side == 0 ? gain_l : gain_r;
            acc[i * 2 + side] += static_cast<int32_t>((s * g + 0x8000) >> 16);
        }
        // A voice is done as soon as its last frame has been played, so the
        // done test and the voice table agree with what was heard.
        v.position += v.step;
        // A loop, not a single test, because one step can pass a very short sample several times:
        // 96000 Hz moves over four frames. Subtracting the length keeps the fraction, so repeats
        // stay in time.
        while ((v.position >> 32) >= v.frames) {
            if (v.loops_left == 0) {
                v.in_use = 0;
                return;
            }
            // The endless value is negative and is left as it is; a count of 2 gives three plays
            // in all.
            if (v.loops_left > 0) --v.loops_left;
            v.position -= static_cast<uint64_t>(v.frames) << 32;
        }
    }
}

}  // namespace

void audio_output_acquire() {
    // Only the first user starts the clock and adds the hook; a later one joins the running
    // stream.
    if (output.users++ > 0) return;
    plat_audio_open();
    output.start_us = plat_ticks_us();
    output.frames_written = 0;
    output.hook = plat_poll_hook_add(poll_hook, nullptr);
}

void audio_output_release() {
    if (output.users == 0) return;
    if (--output.users > 0) return;
    if (output.hook >= 0) plat_poll_hook_remove(output.hook);
    output = Output{};
}

void audio_system_init() {
    // An open driver may have voices playing, which a reset would cut off.
    if (driver_open) return;
    for (AudioVoice& v : voices) v = AudioVoice{};
}

void audio_system_shutdown() {
    audio_driver_close(0);
    for (AudioVoice& v : voices) v = AudioVoice{};
}

int audio_driver_open(int32_t device_id, uint32_t, uint32_t, int* driver) {
    if (device_id != AUDIO_DEVICE_DIGITAL) return AUDIO_ERR_NO_DEVICE;
    // Opening again succeeds without touching the voices or taking another use of the output, so
    // one close undoes any number of opens.
    if (!driver_open) {
        for (AudioVoice& v : voices) v = AudioVoice{};
        driver_open = true;
        audio_output_acquire();
    }
    if (driver != nullptr) *driver = 0;
    return AUDIO_OK;
}

void audio_driver_close(int driver) {
    // This guard also keeps a repeated close from releasing a use that the MIDI driver holds.
    if (!driver_open || driver != 0) return;
    for (AudioVoice& v : voices) v.in_use = 0;
    driver_open = false;
    audio_output_release();
}

bool audio_driver_is_open() {
    return driver_open;
}

void audio_driver_service() {
    pump();
}

int audio_sample_start(int driver, const AudioStartSample* s) {
    if (!driver_open || driver != 0) return AUDIO_ERR_NOT_OPEN;
    if (s == nullptr || s->data == nullptr) return AUDIO_ERR_BAD_SAMPLE;
    if ((s->bits != 8 && s->bits != 16) || (s->channels != 1 && s->channels != 2))
        return AUDIO_ERR_BAD_SAMPLE;
    if (s->rate < AUDIO_RATE_MIN || s->rate > AUDIO_RATE_MAX) return AUDIO_ERR_BAD_SAMPLE;
    if (s->loop_count < AUDIO_LOOP_ENDLESS) return AUDIO_ERR_BAD_SAMPLE;
    uint32_t frame_bytes = s->bits / 8 * s->channels;
    // The width and channel checks above keep the divisor from being zero. Ten bytes of 16-bit
    // stereo give 10 / 4 = 2 frames.
    uint32_t frames = s->length / frame_bytes;
    if (frames == 0) return AUDIO_ERR_BAD_SAMPLE;
    for (int h = 0; h < AUDIO_VOICES; ++h) {
        AudioVoice& v = voices[h];
        if (v.in_use) continue;
        v = AudioVoice{};
        v.in_use = 1;
        v.data = s->data;
        v.length = s->length;
        v.frames = frames;
        v.bits = s->bits;
        v.channels = s->channels;
        v.format = s->format;
        v.rate = s->rate;
        v.volume = s->volume & 0x7FFF7FFF;
        v.pan = (s->flags & AUDIO_FLAG_PAN) ? (s->pan & 0xFFFF) : AUDIO_PAN_CENTRE;
        v.loops_left = s->loop_count;
        v.position = 0;
        v.step = step_for_rate(s->rate);
        return h;
    }
    return AUDIO_ERR_NO_VOICE;
}

void audio_sample_stop(int driver, int handle) {
    if (valid_voice(driver, handle)) voices[handle].in_use = 0;
}

bool audio_sample_done(int driver, int handle) {
    return !valid_voice(driver, handle);
}

void audio_sample_set_volume(int driver, int handle, uint32_t volume) {
    if (valid_voice(driver, handle)) voices[handle].volume = volume & 0x7FFF7FFF;
}

uint32_t audio_sample_get_volume(int driver, int handle) {
    return valid_voice(driver, handle) ? voices[handle].volume : 0;
}

void audio_sample_set_pan(int driver, int handle, uint32_t pan) {
    if (valid_voice(driver, handle)) voices[handle].pan = pan & 0xFFFF;
}

void audio_sample_set_rate(int driver, int handle, uint32_t rate) {
    if (!valid_voice(driver, handle)) return;
    rate = std::clamp<uint32_t>(rate, AUDIO_RATE_MIN, AUDIO_RATE_MAX);
    // The position is kept, so playback goes on from the same place at the new speed.
    voices[handle].rate = rate;
    voices[handle].step = step_for_rate(rate);
}

const AudioVoice* audio_voice_table() {
    return voices;
}

void audio_mix(int16_t* out, size_t frame_count) {
    int32_t acc[MIX_CHUNK * 2];
    while (frame_count > 0) {
        size_t k = static_cast<size_t>(std::min<uint64_t>(frame_count, MIX_CHUNK));
        std::fill(acc, acc + k * 2, 0);
        if (driver_open) {
            for (AudioVoice& v : voices)
                if (v.in_use) mix_voice(v, acc, k);
        }
        // Outside the driver test, so music is mixed while the digital driver is closed.
        midi_render_add(acc, k);
        // Clipping waits until everything is summed in 32 bits, so loud voices of opposite sign
        // can still cancel.
        for (size_t i = 0; i < k * 2; ++i)
            out[i] = static_cast<int16_t>(std::clamp<int32_t>(acc[i], -32768, 32767));
        out += k * 2;
        frame_count -= k;
    }
}
