/*
 * Turns a model file into a tree of groups and then into the drawable ModelGroup. Bytes pass
 * through a bounds-checked Stream into groups, and a sub-group whose name ends in ".3D" pulls in
 * another file by recursion. The finished tree then goes through three passes in a fixed order:
 * linking resolves calls and moves enlarging scales into vertices, shaping computes bounds,
 * placements and normals, and packing shrinks coordinates to 16 bits. A last step copies the tree
 * into flat arrays joined by pointers. The version of the file being read and the root file's name
 * are globals that the reading code and the error messages share.
 */
#include "scene/olm_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/fixed.h"
#include "core/satdiv.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "scene/anim_entries.h"
#include "scene/model_face.h"
#include "scene/model_maths.h"
#include "scene/olm_model.h"
#include "scene/pack.h"
#include "world/model_group.h"

// Holds the root file's name, cut to 99 characters, and keeps it while referenced files are read,
// so a message names both the model asked for and the file at fault.
char olm_current_file[OLM_NAME_MAX + 1] = {};
// Version of the file being parsed at the moment. Number widths and record layouts depend on it,
// so it has to be put back after a referenced file has been read.
uint16_t olm_version = 0;

namespace {

// ---------------------------------------------------------------- failures

[[noreturn]] void olm_fail(const std::string& message) {
    game_shutdown();
    std::fputs(message.c_str(), stderr);
    shutdown_and_exit(1);
}

// Unused arguments default to empty strings, and printf formatting ignores surplus arguments. Text
// past 511 characters is cut off.
std::string formatted(const char* format, const char* a, const char* b = "", const char* c = "") {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

[[noreturn]] void olm_damaged(const std::string& file) {
    olm_fail(formatted("\n%s: ERROR: %s is damaged\n", olm_current_file, file.c_str()));
}

[[noreturn]] void olm_missing(const std::string& file) {
    olm_fail(formatted("\n%s: ERROR: %s does not exist\n", olm_current_file, file.c_str()));
}

// A string's length comes from the file; 0 bytes (a length of -1) is a
// request the allocator refuses, as it refuses every empty allocation.
void olm_check_alloc(int64_t size) {
    if (size == 0) olm_fail("Zero byte alloc request\n");
}

std::string upper(std::string s) {
    // The cast matters: toupper is undefined for a negative char, which letters above 127 would
    // give where char is signed.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
bool ends_with_3d(const std::string& name) {
    std::string u = upper(name);
    return u.size() >= 3 && u.compare(u.size() - 3, 3, ".3D") == 0;
}

// ---------------------------------------------------------------- reading

class Stream {
   public:
    Stream(const std::vector<uint8_t>& bytes, std::string file)
        : bytes_(bytes), file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    void need(size_t n) const {
        // Written as a subtraction because at_ never exceeds the size, so it cannot wrap, whereas
        // at_ + n could for a huge n. The reads below call this before they move at_.
        if (bytes_.size() - at_ < n) olm_damaged(file_);
    }
    uint8_t byte() {
        need(1);
        return bytes_[at_++];
    }
    uint16_t u16() {
        need(2);
        uint16_t v = le_u16(&bytes_[at_]);
        at_ += 2;
        return v;
    }
    int32_t s32() {
        need(4);
        int32_t v = le_s32(&bytes_[at_]);
        at_ += 4;
        return v;
    }
    // A number: its width follows the version; only the low 16 bits count.
    int16_t number() {
        // A 4-byte 0x0001FFFF reads as 0xFFFF, that is -1: the high half is dropped and the sign
        // comes from bit 15.
        if (olm_version >= 9) return int16_t(uint32_t(s32()) & 0xFFFF);
        return int16_t(u16());
    }
    // A count or an index: a negative one is a damaged file.
    int32_t count() {
        int16_t n = number();
        if (n < 0) olm_damaged(file_);
        return n;
    }
    std::string string() {
        // A length of -1 stops at the allocation check with its own message, and lower values are
        // reported as damage. A length of 0 is valid and still uses up one byte for the
        // terminator.
        int32_t length = number();
        olm_check_alloc(int64_t(length) + 1);
        if (length < 0) olm_damaged(file_);
        need(size_t(length) + 1);
        // The stored terminator is not trusted: the text ends at its length.
        std::string text(reinterpret_cast<const char*>(&bytes_[at_]), size_t(length));
        at_ += size_t(length) + 1;
        // An embedded zero shortens only the returned text. at_ has already moved past the full
        // stored length, so the next field is still read from the right place.
        if (size_t pos = text.find('\0'); pos != std::string::npos) text.resize(pos);
        return text;
    }
    Vec3 point() {
        Vec3 p;
        p.x = s32();
        p.y = s32();
        p.z = s32();
        return p;
    }

   private:
    // A reference, not a copy: the byte vector must outlive the stream.
    const std::vector<uint8_t>& bytes_;
    std::string file_;
    size_t at_ = 0;
};

// What a record's name makes of it.
enum class NameEffect { KEEP, DISCARD };

int32_t leading_int(const char* s) {
    // Stops at the first character that is not a digit, so "12,3" gives 12. Text without a leading
    // number gives 0.
    return int32_t(std::strtol(s, nullptr, 10));
}

// The animation named in an "animate-" name: the text after the first '-'
// names an entry when the entry's stem occurs in it and the character at
// the stem's length is a comma or the end. Up to three numbers after it
// replace the play mode, start step and third value.
bool match_animation(const std::string& name, OlmNode& face) {
    size_t dash = name.find('-');
    if (dash == std::string::npos) return false;
    std::string text = name.substr(dash + 1);
    // Entries are tried in table order and the first match wins, so the order matters where one
    // stem occurs within another.
    for (int32_t i = 0; i < ANIM_ENTRY_COUNT; ++i) {
        const AnimEntry& entry = anim_entries[i];
        size_t length = std::strlen(entry.stem);
        if (text.find(entry.stem) == std::string::npos) continue;
        char after = length < text.size() ? text[length] : '\0';
        if (after != ',' && after != '\0') continue;
        // Defaults for numbers the name leaves out. An empty field between commas does not keep
        // its default: it reads as 0.
        int16_t mode = -1, start = 0, third = 1;
        int16_t* targets[3] = {&mode, &start, &third};
        size_t at = length;
        // Walks from comma to comma. With a four-letter stem, "abcd,2,5,7" has commas at 4, 6 and
        // 8 and gives mode 2, start 5 and third 7.
        for (int k = 0; k < 3 && at < text.size() && text[at] == ','; ++k) {
            *targets[k] = int16_t(leading_int(text.c_str() + at + 1));
            at = text.find(',', at + 1);
            if (at == std::string::npos) break;
        }
        face.flags |= OLM_ANIMATED | OLM_TEXTURED | OLM_EQUALS;
        // An animated face reuses ordinary fields: the colour holds the entry's index and the
        // normal's three values hold the settings. face_normals and vertex_normals therefore have
        // to pass over such faces.
        face.colour = int16_t(i);
        face.values[0] = third;
        face.values[1] = mode;
        face.values[2] = start;
        face.texture_slot = 0;
        // Corner coordinates run to the last pixel, so a width of 64 gives 63. The five pairs go
        // round the rectangle and return to the start, one pair per point of the five-point face,
        // and replace coordinates read from the file.
        int16_t w = int16_t(entry.width - 1), h = int16_t(entry.height - 1);
        face.uv = {0, 0, w, 0, w, h, 0, h, 0, 0};
        return true;
    }
    return false;
}

[[noreturn]] void version9_texture_names() {
    olm_fail(
        "\nVersion 9 texture mapping name convention"
        "\nis not supported, convert to Version 10 by"
        "\nloading the model into the editor, saving it, and preparing the models again\n");
}

// Applies what a record's name asks for: first at most one keyword, then single-character marks.
// The name is lowered first, so case does not matter. DISCARD tells the caller to drop a record
// whose bytes have already been read.
NameEffect apply_name(const std::string& raw, OlmNode& node) {
    std::string name = lower(raw);
    static const char* const keywords[] = {"animate-", "orbit-", "lane-",  "belt-",
                                           "ring-",    "patch",  "strobe", "#"};
    // Only the first keyword in table order that occurs takes effect, wherever it stands in the
    // name: "patch-belt-" counts as a belt because "belt-" is listed earlier.
    for (const char* keyword : keywords) {
        if (name.find(keyword) == std::string::npos) continue;
        std::string k = keyword;
        if (k == "animate-") {
            // Five points are a four-cornered face with its closing point, which is what the
            // coordinates set by match_animation fit. With another count, or no matching entry,
            // the face stays an ordinary one.
            if (!node.call && node.points.size() == 5) match_animation(name, node);
        } else if (k == "orbit-" || k == "lane-") {
            return NameEffect::DISCARD;
        } else if (k == "belt-" || k == "ring-") {
            node.flags |= OLM_LINE | OLM_EQUALS;
        } else if (k == "patch") {
            node.flags |= OLM_PATCH;
        } else if (k == "strobe") {
            size_t comma = name.find(',');
            if (!node.call && comma != std::string::npos) {
                node.flags |= OLM_LIGHT;
                // The parameter goes into the colour's high byte: colour 5 with "strobe,3" becomes
                // 5 | 768 = 773.
                node.colour = int16_t(node.colour | (leading_int(name.c_str() + comma + 1) << 8));
            }
        } else {
            version9_texture_names();
        }
        break;
    }
    // These two characters count only at the start of the name, unlike the marks below, which may
    // stand anywhere and combine: "+*" sets both line and smooth.
    if (!name.empty() && (name[0] == '&' || name[0] == '/')) return NameEffect::DISCARD;
    struct Mark {
        char c;
        uint32_t flag;
    } marks[] = {{'*', OLM_SMOOTH}, {'=', OLM_EQUALS},       {'!', OLM_BANG},
                 {'+', OLM_LINE},   {'^', OLM_GROUND_FIRST}, {'@', OLM_WRECK}};
    for (const Mark& m : marks)
        if (name.find(m.c) != std::string::npos) node.flags |= m.flag;
    return NameEffect::KEEP;
}

// Declared ahead because read_body and read_file call each other when a sub-group lives in its own
// file.
bool read_file(const std::string& name, OlmGroup& group, bool root);

// The caller has already read the point count. Fields that are not kept must still be read in file
// order, or the fields after them would be taken from the wrong bytes.
void read_face(Stream& in, OlmGroup& group, int32_t points) {
    OlmNode face;
    std::string name = in.string();
    in.number();
    face.colour = in.number();
    std::string texture;
    if (olm_version >= 10) {
        texture = in.string();
        in.number();
        in.number();
    } else {
        in.number();
    }
    for (int32_t i = 0; i < points; ++i) {
        int32_t index = in.count();
        // The body stores its vertices before its records, so the list is complete here. This
        // check is what lets the later passes use the indices without testing them again.
        if (index >= int32_t(group.vertices.size())) olm_damaged(in.file());
        face.points.push_back(int16_t(index));
        if (olm_version >= 10) {
            int16_t u = in.number(), v = in.number();
            // u and v are in the file even for a face without a texture, so they are read either
            // way. The stored list is therefore empty or holds two values per point.
            if (!texture.empty()) face.uv.push_back(u), face.uv.push_back(v);
        }
    }
    if (!texture.empty()) {
        face.flags |= OLM_TEXTURED;
        // Done before the name is applied, since an animation name resets the slot to 0.
        face.texture_slot = int16_t(olm_texture_slot(group, texture));
    }
    if (apply_name(name, face) == NameEffect::DISCARD) return;
    group.nodes.push_back(std::move(face));
}

void read_call(Stream& in, OlmGroup& group) {
    OlmNode call;
    call.call = true;
    std::string name = in.string();
    in.number(), in.number(), in.number();
    in.byte();
    int32_t position = in.count();
    in.number(), in.number(), in.number();
    for (int i = 0; i < 4; ++i) in.byte();
    for (int16_t& s : call.scale) s = in.number();
    for (int16_t& a : call.angle) a = in.number();
    in.number();
    // Raised to upper case like the sub-group names, so the plain comparison in resolve_calls
    // ignores case.
    call.called = upper(in.string());
    // Tested only after the whole record has been read, so the stream stands at the next one. The
    // position index of such a call is not checked against the vertices.
    if (!name.empty() && name[0] == '&') return;  // read over and dropped
    if (position >= int32_t(group.vertices.size())) olm_damaged(in.file());
    const OlmVertex& p = group.vertices[size_t(position)];
    // The position is copied, not kept as an index, because olm_compact_vertices drops vertices
    // that no face uses and renumbers the rest.
    call.position = Vec3{p.x, p.y, p.z};
    call.flags = OLM_CALL_BITS;
    if (apply_name(name, call) == NameEffect::DISCARD) return;
    group.nodes.push_back(std::move(call));
}

void read_body(Stream& in, OlmGroup& group) {
    in.byte();
    group.origin = in.point();
    int32_t vertices = in.count();
    group.vertices.resize(size_t(vertices));
    for (OlmVertex& v : group.vertices) {
        v.x = in.s32();
        v.y = in.s32();
        v.z = in.s32();
        // The file holds no vertex normals; they stay zero until vertex_normals fills them.
        v.normal[0] = v.normal[1] = v.normal[2] = 0;
    }
    int32_t records = in.count();
    for (int32_t r = 0; r < records; ++r) {
        int32_t points = in.count();
        if (points != 0)
            read_face(in, group, points);
        else
            read_call(in, group);
    }
    int32_t subs = in.count();
    for (int32_t s = 0; s < subs; ++s) {
        auto sub = std::make_unique<OlmGroup>();
        sub->scale_mode = group.scale_mode;
        sub->name = upper(in.string());
        if (olm_version >= 8 && ends_with_3d(sub->name)) {
            // The referenced file overwrites the global version with its own. Without the restore,
            // the rest of this stream would be read with the wrong number width.
            uint16_t saved = olm_version;
            sub->from_file = true;
            read_file(sub->name, *sub, false);  // a wrong magic leaves it empty
            olm_version = saved;
        } else {
            read_body(in, *sub);
        }
        group.subs.push_back(std::move(sub));
    }
    // Runs once the records are complete, since it rewrites the point indices of the faces and
    // drops the vertices they leave unused.
    olm_compact_vertices(group);
}

// 0 when read, 2 for a wrong magic, 3 for a version below 7.
int32_t read_file_result(const std::string& name, OlmGroup& group, bool root) {
    if (!root) {
        // Only whether the compiled twin exists matters here.
        std::string twin = upper(name);
        // "WING.3D" becomes "WING.3DC". If the twin is absent, that gives only a warning and
        // reading goes on.
        size_t at = twin.find(".3D");
        if (at != std::string::npos) twin.replace(at, 3, ".3DC");
        if (twin.size() > size_t(OLM_NAME_MAX) || !plat_file_exists(twin.c_str())) {
            std::fprintf(stderr, "\n %s: WARNING: %s does not exist\n", olm_current_file,
                         twin.c_str());
            log_printf(0, "%s: WARNING: %s does not exist\n", olm_current_file, twin.c_str());
        }
    }
    std::vector<uint8_t> bytes;
    // A file that cannot be read ends the program even when it is a referenced one, while a wrong
    // magic or an old version is only reported back through the result.
    if (name.size() > size_t(OLM_NAME_MAX) || !plat_file_read_all(name.c_str(), &bytes))
        olm_missing(name);
    Stream in(bytes, name);
    // The size test comes first because le_u32 needs four bytes.
    if (bytes.size() < 4 || le_u32(bytes.data()) != OLM_MAGIC) return 2;
    in.s32();
    // The global changes before the version is judged, so a rejected referenced file alters it too
    // and read_body's restore covers that case.
    olm_version = in.u16();
    if (olm_version < 7) return 3;
    in.number();
    in.string();
    in.string();
    read_body(in, group);
    return 0;
}

bool read_file(const std::string& name, OlmGroup& group, bool root) {
    int32_t result = read_file_result(name, group, root);
    // Only the root's failure is fatal here. For a referenced file the caller gets false and its
    // group stays in the tree without contents.
    if (result != 0 && root)
        olm_fail(formatted("\n Open of %s failed:%s\n", name.c_str(),
                           result == 2 ? "Not a OLM file" : "Old file format"));
    return result == 0;
}

// ---------------------------------------------------------------- linking

void resolve_calls(OlmGroup& group) {
    for (OlmNode& node : group.nodes) {
        if (!node.call) continue;
        // With duplicate names the first sub-group wins. The index stays good because the list of
        // sub-groups is not reordered afterwards.
        auto it = std::find_if(group.subs.begin(), group.subs.end(),
                               [&](const auto& s) { return s->name == node.called; });
        if (it == group.subs.end())
            olm_fail(formatted("\n%s:ERROR invalid group call '%s' in %s\n", olm_current_file,
                               node.called.c_str(), group.name.c_str()));
        node.sub_index = int16_t(it - group.subs.begin());
    }
}

// Calls that scale a sub-group up scale the sub-group's own vertices
// instead, by a little more than the largest call asks, and keep only what
// is left of each call's exponents.
void convert_gi_to_li(OlmGroup& group) {
    for (size_t s = 0; s < group.subs.size(); ++s) {
        // Starting from 0 means only positive exponents, that is enlarging calls, lead to a
        // conversion.
        int32_t m = 0;
        for (const OlmNode& node : group.nodes)
            if (node.call && size_t(node.sub_index) == s)
                for (int16_t v : node.scale) m = std::max<int32_t>(m, v);
        if (m <= 0) continue;
        // With exponents 30 and 10 the largest is 30, so f is 10^0.31, about 2.04. The calls keep
        // about -1 and -21, so none of them enlarges any more.
        double f = log_scale_factor(double(m + 1));
        for (OlmNode& node : group.nodes)
            if (node.call && size_t(node.sub_index) == s)
                for (int16_t& v : node.scale)
                    v = int16_t(log_scale_value(log_scale_factor(double(v)) / f));
        olm_scale_group(*group.subs[s], f);
    }
}

void link_pass(OlmGroup& group) {
    for (auto& sub : group.subs) link_pass(*sub);
    // Has to come before the conversion, which finds the calls of a sub-group by the index set
    // here.
    resolve_calls(group);
    convert_gi_to_li(group);
}

// ---------------------------------------------------------------- shape

int32_t truncated(double d) {
    Vec3 v;
    dvec_to_vec3(v, {d, 0, 0});
    return v.x;
}

// A bounding radius: one past the length, held at the largest value the
// field keeps (a damaged file's coordinates can reach it).
int32_t radius_past(double length) {
    const int32_t r = truncated(length);
    // Going one past the truncated length makes the radius larger than the length: 5.0 and 5.9
    // both give 6.
    return r < INT32_MAX ? r + 1 : r;
}

int32_t radius_past(double x, double y, double z) {
    return radius_past(dvec_length({x, y, z}));
}

// Builds the matrix that carries the sub-group's points into this group, and from it the call's
// bounding sphere. It needs sub_index from linking and the sub-group's centre and radius, so the
// sub-group must have been shaped already.
void place_call(const OlmGroup& group, OlmNode& call) {
    const OlmGroup& sub = *group.subs[size_t(call.sub_index)];
    DMatrix m;
    dmat_identity(m);
    bool scaled = call.scale[0] || call.scale[1] || call.scale[2];
    if (scaled) {
        dmat_scale(m, log_scale_factor(call.scale[0]), log_scale_factor(call.scale[1]),
                   log_scale_factor(call.scale[2]));
        call.flags |= OLM_BANG;
    }
    constexpr double degrees = 3.14159265358979323846 / 180.0;
    // The matrix helpers multiply from the left, so a point is scaled first and then turned about
    // z, x and y. Another order gives a different attitude.
    dmat_rotate_axis(m, 2, call.angle[2] * degrees);
    dmat_rotate_axis(m, 0, call.angle[0] * degrees);
    dmat_rotate_axis(m, 1, call.angle[1] * degrees);
    // Marks a call that only moves its sub-group, with no scaling or turning.
    if (!scaled && !call.angle[0] && !call.angle[1] && !call.angle[2]) call.flags |= OLM_PLAIN_CALL;
    // T(position) x M2 x T(-origin).
    DMatrix to_origin, placed, full;
    dmat_identity(to_origin);
    dmat_translate(to_origin,
                   {-double(sub.origin.x), -double(sub.origin.y), -double(sub.origin.z)});
    // The sub-group's origin lands on the call's position: with origin x 10 and position x 100,
    // and no turn or scale, a vertex at x 12 goes to 102. Separate records are used because
    // dmat_multiply must not write over an input.
    dmat_multiply(placed, m, to_origin);
    dmat_identity(full);
    dmat_translate(full,
                   {double(call.position.x), double(call.position.y), double(call.position.z)});
    dmat_multiply(m, full, placed);
    DVec3 centre;
    dmat_transform(centre, m, {double(sub.centre.x), double(sub.centre.y), double(sub.centre.z)});
    dvec_to_vec3(call.centre, centre);
    int32_t largest = 0;
    // The least shrinking axis sets the radius. Exponents -30, -10 and -20 use -10, a factor of
    // about 0.79, so a radius of 100 becomes 80. An unscaled call keeps 0, a factor of 1.
    if (scaled) largest = std::max({call.scale[0], call.scale[1], call.scale[2]});
    call.radius = radius_past(double(sub.radius) * log_scale_factor(largest));
    for (int i = 0; i < 3; ++i) {
        // 2^30 stands for 1.0, so an entry has to stay below 2.0 to fit 32 bits; this relies on
        // convert_gi_to_li having taken enlarging scales out of the calls. The translation column
        // is kept in whole units instead.
        for (int j = 0; j < 3; ++j)
            call.orientation.m[i][j] = truncated(m.m[i][j] * double(1 << 30));
        call.orientation.m[i][3] = truncated(m.m[i][3]);
    }
}

// The points of a face without the repeated closing one.
size_t open_points(const OlmNode& face) {
    // The flag is set only for faces of more than one point, so the subtraction cannot go below
    // zero. bound_face has to run before the count means anything.
    return (face.flags & OLM_CLOSED) ? face.points.size() - 1 : face.points.size();
}

// The sphere is centred on the face's bounding box and reaches for its upper corner. A box from
// (0, 0, 0) to (10, 4, 0) has centre (5, 2, 0) and length 5.39, so the radius is 6.
void bound_face(const OlmGroup& group, OlmNode& face) {
    if (face.points.size() > 1 && face.points.back() == face.points.front())
        face.flags |= OLM_CLOSED;
    int32_t lo[3] = {INT32_MAX, INT32_MAX, INT32_MAX}, hi[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
    for (size_t i = 0; i < open_points(face); ++i) {
        const OlmVertex& v = group.vertices[size_t(face.points[i])];
        int32_t c[3] = {v.x, v.y, v.z};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
    }
    if (open_points(face) == 0) return;
    double centre[3];
    // Adding in double keeps two large coordinates from overflowing 32 bits.
    for (int k = 0; k < 3; ++k) centre[k] = double(truncated((double(lo[k]) + hi[k]) * 0.5));
    face.centre = Vec3{int32_t(centre[0]), int32_t(centre[1]), int32_t(centre[2])};
    face.radius = radius_past(hi[0] - centre[0], hi[1] - centre[1], hi[2] - centre[2]);
}

void bound_group(OlmGroup& group) {
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool any = false;
    for (const OlmNode& node : group.nodes) {
        // Animated faces marked '@' do not count towards the group's size.
        if (!node.call && (node.flags & OLM_WRECK) && (node.flags & OLM_ANIMATED)) continue;
        double c[3] = {double(node.centre.x), double(node.centre.y), double(node.centre.z)};
        for (int k = 0; k < 3; ++k) {
            // A node enters as the box around its sphere, so its radius must still be in full
            // model units here.
            double a = c[k] - node.radius, b = c[k] + node.radius;
            // The first node sets the box outright; starting from the zeros would pull the
            // coordinate origin into the bounds.
            lo[k] = any ? std::min(lo[k], a) : a;
            hi[k] = any ? std::max(hi[k], b) : b;
        }
        any = true;
    }
    if (!any) {
        // Nothing to bound: a point at the origin.
        group.centre = group.origin;
        group.radius = 1;
        return;
    }
    double centre[3];
    for (int k = 0; k < 3; ++k) centre[k] = double(truncated((lo[k] + hi[k]) * 0.5));
    group.centre = Vec3{int32_t(centre[0]), int32_t(centre[1]), int32_t(centre[2])};
    group.radius = std::abs(radius_past(hi[0] - centre[0], hi[1] - centre[1], hi[2] - centre[2]));
}

void face_normals(OlmGroup& group) {
    for (OlmNode& face : group.nodes) {
        if (face.call) continue;
        // Uses the closed flag from bound_face. The repeated closing point is still in the list,
        // so a triangle has four points here.
        if (face.points.size() < 3 || !(face.flags & OLM_CLOSED)) face.flags |= OLM_LINE;
        if (face.points.size() >= 3 && !(face.flags & OLM_ANIMATED)) {
            auto at = [&](int i) {
                const OlmVertex& v = group.vertices[size_t(face.points[size_t(i)])];
                return Vec3{v.x, v.y, v.z};
            };
            // The normal comes from the first two edges only, so the first three points decide it
            // for the whole face.
            Vec3 a = vec3_unit30(vec3_minus(at(1), at(0)));
            Vec3 b = vec3_unit30(vec3_minus(at(2), at(1)));
            Vec3 n = vec3_unit30(vec3_cross30(a, b));
            // Drops from 30 fraction bits to 15: a component of 0.5 is 2^29 and becomes 16384.
            face.values[0] = int16_t(n.x >> 15);
            face.values[1] = int16_t(n.y >> 15);
            face.values[2] = int16_t(n.z >> 15);
        }
        // Marks a face whose points all have z of 0.
        bool flat = !face.points.empty();
        for (int16_t p : face.points) flat = flat && group.vertices[size_t(p)].z == 0;
        if (flat) face.flags |= OLM_FLAT_GROUND;
    }
}

void vertex_normals(OlmGroup& group) {
    std::vector<int64_t> sum(group.vertices.size() * 3, 0);
    for (const OlmNode& face : group.nodes) {
        if (face.call || (face.flags & OLM_ANIMATED) || !(face.flags & OLM_SMOOTH)) continue;
        // Leaves out the repeated closing point, which would otherwise count the face twice at its
        // first vertex.
        for (size_t i = 0; i < open_points(face); ++i)
            for (int k = 0; k < 3; ++k) sum[size_t(face.points[i]) * 3 + k] += face.values[k];
    }
    for (size_t v = 0; v < group.vertices.size(); ++v) {
        OlmVertex& vertex = group.vertices[v];
        vertex.normal[0] = vertex.normal[1] = vertex.normal[2] = 0;
        // The sums of at most 32767 faces' 16-bit normals fit 32 bits.
        Vec3 s{int32_t(sum[v * 3]), int32_t(sum[v * 3 + 1]), int32_t(sum[v * 3 + 2])};
        // A vertex in no smooth face, or one whose face normals cancel out, keeps a zero normal
        // instead of a direction made from rounding remains.
        if (vec_length(s.x, s.y, s.z) < 10) continue;
        Vec3 n = vec3_unit30(s);
        // From 30 fraction bits to 7: a component of 0.5 becomes 64.
        vertex.normal[0] = int8_t(n.x >> 23);
        vertex.normal[1] = int8_t(n.y >> 23);
        vertex.normal[2] = int8_t(n.z >> 23);
    }
}

void shape_pass(OlmGroup& group) {
    // Sub-groups come first because place_call reads their finished centre and radius.
    for (auto& sub : group.subs) shape_pass(*sub);
    for (OlmNode& node : group.nodes) {
        if (node.call)
            place_call(group, node);
        else
            bound_face(group, node);
    }
    // Needs the centres and radii from the loop above, before the radii are shifted down at the
    // end. The group's own radius is not shifted, so a parent placing this group still reads it in
    // model units.
    bound_group(group);
    face_normals(group);
    // Sums the normals that face_normals has just stored, so the two cannot change places.
    vertex_normals(group);
    // The renderer culls and sorts nodes in world units, as the compiled
    // models store them: a node's radius is kept in 32nds of a model unit.
    for (OlmNode& node : group.nodes) node.radius >>= 5;
}

// ---------------------------------------------------------------- packing

void pack_group_vertices(OlmGroup& group) {
    // Joining the absolute values with OR keeps the highest bit of the largest one, so a single
    // shift can be chosen for the whole group. The negation is done in 64 bits because the lowest
    // 32-bit value has no positive counterpart.
    uint32_t all = 0;
    for (const OlmVertex& v : group.vertices)
        for (int32_t c : {v.x, v.y, v.z}) all |= uint32_t(c < 0 ? -int64_t(c) : c);
    int16_t shift = vertex_pack_shift(all);
    for (OlmVertex& v : group.vertices) {
        // Overwrites the full coordinates, so bounds and normals must be finished, and a second
        // run would shift them again. Node centres and radii are left as they were.
        v.x >>= shift;
        v.y >>= shift;
        v.z >>= shift;
    }
    group.vertex_shift = shift;
    group.packed = true;
}

// Every group is packed, those of referenced files too: the drawing side
// reads only packed vertices.
void pack_tree(OlmGroup& group) {
    pack_group_vertices(group);
    for (auto& sub : group.subs) pack_tree(*sub);
}

}  // namespace

// Finds or adds a texture name without regard to case and returns its place counted from 1, which
// leaves 0 to mean no slot. The first spelling met is the one kept.
int32_t olm_texture_slot(OlmGroup& group, const std::string& name) {
    for (size_t i = 0; i < group.texture_names.size(); ++i)
        if (lower(group.texture_names[i]) == lower(name)) return int32_t(i) + 1;
    group.texture_names.push_back(name);
    return int32_t(group.texture_names.size());
}

void olm_compact_vertices(OlmGroup& group) {
    if (!group.vertices.empty() && group.nodes.empty()) {
        group.vertices.clear();
        return;
    }
    std::vector<int32_t> renumber(group.vertices.size(), -1);
    std::vector<OlmVertex> used;
    for (OlmNode& node : group.nodes)
        for (int16_t& p : node.points) {
            // New numbers follow the order of first use: points 5, 2, 5 become 0, 1, 0, and old
            // vertices 5 and 2 become the new 0 and 1.
            int32_t& n = renumber[size_t(p)];
            if (n < 0) {
                n = int32_t(used.size());
                used.push_back(group.vertices[size_t(p)]);
            }
            p = int16_t(n);
        }
    // A group that holds only calls has no used points and keeps its vertex list unchanged.
    if (!used.empty()) group.vertices = std::move(used);
}

// Scales vertices about the origin of the group they belong to, then does the same in the groups
// below: with origin 10 and factor 2, a coordinate of 14 becomes 18. Bounds are not updated, so it
// has to run before the shape pass.
void olm_scale_group(OlmGroup& group, double factor) {
    // A damaged file's vertex can land past the largest coordinate: it is
    // held there.
    auto scaled = [&](int32_t v, int32_t origin) {
        return sat_s32(int64_t(origin) + truncated((double(v) - origin) * factor));
    };
    for (OlmVertex& v : group.vertices) {
        v.x = scaled(v.x, group.origin.x);
        v.y = scaled(v.y, group.origin.y);
        v.z = scaled(v.z, group.origin.z);
    }
    for (auto& sub : group.subs) olm_scale_group(*sub, factor);
}

namespace {

template <class T>
T* olm_array(size_t n) {
    // An empty array is a null pointer, so users must go by the counts. The parentheses in the
    // allocation zero plain members, which emit relies on for fields it does not set.
    if (n == 0) return nullptr;
    T* p = new (std::nothrow) T[n]();
    if (!p) {
        game_shutdown();
        std::fprintf(stderr, "%d byte alloc request failed\n", int(n * sizeof(T)));
        shutdown_and_exit(1);
    }
    return p;
}

char* olm_text(const std::string& text) {
    // The extra character holds the terminator, so even an empty name gets an allocation.
    char* p = olm_array<char>(text.size() + 1);
    std::memcpy(p, text.c_str(), text.size() + 1);
    return p;
}

// The drawable group of a finished tree: faces as model faces, calls as
// placement records, the packed vertices and the header's fields.
ModelGroup* emit(const OlmGroup& from) {
    auto* g = new (std::nothrow) ModelGroup{};
    if (!g) olm_fail("ModelGroup alloc request failed\n");
    g->vertex_count = int16_t(from.vertices.size());
    g->object_count = int16_t(from.nodes.size());
    g->child_count = int16_t(from.subs.size());
    g->texture_count = int16_t(from.texture_names.size());
    g->name = olm_text(from.name);
    g->origin = from.origin;
    g->centre = from.centre;
    g->size = from.radius;
    g->scale = 0x40000000;
    g->flags = 0x0080;
    g->one = 1;
    g->scale_mode = from.scale_mode;
    g->vertex_shift = from.vertex_shift;
    g->packed_vertices = olm_array<PackedVertex>(from.vertices.size());
    // Cuts the coordinates to 16 bits, which is only right once pack_tree has shifted them.
    for (size_t i = 0; i < from.vertices.size(); ++i) {
        const OlmVertex& v = from.vertices[i];
        g->packed_vertices[i] = PackedVertex{
            int16_t(v.x), int16_t(v.y), int16_t(v.z), v.normal[0], v.normal[1], v.normal[2], 0};
    }
    if (!from.texture_names.empty()) {
        g->texture_names = olm_array<char*>(from.texture_names.size());
        for (size_t i = 0; i < from.texture_names.size(); ++i)
            g->texture_names[i] = olm_text(from.texture_names[i]);
    }
    if (!from.subs.empty()) {
        g->children = olm_array<ModelGroup*>(from.subs.size());
        g->child_is_file = olm_array<uint8_t>(from.subs.size());  // all owned by this tree
        // The children must exist before the nodes are written, since a placement record takes its
        // group pointer from this array.
        for (size_t i = 0; i < from.subs.size(); ++i) g->children[i] = emit(*from.subs[i]);
    }
    // Counts first so that the arrays can be allocated once at their full size; the records keep
    // pointers into them. A textured face of four points needs 4 + 8 = 12 entries.
    size_t faces = 0, calls = 0, indices = 0;
    for (const OlmNode& n : from.nodes) {
        if (n.call) {
            ++calls;
        } else {
            ++faces;
            indices += n.points.size() + n.uv.size();
        }
    }
    g->face_records = olm_array<ModelFace>(faces);
    g->placement_records = olm_array<WorldObject>(calls);
    g->face_indices = olm_array<int16_t>(indices);
    ModelFace* face = g->face_records;
    WorldObject* placed = g->placement_records;
    int16_t* data = g->face_indices;
    // Points at the link to be filled next, first the group's head and then the last node's next.
    // The list thus keeps the file's order although faces and calls lie in separate arrays.
    WorldObject** link = &g->nodes;
    for (const OlmNode& n : from.nodes) {
        WorldObject* node;
        if (n.call) {
            node = placed++;
            node->group = g->children[n.sub_index];
            node->orientation = n.orientation;
            node->type_index = 0;
            node->destruction = 128;
            node->hit_points = 255;
        } else {
            ModelFace* f = face++;
            f->point_count = int16_t(n.points.size());
            f->colour = n.colour;
            for (int k = 0; k < 3; ++k) f->normal[k] = n.values[k];
            f->points = data;
            // Points and texture coordinates share one array; the copy returns the next free
            // place.
            data = std::copy(n.points.begin(), n.points.end(), data);
            f->texture_slot = n.texture_slot;
            if (!n.uv.empty()) {
                f->texture_coords = data;
                data = std::copy(n.uv.begin(), n.uv.end(), data);
            }
            node = f;
        }
        node->flags = n.flags;
        // For a call this is the centre of its transformed bounding sphere. The placement itself
        // is in the orientation's last column.
        node->position = n.centre;
        node->radius = n.radius;
        *link = node;
        link = &node->next;
    }
    return g;
}

}  // namespace

ModelGroup* olm_read_group(const char* file_name) {
    // The reader's tree is temporary and is freed after this statement. emit copies names, points
    // and vertices, so the result does not point into it.
    return emit(*olm_read_model(file_name));
}

std::unique_ptr<OlmGroup> olm_read_model(const char* file_name) {
    // A null name is treated as an empty one.
    std::string name = file_name ? file_name : "";
    std::snprintf(olm_current_file, sizeof olm_current_file, "%s", name.c_str());
    auto root = std::make_unique<OlmGroup>();
    root->name = "MAIN";
    read_file(name, *root, true);
    // Linking comes first because it changes vertices that the bounds depend on, and packing last
    // because it drops low bits that bounds and normals need.
    link_pass(*root);
    shape_pass(*root);
    pack_tree(*root);
    return root;
}
