// CRC-16/KERMIT: reflected polynomial 0x8408, initial value 0, no final XOR
// ("123456789" gives 0x2189).
#pragma once
#include <cstdint>

uint16_t crc16(uint32_t length, const void* data);
