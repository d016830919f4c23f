/*
 * Scrambles and checks stored records, turns a count of minutes into date and time text, logs
 * internal errors and handles two small text jobs. Writing transposes a record's blocks and then
 * sums the scrambled body; reading tests that sum first and transposes back only when it matches.
 * The text functions return static buffers, so a later call overwrites text handed out earlier.
 */
#include "core/global.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/fatal.h"
#include "platform/files.h"

namespace {

// Bit k of output byte j is bit j of input byte k.
void transpose_block(uint8_t* b) {
    // Built apart from b because each output byte takes one bit from all eight input bytes. A lone
    // b[0] = 0x80 becomes out[7] = 0x01.
    uint8_t out[8] = {};
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < 8; ++k)
            if (b[k] & (1u << j)) out[j] = static_cast<uint8_t>(out[j] | (1u << k));
    std::memcpy(b, out, 8);
}

// Blocks start at 0, 8, 16 ... while the start lies below len - 4; a block
// that would run past the buffer's room is left alone.
void transpose_blocks(uint8_t* data, uint16_t len, uint32_t room) {
    // Signed arithmetic makes a len of 4 or less run no pass instead of wrapping. With len 20 the
    // starts are 0 and 8; len 21 adds 16, whose block needs a room of 24.
    for (int64_t start = 0; start < static_cast<int64_t>(len) - 4; start += 8) {
        if (start + 8 > static_cast<int64_t>(room)) break;
        transpose_block(data + start);
    }
}

bool leap_year(uint32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

char g_date[16];
char g_time[16];
char g_datetime[40];

constexpr const char* ERROR_LOG = "ORBITANE.LOG";
constexpr long ERROR_LOG_LIMIT = 16384;

}  // namespace

uint32_t record_checksum(const uint8_t* data, uint32_t len) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < len; ++i) sum += data[i];
    return sum;
}

uint32_t scramble_record_room(uint8_t* data, uint16_t len, uint32_t room, int32_t mode,
                              uint32_t sum) {
    if (!data) return mode == 0 ? 1 : 0;
    if (room < len) room = len;
    uint32_t body = len > 4 ? static_cast<uint32_t>(len) - 4 : 0;
    if (mode == 0) {
        if (record_checksum(data, body) != sum) return 1;
        transpose_blocks(data, len, room);
        return 0;
    }
    // Transposing comes before summing, so the sum covers the bytes as stored, which are what mode
    // 0 adds up.
    transpose_blocks(data, len, room);
    return mode == 1 ? record_checksum(data, body) : 0;
}

uint32_t scramble_record(uint8_t* data, uint16_t len, int32_t mode, uint32_t sum) {
    return scramble_record_room(data, len, len, mode, sum);
}

const char* game_date_string(uint32_t minutes) {
    uint32_t year = 3000;
    for (;;) {
        uint32_t length = leap_year(year) ? 527040u : 525600u;
        if (minutes < length) break;
        minutes -= length;
        ++year;
    }
    static const uint32_t month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    uint32_t day = minutes / 1440;
    uint32_t month = 0;
    // Stopping at 11 leaves the remaining days to December. In 3000, not a leap year, day 59 loses
    // 31 and then 28 and prints as 03/01/3000.
    for (; month < 11; ++month) {
        uint32_t days = month_days[month] + (month == 1 && leap_year(year) ? 1 : 0);
        if (day < days) break;
        day -= days;
    }
    snprintf(g_date, sizeof g_date, "%02u/%02u/%04u", month + 1, day + 1, year);
    return g_date;
}

const char* game_time_string(uint32_t minutes) {
    uint32_t m = minutes % 1440;
    snprintf(g_time, sizeof g_time, "%02u:%02u", m / 60, m % 60);
    return g_time;
}

const char* game_datetime_string(uint32_t minutes) {
    // The helpers fill separate buffers, so both texts are intact when joined here.
    snprintf(g_datetime, sizeof g_datetime, "%s %s", game_date_string(minutes),
             game_time_string(minutes));
    return g_datetime;
}

void internal_error(const char* message) {
    internal_error_in(nullptr, message);
}

void internal_error_in(const char* file, const char* message) {
    std::vector<uint8_t> log;
    // Exactly 16384 bytes is still kept. The file is rewritten whole below, old text first.
    if (plat_file_size(ERROR_LOG) > ERROR_LOG_LIMIT)
        plat_file_delete(ERROR_LOG);
    else
        plat_file_read_all(ERROR_LOG, &log);
    // The log is a DOS text file: its lines end in CR LF.
    const char* prefix = "ORBITANE: ";
    log.insert(log.end(), prefix, prefix + std::strlen(prefix));
    if (message) log.insert(log.end(), message, message + std::strlen(message));
    log.push_back('\r');
    log.push_back('\n');
    plat_write_atomic(ERROR_LOG, log.data(), log.size());
    // The line on the screen only points at the log: the reason goes to the
    // error stream as well, so that a player can see which file to mend.
    if (file)
        std::fprintf(stderr, "%s: %s\n", file, message ? message : "");
    else
        std::fprintf(stderr, "%s\n", message ? message : "");
    frontend_fatal("Internal Error logged in ORBITANE.LOG");
}

int32_t is_integer_string(const char* text) {
    if (!text) return 0;
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    for (; *p; ++p)
        if (*p < '0' || *p > '9') return 0;
    return -1;
}

void trim_trailing(char* text, int32_t pos) {
    if (!text) return;
    for (int32_t i = pos; i >= 0; --i) {
        // Codes 0x80 to 0xFF are negative as signed bytes, so they are zeroed too.
        if (static_cast<int8_t>(text[i]) > 32) break;
        text[i] = 0;
    }
}
