#include "view/view_notifications_install.h"

#include "controls/strip_commands.h"
#include "view/view_edit_modes.h"
#include "view/view_shell_hooks.h"
#include "controls/frame_strips.h"
#include "docmodel/view_notifications.h"
#include "layout/fast_update.h"
#include "layout/field_text_position.h"
#include "layout/paint_snap.h"
#include "layout/printed_pages.h"
#include "view/revision_commands.h"
#include "view/view_device_contexts.h"
#include "view/view_refresh.h"
#include "ole/document_ole.h"
#include "pictures/picture_draw.h"
#include "view/clipboard_state.h"
#include "docstruct/frame_chain.h"
#include "view/header_footer_frame.h"
#include "docstruct/hyperlink_table.h"
#include "view/selection_formats.h"
#include "view/string_list_undo.h"
#include "view/view_cursor.h"
#include "view/view_modes.h"
#include "view/view_objects.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"

void InstallViewNotifications() {
    ViewNotifications& n = GetViewNotifications();
    n.firstView = FirstView;
    n.setViewCursorSimple = SetViewCursorSimple;
    n.resetViewCursor = ResetViewCursor;
    n.setCaretVisible = SetCaretVisible;
    n.requestViewUpdate = RequestViewUpdate;
    n.scrollCursorIntoView = ScrollCursorIntoView;
    n.cursorPage = GetCursorPage;
    n.objectAtCursor = GetObjectAtCursor;
    n.selectionCharFormat = GetSelectionCharFormat;
    n.selectionParagraphFormat = GetSelectionParagraphFormat;
    n.adjustSpacesAtJoin = AdjustSpacesAtJoin;
    n.askSwitchToNormalView = AskSwitchToNormalView;
    n.setViewMode = SetViewMode;
    n.buildDocumentKeyTable = [](Document* doc) { return CallViewShell(&ViewShellHooks::buildDocumentKeyTable, doc); };
    n.applyFrameChainUndo = ApplyFrameChainUndo;
    n.freeFrameChainUndo = FreeFrameChainUndo;
    n.applyHeaderFooterFramesUndo = ApplyHeaderFooterUndo;
    n.freeHeaderFooterUndoData = FreeHeaderFooterUndoData;
    n.applyStringListUndo = ApplyStringListUndo;
    n.applyDrawingAction = ApplyViewDrawingUndo;
    n.freeStringListUndo = FreeStringListUndo;
    n.reviewAllRevisions = [](View* view, uint32_t undoName, int accept) {
        return accept ? AcceptAllRevisions(view, undoName) : RejectAllRevisions(view, undoName);
    };
    n.fastUpdateEnabled = FastUpdateEnabled;
    n.fastInsertUpdate = FastInsertUpdate;
    n.fastDeleteUpdate = FastDeleteUpdate;
    n.invalidateParagraphLayout = InvalidateParagraphLayout;
    n.relayoutStoryItems = RelayoutStoryItems;
    n.buildParagraphRuns = BuildParagraphRuns;
    n.findRunAtOffset = FindRunAtOffset;
    n.anchorParagraphIndex = GetAnchorParagraphIndex;
    n.pageSection = GetPageSection;
    n.positionPageNumber = PositionPageNumber;
    n.layoutPageNumber = LayoutPageNumber;
    n.layoutPosition = GetLayoutPosition;
    n.totalPageCount = GetTotalPageCount;
    n.snapRectToDevice = SnapRectToDevice;
    n.broadcastStripCommand = BroadcastStripCommand;
    n.setItemTextOnStrips = SetItemTextOnStrips;
    n.clipboardState = GetClipboardState;
    n.copyHyperlinkToDocument = CopyHyperlinkToDocument;
    n.removeOleObject = RemoveDocumentOleObject;
    // Pictures drawn stretched at a low zoom skip what the clip hides.
    PictureDrawing().activeViewZoom = []() {
        View* view = GetActiveView();
        if (!view) return 0;
        const int zoom = view->zoom;
        ReleaseViewDC(view);
        return zoom;
    };
}
