// The least of the shell's services around closing a document window until
// the shell's own exist: the remembered maximised state of the last closed
// document window.
#pragma once

#include "shell/document_load.h"  // AddDocumentToRecentFiles, for its callers

struct Document;
struct View;

void SetLastDocumentWindowMaximised(bool maximised);
bool WasLastDocumentWindowMaximised();
