#include "view/internal_clipboard_least.h"

#include "docstruct/table.h"

namespace {
InternalClipboard gClipboard{};
}  // namespace

InternalClipboard* GetInternalClipboard() { return &gClipboard; }

void ReleaseClipboardData() {
    if (gClipboard.releaseComments) gClipboard.releaseComments(&gClipboard);
    if (gClipboard.table) FreeTable(gClipboard.table);
    gClipboard = InternalClipboard{};
}

void ReleaseClipboardOfDocument(const Document* doc) {
    if (doc && gClipboard.source == doc) ReleaseClipboardData();
}

void AnnounceClipboardFormats(HWND, UINT format) { gClipboard.announcedFormat = format; }
