/*
 * Turns values into gauge pictures built from plain rectangles and lines in fixed colours. The two
 * percentage gauges convert their percentages to positions and paint three parts in order, the
 * later colour winning where parts meet. The digit drawer picks its lit segments from a bit mask.
 * Nothing is kept between calls.
 */
#include "gfx2d/gauges.h"

#include <algorithm>

#include "core/fixed.h"
#include "gfx2d/primitives.h"

// The 9 has no bottom bar: 0x67 lacks bit 0x08.
const uint8_t seven_segment_masks[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                         0x6D, 0x7D, 0x07, 0x7F, 0x67};

void draw_bar_gauge(const int32_t* gauge, int32_t p1, int32_t p2) {
    if (!gauge) return;
    int32_t n = gauge[0], w = gauge[1], h = gauge[2];
    if (n <= 0) return;
    const int32_t* corners = gauge + 3;
    // With n = 10, p1 = 30 and p2 = 70, i is 3 and j is 7: segments 0-2 take the first colour, 3-6
    // the second, 7-9 the rest. Segment 7 is filled twice, so the rest must be painted last.
    int32_t i = fix_muldiv(n, p1, 100);
    int32_t j = fix_muldiv(n, p2, 100);
    // A full gauge puts j at n: the segment loops stop at the record's last
    // segment.
    auto fill = [&](int32_t from, int32_t to, int32_t colour) {
        from = std::max(from, 0);
        to = std::min(to, n - 1);
        for (int32_t s = from; s <= to; ++s) {
            int32_t x = corners[2 * s], y = corners[2 * s + 1];
            fill_rect(x, y, x + w, y + h, colour, 0);
        }
    };
    fill(0, i - 1, GAUGE_COLOUR_FIRST);
    fill(i, j, GAUGE_COLOUR_SECOND);
    fill(j, n - 1, GAUGE_COLOUR_REST);
}

void draw_tricolour_bar(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t p1, int32_t p2) {
    int32_t a = fix_muldiv(x1 - x0, p1, 100);
    int32_t b = fix_muldiv(x1 - x0, p2, 100);
    fill_rect(x0, y0, x0 + a, y1, GAUGE_COLOUR_FIRST, 0);
    fill_rect(x0 + a, y0, x0 + b, y1, GAUGE_COLOUR_SECOND, 0);
    // Ends at x1 itself, so rounding in the percentages cannot shorten the bar.
    fill_rect(x0 + b, y0, x1, y1, GAUGE_COLOUR_REST, 0);
}

void draw_seven_segment(int32_t cx, int32_t cy, int32_t w, int32_t h, int32_t digit) {
    uint8_t lit = digit >= 0 && digit <= 9 ? seven_segment_masks[digit] : 0;
    int32_t a = w >> 1, b = h >> 1;
    struct Segment {
        uint8_t bit;
        int32_t rx0, ry0, rx1, ry1;  // outline
        int32_t lx0, ly0, lx1, ly1;  // centre line
    };
    const Segment segments[7] = {
        {0x01, cx - a, cy - b - 1, cx + a, cy - b + 1, cx - a, cy - b, cx + a, cy - b},
        {0x40, cx - a, cy - 1, cx + a, cy + 1, cx - a, cy, cx + a, cy},
        {0x08, cx - a, cy + b - 1, cx + a, cy + b + 1, cx - a, cy + b, cx + a, cy + b},
        {0x02, cx + a - 1, cy - 1, cx + a + 1, cy - b, cx + a, cy, cx + a, cy - b},
        {0x20, cx - a - 1, cy - 1, cx - a + 1, cy - b, cx - a, cy, cx - a, cy - b},
        {0x04, cx + a - 1, cy + 1, cx + a + 1, cy + b, cx + a, cy, cx + a, cy + b},
        {0x10, cx - a - 1, cy + 1, cx - a + 1, cy + b, cx - a, cy, cx - a, cy + b},
    };
    // All outlines go first, so none of them can cover a neighbour's centre line.
    for (const Segment& s : segments)
        draw_rect(s.rx0, s.ry0, s.rx1, s.ry1, (lit & s.bit) ? SEGMENT_LIT : SEGMENT_UNLIT, 0);
    for (const Segment& s : segments)
        draw_line(s.lx0, s.ly0, s.lx1, s.ly1, (lit & s.bit) ? SEGMENT_LIT : SEGMENT_UNLIT, 0);
}
