/*
 * Paints comments over the body's text and beside it. DrawTextCommentMarks colours the commented
 * stretches of one run and puts brackets where comments start and end, passing object runs to
 * DrawObjectCommentMarks. DrawPageComments collects the balloons placed on a page and draws each
 * through DrawCommentBalloon: fill, contents, heading, border and a connector to the anchor. The
 * view's selected frame picks the colours in both paths, and the document's options and the paint
 * flags decide whether anything appears.
 */
#include "layout/paint_comments.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/font_table.h"
#include "graphics/text_runs.h"
#include "layout/paint_frames.h"
#include "layout/paint_snap.h"
#include "docstruct/comment_headers.h"
#include "layout/balloon_heading.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "layout/page_refresh.h"
#include "layout/paint_flags.h"
#include "layout/paint_lines.h"
#include "docmodel/editing_view.h"

namespace {

// Positions of a run are examined in pieces of this many.
constexpr int kCommentPiece = 1024;
// A COLORREF keeps red in its low byte, so this is pure red; it marks a bracket whose comment
// cannot be found.
constexpr COLORREF kNoCommentRed = 0x0000FF;

// Marks belong to the body story, and on a printer they also need the option bit 0x8000. With no
// comments or an empty comment layer the position lookups are spared altogether.
bool CommentsShownOn(const Document* doc, const Story* story, uint32_t flags) {
    if ((flags & kPaintPrinter) && !(doc->optionsB & 0x8000)) return false;
    return story == &doc->body && doc->comments.count > 0 && doc->commentLayer && doc->commentLayer->count > 0;
}

// The comment frame the view has selected, or null.
const InlineObject* SelectedCommentFrame(View* view) {
    // The view's selection can be some other kind of object, which must not count as a selected
    // comment.
    InlineObject* o = view->selectedFrame;
    return o && IsCommentFrame(view->document, o) ? o : nullptr;
}

const Comment* CommentOfFrameIndex(const Document* doc, int frame) {
    if (frame < 0) return nullptr;
    // Goes from frame index to frame to comment index, since the two lists are numbered
    // separately; an index outside the comments gives null.
    const int index = GetCommentOfFrame(doc, GetCommentFrame(doc, frame));
    return index >= 0 && index < doc->comments.count ? &doc->comments.items[index] : nullptr;
}

// Makes and destroys its own brush for each call, so callers hold nothing; an empty or inverted
// rectangle is skipped before a brush is made.
void FillSolid(DeviceContext* dc, RECT r, COLORREF colour) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (BrushObject* brush = CreateBrush(kBrushSolid, colour, 0, colour)) {
        FillLogicalRect(dc, &r, brush);
        DestroyBrush(brush);
    }
}

// The border colour of the comment that starts (or ends) at the anchor.
COLORREF BracketColour(Document* doc, const TextAnchor& a, bool start) {
    const int index = FindCommentByAnchor(doc, a, start ? 1 : 0);
    if (index < 0) return kNoCommentRed;
    COLORREF rgb = kNoCommentRed;
    // The selector -1 asks for the border colour, the same one the balloon's outline uses, so
    // bracket and balloon match.
    GetCommentColour(doc, &doc->comments.items[index], -1, 0, &rgb, nullptr);
    return rgb;
}

// A bracket at x: a bar one pixel wide, two pixels shorter than the run at
// both ends, with ticks to the right for a start and to the left for an end.
void DrawBracket(DeviceContext* dc, const TextRun& run, int32_t x, bool start, COLORREF colour) {
    // One device pixel in logical units on each axis. With 15 units to a pixel, a run at y 100 of
    // height 300 gets a bar from 130 to 370.
    const int32_t px = DeviceToLogicalWidth(dc, 1), py = DeviceToLogicalHeight(dc, 1);
    const int32_t top = run.y + 2 * py, bottom = run.y + run.textHeight - 2 * py;
    const int32_t left = SnapXToPixel(dc, x);
    FillSolid(dc, {left, top, left + px, bottom}, colour);
    const int32_t tickLeft = start ? left + px : left - px;
    FillSolid(dc, {tickLeft, top, tickLeft + px, top + py}, colour);
    FillSolid(dc, {tickLeft, bottom - py, tickLeft + px, bottom}, colour);
}

// The last run of a paragraph counts as followed by a new line, so that an end mark behind it is
// still drawn.
bool NextRunStartsLine(const Paragraph* para, int runIndex) {
    return runIndex + 1 >= para->runCount || (para->runs[runIndex + 1].flags & 0x0003);
}

// The kind of a position: 2 covered by the selected comment, 1 by another,
// 0 none; the covering comment's frame in `frame`.
int PositionKind(Document* doc, const TextAnchor& a, const InlineObject* selected, int* frame) {
    *frame = FindInnermostComment(doc, a);
    // The frame index is negative in this case and must not be used for a colour.
    if (*frame < 0) return 0;
    if (selected) {
        const int wanted = GetCommentFrameIndex(doc, selected);
        // Comments can overlap, so the selected one may cover the position without being the
        // innermost. All covering comments are walked, and the selected one takes precedence over
        // the innermost.
        for (int f = FindCommentAtAnchor(doc, a); f >= 0; f = FindNextCommentAtAnchor(doc, a, f))
            if (f == wanted) {
                *frame = f;
                return 2;
            }
    }
    return 1;
}

COLORREF StretchColour(Document* doc, int frame, int kind) {
    COLORREF rgb = 0;
    GetCommentColour(doc, CommentOfFrameIndex(doc, frame), kind == 2 ? 1 : 0, 0, &rgb, nullptr);
    return rgb;
}

}  // namespace

void DrawTextCommentMarks(View* view, DeviceContext* dc, int reserved, Story* story, Paragraph* para, int runIndex,
                          uint32_t flags) {
    Document* doc = view->document;
    if (!CommentsShownOn(doc, story, flags) || runIndex < 0 || runIndex >= para->runCount) return;
    const TextRun& run = para->runs[runIndex];
    // An object run is marked as a whole at one position; it has no character offsets inside it to
    // measure.
    if (run.flags & kRunFlagObject) {
        DrawObjectCommentMarks(view, dc, reserved, story, para, runIndex, flags);
        return;
    }
    const int paragraph = IndexOfParagraph(story, para);
    const InlineObject* selected = SelectedCommentFrame(view);
    const bool startsLine = (run.flags & kRunFlagLineStart) != 0;
    const bool nextStartsLine = NextRunStartsLine(para, runIndex);
    // Fixed arrays keep the stack use bounded whatever the run's length. A run of 2500 positions
    // is handled as 1024, 1024 and 452.
    int kinds[kCommentPiece], frames[kCommentPiece];
    // Backgrounds: stretches of one kind and comment, piece by piece.
    for (int from = 0; from < run.length; from += kCommentPiece) {
        const int count = run.length - from < kCommentPiece ? run.length - from : kCommentPiece;
        for (int k = 0; k < count; ++k) {
            // Run offsets count text units while anchors count characters, so each position is
            // converted before it is looked up.
            const TextAnchor a = MakeTextAnchor(paragraph, CharIndexFromUnits(para, run.offset + from + k));
            kinds[k] = PositionKind(doc, a, selected, &frames[k]);
        }
        int start = 0;
        while (start < count) {
            // A stretch ends when either the kind or the comment changes, so neighbouring comments
            // each get their own colour. Frames 4 4 4 7 7 make two fills, of three and two
            // positions. A stretch that crosses a piece boundary is filled in two adjoining parts.
            int end = start + 1;
            while (end < count && kinds[end] == kinds[start] && frames[end] == frames[start]) ++end;
            if (kinds[start]) {
                const int32_t left = RunOffsetX(doc, para, run, from + start);
                const int32_t right = RunOffsetX(doc, para, run, from + end);
                FillSolid(dc, {left, run.y, right, run.y + run.textHeight}, StretchColour(doc, frames[start], kinds[start]));
            }
            start = end;
        }
    }
    // Brackets where a comment starts or ends; a start at the run's end
    // belongs to the next run, an end at a line's start to the line before.
    for (int k = 0; k <= run.length; ++k) {
        const TextAnchor a = MakeTextAnchor(paragraph, CharIndexFromUnits(para, run.offset + k));
        const int marks = GetCommentMarksAt(doc, a);
        if (!marks) continue;
        const int32_t x = RunOffsetX(doc, para, run, k);
        // Keeps an end bracket from being drawn twice where two runs meet. On one line, the first
        // run skips it at its end and the next draws it at k 0; across a line break, the first run
        // draws it and the next, starting a line, skips it.
        if ((marks & 2) && !(k == 0 && startsLine) && !(k == run.length && !nextStartsLine))
            DrawBracket(dc, run, x, false, BracketColour(doc, a, false));
        // A start exactly at the run's end is left to the next run, which has it at k 0.
        if ((marks & 1) && k < run.length) DrawBracket(dc, run, x, true, BracketColour(doc, a, true));
    }
}

void DrawObjectCommentMarks(View* view, DeviceContext* dc, int reserved, Story* story, Paragraph* para, int runIndex,
                            uint32_t flags) {
    (void)reserved;
    Document* doc = view->document;
    if (!CommentsShownOn(doc, story, flags) || runIndex < 0 || runIndex >= para->runCount) return;
    const TextRun& run = para->runs[runIndex];
    const int paragraph = IndexOfParagraph(story, para);
    // The object's first position stands for all of it when the kind and the marks are looked up.
    const TextAnchor at = MakeTextAnchor(paragraph, CharIndexFromUnits(para, run.offset));
    int frame = -1;
    const int kind = PositionKind(doc, at, SelectedCommentFrame(view), &frame);
    // The width of the run's mark is left out of the fill, so the colour ends with the object
    // itself.
    const int32_t right = run.x + run.width - RunMarkWidth(doc, run);
    if (kind) FillSolid(dc, {run.x, run.y, right, run.y + run.textHeight}, StretchColour(doc, frame, kind));
    const int marks = GetCommentMarksAt(doc, at);
    if (marks & 1) DrawBracket(dc, run, run.x, true, BracketColour(doc, at, true));
    if ((marks & 2) && !(run.flags & kRunFlagLineStart)) DrawBracket(dc, run, run.x, false, BracketColour(doc, at, false));
    // An end mark behind the object is drawn here only before a line break; otherwise the
    // following run draws it at its own start.
    if (NextRunStartsLine(para, runIndex)) {
        const TextAnchor after = MakeTextAnchor(paragraph, CharIndexFromUnits(para, run.offset + run.length));
        if (GetCommentMarksAt(doc, after) & 2)
            DrawBracket(dc, run, run.x + run.width, false, BracketColour(doc, after, false));
    }
}

namespace {

// Where a comment's start lies on a page: the x of its position in the
// run that holds it and that run's baseline; false when it is not there.
bool CommentAnchorPoint(Document* doc, const Comment& c, int page, int32_t* x, int32_t* y) {
    // Anchors in cells cannot be resolved through the body's paragraphs and have their own lookup.
    if (IsCellAnchor(c.start)) return CellAnchorPagePoint(doc, c.start, page, x, y);
    const Paragraph* p = ParagraphAtIndex(&doc->body, c.start.paragraph);
    if (!p || p->runCount <= 0) return false;
    const int offset = AnchorLowBits(c.start);
    // Finds the last run that begins at or before the anchor. With runs at 0, 40 and 90, offset 40
    // gives the second and 89 does too.
    int i = 0;
    while (i + 1 < p->runCount && p->runs[i + 1].offset <= offset) ++i;
    const TextRun& run = p->runs[i];
    // A paragraph can go over several pages, so the run itself is tested rather than the
    // paragraph.
    if (RunArea(run) != page) return false;
    // The distance into the run is limited to its length below, so an anchor past the last run's
    // text lands on its end.
    const int into = offset - run.offset;
    *x = into > 0 ? RunOffsetX(doc, p, run, into < run.length ? into : run.length) : run.x;
    *y = run.y + (run.baseline & 0x7FFF);
    return true;
}

// Sides 2 and 3 alternate by page index, which counts from 0: side 2 puts the balloon left on
// index 1, side 3 on index 0. Any value other than 1 to 3 means the right.
bool BalloonLeftOfText(const Document* doc, int page) {
    switch (doc->balloonSide) {
        case 1: return true;
        case 2: return (page & 1) != 0;
        case 3: return (page & 1) == 0;
        default: return false;
    }
}

// Two lines from the balloon's edge, 118 units below its top, across to
// the text edge at the anchor's height and on to the anchor.
void DrawBalloonConnector(Document* doc, DeviceContext* dc, const InlineObject* frame, const Comment& c, int page,
                          int32_t p, COLORREF colour) {
    if (page < 0 || page >= doc->body.areaCount) return;
    int32_t ax = 0, ay = 0;
    // A balloon whose anchor is not on this page stays without a connector.
    if (!CommentAnchorPoint(doc, c, page, &ax, &ay)) return;
    const StoryArea& a = doc->body.areas[page];
    int32_t sx, tx;
    if (BalloonLeftOfText(doc, page)) {
        sx = frame->x + frame->width;
        tx = a.insets[0];
    } else {
        // The left border strip lies outside the frame, so the line starts from its outer edge, p
        // further left.
        sx = frame->x - p;
        // The bend moves out to an anchor that lies beyond the text edge, so the last line does
        // not run backwards. With width 12000 and right inset 1500 the edge is 10500, but an
        // anchor at 10800 puts the bend there.
        tx = ax > a.width - a.insets[2] ? ax : a.width - a.insets[2];
    }
    const int32_t sy = SnapYToPixel(dc, frame->y + 118);
    sx = SnapXToPixel(dc, sx);
    tx = SnapXToPixel(dc, tx);
    ax = SnapXToPixel(dc, ax);
    ay = SnapYToPixel(dc, ay);
    PenObject* pen = CreatePenObject(PS_SOLID, p, colour);
    if (!pen) return;
    PenObject* old = SetDCPen(dc, pen);
    MoveToLogical(dc, sx, sy);
    LineToLogical(dc, tx, ay);
    LineToLogical(dc, ax, ay);
    // The old pen goes back first, because a pen must not be destroyed while it is selected in a
    // device context.
    SetDCPen(dc, old);
    DestroyPen(pen);
}

}  // namespace

void DrawCommentBalloon(View* view, DeviceContext* dc, InlineObject* frame, int comment, int selected, uint32_t flags,
                        int page, int withLine) {
    Document* doc = view->document;
    if (!frame || comment < 0 || comment >= doc->comments.count) return;
    const Comment& c = doc->comments.items[comment];
    // Border thickness in logical units: two device pixels for the selected balloon, one for the
    // others.
    const int32_t p = DeviceToLogicalWidth(dc, selected ? 2 : 1), q = DeviceToLogicalHeight(dc, selected ? 2 : 1);
    const int32_t x = frame->x, y = frame->y, w = frame->width, h = frame->height;
    COLORREF fill = 0, border = 0;
    GetCommentColour(doc, &c, selected ? 1 : 0, 0, &fill, nullptr);
    GetCommentColour(doc, &c, -1, 0, &border, nullptr);
    // Reaches p to the left of the frame to lie under the left border strip as well.
    RECT back = {x - p, y, x + w, y + h};
    SnapRectToDevice(dc, &back);
    FillSolid(dc, back, fill);
    // The contents go over the fill, which would otherwise cover them; the heading and the border
    // follow.
    DrawFrameObject(view, dc, frame, flags);
    // The heading: author or initials with the date, in its own format, on
    // as many lines as the balloon's text room needs.
    Story* story = frame->type == kObjectFrame ? static_cast<FrameObject*>(frame)->story : nullptr;
    // The first area's insets give the heading its room: left and right margins, and the top inset
    // as its height. Without a story or an area they are 0, and the heading is left out.
    const int32_t left = story && story->areaCount ? story->areas[0].insets[0] : 0;
    const int32_t right = story && story->areaCount ? story->areas[0].insets[2] : 0;
    const int32_t headerHeight = story && story->areaCount ? story->areas[0].insets[1] : 0;
    const BalloonHeading heading = LayOutBalloonHeading(doc, c, w - left - right);
    if (heading.format >= 0 && headerHeight > 0) {
        RealiseFontForFormat(doc, heading.format, heading.text[0], dc);
        RECT clip = {x + left, y, x + w - right, y + headerHeight};
        for (size_t i = 0; i < heading.lines.size(); ++i) {
            // With ascent 180 and line height 230 the first baseline lies 197 below the balloon's
            // top and the second 427. Lines that do not fit the top inset are cut by the clip
            // rectangle.
            const int32_t baseline = y + heading.ascent + 17 + int32_t(i) * heading.lineHeight;
            DrawTextRun(dc, x + left, SnapYToPixel(dc, baseline), 0x8004, &clip, heading.text.c_str() + heading.lines[i].first,
                        heading.lines[i].second, nullptr, 0);
        }
    }
    // Top and left strips lie outside the frame, bottom and right ones inside it. With p and q 15
    // and a frame at 1000, 2000 sized 3000 by 500, the top strip covers y 1985 to 2000 and the
    // bottom one 2485 to 2500.
    const RECT strips[4] = {{x - p, y - q, x + w, y}, {x + w - p, y, x + w, y + h}, {x - p, y + h - q, x + w, y + h},
                            {x - p, y, x, y + h}};
    for (RECT r : strips) {
        SnapRectToDevice(dc, &r);
        FillSolid(dc, r, border);
    }
    if (withLine && !(doc->optionsB & kOptionCommentMarksHidden)) DrawBalloonConnector(doc, dc, frame, c, page, p, border);
}

void DrawPageComments(View* view, DeviceContext* dc, int page, uint32_t flags) {
    Document* doc = view->document;
    // Printing and the screen obey different options: the printer needs bit 0x8000 set, while the
    // hidden option is looked at just for the screen.
    if (flags & kPaintPrinter) {
        if (!(doc->optionsB & 0x8000)) return;
    } else if (doc->optionsB & kOptionCommentsHidden) {
        return;
    }
    if (doc->viewMode == 1 || doc->viewMode == 3 || doc->comments.count <= 0 || !doc->commentLayer) return;
    std::vector<int> onPage;
    for (int i = 0; i < doc->comments.count; ++i) {
        const Comment& c = doc->comments.items[i];
        // Liveness is tested before the frame is fetched, so comments that are not live take no
        // part.
        const InlineObject* frame = IsLiveComment(c) ? GetCommentFrame(doc, c.frame) : nullptr;
        if (frame && frame->placementPage == page) onPage.push_back(i);
    }
    if (onPage.empty()) return;
    // Balloons are drawn in the order of their anchors in the text; the stable sort keeps comments
    // with equal starts in list order.
    std::stable_sort(onPage.begin(), onPage.end(), [doc](int a, int b) {
        return CompareTextAnchors(doc->comments.items[a].start, doc->comments.items[b].start) < 0;
    });
    int selected = -1;
    for (int i : onPage) {
        InlineObject* frame = GetCommentFrame(doc, doc->comments.items[i].frame);
        if (frame == view->selectedFrame) {
            // The selected balloon is held back and drawn after the loop, so that it lies on top
            // where balloons overlap.
            selected = i;
            continue;
        }
        DrawCommentBalloon(view, dc, frame, i, 0, flags, page, 1);
    }
    if (selected >= 0)
        DrawCommentBalloon(view, dc, GetCommentFrame(doc, doc->comments.items[selected].frame), selected, 1, flags,
                           page, 1);
}
