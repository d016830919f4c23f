// Packing a model group's vertices into the 16-bit form the stages read:
// one shift per group brings every coordinate into signed 16 bits.
#pragma once
#include <cstdint>

struct ModelGroup;

// The halvings that bring the OR of the coordinates' magnitudes to 0x7FFF
// or less.
int16_t vertex_pack_shift(uint32_t magnitudes);
// Packs the group's full vertices (mesh_vertices, new[]) into
// packed_vertices, sets vertex_shift and frees the full array. The normal
// bytes are kept as they are.
void pack_vertices(ModelGroup* group);
