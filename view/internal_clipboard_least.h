// The view's internal clipboard as far as comments travel with it: the
// kind of content, the table of copied cells, the document the copies came
// from, and the copied comments with their frames and author names.
#pragma once
#include <cstdint>

struct Document;
struct Table;
struct Comment;
struct InlineObject;

constexpr int32_t kClipboardTableCells = 3;

struct InternalClipboard {
    int32_t contentKind;
    Table* table;  // content kind 3
    Document* source;
    int32_t commentCount;
    Comment* comments;  // anchors relative to the copied content
    InlineObject** frames;  // copies of the comments' frames, one per comment
    int32_t authorCount;
    wchar_t** authors;  // comment authors index into these names
};

// The program's one internal clipboard.
InternalClipboard* GetInternalClipboard();
// Frees the comment lists (they live in the source document's pools, so
// this runs before that document goes).
void ReleaseClipboardComments();
