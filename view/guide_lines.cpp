/*
 * Carries one guide line drag from press to release and writes the outcome into the guide lists of
 * the page's header and footer set. The drag lives in gDrag: BeginGuideDrag fills it,
 * TrackGuideDrag moves it, and EndGuideDrag takes it out and hands it to SetGuidePosition, which
 * records the undo step and changes the list. The feedback line is drawn by inversion, so it has
 * to be drawn once before the page or position changes and once after.
 */
#include "view/guide_lines.h"

#include "layout/background_layout.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/int_math.h"
#include "base/memory.h"
#include "controls/frame_strips.h"
#include "docmodel/document.h"
#include "dialogs/docmodel/header_footer_dialog.h"
#include "docmodel/section.h"
#include "docmodel/undo_kinds.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "layout/paint_layers.h"
#include "layout/paint_pages.h"
#include "view/view_device_contexts.h"
#include "docmodel/document_heaps.h"
#include "docstruct/header_footer_sets.h"
#include "services/language_file.h"
#include "view/ruler_horizontal.h"
#include "view/view_cursor.h"

namespace {

GuideDrag gDrag = {};
BrushObject* gGuideBrush = nullptr;

// Pixels of the view to document units (the view's zoom).
int32_t PixelsToUnits(const View* view, int pixels) {
    // Zoom is used as document units per inch of screen: 4 pixels at zoom 1200 with 96 pixels an
    // inch give 50 units. A null view or a zoom of 0 falls back to 1200.
    const int32_t zoom = view && view->zoom > 0 ? view->zoom : 1200;
    return MulDivRound(pixels, zoom, RulerPixelsPerInch());
}

// Reads gDrag, so it has to run after the drag is updated. An index below 0 gets the text for a
// new guide, any other the text for an existing one.
void ShowGuideStatus(View* view, int offPage) {
    wchar_t text[81] = L"";
    if (gDrag.mode == 0) {
        GetLanguageString(TEXT_ID(16964), text, 81);
    } else if (offPage) {
        GetLanguageString(TEXT_ID(16963), text, 81);
    } else {
        wchar_t format[81] = L"";
        GetLanguageString(gDrag.index < 0 ? TEXT_ID(16962) : TEXT_ID(16961), format, 81);
        // The position in inches or centimetres, with two decimals.
        const bool cm = RulerUsesCentimetres();
        // Positions count 1200 to the inch: 1800 gives 150 and reads 1.50 inches, or 381 and reads
        // 3.81 cm.
        const int32_t hundredths = MulDivRound(gDrag.position, cm ? 254 : 100, 1200);
        wchar_t value[32];
        swprintf(value, 32, L"%d.%02d %ls", hundredths / 100, hundredths % 100, cm ? L"cm" : L"\"");
        const wchar_t* mark = wcsstr(format, L"%s");
        // The %s is replaced by hand, so the language text itself is never run as a format.
        if (mark) {
            std::wstring_view before(format, size_t(mark - format));
            swprintf(text, 81, L"%.*ls%ls%ls", int(before.size()), before.data(), value, mark + 2);
        } else {
            swprintf(text, 81, L"%ls", format);
        }
    }
    (void)view;
    SetItemTextOnStrips(1, intptr_t(text), 0);
}

}  // namespace

// Horizontal guides are kept in headerTabs and measured down the page height, vertical ones in
// footerTabs and measured across the width. An index outside the list counts as a new guide.
int SetGuidePosition(Document* doc, int page, int horizontal, int index, int position, int minDistance) {
    if (!doc || page < 0 || page >= doc->pageCount) return 0;
    const int sectionIndex = doc->pages[page].section;
    if (sectionIndex < 0 || sectionIndex >= doc->sections.count) return 0;
    const Section& section = doc->sections.items[sectionIndex];
    HeaderFooterSet* set = GetPageHeaderFooterSet(doc, page, kSetCreate);
    if (!set) return 0;
    // The set lies in the section's frameSets, so the pointer difference is its index. frameSets
    // is read after the call above because kSetCreate may make the sets.
    const int slot = int(set - section.frameSets);
    int16_t*& list = horizontal ? set->headerTabs : set->footerTabs;
    const int extent = horizontal ? section.pageHeight : section.pageWidth;
    const bool onPage = position >= 0 && position <= extent;
    const bool known = index >= 0 && index < CountedListLength(list);
    // A tiny shift counts as no move: with minDistance 50, a guide at 600 dropped at 640 stays,
    // but at 650 it moves.
    if (known && onPage && std::abs(list[1 + index] - position) < minDistance) return 0;
    // A new guide that ends off the page was never there: nothing to undo.
    if (!known && !onPage) return 0;
    if (!RecordHeaderFooterTextUndo(doc, sectionIndex, slot, horizontal ? 1 : 0, TEXT_ID(16675))) return 0;
    int16_t* changed = list;
    if (onPage) {
        changed = known ? MovePositionInList(list, index, position) : AddPositionToList(doc, list, position);
        if (!changed) return 0;
    } else {
        RemovePositionAt(list, index);
    }
    // list refers to the pointer inside the set, so this store keeps the set right when the list
    // functions return a different block.
    list = changed;
    InvalidateDocumentViews(doc, nullptr, 0);
    SetDocumentModified(doc);
    return 1;
}

const GuideDrag& CurrentGuideDrag() { return gDrag; }
// Has to follow BeginGuideDrag, which clears the whole drag and this flag with it.
void AllowGuidePageChange() { gDrag.pageMayChange = 1; }

// Toggles the line: a second call with the same page and position wipes the first. At position -1
// nothing is drawn, which keeps the pairs even while the pointer is off the page.
void DrawGuideDragLine(View* view) {
    if (!view || gDrag.mode == 0 || gDrag.position < 0 || !view->document || gDrag.page < 0 ||
        gDrag.page >= view->document->pageCount)
        return;
    DeviceContext* dc = AcquireViewDC(view);
    if (!dc) return;
    if (MapDCToViewPage(view, gDrag.page, dc)) {
        const Section& section = view->document->sections.items[view->document->pages[gDrag.page].section];
        if (!gGuideBrush) gGuideBrush = CreateBrushFromRecord(BrushSpec{kBrushSolid, RGB(0, 127, 127), 0, 0});
        RECT r;
        if (gDrag.mode == kGuideDragHorizontal) {
            // One device pixel is turned into page units, so the line stays one pixel thick at any
            // zoom.
            r = {0, gDrag.position, section.pageWidth, gDrag.position + DeviceToLogicalHeight(dc, 1)};
        } else {
            r = {gDrag.position, 0, gDrag.position + DeviceToLogicalWidth(dc, 1), section.pageHeight};
        }
        SetDCRasterOp(dc, 3);
        FillLogicalRect(dc, &r, gGuideBrush);
        SetDCRasterOp(dc, 0);
        gDrag.lineShown = !gDrag.lineShown;
    }
    ReleaseViewDC(view);
}

void BeginGuideDrag(View* view, const GuideHit& hit, int horizontal) {
    gDrag = GuideDrag{};
    gDrag.view = view;
    gDrag.mode = horizontal ? kGuideDragHorizontal : kGuideDragVertical;
    gDrag.page = hit.page;
    gDrag.index = hit.index;
    gDrag.position = horizontal ? hit.y : hit.x;
    DrawGuideDragLine(view);
}

void TrackGuideDrag(View* view, const GuideHit& hit, int onPage, int keyFlags, int active) {
    if (!active || gDrag.mode == 0) {
        if (gDrag.mode == 0) ShowGuideStatus(view, 0);
        return;
    }
    DrawGuideDragLine(view);  // off
    // Without the flag the guide stays bound to its page, and the pointer over another page counts
    // as off.
    if (onPage && hit.page >= 0 && gDrag.pageMayChange) gDrag.page = hit.page;
    const bool off = !onPage || hit.page < 0 || hit.page != gDrag.page;
    if (off) {
        gDrag.position = -1;
    } else {
        const bool horizontal = gDrag.mode == kGuideDragHorizontal;
        int32_t p = horizontal ? hit.y : hit.x;
        // A horizontal guide moves up and down, so it takes the vertical grid spacing; 0 means no
        // snapping.
        const uint32_t grid = view && view->document ? (horizontal ? view->document->gridVertical : view->document->gridHorizontal) : 0;
        if ((keyFlags & kGuideKeySnap) && grid) p = SnapToGrid(p, grid);
        gDrag.position = p;
    }
    // Ctrl leaves the old guide in place and makes a new one. The index is lost here, so letting
    // go of Ctrl later in the drag does not turn it back into a move.
    if (keyFlags & kGuideKeyCtrl) gDrag.index = -1;
    DrawGuideDragLine(view);  // on again
    ShowGuideStatus(view, off);
}

int EndGuideDrag(View* view, const GuideHit& hit, int keyFlags) {
    (void)hit;
    if (gDrag.mode == 0) return 0;
    DrawGuideDragLine(view);
    const GuideDrag drag = gDrag;
    // Cleared before the document changes, so code that runs during the edit finds no drag going
    // on.
    gDrag = GuideDrag{};
    if (!view || !view->document) return 0;
    const int tolerance = view->document->snapTolerance ? view->document->snapTolerance : 8;
    const int minimum = PixelsToUnits(view, tolerance / 2);
    const int index = (keyFlags & kGuideKeyCtrl) ? -1 : drag.index;
    // The position comes from the last tracking call, not from hit. At -1 an existing guide is
    // removed, and a new one comes to nothing.
    return SetGuidePosition(view->document, drag.page, drag.mode == kGuideDragHorizontal, index, drag.position, minimum);
}

// Finds the section and set behind the page and returns the dialog's answer, or 0 when the page or
// its section is out of range.
int RunPageHeaderFooterDialog(Document* doc, int page, int32_t guide, int32_t horizontal) {
    if (!doc || page < 0 || page >= doc->pageCount) return 0;
    const int section = doc->pages[page].section;
    if (section < 0 || section >= doc->sections.count) return 0;
    // Odd page indices of a section with facing pages have the second set.
    const int set = (doc->sections.items[section].flags & kSectionFacingPages) && (page & 1) ? 1 : 0;
    const int done = RunHeaderFooterDialog(doc, section, set, guide, horizontal);
    // The pages show the new guides and grid at once.
    if (done) RepaintDocumentViews(doc, kChangeRelayoutAll);
    return done;
}
