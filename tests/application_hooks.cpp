// Compiled into every test program that links the whole set of libraries:
// the hook tables are filled in as the program's start-up fills them.
#include "shell/application_hooks.h"

namespace {
[[maybe_unused]] const bool gInstalled = (InstallApplicationHooks(), true);
}  // namespace
