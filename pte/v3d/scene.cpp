/*
 * Draws a frame in two passes: the first gathers the faces left after culling, classification and
 * the back-face test, the second takes them in sorted order through near clip, projection, fog,
 * screen clip and fill. The first pass writes the camera points and camera centres that the later
 * steps read. The face list and both clip polygons are shared by all calls, so one draw must
 * finish before another starts.
 */
#include "pte/v3d/scene.h"

#include <algorithm>
#include <vector>

#include "pte/v3d/geometry.h"
#include "pte/v3d/object_db.h"
#include "pte/v3d/polyclip.h"

namespace {

constexpr int32_t FOG_FLOOR = 2 * V3D_ONE;  // the fog formula divides by band - 2.0
constexpr int32_t FOG_TOP = 31 * V3D_ONE;

// Grown to the largest scene drawn and kept.
std::vector<V3dPoly*> face_list;
V3dPolygon near_clipped, screen_clipped;

// Fog of the polygon's points; false when none of them reaches the fog.
bool apply_fog(const V3dPolygon& poly) {
    // A band of 2.0 or less would make the divisor below zero or negative, so it counts as no fog.
    if (v3d_fog_band <= FOG_FLOOR) return false;
    const int64_t start = int64_t(v3d_view_distance) - v3d_fog_band;
    V3dObject* o = poly.owner;
    bool any = false;
    for (int i = 0; i < poly.count; ++i)
        if (v3dApproxLength(o->camera_points[poly.index[size_t(i)]]) >= start) any = true;
    // The fog table is left as it was here; the caller passes fog 0 to the fill instead.
    if (!any) return false;
    for (int i = 0; i < poly.count; ++i) {
        int32_t at = poly.index[size_t(i)];
        int64_t beyond = v3dApproxLength(o->camera_points[at]) - start;
        int32_t into = int32_t(std::clamp<int64_t>(beyond, 0, INT32_MAX));
        // With a band of 10.0, a point 4.0 past the start gets 4 / 8 * 31 = 15.5; from 8.0 past it
        // on, the value stays at 31.
        int32_t fog = v3d_mul(v3d_div(into, v3d_fog_band - FOG_FLOOR), FOG_TOP);
        o->fog[at] = fog < 0 ? 0 : fog > FOG_TOP ? FOG_TOP : fog;
    }
    return true;
}

}  // namespace

void v3dDrawScene(const V3dFrame* camera, const V3dRenderTarget* target) {
    face_list.clear();
    for (V3dObject* in : v3d_instance_db) {
        if (!in || v3dCullInstance(in, camera)) continue;
        // Done once for the whole instance, since its faces share these points; apply_fog measures
        // distances on them later.
        v3dTransformPoints3D(in->world_points, in->camera_points, in->point_count, camera);
        const bool normals_only = in->kind & V3D_KIND_NORMALS;
        for (int f = 0; f < in->face_count; ++f) {
            V3dPoly* face = in->faces[f];
            if (face->flags & V3D_FACE_HIDDEN) continue;
            if (v3dClassifyPoly3D(face) != 0) continue;
            // The camera rotation starts from the world normal, so a normals-only instance needs
            // its object normal turned by its own frame first.
            if (normals_only) v3dRotateByFrame(face->object_normal, face->world_normal, &in->frame);
            v3dRotateToCamera(face->world_normal, face->camera_normal, camera);
            if (!(face->flags & V3D_FACE_TWO_SIDED) && v3dBackFacing(face, camera)) continue;
            // Placing the centre waits until the face has passed the back-face test. Only three
            // words are copied back, which leaves the fourth alone.
            if (normals_only) {
                const int32_t centre[1][4] = {
                    {face->object_centre[0], face->object_centre[1], face->object_centre[2], 0}};
                int32_t placed[1][4];
                v3dTransformByFrame(centre, placed, 1, &in->frame);
                for (int i = 0; i < 3; ++i) face->world_centre[i] = placed[0][i];
            }
            const int32_t centre[1][4] = {
                {face->world_centre[0], face->world_centre[1], face->world_centre[2], 0}};
            int32_t seen[1][4];
            v3dTransformPoints3D(centre, seen, 1, camera);
            for (int i = 0; i < 3; ++i) face->camera_centre[i] = seen[0][i];
            face_list.push_back(face);
        }
    }
    v3dSortFaces(face_list.data(), int(face_list.size()));
    const V3dViewport viewport = v3d_target_viewport(target);
    for (V3dPoly* face : face_list) {
        // Fewer than three points in front of the near plane leave no area to fill.
        if (v3dClipNear(face, &near_clipped) < 3) continue;
        v3dProject(&near_clipped, &viewport, target->focal_shift);
        int fog = apply_fog(near_clipped) ? 1 : 0;
        v3dClipScreen(&near_clipped, &screen_clipped, &viewport);
        v3dPolyScan(&screen_clipped, fog, target);
    }
}
