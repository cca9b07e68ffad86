// What the program's internal clipboard holds: the kind of content, the
// content itself and the document whose heaps and tables it uses, and the
// comments that travel with it.
#pragma once
#include <cstdint>

struct Comment;
struct Document;
struct InlineObject;
struct Paragraph;
struct Table;

// Kinds of content.
constexpr int32_t kClipboardEmpty = 0;
constexpr int32_t kClipboardParagraphs = 1;
constexpr int32_t kClipboardObject = 2;
constexpr int32_t kClipboardTableCells = 3;
constexpr int32_t kClipboardDrawingPage = 5;

struct ClipboardState {
    int32_t kind;
    void* data;              // the chain's first paragraph, the object, the table or the page
    Document* document;      // whose heaps and format tables the data uses
    int32_t ownsDocument;    // 1: a private copy freed with the data
    int32_t commentCount;
    Comment* comments;       // anchors relative to the copied content
    InlineObject** commentFrames;  // copies of the comments' frames, one per comment
    int32_t authorCount;
    wchar_t** authorNames;   // comment authors index into these names
};

inline Table* ClipboardTable(const ClipboardState* c) {
    return c->kind == kClipboardTableCells ? static_cast<Table*>(c->data) : nullptr;
}
inline Paragraph* ClipboardChain(const ClipboardState* c) {
    return c->kind == kClipboardParagraphs ? static_cast<Paragraph*>(c->data) : nullptr;
}
