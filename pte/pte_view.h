// The view record in which the game hands its camera to the terrain engine.
// It is a 3D-library frame, so the library can use it as a camera: the
// camera rows in the first three words of view_z, view_x and view_y, the
// local position and altitude (16.16 local map units) in position, and the
// global position and altitude (planet coordinates, surface units) in fine.
#pragma once
#include <cstdint>

#include "pte/v3d/records.h"

using PteView = V3dFrame;

extern PteView pte_view;
// The planet coordinate of the game origin (half the planet's width).
extern int32_t pte_half_size;
// Planet coordinates (surface units) of the local map's cell (0, 0).
extern int32_t surface_origin[2];
