// Scenario description files (.DES): each line a record of a length byte,
// the text scrambled (padded to a multiple of 8) and its check sum; and the
// sample data's descriptions of its scenarios.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// One record; empty for a text that does not fit a record (over 248
// characters once padded).
std::vector<uint8_t> des_record(const std::string& text);
std::vector<uint8_t> des_file(const std::vector<std::string>& lines);
// "ZARN0100.DES" of the sample scenario 1; scenario 2 is the arcade game's, which
// starts without mission control.
std::vector<std::pair<std::string, std::vector<uint8_t>>> sample_scenario_descriptions();

}  // namespace databuild
