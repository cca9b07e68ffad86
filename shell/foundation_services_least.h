// The application record's display-look flags, until the application
// record is built: bits 0x10 and 0x04 select the plain (flat) look of
// control frames.
#pragma once
#include <cstdint>

constexpr uint32_t kLookFlat = 0x04;
constexpr uint32_t kLookFlatBright = 0x10;

uint32_t GetAppLookFlags();
void SetAppLookFlags(uint32_t flags);
