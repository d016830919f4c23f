#include "tools/databuild/navitron_writer.h"

#include <cstdio>

#include "core/record_image.h"
#include "player/idx_tables.h"
#include "tools/databuild/canvas.h"
#include "tools/databuild/idx_writer.h"
#include "tools/databuild/interface_writer.h"
#include "tools/databuild/pcx_writer.h"
#include "tools/databuild/sample.h"

namespace databuild {

namespace {

// Colours of the interface palette: the screen's own (the grid, black) and
// the palette's blocks.
constexpr uint8_t GRID = 5;
constexpr uint8_t BLACK = 0;
constexpr uint8_t WHITE = 15;
constexpr uint8_t STEEL = 32;  // 32..63 dark to bright
constexpr uint8_t BLUE = 64;   // 64..95
constexpr uint8_t GREEN = 96;  // 96..126
constexpr uint8_t TEXT = 127;
constexpr uint8_t AMBER = 128;  // 128..159
constexpr uint8_t RUST = 192;   // 192..223

std::string field(const char* text, size_t width) {
    size_t n = 0;
    while (n < width && text[n]) ++n;
    return std::string(text, n);
}

std::vector<StarRecord> stars() {
    const std::vector<uint8_t> bytes = idx_stars();
    std::vector<StarRecord> out(STAR_RECORDS);
    for (int s = 0; s < STAR_RECORDS; ++s)
        image_read(star_record_layout, &out[s], bytes.data() + size_t(s) * STAR_RECORD_SIZE);
    return out;
}

std::vector<PlanetRecord> planets() {
    const std::vector<uint8_t> bytes = idx_planets();
    std::vector<PlanetRecord> out(PLANET_RECORDS);
    for (int p = 0; p < PLANET_RECORDS; ++p)
        image_read(planet_record_layout, &out[p], bytes.data() + size_t(p) * PLANET_RECORD_SIZE);
    return out;
}

// The cell of a location text: its second ":" field.
bool star_cell(const StarRecord& s, int* column, int* row) {
    const std::string location = field(s.location, sizeof s.location);
    const size_t colon = location.find(':');
    if (colon == std::string::npos || colon + 2 >= location.size()) return false;
    const char letter = location[colon + 1], digit = location[colon + 2];
    if (letter < 'A' || letter > 'J' || digit < '0' || digit > '9') return false;
    *column = letter - 'A';
    *row = 9 - (digit - '0');
    return true;
}

// A small star: a plus with a bright middle.
void star_mark(Canvas& c, int x, int y, uint8_t colour) {
    c.fill(x - 3, y, x + 3, y, colour);
    c.fill(x, y - 3, x, y + 3, colour);
    c.fill(x - 1, y - 1, x + 1, y + 1, colour);
    c.set(x, y, WHITE);
}

}  // namespace

std::vector<uint8_t> navchart_pixels() {
    Canvas c(INTERFACE_WIDTH, INTERFACE_HEIGHT, BLACK);
    // Faint background stars, away from the texts the screen draws: the
    // status lines (below row 396, left of column 330) and the warning line
    // (rows 3 to 16 from column 35).
    uint32_t seed = 117;
    for (int i = 0; i < 500; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = int((seed >> 8) % INTERFACE_WIDTH);
        seed = seed * 1103515245u + 12345u;
        const int y = int((seed >> 8) % INTERFACE_HEIGHT);
        if ((y >= 384 && x < 330) || (y <= 20 && x >= 30 && x < 420)) continue;
        c.set(x, y, uint8_t(STEEL + 2 + (seed >> 4) % 10));
    }
    for (int k = 0; k <= 10; ++k) {
        const int x = k == 10 ? INTERFACE_WIDTH - 1 : k * NAV_CELL_WIDTH;
        const int y = k == 10 ? INTERFACE_HEIGHT - 1 : k * NAV_CELL_HEIGHT;
        c.fill(x, 0, x, INTERFACE_HEIGHT - 1, GRID);
        c.fill(0, y, INTERFACE_WIDTH - 1, y, GRID);
    }
    // Each cell's name in its corner: at the top, but at the bottom in row 9
    // (the warning line runs along its top); none where the status lines go
    // (A to E of rows 0 and 1), in the exit cell or in the corner.
    char name[4];
    for (int column = 0; column < 10; ++column)
        for (int row = 0; row < 10; ++row) {
            const int digit = 9 - row;
            if ((column <= 4 && digit <= 1) || (column >= 8 && digit == 9) ||
                (column == 9 && digit == 0))
                continue;
            std::snprintf(name, sizeof name, "%c%d", 'A' + column, digit);
            const int y = row * NAV_CELL_HEIGHT + (digit == 9 ? 39 : 3);
            c.text(name, column * NAV_CELL_WIDTH + 3, y, 1, uint8_t(STEEL + 12));
        }
    // The corner under the logo and the icon bar stays plain.
    c.fill(8 * NAV_CELL_WIDTH + 1, 0, INTERFACE_WIDTH - 1, NAV_CELL_HEIGHT - 1, BLACK);
    // The exit cell.
    const int ex = 9 * NAV_CELL_WIDTH, ey = 9 * NAV_CELL_HEIGHT;
    c.frame(ex + 4, ey + 6, ex + 59, ey + 41, uint8_t(RUST + 20));
    centred(c, "EXIT", ex + 32, ey + 17, 2, WHITE);
    // The systems, each a star named below it.
    for (const StarRecord& s : stars()) {
        int column = 0, row = 0;
        if (!star_cell(s, &column, &row)) continue;
        const int x = column * NAV_CELL_WIDTH + 32, y = row * NAV_CELL_HEIGHT + 22;
        star_mark(c, x, y, uint8_t(AMBER + 26));
        const std::string label = field(s.name, sizeof s.name);
        centred(c, label.c_str(), x, y + 9, 1, TEXT);
    }
    return c.pixels;
}

std::vector<uint8_t> system_chart_pixels(int star) {
    Canvas c(NAV_CHART_WIDTH, NAV_CHART_HEIGHT, uint8_t(BLUE + 1));
    // A faint grid of the 8 x 8 cells of the chart.
    for (int x = 48; x < NAV_CHART_WIDTH; x += 48) c.fill(x, 1, x, NAV_CHART_HEIGHT - 2, BLUE + 5);
    for (int y = 36; y < NAV_CHART_HEIGHT; y += 36) c.fill(1, y, NAV_CHART_WIDTH - 2, y, BLUE + 5);
    const std::vector<StarRecord> all = stars();
    if (star < 0 || star >= int(all.size())) return c.pixels;
    const std::string system = field(all[star].name, sizeof all[star].name);
    // The sun in the lower left, the system's name at the top.
    for (int dy = -9; dy <= 9; ++dy)
        for (int dx = -9; dx <= 9; ++dx)
            if (dx * dx + dy * dy <= 81)
                c.set(26 + dx, 262 + dy, uint8_t(AMBER + 31 - (dx * dx + dy * dy) / 4));
    c.text(system.c_str(), 8, 6, 2, TEXT);
    // The places at their markers, each named to its right.
    for (const PlanetRecord& p : planets()) {
        if (field(p.system, sizeof p.system) != system) continue;
        const int x = p.chart_column, y = p.chart_row;
        c.frame(x - 4, y - 4, x + 4, y + 4, uint8_t(GREEN + 28));
        c.set(x, y, WHITE);
        c.text(field(p.name, sizeof p.name).c_str(), x + 8, y - 3, 1, WHITE);
    }
    return c.pixels;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> navitron_library_entries() {
    const std::vector<uint8_t> palette = interface_palette();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    const std::vector<uint8_t> galaxy = navchart_pixels();
    out.push_back(
        {"NAVCHART.PCX", pcx_build_8bit(INTERFACE_WIDTH, INTERFACE_HEIGHT, galaxy, palette)});
    // The middle window, cut from the same pixels.
    std::vector<uint8_t> middle;
    for (int y = 0; y < NAV_CHART_HEIGHT; ++y) {
        const auto row = galaxy.begin() + (NAV_WINDOW_TOP + y) * INTERFACE_WIDTH + NAV_WINDOW_LEFT;
        middle.insert(middle.end(), row, row + NAV_CHART_WIDTH);
    }
    out.push_back(
        {"NAVFIX.PCX", pcx_build_8bit(NAV_CHART_WIDTH, NAV_CHART_HEIGHT, middle, palette)});
    const std::vector<StarRecord> all = stars();
    for (int s = 0; s < int(all.size()); ++s) {
        const std::string name = field(all[s].chart, sizeof all[s].chart) + ".PCX";
        out.push_back({name, pcx_build_8bit(NAV_CHART_WIDTH, NAV_CHART_HEIGHT,
                                            system_chart_pixels(s), palette)});
    }
    return out;
}

namespace {
void add_charts(SampleData& data) {
    for (auto& [name, bytes] : navitron_library_entries()) data.add(1, name, std::move(bytes));
}
}  // namespace

}  // namespace databuild

DATABUILD_CONTRIBUTOR(navitron_charts, 50, databuild::add_charts);
