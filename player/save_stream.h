// The save game's primitives over a memory stream: little-endian values
// with no alignment.
//
//   byte 1, int16 2, int32 4, vector 12 (three int32), matrix 48
//   text              a length byte n, the n characters and a NUL; a null
//                     or empty text is the single byte 0
//   object reference  int32 serial, 0 = none and nothing follows; otherwise
//                     an int16 region index follows
//   region reference  int16 region index + 1, 0 = none
//   anomaly reference int16 anomaly number (1..m in its region's list), 0 =
//                     none and nothing follows; otherwise an int16 region
//                     index follows
//
// Objects are referred to by their numbering (save_number_objects): per
// region from 1, the objects of its object iteration that carry the
// instance mark, then the objects of its surface nodes. A reference read
// while objects are still being made goes on the fix-up list and is
// resolved by save_relink once every region is in place.
//
// A read past the end of the stream, or a value the reader cannot take, is
// the save file's format error: the program ends.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/vector.h"

struct WorldObject;
struct Region;
struct Anomaly;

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

// Numbers every object of every region into save_object_refs (and into
// each object's header vector: region index first, serial second). With
// surface_objects false only the object iteration is numbered, as the
// reader does.
void save_number_objects(bool surface_objects);

void save_put_byte(SaveStream& s, uint8_t v);
void save_put_int16(SaveStream& s, int16_t v);
void save_put_int32(SaveStream& s, int32_t v);
void save_put_vector(SaveStream& s, const Vec3& v);
void save_put_matrix(SaveStream& s, const Matrix34& m);
void save_put_text(SaveStream& s, const char* text);  // at most 255 characters
void save_put_object(SaveStream& s, const WorldObject* object);
void save_put_region(SaveStream& s, const Region* region);
void save_put_anomaly(SaveStream& s, const Anomaly* anomaly);

uint8_t save_get_byte(SaveStream& s);
int16_t save_get_int16(SaveStream& s);
int32_t save_get_int32(SaveStream& s);
Vec3 save_get_vector(SaveStream& s);
Matrix34 save_get_matrix(SaveStream& s);
// A new[] text, null for a null or empty one.
char* save_get_text(SaveStream& s);
// Resolved at once through save_object_refs; null when not found.
WorldObject* save_get_object(SaveStream& s);
// The field is set to null now and resolved by save_relink.
void save_get_object_ref(SaveStream& s, WorldObject** field);
Region* save_get_region(SaveStream& s);
void save_get_anomaly_ref(SaveStream& s, Anomaly** field);

// Resolves every fix-up (objects of active regions only, anomalies of any
// region; null when not found) and empties the list.
void save_relink();
// Drops the fix-ups unresolved.
void save_fixups_clear();

// ".SAV file Format Error": with the debug log open the message and a hex
// dump of the stream from the offending byte go to it; then the orderly
// shutdown, the message on standard output and exit code 1.
[[noreturn]] void save_format_error(SaveStream& s);
[[noreturn]] void save_format_error_at(SaveStream& s, size_t offset);
// The hex dump lines of bytes from offset on (at most 20 lines of 16).
void save_hex_dump(FILE* out, const SaveStream& s, size_t offset);
