/*
 * Provides the table of function pointers through which the document model calls the layers above
 * it, and picks the table that suits the calling thread. The main thread gets the one shared
 * table, which starts with entries that do nothing much and is filled in by assigning through the
 * returned reference. Any other thread gets a private copy, in which the entries that would touch
 * views, strips or the clipboard are replaced.
 */
#include "docmodel/view_notifications.h"
#include "base/hook_registry.h"
#include "base/thread_roles.h"

#include "docmodel/draw_undo_action.h"

namespace {

// Until the view layer installs its entries, the model's calls do nothing.
ViewNotifications MakeQuietNotifications() {
    // The struct has no default values, so each slot has to be assigned below. A slot added to the
    // struct without an entry here would hold an indeterminate pointer until something is
    // installed.
    ViewNotifications n;
    n.firstView = []() -> View* { return nullptr; };
    n.setViewCursorSimple = [](View*, Story*, const TextPosition*, const TextPosition*) { return 0; };
    n.resetViewCursor = [](View*) {};
    n.setCaretVisible = [](View*, int) {};
    n.requestViewUpdate = [](View*) {};
    n.scrollCursorIntoView = [](View*, int, int) { return 0; };
    n.cursorPage = [](View*) { return 0; };
    n.objectAtCursor = [](View*) -> InlineObject* { return nullptr; };
    n.selectionCharFormat = [](View*, CharFormat*) { return 0; };
    n.selectionParagraphFormat = [](View*, ParaFormat*) {};
    n.adjustSpacesAtJoin = [](Document*, Paragraph*, void*) {};
    n.applyFrameChainUndo = [](View*, UndoRecord*, int) { return 0; };
    n.freeFrameChainUndo = [](UndoRecord*) {};
    n.applyHeaderFooterFramesUndo = [](View*, UndoRecord*, int) { return 0; };
    n.freeHeaderFooterUndoData = [](UndoRecord*) {};
    n.applyStringListUndo = [](View*, UndoRecord*, int) { return 0; };
    // Works without a view: the action is applied directly and its result handed back, so drawing
    // steps can be undone before any view exists.
    n.applyDrawingAction = [](View*, int, DrawUndoAction* action) { return action ? action->Apply() : nullptr; };
    n.freeStringListUndo = [](UndoRecord*) {};
    n.askSwitchToNormalView = [](View*) { return false; };
    n.setViewMode = [](View*, int) { return 0; };
    n.buildDocumentKeyTable = [](Document*) { return 0; };
    n.reviewAllRevisions = [](View*, uint32_t, int) { return 0; };
    n.fastUpdateEnabled = []() { return 0; };
    n.fastInsertUpdate = [](View*, Story*, Paragraph*, int) {};
    n.fastDeleteUpdate = [](View*, Story*, Paragraph*, int) {};
    n.invalidateParagraphLayout = [](Document*, Story*, Paragraph*) {};
    n.relayoutStoryItems = [](Story*, int) { return 0; };
    n.buildParagraphRuns = [](Document*, Paragraph*) { return 0; };
    n.findRunAtOffset = [](const Paragraph*, int) { return 0; };
    // No index known. DropBookmarksFrom reads the -1 as 0xFFFFFFFF and so drops a bookmark
    // registered with it.
    n.anchorParagraphIndex = [](Document*, Story*, Paragraph*, InlineObject*) { return -1; };
    n.pageSection = [](Document*, int) { return 0; };
    n.positionPageNumber = [](Document*, Story*, Paragraph*, int) { return 0; };
    // Page numbers count from 1, unlike the zero-based page index in the next entry.
    n.layoutPageNumber = [](const Document*) { return 1; };
    n.layoutPosition = [](const Document*, int* pageIndex, int* sectionIndex) {
        // Callers may pass null for the value they don't need.
        if (pageIndex) *pageIndex = 0;
        if (sectionIndex) *sectionIndex = 0;
    };
    n.totalPageCount = [](const Document*) { return 0; };
    n.snapRectToDevice = [](DeviceContext*, RECT*) {};
    n.broadcastStripCommand = [](int, int, intptr_t, intptr_t) -> intptr_t { return 0; };
    n.setItemTextOnStrips = [](int, intptr_t, int) -> intptr_t { return 0; };
    n.clipboardState = []() -> ClipboardState* { return nullptr; };
    n.copyHyperlinkToDocument = [](Document*, Document*, int) { return 0; };
    n.removeOleObject = [](Document*, OleObjectSite*) {};
    return n;
}

ViewNotifications gNotifications = MakeQuietNotifications();

// A document read beside the main thread has no views and reaches no
// window: its calls find no views, leave the strips alone, and what would
// reach the program's shared state marks the read to be done again on the
// main thread. The layout's entries work on its own document as they are.
ViewNotifications MakeOffMainThreadNotifications(const ViewNotifications& installed) {
    // Starts from what is installed, so entries not named below, the layout's among them, stay in
    // force.
    ViewNotifications n = installed;
    n.firstView = []() -> View* { return nullptr; };
    n.requestViewUpdate = [](View*) {};
    n.setItemTextOnStrips = [](int, intptr_t, int) -> intptr_t { return 0; };
    n.broadcastStripCommand = [](int, int, intptr_t, intptr_t) -> intptr_t { return 0; };
    n.askSwitchToNormalView = [](View*) { return false; };
    n.buildDocumentKeyTable = [](Document*) {
        NoteMainThreadNeeded("a key table");
        return 0;
    };
    n.clipboardState = []() -> ClipboardState* {
        NoteMainThreadNeeded("the clipboard");
        return nullptr;
    };
    return n;
}

}  // namespace

ViewNotifications& GetViewNotifications() {
    // The table itself, not a copy, so an entry assigned through the reference holds for later
    // calls.
    if (!IsOffMainThread()) return gNotifications;
    // Made once for each thread, at its first call. Entries installed after that don't reach the
    // thread, so the shared table has to be complete before such a thread starts using it.
    thread_local ViewNotifications own = MakeOffMainThreadNotifications(gNotifications);
    return own;
}

// The program fills every slot at start-up (the wiring check looks).
QLV_HOOK_TABLE("ViewNotifications", GetViewNotifications())
