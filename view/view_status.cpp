/*
 * Brings the strips and the position items into step with the active view. UpdateStatusLine
 * refreshes the strips first and then forces UpdatePositionStatus, which works out page, line,
 * column, paragraph group, section and cell from the cursor, or from the anchor of a table whose
 * cells are selected. The texts go out only when forced or changed, but the page number goes out
 * whenever a page is known. While a view drag runs, UpdateStatusLine only notes the request, and
 * FlushDeferredStatusLine carries it out. The flags and the last shown values are globals shared
 * by all views.
 */
#include "view/view_status.h"

#include <cwchar>

#include "controls/strip_commands.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "docstruct/table_selection.h"
#include "docstruct/table_tracking.h"
#include "view/view_refresh.h"
#include "layout/printed_pages.h"
#include "view/view_modes.h"
#include "controls/frame_strips.h"
#include "services/language_file.h"
#include "view/view_commands.h"
#include "view/view_cursor.h"
#include "view/view_record.h"
#include "view/view_state.h"
#include "view/view_strip_states.h"

namespace {

// The values of the last update, against which the next one compares. -1 and an empty name stand
// for a blank item. `cell` must stay as large as the local buffer in UpdatePositionStatus, which
// is copied into it without a length check.
struct Shown {
    int line = -1, column = -1, group = -1, section = -1;
    wchar_t cell[2 * kCellNameUnits] = L"";
};
Shown gShown;
bool gPositionPending = false;
// Set when a drag holds back UpdateStatusLine, cleared by FlushDeferredStatusLine.
bool gDeferred = false;
bool gStatusLinePending = false;

void ShowItem(Document* doc, int item, uint32_t textId, int a, int b, bool two) {
    wchar_t format[64] = L"", text[80] = L"";
    if (a > 0 && (!two || b > 0) && GetLanguageString(textId, format, 64) > 0) {
        if (two) swprintf(text, 80, format, a, b);
        else swprintf(text, 80, format, a);
    }
    ForwardCommandMessage(doc, item, 12, intptr_t(text), 0);
}

// Paragraphs up to and including this one that start a group (the story's
// first or one with paragraph flag 0x10).
int CountParagraphsUpTo(const Story* story, const Paragraph* para) {
    // The first paragraph counts once even if it also has the flag. With paragraphs A, B, C, D and
    // the flag on C alone, B gives 1 and D gives 2. A paragraph that is not in the story's list
    // gives the count of the whole story.
    int count = 0;
    for (const Paragraph* p = story->first; p; p = p->next) {
        if (p == story->first || (p->flags & 0x10)) ++count;
        if (p == para) break;
    }
    return count;
}

}  // namespace

bool IsPositionStatusPending() { return gPositionPending; }
void SetStatusLinePending() { gStatusLinePending = true; }
bool TakeStatusLinePending() {
    // Reading clears the request, so a caller that gets true has to do the update itself.
    const bool was = gStatusLinePending;
    gStatusLinePending = false;
    return was;
}
void SetPositionStatusPending() { gPositionPending = true; }

int UpdateStatusLine(View* view) {
    if (IsViewDragRunning()) {
        gDeferred = true;
        return 0;
    }
    if (!view || !view->active || !view->window) return 0;
    int context = 1, subContext = 0;
    GetViewStripContext(view, &context, &subContext);
    const int answer = SetStripContext(uint16_t(context), uint16_t(subContext));
    UpdateDocumentStrips(view->document, view);
    // Must follow UpdateDocumentStrips, which refills the font list that is repainted here.
    RefreshStripControls(1, 1);
    UpdatePositionStatus(view, 1);
    BroadcastStripCommand(5820, 1280, (view->flags & kViewObjectSelection) ? 1 : 0, 0);
    const uint32_t a = GetViewOptionWordA(), b = GetViewOptionWordB();
    BroadcastStripCommand(5816, 1280, (b & 0x800) ? 1 : 0, 0);
    BroadcastStripCommand(5813, 1280, (b & 0x10) ? 1 : 0, 0);
    BroadcastStripCommand(5819, 1280, (b & 0x20) ? 1 : 0, 0);
    BroadcastStripCommand(5818, 1280, (a & 0x10) ? 1 : 0, 0);
    (void)answer;
    return 1;
}

void FlushDeferredStatusLine(View* view) {
    if (!gDeferred) return;
    // Cleared before the call: if a drag is running again, UpdateStatusLine sets the flag anew and
    // the request is not lost.
    gDeferred = false;
    UpdateStatusLine(view);
}

void UpdatePositionStatus(View* view, int force) {
    if (!view || !view->active) return;
    Document* doc = view->document;
    // Returning before the pending flag is cleared keeps the request alive until the layout is
    // unlocked.
    if (doc->stateFlags & kDocLayoutLocked) return;
    gPositionPending = false;
    int pageCount = doc->pageCount > doc->knownPageCount ? doc->pageCount : doc->knownPageCount;
    int page = -1, line = -1, column = -1, group = -1;
    Story* story = view->story;
    // The place whose page is shown (none: the view's page is).
    Story* placeStory = nullptr;
    const Paragraph* placePara = nullptr;
    int placeOffset = 0;
    if (GetViewState(view, 4)) {
        // Only the page is found in this state; line, column, group and cell keep their blank
        // values, so their items empty.
        page = GetCursorPage(view);
    } else if (story && view->cursor.pos.paragraph && (view->cursorKind == kCursorCaret || view->cursorKind == kCursorSelection)) {
        Paragraph* para = view->cursor.pos.paragraph;
        // The area index and y read below come from the cursor's layout, so a stale one has to be
        // renewed first.
        if (!(view->cursor.flags & kCursorLayoutValid)) UpdateCursorLayout(doc, story, &view->cursor, 0);
        group = CountParagraphsUpTo(story, para);
        page = GetLinePageInfo(story, view->cursor.areaIndex, view->cursor.y, view->pageHint, nullptr);
        placeStory = story;
        placePara = para;
        placeOffset = view->cursor.pos.offset;
        const int area = view->cursor.areaIndex;
        if (area >= 0 && area < story->areaCount && story->areas[area].firstParagraph && para->runCount) {
            // Lines of this story on the page, up to the cursor's.
            line = 0;
            const StoryArea& a = story->areas[area];
            for (Paragraph* p = a.firstParagraph; p; p = p->next) {
                for (int i = 0; i < p->runCount; ++i) {
                    const TextRun& r = p->runs[i];
                    // A line begins at a paragraph's first run or at a run flagged as a line
                    // start. The low twelve bits of areaColumn are the area index, so the lines of
                    // a paragraph that lie in another area are not counted.
                    if ((r.areaColumn & 0x0FFF) != area || !(i == 0 || (r.flags & kRunLineStart))) continue;
                    // If the area's first paragraph has line starts at runs 0, 2 and 4 and the
                    // cursor is in run 3, run 4 stops the count at 2. The test after this loop
                    // then ends the outer walk.
                    if (p == para && i > view->cursor.pos.runIndex) break;
                    ++line;
                }
                if (p == para || p == a.lastParagraph) break;
            }
            // Walks back to the run that opens the cursor's line. If that run begins at character
            // 7 and the cursor is at character 10, the column is 10 - 7 + 1 = 4.
            int start = view->cursor.pos.runIndex;
            while (start > 0 && !(para->runs[start].flags & kRunLineStart)) --start;
            // Characters, not text units: a field, a picture or a format
            // change stands in the text as several units.
            column = CharIndexFromUnits(para, view->cursor.pos.offset) -
                     CharIndexFromUnits(para, para->runs[start].offset) + 1;
        }
    } else if (view->cursorKind == kCursorCells) {
        // A range of cells stands where its table stands in the text; it
        // has no line or column.
        TableObject* object = GetTableObjectOf(static_cast<Table*>(view->selectedTable));
        Paragraph* para = object ? object->anchorParagraph : nullptr;
        Story* anchorStory = object ? object->anchorStory : nullptr;
        if (para && anchorStory && para->runCount) {
            // An anchor run outside the paragraph falls back to run 0, which exists because
            // runCount was tested above.
            const int run = object->anchorRun >= 0 && object->anchorRun < para->runCount ? object->anchorRun : 0;
            group = CountParagraphsUpTo(anchorStory, para);
            page = GetPositionPageInfo(anchorStory, para->runs[run].areaColumn & 0x0FFF, view->pageHint, nullptr);
            placeStory = anchorStory;
            placePara = para;
            placeOffset = para->runs[run].offset;
        }
    }
    // The cell or the range of cells of the cursor, by name.
    wchar_t cell[2 * kCellNameUnits] = L"";
    CellRange range{};
    if (!GetViewState(view, 4))
        if (Table* table = GetSelectedTable(view, &range)) FormatCellRange(table, &range, cell);
    int section = -1;
    // Looked up while `page` is still an index into the view's own pages; the printed page number
    // that may replace it below would pick the wrong entry.
    if (page >= 0 && page < doc->pageCount) section = doc->pages[page].section + 1;
    // A view with pages of its own numbers as the printed pages; until they
    // are known, as its own.
    if (PrintedPagesShown(doc) && page >= 0) {
        // In object mode there is no text place, so the printed page is derived from the view's
        // page alone.
        page = placePara ? PrintedPageOfPosition(doc, placeStory, placePara, placeOffset) : PrintedPageOfViewPage(doc, page);
        pageCount = PrintedPageCount(doc);
    } else if (PrintedPagesWanted(doc)) {
        AskForPrintedPages(view);
    }
    if (force || line != gShown.line || column != gShown.column) ShowItem(doc, 7767, 16148, line, column, true);
    if (force || group != gShown.group) ShowItem(doc, 7768, 16149, group, 0, false);
    if (force || section != gShown.section) ShowItem(doc, 7769, 16151, section, 0, false);
    if (force || wcscmp(cell, gShown.cell) != 0) ForwardCommandMessage(doc, 7770, 12, intptr_t(cell), 0);
    // Stored even for items that were not sent, since those already show the same value.
    gShown = {line, column, group, section, {}};
    wcscpy(gShown.cell, cell);
    // `page` counts from 0 and the strip from 1. The page is not part of gShown, so it is sent on
    // every update that finds one.
    if (page >= 0) ShowPageNumberInStrip(doc, page + 1, pageCount, 1);
    if (force || IsOvertypeMode(doc) != IsOverwriteIndicatorShown()) ToggleOverwriteIndicator(view, 0);
}

void ClearPositionStatus() {
    // Zero is below the first valid number, so each item gets an empty text. Resetting gShown to
    // its -1 defaults makes the next real position count as a change.
    for (int item : {7763, 7767, 7768, 7769, 7770, 7764}) ShowItem(nullptr, item, 0, 0, 0, false);
    gShown = {};
}

void ResetEditTimeCounters(Document*) {}
