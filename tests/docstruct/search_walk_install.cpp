// The model's lookups reach the search walk through its hook table; this
// test program installs it as the program's start-up does.
#include "tools/search_walk.h"

namespace {
[[maybe_unused]] const bool gSearchWalkInstalled = (InstallSearchHooks(), true);
}  // namespace
