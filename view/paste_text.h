// Pasting text: a paragraph chain spliced into a story at a position, the
// paste into a view from the internal clipboard, from another document's
// body or from a given chain, and the paste command that reads what other
// programs put on the system clipboard through the program's own readers.
#pragma once
#include <windows.h>

#include <cstdint>

#include "docmodel/model_declarations.h"

// Options of PasteIntoView.
constexpr int kPasteFirstParagraphOnly = 0x2;
constexpr int kPastePlainText = 0x4;

constexpr int kTextPasting = 16012;
constexpr int kUndoNamePaste = 16654;
constexpr int kUndoNameCut = 16653;

// Splits the paragraph at `position` and links the chain in between, the
// chain's first paragraph joined to the first half and its last to the
// second. On success position is the start and outEnd the end of the
// inserted text; the chain is freed on failure. 1 or 0.
int InsertParagraphChain(Story* story, TextPosition* position, TextPosition* outEnd, Paragraph* chain);

// Pastes, in this order of choice, the whole body of `source`, the given
// chain (the view's document owns it from now on) or the internal
// clipboard's chain, in place of the view's selection; withUndo records
// one undo step. 1 or 0 (nothing to paste, no undo step, no memory).
int PasteIntoView(View* view, Document* source, Paragraph* chain, int options, int withUndo);

// The clipboard's text as a chain in doc: format 0 takes Unicode text when
// there is some, else 8-bit text; CF_UNICODETEXT or CF_TEXT only that one.
// The clipboard must be open. Null when there is none or without memory.
Paragraph* ChainFromClipboardText(Document* doc, UINT format);

// Pastes "Rich Text Format" (read by the RTF reader) or "HTML Format" (the
// fragment, read by the HTML reader) from the system clipboard; 1 when the
// data could be read and pasted.
int PasteHtmlFromClipboard(View* view, UINT format);

// The paste command: the internal clipboard when this program owns the
// system clipboard, else RTF, else Unicode or 8-bit text. 1 or 0.
int PasteFromClipboard(View* view);
