// How many object handles have been released so far, over all documents:
// a list of objects checked against the handle table stays valid while
// this count is unchanged.
#pragma once
#include <cstdint>

uint32_t ObjectHandlesReleased();
