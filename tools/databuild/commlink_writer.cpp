#include "tools/databuild/commlink_writer.h"

#include "tools/databuild/canvas.h"
#include "tools/databuild/interface_writer.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/sample.h"

namespace databuild {

namespace {

constexpr uint8_t PANEL = 33;  // near black: text in 250 reads over it
constexpr uint8_t STEEL = 32;  // 32..63 dark to bright
constexpr uint8_t WHITE = 15;
constexpr uint8_t SHEET = 34;  // a dark steel letter sheet
constexpr uint8_t AMBER = 128;

const char* const NAMES[4] = {"1com_log.pcx", "1com_sta.pcx", "1com_clr.pcx", "1comdead.pcx"};

// A side button in the row 437..468 between columns x0 and x1, labelled.
void button(Canvas& c, int x0, int x1, const char* label) {
    c.fill(x0 + 1, 438, x1 - 1, 467, uint8_t(STEEL + 10));
    c.frame(x0, 437, x1, 468, uint8_t(STEEL + 28));
    const int w = text_extent(label, 1);
    c.text(label, (x0 + x1) / 2 - w / 2, 449, 1, WHITE);
}

// The panel of rows 80..440 and columns 45..595, plain for the text; the
// arrows' place (columns 20..44 of rows 80..120) plain too.
void panel(Canvas& c, uint8_t colour) {
    c.fill(45, 80, 595, 440, colour);
    c.fill(20, 80, 44, 120, colour);
    c.frame(18, 78, 597, 442, uint8_t(STEEL + 24));
}

std::vector<uint8_t> draw(int kind) {
    Canvas c(INTERFACE_WIDTH, INTERFACE_HEIGHT, 0);
    c.text("COMMLINK", 330, 20, 3, 0, AMBER);
    if (kind == 3) {
        panel(c, SHEET);
        c.text("RUZORI", 480, 90, 2, uint8_t(AMBER + 20));
        button(c, 16, 202, "CLOSE");
        return c.pixels;
    }
    panel(c, PANEL);
    if (kind == 1) {
        // The statistics and medals columns.
        c.frame(24, 83, 322, 430, uint8_t(STEEL + 16));
        c.frame(342, 83, 612, 430, uint8_t(STEEL + 16));
    } else if (kind == 2) {
        c.frame(220, 176, 460, 212, uint8_t(AMBER + 16));
    }
    button(c, 16, 79, "LOG");
    button(c, 79, 137, "STATS");
    button(c, 137, 202, "DELETE");
    return c.pixels;
}

void add_commlink(SampleData& data) {
    for (auto& [name, bytes] : commlink_library_entries()) data.add(1, name, std::move(bytes));
}

}  // namespace

std::vector<uint8_t> commlink_picture_pixels(const std::string& name) {
    for (int k = 0; k < 4; ++k)
        if (name == NAMES[k]) return draw(k);
    return {};
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> commlink_library_entries() {
    const std::vector<uint8_t> palette = interface_palette();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    for (int k = 0; k < 4; ++k)
        out.push_back(
            {NAMES[k], pcx_build_8bit(INTERFACE_WIDTH, INTERFACE_HEIGHT, draw(k), palette)});
    return out;
}

}  // namespace databuild

DATABUILD_CONTRIBUTOR(commlink_pictures, 50, databuild::add_commlink);
