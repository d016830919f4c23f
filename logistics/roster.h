// The crew roster computer (screen 11 with a career loaded): the commander's
// service record and crew statistics, and one rank table per personnel
// class, chosen from a slide-down menu of class title pictures that the
// tactical personnel page shares.
#pragma once
#include <cstdint>

#include "computers/cinter_bitmap.h"
#include "logistics/rank_tables.h"

struct HotSpot;

// "rom%d%d.pcx": class c's normal picture at [c][0], highlighted at [c][1].
extern BitmapObject roster_titles[PERSONNEL_CLASSES][2];
// The first person shown of the class on show (the guests come in halves).
extern int32_t roster_first_row;

// The opening of the roster and the tactical computer: the pointer hidden,
// the picture over the location background faded in from its palette (kept
// in `palette` for a later fade) and colour 250 cycling.
void crew_screen_open(const char* picture, uint8_t palette[768]);
// 1 loads the eighteen title pictures, 0 frees them.
void roster_class_pictures(int32_t load);
// Both strips of a class menu from class `first` on: the pictures one below
// the other every `pitch` rows, normal in strips[0] and lit in strips[1].
void roster_class_strips(BitmapObject strips[2], int32_t first, int32_t pitch, int32_t width);
// The class title's hover spot (list 2, id 0) at the chooser's place.
void roster_title_spot(PersonnelClass c);
// The chooser: the class menu under the title; the class picked is shown
// (on the tactical page there, else here). 0.
int32_t roster_choose_class(HotSpot* spot);
void roster_show_class(PersonnelClass c);
int32_t roster_turn_half(HotSpot* spot);
