// The save game's primitives over a memory stream: little-endian values
// with no alignment, object references as (serial, region index) and
// region references as region index + 1.
//
//   byte 1, int16 2, int32 4, vector 12 (three int32)
//   object reference  int32 serial, 0 = none and nothing follows; otherwise
//                     an int16 region index follows
//   region reference  int16 region index + 1, 0 = none
//
// A read past the end of the stream, or a value the reader cannot take, is
// the save file's format error: the program ends.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/vector.h"

struct WorldObject;
struct Region;

struct SaveStream {
    std::vector<uint8_t> bytes;
    size_t pos = 0;  // where the next read starts
};

// The numbering of the objects a stream refers to.
struct SaveObjectRef {
    WorldObject* object;
    int32_t serial;  // 1 and up
    int16_t region;
};
extern std::vector<SaveObjectRef> save_object_refs;

void save_put_byte(SaveStream& s, uint8_t v);
void save_put_int16(SaveStream& s, int16_t v);
void save_put_int32(SaveStream& s, int32_t v);
void save_put_vector(SaveStream& s, const Vec3& v);
void save_put_object(SaveStream& s, const WorldObject* object);
void save_put_region(SaveStream& s, const Region* region);

uint8_t save_get_byte(SaveStream& s);
int16_t save_get_int16(SaveStream& s);
int32_t save_get_int32(SaveStream& s);
Vec3 save_get_vector(SaveStream& s);
WorldObject* save_get_object(SaveStream& s);  // null when not found
Region* save_get_region(SaveStream& s);

// ".SAV file Format Error": the program ends with exit code 1.
[[noreturn]] void save_format_error(SaveStream& s);
