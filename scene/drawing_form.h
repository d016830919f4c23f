// The form the renderer draws a model group in: its faces as ModelFace
// records, its vertices packed into 16 bits with a normal per vertex, and the
// face and vertex normals computed from the full-precision vertices.
#pragma once
#include <cstddef>
#include <cstdint>

struct ModelGroup;

// For every face of the group's node list with three or more points: closed
// (FACE_CLOSED) when its last point repeats its first, and then its normal,
// the unit vector of unit(B - A) x unit(C - B) over its first three points,
// in 16-bit components. A face of fewer points or not closed is a line face
// (FACE_LINE) with no normal. Reads the full vertices (mesh_vertices).
void group_face_normals(ModelGroup* group);
// For every full vertex: the sum of the normals of the smooth faces
// (FACE_SMOOTH) that use it, the closing repeat not counted; a sum of length
// 10 or more is stored as a unit vector in signed bytes, a shorter one as
// zero.
void group_vertex_normals(ModelGroup* group);

// Turns a group read from a compiled model file, and its inline children,
// into the drawing form: the face nodes become ModelFace records (placement
// and scenery nodes stay as they were read), the vertices are packed with
// their normals from the smooth faces, and the flags take 0x0080 and the
// 16-bit field 1, as the model reader leaves them. A face node too short for
// what it holds or naming a vertex the group does not have makes file_name
// bad. Groups that are files of their own are done when they are loaded.
void group_make_drawable(ModelGroup* group, const char* file_name);

// The byte layout of a face node in a compiled model file.
constexpr size_t FACE_NODE_POINT_COUNT = 36;
constexpr size_t FACE_NODE_COLOUR = 38;
constexpr size_t FACE_NODE_NORMAL = 40;
constexpr size_t FACE_NODE_SHADE = 46;
constexpr size_t FACE_NODE_POINTS = 48;
