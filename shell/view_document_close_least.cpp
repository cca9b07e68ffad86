/*
 * Keeps one flag for the whole process, false until first set.
 */
#include "shell/view_document_close_least.h"

namespace {
bool gLastMaximised = false;
}  // namespace

void SetLastDocumentWindowMaximised(bool maximised) { gLastMaximised = maximised; }
bool WasLastDocumentWindowMaximised() { return gLastMaximised; }
