// Not yet: references are resolved at once through save_object_refs, which
// the caller fills, instead of through the save game's serial numbering and
// fix-up list; the format error shows no hex dump and writes nothing to the
// debug log.
#include <cstdio>

#include "core/fatal.h"
#include "platform/byte_order.h"
#include "player/save_stream.h"
#include "world/region.h"

// Writer and reader share this table: save_put_object searches it by pointer, save_get_object by
// the pair of serial and region. A reference survives a save and a load only if the table gives
// the object the same pair both times.
std::vector<SaveObjectRef> save_object_refs;

namespace {

// Bounds are tested before pos moves, and by subtraction, so a large n cannot wrap the sum. The
// test of pos comes first because the unsigned subtraction would wrap if pos stood past the end.
// The pointer leads into bytes and is good only until the vector grows.
const uint8_t* take(SaveStream& s, size_t n) {
    if (s.pos > s.bytes.size() || n > s.bytes.size() - s.pos) save_format_error(s);
    const uint8_t* p = s.bytes.data() + s.pos;
    s.pos += n;
    return p;
}

}  // namespace

void save_put_byte(SaveStream& s, uint8_t v) {
    s.bytes.push_back(v);
}

void save_put_int16(SaveStream& s, int16_t v) {
    uint8_t b[2];
    put_le16(b, static_cast<uint16_t>(v));
    s.bytes.insert(s.bytes.end(), b, b + 2);
}

void save_put_int32(SaveStream& s, int32_t v) {
    uint8_t b[4];
    put_le32(b, static_cast<uint32_t>(v));
    s.bytes.insert(s.bytes.end(), b, b + 4);
}

void save_put_vector(SaveStream& s, const Vec3& v) {
    save_put_int32(s, v.x);
    save_put_int32(s, v.y);
    save_put_int32(s, v.z);
}

// A null object, or one absent from the table, is written as serial 0 alone, four bytes instead of
// six.
void save_put_object(SaveStream& s, const WorldObject* object) {
    for (const SaveObjectRef& r : save_object_refs) {
        if (object && r.object == object) {
            save_put_int32(s, r.serial);
            save_put_int16(s, r.region);
            return;
        }
    }
    save_put_int32(s, 0);
}

void save_put_region(SaveStream& s, const Region* region) {
    // The shift by one keeps 0 free for none: region index 0 is stored as 1.
    save_put_int16(s, region ? static_cast<int16_t>(region->index + 1) : 0);
}

uint8_t save_get_byte(SaveStream& s) {
    return *take(s, 1);
}

int16_t save_get_int16(SaveStream& s) {
    return le_s16(take(s, 2));
}

int32_t save_get_int32(SaveStream& s) {
    return le_s32(take(s, 4));
}

Vec3 save_get_vector(SaveStream& s) {
    Vec3 v;
    v.x = save_get_int32(s);
    v.y = save_get_int32(s);
    v.z = save_get_int32(s);
    return v;
}

WorldObject* save_get_object(SaveStream& s) {
    const int32_t serial = save_get_int32(s);
    // No region word follows serial 0, so reading one here would put every later read two bytes
    // off.
    if (serial == 0) return nullptr;
    const int16_t region = save_get_int16(s);
    for (const SaveObjectRef& r : save_object_refs)
        if (r.serial == serial && r.region == region) return r.object;
    return nullptr;
}

Region* save_get_region(SaveStream& s) {
    const int16_t v = save_get_int16(s);
    // Accepts 1 to region_count, where 1 gives region_table[0]; other values give null and the
    // stream stays usable.
    if (v <= 0 || v > region_count) return nullptr;
    return &region_table[v - 1];
}

void save_format_error(SaveStream&) {
    game_shutdown();
    std::printf(".SAV file Format Error\n");
    std::fflush(stdout);
    shutdown_and_exit(1);
}
