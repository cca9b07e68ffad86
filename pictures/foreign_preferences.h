// A filter's preference bytes as the program keeps them: a block of
// AllocMem that knows its own size.
#pragma once
#include <cstdint>

void* NewPreferenceBlock(const void* bytes, uint32_t size);
uint32_t PreferenceSize(const void* block);
const uint8_t* PreferenceBytes(const void* block);
uint8_t* PreferenceBytes(void* block);
void FreePreferenceBlock(void* block);
