/*
 * Synthesises the sample sounds and adds them to library 5 as WAV images. The tone, noise and
 * chatter makers compute samples as doubles around zero, and to_u8 turns them into unsigned bytes;
 * the engine hum is stored as 16-bit samples instead. All of them finish in wav_build, which puts
 * the header in front. sample_sounds is the one list behind both the contributor and
 * sample_sound_names, so the names reported match the entries added.
 */
#include "tools/databuild/sound_writer.h"

#include <cmath>
#include <cstring>

#include "sound/sound_cache.h"
#include "tools/databuild/byte_out.h"
#include "tools/databuild/sample.h"

namespace databuild {
namespace {

constexpr double PI = 3.14159265358979323846;

// Silence is 128, 1 maps to 255 and -1 to 1. The limits catch input beyond that range, which would
// not fit the byte.
uint8_t to_u8(double v) {  // -1 .. 1
    double s = std::round(128.0 + v * 127.0);
    if (s < 0) s = 0;
    if (s > 255) s = 255;
    return static_cast<uint8_t>(s);
}

// Our own small generator, so the noise is the same on every host.
struct Noise {
    uint32_t state;
    double next() {  // -1 .. 1
        // The state wraps modulo 2^32. Its top 24 bits divided by 2^23 give 0 up to just below 2,
        // so the result can be -1 but never reaches 1. Seed 0 first yields about -0.528.
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

// A hum for the engine loop: whole periods of 55 Hz and its harmonics, so
// that the loop joins without a click. 16-bit.
std::vector<uint8_t> engine_hum(uint32_t rate) {
    // The integer division makes a period a whole number of samples: at 11025 Hz it is 200, so the
    // loop has 4000 frames and really sounds at 55.125 Hz.
    const uint32_t frames = rate / 55 * 20;  // twenty periods of the lowest note
    const double period = static_cast<double>(rate / 55);
    std::vector<uint8_t> pcm;
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = (i % static_cast<uint32_t>(period)) / period;
        const double v =
            0.5 * std::sin(2 * PI * t) + 0.25 * std::sin(4 * PI * t) + 0.12 * std::sin(6 * PI * t);
        // The three amplitudes add up to 0.87, so a sample stays within 13920 either way and fits
        // int16_t.
        const int16_t s = static_cast<int16_t>(std::lround(v * 16000.0));
        put16(pcm, static_cast<uint16_t>(s));
    }
    return wav_build(pcm, 16, 1, rate);
}

// Radio chatter: a squelch burst, then a few short beeps.
std::vector<uint8_t> chatter(uint32_t seed, uint32_t rate) {
    Noise noise{seed};
    std::vector<uint8_t> pcm;
    const uint32_t burst = rate / 10;
    for (uint32_t i = 0; i < burst; ++i) pcm.push_back(to_u8(noise.next() * 0.3));
    for (int beep = 0; beep < 3; ++beep) {
        // The seed picks where the cycle of four pitches starts: 100 beeps at 700, 850 and 1000
        // Hz, 103 at 1150, 700 and 850 Hz.
        const double hz = 700.0 + 150.0 * static_cast<double>((seed + beep) % 4);
        for (uint32_t i = 0; i < rate / 12; ++i)
            pcm.push_back(to_u8(0.4 * std::sin(2 * PI * hz * i / rate)));
        for (uint32_t i = 0; i < rate / 20; ++i) pcm.push_back(to_u8(noise.next() * 0.05));
    }
    return wav_build(pcm, 8, 1, rate);
}

struct Named {
    const char* name;
    std::vector<uint8_t> data;
};

std::vector<Named> sample_sounds() {
    std::vector<Named> out;
    // The effects loaded for the whole run.
    out.push_back({"BAT10.WAV", wav_noise(0.6, 10, 0.6, 0.0)});
    out.push_back({"BAT11.WAV", wav_noise(0.9, 11, 0.8, 0.0)});
    out.push_back({"BAT9.WAV", wav_noise(1.2, 9, 0.9, 0.0)});
    out.push_back({"BAT6.WAV", wav_noise(0.25, 6, 0.3, 0.1)});
    out.push_back({"LASER1.WAV", wav_tone(2200.0, 600.0, 0.25, 90)});
    out.push_back({"BAT18.WAV", wav_noise(0.4, 18, 0.5, 0.0, 22050)});
    // Further effects the screens and the flight deck name.
    out.push_back({"BAT2.WAV", wav_tone(300.0, 900.0, 0.3, 80)});
    out.push_back({"BAT21.WAV", wav_noise(0.5, 21, 0.7, 0.0)});
    out.push_back({"BAT22.WAV", wav_tone(1200.0, 1200.0, 0.1, 60)});
    out.push_back({"BAT29.WAV", wav_tone(800.0, 200.0, 0.4, 80)});
    out.push_back({"BAT30.WAV", wav_noise(0.8, 30, 0.95, 0.2)});
    // The bridge commands: engines (the capital ship's and a craft's) on
    // and off, the crewperson chime, the reactor on and off.
    out.push_back({"BAT4.WAV", wav_tone(200.0, 500.0, 0.4, 80)});
    out.push_back({"BAT5.WAV", wav_tone(500.0, 200.0, 0.4, 80)});
    out.push_back({"BAT16.WAV", wav_tone(120.0, 360.0, 0.6, 90)});
    out.push_back({"BAT17.WAV", wav_tone(360.0, 120.0, 0.6, 90)});
    out.push_back({"BAT23.WAV", wav_tone(1000.0, 1500.0, 0.15, 60)});
    out.push_back({"BAT25.WAV", wav_noise(0.8, 25, 0.9, 0.4)});
    out.push_back({"BAT26.WAV", wav_noise(0.8, 26, 0.6, 0.0)});
    // The ship loops.
    out.push_back({"SBENGINE.WAV", engine_hum(11025)});
    // A final level of 1.0 keeps the noise from fading, which would be heard as a pulse each time
    // the loop restarts.
    out.push_back({"I-SPACE.WAV", wav_noise(1.0, 21, 0.97, 1.0)});
    out.push_back({"I-PLANET.WAV", wav_noise(1.0, 22, 0.9, 1.0)});
    // The bridge radio chatter.
    const char* chatter_names[] = {"SBV100AC.WAV", "SBV100BC.WAV", "SBV100CC.WAV", "SBV100DC.WAV"};
    for (uint32_t i = 0; i < 4; ++i) out.push_back({chatter_names[i], chatter(100 + i, 11025)});
    // Some of the ship's voice messages, each a two-note chime of its own.
    const char* voices[] = {
        "SBV2.WAV",
        "SBV3.WAV",
        "SBV4.WAV",
        "SBV5.WAV",
        "SBV6.WAV",
        "SBV7.WAV",
        "SBV10A.WAV",
        "SBV10B.WAV",
        "SBV10C.WAV",
        "SBV11.WAV",
        "SBV13.WAV",
        "SBV14.WAV",
        "SBV15.WAV",
        "SBV17.WAV",
        "SBV18.WAV",
        "SBV20.WAV",
        "SBV21.WAV",
        "SBV24.WAV",
        "SBV26.WAV",
        "SBV28.WAV",
        "SBV30.WAV",
        "SBV31.WAV",
        "SBV82ANO.WAV",
        "SBV82BNO.WAV",
        "SBV82CNO.WAV",
        "SBV82JNO.WAV",
        "SBV82KNO.WAV",
        "SBV82LNO.WAV",
        "SBV83CCM.WAV",
        "SBV85STO.WAV",
        "SBV85TTO.WAV",
        "SBV85UTO.WAV",
        "SBV85VTO.WAV",
        "SBV88DTO.WAV",
        // The bridge commands' reports.
        "SBV29.WAV",
        "SBV81AFO.WAV",
        "SBV81BFO.WAV",
        "SBV81DFO.WAV",
        "SBV81GFO.WAV",
        "SBV81HFO.WAV",
        "SBV81IFO.WAV",
        "SBV82ENO.WAV",
        "SBV86STO.WAV",
        "SBV86VTO.WAV",
        "SBV86WTO.WAV",
        "SBV87CTO.WAV",
        "SBV87DTO.WAV",
        "SBV87FTO.WAV",
        "SBV87GTO.WAV",
        "SBV87HTO.WAV",
        "SBV87MTO.WAV",
        "SBV87PTO.WAV",
        "SBV88BTO.WAV",
        "SBV88CTO.WAV",
        "SBV88HTO.WAV",
        "SBV88ITO.WAV",
        "SBV97CCE.WAV",
    };
    for (size_t i = 0; i < sizeof voices / sizeof voices[0]; ++i) {
        // The pitch depends on the position in the list: the first voice pairs 330 with 495 Hz,
        // the next 345 with 517.5 Hz. A name inserted in the middle shifts the chimes of those
        // behind it.
        const double low = 330.0 + 15.0 * static_cast<double>(i);
        std::vector<uint8_t> a = wav_tone(low, low, 0.15, 70);
        std::vector<uint8_t> b = wav_tone(low * 1.5, low * 1.5, 0.2, 70);
        // Both headers are cut off before joining, or the second would be heard as samples. The
        // rate given to wav_build below must be the one wav_tone used, or the pitch would change.
        std::vector<uint8_t> pcm(a.begin() + WAV_HEADER_SIZE, a.end());
        pcm.insert(pcm.end(), b.begin() + WAV_HEADER_SIZE, b.end());
        out.push_back({voices[i], wav_build(pcm, 8, 1, 11025)});
    }
    return out;
}

void add_sounds(SampleData& data) {
    for (Named& s : sample_sounds()) data.add(5, s.name, std::move(s.data));
}

}  // namespace

std::vector<uint8_t> wav_build(const std::vector<uint8_t>& data, uint16_t bits, uint16_t channels,
                               uint32_t rate) {
    std::vector<uint8_t> out(WAV_HEADER_SIZE + data.size(), 0);
    uint8_t* h = out.data();
    const uint32_t n = static_cast<uint32_t>(data.size());
    const uint16_t block = static_cast<uint16_t>(channels * (bits / 8));
    WavHeader fields{};
    std::memcpy(fields.riff, "RIFF", 4);
    // The RIFF size leaves out its own tag and size field, 8 bytes of the 44-byte PCM header.
    fields.riff_size = 36 + n;
    std::memcpy(fields.wave_fmt, "WAVEfmt ", 8);
    fields.fmt_size = 16;
    fields.format = 1;  // PCM
    fields.channels = channels;
    fields.rate = rate;
    fields.byte_rate = rate * block;
    fields.block_align = block;
    fields.bits = bits;
    std::memcpy(fields.data, "data", 4);
    // Holds the offset where the samples end, counted from the start of the image, and not their
    // byte count alone.
    fields.data_end = n + static_cast<uint32_t>(WAV_HEADER_SIZE);
    image_write(wav_header_layout, &fields, h);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (n) std::memcpy(h + WAV_HEADER_SIZE, data.data(), n);
    return out;
}

std::vector<uint8_t> wav_tone(double start_hz, double end_hz, double seconds, int level,
                              uint32_t rate) {
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::vector<uint8_t> pcm(frames);
    double phase = 0;
    for (uint32_t i = 0; i < frames; ++i) {
        const double f = static_cast<double>(i) / frames;
        const double hz = start_hz + (end_hz - start_hz) * f;
        // Adding up the phase step by step keeps the wave continuous while the frequency slides; a
        // constant tone is the case where both ends are equal.
        phase += 2 * PI * hz / rate;
        // The last fifth fades linearly to avoid a click at the end: at f = 0.9 the factor is 0.5.
        const double fade = f > 0.8 ? (1.0 - f) / 0.2 : 1.0;
        pcm[i] = to_u8(std::sin(phase) * fade * level / 127.0);
    }
    return wav_build(pcm, 8, 1, rate);
}

std::vector<uint8_t> wav_noise(double seconds, uint32_t seed, double smoothing, double decay_to,
                               uint32_t rate) {
    Noise noise{seed};
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::vector<uint8_t> pcm(frames);
    double smooth = 0;
    for (uint32_t i = 0; i < frames; ++i) {
        const double f = static_cast<double>(i) / frames;
        // A running average that dulls the noise as smoothing nears 1. The gain below makes up for
        // the lost level: 0.6 gives about 0.625, 0.97 about 2.06. The small constant keeps the
        // division finite at a smoothing of 1.
        smooth = smoothing * smooth + (1.0 - smoothing) * noise.next();
        // Smoothing takes the level down; bring it back up.
        const double gain = 1.0 / std::sqrt(1.0 - smoothing * smoothing + 1e-9) * 0.5;
        const double envelope = 1.0 + (decay_to - 1.0) * f;
        double v = smooth * gain * envelope;
        // With a gain above 1 the product can leave the range, so peaks are cut here.
        if (v > 1) v = 1;
        if (v < -1) v = -1;
        pcm[i] = to_u8(v);
    }
    return wav_build(pcm, 8, 1, rate);
}

std::vector<std::string> sample_sound_names() {
    std::vector<std::string> names;
    // Synthesises the whole set just to read the names, so a caller needing them repeatedly should
    // keep the result.
    for (const Named& s : sample_sounds()) names.push_back(s.name);
    return names;
}

}  // namespace databuild

// Stands outside the namespace, hence the qualified name; add_sounds has internal linkage and can
// be registered only from this source file.
DATABUILD_CONTRIBUTOR(sounds, 50, databuild::add_sounds);
