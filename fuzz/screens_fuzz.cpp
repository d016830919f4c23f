// What the computer screens read from their libraries, chosen by the first
// byte (modulo 3), the rest being the file:
//   0 a PCX picture with its palette: loaded, faded to, drawn whole, opaque
//     and see-through, cropped, and copied into a second picture
//   1 an .fgf font: loaded, selected, texts drawn on the screen (each
//     alignment) and into a picture
//   2 a WAV sound: loaded, played and mixed, stopped and freed
#include <cstring>
#include <vector>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_font.h"
#include "computers/cinter_palette.h"
#include "computers/cinter_sound.h"
#include "core/mfs.h"
#include "core/paths.h"
#include "fuzz/fuzz_support.h"
#include "platform/audio_mixer.h"
#include "platform/gkit.h"
#include "player/setup_file.h"
#include "sound/sound.h"
#include "sound/sound_drivers.h"

namespace {

const char* const file_names[] = {"FUZZ.PCX", "FUZZ.FGF", "FUZZ.WAV"};

void picture(int32_t lib) {
    BitmapObject pic{}, copy{};
    uint8_t palette[768] = {};
    cinter_bitmap_load_pcx(lib, "FUZZ.PCX", &pic, palette);
    cinter_palette_fade(0, 256, 4, palette);
    cinter_palette_fade(0, 256, 2, nullptr);
    for (int32_t transparent : {0, 1}) {
        cinter_bitmap_blit(&pic, 40, 100, transparent);
        cinter_bitmap_blit_part(&pic, pic.height / 4, pic.width / 4, pic.height / 2, pic.width / 2,
                                300, 500, transparent);
    }
    cinter_bitmap_create(&copy, nullptr, 64, 64);
    cinter_bitmap_copy(&copy, &pic, 0, 0, pic.height, pic.width, 8, 8, 1);
    cinter_bitmap_free(&copy);
    cinter_bitmap_free(&pic);
}

void font(int32_t lib) {
    FontHandle f{};
    if (!cinter_font_load("FUZZ.FGF", lib, &f)) return;
    cinter_font_select(&f);
    char text[128];
    for (int i = 0; i < 127; ++i) text[i] = char(' ' + i % 95);
    text[127] = 0;
    for (int32_t alignment : {ALIGN_LEFT, ALIGN_RIGHT, ALIGN_CENTRE})
        cinter_text(200, 320, alignment, text);
    cinter_text_left(470, 630, "Edge");
    BitmapObject pic{};
    cinter_bitmap_create(&pic, nullptr, 40, 200);
    cinter_bitmap_text(&pic, 5, 100, ALIGN_CENTRE, text);
    cinter_bitmap_free(&pic);
    cinter_font_select(nullptr);
    cinter_font_free(&f);
}

void sound(int32_t lib) {
    SoundEffect e{};
    if (!cinter_sound_load(lib, "FUZZ.WAV", &e)) return;
    const int32_t voice = cinter_sound_play(&e);
    std::vector<int16_t> out(2 * 2048);
    audio_mix(out.data(), 2048);
    if (voice >= 0) cinter_sound_stop(voice);
    cinter_sound_free(&e);
}

}  // namespace

FUZZ_TARGET(screens) {
    if (size < 1) return 0;
    fuzz_setup();
    static bool sound_up = false;
    if (!sound_up) {
        const char ini[] = "[ORBITANE]\r\nhome=.\r\n";
        fuzz_write_file("orbitane.ini", reinterpret_cast<const uint8_t*>(ini), sizeof ini - 1);
        const char hmiset[] =
            "[DIGITAL]\r\nDeviceID=0xE100\r\nDevicePort=0x220\r\nDeviceDMA=1\r\nDeviceIRQ=7\r\n";
        fuzz_write_file("hmiset.cfg", reinterpret_cast<const uint8_t*>(hmiset), sizeof hmiset - 1);
        fuzz_guard([] {
            setup_options[SETUP_SOUNDS] = 1;
            file_init();
            sound_init();
        });
        sound_up = true;
    }
    const int kind = data[0] % 3;
    fuzz_guard(
        [&] {
            gk_mode_set(25);
            const int32_t lib = fuzz_library_with(file_names[kind], data + 1, size - 1);
            if (!lib) return;
            if (kind == 0) picture(lib);
            if (kind == 1) font(lib);
            if (kind == 2) sound(lib);
        },
        [] {
            mfs_reset();
            gk_reset();
        });
    return 0;
}
