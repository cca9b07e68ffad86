/*
 * Decides which runs count as revised, in which colour and with what change bar at the side of the
 * column, and numbers the lines of a page. Painting a bar goes from the mode through the side to a
 * rectangle in the story area's own coordinates. Line numbers work as a running state: a negative
 * value means no line has been counted on the page yet, and the last number of each page is kept
 * in its page record so that the next page can go on from it. Pages and body areas share one index
 * here.
 */
#include "layout/paint_revisions.h"

#include <cstdio>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docstruct/inline_object.h"
#include "docstruct/revisions.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/text_runs.h"
#include "layout/layout_measure.h"
#include "layout/page_areas.h"
#include "layout/paint_flags.h"
#include "layout/paint_lines.h"
#include "layout/paint_objects.h"
#include "docmodel/page_formats.h"
#include "docmodel/editing_view.h"

namespace {

constexpr uint16_t kRunFlagCarriesMark = 0x0800;
constexpr int32_t kChangeBarWidth = 17;
constexpr int32_t kChangeBarOffset = 100;

// Line numbering of a page format: the switch, the restart kind and the
// three values kept in the record's further fields.
constexpr uint16_t kLineNumbersOn = 0x0400;
constexpr uint16_t kLineNumberRestartMask = 0x3000;
constexpr uint16_t kRestartPerSection = 0x0000;
constexpr uint16_t kRestartPerPage = 0x1000;
constexpr uint16_t kRestartContinuous = 0x2000;

// An index past the table falls back to record 0, so null comes back only when the document has no
// page formats. The pointer leads into the document's own table.
const PageFormat* PageFormatOf(const Document* doc, const Paragraph* para) {
    if (!doc->pageFormats.count) return nullptr;
    const int i = para->pageFormat < doc->pageFormats.count ? para->pageFormat : 0;
    return &doc->pageFormats.items[i];
}
int LineNumberDistance(const PageFormat* f) { return f->value20; }
int LineNumberStart(const PageFormat* f) { return f->value22; }
int LineNumberStep(const PageFormat* f) { return f->value92; }

// Gives -1 for area 0 or an area with no page before it, which FirstLineNumber takes as nothing to
// continue from.
int PreviousPageState(const Document* doc, int area) {
    if (area <= 0 || area - 1 >= doc->pageCount || !doc->pages) return -1;
    return doc->pages[area - 1].lineNumberState;
}

bool ParagraphFormatRevised(const Document* doc, const Paragraph* para) {
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    return pf && (pf->breakInsertionRevision > 0 || pf->breakDeletionRevision > 0 || pf->formatRevision > 0);
}

}  // namespace

int RevisionMarksShown(const Document* doc, uint32_t flags) {
    return (flags & kPaintPrinter) ? doc->tracking.showMarksInPrint != 0 : doc->tracking.showMarksOnScreen != 0;
}

int GetRunRevisionColour(Document* doc, const CharFormat* cf, COLORREF* out) {
    if (!cf) return 0;
    const ChangeTrackingSettings& t = doc->tracking;
    int index = 0;
    // Deletion goes before insertion, and insertion before a format change, but a kind whose mark
    // is switched off gives way to the next. With deletionRevision 3, insertionRevision 2 and only
    // insertionMark set, index becomes 2.
    if (cf->deletionRevision > 0 && t.deletionMark) index = cf->deletionRevision;
    else if (cf->insertionRevision > 0 && t.insertionMark) index = cf->insertionRevision;
    else if (cf->formatRevision > 0 && t.formatChangeMark) index = cf->formatRevision;
    // On a 0 result *out is left untouched, so the caller must test the result before using the
    // colour.
    if (!index || !GetRevision(doc, index)) return 0;
    *out = GetRevisionColour(doc, index, nullptr);
    return 1;
}

int RunNeedsChangeBar(Document* doc, const Paragraph* para, const TextRun& run, const CharFormat* cf) {
    if (cf && (cf->insertionRevision > 0 || cf->deletionRevision > 0 || cf->formatRevision > 0)) return 1;
    // Paragraph revisions count only on the run carrying this flag, so they don't put a bar beside
    // every line of the paragraph.
    if ((run.flags & kRunFlagCarriesMark) && ParagraphFormatRevised(doc, para)) return 1;
    if (run.flags & kRunFlagObject) {
        const InlineObject* object = RunObject(doc, para, run);
        if (object && object->revision > 0) return 1;
    }
    return 0;
}

// Result 1 is left of the column and 2 is right. Modes 3 and 4 mirror each other by page: index 0
// gives 2 in mode 3 and 1 in mode 4. Any other mode means left.
int ChangeBarSide(int mode, int pageIndex) {
    switch (mode) {
        case 2: return 2;
        case 3: return (pageIndex & 1) ? 1 : 2;
        case 4: return (pageIndex & 1) ? 2 : 1;
        default: return 1;
    }
}

int GetChangeBarRect(const Story* story, const Paragraph* para, const TextRun& run, int side, RECT* out) {
    *out = {0, run.lineTop, 0, run.lineTop + run.lineHeight};
    const int areaIndex = RunArea(run);
    // The rectangle keeps zero width here although the result is still 1; DrawChangeBar tests the
    // area itself beforehand.
    if (!story || areaIndex >= story->areaCount) return 1;
    const StoryArea& a = story->areas[areaIndex];
    const int32_t textWidth = a.width - a.insets[0] - a.insets[2];
    const PageFormat* pf = PageFormatOf(story->doc, para);
    const int column = RunColumn(run);
    const int32_t columnX = a.insets[0] + (pf ? GetColumnsTotalWidth(pf, textWidth, column) : 0);
    const int32_t columnWidth = pf ? GetColumnWidth(pf, textWidth, column) : textWidth;
    int32_t x;
    if (side == 2) {
        x = columnX + columnWidth + kChangeBarOffset;
        // Pulls the bar back inside the area when the margin is too narrow for the offset. With
        // width 10000 and a right text edge at 9920, x would be 10020 and becomes 9967, so the bar
        // ends at 9984. With an inset of 32 or less x stays outside and DrawChangeBar paints
        // nothing.
        if (x > a.width && a.insets[2] > 32) x = a.width - 33;
    } else {
        x = columnX - kChangeBarOffset;
        if (x < 0 && a.insets[0] >= 33) x = 17;
    }
    out->left = x;
    out->right = x + kChangeBarWidth;
    return 1;
}

void DrawChangeBar(Document* doc, DeviceContext* dc, const Story* story, const Paragraph* para, const TextRun& run) {
    const int mode = doc->tracking.changeBarPosition;
    if (!mode || !story || RunArea(run) >= story->areaCount) return;
    RECT bar;
    GetChangeBarRect(story, para, run, ChangeBarSide(mode, RunArea(run)), &bar);
    if (bar.left < 0 || bar.left > story->areas[RunArea(run)].width) return;
    const int colour = doc->tracking.changeBarColour;
    SelectDocumentColours(&doc->colours);
    FillLogicalRect(dc, &bar, PaintColourBrush(uint16_t(colour < 0 ? 0 : colour)));
}

// Number of the first counted line on a page. If the previous page ended at 40 and the start value
// is 1, a page in the middle of a section begins with 41, or with 1 under kRestartPerPage.
int FirstLineNumber(Document* doc, int area, const Paragraph* para, int runIndex) {
    const PageFormat* pf = PageFormatOf(doc, para);
    if (!pf) return 0;
    const int start = LineNumberStart(pf);
    const int previous = PreviousPageState(doc, area);
    const int continued = previous < 0 ? start : previous + 1;
    const uint16_t kind = pf->flags & kLineNumberRestartMask;
    if (area == 0 || (runIndex == 0 && (para->flags & 0x10))) {
        if (kind == kRestartPerSection || kind == kRestartPerPage) return start;
        if (kind == kRestartContinuous) return area == 0 ? start : continued;
        return 0;
    }
    if (kind == kRestartPerSection || kind == kRestartContinuous) return continued;
    if (kind == kRestartPerPage) return start;
    return 0;
}

int StepLineNumber(Document* doc, const Paragraph* para, int runIndex, int n) {
    const PageFormat* pf = PageFormatOf(doc, para);
    if (!pf || !(pf->flags & kLineNumbersOn)) return n;
    // The first run of a paragraph with flag 0x10 is the one place where kRestartPerSection
    // returns to the start value within a page; the other two kinds count on through it.
    if (runIndex == 0 && (para->flags & 0x10)) {
        const uint16_t kind = pf->flags & kLineNumberRestartMask;
        if (kind == kRestartPerSection) return LineNumberStart(pf);
        if (kind == kRestartPerPage || kind == kRestartContinuous) return n < 0 ? LineNumberStart(pf) : n + 1;
        return n;
    }
    return n + 1;
}

int NextLineNumber(Document* doc, const Story* story, int area, const Paragraph* para, int runIndex, int* state) {
    (void)story;
    const PageFormat* pf = PageFormatOf(doc, para);
    // With numbering off the state stays as it was, so lines after an unnumbered paragraph go on
    // from the last number before it.
    if (!pf || !(pf->flags & kLineNumbersOn)) return 0;
    *state = *state < 0 ? FirstLineNumber(doc, area, para, runIndex) : StepLineNumber(doc, para, runIndex, *state);
    return 1;
}

void DrawLineNumber(View* view, DeviceContext* dc, const Paragraph* para, int runIndex, int number, int charFormat) {
    Document* doc = view->document;
    const PageFormat* pf = PageFormatOf(doc, para);
    if (!pf) return;
    const int step = LineNumberStep(pf);
    // A step of 5 draws 5, 10, 15 and skips the rest; step 0 draws every number and must not reach
    // the modulo.
    if (step != 0 && number % step != 0) return;
    char digits[16];
    const int n = snprintf(digits, sizeof digits, "%d", number);
    if (n <= 0) return;
    uint16_t text[16];
    wchar_t wide[16];
    for (int i = 0; i < n; ++i) text[i] = uint16_t(wide[i] = wchar_t(digits[i]));
    const TextRun& run = para->runs[runIndex];
    const ParaFormat* paraFormat = GetParagraphFormat(doc, para);
    int32_t right = run.leftBound - LineNumberDistance(pf);
    // Takes the paragraph's indents off as well as the distance. For leftBound 1500, distance 300,
    // leftIndent 400 and firstLineIndent 100, the number ends at 700 on run 0 and at 800 on a
    // later run with the same leftBound.
    if (paraFormat) right -= paraFormat->leftIndent + (runIndex == 0 ? paraFormat->firstLineIndent : 0);
    if (charFormat < 0 || charFormat >= doc->charFormats.count) charFormat = 0;
    const CharFormat* cf = doc->charFormats.count ? &doc->charFormats.items[charFormat] : nullptr;
    SelectDocumentColours(&doc->colours);
    SetDCTextColour(dc, GetColourRGB(uint16_t(cf && cf->textColour > 0 ? cf->textColour : 0)));
    RealiseFontForFormat(doc, charFormat, wide[0], dc);
    const int32_t width = MeasureTextWidth(doc, charFormat, text, n);
    const int32_t baseline = SnapYToPixel(dc, run.y + (run.baseline & 0x7FFF));
    DrawTextRun(dc, SnapXToPixel(dc, right - width), baseline, 0, nullptr, wide, n, nullptr, 0);
}

namespace {

struct CountWalk {
    Document* doc;
    Story* story;
    int area;
    int state;
};

bool CountLine(Paragraph* p, int i, void* user) {
    auto* w = static_cast<CountWalk*>(user);
    // A line may hold several runs, so only the run that starts it moves the count.
    if (p->runs[i].flags & kRunFlagLineStart) NextLineNumber(w->doc, w->story, w->area, p, i, &w->state);
    return true;
}

}  // namespace

// Fills in the last line number of a page, and of any earlier pages it depends on. A page marked
// known is not counted again, so after a change to the numbering its flag has to be cleared first.
void UpdatePageLineNumberState(Document* doc, int page) {
    if (!doc->pages || page < 0 || page >= doc->pageCount || page >= doc->body.areaCount) return;
    if (doc->pages[page].flags & kPageLineNumberKnown) return;
    int from = page;
    while (from > 0 && !(doc->pages[from - 1].flags & kPageLineNumberKnown)) --from;
    // Must run forwards, since each page reads the state stored for the one before. If pages 0 to
    // 2 are known and page 5 is asked for, pages 3, 4 and 5 are counted in turn.
    for (int i = from; i <= page; ++i) {
        CountWalk walk{doc, &doc->body, i, -1};
        WalkAreaRuns(&doc->body, i, CountLine, &walk);
        // A page without numbered lines passes on its predecessor's state, so the count survives
        // it; on page 0 that is -1.
        doc->pages[i].lineNumberState = walk.state >= 0 ? walk.state : PreviousPageState(doc, i);
        doc->pages[i].flags |= kPageLineNumberKnown;
    }
}
