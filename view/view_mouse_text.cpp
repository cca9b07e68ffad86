/*
 * Turns mouse hits that are already resolved to text, cells or objects into the view's caret,
 * selection or cell range. A press sets the cursor, the anchor and `view->tool`; the moves that
 * follow read the tool and the cursor kind to choose between growing text, whole lines or a cell
 * range. The release still needs both the tool and the selecting flag, to tell a click from a
 * drag, and clears them last. A selection lies within one story, so a drag into another story
 * becomes a cell range or takes the frame it came from as one item.
 */
#include "view/view_mouse_text.h"

#include "docstruct/cross_reference.h"
#include "docstruct/field_record.h"
#include "view/browse_reference_hint.h"

#include <windows.h>

#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/heading_styles.h"
#include "docmodel/story.h"
#include "docmodel/story_walk.h"
#include "docmodel/text_position.h"
#include "docstruct/form_field.h"
#include "docstruct/hyperlink_table.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/table_selection.h"
#include "docstruct/view_selection.h"
#include "layout/background_layout.h"
#include "view/outline_view.h"
#include "view/format_copy.h"
#include "view/hyperlink_follow.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_mouse.h"
#include "view/view_movers.h"
#include "view/view_objects.h"
#include "view/view_record.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"
#include "view/view_windows.h"

namespace {
constexpr uint16_t kToolLines = 6;
// Neither 0 nor `kToolLines`, so `MouseMoveInText` lets the selected block stand while the button
// is held.
constexpr uint16_t kToolOutlineBlock = 7;
// Set by a press on nothing: moves are then ignored, and the release only puts the tool back to 0.
constexpr uint16_t kToolNothing = 13;
constexpr uint32_t kOptionWholeWords = 0x40;
constexpr uint32_t kObjectSelection = 0x02;  // view flags: objects are being selected

// Compares paragraph and offset alone, so a position whose run was not yet resolved still equals
// its resolved twin.
bool SamePlace(const TextPosition& a, const TextPosition& b) {
    return a.paragraph == b.paragraph && a.offset == b.offset;
}

// The table and cell that hold a story, when it is a cell story.
Table* CellOfStory(Story* story, CellPlace* place) {
    // The owner is a table only for a cell story, so the kind has to be tested before the cast.
    if (!story || (story->kindFlags & kStoryKindMask) != kStoryCell || !story->owner) return nullptr;
    Table* table = static_cast<Table*>(story->owner);
    return FindCellOfStory(table, story, place) ? table : nullptr;
}
}  // namespace

// False while a cell range or a frame is selected, even if `view->story` still names this story:
// there is then no text anchor to extend from.
bool IsInSelectionStory(const View* view, const Story* story) {
    return (view->cursorKind == kCursorCaret || view->cursorKind == kCursorSelection) && view->story == story;
}

// The hit lies in another cell of the table that holds the selection:
// that table and the hit's cell.
Table* SpansTableCells(View* view, const HitResult& hit, CellPlace* at) {
    // A cell hit brings its table and place along; for other hits they are found from the story.
    // Only the table directly holding that story counts, not one further out.
    Table* table = nullptr;
    if (hit.kind == kHitCell) {
        table = hit.table;
        *at = {hit.row, hit.column};
    } else {
        table = CellOfStory(hit.story, at);
    }
    if (!table) return nullptr;
    // With a range already running, each cell of its table is accepted, the starting one too, so
    // that the range can shrink back to it.
    if (view->cursorKind == kCursorCells) return view->selectedTable == table ? table : nullptr;
    CellPlace mine{};
    if (CellOfStory(view->story, &mine) != table) return nullptr;
    // A hit in the selection's own cell gives null, which leaves the drag a text selection. From
    // row 1, cell 2 a hit in row 1, cell 3 gives the table.
    return (mine.row != at->row || mine.cell != at->cell) ? table : nullptr;
}

namespace {
// Starting from text, the range is first opened on the cell holding the cursor (last argument 1),
// and then its other end is moved to the target (0). Without the first call the range would have
// no starting cell.
void ExtendCellRange(View* view, Table* table, const CellPlace& to) {
    if (view->cursorKind != kCursorCells) {
        CellPlace from{};
        if (CellOfStory(view->story, &from) != table) return;
        SelectTableCellRange(view, table, from.row, from.cell, 1);
    }
    SelectTableCellRange(view, table, to.row, to.cell, 0);
}
}  // namespace

// Whole words while dragging (when the option is on): a growing selection
// takes both ends to word starts; a shrinking one leaves the cursor until
// the mouse passes the place of the last growth.
void ExtendSelectionByWords(View* view, TextPosition* p, int reset) {
    // `p` is both input and result: the mouse place comes in, the place for the cursor goes out.
    // The anchor end is changed directly in the view. With the option off neither is touched.
    if (!(GetViewOptionWordA() & kOptionWholeWords)) return;
    // A press only records its place as the first place of growth; the selection stays as it is.
    if (reset) {
        view->wordAnchor = *p;
        return;
    }
    Story* story = view->story;
    const TextPosition a = view->anchor.pos, c = view->cursor.pos;
    if (SamePlace(*p, a) || SamePlace(*p, c)) return;
    auto before = [](const TextPosition& x, const TextPosition& y) { return IsPositionBefore(x, y); };
    // A reference, so that each growth is remembered in the view for the next move.
    TextPosition& w = view->wordAnchor;
    auto growForward = [&] {
        // The raw mouse place is kept, before `p` is moved on to the word boundary; the shrinking
        // test below compares mouse places with each other.
        w = *p;
        TextPosition start = view->anchor.pos;
        MoveToWordStart(story, &start);
        view->anchor.pos = start;
        view->anchor.flags = 0;
        MoveToNextWordStart(story, p);
    };
    // The mirror of the above: the anchor goes to the far side of its word and the cursor to the
    // near side, so the word pressed in stays selected.
    auto growBackward = [&] {
        w = *p;
        TextPosition next = view->anchor.pos;
        MoveToNextWordStart(story, &next);
        view->anchor.pos = next;
        view->anchor.flags = 0;
        MoveToWordStart(story, p);
    };
    // Back inside a forward selection. With anchor 0, cursor 8 and last growth at 5, a mouse at 6
    // keeps the cursor at 8 and moves the growth place to 6; a mouse at 4 then lies before it, and
    // the cursor follows to 4 by characters.
    if (before(a, *p) && before(*p, c)) {
        if (before(w, *p)) {
            w = *p;
            *p = c;
        } else if (SamePlace(w, *p)) {
            *p = c;
        }
    } else if (!before(c, a) && !before(*p, c)) {
        // Past the cursor of a forward selection, or forward from a caret, where anchor and cursor
        // are equal.
        growForward();
    } else if (before(c, *p) && before(*p, a)) {
        if (before(*p, w)) {
            w = *p;
            *p = c;
        } else if (SamePlace(*p, w)) {
            *p = c;
        }
    } else if (before(c, a) && before(a, *p)) {
        // The mouse crossed the anchor of a backward selection, which now runs forward.
        growForward();
    } else {
        // What remains is a mouse before both ends: a backward selection growing, a forward one
        // crossing its anchor, or a caret dragged back.
        growBackward();
    }
}

// The cursor end of the selection follows the mouse: by lines while the
// line tool runs, by characters or words otherwise.
void ExtendSelectionToPoint(View* view, Story*, TextPosition p) {
    // The story passed in is not used; the anchor belongs to the view's story, so callers check
    // first that the hit lies in it.
    Story* story = view->story;
    ResolvePositionRun(&p);
    if (view->cursorKind == kCursorCaret) view->anchor = view->cursor;
    if (view->tool == kToolLines) {
        // The direction before this move tells on which side of the pressed line the anchor
        // stands.
        const bool backward = IsPositionBefore(view->cursor.pos, view->anchor.pos);
        if (IsPositionBefore(p, view->anchor.pos)) {
            if (!backward) MoveToNextLine(story, &view->anchor.pos, 1);
            MoveToLineStart(story, &p, 0);
        } else {
            // Turning forward again undoes that step, so the anchor is back at the start of the
            // pressed line.
            if (backward) MoveToPreviousLine(story, &view->anchor.pos, 0, 1);
            MoveToNextLine(story, &p, 1);
        }
        view->anchor.flags = 0;
    } else {
        ExtendSelectionByWords(view, &p, 0);
    }
    // Read only now, since both branches above may have moved the view's anchor.
    TextPosition anchor = view->anchor.pos;
    // A move that leaves the cursor in place needs no new selection; in line mode it is set
    // anyway.
    if (SamePlace(p, view->cursor.pos) && view->cursorKind == kCursorSelection && view->tool != kToolLines) return;
    SetViewCursor(view, story, &p, &anchor, 2);
}

namespace {
// A press in the selection bar selects its line; with Shift the existing
// selection, grown to whole lines, joins it.
void SelectLines(View* view, const HitResult& hit, bool shift) {
    Story* story = hit.story;
    TextPosition start = hit.position, end = hit.position;
    MoveToLineStart(story, &start, 0);
    MoveToNextLine(story, &end, 1);
    if (shift && IsInSelectionStory(view, story)) {
        TextPosition a{}, b{};
        if (GetOrderedSelection(view, &a, &b) >= 0 || view->cursorKind == kCursorCaret) {
            // A caret counts as an empty selection, so its line joins as well.
            if (view->cursorKind == kCursorCaret) a = b = view->cursor.pos;
            TextPosition lineStartOfEnd = b;
            MoveToLineStart(story, &lineStartOfEnd, 0);
            MoveToLineStart(story, &a, 0);
            if (!SamePlace(lineStartOfEnd, b) || SamePlace(a, b)) MoveToNextLine(story, &b, 1);
            if (IsPositionBefore(a, start)) start = a;
            if (IsPositionBefore(end, b)) end = b;
        }
    }
    view->tool = kToolLines;
    // Cursor at the end and anchor at the start: `ExtendSelectionToPoint` reads this order as a
    // forward selection.
    SetViewCursor(view, story, &end, &start, 1 | 2);
}
}  // namespace

namespace {
// A press on a heading's outline symbol selects the heading with the
// deeper paragraphs after it.
void SelectOutlineBlock(View* view, const HitResult& hit) {
    Story* story = hit.story;
    // Headings made since the outline view opened (by style or level
    // commands) have their levels and the depths under them only now.
    if (view->document && story == &view->document->body) ComputeOutlineLevels(view->document);
    TextPosition anchor = hit.position;
    // The anchor starts after any format codes at the hit, while the block's end is sought from
    // the hit itself.
    SkipFormatCodesForward(&anchor);
    TextPosition end{};
    FindOutlineBlockEnd(story, &hit.position, &end);
    view->tool = kToolOutlineBlock;
    SetViewCursor(view, story, &end, &anchor, 0);
}
}  // namespace

namespace {
// Without Shift both ends are the hit. With Shift in the same story the far end stays: anchor 3,
// cursor 8 and a press at 12 give 3 to 12, while a caret at 8 becomes the anchor and gives 8 to
// 12.
void PlaceAt(View* view, const HitResult& hit, bool shift) {
    TextPosition cursor = hit.position;
    TextPosition anchor = cursor;
    if (shift && IsInSelectionStory(view, hit.story))
        anchor = view->cursorKind == kCursorSelection ? view->anchor.pos : view->cursor.pos;
    SkipFormatCodesForward(&cursor);
    SkipFormatCodesForward(&anchor);
    SetViewCursor(view, hit.story, &cursor, &anchor, 1 | 2 | 8);
    // The last argument only records the press as the start for whole-word dragging.
    ExtendSelectionByWords(view, &cursor, 1);
}
}  // namespace

// A cell without a story of its own gets one, and the hit its start.
bool ResolveCellHit(Document* doc, HitResult* hit) {
    // Other hits pass unchanged and are usable when they have a story. False means there is no
    // paragraph to put a caret in; a cell hit is then left as it was.
    if (hit->kind != kHitCell) return hit->story != nullptr;
    Story* story = GetCellStory(doc, hit->table, hit->row, hit->column, true, nullptr);
    if (!story || !story->first) return false;
    hit->kind = kHitText;
    hit->story = story;
    hit->position = TextPosition{story->first, 0, 0, 0};
    return true;
}

int MouseDownInText(View* view, HitResult hit, uint32_t keys) {
    const bool shift = (keys & MK_SHIFT) != 0;
    // A field press left from earlier must not make this press's release operate the field.
    view->flags &= ~kViewFormFieldPress;
    // While objects are being selected the text takes no press except on an object; 0 tells the
    // caller it was not handled.
    if ((view->flags & kObjectSelection) && hit.kind != kHitObject) return 0;
    CellPlace cell{};
    switch (hit.kind) {
        case kHitSelectionBar: SelectLines(view, hit, shift); return 1;
        case kHitOutlineSymbol: SelectOutlineBlock(view, hit); return 1;
        case kHitCell:
            if (shift) {
                if (Table* table = SpansTableCells(view, hit, &cell)) {
                    ExtendCellRange(view, table, cell);
                    return 1;
                }
            }
            break;
        case kHitObject:
            // Within the same story Shift extends the text selection over the object, a form field
            // included, instead of selecting the field.
            if (shift && IsInSelectionStory(view, hit.story)) break;
            if (shift) {
                if (Table* table = SpansTableCells(view, hit, &cell)) {
                    ExtendCellRange(view, table, cell);
                    return 1;
                }
            }
            // A form field is selected as a whole, and a press on its box
            // or button operates it on release; any other object takes
            // the caret beside it.
            if (hit.object && (hit.object->type == kObjectCheckBox || hit.object->type == kObjectDropDown)) {
                SelectInlineObject(view, hit.object);
                // Only marks the press; `MouseUpInText` tests the box again, so press and release
                // must both fall on it.
                if (HitTestFormField(hit.object, hit.objectX, hit.objectY, 1)) view->flags |= kViewFormFieldPress;
                SetCursor(GetViewCursorSlot(6));
                return 1;
            }
            break;
        case kHitNothing:
            view->tool = kToolNothing;
            DestroyViewCaret(view);
            ResetViewCursor(view);
            return 1;
        default:
            // Three outcomes: another cell of the same table makes a cell range; a selection that
            // cannot cross leaves all as it is; otherwise the code below places the cursor,
            // keeping the far end only if the hit's story is now the selection's.
            if (shift && !IsInSelectionStory(view, hit.story)) {
                if (Table* table = SpansTableCells(view, hit, &cell)) {
                    ExtendCellRange(view, table, cell);
                    return 1;
                }
                // Into another story: a cell range there, or the frame the
                // selection comes from as a whole.
                if (!ExtendSelectionAcrossStories(view, hit.story, hit.position) || view->cursorKind == kCursorCells)
                    return 1;
            }
            break;
    }
    // Has to come before `PlaceAt`, which needs a story and a position; a cell hit without a
    // usable story leaves the cursor alone.
    if (!ResolveCellHit(view->document, &hit)) return 1;
    PlaceAt(view, hit, shift);
    DestroyViewCaret(view);
    SyncCursorWithLayout(view, 0, 1);
    return 1;
}

int MouseMoveInText(View* view, HitResult hit, uint32_t, int) {
    if (view->flags & kObjectSelection) return 0;
    DestroyViewCaret(view);
    // Only plain text and line selection follow the mouse; an outline block or a press on nothing
    // stays as the press left it.
    if (view->tool != 0 && view->tool != kToolLines) return 1;
    CellPlace cell{};
    switch (view->cursorKind) {
        case kCursorCells:
            // Outside the table there is no cell to go to, and the range keeps its last extent.
            if (Table* table = SpansTableCells(view, hit, &cell)) SelectTableCellRange(view, table, cell.row, cell.cell, 0);
            break;
        case kCursorFrame: SetCursor(GetViewCursorSlot(6)); break;
        case kCursorCaret:
        case kCursorSelection:
            // A cell hit has no text position, so it can only start a cell range, and within the
            // selection's own cell it does nothing.
            if (hit.kind == kHitCell) {
                if (Table* table = SpansTableCells(view, hit, &cell)) ExtendCellRange(view, table, cell);
            } else if (HitIsInText(hit) || hit.kind == kHitObject) {
                // The order matters: the same story extends by text, another cell of the same
                // table by cells, and only then is crossing stories tried. Once a frame has become
                // an item of the outer text, later moves there take the first branch.
                if (IsInSelectionStory(view, hit.story)) ExtendSelectionToPoint(view, hit.story, hit.position);
                else if (Table* table = SpansTableCells(view, hit, &cell)) ExtendCellRange(view, table, cell);
                else ExtendSelectionAcrossStories(view, hit.story, hit.position);
            }
            break;
        default: break;
    }
    // Marks the press as a drag, so that the release does not follow a link under it.
    view->flags |= kViewMouseSelecting;
    return 1;
}

namespace {
// A plain click (no drag) on a run with a link follows the link.
void FollowLinkAtClick(View* view) {
    if (view->tool != 0 || !(GetViewState(view, 1) || GetViewState(view, 2)) || ObjectsFirst(view) ||
        (view->flags & kViewMouseSelecting))
        return;
    // Looks again at the point pressed, not at the release, whose hit was taken with other flags.
    const POINT down = ViewMouseDownPoint();
    const HitResult hit = HitTestViewPoint(view, down.x, down.y, 0, nullptr);
    const Paragraph* para = nullptr;
    int run = -1;
    if (hit.kind == kHitText) {
        para = hit.position.paragraph;
        run = hit.position.runIndex;
    } else if (hit.kind == kHitObject && hit.object && hit.object == view->selectedFrame) {
        para = hit.object->anchorParagraph;
        run = hit.object->anchorRun;
    }
    Document* doc = view->document;
    // No paragraph or run -1 means that the hit was neither text nor the selected object.
    if (!para || run < 0 || run >= para->runCount) return;
    const uint16_t format = para->runs[run].charFormat;
    if (format >= doc->charFormats.count) return;
    const int link = doc->charFormats.items[format].hyperlink;
    // Index 0 stands for no link, so valid links run from 1 to count - 1.
    if (link > 0 && link < doc->hyperlinks.count) {
        FollowHyperlink(doc, view, &doc->hyperlinks.items[link]);
        return;
    }
    // A reference field's result goes to its target.
    if (hit.kind != kHitText || !hit.onField) return;
    int kind = 0;
    const uint16_t* data = GetTextBeforeFormatCode(hit.position.paragraph, hit.fieldRun, &kind);
    if (data && kind == kFieldReference) FollowReference(view, data);
}
}  // namespace

int MouseUpInText(View* view, const HitResult& hit, uint32_t) {
    if (view->tool == kToolNothing) {
        view->tool = 0;
        return 0;
    }
    // Must run before the tool and the selecting flag are cleared below: both decide whether this
    // was a plain click.
    FollowLinkAtClick(view);
    if (view->cursorKind == kCursorFrame && (view->flags & kViewFormFieldPress) && hit.object == view->selectedFrame) {
        // Released off the box or button the test gives 0 and the field is left alone, so a press
        // can still be called off.
        if (const int action = HitTestFormField(hit.object, hit.objectX, hit.objectY, 1)) DoFormFieldAction(view, action, 0);
    }
    // A drag that came back to its start leaves an empty selection, which turns into a caret
    // again.
    if (view->cursorKind == kCursorSelection && SamePlace(view->cursor.pos, view->anchor.pos)) {
        view->cursorKind = kCursorCaret;
        view->caretWanted = 1;
    }
    if (IsFormatCopyRunning(view)) ApplyPickedFormat(view);
    view->tool = 0;
    view->flags &= ~kViewMouseSelecting;
    return 1;
}

int MouseDoubleClickInText(View* view, const HitResult& hit, uint32_t) {
    if ((view->flags & kObjectSelection) && hit.kind != kHitObject) return 1;
    switch (hit.kind) {
        case kHitText:
            if (!IsInSelectionStory(view, hit.story)) break;
            // The press before placed the caret here.
            if (view->cursorKind == kCursorSelection) SetViewCursor(view, hit.story, &hit.position, nullptr, 2);
            SelectWordAtCursor(view);
            if (IsFormatCopyRunning(view)) ApplyPickedFormat(view);
            break;
        case kHitOutlineSymbol:
            // The press selected the heading's block; the double click folds
            // or unfolds it.
            if (view->story != hit.story || view->cursorKind > kCursorSelection) SelectOutlineBlock(view, hit);
            // Folding acts on the selection, so the block is selected again above if the cursor is
            // in another story or holds cells or a frame.
            ToggleOutlineExpansion(view);
            if (view->window) InvalidateRect(view->window, nullptr, FALSE);
            break;
        case kHitSelectionBar:
            // The whole paragraph.
            if (!IsInSelectionStory(view, hit.story)) SetViewCursor(view, hit.story, &hit.position, nullptr, 2);
            // The first call goes to the paragraph's start, the second extends from there to the
            // next paragraph.
            MoveCursorParagraphStart(view, 0);
            MoveCursorNextParagraph(view, 1);
            break;
        default: break;
    }
    return 1;
}

// True means the caller may go on to place its cursor, not that anything was changed; false means
// the selection has to stay.
bool ExtendSelectionAcrossStories(View* view, Story* story, const TextPosition& p) {
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) return false;
    Story* own = view->story;
    // A selection in the body cannot leave it: nothing is changed here, and a drag into another
    // story simply stops growing.
    if (!own || story == own || (own->kindFlags & kStoryKindMask) == kStoryBody) return true;
    if ((own->kindFlags & kStoryKindMask) == kStoryCell) {
        CellPlace place{};
        // Leaving a cell for text outside its table selects the cell as a whole, which also opens
        // a range that later moves can extend.
        if (Table* table = CellOfStory(own, &place)) SelectTableCellRange(view, table, place.row, place.cell, 1);
        return true;
    }
    if ((own->kindFlags & kStoryKindMask) != kStoryFrame) return false;
    auto* frame = static_cast<InlineObject*>(own->owner);
    if (!frame || !frame->anchorStory || !frame->anchorParagraph || (frame->flags & kObjectNote)) return false;
    // Out of a frame into the text around it: the selection becomes the
    // frame's item, as one character, its far edge facing the pointer.
    if (frame->anchorStory != story) return false;
    // The two places just before and just after the item, which takes `kObjectEscUnits` offsets in
    // its paragraph.
    TextPosition a{frame->anchorParagraph, uint16_t(frame->anchorOffset), 0, 0};
    TextPosition b = a;
    b.offset = uint16_t(b.offset + kObjectEscUnits);
    ResolvePositionRun(&a);
    ResolvePositionRun(&b);
    const bool after = IsPositionBefore(a, p);
    // With the item at 20 and the pointer at 50 the anchor stays at 20 and the cursor goes behind
    // the item; with the pointer at 5 they change places. Either way the item remains selected as
    // the drag goes on.
    SetViewCursor(view, story, after ? &b : &a, after ? &a : &b, 2 | 8);
    return true;
}

namespace {
// The tables around a place, innermost first, with the place's cell in each.
struct TableChain {
    // `tables` and `cells` run in step, and tables beyond the sixteenth are left out.
    Table* tables[16];
    CellPlace cells[16];
    int count;
};

int TakeTable(void* user, int event, void* element, void* parent) {
    auto* chain = static_cast<TableChain*>(user);
    // Called for each step of the walk, but only a cell story with its table adds an entry. The
    // result 0 lets the walk go on outward.
    if (event != kWalkCellStory || !parent || chain->count >= 16) return 0;
    auto* table = static_cast<Table*>(parent);
    CellPlace place{};
    if (!FindCellOfStory(table, static_cast<Story*>(element), &place)) return 0;
    chain->tables[chain->count] = table;
    chain->cells[chain->count++] = place;
    return 0;
}

TableChain ChainOf(void* tableOrStory, bool isTable, int row, int column) {
    TableChain chain{};
    if (isTable) {
        auto* table = static_cast<Table*>(tableOrStory);
        // The given table is entered by hand with the caller's cell, as the walk adds only the
        // tables around it. A story outside every table gives an empty chain.
        chain.tables[0] = table;
        chain.cells[0] = {row, column};
        chain.count = 1;
        WalkStories(nullptr, table, nullptr, TakeTable, &chain, 0xFF);
    } else {
        WalkStories(static_cast<Story*>(tableOrStory), nullptr, nullptr, TakeTable, &chain, 0xFF);
    }
    return chain;
}
}  // namespace

// On each side a table, when given, takes precedence and its story is ignored; row and column
// count only with a table. `out` may be null, otherwise it needs room for two places.
Table* FindCommonTable(Table* tableA, Story* storyA, int rowA, int columnA, Table* tableB, Story* storyB, int rowB,
                       int columnB, CellPlace* out) {
    const TableChain a = tableA ? ChainOf(tableA, true, rowA, columnA) : ChainOf(storyA, false, 0, 0);
    const TableChain b = tableB ? ChainOf(tableB, true, rowB, columnB) : ChainOf(storyB, false, 0, 0);
    // Chains run outward, so the first match is the innermost shared table. With A in table N,
    // itself in cell (0,1) of T, and B in cell (2,0) of T, the chains are N, T and T: T is
    // returned with (0,1) and (2,0).
    for (int i = 0; i < a.count; ++i)
        for (int j = 0; j < b.count; ++j)
            if (a.tables[i] == b.tables[j]) {
                if (out) {
                    out[0] = a.cells[i];
                    out[1] = b.cells[j];
                }
                return a.tables[i];
            }
    // Without a shared table `out` is left untouched.
    return nullptr;
}
