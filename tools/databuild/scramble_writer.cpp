/*
 * Pads a record, reserves four zero bytes, scrambles the whole in place and overwrites those four
 * bytes with the sum scramble_record returns.
 */
#include "tools/databuild/scramble_writer.h"

#include "core/global.h"
#include "platform/byte_order.h"

namespace databuild {

std::vector<uint8_t> scrambled_record(std::vector<uint8_t> body) {
    while (body.size() % 8) body.push_back(0);
    if (body.size() + 4 > 0xFFFF) return {};
    body.resize(body.size() + 4, 0);
    uint32_t sum = scramble_record(body.data(), uint16_t(body.size()), 1, 0);
    put_le32(body.data() + body.size() - 4, sum);
    return body;
}

}  // namespace databuild
