// The scaled transparent blit: a bitmap into any rectangle of the back
// buffer (the animated faces of the 3D scene).
#pragma once
#include <cstdint>

// Largest destination rectangle side the blit handles (its column and row
// tables); a larger one draws nothing.
constexpr int32_t BLIT_MAX_SIDE = 1024;

// Copies the bitmap given by its row table into the back-buffer rectangle
// left..right, top..bottom (inclusive), scaled so that column left shows
// source column src_left and column right shows src_right, row top shows
// src_top and row bottom src_bottom. Source colour 0 is transparent. An empty
// or inverted rectangle draws nothing; destination pixels outside the screen
// are skipped (the source mapping stays that of the whole rectangle).
void blit_scaled(int32_t top, int32_t bottom, int32_t left, int32_t right, int32_t src_top,
                 int32_t src_bottom, int32_t src_left, int32_t src_right,
                 const uint8_t* const* source_rows);
