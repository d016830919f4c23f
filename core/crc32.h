// CRC-32 (reflected polynomial 0xEDB88320, the one of zip and PNG): the
// checksum of pictures, shared by the game's run trace and the tests' golden
// frames ("123456789" gives 0xCBF43926).
#pragma once
#include <cstddef>
#include <cstdint>

// Continues crc over the bytes; start with 0.
uint32_t crc32_update(uint32_t crc, const void* data, size_t length);
