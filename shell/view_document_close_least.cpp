#include "shell/view_document_close_least.h"

namespace {
bool gLastMaximised = false;
}  // namespace

int AddDocumentToRecentFiles(Document*, View*, int) { return 1; }
void SetLastDocumentWindowMaximised(bool maximised) { gLastMaximised = maximised; }
bool WasLastDocumentWindowMaximised() { return gLastMaximised; }
