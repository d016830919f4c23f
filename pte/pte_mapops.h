// Operations on the local map and the planet type's maps that the engine
// offers its users (it calls none of them itself): the climate band of a
// planet position, a colour image of the local map's ground kinds, raising a
// cell, and choosing a planet type's map as the local height map.
#pragma once
#include <cstdint>

struct PhysicalPlanetRecord;

// The band entering the planet selects for planet y: 0 at both edges,
// climate_count - 1 at the middle (held to the climates; 0 for a type
// without climates).
int32_t pteClimateBand(const PhysicalPlanetRecord* planet, int32_t y);
// Replaces the width x height height codes of image by colours: the ground
// kind's ramp (rock 0x20, soil 0xC0, vegetation 0xA0, water 0xE0) plus 16 -
// code mod 16. Nothing for a width or height below 1.
void pteColourMapImage(uint8_t* image, int32_t width, int32_t height);
// Raises cell (x, y) by amount (unless that leaves 0 to 255) and writes it
// into its 2 x 2 block, or 0 when a block neighbour is water; 0 outside 0 to
// 254.
int32_t pteRaiseCell(int32_t x, int32_t y, int32_t amount);
// The current planet type's map i (0 to 31) as the local height map.
int32_t pteSelectMap(int32_t index);
int32_t pteSelectMapByName(const char* name);
