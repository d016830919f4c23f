/*
 * Turns world state into a little-endian byte stream and back, with pointers stored as numbers.
 * Objects go out as a serial plus a region, so save_number_objects must run before save_put_object
 * can find them. On reading, references may name things that do not exist yet; these are queued as
 * fixups and resolved by save_relink once the object table and the anomaly lists are filled. Reads
 * past the end and malformed values go to the format error, which logs a hex dump and ends the
 * program.
 */
#include "player/save_stream.h"

#include <cstring>
#include <new>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "platform/byte_order.h"
#include "pte/surface_node.h"
#include "world/anomalies.h"
#include "world/region.h"
#include "world/world_data.h"
#include "world/world_object.h"

// Searched by the put, get and relink functions alike. It holds raw pointers, so an entry is good
// only while its object lives.
std::vector<SaveObjectRef> save_object_refs;

namespace {

// The field address is written at relink time, so the structure holding it must not move or be
// freed before then.
struct ObjectFixup {
    int32_t serial;
    int16_t region;
    WorldObject** field;
};
struct AnomalyFixup {
    int16_t number;
    int16_t region;
    Anomaly** field;
};
std::vector<ObjectFixup> object_fixups;
std::vector<AnomalyFixup> anomaly_fixups;

// The bound is tested by subtraction, so a huge n cannot wrap around. The returned pointer goes
// into s.bytes and is good only until that vector changes.
const uint8_t* take(SaveStream& s, size_t n) {
    if (s.pos > s.bytes.size() || n > s.bytes.size() - s.pos) save_format_error(s);
    const uint8_t* p = s.bytes.data() + s.pos;
    s.pos += n;
    return p;
}

void put_bytes(SaveStream& s, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    s.bytes.insert(s.bytes.end(), p, p + n);
}

bool region_active(const Region* r) {
    for (const Region* a = active_regions; a; a = a->next_active)
        if (a == r) return true;
    return false;
}

// Overwrites x and y of the object's header_vector with the region and serial, besides recording
// them in the table.
void number(WorldObject* o, int32_t serial, int16_t region) {
    o->header_vector.x = region;
    o->header_vector.y = serial;
    save_object_refs.push_back({o, serial, region});
}

}  // namespace

// Serials restart at 1 in each region, leaving 0 free to mean no object. Surface objects carry on
// the same count: after three marked objects the first surface payload gets 4. Shared nodes are
// skipped.
void save_number_objects(bool surface_objects) {
    save_object_refs.clear();
    for (int16_t r = 0; r < region_count; ++r) {
        Region* region = &region_table[r];
        int32_t serial = 1;
        for (WorldObject* o = region_first_object(region); o; o = region_next_object(region))
            if (object_has_instance_mark(o)) number(o, serial++, r);
        if (!surface_objects) continue;
        for (SurfaceNode* n = region->surface_nodes; n; n = n->next)
            if (n->payload && !(n->flags & SURFACE_NODE_SHARED)) number(n->payload, serial++, r);
    }
}

void save_put_byte(SaveStream& s, uint8_t v) {
    s.bytes.push_back(v);
}

void save_put_int16(SaveStream& s, int16_t v) {
    uint8_t b[2];
    put_le16(b, static_cast<uint16_t>(v));
    put_bytes(s, b, 2);
}

void save_put_int32(SaveStream& s, int32_t v) {
    uint8_t b[4];
    put_le32(b, static_cast<uint32_t>(v));
    put_bytes(s, b, 4);
}

void save_put_vector(SaveStream& s, const Vec3& v) {
    save_put_int32(s, v.x);
    save_put_int32(s, v.y);
    save_put_int32(s, v.z);
}

void save_put_matrix(SaveStream& s, const Matrix34& m) {
    for (const auto& row : m.m)
        for (int32_t v : row) save_put_int32(s, v);
}

// Stored as a length byte, the characters and a zero: "abc" takes 5 bytes, 3 being the length.
// Text is cut at 255 so the length fits its byte. Null and empty text both become a single 0, and
// so read back as null.
void save_put_text(SaveStream& s, const char* text) {
    size_t n = text ? std::strlen(text) : 0;
    if (n > 255) n = 255;
    save_put_byte(s, static_cast<uint8_t>(n));
    if (n == 0) return;
    put_bytes(s, text, n);
    save_put_byte(s, 0);
}

void save_put_object(SaveStream& s, const WorldObject* object) {
    if (object)
        for (const SaveObjectRef& r : save_object_refs)
            if (r.object == object) {
                save_put_int32(s, r.serial);
                save_put_int16(s, r.region);
                return;
            }
    // Null and unnumbered objects write the zero serial alone, with no region after it; the
    // readers stop at 0 to match.
    save_put_int32(s, 0);
}

// Shifted by one so that 0 can mean none: region index 0 is stored as 1.
void save_put_region(SaveStream& s, const Region* region) {
    save_put_int16(s, region ? static_cast<int16_t>(region->index + 1) : 0);
}

// An anomaly is identified by its 1-based place in its region's list, so the list must have the
// same order when it is relinked.
void save_put_anomaly(SaveStream& s, const Anomaly* anomaly) {
    if (anomaly)
        for (int16_t r = 0; r < region_count; ++r) {
            int16_t n = 1;
            for (const Anomaly* a = region_table[r].anomalies; a; a = a->next, ++n)
                if (a == anomaly) {
                    save_put_int16(s, n);
                    save_put_int16(s, r);
                    return;
                }
        }
    save_put_int16(s, 0);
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

// Separate statements fix the read order as x, y, z, matching save_put_vector.
Vec3 save_get_vector(SaveStream& s) {
    Vec3 v;
    v.x = save_get_int32(s);
    v.y = save_get_int32(s);
    v.z = save_get_int32(s);
    return v;
}

Matrix34 save_get_matrix(SaveStream& s) {
    Matrix34 m;
    for (auto& row : m.m)
        for (int32_t& v : row) v = save_get_int32(s);
    return m;
}

// The caller owns the returned new[] buffer; null stands for empty text.
char* save_get_text(SaveStream& s) {
    const uint8_t n = save_get_byte(s);
    if (n == 0) return nullptr;
    const uint8_t* p = take(s, size_t(n) + 1);
    // pos is already past the text, so pos - 1 is the offset of the bad terminator.
    if (p[n] != 0) save_format_error_at(s, s.pos - 1);
    char* text = new (std::nothrow) char[n + 1];
    if (!text) alloc_failed("load_sav", __LINE__);
    std::memcpy(text, p, size_t(n) + 1);
    return text;
}

// Resolves at once, so the object must already be in save_object_refs; otherwise the result is
// null. save_get_object_ref reads the same bytes but defers the lookup.
WorldObject* save_get_object(SaveStream& s) {
    const int32_t serial = save_get_int32(s);
    if (serial == 0) return nullptr;
    const int16_t region = save_get_int16(s);
    for (const SaveObjectRef& r : save_object_refs)
        if (r.serial == serial && r.region == region) return r.object;
    return nullptr;
}

void save_get_object_ref(SaveStream& s, WorldObject** field) {
    *field = nullptr;
    const int32_t serial = save_get_int32(s);
    if (serial == 0) return;
    const int16_t region = save_get_int16(s);
    object_fixups.push_back({serial, region, field});
}

Region* save_get_region(SaveStream& s) {
    const int16_t v = save_get_int16(s);
    if (v == 0) return nullptr;
    // Stored values run from 1 to region_count inclusive. The dump starts at pos - 2, the first
    // byte of the value just read.
    if (v < 0 || v > region_count) save_format_error_at(s, s.pos - 2);
    return &region_table[v - 1];
}

void save_get_anomaly_ref(SaveStream& s, Anomaly** field) {
    *field = nullptr;
    const int16_t n = save_get_int16(s);
    if (n == 0) return;
    const int16_t region = save_get_int16(s);
    anomaly_fixups.push_back({n, region, field});
}

void save_relink() {
    for (const ObjectFixup& f : object_fixups) {
        *f.field = nullptr;
        if (f.region < 0 || f.region >= region_count) continue;
        Region* region = &region_table[f.region];
        // References into a region that is not on the active list stay null. Anomaly references
        // below have no such condition.
        if (!region_active(region)) continue;
        for (const SaveObjectRef& r : save_object_refs)
            if (r.region == f.region && r.serial == f.serial) {
                *f.field = r.object;
                break;
            }
    }
    for (const AnomalyFixup& f : anomaly_fixups) {
        *f.field = nullptr;
        if (f.region < 0 || f.region >= region_count) continue;
        int16_t n = 1;
        for (Anomaly* a = region_table[f.region].anomalies; a; a = a->next, ++n)
            if (n == f.number) {
                *f.field = a;
                break;
            }
    }
    save_fixups_clear();
}

// clear alone keeps the capacity; shrink_to_fit asks for the memory back too.
void save_fixups_clear() {
    object_fixups.clear();
    object_fixups.shrink_to_fit();
    anomaly_fixups.clear();
    anomaly_fixups.shrink_to_fit();
}

// Prints at most 20 rows of 16 bytes. With 20 bytes left, the second row has 4 values and 12
// blanks, which keep the text column aligned.
void save_hex_dump(FILE* out, const SaveStream& s, size_t offset) {
    const size_t size = s.bytes.size();
    for (int line = 0; line < 20 && offset < size; ++line, offset += 16) {
        const size_t n = size - offset < 16 ? size - offset : 16;
        for (size_t i = 0; i < 16; ++i) {
            if (i < n)
                std::fprintf(out, " %02X", s.bytes[offset + i]);
            else
                std::fputs("   ", out);
        }
        std::fputs("  ", out);
        for (size_t i = 0; i < n; ++i) {
            const uint8_t c = s.bytes[offset + i];
            std::fputc(c < 21 || c >= 127 ? '.' : c, out);
        }
        std::fputc('\n', out);
    }
}

void save_format_error(SaveStream& s) {
    // Steps back to the last byte consumed, or stays at 0 when nothing was read.
    save_format_error_at(s, s.pos > 0 ? s.pos - 1 : 0);
}

void save_format_error_at(SaveStream& s, size_t offset) {
    if (log_file) {
        std::fputs(".SAV file Format Error\n", log_file);
        save_hex_dump(log_file, s, offset);
        // Flushed before world_exit so that the dump reaches the log.
        std::fflush(log_file);
    }
    save_fixups_clear();
    world_exit(1, ".SAV file Format Error\n");
}
