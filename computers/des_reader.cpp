/*
 * Walks a byte buffer as a run of length-prefixed records, unscrambles each one and searches the
 * texts for a section heading. All texts share the reader's single buffer, so a returned pointer
 * goes stale at the next read. A section search leaves the stream just behind the heading, which
 * is where des_scenario_title starts looking for its title.
 */
#include "computers/des_reader.h"

#include <cstdio>
#include <cstring>

#include "core/global.h"
#include "platform/byte_order.h"

namespace {
constexpr int32_t CHECK_BYTES = 4;
constexpr uint32_t RECORD_ROOM = 256;
}  // namespace

bool DesRecordStream::read(uint8_t* out, size_t n) {
    // The subtraction is unsigned, so a position past the end would wrap to a huge remainder; the
    // second test catches that.
    if (n > length_ - position_ || position_ > length_) return false;
    if (n) std::memcpy(out, data_ + position_, n);
    position_ += n;
    return true;
}

int32_t des_reader_attach(DesReader* reader, DesRecordStream* stream) {
    reader->stream = stream;
    return 0;
}

const char* des_read_record(DesReader* reader) {
    if (!reader || !reader->stream) return nullptr;
    uint8_t length = 0;
    if (!reader->stream->read(&length, 1)) return nullptr;
    // Zeroed first: the unscramble's last block may run past the record.
    std::memset(reader->record, 0, sizeof reader->record);
    if (length < CHECK_BYTES || !reader->stream->read(reader->record, length)) return nullptr;
    // The sum fills the last four bytes: with length 9 the text is bytes 0 to 4 and the sum bytes
    // 5 to 8, so the zero written at byte 5 below ends the text.
    const uint32_t check = le_u32(reader->record + length - CHECK_BYTES);
    if (scramble_record_room(reader->record, length, RECORD_ROOM, 0, check) != 0) return nullptr;
    reader->record[length - CHECK_BYTES] = 0;
    return reinterpret_cast<const char*>(reader->record);
}

const char* des_find_section(DesReader* reader, const char* name) {
    char wanted[256];
    std::snprintf(wanted, sizeof wanted, "%s", name ? name : "");
    const size_t n = std::strlen(wanted);
    for (;;) {
        if (!reader || !reader->stream || reader->stream->at_end()) return nullptr;
        const char* text = des_read_record(reader);
        if (!text) return nullptr;
        if (std::strncmp(text, wanted, n) == 0) return text;
    }
}

void des_scenario_title(const uint8_t* data, size_t length, char out[80]) {
    DesRecordStream stream(data, length);
    DesReader reader{};
    des_reader_attach(&reader, &stream);
    const char* title = nullptr;
    if (des_find_section(&reader, "[scenario]")) {
        while (!stream.at_end()) {
            const char* text = des_read_record(&reader);
            if (!text || text[0] == '[') break;
            if (text[0]) {
                title = text;
                break;
            }
        }
    }
    std::snprintf(out, 80, "%s", title ? title : "Can't find [scenario]");
}
