// The flight deck's orders to craft and the short texts that name units
// and regions in reports.
#pragma once
#include <cstdint>

struct WorldObject;

// The short tag of order unit 0-20 ("IC1".."IC4", "SC1".."SC4",
// "ATV1".."ATV4", "SC1 TEAM".."SC4 TEAM", "ATV1 TEAM".."ATV4 TEAM",
// "TRANS TEAM") copied into the buffer; the empty text for other units.
void unit_tag(int32_t unit, char* buffer, int32_t size);
// The region name (at most 19 characters kept) without a final 'z' or 'Z',
// in one static 20-character buffer; the empty text for no name.
const char* strip_trailing_z(const char* name);
// Engages the craft's tractor beam on its target.
void tractor_engage(WorldObject* craft);
// What a course operation answers when no course is possible.
constexpr int32_t COURSE_NONE = 255;
// Sets the craft's course to the object: its target, or through a route the
// gateway out of its region; the manoeuvre to fly it (COLLIDE, or LEAVE
// PLANET from a surface), or COURSE_NONE, said by the ship, for a target on
// a surface or out of reach.
int32_t craft_course_to(WorldObject* craft, WorldObject* object);
// Orders a craft back to the capital ship; the manoeuvre state it set, or
// COURSE_NONE when no course was found.
int32_t craft_order_rtb(WorldObject* craft);
