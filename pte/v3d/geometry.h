// The 3D library's arithmetic: 16.16 vectors, the trigonometry tables,
// frames that move and turn, transforms between object, world and camera
// space, normals, an instance's geometry and the visibility tests.
//
// A 16.16 product is the 64-bit product shifted right by 16 (rounding toward
// minus infinity); a quotient a / b is (a << 16) / b, truncated, saturated
// where it would not fit (a divisor of 0 included).
#pragma once
#include <cstdint>

#include "pte/v3d/records.h"

constexpr int V3D_TRIG_ENTRIES = 3600;  // tenths of a degree
constexpr int V3D_ACOS_ENTRIES = 1000;  // thousandths
constexpr int32_t V3D_NEAR_Z = 52428;   // 0.8
constexpr int32_t V3D_BACK_FACE_BOUND = -6553;
constexpr int32_t V3D_VIEW_TILT = 0x140000;              // 20 degrees
constexpr int32_t V3D_DEFAULT_VIEW_DISTANCE = 0x3C0000;  // 60.0
constexpr int32_t V3D_MIN_VIEW_DISTANCE = 0x10000;       // 1.0
constexpr int32_t V3D_MAX_VIEW_DISTANCE = 0x640000;      // 100.0, the projection's limit

extern int32_t v3d_sin_table[V3D_TRIG_ENTRIES];
extern int32_t v3d_cos_table[V3D_TRIG_ENTRIES];
extern int32_t v3d_acos_table[V3D_ACOS_ENTRIES];
extern int32_t v3d_angle_scale;    // frame steps are multiplied by it (1.0)
extern int32_t v3d_view_distance;  // nothing farther is drawn (60.0)
extern int32_t v3d_fog_band;       // depth of the fog in front of that (10.0)

int32_t v3d_mul(int32_t a, int32_t b);  // 16.16 product
int32_t v3d_div(int32_t a, int32_t b);  // 16.16 quotient
// Sets the drawing distance, held to 1.0 .. 100.0.
void v3d_set_view_distance(int32_t distance);

int32_t v3dApproxLength(const int32_t* v);
void v3dNormalize(int32_t* v);
void v3dNormalizePrecise(int32_t* v);
void v3dNormalizeDouble(double* v);
void v3dRenormalize(int32_t* v);
int v3dVectorEqual(const int32_t* a, const int32_t* b);
void v3dFaceNormal(const V3dPoly* face, const int32_t (*points)[4], int32_t* out);
void v3dTransformByFrame(const int32_t (*src)[4], int32_t (*dst)[4], int count,
                         const V3dFrame* frame);
void v3dTransformBySubFrame(const int32_t (*src)[4], int32_t (*dst)[4], int count,
                            const V3dFrame* parent, const V3dFrame* own);
void v3dRotateByFrame(const int32_t* src, int32_t* dst, const V3dFrame* frame);
int v3dTransformPoints3D(const int32_t (*src)[4], int32_t (*dst)[4], int count,
                         const V3dFrame* camera);
void v3dRotateToCamera(const int32_t* src, int32_t* dst, const V3dFrame* camera);
// Rotates v in place about the unit axis by the angle (16.16 degrees).
void v3dRotateAboutAxis(const int32_t* axis, int32_t* v, int32_t angle);
void v3dUpdateFrame(V3dFrame* frame);
void v3dAdvanceFrame(V3dFrame* frame, int32_t distance);
void v3dComputeInstance3D(V3dObject* object);
// 0: drawn; 1: every point behind the near plane; 2: in front but too far.
int v3dClassifyPoly3D(const V3dPoly* face);
int v3dBackFacing(const V3dPoly* face, const V3dFrame* camera);
int v3dCullInstance(const V3dObject* instance, const V3dFrame* camera);
void v3dBuildTrigTables();

// The library's start: the trigonometry, fog and colour-range tables, once.
// The library's first user runs it.
void v3d_start();
