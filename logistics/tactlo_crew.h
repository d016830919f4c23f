// The crew page of the tactical logistics screen: the places of one holder
// (the transporter, a shuttle or an ATV) as boxes on the left, the crew of
// one personnel class as a list on the right. A place is nothing but a duty
// code: a person belongs to the holder while his duty is the holder's.
//
// The rules work on gamer, holder_kind and holder_index, apart from the
// drawing:
//
//     tactlo_crew_places(KIND_SHUTTLE, 0);   // duty 327, 20 places
//     const int32_t place = tactlo_take_person(77);  // -1 when refused
#pragma once
#include <cstdint>

struct HotSpot;

constexpr int TACTLO_MAX_PLACES = 20;
constexpr int32_t TACTLO_CLASS_ROWS = 20;

// The holder's places (roster indices, 255 free), their number, the duty
// that marks the holder's crew and the boxes' row offset.
extern uint8_t tactlo_places[TACTLO_MAX_PLACES];
extern int32_t tactlo_place_count, tactlo_place_duty, tactlo_place_offset;
// The class shown on the right (1..8, the page's own) and its top row.
extern int32_t tactlo_crew_class, tactlo_class_top;

// The duty of a holder's crew and its number of places; 0 places for a
// kind that has none.
void tactlo_holder_places(int32_t kind, int32_t index, int32_t* duty, int32_t* count);
// The first places in roster order from the roster.
void tactlo_crew_places(int32_t kind, int32_t index);
// The box position (0..19) of place i: an ATV's four use 8..11.
int32_t tactlo_place_position(int32_t place);
// The person at this position of the class shown may change holders.
int16_t tactlo_person_movable(int32_t row);
// A person of the class shown into the first free place: the place taken,
// or -1 and nothing changed.
int32_t tactlo_take_person(int32_t row);
// The person of a place sent back on station: his roster index, or -1.
int32_t tactlo_release_place(int32_t place);

void tactlo_crew_boxes(int32_t kind, int32_t index);
void tactlo_crew_box(int32_t roster_index, int32_t x, int32_t y);
void tactlo_class_list(int32_t c, int32_t reset);
void tactlo_class_row(int32_t row, int32_t register_spot);

int32_t tactlo_place_clicked(HotSpot* spot);
int32_t tactlo_person_clicked(HotSpot* spot);
int32_t tactlo_class_scroll(HotSpot* spot);
int32_t tactlo_class_menu(HotSpot* spot);
