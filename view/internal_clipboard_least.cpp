/*
 * Keeps the single internal clipboard record and frees what it points to. The copied comments with
 * their frames and author names go first, then the table, then the record is reset. A document
 * that goes away triggers this only when it is the recorded source.
 */
#include "view/internal_clipboard_least.h"

#include "base/memory.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"

namespace {
InternalClipboard gClipboard;
}  // namespace

InternalClipboard* GetInternalClipboard() { return &gClipboard; }

void FreeCommentCopies(Document* source, Comment* comments, int count, InlineObject** frames, wchar_t** authors,
                       int authorCount) {
    FreeCommentTable(comments, count);
    for (int i = 0; frames && i < count; ++i) FreeInlineObject(source, frames[i]);
    PoolFree(frames);
    for (int i = 0; authors && i < authorCount; ++i) PoolFree(authors[i]);
    PoolFree(authors);
}

void ReleaseClipboardComments() {
    InternalClipboard& c = gClipboard;
    FreeCommentCopies(c.source, c.comments, c.commentCount, c.frames, c.authors, c.authorCount);
    // Pointers and counts are cleared together, so a second release finds no frames or authors to
    // free. The table and the source stay set.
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
