// Writer of the model editor's .3D files: the header with its units code,
// one group body of its origin, points and records (faces and group calls),
// and its sub-groups: referenced .3D files by name, and groups written inline.
// Numbers are 2 bytes in versions 7 and 8 and 4 bytes from version 9.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct Model3dPoint {
    int32_t x, y, z;
};

struct Model3dRecord {
    // A face: the point indices without the closing one (the writer repeats
    // the first); a group call when call is set.
    std::string name;  // written with its length, so it may hold zero bytes
    int32_t first = 0;
    int32_t colour = 0;
    std::vector<int32_t> points;
    std::string texture;  // version 10's texture-name string
    // Version 10's texture coordinates, u and v per point including the
    // closing one; empty writes (i, i) for point i.
    std::vector<int32_t> uv;
    bool call = false;
    int32_t position = 0;          // a call's vertex index
    std::string called;            // "TURRET.3D"
    int32_t scale[3] = {0, 0, 0};  // exponents, hundredths of a decade
    int32_t angle[3] = {0, 0, 0};  // degrees
    // Written as stored: the points as given, without the closing repeat,
    // and the point count as given when set.
    bool as_given = false;
    int32_t point_count_override = -1;
};

struct Model3dSpec;
struct Model3dSub {
    std::string name;
    std::vector<Model3dSpec> body;  // one inline body, or none for a referenced file
};

struct Model3dSpec {
    uint16_t version = 10;
    int32_t units = 2;  // 0 mm, 1 cm, 2 m, 3 km, 4 in, 5 ft, 6 yd, 7 mi
    Model3dPoint origin{0, 0, 0};
    std::vector<Model3dPoint> points;
    std::vector<Model3dRecord> records;
    std::vector<std::string> references;  // referenced files ("RADAR.3D")
    std::vector<Model3dSub> subs;         // after the references
    // The game's model reader reads every version's group calls in full;
    // the terrain engine's loader reads version 9 calls shorter.
    bool full_calls = false;
    // For damaged files: written instead of the true counts when set.
    int32_t point_count_override = -1;
    bool override_points = false;
    int32_t record_count_override = 0;
    bool override_records = false;
};

std::vector<uint8_t> model3d_build(const Model3dSpec& spec);
// A face record and a group-call record.
Model3dRecord model3d_face(std::vector<int32_t> points, int32_t colour, std::string name = "hull");
Model3dRecord model3d_call(std::string called, int32_t position, std::string name = "mount");

// The sample data's surface models as the builder describes them (names
// without ".3D"): TOWER, BASE, RADAR, BOAT, SKIFF, GLIDER, ROVER.
struct SampleModel {
    std::string name;
    Model3dSpec spec;
};
const std::vector<SampleModel>& sample_models();

// The terrain resource library's file name and the file names of the 3D
// library's tool library.
extern const char* const PTE_RESOURCE_LIBRARY;  // "PTEDATA.RES"
extern const char* const PTE_TOOLS_LIBRARY;     // "ptetools.res"

}  // namespace databuild
