// The two strips of a slide-down menu built from its items' pictures: item i
// `pitch` rows below item i - 1, its normal picture in strips[0] and its lit
// one in strips[1]. The pictures come in pairs, normal then lit:
//
//     BitmapObject strips[2] = {};
//     menu_strips_from_pairs(strips, &cargo_pictures[0], 7, pitch, width);
//     ... cinter_slide_menu(strips, ...) ...
//     cinter_bitmap_free(&strips[0]); cinter_bitmap_free(&strips[1]);
#pragma once
#include <cstdint>

#include "computers/cinter_bitmap.h"

void menu_strips_from_pairs(BitmapObject strips[2], const BitmapObject* pairs, int32_t items,
                            int32_t pitch, int32_t width);
// The widest lit picture of the pairs.
int32_t menu_strips_width(const BitmapObject* pairs, int32_t items);
