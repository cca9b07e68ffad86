// What the document model asks of the layers above it: the views (their
// cursors, carets and idle updates), the layout (lines laid out again, page
// numbers of positions), the tool strips, the clipboard and the OLE
// container. The model
// declares the table and calls through it; the view layer installs its
// entries at start-up and the tests install what they need. An entry left
// unset does nothing and answers 0 or null.
#pragma once
#include <windows.h>

#include <cstdint>

class DrawUndoAction;
struct CharFormat;
struct ClipboardState;
struct DeviceContext;
struct Document;
struct InlineObject;
struct OleObjectSite;
struct ParaFormat;
struct Paragraph;
struct Story;
struct TextPosition;
struct UndoRecord;
struct View;

struct ViewNotifications {
    // The views.
    View* (*firstView)();
    int (*setViewCursorSimple)(View* view, Story* story, const TextPosition* first, const TextPosition* second);
    void (*resetViewCursor)(View* view);
    void (*setCaretVisible)(View* view, int show);
    void (*requestViewUpdate)(View* view);
    int (*scrollCursorIntoView)(View* view, int which, int updateNow);
    int (*cursorPage)(View* view);
    InlineObject* (*objectAtCursor)(View* view);
    int (*selectionCharFormat)(View* view, CharFormat* out);
    void (*selectionParagraphFormat)(View* view, ParaFormat* out);
    void (*adjustSpacesAtJoin)(Document* doc, Paragraph* para, void* unused);
    // The document's style shortcuts changed: its key table is made anew.
    int (*buildDocumentKeyTable)(Document* doc);
    // Asks whether to switch the view to normal view and switches on yes:
    // an undo step that can't be seen in the view's mode needs it.
    bool (*askSwitchToNormalView)(View* view);
    // Switches the view's mode (0 normal, 1 page, 2, 3 outline).
    int (*setViewMode)(View* view, int mode);
    // Undo steps whose records the views keep.
    int (*applyFrameChainUndo)(View* view, UndoRecord* record, int state);
    void (*freeFrameChainUndo)(UndoRecord* record);
    int (*applyHeaderFooterFramesUndo)(View* view, UndoRecord* record, int state);
    void (*freeHeaderFooterUndoData)(UndoRecord* record);
    int (*applyStringListUndo)(View* view, UndoRecord* record, int state);
    // A drawing action undone through the view's selection of its layer;
    // the inverse action (one reference), or null.
    DrawUndoAction* (*applyDrawingAction)(View* view, int layer, DrawUndoAction* action);
    void (*freeStringListUndo)(UndoRecord* record);
    // Accepts (accept 1) or rejects every tracked change of the view's
    // document as one undo step named undoName; 1 when done.
    int (*reviewAllRevisions)(View* view, uint32_t undoName, int accept);
    // The layout.
    int (*fastUpdateEnabled)();
    void (*fastInsertUpdate)(View* view, Story* story, Paragraph* para, int offset);
    void (*fastDeleteUpdate)(View* view, Story* story, Paragraph* para, int offset);
    void (*invalidateParagraphLayout)(Document* doc, Story* story, Paragraph* para);
    int (*relayoutStoryItems)(Story* story, int n);
    int (*buildParagraphRuns)(Document* doc, Paragraph* para);
    int (*findRunAtOffset)(const Paragraph* para, int offset);
    int (*anchorParagraphIndex)(Document* doc, Story* story, Paragraph* para, InlineObject* object);
    int (*pageSection)(Document* doc, int pageIndex);
    // The page number of a place as a page reference shows it, and the one
    // a page field shows while the layout formats it.
    int (*positionPageNumber)(Document* doc, Story* story, Paragraph* para, int unitOffset);
    int (*layoutPageNumber)(const Document* doc);
    void (*layoutPosition)(const Document* doc, int* pageIndex, int* sectionIndex);
    int (*totalPageCount)(const Document* doc);
    void (*snapRectToDevice)(DeviceContext* dc, RECT* rect);
    // The tool strips, the clipboard and the document's hyperlinks.
    intptr_t (*broadcastStripCommand)(int command, int message, intptr_t value, intptr_t lParam);
    // Shows a text (an id or a string pointer) in the strips' item.
    intptr_t (*setItemTextOnStrips)(int item, intptr_t textOrId, int repaintNow);
    ClipboardState* (*clipboardState)();
    int (*copyHyperlinkToDocument)(Document* source, Document* target, int index);
    // The OLE container: an object's site goes with its inline object.
    void (*removeOleObject)(Document* doc, OleObjectSite* site);
};

// The table the view layer fills in.
ViewNotifications& GetViewNotifications();
