// The least of the shell's services around closing a document window until
// the shell's own exist: the recent-file entry and the remembered
// maximised state of the last closed document window.
#pragma once

struct Document;
struct View;

// 1; the recent-file list keeps nothing yet.
int AddDocumentToRecentFiles(Document* doc, View* view, int always);
void SetLastDocumentWindowMaximised(bool maximised);
bool WasLastDocumentWindowMaximised();
