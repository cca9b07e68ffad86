// Copying, cutting and deleting a text selection through the internal
// clipboard, and the pieces of text pasting that read what other programs
// put on the system clipboard.
#pragma once
#include <cstdint>

#include "docmodel/model_declarations.h"

constexpr int kClipCopy = 0;
constexpr int kClipCut = 1;
constexpr int kClipDelete = 2;

constexpr int kTextCopyFailed = 16321;
constexpr int kTextNothingCopied = 17001;

// The copy, cut and delete commands on the selection by cursor kind (text
// or cell range); the command's result.
int CopyOrCutSelection(View* view, int mode);

// A copy of the text from start to end as a detached chain in the story's
// document (start.paragraph receives it, null when nothing is left); the
// story is not changed. 1, or 0 without memory.
int ExtractRange(Story* story, TextPosition* start, TextPosition* end, int cut);
// Any revision mark in the chain's text or paragraph formats.
bool HoldsRevisionMarks(Document* doc, const Paragraph* chain);
// Mode kClipCopy, kClipCut or kClipDelete; 1 on success (an empty
// selection does nothing and succeeds).
int CopyOrCutTextSelection(View* view, int mode);

// The part of CF_HTML data ("HTML Format") that holds the copied page. The
// header's numbers come from another program: both are clamped into the
// data, a start behind the end takes the whole data. `wrapped` is 1 when
// the header named a fragment (the page then needs a head and a close).
struct HtmlFragment {
    uint32_t start;
    uint32_t end;
    int wrapped;
    int closed;
};
HtmlFragment FindHtmlFragment(const uint8_t* data, uint32_t size);

// A paragraph chain of clipboard text in doc: 16-bit units (`unicode`) or
// 8-bit text in the program's code page; a 0 unit or the end stops, CR
// with or without LF ends a paragraph, units 1 to 4 are dropped, a line
// longer than a paragraph holds goes on in a new one, an odd last byte of
// 16-bit text is dropped. Null without memory.
Paragraph* ChainFromTextBytes(Document* doc, const uint8_t* data, uint32_t size, int unicode);
