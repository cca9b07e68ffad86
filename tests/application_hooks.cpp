// Compiled into every test program that links the whole set of libraries:
// the hook tables are filled in as the program's start-up fills them, but
// for the password dialog: a test that opens a protected document answers
// the prompt itself (none answers "cancelled"), so that no modal dialog
// waits for a user.
#include "nativefmt/document_protection.h"
#include "shell/application_hooks.h"

namespace {
[[maybe_unused]] const bool gInstalled = (InstallApplicationHooks(), SetPasswordPrompt(nullptr), true);
}  // namespace
