// The HUD flight instruments, drawn over the finished 3D view in the HUD
// colour with the 2D primitives.
#include "flight/hud_flight.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/fixed.h"
#include "core/satdiv.h"
#include "flight/cockpit_panel.h"
#include "flight/flight_loop.h"
#include "flight/instruments.h"
#include "gfx2d/clip.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "gfx2d/text.h"
#include "player/craft_table.h"
#include "pte/pte_game.h"
#include "scene/view.h"
#include "world/anomalies.h"
#include "world/dynobject.h"
#include "world/loadout.h"
#include "world/motion.h"
#include "world/objtypes.h"
#include "world/region.h"
#include "world/world_position.h"

// Turns the commanded craft's motion into marks on the screen. Vectors are brought into the
// craft's frame as (forward, sideways, up) and then projected or scaled to pixels; values on tapes
// are placed relative to the readout in the middle. Most rows passed in are shifted by
// panel_offset_y, and narrowed clipping is set under a ClipHold. ladder_centre_x and
// ladder_centre_y are shared: hud_flight_path sets them before the pitch ladder is drawn, since
// hud_rotated_line and ladder_label turn their points about them.
int32_t ladder_centre_x = 0, ladder_centre_y = 0;
// The last craft_jump_range result seen, kept so that the sound answers a change and not each
// frame.
int32_t gun_ready_last = 0;

namespace {

constexpr uint32_t VOLUME_FULL = 0x7FFF7FFF;
constexpr int32_t COLOUR_WARNING = 4;

void set_clip(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax) {
    clip_rect = ClipRect{xmin, xmax, ymin, ymax};
}

void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t clip = 1) {
    draw_line(x0, y0, x1, y1, colour, clip);
}

// A world vector in the craft's frame: (forward, sideways, up).
Vec3 craft_frame(const Vec3& v, const Matrix34& orientation) {
    // The transposed matrix undoes a rotation, which takes a world vector back into the craft's
    // axes.
    Vec3 out;
    mat_mul_vec_transposed(out, v.x, v.y, v.z, orientation);
    return out;
}

int32_t half_w() {
    return screen_width / 2;
}
int32_t half_h() {
    return screen_height / 2;
}

// p x a / b in 64 bits, brought back to 32.
int32_t scale(int64_t p, int64_t a, int64_t b) {
    // A zero divisor gives 0, so a gauge whose full value is 0 reads as zero instead of dividing
    // by it.
    if (b == 0) return 0;
    return sat_s32(p * a / b);
}

// The altitude and speed tapes' first tick: the mark number below the bottom
// value g and how far g lies above it, in units of one mark of size unit.
void tape_start(int32_t g, int32_t unit, int32_t wrap, int32_t& mark, int32_t& rest) {
    // For g = 12345 and unit 1000 the mark is 12 and the rest 345. Division truncates towards
    // zero, so negative values need the step down: -250 with wrap 1000000 gives mark -1 and rest
    // 749. wrap must be a multiple of unit, or it would shift the remainder.
    mark = g / unit;
    if (g >= 0) {
        rest = g % unit;
    } else {
        mark -= 1;
        rest = unit - 1 - int32_t((int64_t(wrap) - g) % unit);
    }
}

// A caret's value clamped to its range; false when it must not show (pinned
// on a frame_parity frame).
bool caret_place(int32_t& v, int32_t min, int32_t max) {
    if (v >= min && v <= max) return true;
    // The value is pinned through the reference, so the caller draws at the end of the scale;
    // showing it on alternate frames tells a pinned caret from a true reading.
    v = v < min ? min : max;
    return !frame_parity;
}

// A tape label drawn twice, above and below the readout box, never over it.
void label_around_box(const char* text, int32_t x, int32_t y, int32_t flags, int32_t colour,
                      int32_t centre, int32_t h, int32_t e) {
    // The window is saved because both passes narrow clip_rect. A label that crosses the edge of
    // the box keeps the part outside it.
    const ClipRect window = clip_rect;
    clip_rect.ymax = centre - e;
    draw_text(text, x, y, flags, 0, colour);
    clip_rect = window;
    clip_rect.ymin = centre + e;
    clip_rect.ymax = centre + h;
    draw_text(text, x, y, flags, 0, colour);
    clip_rect = window;
}

void ladder_label(const char* text, int32_t lx, int32_t ly, int32_t c, int32_t s, int32_t colour) {
    const int32_t x = ladder_centre_x + fix_mul30(lx, c) - fix_mul30(ly, s);
    const int32_t y = ladder_centre_y + fix_mul30(ly, c) + fix_mul30(lx, s);
    // Ten columns of slack let a centred label run partly out of the window; rows have no such
    // slack.
    if (x < clip_rect.xmin - 10 || x > clip_rect.xmax + 10) return;
    if (y < clip_rect.ymin || y > clip_rect.ymax) return;
    draw_text(text, x, y, TEXT_CENTRE_X | TEXT_CENTRE_Y, 0, colour);
}

void flight_marker(int32_t mx, int32_t my, bool circle, int32_t colour) {
    // The circle is drawn for forward flight alone, so a marker without it shows that the craft is
    // moving backwards.
    if (circle) draw_circle(mx, my, 4, colour);
    line(mx + 5, my, mx + 10, my, colour);
    line(mx - 10, my, mx - 5, my, colour);
    line(mx, my - 8, mx, my - 5, colour);
}

void pitch_ladder(const CraftRecord* c, int32_t mx, int32_t my, int32_t colour) {
    const int32_t p = half_w();
    const int32_t g = hires ? 20 : 10;
    // The shift belongs to the last operand only: 16 in the copilot's high-resolution view,
    // otherwise 24 in high and 12 in low resolution.
    const int32_t L = (hires && view_kind == VIEW_COPILOT) ? 16 : 12 << hires;
    const int32_t T = 4 << hires;
    const int32_t E = 8 << hires;
    int32_t ec, es;
    fix_sincos(ec, es, c->elevation >> 2, 15);
    // The inner ends of a rung are offset by its length times the tangent of the elevation, so the
    // rungs bend more the steeper the craft points. Straight up or down the cosine may be 0, and
    // the bend is then left out.
    const int32_t B = ec != 0 ? int32_t(int64_t(L) * es / ec) : 0;
    const int32_t cb = c->cos_bank, sb = c->sin_bank;
    // How far the marker lies from the boresight, measured along the ladder's own tilted vertical.
    // Rungs are drawn about the marker but spaced from the boresight, so this distance is taken
    // off again.
    const int32_t D = fix_mul30(my - boresight_row, cb) - fix_mul30(mx - boresight_column(), sb);
    for (int32_t n = -120; n <= 120; n += 10) {
        // 182 angle units are one degree of a 65536-unit turn. Positive n lies below the horizon.
        const int32_t a = 182 * n;
        // The 64-bit product avoids overflow. With a half width of 160, ten degrees are 1820 x 320
        // / 19656 = 29 pixels.
        const int32_t J = int32_t((int64_t(c->elevation) + a) * 2 * p / 19656) - D;
        char label[8];
        // Past the vertical the numbers run back down, so the rung at 120 is labelled 60.
        std::snprintf(label, sizeof label, "%d",
                      int(std::abs(n) > 90 ? 180 - std::abs(n) : std::abs(n)));
        const char* text = label;
        if (n == 0) {
            hud_rotated_line(g, J, g + L, J, cb, sb, 0);
            hud_rotated_line(-g, J, -g - L, J, cb, sb, 0);
        } else if (n == -90 || n == 90) {
            const int32_t dashed = n > 0;
            hud_rotated_line(g + L, J, -g - L, J, cb, sb, dashed);
            hud_rotated_line(0, J - L, 0, J + L, cb, sb, dashed);
            text = n < 0 ? "UP" : "DOWN";
        } else {
            const bool steep = std::abs(n) > 90;
            // Beyond 90 degrees the craft would be on its back, so the bend and the end ticks
            // change sides.
            const int32_t bend = steep ? -B : B;
            const int32_t dashed = n > 0;
            // The end ticks point towards the horizon: upwards on the dashed rungs below it,
            // downwards on those above.
            int32_t t = n > 0 ? -T : T;
            if (steep) t = -t;
            hud_rotated_line(g, J + bend, g + L, J, cb, sb, dashed);
            hud_rotated_line(-g, J + bend, -g - L, J, cb, sb, dashed);
            hud_rotated_line(g + L, J, g + L, J + t, cb, sb, 0);
            hud_rotated_line(-g - L, J, -g - L, J + t, cb, sb, 0);
        }
        ladder_label(text, -g - L - E, J, cb, sb, colour);
        ladder_label(text, g + L + E, J, cb, sb, colour);
    }
}

}  // namespace

// ---------------------------------------------------------------- carets, lines

void hud_caret_down(int32_t x, int32_t y, int32_t min, int32_t max) {
    // caret_place may move x to the end of the range, so the lines below must use the changed
    // value; y is taken as given.
    if (!caret_place(x, min, max)) return;
    const int32_t k = hud_colour_index();
    line(x, y, x, y, k);
    line(x - 1, y - 1, x + 1, y - 1, k);
    line(x - 2, y - 2, x + 2, y - 2, k);
}

void hud_caret_up(int32_t x, int32_t y, int32_t min, int32_t max) {
    if (!caret_place(x, min, max)) return;
    const int32_t k = hud_colour_index();
    line(x, y, x, y, k);
    line(x - 1, y + 1, x + 1, y + 1, k);
    line(x - 2, y + 2, x + 2, y + 2, k);
}

void hud_caret_left(int32_t x, int32_t y, int32_t min, int32_t max) {
    // On the sideways carets it is the row that is limited, not the column.
    if (!caret_place(y, min, max)) return;
    const int32_t k = hud_colour_index();
    line(x + 2, y - 2, x + 2, y + 2, k);
    line(x + 1, y - 1, x + 1, y - 1, k);
    line(x, y, x + 1, y, k);
    line(x + 1, y + 1, x + 1, y + 1, k);
}

void hud_caret_right(int32_t x, int32_t y, int32_t min, int32_t max) {
    if (!caret_place(y, min, max)) return;
    const int32_t k = hud_colour_index();
    line(x - 2, y - 2, x - 2, y + 2, k);
    line(x - 1, y - 1, x - 1, y - 1, k);
    line(x, y, x - 1, y, k);
    line(x - 1, y + 1, x - 1, y + 1, k);
}

void hud_rotated_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cosine, int32_t sine,
                      int32_t dashed) {
    // Rotates both ends about the ladder centre. Sine and cosine are fixed-point numbers with 30
    // fraction bits, which fix_mul30 takes out again.
    const int32_t ax = ladder_centre_x + fix_mul30(x1, cosine) - fix_mul30(y1, sine);
    const int32_t ay = ladder_centre_y + fix_mul30(y1, cosine) + fix_mul30(x1, sine);
    const int32_t bx = ladder_centre_x + fix_mul30(x2, cosine) - fix_mul30(y2, sine);
    const int32_t by = ladder_centre_y + fix_mul30(y2, cosine) + fix_mul30(x2, sine);
    const ClipRect& r = clip_rect;
    // Lines with both ends beyond the same edge are dropped early; the remaining ones are left to
    // the clipping of draw_line.
    if ((ax < r.xmin && bx < r.xmin) || (ax > r.xmax && bx > r.xmax) ||
        (ay < r.ymin && by < r.ymin) || (ay > r.ymax && by > r.ymax))
        return;
    const int32_t k = hud_colour_index();
    if (!dashed) {
        line(ax, ay, bx, by, k);
        return;
    }
    const int32_t dx = bx - ax, dy = by - ay;
    // Starts and ends in sixteenths of the line, the same from either end. On 160 pixels the
    // dashes cover 0-10, 30-50, 70-90, 110-130 and 150-160.
    static const int32_t dashes[5][2] = {{0, 1}, {3, 5}, {7, 9}, {11, 13}, {15, 16}};
    for (const auto& d : dashes) {
        const int32_t sx = ax + dx * d[0] / 16, sy = ay + dy * d[0] / 16;
        const int32_t ex = d[1] == 16 ? bx : ax + dx * d[1] / 16;
        const int32_t ey = d[1] == 16 ? by : ay + dy * d[1] / 16;
        line(sx, sy, ex, ey, k);
    }
}

// ---------------------------------------------------------------- flight path

void hud_flight_path(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    instrument_call("hud_flight_path", {x0, y0, x1, y1});
    CraftRecord* c = commanded_craft;
    y0 += panel_offset_y;
    y1 += panel_offset_y;
    if (!c || c->camera_seat != 0) return;
    const int32_t hud = hud_colour_index();
    const int32_t p = half_w();
    const int32_t bx = boresight_column(), by = boresight_row;

    const Vec3 v = vec3_unit30(craft_frame(c->velocity, c->orientation));
    int32_t mx = bx, my = by;
    bool drawn = false;
    // A forward part this close to zero would throw the quotient far off, so nearly sideways
    // motion gets no marker.
    if (v.x > 32 || v.x < -32) {
        // Perspective with the half width as focal length: a sideways part equal to the forward
        // part lands on the screen's edge, 45 degrees off a centred boresight. When flying
        // backwards the negative divisor projects the opposite direction.
        mx = bx + scale(p, v.y, v.x);
        my = by + scale(p, -int64_t(v.z), v.x);
        flight_marker(mx, my, v.x > 32, hud);
        drawn = true;
    }
    // With no marker, or one off the screen, the ladder is centred on the boresight instead.
    if (!drawn || clip_outcode(mx, my) != 0) {
        mx = bx;
        my = by;
    }

    const int32_t r = craft_jump_range(c);
    // With no jump range the aiming marks take the warning colour; the flight marker keeps the HUD
    // colour.
    const int32_t k = r != 0 ? hud : COLOUR_WARNING;
    if (c->alt_control_mode || c->is_atv) {
        // The first column of the aiming matrix is the aimed direction as forward, sideways and
        // up, projected like the velocity above.
        const int32_t af = c->aiming.m[0][0], as = c->aiming.m[1][0], au = c->aiming.m[2][0];
        // A direction pointing sideways or back has no place in the forward picture.
        if (af > 32) {
            const int32_t ax = bx + scale(p, as, af), ay = by + scale(p, -int64_t(au), af);
            ClipHold hold;
            clip_reset();
            draw_circle(ax, ay, 5, k);
            draw_circle(ax, ay, 10, k);
            for (int32_t i : {-1, 1})
                for (int32_t j : {-1, 1}) line(ax + 10 * i, ay + 10 * j, ax + 2 * i, ay + 2 * j, k);
        }
    } else if (by != 0) {
        // Four short strokes leave the boresight pixel itself free.
        line(bx - 3, by, bx - 2, by, k);
        line(bx + 2, by, bx + 3, by, k);
        line(bx, by - 3, bx, by - 2, k);
        line(bx, by + 2, bx, by + 3, k);
    }

    if (r != gun_ready_last) {
        // Stored for each change, including the drop to 0, so that the sound can play again at the
        // next rise.
        gun_ready_last = r;
        if (r != 0 && c->is_capital_ship && c->alt_control_mode)
            cockpit_sounds.play("BAT29.WAV", nullptr, nullptr, VOLUME_FULL);
    }

    if (c->is_capital_ship) return;
    // Over a surface the ladder is shown regardless of weapons; elsewhere arming them removes it
    // to clear the view.
    if (!((c->region && c->region->surface != 0) || c->weapons_armed == 0)) return;
    ladder_centre_x = mx;
    ladder_centre_y = my;
    ClipHold hold;
    set_clip(x0, x1, y0, y1);
    pitch_ladder(c, mx, my, hud);
}

// ---------------------------------------------------------------- elevation dial

void hud_elevation_dial(int32_t x, int32_t h, int32_t angle) {
    const int32_t k = hud_colour_index();
    // Folds the angle into a signed half turn: 0xC000 becomes -16384, or -90 degrees.
    const int32_t a = int16_t(uint16_t(angle));
    const int32_t H = half_h();
    // 180 degrees span 2h pixels, so +90 degrees (0x4000) puts the readout h rows below the
    // middle.
    const int32_t d = H + scale(a, 2 * int64_t(h), 0x8000);
    const int32_t f = hires ? 8 : 6, e = hires ? 6 : 4;
    const int32_t q = 2 * h / 18;
    {
        ClipHold hold;
        draw_rect(x - f - 1, d - e, x + f + 1, d + e, k, 1);
        char text[16];
        std::snprintf(text, sizeof text, "%ld", long(std::abs(a / 182)));
        draw_text(text, x, d, TEXT_CENTRE_X | TEXT_CENTRE_Y, 0, k);
        line(x - f - 4, H - h, x - f - 4, H + h, k, 0);
        // One pass labels the part above the readout box and the other the part below, so numbers
        // never run through it.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 0)
                set_clip(x - f, x + f, 0, d - e);
            else
                set_clip(x - f, x + f, d + e, screen_height - 1);
            for (int32_t i = 0; i <= 18; ++i) {
                std::snprintf(text, sizeof text, "%d", int(std::abs(-90 + 10 * i)));
                draw_text(text, x - f, H + h - i * q, TEXT_CENTRE_Y, 0, k);
            }
        }
    }
    for (int32_t i = 0; i <= 18; ++i) {
        const int32_t row = H + h - i * q;
        line(x - f - 1, row, x - f - 3, row, k);
    }
}

// ---------------------------------------------------------------- tapes

void hud_altitude_tape(int32_t x, int32_t y, int32_t h) {
    instrument_call("hud_altitude_tape", {x, y, h});
    const CraftRecord* c = commanded_craft;
    if (!c || !c->region || c->region->surface == 0) return;
    y += panel_offset_y;
    ClipHold hold;
    const int32_t k = hud_colour_index();
    const int32_t s = hires ? 4 : 2;
    const int32_t w = hires ? 15 : 11, e = hires ? 6 : 4;

    // The craft's own clearance is taken off so that the height counts from its underside; a type
    // without one falls back to the radius.
    int32_t clearance = c->type ? (c->type->clearance >> 5) : 0;
    if (clearance == 0) clearance = c->radius;
    const int32_t A =
        sat_s32((int64_t(c->position.z) - clearance - pteGroundHeight(c->position)) / 9);
    char text[16];
    std::snprintf(text, sizeof text, "%ld", long(A));
    draw_text(text, x, y, TEXT_CENTRE_X | TEXT_CENTRE_Y, 0, k);
    draw_rect(x - w - 1, y - e, x + w + 1, y + e, k, 0);

    const int32_t Xt = x + w + 4;
    // The value at the tape's lower end. One tick is 1000 and takes s pixels, so h = 50 and s = 2
    // reach 25000 below the readout.
    const int32_t G = sat_s32(int64_t(A) - int64_t(h) * 1000 / s);
    int32_t m, r;
    tape_start(G, 10000, 10000000, m, r);
    // Starts at the mark at or below the lower end and works upwards; a rest of 5000 at s = 2
    // begins 10 pixels under the window, where clipping hides it.
    int32_t R = y + h + r * s / 1000;
    bool below = m < 0;
    clip_rect.ymin = y - h;
    clip_rect.ymax = y + h;
    int32_t Q = y;
    for (int32_t i = 0; R >= y - h; R -= s) {
        if (below) {
            // Ticks below height 0 become slanted hatching, which shows as ground.
            line(Xt, R, Xt - 3, R + 3, k);
        } else {
            line(Xt, R, (i == 0 || i == 5) ? Xt - 3 : Xt - 1, R, k);
            // Remembers the lowest true tick so that the tape's upright line stops where the
            // hatching begins.
            Q = std::max(Q, R);
        }
        if (i == 0) {
            if (!below) {
                std::snprintf(text, sizeof text, "%ld", long(m));
                label_around_box(text, Xt - 4, R, TEXT_RIGHT | TEXT_CENTRE_Y, k, y, h, e);
            }
            ++m;
        }
        i = (i + 1) % 10;
        // m has already moved on to the coming mark, so the hatching ends exactly when that mark
        // is 0.
        if (i == 0 && m >= 0) below = false;
    }
    line(Xt, y - h, Xt, std::min(Q, y + h), k, 0);

    Vec3 P;
    // Looks ahead along the current velocity; the ground is then sampled under the predicted
    // place, not under the craft.
    P.x = sat_s32(int64_t(c->position.x) + int64_t(c->velocity.x) * 1500 / 32000);
    P.y = sat_s32(int64_t(c->position.y) + int64_t(c->velocity.y) * 1500 / 32000);
    P.z = sat_s32(int64_t(c->position.z) + int64_t(c->velocity.z) * 1500 / 32000);
    const int32_t a = sat_s32((int64_t(P.z) - pteGroundHeight(P)) / 9);
    // Places the ground as far below the readout as the predicted height requires: 10000 at s = 2
    // is 20 rows down, so the bar rises as the ground comes closer.
    const int32_t row = y + scale(a, s, 1000);
    fill_rect(Xt - 1, row, Xt + 1, row + (6 << hires), k, 1);
}

void hud_speed_tape(int32_t x, int32_t y, int32_t h) {
    instrument_call("hud_speed_tape", {x, y, h});
    const CraftRecord* c = commanded_craft;
    if (!c) return;
    y += panel_offset_y;
    ClipHold hold;
    const int32_t k = hud_colour_index();
    const int32_t s = hires ? 6 : 3;
    const int32_t w = hires ? 15 : 11, e = hires ? 6 : 4;

    int32_t V = craft_frame(c->velocity, c->orientation).x / 1000;
    bool blink = V < 0;
    // Five digits are what the readout can show; a capped speed blinks, as does flying backwards.
    if (V > 99999 || V < -99999) {
        V = V > 0 ? 99999 : -99999;
        blink = true;
    }
    const bool steady = !blink || !blink_on;
    char text[16];
    if (steady) {
        std::snprintf(text, sizeof text, "%ld", long(std::abs(V)));
        draw_text(text, x, y, TEXT_CENTRE_X | TEXT_CENTRE_Y, 0, k);
        draw_rect(x - w - 1, y - e, x + w + 1, y + e, k, 0);
    }

    const int32_t Xt = x - w - 4;
    // Here one tick is 100 and ten of them make a mark of 1000.
    const int32_t G = V - h * 100 / s;
    int32_t m, r;
    tape_start(G, 1000, 1000000, m, r);
    int32_t R = y + h + r * s / 100;
    clip_rect.ymin = y - h;
    clip_rect.ymax = y + h;
    for (int32_t i = 0; R >= y - h; R -= s) {
        line(Xt, R, (i == 0 || i == 5) ? Xt + 3 : Xt + 1, R, k);
        if (i == 0) {
            std::snprintf(text, sizeof text, "%ld", long(std::abs(m)));
            // During the blink the box is gone, so the labels may pass through its place.
            if (steady)
                label_around_box(text, Xt + 4, R, TEXT_CENTRE_Y, k, y, h, e);
            else
                draw_text(text, Xt + 4, R, TEXT_CENTRE_Y, 0, k);
            ++m;
        }
        i = (i + 1) % 10;
    }
    line(Xt, y - h, Xt, y + h, k, 0);

    const int32_t S = motion_speed_readout(c);
    // The caret stands where its speed lies on the tape relative to V: 500 faster at s = 3 is 15
    // rows up, and beyond the tape it is pinned to the end.
    hud_caret_right(Xt - 1, y - scale(int64_t(S) - V, s, 100), y - h, y + h);
}

void hud_heading_tape(int32_t x, int32_t y, int32_t w, int32_t angle) {
    instrument_call("hud_heading_tape", {x, y, w, angle});
    CraftRecord* c = commanded_craft;
    y += panel_offset_y;
    const int32_t k = hud_colour_index();
    const int32_t S = 16 << hires;
    const int32_t f = hires ? 8 : 6, e = hires ? 6 : 4;
    {
        ClipHold hold;
        clip_reset();
        int32_t a = angle;
        if (a < 0) a += 0x10000;
        // 91 is half a degree, so the result is rounded to the nearest; the mask turns values from
        // 359.5 degrees up into 0.
        const int32_t H = int32_t(int64_t((a + 91) & 0xFFFF) * 360 / 0x10000);
        char text[16];
        std::snprintf(text, sizeof text, "%d", int(H));
        draw_text(text, x, y, TEXT_CENTRE_X, 0, k);
        draw_rect(x - f - 1, y - 2, x + f + 1, y + e + 2, k, 0);
        line(x - w, y + e + 4, x + w, y + e + 4, k, 0);

        const int32_t n = w / 12;
        int32_t v = 10 * (H / 10 + 1);
        if (v >= 360) v = 0;
        // The column of the next full ten. Heading 93 gives v = 100, and at 16 pixels per ten
        // degrees it stands 7 x 16 / 10 = 11 pixels right of the centre.
        const int32_t x1 = x + (10 - H % 10) * S / 10;
        // The two sides are clipped apart so that the numbers stay out of the readout box.
        set_clip(x + f + 1, x + w, y - 2, y + e + 4);
        for (int32_t i = 0, value = v; i < n; ++i) {
            std::snprintf(text, sizeof text, "%d", int(value));
            draw_text(text, x1 + i * S, y, TEXT_CENTRE_X, 0, k);
            value += 10;
            if (value > 359) value = 0;
        }
        set_clip(x - w, x - f - 1, y - 2, y + e + 4);
        // Counts down from v, starting with the ten at or below the heading, and wraps from 0 to
        // 350.
        for (int32_t i = 1, value = v; i <= n; ++i) {
            value -= 10;
            if (value < 0) value = 350;
            std::snprintf(text, sizeof text, "%d", int(value));
            draw_text(text, x1 - i * S, y, TEXT_CENTRE_X, 0, k);
        }
        set_clip(x - w, x + w, y - 2, y + e + 4);
        for (int32_t i = 0; i <= 2 * n; ++i) {
            const int32_t X = x1 - n * S + i * S;
            line(X, y + e + 2, X, y + e + 3, k);
        }
    }

    if (!c) return;
    WorldObject* t = dynamic_effective_target(c);
    if (!t || t == c) return;
    Vec3 at;
    object_world_position(t, at);
    const Vec3 d = craft_frame(
        Vec3{at.x - c->position.x, at.y - c->position.y, at.z - c->position.z}, c->orientation);
    Vec3 u;
    // Height is left out before normalising, or a target far above or below would seem closer to
    // straight ahead than it is.
    vec_normalize30(u, d.x, d.y, 0);
    int32_t b = asin30(clamp_unit(u.y));
    // The arcsine cannot tell ahead from behind. A target behind is therefore set to a half turn
    // on its own side, which drives the mark outwards.
    if (u.x < 0) b = b < 0 ? -0x8000 : 0x8000;
    // 1820 angle units are ten degrees, the spacing S of the numbers.
    int32_t o = b * S / 1820;
    if (o < -w || o > w) {
        // A mark that belongs outside the tape blinks at its end.
        if (blink_on) return;
        o = o < -w ? -w : w;
    }
    const int32_t X = x + o, Y = y + e + 5;
    const int32_t rows = hires ? 5 : 3;
    for (int32_t i = 0; i < rows; ++i) line(X - i, Y + i, X + i, Y + i, k, 0);
}

// ---------------------------------------------------------------- jump gauge, VTOL

void hud_jump_gauge(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    instrument_call("hud_jump_gauge", {x0, y0, x1, y1});
    const CraftRecord* c = commanded_craft;
    if (!c) return;
    if (!c->is_capital_ship && c->weapons_armed) return;
    y0 += panel_offset_y;
    y1 += panel_offset_y;
    const int32_t colour = hud_colour_index();
    // Tenths of the anomaly's elapsed time, or else of the jump cooldown. A value of 3 leaves the
    // first three lamps hollow and fills the other seven.
    int32_t k = 0;
    if (c->anomaly)
        k = scale(10, c->anomaly->elapsed, c->anomaly->duration);
    else if (c->type)
        k = scale(10, c->jump_cooldown, c->type->jump_cooldown);
    const int32_t dx = (x1 - x0) / 9, dy = (y1 - y0) / 9;
    // Ten lamps have nine gaps, and half of what the division leaves goes in front: a width of 94
    // gives steps of 10 and a start 2 pixels in.
    int32_t px = x0 + ((x1 - x0) % 9) / 2, py = y0 + ((y1 - y0) % 9) / 2;
    for (int32_t i = 0; i < 10; ++i, px += dx, py += dy) {
        const bool outline = i < k;
        if (hires) {
            if (outline)
                draw_circle(px, py, 4, colour);
            else
                fill_circle(px, py, 4, colour);
        } else if (outline) {
            draw_rect(px - 2, py - 2, px + 2, py + 2, colour, 0);
        } else {
            fill_rect(px - 2, py - 2, px + 2, py + 2, colour, 0);
        }
    }
}

void hud_vtol_display(int32_t L, int32_t R, int32_t T, int32_t B) {
    instrument_call("hud_vtol_display", {L, R, T, B});
    const CraftRecord* c = commanded_craft;
    if (!c || !c->lift) return;
    T += panel_offset_y;
    B += panel_offset_y;
    const int32_t k = hud_colour_index();
    const int32_t mx = (L + R) >> 1, my = (T + B - 2) >> 1;
    // Speed is measured against command_vec, so matching it exactly puts the velocity carets on
    // zero.
    const Vec3 v =
        craft_frame(Vec3{c->velocity.x - c->command_vec.x, c->velocity.y - c->command_vec.y,
                         c->velocity.z - c->command_vec.z},
                    c->orientation);
    // Each scale is drawn in two pieces, and the gap between them marks zero.
    line(L, T, L, my - 1, k);
    line(L, my + 1, L, B - 2, k);
    line(R, T, R, my - 1, k);
    line(R, my + 1, R, B - 2, k);
    line(L, B, mx - 1, B, k);
    line(mx + 1, B, R, B, k);

    const int32_t Hh = my - T;
    // Inputs sit outside the frame and velocities inside, each divided by the value that reaches
    // the end of the scale. With Hh = 40 a pitch input of 250 stands 20 rows up, and larger values
    // are pinned by the caret functions.
    hud_caret_left(R + 1, my - fix_muldiv(c->pitch_input, Hh, 500), T, B - 2);
    hud_caret_right(R - 1, my - fix_muldiv(v.z, Hh, 450000), T, B - 2);
    hud_caret_left(L + 1, my - fix_muldiv(v.x, Hh, 100000), T, B - 2);
    hud_caret_right(L - 1, my - fix_muldiv(c->throttle_lever, Hh, 500), T, B - 2);
    const int32_t W = mx - L;
    hud_caret_down(mx + fix_muldiv(v.y, W, 640000), B - 1, L, R);
    hud_caret_up(mx + fix_muldiv(c->roll_input, W, 500), B + 1, L, R);
}
