// The program's internal clipboard as far as copied table cells and the
// comments that travel with copies use it: the kind of content, the table
// of copied cells, the document the copies came from, and the copied
// comments with their frames and author names. Rendering into the system
// clipboard's formats comes with the view's clipboard.
#pragma once
#include <windows.h>

#include <cstdint>

struct Document;
struct Table;
struct Comment;
struct InlineObject;

// Content kinds.
constexpr int32_t kClipboardEmpty = 0;
constexpr int32_t kClipboardTableCells = 3;

struct InternalClipboard {
    int32_t contentKind;
    Table* table;      // content kind 3: a detached table in the source document's heap
    Document* source;  // owns the table and the copies below
    int32_t commentCount;
    Comment* comments;      // anchors relative to the copied content
    InlineObject** frames;  // copies of the comments' frames, one per comment
    int32_t authorCount;
    wchar_t** authors;      // comment authors index into these names
    UINT announcedFormat;   // the extra format offered with the private one
};

// The program's one internal clipboard.
InternalClipboard* GetInternalClipboard();
// Frees the comment lists (they live in the source document's pools, so
// this runs before that document goes).
void ReleaseClipboardComments();
// Frees comment copies made for the clipboard that it did not take.
void FreeCommentCopies(Document* source, Comment* comments, int count, InlineObject** frames, wchar_t** authors,
                       int authorCount);
// Frees everything the clipboard holds and leaves it empty. The table too
// lives in its source document's heap, so a document releases the
// clipboard before it is freed (ReleaseClipboardOfDocument).
void ReleaseClipboardData();
void ReleaseClipboardOfDocument(const Document* doc);
// Offers the private format and `format` for delayed rendering. Until the
// rendering exists nothing is put on the system clipboard: the offer is
// only noted, so no other program is promised data it can't get.
void AnnounceClipboardFormats(HWND window, UINT format);
