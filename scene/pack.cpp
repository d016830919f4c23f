/*
 * ORs the magnitudes of all coordinates, takes from them one right shift that fits the largest,
 * and trades the group's full vertices for packed ones.
 */
#include "scene/pack.h"

#include <new>

#include "core/fatal.h"
#include "scene/model_face.h"
#include "world/model_group.h"

namespace {

// Negates in unsigned arithmetic, so the lowest int32_t gives 0x80000000 and does not overflow.
uint32_t magnitude(int32_t v) {
    return v < 0 ? 0u - uint32_t(v) : uint32_t(v);
}

}  // namespace

// 100000 halves to 50000, then to 25000, so the shift is 2.
int16_t vertex_pack_shift(uint32_t magnitudes) {
    int16_t shift = 0;
    while (magnitudes > 0x7FFF) {
        magnitudes >>= 1;
        ++shift;
    }
    return shift;
}

void pack_vertices(ModelGroup* group) {
    if (!group) return;
    const int32_t count = group->vertex_count > 0 ? group->vertex_count : 0;
    const MeshVertex* full = group->mesh_vertices;
    uint32_t all = 0;
    if (full)
        for (int32_t i = 0; i < count; ++i)
            all |= magnitude(full[i].x) | magnitude(full[i].y) | magnitude(full[i].z);
    const int16_t shift = vertex_pack_shift(all);
    group->vertex_shift = shift;
    // An empty group still gets one record, so packed_vertices is not left null.
    PackedVertex* packed = new (std::nothrow) PackedVertex[count > 0 ? count : 1];
    if (!packed) alloc_failed("pack.cpp", 15);
    for (int32_t i = 0; i < count; ++i) {
        const MeshVertex& v = full ? full[i] : MeshVertex{};
        packed[i] = PackedVertex{int16_t(v.x >> shift),
                                 int16_t(v.y >> shift),
                                 int16_t(v.z >> shift),
                                 v.nx,
                                 v.ny,
                                 v.nz,
                                 v.flag};
    }
    delete[] group->packed_vertices;
    group->packed_vertices = packed;
    // Freed last, because the loop above reads it through full.
    delete[] group->mesh_vertices;
    group->mesh_vertices = nullptr;
}
