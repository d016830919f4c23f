/*
 * Joins the separate pictures of a menu's items into one normal and one lit strip, and measures
 * the widest lit picture.
 */
#include "logistics/menu_strips.h"

void menu_strips_from_pairs(BitmapObject strips[2], const BitmapObject* pairs, int32_t items,
                            int32_t pitch, int32_t width) {
    for (int32_t s = 0; s < 2; ++s) {
        cinter_bitmap_create(&strips[s], nullptr, items * pitch, width);
        for (int32_t i = 0; i < items; ++i) {
            const BitmapObject& pic = pairs[2 * i + s];
            // An item without pixels is skipped but keeps its rows, so later items stay at their
            // own i * pitch.
            if (!pic.pixels) continue;
            cinter_bitmap_copy(&strips[s], &pic, 0, 0, pic.height, pic.width, i * pitch, 0, 0);
        }
    }
}

int32_t menu_strips_width(const BitmapObject* pairs, int32_t items) {
    int32_t width = 0;
    for (int32_t i = 0; i < items; ++i)
        if (pairs[2 * i + 1].width > width) width = pairs[2 * i + 1].width;
    return width;
}
