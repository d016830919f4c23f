// Videos (.smk) as the computer screens play them: opened, up to 40 frames
// stepped with their palettes and pictures, on past the last frame into the
// loop; then through the screens' player, drawn over the saved screen.
#include <vector>

#include "computers/cinter_video.h"
#include "fuzz/fuzz_support.h"
#include "platform/gkit.h"
#include "platform/smk_video.h"
#include "platform/video.h"

FUZZ_TARGET(video) {
    SmkVideo* v = nullptr;
    SmackerPlayer player{};
    fuzz_guard(
        [&] {
            plat_video_mode_set(PLAT_MODE_640x480);
            v = smk_open_memory(data, size, nullptr);
            if (!v) return;
            std::vector<uint8_t> picture(size_t(smk_width(v)) * size_t(smk_height(v)));
            uint32_t sum = 0;
            const int frames = smk_frame_count(v) < 40 ? smk_frame_count(v) + 2 : 40;
            for (int f = 0; f < frames; ++f) {
                if (smk_palette_changed(v)) sum += smk_palette(v)[f % 768];
                smk_decode_frame(v, picture.data());
                sum += picture[size_t(f) % picture.size()];
                smk_next_frame(v);
            }
            (void)sum;
            fuzz_write_file("FUZZ.SMK", data, size);
            if (!cinter_video_open("FUZZ.SMK", &player, 100, 400, 1, 0)) return;
            for (int f = 0; f < 5; ++f) cinter_video_step(&player);
        },
        [&] {
            cinter_video_close(&player);
            smk_close(v);
            gk_reset();
        });
    return 0;
}
