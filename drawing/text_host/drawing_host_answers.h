// The host's answer to each request of the drawing module, one handler per
// request code (the codes are listed in the module's host interface,
// drawing/host/drawing_host.h). Every handler takes the context the request
// came with and the request's two words; AnswerDrawingHostRequest picks the
// handler by the code and by the view's rules.
#pragma once
#include <cstdint>

struct DrawContext;

namespace host_answer {

using Handler = intptr_t (*)(DrawContext* context, intptr_t p, intptr_t q);

// Answered alike in every view.
intptr_t HostGetMeasuringDC(DrawContext* c, intptr_t p, intptr_t q);            // 23
intptr_t HostGetViewWindow(DrawContext* c, intptr_t p, intptr_t q);             // 24
intptr_t HostIsViewActive(DrawContext* c, intptr_t p, intptr_t q);              // 26
intptr_t HostCreateItem(DrawContext* c, intptr_t p, intptr_t q);                // 36
intptr_t HostReleaseItem(DrawContext* c, intptr_t p, intptr_t q);               // 37
intptr_t HostDrawItem(DrawContext* c, intptr_t p, intptr_t q);                  // 38
intptr_t HostDuplicateItem(DrawContext* c, intptr_t p, intptr_t q);             // 39
intptr_t HostLoadItemData(DrawContext* c, intptr_t p, intptr_t q);              // 65
intptr_t HostSaveItemData(DrawContext* c, intptr_t p, intptr_t q);              // 66
intptr_t HostEditHyperlink(DrawContext* c, intptr_t p, intptr_t q);             // 68
intptr_t HostGetDocumentPath(DrawContext* c, intptr_t p, intptr_t q);           // 69
intptr_t HostSetSkipMissingPictures(DrawContext* c, intptr_t p, intptr_t q);    // 96
intptr_t HostGetSkipMissingPictures(DrawContext* c, intptr_t p, intptr_t q);    // 97
intptr_t HostShowPicturePlaceholders(DrawContext* c, intptr_t p, intptr_t q);   // 98
intptr_t HostIsObjectMode(DrawContext* c, intptr_t p, intptr_t q);              // 99
intptr_t HostMakeRect(DrawContext* c, intptr_t p, intptr_t q);                  // 104
intptr_t HostCollectPaintedRect(DrawContext* c, intptr_t p, intptr_t q);        // 108
intptr_t HostWholeFrameHits(DrawContext* c, intptr_t p, intptr_t q);            // 109
intptr_t HostShadeFormFields(DrawContext* c, intptr_t p, intptr_t q);           // 110
intptr_t HostKeepLineEndSpaces(DrawContext* c, intptr_t p, intptr_t q);         // 111

// The page rules.
intptr_t HostInvalidateRect(DrawContext* c, intptr_t p, intptr_t q);            // 1
intptr_t HostObjectLayoutChanged(DrawContext* c, intptr_t p, intptr_t q);       // 2
intptr_t HostDrawLayer(DrawContext* c, intptr_t p, intptr_t q);                 // 3
intptr_t HostSnapPoints(DrawContext* c, intptr_t p, intptr_t q);                // 4
intptr_t HostGetObjectRect(DrawContext* c, intptr_t p, intptr_t q);             // 6
intptr_t HostSetObjectRect(DrawContext* c, intptr_t p, intptr_t q);             // 7
intptr_t HostDeviceToLogical(DrawContext* c, intptr_t p, intptr_t q);           // 8
intptr_t HostDeviceToLogicalDistances(DrawContext* c, intptr_t p, intptr_t q);  // 9
intptr_t HostLogicalToDevice(DrawContext* c, intptr_t p, intptr_t q);           // 10
intptr_t HostLogicalToDeviceDistances(DrawContext* c, intptr_t p, intptr_t q);  // 11
intptr_t HostSetAnchorData(DrawContext* c, intptr_t p, intptr_t q);             // 12
intptr_t HostGetAnchorData(DrawContext* c, intptr_t p, intptr_t q);             // 13
intptr_t HostPointToPagePosition(DrawContext* c, intptr_t p, intptr_t q);       // 14
intptr_t HostSetObjectRectLoose(DrawContext* c, intptr_t p, intptr_t q);        // 15
intptr_t HostGetWrapKind(DrawContext* c, intptr_t p, intptr_t q);               // 16
intptr_t HostSetWrapKind(DrawContext* c, intptr_t p, intptr_t q);               // 17
intptr_t HostIsInFrontOfText(DrawContext* c, intptr_t p, intptr_t q);           // 18
intptr_t HostSetInFrontOfText(DrawContext* c, intptr_t p, intptr_t q);          // 19
intptr_t HostInitAnchor(DrawContext* c, intptr_t p, intptr_t q);                // 20
intptr_t HostGetObjectSize(DrawContext* c, intptr_t p, intptr_t q);             // 21
intptr_t HostSetObjectSize(DrawContext* c, intptr_t p, intptr_t q);             // 22
intptr_t HostIsReadOnly(DrawContext* c, intptr_t p, intptr_t q);                // 25
intptr_t HostGetObjectArea(DrawContext* c, intptr_t p, intptr_t q);             // 27
intptr_t HostFindLayerAtScreenPoint(DrawContext* c, intptr_t p, intptr_t q);    // 28
intptr_t HostToLayerPoint(DrawContext* c, intptr_t p, intptr_t q);              // 29
intptr_t HostGetDefaultPosition(DrawContext* c, intptr_t p, intptr_t q);        // 30
intptr_t HostFindSelectionOfContainer(DrawContext* c, intptr_t p, intptr_t q);  // 31
intptr_t HostIsObjectOnPaintedPage(DrawContext* c, intptr_t p, intptr_t q);     // 32
intptr_t HostAnswerYes(DrawContext* c, intptr_t p, intptr_t q);                 // 33
intptr_t HostRefreshViewState(DrawContext* c, intptr_t p, intptr_t q);          // 34
intptr_t HostRecordUndo(DrawContext* c, intptr_t p, intptr_t q);                // 35
intptr_t HostEditItemText(DrawContext* c, intptr_t p, intptr_t q);              // 40
intptr_t HostSetItemPosition(DrawContext* c, intptr_t p, intptr_t q);           // 44
intptr_t HostSetItemProperties(DrawContext* c, intptr_t p, intptr_t q);         // 45
intptr_t HostGetItemRect(DrawContext* c, intptr_t p, intptr_t q);               // 46
intptr_t HostObjectsChanged(DrawContext* c, intptr_t p, intptr_t q);            // 47
intptr_t HostBeginBatch(DrawContext* c, intptr_t p, intptr_t q);                // 48
intptr_t HostEndBatch(DrawContext* c, intptr_t p, intptr_t q);                  // 49
intptr_t HostBeginUndoGroup(DrawContext* c, intptr_t p, intptr_t q);            // 50
intptr_t HostUnchainItem(DrawContext* c, intptr_t p, intptr_t q);               // 51
intptr_t HostEndUndoGroup(DrawContext* c, intptr_t p, intptr_t q);              // 52
intptr_t HostHasLinkedItem(DrawContext* c, intptr_t p, intptr_t q);             // 53
intptr_t HostGetNextLinkedItem(DrawContext* c, intptr_t p, intptr_t q);         // 54
intptr_t HostGetPreviousLinkedItem(DrawContext* c, intptr_t p, intptr_t q);     // 55
intptr_t HostSetItemId(DrawContext* c, intptr_t p, intptr_t q);                 // 56
intptr_t HostGetItemId(DrawContext* c, intptr_t p, intptr_t q);                 // 57
intptr_t HostLinkItems(DrawContext* c, intptr_t p, intptr_t q);                 // 58
intptr_t HostUnlinkItem(DrawContext* c, intptr_t p, intptr_t q);                // 59
intptr_t HostUnlinkItemWithUndo(DrawContext* c, intptr_t p, intptr_t q);        // 60
intptr_t HostGetItemExtent(DrawContext* c, intptr_t p, intptr_t q);             // 62
intptr_t HostGetPageSize(DrawContext* c, intptr_t p, intptr_t q);               // 63
intptr_t HostGetTextAreaSize(DrawContext* c, intptr_t p, intptr_t q);           // 64
intptr_t HostReleaseClipboard(DrawContext* c, intptr_t p, intptr_t q);          // 67
intptr_t HostViewHasWindow(DrawContext* c, intptr_t p, intptr_t q);             // 70
intptr_t HostDrawFeedback(DrawContext* c, intptr_t p, intptr_t q);              // 71
intptr_t HostPlaceNewObject(DrawContext* c, intptr_t p, intptr_t q);            // 72
intptr_t HostKeepInsideMargins(DrawContext* c, intptr_t p, intptr_t q);         // 73
intptr_t HostMakeObjectName(DrawContext* c, intptr_t p, intptr_t q);            // 75
intptr_t HostBeginObjectNames(DrawContext* c, intptr_t p, intptr_t q);          // 112
intptr_t HostEndObjectNames(DrawContext* c, intptr_t p, intptr_t q);            // 113
intptr_t HostValidateObjectName(DrawContext* c, intptr_t p, intptr_t q);        // 76
intptr_t HostGetObjectDeviceRect(DrawContext* c, intptr_t p, intptr_t q);       // 93
intptr_t HostChooseFromList(DrawContext* c, intptr_t p, intptr_t q);            // 94
intptr_t HostFormControlChanged(DrawContext* c, intptr_t p, intptr_t q);        // 95
intptr_t HostShowHiddenObjects(DrawContext* c, intptr_t p, intptr_t q);         // 106
intptr_t HostPrintHiddenObjects(DrawContext* c, intptr_t p, intptr_t q);        // 107

// The rules of a view that edits an inline drawing, where they differ.
intptr_t InlineInvalidateRect(DrawContext* c, intptr_t p, intptr_t q);          // 1
intptr_t InlineGetObjectRect(DrawContext* c, intptr_t p, intptr_t q);           // 6
intptr_t InlineSetObjectRect(DrawContext* c, intptr_t p, intptr_t q);           // 7
intptr_t InlineGetObjectArea(DrawContext* c, intptr_t p, intptr_t q);           // 27
intptr_t InlineGetPageSize(DrawContext* c, intptr_t p, intptr_t q);             // 63, 64
intptr_t InlineValidateObjectName(DrawContext* c, intptr_t p, intptr_t q);      // 76

}  // namespace host_answer
