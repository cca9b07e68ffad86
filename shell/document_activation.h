// What follows a document window's activation (the document's menu and
// key table on the frame, the frame's own menu after the last one), the
// document's key table with its style shortcuts and the return to the
// normal view with its window title. The view's two edit modes are in
// view/view_edit_modes.h.
#pragma once
#include <windows.h>

#include "view/view_edit_modes.h"

struct Document;
struct View;
struct KeyTable;

void ActivateDocumentMenus(Document* doc, View* view, bool deactivating);
// The same for the view of a document window.
void ActivateDocumentWindowMenus(HWND child);
bool AreAllDocumentWindowsIconic();
// The application's key table plus the document's style shortcuts; 1, or 0
// with the old table left in place.
int BuildDocumentKeyTable(Document* doc);
// Back to the normal view, its window title and text editing.
void ReturnToTextView(View* view);
