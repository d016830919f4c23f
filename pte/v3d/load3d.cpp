/*
 * Turns a model file into a registered object with scaled points, faces and links to other
 * objects. v3dLoad3D builds the path and reads the header, then LoadObject consumes the rest
 * strictly in file order: points, face records, referenced files. That last step calls v3dLoad3D
 * again, so referenced objects are registered before the one that names them. The version, current
 * object and texture counters are globals, which LoadObject saves and restores around a nested
 * load. The reading helpers end the program on a short read, so their callers need no test for
 * one.
 */
#include "pte/v3d/load3d.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/byte_order.h"
#include "pte/pte_fatal.h"
#include "pte/v3d/gfx.h"
#include "pte/v3d/object_db.h"
#include "pte/v3d/timer.h"

char v3d_object_dir[256] = ".\\";
int32_t v3d_load_version = 0;
V3dObject* v3d_current_object = nullptr;
int32_t v3d_texture_cursor = 0;
int32_t v3d_texture_count = 0;

namespace {

constexpr uint32_t MODEL_MAGIC = 0x0B6AD3D6;
// These are 32767.0 and -32767.0 in 16.16, for points to pull inward. Without points they stay as
// they are, and the size, about -65534.0, is held at INT32_MIN.
constexpr int32_t EXTENT_LOW_START = 0x7FFF0000;
constexpr int32_t EXTENT_HIGH_START = int32_t(0x80010000u);

// The files being read, outermost first: a file that names one of them
// would be read for ever.
std::vector<std::string> loading;

// The last entry of the list is the innermost file, the one being read when the damage shows.
[[noreturn]] void damaged() {
    pteEngineAbort("v3dLoad3D(): %s is damaged", loading.empty() ? "" : loading.back().c_str());
}

void read_bytes(MemFile* f, void* out, size_t n) {
    if (n && MFSfread(out, 1, n, f) != n) damaged();
}

uint8_t read_u8(MemFile* f) {
    uint8_t b;
    read_bytes(f, &b, 1);
    return b;
}

int32_t read_s32(MemFile* f) {
    uint8_t b[4];
    read_bytes(f, b, 4);
    return le_s32(b);
}

uint16_t read_u16(MemFile* f) {
    uint8_t b[2];
    read_bytes(f, b, 2);
    return le_u16(b);
}

// A count of items of at least item_bytes each in the file: one the rest of
// the file cannot hold is damage, not a reason to allocate.
int32_t read_count(MemFile* f, int64_t item_bytes) {
    // The product is taken in 64 bits so that a huge count cannot wrap past the test. With 100
    // bytes left and 12 per item, 8 items (96) pass and 9 (108) end the program.
    int32_t n = read_s32(f);
    int32_t at;
    if (n < 0 || MFSfgetpos(f, &at) || int64_t(n) * item_bytes > int64_t(f->_bufsize) - at)
        damaged();
    return n;
}

constexpr int64_t POINT_BYTES = 12;  // three numbers
constexpr int64_t RECORD_BYTES = 9;  // a point count and an empty name
constexpr int64_t INDEX_BYTES = 4;   // one point index
constexpr int64_t STRING_BYTES = 5;  // an empty string

void skip(MemFile* f, size_t n) {
    int32_t at;
    if (MFSfgetpos(f, &at) || int64_t(at) + int64_t(n) > f->_bufsize) damaged();
    at += int32_t(n);
    MFSfsetpos(f, &at);
}

void skip_numbers(MemFile* f, int n) {
    skip(f, size_t(4 * n));
}

// A string field: its length L and the L + 1 bytes (the last one a zero).
struct Text {
    // A heap block that its holder must free or hand on. It may contain zero bytes before its end,
    // so length counts, not strlen.
    char* bytes;
    int32_t length;
};

Text read_text(MemFile* f) {
    int32_t length = read_s32(f);
    if (length == -1)
        pteEngineAbort("GetString(), size:%d, cur_obj:%s", length,
                       v3d_current_object ? v3d_current_object->name : "");
    if (length < -1) damaged();
    // The length is checked against the rest of the file before allocating, and the last byte is
    // forced to zero whatever the file held, so string functions stop inside the block.
    int32_t at;
    if (MFSfgetpos(f, &at) || int64_t(at) + length + 1 > f->_bufsize) damaged();
    auto* s = static_cast<char*>(v3d_alloc(size_t(length) + 1, "GetString(), out of memory"));
    read_bytes(f, s, size_t(length) + 1);
    s[length] = 0;
    return {s, length};
}

void drop_text(MemFile* f) {
    std::free(read_text(f).bytes);
}

int32_t point_index(MemFile* f, const V3dObject* o) {
    int32_t i = read_s32(f);
    // Needs point_count to be set already. Indices that pass can be used on object_points without
    // a further check.
    if (i < 0 || i >= o->point_count) damaged();
    return i;
}

void copy_bounded(char* to, size_t size, const char* from, size_t length) {
    size_t n = length < size - 1 ? length : size - 1;
    std::memcpy(to, from, n);
    to[n] = 0;
}

// The marks of a face name and the texture it names: '#', the texture name,
// an at sign, then three (u, v) byte pairs.
void read_name_marks(V3dObject* o, V3dPoly* face, const Text& name) {
    // The search goes by length because the coordinate bytes after the at sign may be zero.
    const char* hash = static_cast<const char*>(std::memchr(name.bytes, '#', size_t(name.length)));
    // Marks count only ahead of the '#'. In "=DOOR#WOOD@" plus six bytes, before is 5, so the face
    // becomes two-sided, and the at sign behind it merely ends the texture name WOOD.
    size_t before = hash ? size_t(hash - name.bytes) : size_t(name.length);
    if (std::memchr(name.bytes, '@', before)) face->flags |= V3D_FACE_HIDDEN;
    if (std::memchr(name.bytes, '=', before)) face->flags |= V3D_FACE_TWO_SIDED;
    if (!hash) return;
    const char* text = hash + 1;
    const char* end = name.bytes + name.length;
    const char* at = static_cast<const char*>(std::memchr(text, '@', size_t(end - text)));
    copy_bounded(face->texture_name, sizeof face->texture_name, text,
                 size_t((at ? at : end) - text));
    if (!at || end - (at + 1) < 6) return;
    // The spare rows at the end of the array are left free. A face that no longer fits keeps its
    // texture name but gets no coordinates.
    if (v3d_texture_cursor + 3 > o->texture_capacity - V3D_TEXTURE_SPARE) return;
    const auto* pairs = reinterpret_cast<const uint8_t*>(at + 1);
    for (int k = 0; k < 3; ++k) {
        int32_t* tp = o->texture_points[v3d_texture_cursor + k];
        tp[0] = pairs[2 * k];
        tp[1] = pairs[2 * k + 1];
        // tindex has point_count entries, so a face of two corners uses up three texture rows but
        // stores two indices.
        if (k < face->point_count) face->tindex[k] = v3d_texture_count + k;
    }
    v3d_texture_cursor += 3;
    v3d_texture_count += 3;
}

void append_link(V3dObject* o, V3dSubObject* link) {
    // Appending keeps the links in file order, the order in which instancing follows them.
    V3dSubObject** tail = &o->sub_objects;
    while (*tail) tail = &(*tail)->next;
    *tail = link;
}

void read_group_call(MemFile* f, V3dObject* o) {
    int32_t position;
    // The two layouts differ in size; each branch must consume exactly its own bytes, or the name
    // after them is read from the wrong place.
    if (v3d_load_version < 10) {
        skip_numbers(f, 3);
        read_u8(f);
        position = point_index(f, o);
        skip(f, 32);
    } else {
        // The first two of its three numbers were read with the name.
        skip_numbers(f, 1);
        read_u8(f);
        position = point_index(f, o);
        skip_numbers(f, 3);
        skip(f, 4);
        skip_numbers(f, 7);
    }
    Text called = read_text(f);
    auto* link =
        static_cast<V3dSubObject*>(v3d_alloc(sizeof(V3dSubObject), "LoadObject: out of memory"));
    // Links are looked up by exact object name, so the extension goes: WHEEL.3D becomes WHEEL.
    size_t cut = std::strcspn(called.bytes, ".");
    copy_bounded(link->name, sizeof link->name, called.bytes, cut);
    // The point was scaled before the records were read, so the link's position is in 16.16 too.
    for (int i = 0; i < 3; ++i) link->position[i] = o->object_points[position][i];
    std::free(called.bytes);
    append_link(o, link);
}

void read_face(MemFile* f, V3dObject* o, V3dPoly* face, int32_t points, Text& name, int32_t first,
               int32_t colour) {
    face->owner = o;
    // The file's count includes the closing point, which is not kept: 5 points give 4 corners,
    // while 3 give 2 and so a hidden face.
    int32_t keep = points - 1;
    face->point_count = keep;
    face->index = static_cast<int32_t*>(
        v3d_alloc(size_t(keep > 0 ? keep : 0) * 4, "LoadObject: malloc for struct.index failed!"));
    face->tindex = static_cast<int32_t*>(
        v3d_alloc(size_t(keep > 0 ? keep : 0) * 4, "LoadObject: malloc for struct.tindex failed!"));
    face->flags = (keep >= 3 ? V3D_FACE_POLYGON : V3D_FACE_HIDDEN) | V3D_FACE_NO_TEXTURE;
    // Comes after the tindex allocation and the flags assignment, because it writes into the one
    // and adds bits to the other.
    read_name_marks(o, face, name);
    if (name.length > 0) {
        // The block now belongs to the face and is released by v3d_free_geometry. For an empty
        // name the field stays null from the zeroed record.
        face->name = name.bytes;
    } else {
        std::free(name.bytes);
    }
    name.bytes = nullptr;
    // Before version 10 the number and colour stand here; from 10 on LoadObject has read them
    // ahead of the call and passes them in.
    if (v3d_load_version < 10) {
        first = read_s32(f);
        colour = read_s32(f);
    } else {
        drop_text(f);
        skip_numbers(f, 1);
    }
    skip_numbers(f, 1);
    face->number = first;
    face->colour = colour;
    for (int32_t i = 0; i < keep; ++i) {
        face->index[i] = point_index(f, o);
        if (v3d_load_version >= 10) skip_numbers(f, 2);
    }
    point_index(f, o);  // the closing point repeats the first
    if (v3d_load_version >= 10) skip_numbers(f, 2);
}

}  // namespace

// Code 0 is used as it stands, the others are divided by 32. Code 3 gives 0.03125, so a coordinate
// of 48 becomes 1.5 and is stored as 98304.
bool v3d_units_factor(int32_t code, double* factor) {
    static const double kilometres[] = {1.0e-5,  1.0e-5,   1.0e-3,   1.0,
                                        2.54e-5, 3.048e-4, 9.144e-4, 0.1609344};
    if (code < 0 || code > 7) return false;
    *factor = code == 0 ? kilometres[0] : kilometres[code] / 32.0;
    return true;
}

char* GetString(MemFile* stream) {
    return read_text(stream).bytes;
}

void v3dFatalNumber(const char* message, int32_t number) {
    char text[300];
    // A longer text is cut to 299 characters.
    std::snprintf(text, sizeof text, "%s %d", message ? message : "", number);
    timer_remove();
    gfx_mouse_off();
    gfx_set_mode(0);
    pteFatalExit(text);
}

// Expects a zeroed object with its kind set and the stream just past the header strings.
int LoadObject(V3dObject* o, MemFile* f, double factor) {
    read_u8(f);
    skip(f, 12);
    o->point_count = read_count(f, POINT_BYTES);
    // With no faces yet, v3dInitializeObject3D sizes the point arrays from point_count, which must
    // be set before the call; the face and texture arrays are made again below, once the record
    // count is known.
    o->face_count = 0;
    v3dInitializeObject3D(o);
    for (int32_t i = 0; i < o->point_count; ++i)
        for (int k = 0; k < 3; ++k) {
            double v = std::trunc(double(read_s32(f)) * factor * 65536.0);
            // Written as a negation so that a NaN fails as well.
            if (!(v >= double(INT32_MIN) && v <= double(INT32_MAX))) damaged();
            o->object_points[i][k] = int32_t(v);
        }
    int32_t low[3] = {EXTENT_LOW_START, EXTENT_LOW_START, EXTENT_LOW_START};
    int32_t high[3] = {EXTENT_HIGH_START, EXTENT_HIGH_START, EXTENT_HIGH_START};
    for (int32_t i = 0; i < o->point_count; ++i)
        for (int k = 0; k < 3; ++k) {
            if (o->object_points[i][k] < low[k]) low[k] = o->object_points[i][k];
            if (o->object_points[i][k] > high[k]) high[k] = o->object_points[i][k];
        }
    for (int k = 0; k < 3; ++k) {
        // Low and high alternate by axis in entries 0 to 5, and the sizes fill 6 to 8. From x -1.0
        // to 2.0 the values are -65536, 131072 and a size of 196608.
        o->extent[2 * k] = low[k];
        o->extent[2 * k + 1] = high[k];
        // Held, so a model without points keeps negative sizes.
        int64_t size = int64_t(high[k]) - low[k];
        o->extent[6 + k] = int32_t(std::max<int64_t>(size, INT32_MIN));
    }

    // Counts faces and group calls together, so face_count can end up smaller than the array made
    // here.
    int32_t records = read_count(f, RECORD_BYTES);
    std::free(o->faces);
    o->faces = static_cast<V3dPoly**>(
        v3d_alloc(size_t(records) * sizeof(V3dPoly*), "LoadObject: realloc for structs** failed "));
    std::free(o->texture_points);
    o->texture_capacity = int32_t(int64_t(records) * V3D_TEXTURE_PER_FACE + V3D_TEXTURE_SPARE);
    o->texture_points =
        static_cast<int32_t(*)[5]>(v3d_alloc(size_t(o->texture_capacity) * sizeof(int32_t[5]),
                                             "LoadObject: realloc for tcsPoints failed "));
    v3d_texture_cursor = 0;

    int32_t faces = 0;
    for (int32_t r = 0; r < records; ++r) {
        int32_t points = read_count(f, INDEX_BYTES);
        Text name = read_text(f);
        int32_t first = 0, colour = 0;
        if (v3d_load_version >= 10) {
            first = read_s32(f);
            colour = read_s32(f);
        }
        // A record without points is a group call. Its own name is dropped, and from version 10 on
        // the two numbers just read were the start of its layout.
        if (points == 0) {
            std::free(name.bytes);
            read_group_call(f, o);
            continue;
        }
        auto* face = static_cast<V3dPoly*>(
            v3d_alloc(sizeof(V3dPoly), "LoadObject: malloc for struct* failed!"));
        o->faces[faces++] = face;
        o->face_count = faces;
        read_face(f, o, face, points, name, first, colour);
    }
    o->face_count = faces;
    if (faces == 0) {
        std::free(o->faces);
        o->faces = nullptr;
    }

    int32_t files = read_count(f, STRING_BYTES);
    o->sub_file_count = files;
    for (int32_t i = 0; i < files; ++i) {
        Text file = read_text(f);
        char* mark = std::strstr(file.bytes, ".3D");
        if (!mark) pteEngineAbort("v3dLoad3D(): non-file subgroups not supported");
        *mark = 0;
        // An object already loaded is not loaded a second time.
        char name[9];
        copy_bounded(name, sizeof name, file.bytes, std::strlen(file.bytes));
        if (!v3d_find_object(name)) {
            // The nested load overwrites these four globals; putting them back keeps them
            // describing this file while its remaining names are read.
            V3dObject* saved = v3d_current_object;
            int32_t version = v3d_load_version;
            int32_t cursor = v3d_texture_cursor, count = v3d_texture_count;
            if (!v3dLoad3D(file.bytes, o->kind))
                pteEngineAbort("v3dLoad3D():  error while reading sub object");
            v3d_current_object = saved;
            v3d_load_version = version;
            v3d_texture_cursor = cursor;
            v3d_texture_count = count;
        }
        std::free(file.bytes);
    }
    return 1;
}

void v3d_load_reset() {
    loading.clear();
}

V3dObject* v3dLoad3D(const char* name, int32_t kind) {
    // The directory is stored with its closing backslash, so later calls find it filled and do not
    // ask the environment again.
    if (!v3d_object_dir[0]) {
        const char* dir = std::getenv("objects");
        if (!dir) pteEngineAbort("v3dLoad3D(): environment variable for objects not set");
        std::snprintf(v3d_object_dir, sizeof v3d_object_dir, "%s", dir);
        size_t n = std::strlen(v3d_object_dir);
        if ((n == 0 || v3d_object_dir[n - 1] != '\\') && n + 1 < sizeof v3d_object_dir)
            std::strcat(v3d_object_dir, "\\");
    }
    char path[256];
    std::snprintf(path, sizeof path, "%s%s", v3d_object_dir, name);
    // Upper case makes the extension test and the comparison with open files independent of
    // spelling: with the default directory, "wheel" becomes ".\WHEEL.3D".
    for (char* c = path; *c; ++c) *c = char(std::toupper(static_cast<unsigned char>(*c)));
    if (!std::strstr(path, ".3D") && std::strlen(path) + 3 < sizeof path) std::strcat(path, ".3D");
    // An object is registered only after it is fully read, so v3d_find_object cannot report one
    // still loading. This list catches A naming B naming A.
    for (const std::string& outer : loading)
        if (outer == path) pteEngineAbort("v3dLoad3D(): %s includes itself", path);

    auto* o = static_cast<V3dObject*>(v3d_alloc(sizeof(V3dObject), "v3dLoad3D(): out of memory"));
    o->kind = kind;
    // Kept as the caller spelled it, not in the path's upper case; lookups by name are
    // case-sensitive.
    copy_bounded(o->name, sizeof o->name, name, std::strlen(name));
    v3d_current_object = o;

    loading.emplace_back(path);
    MemFile* f = MFSfopen(path, "r+b", nullptr);
    uint8_t magic[4];
    // Only the bare record has been allocated at this point, so freeing it undoes the load.
    if (MFSfread(magic, 1, 4, f) != 4 || le_u32(magic) != MODEL_MAGIC) {
        MFSfclose(f);
        std::free(o);
        v3d_current_object = nullptr;
        loading.pop_back();
        return nullptr;
    }
    v3d_load_version = read_u16(f);
    if (v3d_load_version < 9) pteEngineAbort("v3dLoad3D: cannot read 16Bit files!");
    // Starts over for each file, in step with the cursor that LoadObject sets to 0.
    v3d_texture_count = 0;
    double factor;
    if (!v3d_units_factor(read_s32(f), &factor))
        pteEngineAbort("Unit values greater than miles unsupported");
    // Two header strings that the object does not keep; they must still be consumed to reach the
    // geometry.
    drop_text(f);
    drop_text(f);
    LoadObject(o, f, factor);
    MFSfclose(f);
    loading.pop_back();
    o->instance_count = 0;
    v3dRegisterObjects(o);
    return o;
}
