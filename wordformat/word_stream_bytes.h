// Tables of a Word document are taken from their stream whole, once their
// offset and length are known to lie inside it, and parsed from memory.
#pragma once
#include <cstdint>
#include <vector>

class CompoundStream;

// 1 and the bytes when [offset, offset + length) lies inside the stream
// and could be read; 0 (nothing allocated) otherwise.
int ReadStreamRange(CompoundStream* stream, uint32_t offset, uint32_t length, std::vector<uint8_t>* bytes);
// 1 when all bytes were written at the offset.
int WriteStreamRange(CompoundStream* stream, uint32_t offset, const uint8_t* bytes, uint32_t length);
