// The zip check sum (CRC-32) of inflated entry data, as zlib's crc32 gives
// it, sixteen bytes at a time by carry-less multiplication where the
// processor has it.
#pragma once
#include <cstddef>
#include <cstdint>

uint32_t ZipCrc32(uint32_t crc, const uint8_t* data, size_t length);
