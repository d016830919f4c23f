// The backdrop behind a region: stars, sun and dust in space, sky, ground
// and the haze band on a planet surface; the sun direction, and its camera-
// space form that the object stages light faces with.
#pragma once
#include <cstdint>

#include "core/vector.h"

constexpr int32_t STAR_TABLE_SIZE = 768;  // entry 0 is the sun
constexpr int32_t DUST_COUNT = 128;
// A dust particle whose treatment keeps sending it behind the eye (the sun
// almost straight behind it) is given up for the frame after this many.
constexpr int32_t DUST_MAX_PASSES = 8;

// Unit directions (2.30) of the stars, entries 1..767; the sun's is kept
// apart in sun_direction.
extern Vec3 star_directions[STAR_TABLE_SIZE];
// Unit vector (2.30) toward the sun, rewritten every frame.
extern Vec3 sun_direction;
extern uint8_t star_brightness[STAR_TABLE_SIZE];  // colours 16..47
extern Vec3 dust_position[DUST_COUNT];            // world
extern Vec3 dust_previous[DUST_COUNT];            // last camera-space place
extern uint8_t dust_brightness[DUST_COUNT];
// The sun direction in camera space for the current frame (2.30).
extern Vec3 light_vector;
extern int32_t twinkle_phase;  // 4..16
extern int32_t twinkle_step;   // -1 or 1

// New random stars and dust; points the stages' light at light_vector and
// sets the sun direction to its space value.
void stars_init();
// out := camera, turned by the time of day on a planet surface (kind not
// 0); sets sun_direction.
void sun_setup(int32_t kind, Matrix34& out, const Matrix34& camera);
// The turn (16-bit angle) of a planet's sky at this time of day, or -1 when
// there is no time of day (no day length).
int32_t sun_day_angle(int32_t day_length, int32_t minutes);
// Stars, sun and dust for the camera; sets light_vector.
void stars_draw(const Matrix34& camera, int32_t sky_colour);
// Sky and ground split at the horizon (with stars when stars_flag is set),
// or with haze_flag only the haze band over the horizon.
void horizon_draw(int32_t ground_colour, int32_t sky_colour, const Matrix34& camera,
                  int32_t stars_flag, int32_t haze_flag);
// Which screen edges the horizon crosses for the camera: 1 top, 2 right,
// 4 bottom, 8 left; 0 when the view does not contain it (one edge counts as
// none, three are reduced to two, four count as left and right).
int32_t horizon_mask(const Matrix34& camera);
// Raises the sky-ramp pixels (240 <= c < colour) along a line to colour;
// with clip set the line is clipped to clip_rect first.
void haze_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t clip);
// A random offset of length 0..2,064,321 for a dust particle.
Vec3 random_dust_offset();
