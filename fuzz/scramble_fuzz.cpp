// The scrambler: a record unscrambled with its checksum test, scrambled
// back, and with room past its length.
#include <vector>

#include "core/global.h"
#include "fuzz/fuzz_support.h"

FUZZ_TARGET(scramble) {
    if (size < 2) return 0;
    uint16_t len = uint16_t(data[0] | data[1] << 8);
    std::vector<uint8_t> record(data + 2, data + size);
    fuzz_guard([&] {
        uint16_t n = uint16_t(len <= record.size() ? len : record.size());
        uint32_t sum = record_checksum(record.data(), n);
        scramble_record(record.data(), n, 0, sum);
        scramble_record(record.data(), n, 1, 0);
        scramble_record_room(record.data(), n, uint32_t(record.size()), 0, sum);
    });
    return 0;
}
