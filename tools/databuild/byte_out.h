// Little-endian values and counted texts appended to a file image the data
// builder is writing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_order.h"

namespace databuild {

inline void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.resize(out.size() + 2);
    put_le16(out.data() + out.size() - 2, v);
}

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.resize(out.size() + 4);
    put_le32(out.data() + out.size() - 4, v);
}

// Length, then the text and its zero; an empty text is its length and one
// spare byte.
inline void put_text(std::vector<uint8_t>& out, const std::string& text) {
    put16(out, static_cast<uint16_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

}  // namespace databuild
