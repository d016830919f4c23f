/*
 * Computes the checksum bit by bit, lowest bit first, without a table; no bytes give 0.
 */
#include "core/crc16.h"

uint16_t crc16(uint32_t length, const void* data) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint16_t crc = 0;
    for (uint32_t i = 0; i < length; ++i) {
        crc ^= p[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1;
    }
    return crc;
}
