// Buttons whose state pictures lie in a graphics-kit virtual buffer, and
// rectangles with a point test, for the screens that poll the mouse
// themselves (the engineering screen). Screen coordinates, column x first.
#pragma once
#include <cstdint>

struct ScreenButton {
    int16_t x;                   // left column
    int16_t y;                   // bottom row
    int16_t image1_x, image1_y;  // top-left of each state's picture in the buffer
    int16_t image2_x, image2_y;
    int16_t image3_x, image3_y;
    int16_t image4_x, image4_y;
    int16_t width, height;  // the button covers x .. x + width, y - height .. y
    int16_t active;         // 1 while the normal picture shows; only then is it hit
    int32_t buffer;         // the virtual buffer
    int32_t id;
};

struct ScreenRect {
    int16_t x1, y1, x2, y2;  // inclusive
    int16_t enabled;         // 1 after rect_init; the point test ignores it
};

void button_init(ScreenButton* button, int32_t buffer, int16_t x, int16_t y, int16_t width,
                 int16_t height);
void button_set_id(ScreenButton* button, int32_t id);
void button_set_image1(ScreenButton* button, int16_t x, int16_t y);
void button_set_image2(ScreenButton* button, int16_t x, int16_t y);
void button_set_image4(ScreenButton* button, int16_t x, int16_t y);
void button_show_normal(ScreenButton* button);
void button_press(ScreenButton* button);
void button_release(ScreenButton* button);
void button_show_image4(ScreenButton* button);
// The id when an active button covers (x, y), else 0.
int32_t button_hit(const ScreenButton* button, int32_t x, int32_t y);
int32_t button_centre_x(const ScreenButton* button);
int32_t button_centre_y(const ScreenButton* button);

void rect_init(ScreenRect* rect, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// -1 inside (bounds included), else 0.
int32_t rect_contains(const ScreenRect* rect, int32_t x, int32_t y);
