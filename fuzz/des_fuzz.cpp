// Scenario description records: the input is a .DES file read as mission
// control reads it: the title of its "[scenario]" section for the list, then
// the lines of "[description]" and of "[QA]" as the text it draws (each line
// measured and copied, so a record's text must end inside the record).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "computers/des_reader.h"
#include "fuzz/fuzz_support.h"

namespace {

size_t section_text(const uint8_t* data, size_t size, const char* section, int limit) {
    DesRecordStream stream(data, size);
    DesReader reader{};
    des_reader_attach(&reader, &stream);
    if (!des_find_section(&reader, section)) return 0;
    size_t total = 0;
    for (int i = 0; i < limit && !stream.at_end(); ++i) {
        const char* line = des_read_record(&reader);
        if (!line || line[0] == '[') break;
        const std::string shown(line);  // what the screen draws
        total += shown.size();
    }
    return total;
}

}  // namespace

FUZZ_TARGET(des) {
    fuzz_setup();
    fuzz_guard([&] {
        char title[80];
        des_scenario_title(data, size, title);
        if (std::memchr(title, 0, sizeof title) == nullptr) std::abort();  // an unended title
        char shown[96];
        std::snprintf(shown, sizeof shown, "%02d %s", 1, title);
        section_text(data, size, "[description]", 1 << 30);
        section_text(data, size, "[QA]", 18);
    });
    return 0;
}
