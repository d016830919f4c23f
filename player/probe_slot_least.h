// Not yet: the reports that the least probe code keeps, for the tests of its
// callers. Goes away with player/probe_slot_least.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Region;

struct RecordedProbeReport {
    int32_t kind;
    Region* region;
    std::string text;
};
extern std::vector<RecordedProbeReport> probe_reports_recorded;
