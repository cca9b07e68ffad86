/*
 * Turns a window point into a place in the document: a text position, an inline object, a table
 * cell, a line's selection bar or an outline symbol. HitTestViewPoint finds the page, converts the
 * point to page units and hands it to HitTestText with a note's story or the body. HitTestText and
 * HitTestTable then call each other down through frames and cells, each time with the point made
 * relative to the inner box. The nested calls work on stories, not pages, so the outer page and
 * page point are carried over or put back around them. HitTestFrameOnPage and ToObjectCoordinates
 * start from an earlier hit instead and relate its page point to one given object.
 */
#include "view/view_hit_test.h"

#include "view/view_state.h"

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "graphics/device_context.h"
#include "layout/vertical_pages.h"
#include "layout/note_parts.h"
#include "layout/page_areas.h"
#include "layout/paint_lines.h"
#include "docstruct/frame_chain.h"
#include "docmodel/page_formats.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"

namespace {

// The area of its story that a frame shows: its place in its chain.
int32_t FrameStoryArea(const FrameObject* frame) {
    // Keeps the index within the story's areas: with 3 areas, sequence 4 gives 2 and a negative
    // one gives 0. A frame without a story also gives 0.
    const int32_t last = frame->story && frame->story->areaCount > 0 ? frame->story->areaCount - 1 : 0;
    const int32_t sequence = FrameChainSequence(frame);
    return sequence < 0 ? 0 : sequence > last ? last : sequence;
}

// areaColumn packs two numbers: the low 12 bits are the area, the bits above them the column.
// 0x2005 is area 5, column 2.
int RunArea(const TextRun& r) { return r.areaColumn & 0x0FFF; }
int RunColumn(const TextRun& r) { return r.areaColumn >> 12; }
bool StartsLine(const Paragraph* p, int i) { return i == 0 || (p->runs[i].flags & kRunLineStart); }
// How far v lies outside the half-open range: for 10 to 20, v 8 gives 2, 19 gives 0 and 20 already
// gives 1.
int32_t Distance(int32_t v, int32_t from, int32_t to) { return v < from ? from - v : v >= to ? v - to + 1 : 0; }

// The box left of a line that selects it; empty when the line has no room
// left of its text.
RECT SelectionBarOf(Document* doc, const Story* story, const StoryArea& area, const Paragraph* p, int i) {
    const TextRun& r = p->runs[i];
    const ParaFormat* pf = p->paraFormat < doc->paraFormats.count ? &doc->paraFormats.items[p->paraFormat] : nullptr;
    int32_t left = 0, d = area.insets[0];
    const int column = RunColumn(r);
    if (column >= 1 && p->pageFormat < doc->pageFormats.count) {
        // Between columns the bar begins half way across the gap.
        const PageFormat* f = &doc->pageFormats.items[p->pageFormat];
        const int total = area.width - area.insets[0] - area.insets[2];
        d = area.insets[0] + GetColumnsTotalWidth(f, total, column);
        // With the column's text edge at 5000 and a gap of 400 before it, the bar starts at 4800.
        left = d - GetColumnGap(f, total, column - 1) / 2;
    }
    // The bar reaches to the indent of its own line: a left indent of 500 with a first-line indent
    // of -200 ends it at d + 300 on the first run and at d + 500 on later lines.
    int32_t right = d + (pf ? pf->leftIndent + (i == 0 ? pf->firstLineIndent : 0) : 0);
    // A line whose bound lies left of the text edge pulls the bar's end back with it, so the bar
    // does not cover the line. If that leaves right at or before left, Inside finds no point in
    // it.
    if (r.leftBound < d) right = r.leftBound;
    (void)story;
    return RECT{left, r.lineTop, right, r.lineTop + r.lineHeight};
}

// Width of the box left of a heading's first line that the painter draws
// the outline symbol into.
constexpr int32_t kOutlineSymbolWidth = 120;

// The outline symbol's box: only in the outline view, on the first line of
// a body paragraph; empty elsewhere.
RECT OutlineSymbolOf(Document* doc, const Story* story, const Paragraph* p, int i) {
    const TextRun& r = p->runs[i];
    // Inside is false for every point of this empty box, so callers may test it without asking
    // about the view mode first.
    if (doc->viewMode != 3 || story != &doc->body || i != 0 || (p->flags & kParaObject)) return RECT{0, 0, 0, 0};
    return RECT{r.x - kOutlineSymbolWidth, r.lineTop, r.x, r.lineTop + r.lineHeight};
}

// The run lies on its paragraph's last line.
bool InLastLine(const Paragraph* p, int i) {
    for (int k = i + 1; k < p->runCount; ++k)
        if (p->runs[k].flags & kRunLineStart) return false;
    return true;
}

bool Inside(const RECT& box, int32_t x, int32_t y) {
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

// A paragraph without a successor closes the story and is no place for text: unless kHitKeepEnds
// is set, such a position is cleared and the kind becomes kHitNothing. Otherwise the kind is left
// alone, so callers set it before they call.
void Finish(HitResult* result, Story* story, const TextPosition& pos, uint32_t flags) {
    if ((!pos.paragraph || !pos.paragraph->next) && !(flags & kHitKeepEnds)) {
        result->kind = kHitNothing;
        result->position = {};
        result->story = story;
        return;
    }
    result->story = story;
    result->position = pos;
}

// The box of an object run as the painter draws it, page units of the area.
RECT ObjectBoxOf(Document* doc, const Paragraph* p, const TextRun& r, const InlineObject* object) {
    // In an object paragraph the box is the whole line from r.y. Elsewhere the object stands on
    // the run's baseline: r.y 1000, baseline 300, offset 20, ascent 240 and descent 60 give a top
    // of 1040 and a height of 300.
    int32_t top = r.y;
    if (!(p->flags & kParaObject))
        top = r.y + (r.baseline & 0x7FFF) - GetBaselineOffset(doc, r.charFormat) - object->ascent;
    const int32_t height = (p->flags & kParaObject) ? r.lineHeight : object->ascent + object->descent;
    return RECT{r.x, top, r.x + r.width, top + height};
}

}  // namespace

// x and y count from the object's box. A check box is a square as wide as it is high and answers
// 3. A drop-down answers 1 on its button, a square to the right of the object's width: at width
// 1000 and height 240 that is x 1000 to 1239, or 0 to 1239 with wholeField.
int HitTestFormField(const InlineObject* object, int32_t x, int32_t y, int wholeField) {
    if (!object) return 0;
    const int32_t h = object->ascent + object->descent;
    if (y < 0 || y >= h) return 0;
    if (object->type == kObjectCheckBox) return x >= 0 && x < h ? 3 : 0;
    if (object->type == kObjectDropDown) {
        const int32_t left = wholeField ? 0 : object->width;
        return x >= left && x < object->width + h ? 1 : 0;
    }
    return 0;
}

InlineObject* GetInlineObjectOfRun(const Document* doc, const Paragraph* para, int run) {
    if (!para || run < 0 || run >= para->runCount) return nullptr;
    const TextRun& r = para->runs[run];
    // The whole escape must lie inside the paragraph before its first unit and the handle two
    // units further on are read.
    if (!(r.flags & kRunObject) || r.offset + kObjectEscUnits > para->length) return nullptr;
    if (para->text[r.offset] != kEscObject) return nullptr;
    return ObjectFromHandle(doc, HandleAt(para->text + r.offset + 2));
}

// w and h measure the area the way its lines run. With w 8000, h 6000 and one quarter turn, the
// point (100, 200) becomes (200, 5900). Only the low two bits of orientation count.
void RotatePointToArea(int32_t w, int32_t h, int orientation, int32_t x, int32_t y, int32_t* outX, int32_t* outY) {
    switch (orientation & 3) {
        case 1: *outX = y; *outY = h - x; break;
        case 2: *outX = w - x; *outY = h - y; break;
        case 3: *outX = w - y; *outY = x; break;
        default: *outX = x; *outY = y; break;
    }
}

// Works in three steps: the point is turned into the lines' coordinates, the area's runs are
// searched for the one under it or the nearest, and that run yields a position, an object, or a
// further search inside a frame or table. The kind starts as kHitNearText and stays so when no run
// was under the point. Without a story the position is left untouched.
void HitTestText(Document* doc, const HitRequest* request, uint32_t flags, InlineObject* object, HitResult* result,
                 DeviceContext* dc) {
    flags &= ~0x22u;
    Story* story = request->story;
    result->kind = kHitNearText;
    StoryArea* area = nullptr;
    int32_t x = 0, y = 0;
    const int areaIndex = request->area;
    StoryArea turnedPage{};
    if (story && areaIndex >= 0 && areaIndex < story->areaCount) {
        area = &story->areas[areaIndex];
        int align[3] = {0, 0, 0};
        int turns = GetAreaTextAlignment(story, areaIndex, align) ? align[1] & 3 : 0;
        if (story == &doc->body && BodyPageTurns(doc, areaIndex)) {
            // A vertical page: its lines lie a quarter turn away from it.
            turnedPage = *area;
            // Only the local copy is turned. The story's own area must stay as laid out, while the
            // searches below need the width, height and insets as the lines see them.
            TurnAreaForLines(&turnedPage);
            area = &turnedPage;
            turns = 1;
        }
        RotatePointToArea(area->width, area->height, turns, request->x, request->y, &x, &y);
    }
    if (!story) return;
    // No lines to search here: the answer is the story's end.
    if (!area || !area->firstParagraph || !area->firstParagraph->next) {
        TextPosition end{};
        MoveToStoryEnd(story, &end, 1);
        Finish(result, story, end, flags);
        return;
    }
    // The runs in reading order: an exact hit, or the nearest run.
    Paragraph* hitPara = nullptr;
    int hitRun = 0;
    bool exact = false;
    Paragraph* bestPara = nullptr;
    int bestRun = 0, bestColumn = -1;
    int32_t bestDx = 32767, bestDy = 32767;
    bool stop = false;
    for (Paragraph* p = area->firstParagraph; p && p->next && !stop; p = p->next) {
        // An area may begin in the middle of a paragraph, whose earlier runs belong to the area
        // before.
        const int first = p == area->firstParagraph ? area->firstRun : 0;
        // A later paragraph that starts in another area ends the search. The first one is exempt,
        // because its first run may lie in the area before.
        if (p != area->firstParagraph && p->runCount > 0 && RunArea(p->runs[0]) != areaIndex) break;
        if (p->flags2 & kParaHidden) {
            // The continue below skips the same test at the foot of the loop, so it is made here
            // too; otherwise the search would run on past the area's last paragraph.
            if (p == area->lastParagraph) break;
            continue;
        }
        for (int i = first; i < p->runCount; ++i) {
            const TextRun& r = p->runs[i];
            if (RunArea(r) != areaIndex) {
                stop = true;
                break;
            }
            // Symbol and bar are tested before the text, and only on a run that starts a line, so
            // each line offers them once.
            if (StartsLine(p, i) && Inside(OutlineSymbolOf(doc, story, p, i), x, y)) {
                result->kind = kHitOutlineSymbol;
                Finish(result, story, TextPosition{p, 0, 0, 0}, flags | kHitKeepEnds);
                return;
            }
            RECT bar = SelectionBarOf(doc, story, *area, p, i);
            const RECT symbol = OutlineSymbolOf(doc, story, p, i);
            // The bar ends where the symbol begins.
            if (symbol.right > symbol.left && bar.right > symbol.left) bar.right = symbol.left;
            if (StartsLine(p, i) && Inside(bar, x, y)) {
                result->kind = kHitSelectionBar;
                Finish(result, story, TextPosition{p, r.offset, uint16_t(i), 0}, flags | kHitKeepEnds);
                return;
            }
            const int32_t bottom = r.lineTop + r.lineHeight;
            // The line's full height counts, not the run's own, so a point above small characters
            // in a tall line still hits them.
            if (x >= r.x && x < r.x + r.width && y >= r.lineTop && y < bottom) {
                hitPara = p;
                hitRun = i;
                exact = true;
                stop = true;
                break;
            }
            // The given object's box counts as its run: a form field's box
            // or button may reach past the line.
            if (object && (r.flags & kRunObject) && GetInlineObjectOfRun(doc, p, i) == object) {
                const RECT box = ObjectBoxOf(doc, p, r, object);
                // wholeField is 1, so the text part of a drop-down counts as well as its button.
                if (HitTestFormField(object, x - box.left, y - box.top, 1)) {
                    hitPara = p;
                    hitRun = i;
                    exact = true;
                    stop = true;
                    break;
                }
            }
            const int32_t dy = Distance(y, r.lineTop, bottom), dx = Distance(x, r.x, r.x + r.width);
            const int column = RunColumn(r);
            // The first run of a further column. If it is no nearer sideways than the best so far,
            // the search ends: with x 4200 and a best distance of 201, a column starting at 4500
            // is 300 away and loses. If it is nearer, the search starts over with this column,
            // whatever the vertical distance was before.
            if (column > bestColumn) {
                if (dx >= bestDx) {
                    stop = true;
                    break;
                }
                bestPara = p;
                bestRun = i;
                bestColumn = column;
                // Measured to the line's bounds, not the run's. For a point between them this is
                // 0, and a later run of the column then wins only by being nearer vertically.
                bestDx = Distance(x, r.leftBound, r.rightBound);
                bestDy = dy;
            } else if (dy < bestDy || (dy == bestDy && dx < bestDx)) {
                // Vertical distance decides; the sideways one only breaks ties within equally near
                // lines.
                bestPara = p;
                bestRun = i;
                bestDy = dy;
                bestDx = dx;
            }
            // Runs come in reading order, so with the point above this line's bottom and left of
            // this run's end, those that follow are taken to be further off.
            if (y < bottom && x < r.x + r.width) {
                stop = true;
                break;
            }
        }
        if (p == area->lastParagraph) break;
    }
    if (!exact) {
        // No run was measured, for instance because every paragraph was hidden: the story's first
        // paragraph stands in, and the test below sends one without runs to the story's end.
        if (!bestPara) {
            bestPara = story->first;
            bestRun = 0;
        }
        hitPara = bestPara;
        hitRun = bestRun;
    }
    if (!hitPara || hitRun >= hitPara->runCount) {
        TextPosition end{};
        MoveToStoryEnd(story, &end, 1);
        Finish(result, story, end, flags);
        return;
    }
    const TextRun* run = &hitPara->runs[hitRun];
    // The caller wants just the run: the position is its start, objects are not entered, and the
    // kind stays kHitNearText even for an exact hit.
    if (flags & kHitRunOnly) {
        Finish(result, story, TextPosition{hitPara, run->offset, uint16_t(hitRun), 0}, flags);
        return;
    }
    if (!exact) {
        TextPosition pos{hitPara, run->offset, uint16_t(hitRun), 0};
        MoveToLineStart(story, &pos, 0);
        InlineObject* under = nullptr;
        if (!(hitPara->flags & kParaObject)) under = PositionAtDrawnX(doc, story, &pos, x);
        if ((hitPara->flags & kParaObject) || under) {
            // Beside an object: as a hit on its run, the point brought into
            // the run's box.
            if (under) {
                hitPara = pos.paragraph;
                hitRun = pos.runIndex;
                run = &hitPara->runs[hitRun];
            }
            // The box is half-open, so the last point inside is one short of its end: for a run at
            // 1000 with width 300, x 1500 becomes 1299 and 900 becomes 1000.
            x = x < run->x ? run->x : x >= run->x + run->width ? run->x + run->width - 1 : x;
            y = y < run->lineTop ? run->lineTop : y >= run->lineTop + run->lineHeight ? run->lineTop + run->lineHeight - 1 : y;
            // Marks the point as moved. It now often lies on the very edge of the box, which would
            // otherwise count as a hit on a frame's border instead of its text.
            flags |= kHitOnObjectRun;
            exact = true;
        } else {
            const bool below = y >= run->lineTop + run->lineHeight;
            // kHitTakeEnds is asked first, so with both flags set a point below the last line
            // gives this paragraph's end and not the next paragraph.
            if ((flags & kHitTakeEnds) && below && InLastLine(hitPara, hitRun)) {
                // Below a paragraph's last line: the paragraph's end.
                pos = TextPosition{hitPara, run->offset, uint16_t(hitRun), 0};
                MoveToParagraphEnd(story, &pos);
            } else if ((flags & kHitKeepEnds) && below && x >= run->x + run->width) {
                // The next paragraph may be the one that closes the story; kHitKeepEnds makes
                // Finish keep it.
                MoveToNextParagraph(story, &pos, 1);
            }
            Finish(result, story, pos, flags);
            return;
        }
    }
    // A run under the point.
    result->kind = kHitText;
    // Only noted: the text position inside the field is still worked out below.
    if ((run->flags & kRunField) && !(flags & kHitOnObjectRun)) {
        result->fieldRun = hitRun;
        result->onField = 1;
    }
    if (run->flags & kRunObject) {
        InlineObject* o = GetInlineObjectOfRun(doc, hitPara, hitRun);
        if (o) {
            const RECT box = ObjectBoxOf(doc, hitPara, *run, o);
            result->object = o;
            result->objectX = x - box.left;
            result->objectY = y - box.top;
            if (o->type == kObjectFrame) {
                auto* frame = static_cast<FrameObject*>(o);
                // The border is two device units wide, or 20 logical units without a device
                // context. With 20 and a box from 1000, x 1000 to 1019 hits the frame itself and
                // 1020 its text.
                const int32_t t = dc ? DeviceToLogicalWidth(dc, 2) : 20;
                const bool border = !(flags & kHitOnObjectRun) &&
                                    (x < box.left + t || x >= box.right - t || y < box.top + t || y >= box.bottom - t);
                // A frame without a story has no text to go into, so each point on it hits the
                // object.
                if (border || !frame->story) {
                    result->kind = kHitObject;
                    Finish(result, story, TextPosition{hitPara, run->offset, uint16_t(hitRun), 0}, flags | kHitKeepEnds);
                    return;
                }
                const HitRequest inner = {frame->story, FrameStoryArea(frame), result->objectX, result->objectY};
                // A fresh result keeps the object and field marks set above out of a hit in the
                // frame's text. Only the page and page point are carried over.
                HitResult sub = {};
                HitTestText(doc, &inner, flags & ~kHitOnObjectRun, object, &sub, dc);
                sub.page = result->page;
                sub.x = result->x;
                sub.y = result->y;
                *result = sub;
                return;
            }
            if (o->type == kObjectTable) {
                Table* table = static_cast<TableObject*>(o)->table;
                if (table) {
                    const int32_t tx = x - run->x, ty = y - run->y;
                    // The run's index serves as the fragment's number: the table's paragraph has
                    // one run for each fragment. The point is passed on from the run's corner.
                    HitTestTable(doc, table, hitRun, tx, ty, flags & ~kHitOnObjectRun, object, result, dc);
                    return;
                }
            }
            result->kind = kHitObject;
            // The right half of an object gives the position after it: in a box from 1000 to 1400,
            // x 1200 lands behind the escape and 1199 before it.
            const bool after = exact && x >= (box.left + box.right) / 2;
            Finish(result, story, TextPosition{hitPara, uint16_t(run->offset + (after ? kObjectEscUnits : 0)),
                                               uint16_t(hitRun), uint16_t(after ? kObjectEscUnits : 0)},
                   flags | kHitKeepEnds);
            return;
        }
    }
    TextPosition pos{hitPara, run->offset, uint16_t(hitRun), 0};
    if (RunShownReordered(doc, hitPara, *run)) {
        // Text shown in another order: the character drawn under x.
        const int into = RunUnitsAtX(doc, hitPara, *run, x);
        pos = {hitPara, uint16_t(run->offset + into), uint16_t(hitRun), uint16_t(into)};
    } else {
        FindCharAtX(story, hitPara, hitRun, x, &pos);
    }
    Finish(result, story, pos, flags);
}

// Finds the row, then the cell, and goes on into the cell's story or reports the cell itself. x
// and y count from the fragment's top left corner. A fragment number out of range gives
// kHitNothing.
void HitTestTable(Document* doc, Table* table, int fragment, int32_t x, int32_t y, uint32_t flags, InlineObject* object,
                  HitResult* result, DeviceContext* dc) {
    if (!table || table->rowCount <= 0 || fragment < 0 || fragment >= table->fragmentCount) {
        result->kind = kHitNothing;
        return;
    }
    const TableFragment& f = table->fragments[fragment];
    // The row: repeated header rows first, then the fragment's own.
    int row = -1;
    bool heading = false;
    int32_t top = 0;
    // Adds up heights from the fragment's top; when no header row holds the point, top is left at
    // the first row below them.
    for (int i = 0; i < f.headingRows && i < table->rowCount; ++i) {
        if (y < top + table->rows[i].height) {
            row = i;
            heading = true;
            break;
        }
        top += table->rows[i].height;
    }
    if (row < 0) {
        for (int r = f.firstRow; r < f.firstRow + f.rowCount && r < table->rowCount; ++r) {
            const int32_t h = GetFragmentRowHeight(table, &f, r);
            row = r;
            if (y < top + h) break;
            // top moves on only when another row follows, so a point below the fragment keeps the
            // last row and that row's top. With rows of 300 and 400 and no header rows, y 900
            // gives the second row with top 300.
            if (r + 1 < f.firstRow + f.rowCount && r + 1 < table->rowCount) top += h;
        }
    }
    // A fragment without rows of its own falls back to its first row's index, kept within the
    // table.
    if (row < 0) row = f.firstRow < table->rowCount ? f.firstRow : table->rowCount - 1;
    // In a later fragment a point on a repeated header row is taken to mean the first row that
    // really belongs there.
    if (heading && (flags & kHitHeaderRowsAsFirst) && fragment > 0) {
        row = f.firstRow;
        heading = false;
    }
    const TableRow& tr = table->rows[row];
    if (tr.cellCount <= 0) {
        result->kind = kHitNothing;
        return;
    }
    // The cell under x (a right-to-left row's cells run from the right);
    // left of every cell the leftmost, right of every cell the rightmost.
    int column = 0;
    for (int c = 1; c < tr.cellCount; ++c) {
        const bool rightOfColumn = tr.cells[c].x > tr.cells[column].x;
        // Works for both directions. With x 1200, cells at 0, 1000, 2500 give column 1: 1000 is
        // not beyond x, 2500 is. Cells at 2500, 1000, 0 also give column 1: the first starts right
        // of x and is given up, the second is kept.
        if (rightOfColumn ? tr.cells[c].x <= x : tr.cells[column].x > x) column = c;
    }
    int32_t cy = y - top;
    int originRow = row, originColumn = column;
    if (tr.cells[column].flags & kCellMerged) {
        CellPlace origin{};
        // A covered cell answers with the cell its merge starts from, and that row and column are
        // reported. If no origin is found the covered cell is used itself.
        if (FindMergedCellOrigin(table, row, column, &origin)) {
            originRow = origin.row;
            originColumn = origin.cell;
            cy = y - GetFragmentHeight(table, fragment, originRow);
            if (cy < 0) cy = 0;
        }
    }
    const TableCell& cell = table->rows[originRow].cells[originColumn];
    if ((cell.flags & kCellKindMask) == kCellHoldsStory && cell.story && cell.story->areaCount > 0) {
        // A row split over fragments shows a further area of the cell's story in each of them,
        // while a repeated header row shows its first area again.
        int area = heading ? 0 : CountRowContinuations(table, fragment, originRow);
        if (area < 0) area = 0;
        if (area >= cell.story->areaCount) area = cell.story->areaCount - 1;
        int32_t cx = x - cell.x;
        const int32_t rowHeight = GetFragmentRowHeight(table, &f, row);
        cx = cx < 0 ? 0 : cx > cell.width ? cell.width : cx;
        cy = cy < 0 ? 0 : cy > rowHeight ? rowHeight : cy;
        const HitRequest inner = {cell.story, area, cx, cy};
        // The reset below wipes the whole result, including the table object that HitTestText
        // noted, so the page and page point are saved first.
        const int32_t page = result->page, px = result->x, py = result->y;
        *result = HitResult{};
        HitTestText(doc, &inner, flags, object, result, dc);
        result->page = page;
        result->x = px;
        result->y = py;
        return;
    }
    // A cell without a story to enter. objectX and objectY stay relative to the fragment, not to
    // the cell.
    result->kind = kHitCell;
    result->table = table;
    result->row = originRow;
    result->column = originColumn;
    result->objectX = x;
    result->objectY = y;
}

// Answers as if the point were in the frame even when it lies outside: HitTestText then takes the
// nearest text. Anything but a frame with laid-out text gives the hit back unchanged.
HitResult HitTestFrameOnPage(View* view, const HitResult& at, InlineObject* frame, uint32_t flags) {
    HitResult hit = at;
    auto* f = static_cast<FrameObject*>(frame);
    if (!frame || frame->type != kObjectFrame || !f->story || f->story->areaCount <= 0) return hit;
    // A frame of a chain shows its own area of the shared story.
    int32_t x = at.x - frame->x, y = at.y - frame->y;
    // From another page (a drag that left it) the point stays inside the frame.
    if (frame->placementPage != at.page && (frame->flags & kObjectHostItem)) {
        x = x < 0 ? 0 : x > frame->width ? frame->width : x;
        y = y < 0 ? 0 : y > frame->height ? frame->height : y;
    }
    const HitRequest request = {f->story, FrameStoryArea(f), x, y};
    HitTestText(view->document, &request, flags, nullptr, &hit, view->dc);
    hit.page = at.page;
    hit.x = at.x;
    hit.y = at.y;
    return hit;
}

// Gives `at` back unchanged when the object or its run cannot be located. Otherwise the object and
// the point relative to its box are filled in; the point may lie outside the box, so the values
// can be negative. Frames are searched for text instead.
HitResult ToObjectCoordinates(View* view, const HitResult& at, InlineObject* object, uint32_t flags) {
    if (!object || at.kind == kHitNone) return at;
    if (object->type == kObjectFrame) return HitTestFrameOnPage(view, at, object, flags);
    Paragraph* p = object->anchorParagraph;
    if (!p || !object->anchorStory) return at;
    // The run that holds the object's escape (the anchor's run index is
    // not kept up to date by every edit).
    int run = -1;
    for (int i = 0; i < p->runCount && run < 0; ++i)
        if ((p->runs[i].flags & kRunObject) && GetInlineObjectOfRun(view->document, p, i) == object) run = i;
    if (run < 0) return at;
    const TextRun& r = p->runs[run];
    // The object's line lies in a text area of its story: the area's corner
    // on the page takes the page point to the line's coordinates.
    PositionPageInfo info{};
    if (GetPositionPageInfo(object->anchorStory, r.areaColumn & 0xFFF, at.page, &info) < 0) return at;
    int32_t x = at.x - info.originX, y = at.y - info.originY;
    // Each page point counts from the top of its own page. With the object on a page at y 20000
    // and the point 500 down a page at 30000, y grows by 10000 before the box is taken off.
    if (info.page != at.page && info.page >= 0 && info.page < view->document->pageCount &&
        at.page < view->document->pageCount)
        y += view->document->pages[at.page].y - view->document->pages[info.page].y;
    const RECT box = ObjectBoxOf(view->document, p, r, object);
    HitResult hit = at;
    hit.object = object;
    hit.objectX = x - box.left;
    hit.objectY = y - box.top;
    return hit;
}

HitResult HitTestViewPoint(View* view, int32_t windowX, int32_t windowY, uint32_t flags, InlineObject* object) {
    HitResult hit = {};
    Document* doc = view->document;
    // Without a page under the point the result goes back still zeroed.
    if (doc->pageCount <= 0) return hit;
    const int page = GetPageAtWindowY(view, windowY);
    if (page < 0 || page >= doc->pageCount) return hit;
    const int32_t scale = view->scale > 0 ? view->scale : 1200;
    hit.page = page;
    // The scroll position is added after scaling, so it is in page units. For y the page's own top
    // is then taken off, which makes the point count from the page's corner.
    hit.x = ScaleSigned(windowX, scale, ViewDpiX()) + view->scrollX;
    hit.y = ScaleSigned(windowY, scale, ViewDpiY()) + view->scrollY - doc->pages[page].y;
    // This page has no body text laid out yet: the caller gets just the page and the point on it.
    if (page >= doc->body.areaCount) return hit;
    // A note's lines at the page foot take the point into the note's story.
    NoteLinePlace note{};
    // Notes are asked before the body, since the body search would settle on its own nearest line.
    // Pages with turned lines are left out.
    if (!BodyPageTurns(doc, page) && FindNoteLinesAtPagePoint(doc, page, hit.x, hit.y, &note)) {
        const HitResult at = hit;
        const HitRequest inner = {static_cast<FrameObject*>(note.note)->story, note.area, hit.x - note.originX,
                                  hit.y - note.originY};
        HitTestText(doc, &inner, flags, object, &hit, view->dc);
        hit.page = at.page;
        hit.x = at.x;
        hit.y = at.y;
        return hit;
    }
    const HitRequest request = {&doc->body, page, hit.x, hit.y};
    HitTestText(doc, &request, flags, object, &hit, view->dc);
    return hit;
}
