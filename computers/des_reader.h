// Scenario description records (.DES): a sequence of records, each a length
// byte L, L - 4 scrambled text bytes and the 32-bit little-endian sum of
// those bytes. A record beginning with "[" opens a section ("[scenario]",
// "[description]", "[QA]") whose body runs to the next such record.
//
//     DesRecordStream stream(bytes, length);   // owns nothing
//     DesReader reader{};
//     des_reader_attach(&reader, &stream);
//     if (des_find_section(&reader, "[description]"))
//         while (const char* line = des_read_record(&reader)) { if (line[0] == '[') break; ... }
#pragma once
#include <cstddef>
#include <cstdint>

// A bounded reader over bytes it does not own.
class DesRecordStream {
   public:
    DesRecordStream(const uint8_t* data, size_t length) : data_(data), length_(length) {}
    bool at_end() const { return position_ >= length_; }
    // Reads n bytes; false (nothing read) when fewer are left.
    bool read(uint8_t* out, size_t n);

   private:
    const uint8_t* data_;
    size_t length_;
    size_t position_ = 0;
};

struct DesReader {
    DesRecordStream* stream;
    uint8_t record[256];  // after a good read: the plain text, NUL-terminated
};

int32_t des_reader_attach(DesReader* reader, DesRecordStream* stream);
// The next record's plain text (valid until the next read), or null when its
// check fails, its length is below 4 or the stream ends inside it.
const char* des_read_record(DesReader* reader);
// Reads on to the first record whose text begins with the name (compared
// over the name's length, case-sensitively) and returns its text; null at
// the end of the stream or at a record that fails.
const char* des_find_section(DesReader* reader, const char* name);
// The title of a scenario file: the first non-empty record of its
// "[scenario]" section, at most 79 characters, copied into out (80 bytes);
// "Can't find [scenario]" when there is none before the end, a failing
// record or the next section.
void des_scenario_title(const uint8_t* data, size_t length, char out[80]);
