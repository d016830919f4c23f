/*
 * Draws the backdrop of a view: stars, the sun disc, space dust, the sky and ground halves and a
 * haze band along the horizon. stars_init has to run first, since it fills the direction and
 * brightness tables and points render_light at light_vector. stars_draw and horizon_draw both take
 * the sun direction and the sky matrix from sun_setup and leave the camera-space sun in
 * light_vector, so one of them must run before faces are shaded for that view. When the horizon
 * crosses the view, horizon_draw fills the sky, lets stars_draw add to it, then fills the ground
 * over whatever lies below the line.
 */
#include "scene/stars.h"

#include <algorithm>

#include "core/fixed.h"
#include "core/profiler.h"
#include "core/random.h"
#include "flight/tacscope_region.h"
#include "gfx2d/clip.h"
#include "gfx2d/palette.h"
#include "gfx2d/primitives.h"
#include "gfx2d/screen.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "scene/sky.h"
#include "scene/stages.h"
#include "scene/view.h"
#include "world/daynight_inputs.h"
#include "world/events.h"
#include "world/region.h"

// Unit vectors in 2.30. Entry 0 is not filled by stars_init and not drawn by stars_draw, whose
// loops both stop at index 1.
Vec3 star_directions[STAR_TABLE_SIZE];
Vec3 sun_direction = {0, 0, 0};
uint8_t star_brightness[STAR_TABLE_SIZE];
Vec3 dust_position[DUST_COUNT];
// Holds a world position right after a particle is placed, and its camera-space position once
// draw_dust has accepted it.
Vec3 dust_previous[DUST_COUNT];
uint8_t dust_brightness[DUST_COUNT];
// The sun in camera space, rewritten by stars_draw and horizon_draw; face shading reads it through
// render_light.
Vec3 light_vector = {0, 0, 0};
int32_t twinkle_phase = 16;
int32_t twinkle_step = 1;

namespace {

constexpr int16_t SURFACE_PLAIN = 2;  // no day/night, clouds or haze
constexpr int32_t MIN_DEPTH = 512;
constexpr int32_t DUST_OUTER = 0xFC000;
constexpr int32_t DUST_BEHIND = -0x7E000;
constexpr int32_t SKY_RAMP_FIRST = 240;
constexpr int32_t HAZE_LINES = 15;

// Splat weights of the 2 x 2 pixels a dust particle covers, by (vertical
// sub-pixel) x 4 + (horizontal sub-pixel).
struct Splat {
    int32_t dx, dy;
    uint8_t weight[16];
};
// Index 0 puts the full weight 12 on the lower left pixel and 0 on the other three. Index 5
// spreads it as 8, 2, 2 and 0. The vertical sub-pixel counts upward, so a higher one moves weight
// from row y + 1 to row y.
constexpr Splat DUST_SPLAT[4] = {
    {0, 1, {12, 11, 6, 2, 11, 8, 5, 2, 6, 5, 3, 1, 2, 2, 1, 0}},
    {1, 1, {0, 2, 6, 11, 0, 2, 5, 8, 0, 1, 3, 5, 0, 0, 1, 2}},
    {0, 0, {0, 0, 0, 0, 2, 2, 1, 0, 6, 5, 3, 1, 11, 8, 5, 2}},
    {1, 0, {0, 0, 0, 0, 0, 0, 1, 2, 0, 1, 3, 5, 0, 2, 5, 8}},
};

// The brightness order of colours: the darkening remap read as signed.
int32_t remap(int32_t colour) {
    // Remap values of 128 and up become negative and so rank below the rest: 200 reads as -56.
    return int8_t(darken_remap[colour & 0xFF]);
}

// Widening before the negation keeps the most negative int32 from overflowing.
int64_t abs64(int32_t v) {
    return v < 0 ? -int64_t(v) : int64_t(v);
}

int32_t signed_draw() {
    // Sign and size are drawn in separate statements, which fixes the order in which they take
    // numbers from the generator.
    const bool plus = game_rand() & 1;
    const int32_t v = game_rand();
    return plus ? v : -v;
}

// A random direction with no zero component (not yet of unit length).
Vec3 random_direction() {
    Vec3 d;
    do {
        d.x = signed_draw();
        d.y = signed_draw();
        d.z = signed_draw();
    } while (d.x == 0 || d.y == 0 || d.z == 0);
    return d;
}

int32_t region_kind() {
    // The scope's region goes before that of the commanded craft. With neither the result is 0,
    // which the callers treat as open space.
    const Region* r = scope_region;
    if (!r && commanded_craft) r = commanded_craft->region;
    return r ? r->surface : 0;
}

// Screen place of a camera-space direction; false when it is not in front.
bool project_point(const Vec3& v, int32_t& x, int32_t& y) {
    // Keeps the divisor below well away from zero as well as rejecting points behind the camera.
    if (v.z <= MIN_DEPTH) return false;
    const int32_t half = screen_width / 2;
    // Half the width scales both axes, so pixels stay square and a direction with v.x equal to v.z
    // lands on the right edge, 45 degrees off the centre.
    x = half + fix_muldiv(half, v.x, v.z);
    y = screen_height / 2 - fix_muldiv(half, v.y, v.z);
    return true;
}

void put_pixel(int32_t x, int32_t y, int32_t colour) {
    // There is no bounds test here: callers must have checked x and y against the screen.
    row_table[y][x] = uint8_t(colour);
}

void draw_dust(int32_t j, const Matrix34& m, int32_t limit) {
    const int32_t w = screen_width, h = screen_height;
    // A particle that has just been moved is tested again from its new place. The pass limit
    // bounds this; if it runs out, the particle is not drawn in this call.
    for (int32_t pass = 0; pass < DUST_MAX_PASSES; ++pass) {
        const Vec3 d = vec3_minus(dust_position[j], camera_position);
        Vec3 r;
        mat_mul_vec(r, d.x, d.y, d.z, m);
        // Too far to a side or ahead: the particle is placed afresh around the camera, so a fixed
        // number of them surrounds a moving camera.
        if (abs64(r.x) > DUST_OUTER || abs64(r.y) > DUST_OUTER || r.z > DUST_OUTER) {
            dust_position[j] = vec3_plus(camera_position, random_dust_offset());
            dust_previous[j] = dust_position[j];
            continue;
        }
        if (r.z < DUST_BEHIND) {
            Vec3 s;
            mat_mul_vec_transposed(s, light_vector.x, light_vector.y, light_vector.z, m);
            dust_position[j] = vec3_plus(camera_position, s);
            dust_previous[j] = dust_position[j];
            continue;
        }
        dust_previous[j] = r;
        if (r.z <= MIN_DEPTH) return;
        // The scale is four times half the width, so px and py count quarter pixels. The shift by
        // 2 rounds down and the mask keeps the remainder: px = -1 gives pixel -1 and sub-pixel 3,
        // without a jump at the centre.
        const int32_t px = fix_muldiv(2 * w, r.x, r.z);
        const int32_t py = fix_muldiv(2 * w, r.y, r.z);
        const int32_t x = w / 2 + (px >> 2);
        const int32_t y = h / 2 - (py >> 2);
        const int32_t index = (py & 3) * 4 + (px & 3);
        // The last column and row are excluded because the splat also writes at x + 1 and y + 1.
        if (x < 0 || x >= w - 1 || y < 0 || y >= h - 1) return;
        for (const Splat& s : DUST_SPLAT) {
            // Brightness 24 with weight 8 gives 16 + 16 = 32. The colour is compared with the sky
            // colour's rank, not with the pixel underneath.
            const int32_t c = 16 + dust_brightness[j] * s.weight[index] / 12;
            if (remap(c) > limit) put_pixel(x + s.dx, y + s.dy, c);
        }
        return;
    }
}

}  // namespace

Vec3 random_dust_offset() {
    const Vec3 u = vec3_unit30(random_direction());
    const int32_t n = game_rand();
    // The product is 64-bit because a 2.30 component times the length exceeds 32 bits. A draw
    // below 16384 stays inside DUST_OUTER, which is 16384 x 63.
    const int64_t len = int64_t(n < 0 ? -n : n) * 63;
    return Vec3{int32_t((u.x * len) >> 30), int32_t((u.y * len) >> 30), int32_t((u.z * len) >> 30)};
}

void stars_init() {
    render_light = &light_vector;
    for (int32_t i = 1; i < STAR_TABLE_SIZE; ++i) {
        Vec3 d;
        do {
            d.x = signed_draw();
            d.y = signed_draw();
            d.z = signed_draw();
            // Drawn inside the loop, so a rejected direction also uses up a brightness draw;
            // moving it out would change the sequence of random numbers.
            star_brightness[i] = uint8_t(game_rand() % 32 + 16);
        } while (d.x == 0 || d.y == 0 || d.z == 0);
        star_directions[i] = vec3_unit30(d);
    }
    for (int32_t j = 0; j < DUST_COUNT; ++j) {
        dust_brightness[j] = uint8_t(game_rand() % 32 + 16);
        // These offsets are from the world origin, not the camera. draw_dust replaces those that
        // turn out to be too far away.
        dust_position[j] = random_dust_offset();
        dust_previous[j] = dust_position[j];
    }
    // The craft systems read the sun before the first frame is drawn.
    sun_direction = vec3_unit30(Vec3{5, 20, 0});
}

void sun_setup(int32_t kind, Matrix34& out, const Matrix34& camera) {
    // The caller's camera is left alone. Stars and sun both go through this copy, so a day
    // rotation turns them together.
    out = camera;
    if (!kind) {
        sun_direction = vec3_unit30(Vec3{5, 20, 0});
        return;
    }
    // Without a planet or a day there is no time of day: the sun stays put.
    const DaynightInputs in = daynight_inputs();
    // -1 stands for no time of day and leaves the matrix unrotated.
    const int32_t angle = in.has_planet ? sun_day_angle(in.day_length, world_minutes) : -1;
    if (angle >= 0) mat_rotate_x(out, angle);
    sun_direction = vec3_unit30(Vec3{0, 0, -1});
}

int32_t sun_day_angle(int32_t day_length, int32_t minutes) {
    if (day_length <= 0) return -1;
    // A full turn is 0x10000. With a day of 1440 minutes, minute 360 gives -16384, masked to
    // 49152. The mask also brings negative minutes into range.
    const int64_t minute = minutes % day_length;
    return int32_t(-(minute * 0x10000 / day_length)) & 0xFFFF;
}

void stars_draw(const Matrix34& camera, int32_t sky_colour) {
    StageScope stage(RENDER_STAGE_STARS);
    // The phase is tested before it steps, so it bounces between 4 and 16 and repeats after 24
    // calls.
    if (twinkle_phase >= 16) twinkle_step = -1;
    if (twinkle_phase <= 4) twinkle_step = 1;
    twinkle_phase += twinkle_step;

    const int32_t kind = region_kind();
    Matrix34 m;
    sun_setup(kind, m, camera);
    const int32_t limit = remap(sky_colour);
    const int32_t w = screen_width, h = screen_height;

    const bool daylight = daynight_level >= 40 && palette_daylight;
    if (!kind || (setup_options[SETUP_NIGHT_STARS] != 0 && !daylight)) {
        int32_t density = setup_options[SETUP_STARS_DENSITY];
        density = density < 0 ? 0 : density > 2 ? 2 : density;
        // Density 0, 1 or 2 draws 255, 511 or 767 stars, so the tables need at least 768 entries.
        for (int32_t i = (density + 1) * 256 - 1; i >= 1; --i) {
            const Vec3& s = star_directions[i];
            Vec3 v;
            mat_mul_vec_fast(v, s.x, s.y, s.z, m);
            int32_t x, y;
            if (!project_point(v, x, y) || x < 0 || x > w - 1 || y < 0 || y > h - 1) continue;
            if (!kind)
                put_pixel(x, y, star_brightness[i]);
            else if (remap(star_brightness[i] + twinkle_phase) > remap(row_table[y][x]))
                put_pixel(x, y, star_brightness[i]);
        }
    }

    // Must come before the dust loop, because draw_dust reads light_vector.
    mat_mul_vec_fast(light_vector, sun_direction.x, sun_direction.y, sun_direction.z, m);
    int32_t x, y;
    if (project_point(light_vector, x, y) && x >= 0 && x < w - 1 && y >= 0 && y < h - 1) {
        const int32_t base = (kind && !(kind & SURFACE_PLAIN)) ? daynight_level / 4 : 16;
        // Radii 8, 7, 6 and 5 are drawn in that order so each smaller disc stays visible on the
        // larger. With base 16 the colours run from 90 to 93.
        for (int32_t k = 0; k < 4; ++k) fill_circle(x, y, 8 - k, base + 74 + k);
    }

    if (!kind && setup_options[SETUP_SPACE_DEBRIS] != 0)
        for (int32_t j = 0; j < DUST_COUNT; ++j) draw_dust(j, m, limit);
}

// ---- Horizon -------------------------------------------------------------------

namespace {

// Where the horizon meets the view's edges, in screen pixels.
struct Horizon {
    // Edges the horizon meets: 1 top, 2 right, 4 bottom, 8 left. horizon_of leaves either 0 or
    // exactly two bits.
    int32_t mask;
    int32_t cx, cy, s, t;
    int64_t left_row, right_row, top_col, bottom_col;  // offsets from the centre
};

Horizon horizon_of(const Matrix34& camera) {
    Horizon hz{};
    const int64_t a = camera.m[0][2], b = camera.m[1][2], c = camera.m[2][2];
    const int32_t s = view_scale_x, t = view_scale_y;
    hz.cx = view_centre_x;
    hz.cy = view_centre_y;
    hz.s = s;
    hz.t = t;
    // A view point (px, py) looks along camera (px - cx, cy - py, s), whose
    // up component is a (px - cx) + b (cy - py) + c s: zero on the horizon.
    int32_t mask = 0;
    // When this coefficient is near zero the line runs almost parallel to the side edges, and
    // dividing by it would give meaningless rows. The same holds for a and the top and bottom
    // edges.
    if (abs64(int32_t(b)) > 512) {
        // Both terms of the quotient are halved: the sum of two 2.30 values may not fit in 32
        // bits, and the ratio stays the same.
        const int32_t hb = int32_t(b / 2);
        hz.left_row = -fix_muldiv(s, int32_t((a - c) / 2), hb);
        hz.right_row = fix_muldiv(s, int32_t((a + c) / 2), hb);
        if (-t <= hz.left_row && hz.left_row <= t) mask |= 8;
        if (-t <= hz.right_row && hz.right_row <= t) mask |= 2;
    }
    if (abs64(int32_t(a)) > 512) {
        const int64_t p = fix_muldiv(t, int32_t(b), int32_t(a));
        const int64_t q = fix_muldiv(s, int32_t(c), int32_t(a));
        hz.top_col = -(p + q);
        hz.bottom_col = p - q;
        if (-s <= hz.top_col && hz.top_col <= s) mask |= 1;
        if (-s <= hz.bottom_col && hz.bottom_col <= s) mask |= 4;
    }
    switch (mask) {
        case 7:
            mask = hz.top_col > hz.bottom_col ? 3 : 6;
            break;
        case 11:
            mask = hz.left_row > hz.right_row ? 3 : 9;
            break;
        case 13:
            mask = hz.top_col > hz.bottom_col ? 12 : 9;
            break;
        case 14:
            mask = hz.left_row > hz.right_row ? 12 : 6;
            break;
        case 15:
            mask = 5;
            break;
        // A single hit only touches a corner and gives no second end, so the view counts as not
        // crossed.
        case 1:
        case 2:
        case 4:
        case 8:
            mask = 0;
            break;
        default:
            break;
    }
    hz.mask = mask;
    return hz;
}

// The up component of the direction through a view point, scaled.
int64_t up_at(const Matrix34& camera, const Horizon& hz, int64_t px, int64_t py) {
    // Callers use only the sign and the ratio of two results, so the common scale does not matter.
    // Positive is the sky side.
    return (int64_t(camera.m[0][2]) >> 8) * (px - hz.cx) +
           (int64_t(camera.m[1][2]) >> 8) * (hz.cy - py) + (int64_t(camera.m[2][2]) >> 8) * hz.s;
}

// The view rectangle (within clip_rect) cut to the sky side (sky true) or
// the ground side of the horizon; fills it.
void fill_side(const Matrix34& camera, const Horizon& hz, bool sky, int32_t colour) {
    const int32_t x0 = std::max(clip_rect.xmin, hz.cx - hz.s);
    const int32_t x1 = std::min(clip_rect.xmax, hz.cx + hz.s - 1);
    const int32_t y0 = std::max(clip_rect.ymin, hz.cy - hz.t);
    const int32_t y1 = std::min(clip_rect.ymax, hz.cy + hz.t - 1);
    if (x0 > x1 || y0 > y1) return;
    const int32_t corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    int32_t points[2 * FILL_POLYGON_MAX];
    int32_t n = 0;
    // Walks the rectangle's edges, keeping corners on the wanted side and adding a point where an
    // edge crosses the line. One straight cut leaves at most five points. fill_polygon_xy gets
    // them row first, then column.
    for (int i = 0; i < 4; ++i) {
        const int32_t* p = corners[i];
        const int32_t* q = corners[(i + 1) % 4];
        const int64_t fp = up_at(camera, hz, p[0], p[1]) * (sky ? 1 : -1);
        const int64_t fq = up_at(camera, hz, q[0], q[1]) * (sky ? 1 : -1);
        // Zero counts as inside for both sides, so the two fills leave no gap along the horizon.
        if (fp >= 0) {
            points[2 * n] = p[1];
            points[2 * n + 1] = p[0];
            ++n;
        }
        if ((fp >= 0) != (fq >= 0) && fp != fq) {
            // The fraction of the edge before the crossing: fp = 30 and fq = -10 give 0.75.
            const double k = double(fp) / double(fp - fq);
            points[2 * n] = int32_t(p[1] + k * (q[1] - p[1]) + 0.5);
            points[2 * n + 1] = int32_t(p[0] + k * (q[0] - p[0]) + 0.5);
            ++n;
        }
    }
    if (n >= 3) fill_polygon_xy(n, colour, points);
}

// The two points where the horizon leaves the view.
void horizon_ends(const Horizon& hz, int32_t ends[4]) {
    // Writes x, y, x, y. A mask of 0 would leave the array unset, so callers must rule that out
    // first.
    int32_t k = 0;
    auto add = [&](int64_t x, int64_t y) {
        if (k < 4) {
            ends[k++] = int32_t(x);
            ends[k++] = int32_t(y);
        }
    };
    if (hz.mask & 8) add(hz.cx - hz.s, hz.cy + hz.left_row);
    if (hz.mask & 1) add(hz.cx + hz.top_col, hz.cy - hz.t);
    if (hz.mask & 2) add(hz.cx + hz.s - 1, hz.cy + hz.right_row);
    if (hz.mask & 4) add(hz.cx + hz.bottom_col, hz.cy + hz.t - 1);
}

}  // namespace

int32_t horizon_mask(const Matrix34& camera) {
    return horizon_of(camera).mask;
}

void horizon_draw(int32_t ground, int32_t sky, const Matrix34& camera, int32_t stars_flag,
                  int32_t haze_flag) {
    StageScope stage(RENDER_STAGE_HORIZON);
    Matrix34 m;
    sun_setup(region_kind(), m, camera);
    // Done before the early returns, so shading has its sun even when nothing is drawn here.
    mat_mul_vec(light_vector, sun_direction.x, sun_direction.y, sun_direction.z, m);
    const Horizon hz = horizon_of(camera);
    if (hz.mask == 0) {
        if (haze_flag) return;
        const int32_t x0 = hz.cx - hz.s, x1 = hz.cx + hz.s - 1;
        const int32_t y0 = hz.cy - hz.t, y1 = hz.cy + hz.t - 1;
        // With no horizon in view, the up component of the viewing direction decides whether it is
        // all sky or all ground.
        if (camera.m[2][2] > 0) {
            fill_rect(x0, y0, x1, y1, sky, 1);
            if (stars_flag) stars_draw(camera, sky);
        } else {
            fill_rect(x0, y0, x1, y1, ground, 1);
        }
        return;
    }
    if (!haze_flag) {
        fill_side(camera, hz, true, sky);
        if (stars_flag) stars_draw(camera, sky);
        fill_side(camera, hz, false, ground);
        return;
    }
    int32_t e[4];
    horizon_ends(hz, e);
    // Toward the sky: along the screen axis the line is most across.
    const bool across_rows = (hz.mask & 10) == 10 ||
                             ((hz.mask & 5) != 5 && abs64(camera.m[1][2]) >= abs64(camera.m[0][2]));
    int32_t dx = 0, dy = 0;
    if (across_rows) {
        // Rows grow downward, so sky toward the top means a step of -1.
        dy = camera.m[1][2] > 0 ? -1 : 1;
    } else {
        dx = camera.m[0][2] > 0 ? 1 : -1;
    }
    // The brightest line lies on the horizon. A sky of 240 gives 255 there, falling to 241 on the
    // fifteenth line.
    for (int32_t i = 0; i < HAZE_LINES; ++i)
        haze_line(e[0] + i * dx, e[1] + i * dy, e[2] + i * dx, e[3] + i * dy, sky + HAZE_LINES - i,
                  1);
}

void haze_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t clip) {
    if (clip) {
        // A true result means nothing of the line is left; otherwise the clipped ends are in
        // line_clip_out.
        if (clip_line(x0, y0, x1, y1)) return;
        x0 = line_clip_out[0];
        y0 = line_clip_out[1];
        x1 = line_clip_out[2];
        y1 = line_clip_out[3];
    }
    const int32_t dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x0 < x1 ? 1 : -1;
    // dy is kept negative so that one error term serves both axes.
    const int32_t dy = y1 > y0 ? y0 - y1 : y1 - y0, sy = y0 < y1 ? 1 : -1;
    int32_t err = dx + dy;
    for (;;) {
        if (x0 >= 0 && x0 < screen_width && y0 >= 0 && y0 < screen_height) {
            uint8_t& p = row_table[y0][x0];
            // Only sky ramp pixels are raised, so terrain and objects already drawn stay intact,
            // and overlapping lines keep the brighter value.
            if (p >= SKY_RAMP_FIRST && p < colour) p = uint8_t(colour);
        }
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the value from before either step, so one round can move diagonally. From
        // (0,0) to (3,1) the pixels are (0,0), (1,0), (2,1), (3,1).
        const int32_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}
