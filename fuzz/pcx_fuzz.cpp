// PCX pictures as the graphics kit decodes them onto the screen.
#include "fuzz/fuzz_support.h"
#include "platform/gkit.h"
#include "platform/video.h"

FUZZ_TARGET(pcx) {
    fuzz_guard([&] {
        plat_video_mode_set(PLAT_MODE_640x480);
        gk_pcx_decode(data, size);
    });
    return 0;
}
