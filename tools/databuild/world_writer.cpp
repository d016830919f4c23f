/*
 * Turns descriptions of classes, object types, regions and stations into the byte images of four
 * world tables, and supplies the sample world that fills them. Each build function appends to a
 * byte vector in a fixed field order, so the order of the put calls is the file format. The cv_
 * functions make tagged values, which objclass_build writes recursively. add_world_tables runs the
 * sample descriptions through the builders and adds the models they name to library 4. Types and
 * regions are known only by their position in their vectors, so tables, links and model placements
 * must all take their numbers from the same enums.
 */
#include "tools/databuild/world_writer.h"

#include <map>
#include <string>
#include <utility>

#include "core/record_image.h"
#include "tools/databuild/byte_out.h"
#include "tools/databuild/idx_writer.h"
#include "tools/databuild/model3d_writer.h"
#include "tools/databuild/model_writer.h"
#include "tools/databuild/sample.h"
#include "world/object_names.h"
#include "world/region.h"
#include "world/world_object.h"

namespace databuild {

namespace {

// objclass.dat: length, and when it is not 0 the text and its zero.
void put_class_text(std::vector<uint8_t>& out, const std::string& text) {
    // The length leaves out the closing zero, so "ATV" is written as 3 and then four bytes. It is
    // held in 16 bits, which limits a text to 65535 characters.
    put16(out, static_cast<uint16_t>(text.size()));
    if (text.empty()) return;
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// Writes the tag first and then the payload it selects, calling itself for nested values. A struct
// of cv_int(4) and cv_class(11) becomes the words 4, 2, 1, 4, 7, 11: struct tag, item count, then
// each item under its own tag.
void put_value(std::vector<uint8_t>& out, const ClassValue& v) {
    put16(out, static_cast<uint16_t>(v.tag));
    switch (v.tag) {
        case 1:
            put16(out, static_cast<uint16_t>(v.number));
            break;
        case 2:
        case 4:
            // Lists and structs share one layout, a count and then full values, so the tag alone
            // tells them apart.
            put16(out, static_cast<uint16_t>(v.items.size()));
            for (const ClassValue& item : v.items) put_value(out, item);
            break;
        case 3:
            // Enum values are bare words without tags of their own: the values 5 and 6 are written
            // as 3, 2, 5, 6.
            put16(out, static_cast<uint16_t>(v.enums.size()));
            for (int16_t e : v.enums) put16(out, static_cast<uint16_t>(e));
            break;
        case 5:
            // The only number written in 32 bits; tags 1 and 7 are cut to 16.
            put32(out, static_cast<uint32_t>(v.number));
            break;
        case 6:
            put_class_text(out, v.text);
            break;
        case 7:
            put16(out, static_cast<uint16_t>(v.number));
            break;
        default:
            // Any other tag has no payload and stands alone in the output.
            break;
    }
}

// Writes 24 bytes for each mount and no count in front. The number of mounts can be found only in
// the type's record, which is why objects_build fills the counts there from these same lists.
void put_mounts(std::vector<uint8_t>& out, const std::vector<MountPoint>& mounts) {
    for (const MountPoint& m : mounts) {
        for (int32_t c : {m.start.x, m.start.y, m.start.z, m.aim.x, m.aim.y, m.aim.z})
            put32(out, static_cast<uint32_t>(c));
    }
}

}  // namespace

// Takes 16 bits because put_value writes tag 1 as one word; cv_long is for larger values such as
// the cargo's 250000.
ClassValue cv_int(int16_t v) {
    ClassValue c;
    c.tag = 1;
    c.number = v;
    return c;
}
ClassValue cv_long(int32_t v) {
    ClassValue c;
    c.tag = 5;
    c.number = v;
    return c;
}
// The items are taken by value and moved, so a caller that passes a named vector keeps its own
// copy.
ClassValue cv_list(std::vector<ClassValue> items) {
    ClassValue c;
    c.tag = 2;
    c.items = std::move(items);
    return c;
}
ClassValue cv_struct(std::vector<ClassValue> items) {
    ClassValue c;
    c.tag = 4;
    c.items = std::move(items);
    return c;
}
ClassValue cv_enum(std::vector<int16_t> values) {
    ClassValue c;
    c.tag = 3;
    c.enums = std::move(values);
    return c;
}
ClassValue cv_string(std::string text) {
    ClassValue c;
    c.tag = 6;
    c.text = std::move(text);
    return c;
}
ClassValue cv_class(int16_t position) {
    ClassValue c;
    c.tag = 7;
    c.number = position;
    return c;
}
// put_value leaves only a tag outside 1 to 7 bare. For a known tag the empty default fields
// follow, so cv_tag(2) is written as 2 and a count of 0.
ClassValue cv_tag(int16_t tag) {
    ClassValue c;
    c.tag = tag;
    return c;
}

// Writes the class count and then the classes in vector order; that order gives the 1-based
// positions cv_class refers to. The sample's CARGO comes out as 5, its name and a zero, the words
// 0, 0 and 4, variable 9 with tag 5 and 250000 in 32 bits, then the end mark.
std::vector<uint8_t> objclass_build(const std::vector<ClassSpec>& classes) {
    std::vector<uint8_t> out;
    put16(out, static_cast<uint16_t>(classes.size()));
    for (const ClassSpec& c : classes) {
        put_class_text(out, c.name);
        put16(out, static_cast<uint16_t>(c.word1));
        put16(out, static_cast<uint16_t>(c.word2));
        put16(out, static_cast<uint16_t>(c.id));
        for (const auto& [id, value] : c.variables) {
            put16(out, static_cast<uint16_t>(id));
            put_value(out, value);
        }
        // The variables carry no count, and this mark ends them, also for a class that has none. A
        // variable id of -1 has the same bits and must not be used.
        put16(out, 0xFFFF);
    }
    return out;
}

// Writes the types in two passes: first all fixed-size records, then the names and mounts of each
// type in the same order. The two parts are tied together only by position, so both loops must
// walk the list alike.
std::vector<uint8_t> objects_build(const std::vector<TypeSpec>& types, uint16_t weapon_base,
                                   uint16_t projectile_end) {
    std::vector<uint8_t> out;
    put16(out, static_cast<uint16_t>(types.size()));
    put16(out, 0);
    for (const TypeSpec& t : types) {
        // Works on a copy because the mount counts are replaced: whatever the caller left in those
        // record fields is ignored in favour of the list sizes.
        ObjectType r = t.record;
        r.turret_count = static_cast<int16_t>(t.turrets.size());
        r.gun_count = static_cast<int16_t>(t.guns.size());
        r.tube_count = static_cast<int16_t>(t.tubes.size());
        r.bay_count = static_cast<int16_t>(t.bays.size());
        r.pod_count = static_cast<int16_t>(t.pods.size());
        uint8_t image[OBJECT_TYPE_IMAGE_SIZE];
        object_type_write(r, image);
        out.insert(out.end(), image, image + sizeof image);
    }
    for (const TypeSpec& t : types) {
        put_text(out, t.model_name);
        put_text(out, t.display_name);
        put16(out, static_cast<uint16_t>(t.kind_code));
        // The five lists follow each other with no labels, so this order is part of the format. It
        // differs from the order in which the counts are set above.
        put_mounts(out, t.pods);
        put_mounts(out, t.guns);
        put_mounts(out, t.tubes);
        put_mounts(out, t.bays);
        put_mounts(out, t.turrets);
    }
    put16(out, weapon_base);
    put16(out, projectile_end);
    return out;
}

// Writes each region as a header followed by its statics. Two parts are conditional, the parent
// block and the tail of a static, and their presence can be told only from the flag or kind
// written before them.
std::vector<uint8_t> connect_build(const std::vector<RegionSpec>& regions) {
    std::vector<uint8_t> out;
    put16(out, static_cast<uint16_t>(regions.size()));
    for (const RegionSpec& r : regions) {
        put_text(out, r.name);
        put_text(out, r.display_name);
        put_text(out, r.third_name);
        put_text(out, r.fourth_name);
        put16(out, static_cast<uint16_t>(r.parent_flag));
        // Without the flag the parent, sky, fifth and palette names are dropped even when they are
        // filled in. In the sample only EARTHS sets it.
        if (r.parent_flag) {
            put16(out, static_cast<uint16_t>(r.parent));
            put_text(out, r.sky_file);
            put_text(out, r.fifth_name);
            put_text(out, r.palette_name);
        }
        put16(out, static_cast<uint16_t>(r.first_static));
        put16(out, static_cast<uint16_t>(r.statics.size()));
        for (const StaticSpec& s : r.statics) {
            put16(out, static_cast<uint16_t>(s.number));
            put16(out, static_cast<uint16_t>(s.kind));
            put16(out, static_cast<uint16_t>(s.extra));
            // The casts keep the bit pattern of negative coordinates: -2000000 is written as
            // 0xFFE17B80.
            put32(out, static_cast<uint32_t>(s.position.x));
            put32(out, static_cast<uint32_t>(s.position.y));
            put32(out, static_cast<uint32_t>(s.position.z));
            put16(out, static_cast<uint16_t>(s.links.size()));
            for (int16_t l : s.links) put16(out, static_cast<uint16_t>(l));
            put_text(out, s.name);
            put_text(out, s.second_name);
            // Other kinds end after the second name. The sample's jump points are of kind 3, so
            // they have neither value nor flag in the file.
            if (s.kind == 1 || s.kind == 2) {
                put32(out, static_cast<uint32_t>(s.value));
                out.push_back(s.flag);
            }
        }
    }
    return out;
}

// Writes a count and then two words for each pair: the sample's single station gives 1, 2048, 0.
std::vector<uint8_t> stations_build(const std::vector<std::pair<int16_t, int16_t>>& stations) {
    std::vector<uint8_t> out;
    put16(out, static_cast<uint16_t>(stations.size()));
    for (const auto& [id, region] : stations) {
        put16(out, static_cast<uint16_t>(id));
        put16(out, static_cast<uint16_t>(region));
    }
    return out;
}

// ---------------------------------------------------------------- sample world

namespace {

// The second triple is a point and not an offset in the sample's values: the gun at (3200, 640, 0)
// aims at (6400, 640, 0), straight along x.
MountPoint mount(int32_t x, int32_t y, int32_t z, int32_t ax, int32_t ay, int32_t az) {
    return MountPoint{{x, y, z}, {ax, ay, az}};
}

// Makes a complete type with common defaults, from which the caller then departs. The speeds
// derive from the top speed by integer division: 40000 gives acceleration and deceleration of 4000
// and a cruising speed of 20000, and 0 makes a type that stays put.
TypeSpec type(const char* model, const char* display, int16_t kind, int16_t type_class,
              int32_t size_speed) {
    TypeSpec t;
    t.model_name = model;
    t.display_name = display;
    t.kind_code = kind;
    t.record.type_class = type_class;
    t.record.energy = 10;
    t.record.shield_max = 100;
    t.record.hull_max = 100;
    t.record.acc = size_speed / 10;
    t.record.dec = size_speed / 10;
    t.record.vmax = size_speed;
    t.record.vcrs = size_speed / 2;
    t.record.vmin = 0;
    t.record.spin[0] = t.record.spin[1] = t.record.spin[2] = 0;
    t.record.rates[0] = t.record.rates[1] = t.record.rates[2] = 60;
    t.record.grange = 200000;
    t.record.tgcharge = 500;
    t.record.tmreload = 3000;
    t.record.tmacq = 2000;
    t.record.min_r = 1000;
    t.record.max_r = 400000;
    return t;
}

// Kind words of the sample types: all are space objects (0x1000), none of
// the ground or air; the class bits decide what a sensor filter admits.
// Shots and blasts carry no class bit, so no filter lists them; missiles
// and mines are identified at sight (0x200).
constexpr int16_t KIND_SPACE = 0x1000;
constexpr int16_t KIND_MISCELLANEOUS = KIND_SPACE | 0x0001;
constexpr int16_t KIND_STATION = KIND_SPACE | 0x0010;
constexpr int16_t KIND_CRAFT = KIND_SPACE | 0x0020;
// Comes to 0x1030 and so shares bit 0x0010 with KIND_STATION: a test of that bit alone matches
// stations as well as these craft.
constexpr int16_t KIND_TACTICAL_CRAFT = KIND_CRAFT | 0x0010;
constexpr int16_t KIND_MISSILE_OR_MINE = KIND_SPACE | 0x0200;

// Class positions are 1-based and follow the type indices.
int16_t class_pos(int type_index) {
    return static_cast<int16_t>(type_index + 1);
}

// A small model with real faces, written through the model reader; each
// size is read once.
std::vector<uint8_t> small_model(int32_t size_value, bool ship = false) {
    // The map lives as long as the program and is keyed by size and shape, so the many types that
    // share a size cost one build. Callers receive a copy of the bytes.
    static std::map<std::pair<int32_t, bool>, std::vector<uint8_t>> built;
    auto& bytes = built[{size_value, ship}];
    if (bytes.empty()) {
        auto spec = [&](int32_t size) {
            return ship ? sample_ship_spec(size, 40) : sample_box_spec(size, 100);
        };
        // The bounding radius is the object's size in the game: scaled once
        // so that the reader's sphere comes out at the size asked for.
        GroupSpec g = group_spec_from(spec(size_value));
        // The correction assumes that the measured size grows in proportion to the requested one.
        // If 32000 were asked and 40000 measured, the second try would use 32000 * 32000 / 40000 =
        // 25600. The product needs 64 bits, since 96000 squared is over nine thousand million. A
        // measured size of 0 is left alone, which also avoids dividing by it.
        if (g.size_value > 0 && g.size_value != size_value)
            g = group_spec_from(spec(int32_t(int64_t(size_value) * size_value / g.size_value)));
        bytes = model_build(g);
    }
    return bytes;
}

}  // namespace

// Fills the vector by enum index, so the order of the blocks is free except in two respects.
// Assigning type() replaces the whole entry, so fields must be set after it, and the weapon loop
// copies LASER, MISSILE and MINE, so those must be finished before it.
std::vector<TypeSpec> sample_types() {
    std::vector<TypeSpec> t(SAMPLE_TYPE_COUNT);
    t[SAMPLE_CAPITAL_SHIP] = type("SBASTMK2.3DC", "STARBASTION MK2", KIND_CRAFT, 1, 40000);
    t[SAMPLE_CAPITAL_SHIP].guns = {mount(3200, 0, 0, 6400, 0, 0),
                                   mount(3200, 640, 0, 6400, 640, 0)};
    // The turret mounts are also the capital ship's camera positions.
    t[SAMPLE_CAPITAL_SHIP].turrets = {mount(0, 0, 960, 0, 0, 1920)};
    t[SAMPLE_CAPITAL_SHIP].tubes = {mount(3200, -640, 0, 6400, -640, 0)};
    t[SAMPLE_CAPITAL_SHIP].bays = {mount(-3200, 0, 0, -6400, 0, 0)};
    // Mounts 0 to 3 of the fifth list are the ship's own; pods leave from 4 up.
    for (int32_t i = 0; i < 6; ++i)
        t[SAMPLE_CAPITAL_SHIP].pods.push_back(mount(i * 320, 0, -960, i * 320, 0, -1920));
    t[SAMPLE_INTERCEPTOR] = type("ICBODY.3DC", "INTERCEPTOR", KIND_CRAFT, 9, 90000);
    t[SAMPLE_INTERCEPTOR].guns = {mount(320, 0, 0, 640, 0, 0)};
    t[SAMPLE_SHUTTLE] = type("SHUTTLE.3DC", "SHUTTLE", KIND_CRAFT, 14, 50000);
    t[SAMPLE_ATV] = type("ATV.3DC", "ATV", KIND_CRAFT, 15, 8000);
    t[SAMPLE_CARGO] = type("CARGO.3DC", "CARGO POD", KIND_MISCELLANEOUS, 20, 1000);
    t[SAMPLE_STATION] = type("STATION.3DC", "EARTH STARBASE", KIND_STATION, 26, 0);
    t[SAMPLE_STATION].record.rebuild_delay = 1440;
    // Repeats the capital ship's class, speed and display name under another model, so the two
    // differ in their mounts and not in how they are named on display.
    t[SAMPLE_SBOPEN] = type("SBOPEN.3DC", "STARBASTION MK2", KIND_CRAFT, 1, 40000);
    // The pilots' eye points: the bridge up front, the craft cockpits just
    // ahead of the centre and above it.
    t[SAMPLE_CAPITAL_SHIP].record.pilot_eye = {4800, 0, 640};
    t[SAMPLE_INTERCEPTOR].record.pilot_eye = {96, 0, 32};
    t[SAMPLE_SHUTTLE].record.pilot_eye = {160, 0, 48};
    t[SAMPLE_ATV].record.pilot_eye = {64, 0, 64};
    // The open bay's four launch points, in model units.
    t[SAMPLE_SBOPEN].bays = {
        mount(-3200, 640, 0, -6400, 640, 0), mount(-3200, -640, 0, -6400, -640, 0),
        mount(-3200, 0, 640, -6400, 0, 640), mount(-3200, 0, -640, -6400, 0, -640)};
    t[SAMPLE_RAIDER] = type("RAIDER.3DC", "RAIDER", KIND_TACTICAL_CRAFT, 22, 80000);
    t[SAMPLE_RAIDER].guns = {mount(320, 0, 0, 640, 0, 0)};
    t[SAMPLE_RAIDER].turrets = {mount(0, 0, 160, 0, 0, 320)};
    t[SAMPLE_RAIDER].tubes = {mount(320, -64, 0, 640, -64, 0)};
    t[SAMPLE_RAIDER].pods = {mount(0, 0, -160, 0, 0, -320), mount(0, 64, -160, 0, 64, -320)};
    t[SAMPLE_ZODIAC] = type("ZODIAC.3DC", "ZODIAC", KIND_TACTICAL_CRAFT, 22, 85000);
    t[SAMPLE_ZODIAC].guns = {mount(320, 0, 0, 640, 0, 0)};
    t[SAMPLE_LASER] = type("LASER.3DC", "LASER", KIND_SPACE, 3, 300000);
    t[SAMPLE_LASER].record.lifetime = 2000;
    t[SAMPLE_LASER].record.flags = 0x800;
    t[SAMPLE_MISSILE] = type("MISSILE.3DC", "MISSILE", KIND_MISSILE_OR_MINE, 5, 150000);
    t[SAMPLE_MISSILE].record.lifetime = 20000;
    t[SAMPLE_MISSILE].record.flags = 0x4000;  // guided
    // The computer-flown types are moved by the integrator and arrive within
    // a distance; the station turns slowly about its vertical axis.
    for (int i : {SAMPLE_CAPITAL_SHIP, SAMPLE_INTERCEPTOR, SAMPLE_SHUTTLE, SAMPLE_ATV,
                  SAMPLE_SBOPEN, SAMPLE_RAIDER, SAMPLE_ZODIAC, SAMPLE_MISSILE}) {
        // The bit is added and not assigned, so earlier flags survive: MISSILE goes from 0x4000 to
        // 0x4020. This loop must therefore stay below the type() calls of the types it lists.
        t[i].record.flags = static_cast<int16_t>(t[i].record.flags | 0x20);
        t[i].record.arrival_distance = 2000000;
    }
    // The capital ship flies with the throttle keys in space as well.
    for (int i : {SAMPLE_CAPITAL_SHIP, SAMPLE_SBOPEN})
        t[i].record.flags = static_cast<int16_t>(t[i].record.flags | 0x8);
    t[SAMPLE_STATION].record.spin[2] = 40;
    // How long a docked fighter is refitted.
    for (int f : {SAMPLE_RAIDER, SAMPLE_ZODIAC}) t[f].record.refit_time = 12000000;
    t[SAMPLE_MARINE] = type("MARINEA.3DC", "MARINE", KIND_MISCELLANEOUS, 20, 2000);
    t[SAMPLE_PERSON] = type("PERSONA.3DC", "PERSON", KIND_MISCELLANEOUS, 20, 2000);
    // Class 26 is shared with the station, which gives the carrier the larger 96000 model in
    // add_world_tables.
    t[SAMPLE_CARRIER] = type("CARRIER.3DC", "RAIDER CARRIER", KIND_TACTICAL_CRAFT, 26, 30000);
    t[SAMPLE_CARRIER].bays = {mount(-3200, 0, 0, -6400, 0, 0), mount(3200, 0, 0, 6400, 0, 0)};
    t[SAMPLE_DRONE] = type("MDRONE.3DC", "MINING DRONE", KIND_MISCELLANEOUS, 30, 20000);
    // Has to come before the weapon loop, since each guided weapon there starts as a full copy of
    // this entry.
    t[SAMPLE_MISSILE].record.weapon_kind = 3;  // weapon kind: a guided missile
    t[SAMPLE_MISSILE].record.tmacq = 500;
    t[SAMPLE_MISSILE].record.min_r = 2000;
    t[SAMPLE_MISSILE].record.max_r = 600000;
    t[SAMPLE_MINE] = type("MINE.3DC", "MINE", KIND_MISSILE_OR_MINE, 10, 0);
    t[SAMPLE_MINE].record.energy = 40;
    t[SAMPLE_POD] = type("ESCPOD.3DC", "ESCAPE POD", KIND_MISCELLANEOUS, 12, 20000);
    t[SAMPLE_BLAST] = type("BLAST.3DC", "BLAST", KIND_SPACE, 3, 0);
    t[SAMPLE_BLAST].record.lifetime = 500;
    // The weapon types, by the family of the weapon's name: a missile for
    // MSL, SEK, NUK and CRU, a torpedo (a slower missile) for TOR, a mine
    // for EMP, else a laser bolt. The three kinds a new game mounts on the
    // capital ship are its laser (277), missile (275) and torpedo (279).
    for (int i = 0; i < SAMPLE_WEAPON_COUNT; ++i) {
        // The weapon list counts from 1 while the loop counts from 0. Position 1 lands on type 18
        // and position 47 on type 64, which equals SAMPLE_WEAPON_BASE plus the position. A kind of
        // 0 marks a position without a weapon.
        const int32_t kind = weapon_list_kind(i + 1);
        std::string family =
            kind >= 196 && kind <= 198 ? "PRB" : sample_weapon_name(kind).substr(0, 3);
        // These three come after the family is read from the name, so they win over whatever the
        // name says.
        if (kind == 277) family = "LSR";
        if (kind == 275) family = "MSL";
        if (kind == 279) family = "TOR";
        TypeSpec& w = t[SAMPLE_WEAPON_FIRST + i];
        if (family == "MSL" || family == "SEK" || family == "NUK" || family == "CRU" ||
            family == "TOR") {
            const bool torpedo = family == "TOR";
            // Copies everything, names and flags included; the names are replaced at the end of
            // the loop.
            w = t[SAMPLE_MISSILE];
            // Only the top speed changes for a torpedo. Its acceleration of 15000 and cruising
            // speed of 75000 stay as derived from the missile's 150000.
            w.record.vmax = torpedo ? 90000 : 150000;
            w.record.energy = torpedo ? 60 : 10;
        } else if (family == "EMP") {
            w = t[SAMPLE_MINE];
        } else if (family == "PRB") {
            // A probe: an unguided, slow missile that lasts.
            w = t[SAMPLE_MISSILE];
            // Replaces the copied 0x4020, which drops the guided bit 0x4000 and keeps 0x20, so the
            // integrator still moves the probe.
            w.record.flags = 0x20;
            w.record.weapon_kind = 0;
            w.record.lifetime = 0;
            w.record.vmax = 50000;
        } else {
            w = t[SAMPLE_LASER];
        }
        // Kind 277 gives W277.3DC, and an empty position 5 would give WSPARE5.3DC. sample_classes
        // forms its class names by the same rule, so the two should change together.
        const std::string tag = kind ? std::to_string(kind) : "SPARE" + std::to_string(i + 1);
        w.model_name = "W" + tag + ".3DC";
        // Skips the three letters of the family and the character after them. A name shorter than
        // four characters would make substr throw, so each listed kind other than a probe needs a
        // full name.
        w.display_name = kind >= 196 && kind <= 198 ? "PROBE"
                         : kind                     ? sample_weapon_name(kind).substr(4)
                                                    : "SPARE";
    }
    const char* const surface[][2] = {{"TOWER.3DC", "TOWER"},   {"BASE.3DC", "BASE"},
                                      {"BOAT.3DC", "BOAT"},     {"SKIFF.3DC", "SKIFF"},
                                      {"GLIDER.3DC", "GLIDER"}, {"ROVER.3DC", "ROVER"}};
    // The table of names must stay in the enum's order from SAMPLE_TOWER to SAMPLE_ROVER, since
    // the row number picks the type. All but ROVER get speed 0 and thus zero acceleration and
    // cruising speed.
    for (int i = 0; i < 6; ++i) {
        TypeSpec& s = t[SAMPLE_SURFACE_FIRST + i];
        const int index = SAMPLE_SURFACE_FIRST + i;
        // Ground kinds, GLIDER an air kind.
        s = type(surface[i][0], surface[i][1], index == SAMPLE_GLIDER ? 0x0800 : 0x0400,
                 index == SAMPLE_ROVER ? 15 : 27, index == SAMPLE_ROVER ? 8000 : 0);
    }
    t[SAMPLE_ROVER].record.flags = 0x20;  // a dynamic object, moved by the integrator
    t[SAMPLE_PERSON_BEAMED] = type("PERSONB.3DC", "PERSON", KIND_MISCELLANEOUS, 20, 2000);
    return t;
}

// Makes one class for each type at the same index, so that class_pos of a type index finds its
// class. Types without special equipment keep an empty variable list.
std::vector<ClassSpec> sample_classes() {
    const ClassValue laser = cv_class(class_pos(SAMPLE_LASER));
    const ClassValue pod = cv_class(class_pos(SAMPLE_POD));
    // Each entry pairs a number with a class position, here 4 and 11.
    const ClassValue missiles =
        cv_list({cv_struct({cv_int(4), cv_class(class_pos(SAMPLE_MISSILE))})});
    std::vector<ClassSpec> c(SAMPLE_TYPE_COUNT);
    auto named = [&](int index, const char* name) {
        c[index].name = name;
        c[index].id = static_cast<int16_t>(index);
    };
    named(SAMPLE_CAPITAL_SHIP, "STARBASTIONMK2");
    // The lists have as many entries as the ship has mounts: two in variable 1 for its guns, one
    // each in 2, 3 and 4 for turret, tube and bay, and six in 8 for its pods. Keep them in step
    // when mounts are added in sample_types.
    c[SAMPLE_CAPITAL_SHIP].variables = {
        {1, cv_list({laser, laser})},
        {2, cv_list({laser})},
        {3, cv_list({cv_struct({cv_int(8), cv_class(class_pos(SAMPLE_MISSILE))})})},
        {4, cv_list({cv_struct({cv_int(4), cv_class(class_pos(SAMPLE_INTERCEPTOR))})})},
        {8, cv_list({pod, pod, pod, pod, pod, pod})},
        {20, cv_string("RUZORI")},
    };
    named(SAMPLE_INTERCEPTOR, "INTERCEPTOR");
    c[SAMPLE_INTERCEPTOR].variables = {{1, cv_list({laser})}};
    named(SAMPLE_SHUTTLE, "SHUTTLE1");
    named(SAMPLE_ATV, "ATV");
    named(SAMPLE_CARGO, "CARGO");
    c[SAMPLE_CARGO].variables = {{9, cv_long(250000)}};
    named(SAMPLE_STATION, "STARBASE");
    named(SAMPLE_SBOPEN, "SBOPEN");
    named(SAMPLE_RAIDER, "RAIDER");
    c[SAMPLE_RAIDER].variables = {
        {1, cv_list({laser})}, {2, cv_list({laser})}, {3, missiles}, {8, cv_list({pod, pod})}};
    named(SAMPLE_ZODIAC, "ZODIAC");
    c[SAMPLE_ZODIAC].variables = {{1, cv_list({laser})}};
    named(SAMPLE_LASER, "LASER");
    named(SAMPLE_MISSILE, "MISSILE");
    named(SAMPLE_MARINE, "MARINE");
    named(SAMPLE_PERSON, "PERSON");
    named(SAMPLE_CARRIER, "RAIDERCARRIER");
    c[SAMPLE_CARRIER].variables = {
        {1, cv_list({laser})},
        {4, cv_list({cv_struct({cv_int(2), cv_class(class_pos(SAMPLE_RAIDER))})})},
    };
    named(SAMPLE_DRONE, "MDRONE");
    named(SAMPLE_MINE, "MINE");
    named(SAMPLE_POD, "ESCPOD");
    named(SAMPLE_BLAST, "BLAST");
    // The pointer from c_str() is valid only until the call ends; that is enough because named
    // copies the text into the class.
    for (int i = 0; i < SAMPLE_WEAPON_COUNT; ++i)
        named(SAMPLE_WEAPON_FIRST + i,
              ("W" + (weapon_list_kind(i + 1) ? std::to_string(weapon_list_kind(i + 1))
                                              : "SPARE" + std::to_string(i + 1)))
                  .c_str());
    const char* const surface[] = {"TOWER", "BASE", "BOAT", "SKIFF", "GLIDER", "ROVER"};
    for (int i = 0; i < 6; ++i) named(SAMPLE_SURFACE_FIRST + i, surface[i]);
    named(SAMPLE_PERSON_BEAMED, "PERSONB");
    return c;
}

std::vector<RegionSpec> sample_regions() {
    // A planet static with a day of 1440 minutes at the region's origin.
    auto planet = [](const char* name) {
        StaticSpec p;
        p.number = 1;
        p.kind = STATIC_PLANET;
        p.position = {0, 0, 0};
        p.name = name;
        p.second_name = name;
        p.value = 1440;
        p.flag = 1;
        return p;
    };
    RegionSpec earth;
    earth.name = "EARTHZ";
    earth.display_name = "EARTH";
    earth.third_name = "SOL";
    earth.fourth_name = "EARTH ORBIT";
    earth.first_static = 1;
    // A jump point out to KESTRELZ, paired by its extra value with the one
    // that leads back.
    StaticSpec out;
    out.number = 2;
    out.kind = 3;
    out.extra = 1;
    out.position = {4000000, 0, 0};
    out.links = {SAMPLE_REGION_KESTRELZ};
    out.name = "KESTREL JUMP";
    // The vector holds copies, so the link to the surface region is set on statics[0] afterwards
    // and not on the planet helper, which XC1 uses without a link.
    earth.statics = {planet("EARTH"), out};
    // EARTH's own region: its planet map and clouds, and its palette.
    earth.statics[0].links = {SAMPLE_REGION_EARTH_SURFACE};
    RegionSpec nulspace;
    nulspace.name = "NULSPACE";
    nulspace.display_name = "NULL SPACE";
    nulspace.third_name = "";
    nulspace.fourth_name = "";
    // The region has no statics, yet it carries a number: the next one after EARTHZ's statics 1
    // and 2.
    nulspace.first_static = 3;
    RegionSpec xc;
    xc.name = "XC1Z";
    xc.display_name = "XC1";
    xc.third_name = "XC";
    xc.fourth_name = "XC1 ORBIT";
    xc.first_static = 1;
    xc.statics = {planet("XC1")};
    RegionSpec kestrel;
    kestrel.name = "KESTRELZ";
    kestrel.display_name = "KESTREL";
    kestrel.third_name = "KESTREL";
    kestrel.fourth_name = "OUTER RIM";
    kestrel.first_static = 3;
    // Copying keeps kind 3 and the extra value 1 that pairs the two jump points. Number, position,
    // link and name are replaced.
    StaticSpec back = out;
    back.number = 3;
    back.position = {-2000000, 0, 0};
    back.links = {SAMPLE_REGION_EARTHZ};
    back.name = "EARTH JUMP";
    kestrel.statics = {back};
    RegionSpec surface;
    surface.name = "EARTHS";
    surface.display_name = "EARTH SURFACE";
    surface.third_name = "SOL";
    surface.fourth_name = "EARTH";
    // Makes connect_build write the parent and the three names that follow; they would be lost
    // without it.
    surface.parent_flag = 1;
    surface.parent = SAMPLE_REGION_EARTHZ;
    surface.sky_file = "EARTHMAP";
    surface.fifth_name = "EARTHCLD";
    surface.palette_name = "EARTH";
    surface.first_static = 4;
    // The order must match SampleRegion, because links, the parent field and the station table
    // hold these positions as numbers.
    return {earth, nulspace, xc, kestrel, surface};
}

void add_world_tables(SampleData& data) {
    data.add(4, "objclass.dat", objclass_build(sample_classes()));
    const std::vector<TypeSpec> types = sample_types();
    // Both numbers happen to be 17 but mean different things. The base is one below the first
    // weapon type, so that adding list position 1 gives 18, while SAMPLE_BLAST is itself a type
    // index.
    data.add(4, "objects.dat", objects_build(types, SAMPLE_WEAPON_BASE, SAMPLE_BLAST));
    data.add(4, "connect.dat", connect_build(sample_regions()));
    // The headquarters station is a mission object of EARTHZ (id 2048).
    data.add(4, "stations.dat", stations_build({{2048, SAMPLE_REGION_EARTHZ}}));
    // Every region that is not a surface region has a model: EARTHZ and XC1Z
    // draw their planet (static 1) through a placement of the planet model,
    // and the jump points are placements of a small gate model.
    GroupSpec gate;
    gate.size_value = 32000;
    GroupSpec planet_region;
    planet_region.size_value = 3200000;
    planet_region.nodes.push_back(node_instance(0x200, {0, 0, 0}, 96000, 0, 1));
    // The child is given by name with no group inside, and PLANET.3DC is added below as an entry
    // of its own. GATE, by contrast, carries its group with it.
    planet_region.children.push_back({"PLANET.3DC", {}});
    // Copied before the gate is added, so XC1Z keeps the planet alone.
    GroupSpec earth = planet_region;
    // Position and last argument repeat static 2 of EARTHZ in sample_regions and must follow it if
    // it moves. The 1 before it selects the second child, as PLANET.3DC is child 0.
    earth.nodes.push_back(node_instance(0, {4000000, 0, 0}, 32000, 1, 2));
    earth.children.push_back({"GATE", {gate}});
    data.add(4, "EARTHZ.3DC", model_build(earth));
    data.add(4, "XC1Z.3DC", model_build(planet_region));
    GroupSpec kestrel;
    kestrel.size_value = 3200000;
    // Placed where static 3 lies in sample_regions. GATE is the only child here, hence index 0.
    kestrel.nodes.push_back(node_instance(0, {-2000000, 0, 0}, 32000, 0, 3));
    kestrel.children.push_back({"GATE", {gate}});
    data.add(4, "KESTRELZ.3DC", model_build(kestrel));
    GroupSpec empty;
    // NULSPACE has no scenery, but its size is the reach within which the
    // test flight's objects are drawn.
    GroupSpec nulspace;
    nulspace.size_value = 3200000;
    data.add(4, "NULSPACE.3DC", model_build(nulspace));
    data.add(4, "NULL.3DC", model_build(empty));  // every surface region's scenery
    data.add(4, "PLANET.3DC", small_model(96000));
    data.add(4, "STATION.3DC", small_model(96000, true));
    // A model for every type the game may make.
    for (size_t i = 0; i < types.size(); ++i) {
        const TypeSpec& t = types[i];
        // BASE gets its model after the loop, because it needs the radar placements.
        if (int(i) == SAMPLE_BASE) continue;
        const bool on_surface = int(i) >= SAMPLE_SURFACE_FIRST;
        const int32_t size = t.record.type_class == 26 || on_surface ? 96000 : 32000;
        // Classes up to 13 get the ship shape and higher ones the box. The interceptor, class 9,
        // is a ship of 32000, while the raider, class 22, is a box of the same size.
        data.add(4, t.model_name, small_model(size, t.record.type_class <= 13));
    }
    // BASE places its RADAR on three corners; the placements' number names
    // a static type (TOWER's), so each part is a static instance of RADAR's
    // model.
    GroupSpec base = group_spec_from(sample_box_spec(96000, 100));
    // Each x serves for two coordinates, giving (-2000, -2000, 3000), (0, 0, 3000) and (2000,
    // 2000, 3000). All three placements use child 0, so RADAR is added only once.
    for (int32_t x : {-2000, 0, 2000})
        base.nodes.push_back(node_instance(0, {x, x, 3000}, 32000, 0, SAMPLE_TOWER));
    base.children.push_back({"RADAR", {group_spec_from(sample_box_spec(32000, 140))}});
    data.add(4, "BASE.3DC", model_build(base));
    data.add(4, "MARINEA.3DC", small_model(640));
    data.add(4, "PERSONA.3DC", small_model(640));
    data.add(4, "PERSONB.3DC", small_model(640));
}

namespace {
// The function handed to the contributor macro; the work stays in add_world_tables, which can also
// be called directly.
void add_world(SampleData& data) {
    add_world_tables(data);
}
}  // namespace

DATABUILD_CONTRIBUTOR(world_tables, 40, add_world);

}  // namespace databuild
