/*
 * Draws the mission control screen in two forms on a background of colour 0 and adds both to
 * library 1. Title bar and panel are the same in each; the choosing flag only adds the buttons.
 */
#include "tools/databuild/miscon_writer.h"

#include "tools/databuild/canvas.h"
#include "tools/databuild/interface_writer.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/sample.h"

namespace databuild {

using namespace interface_colours;

std::vector<uint8_t> miscon_picture(bool choosing) {
    Canvas c(INTERFACE_WIDTH, INTERFACE_HEIGHT, 0);
    c.fill(16, 14, 500, 40, uint8_t(GREEN + 4));
    c.frame(16, 14, 500, 40, uint8_t(GREEN + 20));
    c.text("MISSION CONTROL", 28, 17, 3, WHITE);
    c.fill(20, 60, 619, 400, uint8_t(GREEN + 1));
    c.frame(20, 60, 619, 400, uint8_t(GREEN + 14));
    if (choosing) {
        // The buttons stand below the panel, which ends at row 400, with one free column between
        // them: 118, then 120.
        const struct {
            int x0, x1;
            const char* label;
        } buttons[2] = {{49, 118, "ACCEPT"}, {120, 189, "BACK"}};
        for (const auto& b : buttons)
            draw_button(c, b.x0, 436, b.x1, 468, uint8_t(GREEN + 8), uint8_t(GREEN + 24), b.label,
                        449, 1, WHITE);
    }
    // The pixels are indexes, so the file needs the palette whose blocks were used above.
    return pcx_build_8bit(c.width, c.height, c.pixels, interface_palette());
}

namespace {
void add_miscon(SampleData& data) {
    data.add(1, "misconnn.pcx", miscon_picture(false));
    data.add(1, "misconon.pcx", miscon_picture(true));
}
}  // namespace

}  // namespace databuild

DATABUILD_CONTRIBUTOR(miscon_art, 50, databuild::add_miscon);
