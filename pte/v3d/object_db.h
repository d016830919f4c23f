// The 3D library's Object Db (models: geometry loaded once) and Instance Db
// (copies placed in the world: their own frame and transformed points,
// sharing the object's read-only geometry). Objects are counted by their
// live instances; the last instance killed removes its object.
//
//   const int32_t* e = v3dGetExtent3D("TOWER");  // loads, measures, removes
//   V3dFrame f; v3dInitializeFrame3D(&f, x, y, z);
//   V3dObject* i = v3dInstanceByName3D("BASE", &f);  // with its sub-instances
//   v3dKillInstance(i, 1);
//
// Every block the library allocates is zero-filled. Failures end the program
// through pteEngineAbort.
#pragma once
#include <cstddef>
#include <cstdint>

#include "pte/v3d/records.h"

constexpr int V3D_OBJECT_SLOTS = 512;
constexpr int V3D_INSTANCE_SLOTS = 2048;

extern V3dObject* v3d_object_db[V3D_OBJECT_SLOTS];
extern V3dObject* v3d_instance_db[V3D_INSTANCE_SLOTS];
extern int32_t v3d_instance_mode;  // 512, or 1024 while sub-instances are made
extern V3dObject* v3d_top_instance;
extern int32_t v3d_extent[9];

// Allocates the point arrays and the texture-point table of an object whose
// point and face counts are set, and its faces (owner set).
void v3dInitializeObject3D(V3dObject* object);
// Flags 1, the point-index and texture-index arrays, no name.
void v3dInitializePoly3D(V3dPoly* face);
int v3dRegisterObjects(V3dObject* object);
int v3dRegisterInstance(V3dObject* instance);
V3dObject* v3dInstanceObject3D(V3dObject* object, const V3dFrame* frame);
// Finds the object by its exact name, or loads it; null when the file is no
// model file.
V3dObject* v3dInstanceByName3D(const char* name, const V3dFrame* frame);
void v3dKillInstance(V3dObject* instance, int with_subs);
void v3dKillObject(V3dObject* object);
// Our own: frees what an object's geometry holds (its first face_count
// faces, the point, shade and texture-point arrays, the sub-object links),
// not the record itself.
void v3d_free_geometry(V3dObject* object, int32_t face_count);
void v3dInitializeFrame3D(V3dFrame* frame, int32_t x, int32_t y, int32_t z);
const int32_t* v3dGetExtent3D(const char* name);

// Our own: a zero-filled block of at least one byte, or the message.
void* v3d_alloc(size_t bytes, const char* message);
// The object of this exact name in the Object Db, or null.
V3dObject* v3d_find_object(const char* name);
int v3d_object_count();
int v3d_instance_count();
// Kills every instance and object (tests).
void v3d_databases_reset();
