/*
 * Turns plain text lines into a scenario description file and registers one sample file for
 * library 1. des_record passes a line through scrambled_record and puts the length byte in front;
 * des_file joins the records with nothing between them, so each length byte is what leads to the
 * next record.
 */
#include "tools/databuild/des_writer.h"

#include "tools/databuild/sample.h"
#include "tools/databuild/scramble_writer.h"

namespace databuild {

std::vector<uint8_t> des_record(const std::string& text) {
    std::vector<uint8_t> body = scrambled_record(std::vector<uint8_t>(text.begin(), text.end()));
    // The scrambled size is tested, not the text's, because that is the number the single length
    // byte has to hold: 255 bytes still fit, 256 give an empty record.
    if (body.empty() || body.size() > 255) return {};
    body.insert(body.begin(), uint8_t(body.size()));
    return body;
}

std::vector<uint8_t> des_file(const std::vector<std::string>& lines) {
    std::vector<uint8_t> out;
    for (const std::string& line : lines) {
        const std::vector<uint8_t> r = des_record(line);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> sample_scenario_descriptions() {
    return {
        {"ZARN0100.DES", des_file({"[scenario]", "", "FIRST COMMAND", "[description]",
                                   "Take the Starbastion out of the headquarters and",
                                   "patrol the home region. Report anything that moves.", "",
                                   "Dock again when the patrol is flown.", "[QA]",
                                   "Starts docked at RUZORIHQ.", "One mission."})},
    };
}

namespace {
void add_descriptions(SampleData& data) {
    for (auto& [name, bytes] : sample_scenario_descriptions()) data.add(1, name, std::move(bytes));
}
}  // namespace

}  // namespace databuild

DATABUILD_CONTRIBUTOR(scenario_descriptions, 50, databuild::add_descriptions);
