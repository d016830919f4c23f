// The 3D library's model loader: .3D model files (version 9 and later) read
// from the memory files into objects of the Object Db. Points become 16.16
// in the engine's units by the file's units code; faces become V3dPoly
// records (never textured: every face carries flag 4); group calls become
// sub-object links; the referenced files are loaded as objects of their own.
//
// A file that is not a model file gives null with nothing registered; every
// other failure, a damaged file included, ends the program.
#pragma once
#include <cstdint>

#include "pte/mem_files.h"
#include "pte/v3d/records.h"

// The directory prefix of model files (".\"); when emptied, the environment
// variable "objects" gives it.
extern char v3d_object_dir[256];
extern int32_t v3d_load_version;
extern V3dObject* v3d_current_object;
extern int32_t v3d_texture_cursor;  // next free texture point of the file
extern int32_t v3d_texture_count;

V3dObject* v3dLoad3D(const char* name, int32_t kind);
// Forgets the files being loaded, which a load ended by a fatal exit leaves
// behind (for harnesses that go on after such an exit).
void v3d_load_reset();
int LoadObject(V3dObject* object, MemFile* stream, double factor);
// One string field as a new block of length + 1 bytes, ended by a zero.
char* GetString(MemFile* stream);
// The fatal exit with a number: "%s %d".
[[noreturn]] void v3dFatalNumber(const char* message, int32_t number);

// The units factor of a code (a coordinate c becomes c x factor x 65536);
// false for codes past miles.
bool v3d_units_factor(int32_t code, double* factor);
