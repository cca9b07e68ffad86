// Lengths in document units rounded so that they map to whole device
// pixels of a context (controls drawn in document units stay on the
// pixel grid).
#pragma once
#include <cstdint>

struct DeviceContext;

int32_t DeviceToLogicalWidthRounded(const DeviceContext* dc, int32_t width);
