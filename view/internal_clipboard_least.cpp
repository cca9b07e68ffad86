#include "view/internal_clipboard_least.h"

#include "base/memory.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"

namespace {
InternalClipboard gClipboard;
}  // namespace

InternalClipboard* GetInternalClipboard() { return &gClipboard; }

void ReleaseClipboardComments() {
    InternalClipboard& c = gClipboard;
    FreeCommentTable(c.comments, c.commentCount);
    for (int i = 0; c.frames && i < c.commentCount; ++i) FreeInlineObject(c.source, c.frames[i]);
    PoolFree(c.frames);
    for (int i = 0; c.authors && i < c.authorCount; ++i) PoolFree(c.authors[i]);
    PoolFree(c.authors);
    c.comments = nullptr;
    c.frames = nullptr;
    c.authors = nullptr;
    c.commentCount = c.authorCount = 0;
}

void ReleaseClipboardData() {
    ReleaseClipboardComments();
    if (gClipboard.table) FreeTable(gClipboard.table);
    gClipboard = InternalClipboard{};
}

void ReleaseClipboardOfDocument(const Document* doc) {
    if (doc && gClipboard.source == doc) ReleaseClipboardData();
}

void AnnounceClipboardFormats(HWND, UINT format) { gClipboard.announcedFormat = format; }
