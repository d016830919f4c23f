// Writers of the world's data tables: objclass.dat, objects.dat,
// connect.dat and stations.dat, and the sample world that start-up reads.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/vector.h"
#include "world/objtypes.h"

namespace databuild {

// ---------------------------------------------------------------- objclass.dat
struct ClassValue {
    int16_t tag = 1;
    int32_t number = 0;             // tags 1 and 5; the 1-based class position for 7
    std::vector<ClassValue> items;  // tags 2 and 4
    std::vector<int16_t> enums;     // tag 3
    std::string text;               // tag 6
};
ClassValue cv_int(int16_t v);
ClassValue cv_long(int32_t v);
ClassValue cv_list(std::vector<ClassValue> items);
ClassValue cv_struct(std::vector<ClassValue> items);
ClassValue cv_enum(std::vector<int16_t> values);
ClassValue cv_string(std::string text);
ClassValue cv_class(int16_t position);  // 1-based
ClassValue cv_tag(int16_t tag);         // any tag with nothing after it (for bad files)

struct ClassSpec {
    std::string name;  // empty: written with length 0
    int16_t word1 = 0, word2 = 0;
    int16_t id = 0;
    std::vector<std::pair<int16_t, ClassValue>> variables;
};
std::vector<uint8_t> objclass_build(const std::vector<ClassSpec>& classes);

// ---------------------------------------------------------------- objects.dat
struct TypeSpec {
    ObjectType record{};  // the mount counts are taken from the lists below
    std::string model_name;
    std::string display_name;
    int16_t kind_code = 0;
    std::vector<MountPoint> turrets, guns, tubes, bays, pods;
};
std::vector<uint8_t> objects_build(const std::vector<TypeSpec>& types, uint16_t weapon_type_base,
                                   uint16_t projectile_end_type);

// ---------------------------------------------------------------- connect.dat
struct StaticSpec {
    int16_t number = 0;
    int16_t kind = 0;
    int16_t extra = 0;
    Vec3 position{0, 0, 0};
    std::vector<int16_t> links;
    std::string name, second_name;
    int32_t value = 0;  // kinds 1 and 2
    uint8_t flag = 0;   // kinds 1 and 2
};
struct RegionSpec {
    std::string name, display_name, third_name, fourth_name;
    int16_t parent_flag = 0;
    int16_t parent = 0;  // with a parent flag
    std::string sky_file, fifth_name, palette_name;
    int16_t first_static = 0;
    std::vector<StaticSpec> statics;
};
std::vector<uint8_t> connect_build(const std::vector<RegionSpec>& regions);
// (object id, region index) pairs.
std::vector<uint8_t> stations_build(const std::vector<std::pair<int16_t, int16_t>>& stations);

// ---------------------------------------------------------------- sample world
// Type indices of the sample set.
enum SampleType : int {
    SAMPLE_CAPITAL_SHIP = 0,
    SAMPLE_INTERCEPTOR = 1,
    SAMPLE_SHUTTLE = 2,
    SAMPLE_ATV = 3,
    SAMPLE_CARGO = 4,
    SAMPLE_STATION = 5,
    SAMPLE_SBOPEN = 6,
    SAMPLE_RAIDER = 7,
    SAMPLE_ZODIAC = 8,
    SAMPLE_LASER = 9,
    SAMPLE_MISSILE = 10,  // guided
    SAMPLE_MARINE = 11,   // a shuttle's team: marines
    SAMPLE_PERSON = 12,   // and everybody else
    SAMPLE_CARRIER = 13,  // a carrier whose bays hold raiders
    SAMPLE_DRONE = 14,    // a shuttle's mining drone
    SAMPLE_MINE = 15,
    SAMPLE_POD = 16,    // an escape pod
    SAMPLE_BLAST = 17,  // the end explosion of projectiles
    // Then one type for each position 1 to 47 of the game's weapon list, so
    // that every mounted weapon and every probe launches a type of its own:
    // lasers, missiles, torpedoes and mines by the weapon's family, the three
    // probes, and spare lasers where the list holds no kind.
    SAMPLE_WEAPON_FIRST = 18,
    SAMPLE_WEAPON_BASE = SAMPLE_WEAPON_FIRST - 1,  // the objects.dat weapon type base
    SAMPLE_WEAPON_COUNT = 47,
    // The planet surface's objects (the terrain engine's descriptors name
    // their models): all static but ROVER; BASE's model places RADAR, a
    // static part, three times.
    SAMPLE_SURFACE_FIRST = SAMPLE_WEAPON_FIRST + SAMPLE_WEAPON_COUNT,
    SAMPLE_TOWER = SAMPLE_SURFACE_FIRST,
    SAMPLE_BASE,
    SAMPLE_BOAT,
    SAMPLE_SKIFF,
    SAMPLE_GLIDER,
    SAMPLE_ROVER,
    // The people the transporter beams down from the tactical scope (not
    // marines); after the weapon types, so no mounted weapon resolves to it.
    SAMPLE_PERSON_BEAMED,
    SAMPLE_TYPE_COUNT,
};
std::vector<ClassSpec> sample_classes();
std::vector<TypeSpec> sample_types();
// Region indices of the sample universe.
enum SampleRegion : int16_t {
    SAMPLE_REGION_EARTHZ = 0,
    SAMPLE_REGION_NULSPACE = 1,
    SAMPLE_REGION_XC1Z = 2,
    SAMPLE_REGION_KESTRELZ = 3,
    SAMPLE_REGION_EARTH_SURFACE = 4,  // the planet region EARTH links to
};
std::vector<RegionSpec> sample_regions();
// Writes the four tables, the region models and a model for every type
// into library 4.
struct SampleData;
void add_world_tables(SampleData& data);

}  // namespace databuild
