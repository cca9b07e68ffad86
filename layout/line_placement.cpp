#include "layout/line_placement.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docmodel/format_records.h"
#include "docmodel/heading_styles.h"
#include "drawing/draw_object.h"
#include "drawing/objects/picture_frame.h"
#include "shapes/text_box_shape.h"
#include "layout/drop_cap_lines.h"
#include "layout/layout_measure.h"
#include "layout/line_breaking.h"
#include "layout/line_floats.h"
#include "layout/line_records.h"
#include "layout/page_areas.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"

namespace {

constexpr uint32_t kOptWrapDistances = 0x0010;
// Objects still waiting for their place, or hidden, push no text aside.
constexpr uint32_t kHostNotLaidOut = kHostPositionPending | kHostHidden;
constexpr int kMaxHeaderFooterWrapObjects = 64;

const ParaFormat* LineFormat(LayoutContext* c, int record) {
    LineRecord* r = PeekLayoutLine(c, record);
    return r ? GetParagraphFormat(c->doc, r->paragraph) : nullptr;
}

bool IsBody(const LayoutContext* c) { return !c->story || (c->story->kindFlags & kStoryKindMask) == kStoryBody; }
bool IsCell(const LayoutContext* c) { return c->story && (c->story->kindFlags & kStoryKindMask) == kStoryCell; }

// Takes [p, a) out of every segment.
int Subtract(LineSegment* s, int n, int p, int a) {
    for (int i = 0; i < n; ++i) {
        LineSegment& g = s[i];
        if (a <= g.left || p >= g.right) continue;
        if (p <= g.left && a >= g.right) {
            for (int k = i; k + 1 < n; ++k) s[k] = s[k + 1];
            --n;
            --i;
        } else if (p <= g.left) {
            g.left = a;
        } else if (a >= g.right) {
            g.right = p;
        } else if (n < kMaxLineSegments) {
            for (int k = n; k > i + 1; --k) s[k] = s[k - 1];
            s[i + 1] = {a, g.right};
            g.right = p;
            ++n;
            ++i;
        }
    }
    return n;
}

int Widest(const LineSegment* s, int n) {
    int w = -1;
    for (int i = 0; i < n; ++i) w = std::max(w, s[i].right - s[i].left);
    return w;
}

int Exact(const ParaFormat* pf) { return (pf->lineSpacing & 0x8000) ? (pf->lineSpacing & 0x3FFF) : 0; }

}  // namespace

int OutlineViewIndent(const LayoutContext* c, const Paragraph* para) {
    if (c->doc->viewMode != 3 || !IsBody(c) || !para) return 0;
    return GetParagraphSpacingFactor(c->doc, para);
}

namespace {

void BeginLineIndents(LayoutContext* c, int y, int firstRecord) {
    LineState& ls = c->line;
    ls.lineTop = y;
    ls.firstRecord = ls.endRecord = firstRecord;
    ls.highestRecord = firstRecord - 1;
    ls.columnLeft = c->columnLeft[c->currentColumn];
    ls.columnRight = ls.columnLeft + c->columnWidth[c->currentColumn];
    ls.hangingRoom = 0;
    LineRecord* r = GetLayoutLine(c, firstRecord, 1);
    if (!r) return;
    if (r->lineFlags & kLineParaFirst) c->dropCapKind = 0;
    const ParaFormat* pf = GetParagraphFormat(c->doc, r->paragraph);
    if (c->doc->viewMode == 3) {
        // The outline view has no indents of its own: text starts after a
        // numbered paragraph's label, on every line.
        ls.rightIndent = 0;
        ls.leftIndent = ls.lineIndent = MeasureNumberingLabel(c->doc, r->paragraph, 1);
        ls.columnLeft += OutlineViewIndent(c, r->paragraph);
        return;
    }
    // A drop cap in the margin hangs left of the text by its room.
    if (const FormatRecord* entry = GetRecordDropCap(c->doc, r)) {
        if (DropCapKind(entry) == kDropCapInMargin && !(IsBody(c) && c->doc->viewMode == 2))
            ls.hangingRoom = r->width + DropCapSideRoom(entry);
    } else if (c->dropCapKind == kDropCapInMargin) {
        ls.hangingRoom = c->dropCapWidth;
    }
    int leading = pf->leftIndent + ((r->lineFlags & kLineParaFirst) ? pf->firstLineIndent : 0);
    // A label wider than its room pushes the first line's text away by the
    // difference, so that the two never overlap.
    if ((r->lineFlags & kLineParaFirst) && (r->flags & kRecLabel))
        leading += MeasureListStyleLabel(c->doc, c->story, r->paragraph);
    if (pf->flags & kParaRightToLeft) {
        // A right-to-left paragraph starts at the right: its left indent,
        // first-line indent and label stand there, its right indent on the
        // left.
        ls.leftIndent = ls.lineIndent = pf->rightIndent;
        ls.rightIndent = leading;
        return;
    }
    ls.leftIndent = pf->leftIndent;
    ls.rightIndent = pf->rightIndent;
    ls.lineIndent = leading;
}

}  // namespace

void BeginLineState(LayoutContext* c, int y, int firstRecord) {
    BeginLineIndents(c, y, firstRecord);
    if (!IsBody(c)) NoteLineFloats(c, firstRecord, y);
}

ObjectWrap GetObjectWrap(DrawObject* object, const InlineObject* host) {
    if (!object || !host) return {0, 0};
    return {uint16_t(host->placementFlags & kWrapTight), int(host->wrapSideWord & 3)};
}

RECT GetObjectWrapBounds(DrawObject* object, const RECT* rect, bool grow) {
    const InlineObject* host = object ? object->hostItem : nullptr;
    if (!host) return rect ? *rect : RECT{0, 0, 0, 0};
    RECT box = rect ? *rect : RECT{LONG(host->x), LONG(host->y), LONG(host->x + host->width), LONG(host->y + host->height)};
    if (grow) {
        box.left -= host->wrapDistances[0];
        box.top -= host->wrapDistances[1];
        box.right += host->wrapDistances[2];
        box.bottom += host->wrapDistances[3];
    }
    return box;
}

// The box a turned object covers on the page: its placed box holds the
// unturned shape (turned a quarter when it stands nearer a quarter turn),
// which turns about the box's centre.
static RECT TurnedObjectBox(const DrawObject* object, const InlineObject* host) {
    const RECT placed{LONG(host->x), LONG(host->y), LONG(host->x + host->width), LONG(host->y + host->height)};
    const double turn = object->geometry.rotation;
    const double c = std::fabs(std::cos(turn)), s = std::fabs(std::sin(turn));
    if (s < 1e-6 || c < 1e-6) return placed;
    double w = host->width, h = host->height;
    if (std::cos(2 * turn) < 0) std::swap(w, h);
    const double cx = host->x + host->width / 2.0, cy = host->y + host->height / 2.0;
    const double hw = (w * c + h * s) / 2, hh = (w * s + h * c) / 2;
    return RECT{LONG(std::lround(cx - hw)), LONG(std::lround(cy - hh)), LONG(std::lround(cx + hw)),
                LONG(std::lround(cy + hh))};
}

// The wrap box and kind of an object that stands on the page.
uint16_t WrapBoxOf(LayoutContext* c, DrawObject* object, int rect[4]) {
    InlineObject* host = object->hostItem;
    const uint16_t wrap = GetObjectWrap(object, host).kind;
    if (!wrap) return 0;
    const RECT own = TurnedObjectBox(object, host);
    const RECT box = GetObjectWrapBounds(object, &own, (LayoutOptions(c->doc) & kOptWrapDistances) != 0);
    rect[0] = int(box.left);
    rect[1] = int(box.top);
    rect[2] = int(box.right);
    rect[3] = int(box.bottom);
    return wrap;
}

uint16_t GetPlacedWrapBox(LayoutContext* c, DrawObject* object, int rect[4]) {
    InlineObject* host = object ? object->hostItem : nullptr;
    if (!host) return 0;
    if (host->placementFlags & kHostHeaderFooterPage) {
        // A header or footer object stands on every page of its set.
        if (host->placementFlags & kHostHidden) return 0;
    } else if ((host->placementFlags & kHostNotLaidOut) || host->placementPage != c->pageNumber) {
        return 0;
    }
    return WrapBoxOf(c, object, rect);
}

// A paragraph that clears a side of the column (an HTML page's clear)
// starts below the floats anchored before it at that edge: to its lines
// they wrap top and bottom.
bool ClearsFloat(LayoutContext* c, const InlineObject* host) {
    const LineRecord* record = PeekLayoutLine(c, c->line.firstRecord);
    const Paragraph* p = record ? record->paragraph : nullptr;
    const uint16_t clear = p ? uint16_t(p->flags2 & (kParaClearLeft | kParaClearRight)) : 0;
    if (!clear || !host || (host->placementFlags & (kHostPageAnchored | kHostHeaderFooterPage))) return false;
    // Paragraph orders are 16 bits: the difference tells before from after.
    const uint16_t before = uint16_t(p->order - uint16_t(host->placementParagraph));
    if (before == 0 || before > 0x7FFF) return false;
    switch (host->horizontalSpec[0]) {
    case kAlignStart: return clear & kParaClearLeft;
    case kAlignEnd: return clear & kParaClearRight;
    default: return clear == (kParaClearLeft | kParaClearRight);
    }
}

int HeaderFooterWrapObjects(LayoutContext* c, DrawObject** out, int capacity) {
    Document* doc = c->doc;
    if (c->sectionIndex < 0 || c->sectionIndex >= doc->sections.count) return 0;
    const Section& s = doc->sections.items[c->sectionIndex];
    int set = 0;
    if (!s.objectLayer || (s.titlePage > 0 && c->pageNumber == s.firstPage) ||
        !GetHeaderFooterPair(doc, c->sectionIndex, c->pageNumber, c->pageNumber, &set))
        return 0;
    int n = 0;
    for (int k = 0; k < s.objectLayer->count && n < capacity; ++k) {
        DrawObject* object = s.objectLayer->objects[k];
        const InlineObject* host = object ? object->hostItem : nullptr;
        if (host && host->headerKind == set && (host->placementFlags & kHostHeaderFooterPage) &&
            !(host->placementFlags & kHostHidden) && GetObjectWrap(object, host).kind)
            out[n++] = object;
    }
    return n;
}

void WidenByWrapSide(const LayoutContext* c, int side, int* p, int* a) {
    const LineState& ls = c->line;
    const int pageRight = c->pageWidth > 0 ? c->pageWidth : 0x7FFF;
    switch (side) {
    case 1: *a = pageRight; break;
    case 2: *p = 0; break;
    case 3:
        if (*p > ls.columnLeft && *a < ls.columnRight) {
            if (ls.columnRight - *a < *p - ls.columnLeft) *a = pageRight;
            else *p = 0;
        }
        break;
    default: break;
    }
}

int GetTightWrapSpan(Document*, DrawObject* object, int bandTop, int bandHeight, int rect[4]) {
    const InlineObject* host = object ? object->hostItem : nullptr;
    if (!host) return 0;
    const int16_t* d = host->wrapDistances;
    if (AsPictureFrame(object) && object->geometry.rotation != 0) {
        // A turned picture is drawn upright, filling the box it is turned
        // in: its contour is that box.
        const RECT box = TurnedObjectBox(object, host);
        if (bandTop + bandHeight <= box.top - d[1] || bandTop >= box.bottom + d[3]) return 0;
        rect[0] = int(box.left - d[0]);
        rect[2] = int(box.right + d[2]);
        return 1;
    }
    // The object's own outline in its placed box, widened by the wrap
    // distances that the host's placement holds. A box placed turned by a
    // quarter holds the outline's frame across: the frame is turned back.
    const RECT own{LONG(host->x), LONG(host->y), LONG(host->x + host->width), LONG(host->y + host->height)};
    object->SetWrapDistances(host->wrapDistances);
    int32_t left = 0, right = 0;
    if (!object->GetWrapExtentFor(bandTop, bandTop + bandHeight, &own, &left, &right)) return 0;
    rect[0] = left;
    rect[2] = right;
    return 1;
}

int GetFreeLineSegments(LayoutContext* c, LineSegment* s, int bandTop, int bandHeight) {
    LineState& ls = c->line;
    Document* doc = c->doc;
    const uint32_t options = LayoutOptions(doc);
    int n = 1;
    s[0] = {ls.columnLeft, ls.columnRight};
    const bool wide = ls.columnRight - ls.columnLeft > kWideColumn;
    const int bandBottom = bandTop + bandHeight;
    bool pushed = false;
    if (PageObjectsEnabled(doc) && !IsCell(c) && IsBody(c)) {
        // The objects placed on the page (when the run keeps their list),
        // then those of the page's header and footer.
        DrawingPage* layer = doc->objectLayer;
        const bool listed = c->pageObjectsKnown != 0;
        const int count = listed ? c->pageObjectCount : layer ? layer->count : 0;
        DrawObject* header[kMaxHeaderFooterWrapObjects];
        const int headerCount = HeaderFooterWrapObjects(c, header, kMaxHeaderFooterWrapObjects);
        for (int k = 0; k < count + headerCount; ++k) {
            DrawObject* object = k >= count ? header[k - count] : listed ? c->pageObjects[k] : layer->objects[k];
            int rect[4];
            const uint16_t wrap = GetPlacedWrapBox(c, object, rect);
            if (!wrap) continue;
            const bool crosses = bandBottom > rect[1] && bandTop < rect[3];
            if (wrap == kWrapTopBottom || (k < count && ClearsFloat(c, object->hostItem))) {
                if (crosses && rect[2] > ls.columnLeft && rect[0] < ls.columnRight) return 0;
                continue;
            }
            // A text box's contour is its rectangle.
            if (wrap == kWrapTight && !AsTextBox(object)) {
                if (!GetTightWrapSpan(doc, object, bandTop, bandHeight, rect)) continue;
            } else if (!crosses) {
                continue;
            }
            int p = rect[0], a = rect[2];
            WidenByWrapSide(c, GetObjectWrap(object, object->hostItem).side, &p, &a);
            const int before = s[0].left;
            n = Subtract(s, n, p, a);
            if (n > 0 && s[0].left != before) pushed = true;
        }
    }
    // Pictures floating beside the lines of a cell or a text box; the
    // text beside one on the left starts at its edge.
    bool besideFloat = false;
    if (!IsBody(c) && LineClearsFloatAcross(c, ls.firstRecord, bandTop, bandBottom)) n = 0;
    if (!IsBody(c) && n > 0) {
        int left = 0, right = 0;
        for (int k = NextLineFloatAcross(c, 0, bandTop, bandBottom, &left, &right); k > 0;
             k = NextLineFloatAcross(c, k, bandTop, bandBottom, &left, &right)) {
            const int before = n > 0 ? s[0].left : 0;
            n = Subtract(s, n, left, right);
            if (n > 0 && s[0].left != before) besideFloat = true;
        }
    }
    if (n > 1) std::sort(s, s + n, [](const LineSegment& x, const LineSegment& y) { return x.left < y.left; });
    bool noIndent = besideFloat;
    if (c->dropCapKind && c->dropCapBottom > bandTop) {
        for (int i = 0; i < n; ++i) {
            if (s[i].right < c->dropCapRight) s[i].right = s[i].left;
            else if (s[i].left < c->dropCapRight) {
                s[i].left = c->dropCapRight;
                noIndent = true;
            }
        }
    }
    // Only a wide column gives up segments too narrow for text.
    const int narrowest = wide && (options & kOptDropNarrowSegments) ? kNarrowestSegment : 0;
    if (wide) {
        int k = 0;
        for (int i = 0; i < n; ++i)
            if (s[i].right - s[i].left >= narrowest) s[k++] = s[i];
        n = k;
    }
    if (n == 0) {
        ls.tabOrigin = ls.columnLeft;
        return 0;
    }
    ls.tabOrigin = s[0].left;
    if (!noIndent) {
        bool dropped = false;
        while (n > 0) {
            int indent = ls.lineIndent;
            if (pushed && indent < ls.hangingRoom) indent = ls.hangingRoom;
            const int left = s[0].left + indent;
            if (s[0].right - left < narrowest) {
                for (int k = 0; k + 1 < n; ++k) s[k] = s[k + 1];
                --n;
                dropped = true;
                continue;
            }
            s[0].left = left;
            if (!c->dropCapKind) s[0].left -= ls.hangingRoom;
            if (dropped) ls.tabOrigin = s[0].left - ls.lineIndent;
            break;
        }
    }
    while (n > 0) {
        LineSegment& last = s[n - 1];
        const int limit = ls.columnRight - ls.rightIndent;
        if (last.right >= limit || (last.right == ls.columnRight && ls.rightIndent <= 0)) last.right = limit;
        if (last.right - last.left > 0) break;
        --n;
    }
    return n;
}

int FindWiderRoomBelow(LayoutContext* c, int firstRecord, int bandTop, int bandHeight, int count,
                       const LineSegment* segments) {
    // Beside floating pictures a line that finds no room goes below the
    // first of them to end.
    if (!IsBody(c))
        if (const int foot = LineFloatsFootBelow(c, bandTop, bandTop + bandHeight); foot > bandTop) return foot;
    if (IsCell(c)) return -1;
    const int w0 = Widest(segments, count);
    const ParaFormat* pf = LineFormat(c, firstRecord);
    const int step = pf && Exact(pf) ? Exact(pf) : kBandSearchStep;
    LineSegment s[kMaxLineSegments];
    for (int top = bandTop + step; top < c->bottomLimit; top += step) {
        const int n = GetFreeLineSegments(c, s, top, bandHeight);
        if (Widest(s, n) > w0 * 12 / 10) return top;
    }
    return -1;
}

int FillLineSegments(LayoutContext* c, const LineSegment* s, int count, int force, int heightCheck) {
    int next = c->line.firstRecord;
    for (int k = 0; k < count; ++k) {
        const int start = next;
        next = FitLineSegment(c, s[k], start, k == count - 1, force && k == count - 1, heightCheck);
        for (int i = start; i < next; ++i) {
            LineRecord* r = PeekLayoutLine(c, i);
            if (!r) break;
            r->leftBound = int16_t(s[k].left);
            r->rightBound = int16_t(s[k].right);
            r->pageColumn = uint16_t(c->currentColumn * 4096 + (c->pageNumber % 4096));
            if (i == start) r->flags |= kRecSegmentStart | (i == c->line.firstRecord ? kRecLineStart : 0);
        }
        LineRecord* last = next > start ? PeekLayoutLine(c, next - 1) : nullptr;
        if (last && (last->lineFlags & kLineEndMask)) break;
        if (!PeekLayoutLine(c, next)) break;
    }
    return next;
}

// A paragraph with contextual spacing leaves out its space toward a
// paragraph of its own style beside it (the items of a list stand tight).
static bool SameStyleBeside(const Document* doc, const ParaFormat& pf, const Paragraph* own, const LineRecord* beside) {
    if (!(pf.flags & kParaContextualSpacing) || !beside || !beside->paragraph || beside->paragraph == own) return false;
    return GetParagraphFormat(doc, beside->paragraph)->paraStyle == pf.paraStyle;
}

// The line pitch of the grid that the body's lines of this paragraph snap
// to (those of the body's tables too), 0 where they keep their own heights.
static int GridPitch(const LayoutContext* c, const ParaFormat& pf, const Paragraph* para) {
    if (!para || (pf.flags & kParaNoGridSnap) || c->doc->viewMode == 3) return 0;
    const Paragraph* body = IsBody(c) ? para : IsCell(c) ? BodyParagraphOfCell(c->story) : nullptr;
    if (!body || body->section >= c->doc->sections.count) return 0;
    return c->doc->sections.items[body->section].linePitch;
}

void PlaceLine(LayoutContext* c, int force) {
    LineState& ls = c->line;
    Document* doc = c->doc;
    const int first = ls.firstRecord;
    ls.breakKind = 0;
    // Fitting the line splits its records and formats paragraphs ahead:
    // either can move the window, so no record is held across it.
    const LineRecord* r0 = GetLayoutLine(c, first, 1);
    if (!r0) return;
    Paragraph* const para = r0->paragraph;
    const bool paraFirst = (r0->lineFlags & kLineParaFirst) != 0;
    r0 = nullptr;
    ParaFormat pf = *GetParagraphFormat(doc, para);
    if (doc->viewMode == 3) {
        pf.spaceBefore = pf.spaceAfter = 0;
        pf.lineSpacing = 100;
    }
    int spaceAbove = 0;
    if (paraFirst) {
        spaceAbove = pf.spaceBefore;
        // Left out at the top of the area, except on the section's first line.
        if (IsBody(c) && first == c->lineBeforePage + 1 && first != 0) spaceAbove = 0;
        const LineRecord* prev = PeekLayoutLine(c, first - 1);
        if (SameStyleBeside(doc, pf, para, prev)) spaceAbove = 0;
        // Collapsed spacing: the larger of the previous paragraph's space
        // after and this one's before, not their sum. The previous line's
        // room below also holds its line spacing and grid lines, which stay.
        if ((LayoutOptions(doc) & kOptCollapseSpacing) && prev && prev->paragraph && first != c->lineBeforePage + 1)
            spaceAbove = std::max(0, spaceAbove - GetParagraphFormat(doc, prev->paragraph)->spaceAfter);
    }
    // A page's whole grid lines stand centred in its text height: the
    // height left over goes half above its first line.
    const int pitch = GridPitch(c, pf, para);
    if (pitch > 0 && IsBody(c) && first == c->lineBeforePage + 1)
        spaceAbove += ((c->pageHeight - c->marginTop - c->marginBottom) % pitch) / 2;
    uint16_t collected = paraFirst ? kRecParaFirstLine : 0;
    if (paraFirst) {
        int bordered = 0;
        spaceAbove += GetParagraphBorderSpacing(c, 1, first, first, 0, &bordered);
        if (bordered) collected |= kRecTopBorder;
    }
    const int exact = Exact(&pf);
    int height;
    if (exact) {
        height = exact;
        ls.lineAscent = exact * 4 / 5;
        ls.lineDescent = exact / 5;
    } else {
        height = MeasureLineAscentDescent(c, first, first + 1);
    }
    int top = ls.lineTop;
    LineSegment s[kMaxLineSegments];
    int next = first;
    int bestTop = -1, bestHeight = 0, bestPlaced = 0;
    bool done = false;
    for (int attempt = 0; attempt < 2000 && !done; ++attempt) {
        int unmoved = top;
        const int band = GetFirstLineBand(c, first, height, spaceAbove, attempt == 0 ? &top : &unmoved);
        const int n = GetFreeLineSegments(c, s, top, band);
        int placed = 0;
        if (n > 0) {
            ls.bandHeight = height;
            next = FillLineSegments(c, s, n, 0, 0);
            placed = next - first;
            const int measured = exact ? exact : MeasureLineAscentDescent(c, first, next);
            if (placed >= 1 && height >= measured) {
                if (bestTop >= 0 && bestPlaced > placed) {
                    height = bestHeight;
                    top = bestTop;
                    const int m = GetFreeLineSegments(c, s, top, spaceAbove + height);
                    MeasureLineAscentDescent(c, first, first + bestPlaced);
                    next = FillLineSegments(c, s, m, 0, 1);
                    if (next == first) next = FillLineSegments(c, s, m, 1, 0);
                }
                done = true;
                break;
            }
            if (placed >= 1 && height < measured) {
                bestTop = top;
                bestHeight = height;
                bestPlaced = placed;
                height = measured;
                continue;
            }
        }
        const int below = FindWiderRoomBelow(c, first, top, band, n, s);
        if (below >= 0) {
            top = below;
            continue;
        }
        if (!force && !IsCell(c)) {
            // The line does not stand here: send it to the column's bottom.
            ls.endRecord = first;
            ls.lineBottom = c->bottomLimit;
            ls.extraBelow = 0;
            return;
        }
        int m = n;
        if (m == 0) {
            s[0] = {ls.columnLeft, ls.columnRight};
            if (ls.columnLeft + ls.lineIndent < ls.columnRight - kWideColumn) s[0].left += ls.lineIndent;
            m = 1;
        }
        next = FillLineSegments(c, s, m, 1, 0);
        if (next == first) next = first + 1;
        if (!exact) height = MeasureLineAscentDescent(c, first, next);
        done = true;
    }
    // A break that pagination applied inside the line gives the line back
    // empty, so that the page or column ends before it.
    if (IsBody(c)) {
        for (int i = first; i + 1 < next; ++i) {
            const LineRecord* r = PeekLayoutLine(c, i);
            if (r && (r->lineFlags & 0xE0)) {
                ls.breakKind = r->lineFlags & 0xF0;
                ls.endRecord = first;
                ls.lineBottom = ls.lineTop;
                ls.extraBelow = 0;
                return;
            }
        }
    }
    // Extra room below the line.
    int extra = 0;
    if (!exact) {
        const int minimum = pf.lineSpacing & 0x3FFF;
        if (pf.lineSpacing & 0x4000) {
            // A line shorter than its least height keeps its text at the
            // foot: the room it lacks goes above the text.
            if (height < minimum) {
                ls.lineAscent += minimum - height;
                height = minimum;
            }
        } else if (pitch > 0) {
            // As many grid lines as the line needs, times the spacing, the
            // text centred in them.
            const int lines = (height + pitch - 1) / pitch;
            const int total = MulDivRound(lines * pitch, minimum > 0 ? minimum : 100, 100);
            const int room = total > height ? total - height : 0;
            ls.lineAscent += room / 2;
            height += room / 2;
            extra = room - room / 2;
        } else if (minimum > 0) {
            const int text = MeasureTextLineHeight(c, first, next);
            extra = MulDivRound(text, minimum, 100) - text;
        }
    }
    LineRecord* after = GetLayoutLine(c, next, 1);
    const bool lastLine = !after || (after->lineFlags & kLineParaFirst);
    if (lastLine) {
        int bordered = 0;
        const int below = SameStyleBeside(doc, pf, para, after) ? 0 : pf.spaceAfter;
        extra += GetParagraphBorderSpacing(c, 0, first, next, 0, &bordered) + below;
        collected |= kRecLastLine | (bordered ? kRecBottomBorder : 0);
    }
    bool hyphenated = false;
    int lowered = 0;  // the room a raised drop cap takes above the text
    for (int i = first; i < next; ++i) {
        LineRecord* r = PeekLayoutLine(c, i);
        r->spaceBefore = int16_t(spaceAbove);
        r->spaceAfter = int16_t(extra);
        r->y = int16_t(top + spaceAbove + lowered);
        r->lineHeight = int16_t(height);
        r->ascentPart = int16_t(ls.lineAscent);
        r->textHeight = int16_t(height);
        r->flags |= collected;
        if (i == next - 1) hyphenated = (r->flags & kRecHyphen) != 0;
        if (const FormatRecord* entry = GetRecordDropCap(doc, r)) {
            r->textHeight = int16_t(r->ascent + r->descent);
            if (DropCapKind(entry) == kDropCapRaised) {
                if (r->ascent > height * 4 / 5) lowered = r->ascent - height * 4 / 5;
            } else {
                SetDropCapState(c, r);
            }
        }
    }
    // The line keeps the raised letter's room.
    if (lowered) {
        height += lowered;
        for (int i = first; i < next; ++i) PeekLayoutLine(c, i)->lineHeight = int16_t(height);
    }
    // The paragraph's last line reaches down past a drop cap beside it.
    const int textBottom = top + spaceAbove + height;
    if (c->dropCapKind && c->dropCapKind != kDropCapRaised && (!after || (after->lineFlags & kLineParaFirst)) &&
        textBottom < c->dropCapBottom) {
        height += c->dropCapBottom - textBottom;
        for (int i = first; i < next; ++i) PeekLayoutLine(c, i)->lineHeight = int16_t(height);
    }
    if (!IsBody(c) && c->lineFloatCount > 0) {
        PlaceLineFloats(c, first, next);
        // Below the story's last line there is room down to the foot of the
        // pictures floating beside it, so that its cell or box holds them.
        const bool storyEnds = !after || (!after->paragraph->next && after->count == 0 && after->paragraph != para);
        const int foot = LineFloatsBottom(c);
        if (storyEnds && top + spaceAbove + height + extra < foot) {
            extra = foot - top - spaceAbove - height;
            for (int i = first; i < next; ++i) PeekLayoutLine(c, i)->spaceAfter = int16_t(extra);
        }
    }
    const int bottom = top + spaceAbove + height + extra;
    // The story's closing empty paragraph joins the last line.
    if (after && !after->paragraph->next && after->count == 0 && after->paragraph != para) {
        after->y = int16_t(bottom);
        after->lineHeight = after->textHeight = after->ascentPart = 0;
        after->ascent = after->descent = 0;
        after->spaceBefore = after->spaceAfter = 0;
        after->pageColumn = uint16_t(c->currentColumn * 4096 + (c->pageNumber % 4096));
        after->leftBound = after->rightBound = int16_t(ls.columnLeft);
        after->x = int16_t(ls.columnLeft);
        // Its own segment, so that aligning the line leaves it out.
        after->flags |= kRecSegmentStart;
        ++next;
    }
    c->hyphenationCounter = hyphenated ? 0 : int16_t(std::min(100, c->hyphenationCounter + 1));
    ls.endRecord = next;
    ls.lineBottom = bottom;
    ls.extraBelow = extra;
}
