/*
 * Draws a button's state pictures from a virtual buffer and tests mouse positions against buttons
 * and plain rectangles. A button is set up by button_init, given its picture positions and id,
 * then drawn; the drawing calls also set the active flag that button_hit reads, so what shows and
 * what can be hit change together.
 */
#include "computers/screen_button.h"

#include "platform/gkit.h"

namespace {

// The buffer rectangle runs to image_x + width and image_y + height, the same inclusive extents
// that button_hit tests.
void paste(const ScreenButton* b, int16_t image_x, int16_t image_y) {
    gk_vb_paste(b->buffer, image_x, image_x + b->width, image_y, image_y + b->height, b->x, b->y);
    gk_vb_close();
}

}  // namespace

void button_init(ScreenButton* button, int32_t buffer, int16_t x, int16_t y, int16_t width,
                 int16_t height) {
    *button = ScreenButton{};
    button->buffer = buffer;
    button->x = x;
    button->y = y;
    button->width = width;
    button->height = height;
    button->active = 1;
    // A button left without an id reports -1 when hit, which still differs from the 0 of a miss.
    button->id = -1;
}

void button_set_id(ScreenButton* button, int32_t id) {
    button->id = id;
}
void button_set_image1(ScreenButton* button, int16_t x, int16_t y) {
    button->image1_x = x;
    button->image1_y = y;
}
void button_set_image2(ScreenButton* button, int16_t x, int16_t y) {
    button->image2_x = x;
    button->image2_y = y;
}
void button_set_image4(ScreenButton* button, int16_t x, int16_t y) {
    button->image4_x = x;
    button->image4_y = y;
}

void button_show_normal(ScreenButton* button) {
    paste(button, button->image1_x, button->image1_y);
    button->active = 1;
}

void button_press(ScreenButton* button) {
    if (!button->active) return;
    paste(button, button->image2_x, button->image2_y);
    button->active = 0;
}

// Also takes back image 4, since button_show_image4 clears the flag as well.
void button_release(ScreenButton* button) {
    if (!button->active) button_show_normal(button);
}

void button_show_image4(ScreenButton* button) {
    paste(button, button->image4_x, button->image4_y);
    button->active = 0;
}

int32_t button_hit(const ScreenButton* button, int32_t x, int32_t y) {
    if (button->active != 1) return 0;
    if (x < button->x || x > button->x + button->width) return 0;
    // With y 50 and height 10, rows 40 to 50 count, both ends included.
    if (y < button->y - button->height || y > button->y) return 0;
    return button->id;
}

int32_t button_centre_x(const ScreenButton* button) {
    return button->x + button->width / 2;
}
int32_t button_centre_y(const ScreenButton* button) {
    return button->y - button->height / 2;
}

void rect_init(ScreenRect* rect, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    *rect = ScreenRect{x1, y1, x2, y2, 1};
}

int32_t rect_contains(const ScreenRect* rect, int32_t x, int32_t y) {
    return rect->x1 <= x && x <= rect->x2 && rect->y1 <= y && y <= rect->y2 ? -1 : 0;
}
