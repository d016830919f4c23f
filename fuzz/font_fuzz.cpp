// .fgf fonts: registered, measured and drawn.
#include "fuzz/fuzz_support.h"
#include "platform/gkit.h"
#include "platform/video.h"

FUZZ_TARGET(font) {
    fuzz_guard(
        [&] {
            plat_video_mode_set(PLAT_MODE_640x480);
            int slot = gk_font_register(data, size);
            // Slot 0 means the font was refused.
            if (!slot) return;
            gk_font_select(slot);
            char text[256];
            // Bytes 1 to 255 once each, without a terminator, so the calls below pass the length.
            for (int i = 0; i < 255; ++i) text[i] = char(i + 1);
            gk_text_width(text, 255);
            gk_text_height(text, 255);
            gk_move(10, 100);
            gk_text(text, 255);
            gk_font_release(slot);
        },
        [] { gk_reset(); });
    // A refused font also ends here, after the cleanup.
    return 0;
}
