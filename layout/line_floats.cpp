#include "layout/line_floats.h"

#include <algorithm>

#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "layout/line_records.h"

namespace {

using LineFloat = LayoutContext::LineFloat;
constexpr int kMaxLineFloats = int(sizeof(LayoutContext::lineFloats) / sizeof(LineFloat));

// The floating picture a record stands for, null for any other record.
InlineObject* FloatOfRecord(Document* doc, const LineRecord* r) {
    if (!r || !(r->flags & kRecObject)) return nullptr;
    const Paragraph* p = r->paragraph;
    if (!p || r->first + kObjectEscUnits > p->length || p->text[r->first] != kEscObject) return nullptr;
    InlineObject* object = ObjectFromHandle(doc, HandleAt(p->text + r->first + 2));
    return object && (object->placementFlags & kInlineFloatSides) ? object : nullptr;
}

bool OfThisArea(const LayoutContext* c, const LineFloat& f) {
    return f.areaFirstLine == c->areaFirstLine && f.column == c->currentColumn;
}

bool Beside(const LineFloat& f, int top, int bottom) { return bottom > f.top && top < f.bottom; }

// The object's box with its wrap distances, placed at the side from x
// (the start side's edge or the end side's).
LineFloat BoxAt(const InlineObject* o, bool start, int x, int top) {
    const int width = std::max(0, o->width) + std::max<int>(0, o->wrapDistances[0]) + std::max<int>(0, o->wrapDistances[2]);
    const int height = std::max(0, o->height) + std::max<int>(0, o->wrapDistances[1]) + std::max<int>(0, o->wrapDistances[3]);
    LineFloat f{};
    f.left = start ? x : x - width;
    f.right = f.left + width;
    f.top = top;
    f.bottom = top + height;
    return f;
}

CellObstacles& CurrentCellObstacles() {
    static CellObstacles current;
    return current;
}

// The obstacles of the story's first area join its floats once, as floats
// of no record (record -1: no line places them).
void NoteCellObstacles(LayoutContext* c) {
    const CellObstacles& o = CurrentCellObstacles();
    if (!o.boxes || !c->story || o.story != c->story || c->pageNumber != 0) return;
    for (int k = 0; k < c->lineFloatCount; ++k)
        if (c->lineFloats[k].record < 0 && OfThisArea(c, c->lineFloats[k])) return;
    for (const CellObstacle& b : *o.boxes) {
        if (c->lineFloatCount == kMaxLineFloats) break;
        c->lineFloats[c->lineFloatCount++] = {b.left, b.top, b.right, b.bottom, -1, c->areaFirstLine, c->currentColumn};
    }
}

}  // namespace

CellObstacles SwapCellObstacles(CellObstacles next) {
    const CellObstacles before = CurrentCellObstacles();
    CurrentCellObstacles() = next;
    return before;
}

void NoteLineFloats(LayoutContext* c, int firstRecord, int top) {
    int kept = 0;
    for (int k = 0; k < c->lineFloatCount; ++k) {
        const LineFloat& f = c->lineFloats[k];
        if (OfThisArea(c, f) && f.record < firstRecord) c->lineFloats[kept++] = f;
    }
    c->lineFloatCount = kept;
    NoteCellObstacles(c);
    const LineState& ls = c->line;
    for (int i = firstRecord; c->lineFloatCount < kMaxLineFloats; ++i) {
        LineRecord* r = GetLayoutLine(c, i, 1);
        if (!r || (i > firstRecord && (r->lineFlags & kLineParaFirst))) break;
        const InlineObject* o = FloatOfRecord(c->doc, r);
        if (!o) break;
        r->width = 0;
        r->ascent = r->descent = 0;
        // A float stands beside those of its side that it meets, at the
        // paragraph's indents.
        const bool start = (o->placementFlags & kInlineFloatStart) != 0;
        int x = start ? ls.columnLeft + std::max(0, ls.leftIndent) : ls.columnRight - std::max(0, ls.rightIndent);
        LineFloat f = BoxAt(o, start, x, top);
        for (int k = 0; k < c->lineFloatCount; ++k) {
            const LineFloat& other = c->lineFloats[k];
            if (!OfThisArea(c, other) || !Beside(other, f.top, f.bottom) || other.right <= f.left || other.left >= f.right)
                continue;
            // It moves past the one it meets, and is looked at again.
            x = start ? other.right : other.left;
            f = BoxAt(o, start, x, top);
            k = -1;
        }
        f.record = i;
        f.areaFirstLine = c->areaFirstLine;
        f.column = c->currentColumn;
        c->lineFloats[c->lineFloatCount++] = f;
    }
}

int NextLineFloatAcross(const LayoutContext* c, int from, int bandTop, int bandBottom, int* left, int* right) {
    for (int k = from; k < c->lineFloatCount; ++k) {
        const LineFloat& f = c->lineFloats[k];
        if (!OfThisArea(c, f) || !Beside(f, bandTop, bandBottom)) continue;
        *left = f.left;
        *right = f.right;
        return k + 1;
    }
    return 0;
}

bool LineClearsFloatAcross(const LayoutContext* c, int firstRecord, int bandTop, int bandBottom) {
    const LineRecord* line = c->lineFloatCount ? PeekLayoutLine(const_cast<LayoutContext*>(c), firstRecord) : nullptr;
    const uint16_t clear = line && line->paragraph ? uint16_t(line->paragraph->flags2 & (kParaClearLeft | kParaClearRight)) : 0;
    if (!clear) return false;
    for (int k = 0; k < c->lineFloatCount; ++k) {
        const LineFloat& f = c->lineFloats[k];
        if (!OfThisArea(c, f) || f.record < 0 || f.record >= firstRecord || !Beside(f, bandTop, bandBottom)) continue;
        // A float of the clearing paragraph itself stays beside it; one
        // whose record has left the window counts on both sides.
        const LineRecord* own = PeekLayoutLine(const_cast<LayoutContext*>(c), f.record);
        if (own && own->paragraph == line->paragraph) continue;
        const InlineObject* o = FloatOfRecord(c->doc, own);
        const uint32_t side = o ? o->placementFlags & kInlineFloatSides : kInlineFloatSides;
        if (((side & kInlineFloatStart) && (clear & kParaClearLeft)) || ((side & kInlineFloatEnd) && (clear & kParaClearRight)))
            return true;
    }
    return false;
}

int LineFloatsFootBelow(const LayoutContext* c, int bandTop, int bandBottom) {
    int foot = -1;
    for (int k = 0; k < c->lineFloatCount; ++k) {
        const LineFloat& f = c->lineFloats[k];
        if (OfThisArea(c, f) && Beside(f, bandTop, bandBottom) && f.bottom > bandTop)
            foot = foot < 0 ? f.bottom : std::min(foot, f.bottom);
    }
    return foot;
}

void PlaceLineFloats(LayoutContext* c, int first, int next) {
    for (int k = 0; k < c->lineFloatCount; ++k) {
        LineFloat& f = c->lineFloats[k];
        if (!OfThisArea(c, f) || f.record < first || f.record >= next) continue;
        LineRecord* r = PeekLayoutLine(c, f.record);
        const InlineObject* o = FloatOfRecord(c->doc, r);
        if (!o) continue;
        // The box starts at the line's text top; the picture stands in it
        // inside its wrap distances, its own segment of the line, so that
        // aligning the text beside it leaves it where it is.
        f.bottom += r->y - f.top;
        f.top = r->y;
        r->x = int16_t(f.left + std::max<int>(0, o->wrapDistances[0]));
        r->leftBound = r->rightBound = r->x;
        r->flags |= kRecSegmentStart;
        // Painting puts an object's top its ascent above the baseline.
        r->ascentPart = int16_t(o->ascent + std::max<int>(0, o->wrapDistances[1]) + GetBaselineOffset(c->doc, r->charFormat));
        if (LineRecord* after = f.record + 1 < next ? PeekLayoutLine(c, f.record + 1) : nullptr) after->flags |= kRecSegmentStart;
    }
}

int LineFloatsBottom(const LayoutContext* c) {
    int bottom = 0;
    for (int k = 0; k < c->lineFloatCount; ++k)
        if (OfThisArea(c, c->lineFloats[k])) bottom = std::max(bottom, c->lineFloats[k].bottom);
    return bottom;
}
