// The program's internal clipboard as far as copied table cells use it:
// what was copied, from which document, with the comments that travel with
// the cells. Rendering into the system clipboard's formats comes with the
// view's clipboard.
#pragma once
#include <windows.h>

#include <cstdint>

struct Comment;
struct Document;
struct InlineObject;
struct Table;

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
    wchar_t** authors;  // comment authors index into these names
    // Frees the comments, frames and author names (set by whoever filled
    // them); null when there are none.
    void (*releaseComments)(InternalClipboard* clipboard);
    UINT announcedFormat;  // the extra format offered with the private one
};

InternalClipboard* GetInternalClipboard();
// Frees what the clipboard holds and leaves it empty. The table goes back
// to its source document's heap, so a document releases the clipboard
// before it is freed (ReleaseClipboardOfDocument).
void ReleaseClipboardData();
void ReleaseClipboardOfDocument(const Document* doc);
// Offers the private format and `format` for delayed rendering. Until the
// rendering exists nothing is put on the system clipboard: the offer is
// only noted, so no other program is promised data it can't get.
void AnnounceClipboardFormats(HWND window, UINT format);
