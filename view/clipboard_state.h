// The program's internal clipboard and the system clipboard formats it is
// offered in. Copying only announces the formats on the frame window; the
// data is made when another program asks for one (WM_RENDERFORMAT) and for
// all of them when the program closes, so that the clipboard outlives it.
#pragma once
#include <windows.h>

#include <cstdint>

#include "docmodel/clipboard_record.h"

struct Document;
struct DrawingPage;

// Texts.
constexpr int kTextCopying = 16011;
constexpr int kTextCutting = 16010;
constexpr int kTextClipboardTooBig = 18054;

// CF_TEXT data above this many bytes is kept at exit only when the user
// says so.
constexpr uint32_t kLargeClipboardText = 150000;

// The program's one internal clipboard.
ClipboardState* GetClipboardState();

// The program's formats, registered once at start-up in this order.
void RegisterClipboardFormats();
UINT ProgramClipboardFormat();  // QLVDOC: the internal clipboard holds data
UINT RtfClipboardFormat();
UINT HtmlClipboardFormat();
UINT OleClipboardFormat();

// The drawing objects anchored in the copied text, held beside its
// paragraph chain in the clipboard's document (their anchors count the
// chain's paragraphs from 0): the clipboard takes the page, which goes with
// the chain; a copy of other content drops it.
void SetClipboardAnchoredDrawings(DrawingPage* page);
// Frees the comment lists (they live in the clipboard document's pools).
void ReleaseClipboardComments();
// Frees comment copies made for the clipboard that it did not take.
void FreeCommentCopies(Document* source, Comment* comments, int count, InlineObject** frames, wchar_t** authors,
                       int authorCount);
// Empties the clipboard and frees what it held.
void ReleaseClipboardData();
// Run before `doc` is freed: when it is the clipboard's document the held
// data moves into a private document, so a later paste still has it.
void ReleaseClipboardOfDocument(const Document* doc);
int DetachClipboardFromDocument();
// A new document without a window holding copies of the source's format
// tables (fonts, formats, styles, sections, links, page formats, tabs,
// numbering, borders, object formats, colours, attribute sets, list
// styles), so that data copied from the source keeps its indices; null
// when a copy fails.
Document* NewDocumentWithFormatsOf(const Document* source);

// Opens the clipboard on the frame window (or `window` without one),
// empties it and announces QLVDOC, then `format`; CF_TEXT brings the text
// formats this program can render. 1, or 0 when the clipboard is busy.
int AnnounceClipboardFormats(HWND window, UINT format);
// Announces QLVDOC beside what the clipboard holds (the drawing module's
// own formats), without emptying it; 1, or 0 when the clipboard is busy.
int AnnounceProgramFormat(HWND window);
// Renders `format`, or every format for 0; with openClipboard the
// clipboard is opened on the frame window first (the close of the main
// window). Called by the frame window on WM_RENDERFORMAT.
void RenderClipboardFormats(UINT format, int openClipboard);
// Renders one format of the copied text (CF_TEXT, CF_UNICODETEXT, "Rich
// Text Format" or "HTML Format") onto the open clipboard; 1 when placed.
int RenderClipboardText(UINT format);
// The frame window's clipboard messages (WM_RENDERFORMAT,
// WM_RENDERALLFORMATS); true when the message was one of them.
bool HandleFrameClipboardMessage(UINT message, WPARAM wParam);
// 1 when the format is on the clipboard and the frame window owns it.
int OwnsClipboardFormat(UINT format);
