/*
 * Puts a callback in front of the installed drawing host's one: the read-only question is answered
 * with 0, other codes go on to the saved callback.
 */
#include "tests/support/editing_host.h"

namespace {

DrawingHostCallback gOuter = nullptr;

intptr_t AnswerEditable(DrawContext* user, int code, intptr_t p, intptr_t q) {
    if ((code & 0xFFFF) == kHostIsReadOnly) return 0;
    return gOuter ? gOuter(user, code, p, q) : 0;
}

}  // namespace

EditingHostScope::EditingHostScope() : saved(HostCopySetup()) {
    // Set before the install, so the new callback can already forward.
    gOuter = saved.callback;
    DrawingHostSetup setup = saved;
    setup.callback = AnswerEditable;
    InstallDrawingHost(&setup);
}

EditingHostScope::~EditingHostScope() {
    InstallDrawingHost(&saved);
    gOuter = nullptr;
}
