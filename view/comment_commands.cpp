/*
 * Turns what is selected or clicked in a view into anchors in the document's body, and on these
 * makes, finds, opens, deletes and steps through comments. A place inside frames or table cells is
 * first climbed outward until it lies in the body, since comment anchors count the body's
 * paragraphs. Building a record from the selection is the common first step: inserting adds that
 * record together with a frame in the comment layer, while editing, deleting and stepping use it
 * to look up an existing comment. A successfully built record can own a cell list, which its
 * caller must release. The menu's state and its commands go through the same functions, so what is
 * enabled follows from a trial run.
 */
#include "view/comment_commands.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "base/int_math.h"
#include "base/memory.h"
#include "base/time_values.h"
#include "dialogs/message_box.h"
#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_tables.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/story_walk.h"
#include "docmodel/styles.h"
#include "docmodel/text_frames.h"
#include "docmodel/text_position.h"
#include "docstruct/authors.h"
#include "docstruct/comment_changes.h"
#include "docstruct/comments.h"
#include "docstruct/revision_authors.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "docstruct/comment_frame_objects.h"
#include "drawing/draw_object.h"
#include "graphics/colours.h"
#include "docstruct/date_pictures.h"
#include "docmodel/document_heaps.h"
#include "view/view_cursor.h"
#include "docstruct/view_selection.h"
#include "view/view_hit_test.h"
#include "view/view_movers.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"

namespace {

// The mode tells which fields of a place count: text and objects become character anchors, cells
// become row and cell anchors.
constexpr int kModeText = 0;
constexpr int kModeObject = 1;
constexpr int kModeCells = 2;

constexpr uint32_t kPlacedInHeaderFooter = 0x10;
constexpr int kFieldNoCommentTarget = 18;
// The comment frame grows with its text, its width stays.
constexpr uint16_t kFrameAutoHeight = 0x0001;
constexpr uint16_t kFrameAutoWidth = 0x0002;

// Walks outward from the start and refuses places that take no comment:
// inside an object that hangs in a field record, or when the outermost
// frame is a drawing's text, a header or footer or an object placed in one.
int RefusePlace(void* user, int event, void* element, void*) {
    // Both outcomes go through this flag; the return value only steers the walk.
    auto* refused = static_cast<bool*>(user);
    const auto* object = static_cast<const InlineObject*>(element);
    if (object->flags & kObjectNote) {
        *refused = true;
        return 1;
    }
    // An object that hangs in another story settles nothing by itself. The flags that decide are
    // those of the outermost one, so a picture in a frame in a header is refused through the
    // header's frame.
    if (event == kWalkObjectInStory) return 0;
    *refused = (object->flags & (kObjectHostItem | kObjectHeaderFrame | kObjectFooterFrame)) ||
               (object->placementFlags & kPlacedInHeaderFooter);
    return 1;
}

// Callers pass one of the three places and null for the others. The flag starts as false, so a
// place for which the walk reports no refusal, such as plain body text, takes comments.
bool TakesComments(Story* story, Table* table, InlineObject* object) {
    bool refused = false;
    WalkStories(story, table, object, RefusePlace, &refused,
                kWalkObjectInDrawing | kWalkObjectInStory | kWalkTopObject);
    return !refused;
}

// Steps over whole escapes, so that an escape's payload units are not taken for text. True for
// offset 0 and for an empty paragraph.
bool OnlyFormatCodesBefore(const Paragraph* p, int offset) {
    for (int pos = 0; pos < offset && pos < p->length; pos += EscapeUnitsAt(p->text, pos))
        if (p->text[pos] != kEscFormat && p->text[pos] != kEscMarker) return false;
    return true;
}

// The object paragraph's table object above a nested table, with the cell
// of the outermost table that holds it.
Table* OutermostTable(Table* table, CommentCell* cell) {
    // Each round overwrites the cell with the one in the next table outward. With C in row 2, cell
    // 1 of B, and B in row 0, cell 3 of A, the result is A with cell {3, 0}. A table that is not
    // nested leaves *cell as the caller set it.
    while (table && table->kind == kTableNested) {
        auto* outer = static_cast<Table*>(table->owner);
        CellPlace place{};
        if (!FindCellOfStory(outer, table, &place)) return nullptr;
        *cell = {place.cell, place.row};
        table = outer;
    }
    // Only a table owned by an object is returned, because StartInTable reads the owner as an
    // InlineObject.
    return table && table->kind == kTableOfObject && table->owner ? table : nullptr;
}

// Expects a zeroed record: cells is tested for null and cellCount is counted up from 0. The result
// is true even without memory; the comment then has its end anchors but no cell list.
bool FillCells(Document* doc, Comment* out, int paragraph, Table* table, const CellRange* range,
               const CommentCell& single) {
    // Without a range the comment lies on one cell, so both ends are the same anchor.
    if (!range) {
        out->cells = static_cast<CommentCell*>(AllocDocumentBlock(doc, sizeof(CommentCell)));
        if (out->cells) {
            out->cells[0] = single;
            out->cellCount = 1;
        }
        out->start = out->end = MakeCellAnchor(paragraph, single.row, single.cell);
        return true;
    }
    // The cells are counted first and filled in afterwards with the same GetRangeColumnsInRow
    // calls, so the total bounds the writes. Three rows giving columns 0 to 1, nothing, and 1 to 3
    // need 2 + 0 + 3 = 5 entries.
    int total = 0;
    for (int r = range->firstRow; r <= range->lastRow; ++r) {
        int first, last;
        if (GetRangeColumnsInRow(table, range, r, &first, &last)) total += last - first + 1;
    }
    if (total > 0) out->cells = static_cast<CommentCell*>(AllocDocumentBlock(doc, uint32_t(total) * sizeof(CommentCell)));
    // Reached when the range holds no cell as well as when the allocation fails; the corners of
    // the range then serve as the ends.
    if (!out->cells) {
        out->start = MakeCellAnchor(paragraph, range->firstRow, range->firstCell);
        out->end = MakeCellAnchor(paragraph, range->lastRow, range->lastCell);
        return true;
    }
    for (int r = range->firstRow; r <= range->lastRow; ++r) {
        int first, last;
        if (!GetRangeColumnsInRow(table, range, r, &first, &last)) continue;
        for (int c = first; c <= last; ++c) out->cells[out->cellCount++] = {c, r};
    }
    SetCellCommentEnds(out, paragraph);
    return true;
}

// The object at the place of an object item, or null.
InlineObject* ObjectAt(Document* doc, const Paragraph* p, int pos) {
    // The handle starts two units into the escape.
    return ObjectFromHandle(doc, HandleAt(p->text + pos + 2));
}

// Selects what an item at pos offers: an object (a table by its last or
// first cell) or a field record that can carry a comment. 1 when selected.
int SelectItemAt(View* view, Paragraph* p, int pos, bool lastCell) {
    if (p->text[pos] == kEscObject) {
        InlineObject* object = ObjectAt(view->document, p, pos);
        if (!object) return 0;
        if (object->type == kObjectTable) {
            Table* table = static_cast<TableObject*>(object)->table;
            // A table without rows would make the row below -1 when the last cell is wanted.
            if (!table || table->rowCount <= 0) return 0;
            const int row = lastCell ? table->rowCount - 1 : 0;
            // Rows can differ in length, so the last cell is taken from the last row itself. With
            // three rows, the last of two cells, the range is {1, 2, 1, 2}; a last row without
            // cells gives -1 and is refused.
            const int cell = lastCell ? table->rows[row].cellCount - 1 : 0;
            if (cell < 0) return 0;
            const CellRange range{cell, row, cell, row};
            return SelectTableCells(view, table, &range);
        }
        return SelectInlineObject(view, object);
    }
    // The low byte of the field's third unit is its kind; SelectNearestItem makes the same test so
    // that it does not settle on a field that is refused here.
    if (p->text[pos] == kEscField && (p->text[pos + 2] & 0xFF) != kFieldNoCommentTarget) {
        TextPosition from{p, uint16_t(pos), 0, 0};
        TextPosition to{p, uint16_t(pos + EscapeUnitsAt(p->text, pos)), 0, 0};
        // The position behind the field is passed first and becomes the cursor; the field's start
        // is the other end of the selection.
        return SetViewCursorSimple(view, view->story, &to, &from);
    }
    return 0;
}

// Scans from the caret to the story's start (backward) or end for an object
// or field to select.
int SelectNearestItem(View* view, const TextPosition& caret, bool backward) {
    // Paragraphs are taken in the wanted direction, but each is read from its start, because
    // escapes differ in length and cannot be stepped over backwards.
    for (Paragraph* p = caret.paragraph; p; p = backward ? p->prev : p->next) {
        int found = -1;
        for (int pos = 0; pos < p->length; pos += EscapeUnitsAt(p->text, pos)) {
            const bool inRange = p != caret.paragraph || (backward ? pos < caret.offset : pos >= caret.offset);
            if (!inRange || (p->text[pos] != kEscObject && p->text[pos] != kEscField)) continue;
            if (p->text[pos] == kEscField && (p->text[pos + 2] & 0xFF) == kFieldNoCommentTarget) continue;
            if (p->text[pos] == kEscObject && !ObjectAt(view->document, p, pos)) continue;
            // Backward, later matches replace earlier ones until the last one before the caret
            // remains. With items at 3, 12 and 30 and the caret at 20, backward finds 12 and
            // forward stops at 30.
            found = pos;
            if (!backward) break;
        }
        if (found >= 0 && SelectItemAt(view, p, found, backward)) return 1;
    }
    return 0;
}

// Selected cells and a selected object count as well as selected text.
bool HasSelection(const View* view) { return view->cursorKind != kCursorCaret; }

// Sorts table indices (and -1 for the cursor, with the cursor's end) by
// end anchor; the cursor sorts behind comments that end where it does.
void SortByEnd(const Document* doc, int* list, int n, const TextAnchor& cursorEnd) {
    auto endOf = [&](int i) -> const TextAnchor& { return i < 0 ? cursorEnd : doc->comments.items[i].end; };
    // Comments with equal ends keep their table order. If the cursor ends where comment 4 does,
    // the order is 4, -1: going back reaches comment 4, and going forward passes it.
    std::stable_sort(list, list + n, [&](int a, int b) {
        const int order = CompareTextAnchors(endOf(a), endOf(b));
        if (order != 0) return order < 0;
        return a >= 0 && b < 0;
    });
}

// Carries the result out of the walk; the frame stays null when no outermost object is reported.
struct FrameAround {
    InlineObject* frame;
};

int TakeOutermostFrame(void* user, int event, void* element, void*) {
    auto* found = static_cast<FrameAround*>(user);
    // An object within another story is passed over, since a further one encloses it.
    if (event == kWalkObjectInStory) return 0;
    found->frame = static_cast<InlineObject*>(element);
    return 1;
}

// Where the climb from a story to the body story stands: the story, the
// mode (text, object or cells), the place in the story (an object's anchor
// or a table's paragraph) and, for cells, the cell and its table.
struct Climb {
    Story* story;
    int mode;
    Paragraph* para;
    // Counted in text units, not characters; 0 in cell mode, where it is not used.
    int units;
    CommentCell cell;
    // Set in cell mode only and null otherwise, so BuildSelectionComment can tell whether the
    // climb ended at the very table that is selected.
    Table* table;
};

// Continues from the table's object paragraph in cell mode.
bool StartInTable(Climb* c, Table* table) {
    Table* reached = OutermostTable(table, &c->cell);
    if (!reached) return false;
    // The new value is built in full before it is stored, so the cell read in the braces is the
    // one OutermostTable has just left there.
    const auto* object = static_cast<const InlineObject*>(reached->owner);
    *c = {object->anchorStory, kModeCells, object->anchorParagraph, 0, c->cell, reached};
    return true;
}

// Climbs out of frames and cells to the body story: a frame's text anchors
// at the frame's character, a cell's text at the cell, and the outermost
// frame or table decides. False for any other story.
bool ClimbToBody(const Document* doc, Climb* c) {
    // The last step before the body decides the mode. Text in a cell of a table that stands in a
    // frame goes from cell mode at the table's paragraph to object mode at the frame's anchor. The
    // depth limit ends the climb should the owners form a ring.
    for (int depth = 0; c->story && depth < 10000; ++depth) {
        const int kind = c->story->kindFlags & kStoryKindMask;
        // The body of another document, such as one a stray pointer leads to, is no valid end.
        if (kind == kStoryBody) return c->story == &doc->body;
        if (kind == kStoryFrame) {
            auto* frame = static_cast<InlineObject*>(c->story->owner);
            if (!frame) return false;
            *c = {frame->anchorStory, kModeObject, frame->anchorParagraph, frame->anchorOffset, {}, nullptr};
        } else if (kind == kStoryCell) {
            auto* cellTable = static_cast<Table*>(c->story->owner);
            CellPlace place{};
            if (!FindCellOfStory(cellTable, c->story, &place)) return false;
            // Must be set before StartInTable, which replaces it only when the table is itself
            // nested.
            c->cell = {place.cell, place.row};
            if (!StartInTable(c, cellTable)) return false;
        } else {
            return false;
        }
    }
    return false;
}
}  // namespace

// Fills the record's range from the selection; author, time and frame are left at zero for the
// caller. After 1 the caller has to call ClearCommentCells. After 0 there is nothing to release,
// because the cell list is made only when no failure can follow. `head` may be null.
int BuildSelectionComment(View* view, Comment* out, SectionHead* head) {
    // FillCells and ClearCommentCells depend on cells being null until a list is made.
    std::memset(out, 0, sizeof(Comment));
    Document* doc = view->document;
    Story* story = view->story;
    Table* table = nullptr;
    InlineObject* object = nullptr;
    int mode = kModeText;
    switch (view->cursorKind) {
        // A caret gives a range whose ends are equal. InsertComment refuses it, but the lookups
        // use it as a point.
        case kCursorCaret:
        case kCursorSelection:
            if (!story || !TakesComments(story, nullptr, nullptr)) return 0;
            break;
        case kCursorCells:
            table = static_cast<Table*>(view->selectedTable);
            if (!table || !TakesComments(nullptr, table, nullptr)) return 0;
            mode = kModeCells;
            break;
        case kCursorFrame:
            object = view->selectedFrame;
            if (!object || !object->anchorStory || !TakesComments(nullptr, nullptr, object)) return 0;
            mode = kModeObject;
            break;
        default: return 0;
    }
    Climb climb{story, mode, nullptr, 0, {}, nullptr};
    // Remembered here because the climb can change the mode, for instance to object mode when the
    // table stands in a frame.
    const bool viewRange = mode == kModeCells;
    if (mode == kModeObject) {
        climb = {object->anchorStory, kModeObject, object->anchorParagraph, object->anchorOffset, {}, nullptr};
    } else if (mode == kModeCells && !StartInTable(&climb, table)) {
        return 0;
    }
    if (!ClimbToBody(doc, &climb)) return 0;
    story = climb.story;
    mode = climb.mode;
    Paragraph* para = climb.para;
    const int units = climb.units;
    const CommentCell single = climb.cell;
    Table* reached = climb.table;
    if (mode == kModeText) {
        TextPosition a, b;
        GetOrderedSelection(view, &a, &b);
        // A selection that reaches just the beginning of a paragraph is drawn back to the end of
        // the one before. From the middle of paragraph 4 to offset 0 of paragraph 5, the comment
        // ends with paragraph 4.
        if (a.paragraph != b.paragraph && OnlyFormatCodesBefore(b.paragraph, b.offset) && b.paragraph->prev) {
            b.paragraph = b.paragraph->prev;
            b.offset = b.paragraph->length;
        }
        // Anchors count characters while view positions count units, which include format codes;
        // LeaveCommentFrame converts the other way.
        out->start = MakeTextAnchor(IndexOfParagraph(story, a.paragraph), CharIndexFromUnits(a.paragraph, a.offset));
        out->end = MakeTextAnchor(IndexOfParagraph(story, b.paragraph), CharIndexFromUnits(b.paragraph, b.offset));
        // The section for `head` is that of the paragraph where the range ends.
        para = b.paragraph;
    } else if (mode == kModeObject) {
        const int index = IndexOfParagraph(story, para);
        if (index < 0) return 0;
        out->start = MakeTextAnchor(index, CharIndexFromUnits(para, units));
        // The range spans the object's escape, so its ends differ and it is not taken for an empty
        // one.
        out->end = MakeTextAnchor(index, CharIndexFromUnits(para, units + kObjectEscUnits));
    } else {
        const int index = IndexOfParagraph(story, para);
        if (index < 0) return 0;
        CellRange range;
        std::memcpy(&range, view->cellRange, sizeof(range));
        // The view's cell range is valid only for the selected table. When that table is nested in
        // row 1, cell 2 of another, the climb ends at the outer table and the comment goes on the
        // single cell {2, 1} there.
        const bool useRange = viewRange && reached == view->selectedTable;
        FillCells(doc, out, index, reached, useRange ? &range : nullptr, single);
    }
    if (head) {
        // Zeroed first, so a section index out of range leaves an empty page rectangle instead of
        // stray values.
        std::memset(head, 0, sizeof(*head));
        const int s = para ? para->section : 0;
        if (s >= 0 && s < doc->sections.count) {
            const Section& section = doc->sections.items[s];
            *head = {{section.pageLeft, section.pageTop, int16_t(section.pageLeft + section.pageWidth),
                      int16_t(section.pageTop + section.pageHeight)},
                     {section.marginLeft, section.marginTop, section.marginRight, section.marginBottom}};
        }
    }
    return 1;
}

// Returns 1 only when both the frame and the record were added. With a bare caret in the body it
// first looks for something to comment on, and the selection this makes stays even if no comment
// follows.
int InsertComment(View* view) {
    Document* doc = view->document;
    int made = 0;
    if (view->cursorKind == kCursorCaret && view->story && (view->story->kindFlags & kStoryKindMask) == kStoryBody) {
        // Kept because the attempts below move the cursor, and the later ones have to start from
        // the original place.
        const TextPosition caret = view->cursor.pos;
        // The word at the caret is tried first, then the one reached by a step of one character;
        // the next block tries a step the other way.
        if (!SelectWordAtCursor(view) && MoveCaretOneCharacter(view, 0)) SelectWordAtCursor(view);
        if (!HasSelection(view)) {
            SetViewCursorSimple(view, view->story, &caret, nullptr);
            if (MoveCaretOneCharacter(view, 1)) SelectWordAtCursor(view);
        }
        if (!HasSelection(view)) {
            SetViewCursorSimple(view, view->story, &caret, nullptr);
            // With no word nearby, the closest object or field is taken, first towards the story's
            // start and then towards its end. If this fails too, the range stays empty and the
            // message below appears.
            if (!SelectNearestItem(view, caret, true)) SelectNearestItem(view, caret, false);
        }
    }
    Comment record;
    SectionHead head;
    if (BuildSelectionComment(view, &record, &head)) {
        // Cell anchors are exempt, since a comment on one cell has equal ends and is still not
        // empty.
        if (!IsCellAnchor(record.start) && SameAnchor(record.start, record.end)) {
            ShowMessageBox(view->window, kTextEmptyCommentRange, kTextProgramTitle, MB_ICONEXCLAMATION);
        } else if (DrawingPage* layer = GetCommentLayer(doc)) {
            record.author = MakeUserAuthor(doc, record.initials, kCommentInitialsUnits);
            record.time = GetCurrentTime(nullptr);
            const CommentFrameAnchor anchor{record.end.paragraph, 0xA000, 3, 2, doc->commentAreaWidth};
            CommentUndoBracket bracket;
            // Opened before the layer or the comment table changes. Exactly one of
            // CloseCommentUndo, on success, and DropCommentUndo, when nothing was made, ends it.
            if (OpenCommentUndo(doc, kTextInsertComment, kTextInsertComment, view, &bracket)) {
                auto* frame = static_cast<FrameObject*>(AddCommentFrame(layer, doc, &anchor));
                const int k = GetCommentFrameIndex(doc, frame);
                if (k >= 0) {
                    frame->minHeight = 0;
                    // This difference is the page height: a page top of 100 and a height of 800
                    // give 900 - 100 = 800.
                    frame->maxHeight = head.page[3] - head.page[1];
                    frame->frameFlags = uint16_t((frame->frameFlags | kFrameAutoHeight) & ~kFrameAutoWidth);
                    frame->width = doc->commentAreaWidth;
                    frame->flags |= kObjectCommentFrame;
                    // Comments refer to their frames by index, so those from k on move up by one
                    // before the new record takes k. With a new frame at 1, references to 1 and 2
                    // become 2 and 3. After AddComment the new record's own index would be moved
                    // as well.
                    ShiftCommentFrameIndices(doc, k, 1);
                    record.frame = k;
                    if (AddComment(doc, &record) >= 0) {
                        // The first page that holds the comment's end;
                        // the page count while none does.
                        frame->placementPage = int16_t(doc->pageCount);
                        for (int page = 0; page < doc->body.areaCount; ++page)
                            if (IsCommentOnPage(doc, GetCommentOfFrame(doc, frame), page)) {
                                frame->placementPage = int16_t(page);
                                break;
                            }
                        OpenCommentFrame(view, frame);
                        SetDocumentModified(doc);
                        CloseCommentUndo(doc, &bracket, 0);
                        made = 1;
                    } else {
                        // Takes the shift back: references now at k + 1 and above return to their
                        // old values as the frame leaves the layer. The frame is unlinked before
                        // it is freed, so the layer does not keep a pointer to it.
                        ShiftCommentFrameIndices(doc, k + 1, -1);
                        RemoveObjectOfHostItem(layer, frame);
                        FreeInlineObject(doc, frame);
                    }
                } else if (frame) {
                    FreeInlineObject(doc, frame);
                }
                if (!made) DropCommentUndo(doc, &bracket);
            }
        }
        // Releases the local record's cell list on each path, whether the comment was added or
        // not.
        ClearCommentCells(&record);
    }
    RequestViewUpdate(view);
    return made;
}

int OpenCommentFrame(View* view, InlineObject* frame) {
    if (!frame) return 0;
    // A cursor already there is left where it stands.
    if (GetObjectAtCursor(view) == frame) return 1;
    if (frame->type != kObjectFrame) return 0;
    FrameObject* f = AsFrame(frame);
    if (f->story && f->story->first) f->story->first->flags |= kParaChanged;
    return EnterObjectStory(view, f, 4);
}

// Looks up the innermost comment at the selection; null when there is none.
InlineObject* GetCurrentComment(View* view) {
    Document* doc = view->document;
    Comment record;
    if (!BuildSelectionComment(view, &record, nullptr)) {
        // A selection that takes no comment may lie in a comment's own frame, and that frame is
        // then the current one.
        InlineObject* object = GetObjectAtCursor(view);
        return IsCommentFrame(doc, object) ? object : nullptr;
    }
    int k = -1;
    if (IsCellAnchor(record.start)) {
        // The first selected cell that has a comment decides; the remaining cells are not looked
        // at.
        for (int i = 0; k < 0 && record.cells && i < record.cellCount; ++i)
            k = FindInnermostComment(doc, CellAnchorOf(record.start.paragraph, record.cells[i]));
    } else {
        // The end of the selection goes first, so if its two ends lie in different comments, the
        // one at the end is chosen. For a caret the second lookup would only repeat the first.
        k = FindInnermostComment(doc, record.end);
        if (k < 0 && !SameAnchor(record.start, record.end)) k = FindInnermostComment(doc, record.start);
    }
    ClearCommentCells(&record);
    return GetCommentFrame(doc, k);
}

int EditCurrentComment(View* view) {
    InlineObject* frame = GetCurrentComment(view);
    return frame ? OpenCommentFrame(view, frame) : 0;
}

// The view update is requested even when there was no comment to delete.
int DeleteCurrentComment(View* view) {
    InlineObject* frame = GetCurrentComment(view);
    const int result = frame ? DeleteComment(view, frame, 0) : 0;
    RequestViewUpdate(view);
    return result;
}

// Steps to the neighbour in the order of end anchors, without wrapping round. With kGoToTestOnly
// it only reports whether there is one, which is how the menu state uses it.
int GoToComment(View* view, int flags) {
    Document* doc = view->document;
    const int n = doc->comments.count;
    // One entry more than there are comments, for the -1 that stands for the cursor.
    auto* list = static_cast<int*>(AllocMem(uint32_t(n + 1) * sizeof(int)));
    if (!list) return 0;
    int count = ListCommentsByEnd(doc, list);
    InlineObject* atCursor = GetObjectAtCursor(view);
    const bool onFrame = IsCommentFrame(doc, atCursor);
    int current;
    TextAnchor cursorEnd{};
    // In a comment's frame that comment is the starting point. Elsewhere the selection's end is
    // sorted in among the comments as -1.
    if (onFrame) {
        current = GetCommentOfFrame(doc, atCursor);
        if (current < 0) {
            FreeMem(list);
            return 0;
        }
    } else {
        Comment record;
        if (!BuildSelectionComment(view, &record, nullptr)) {
            FreeMem(list);
            return 0;
        }
        cursorEnd = record.end;
        ClearCommentCells(&record);
        current = -1;
        list[count++] = -1;
    }
    // Needed again because the cursor's entry was appended at the tail; cursorEnd is read only for
    // that entry.
    SortByEnd(doc, list, count, cursorEnd);
    int at = 0;
    while (at < count && list[at] != current) ++at;
    // In the list 2, -1, 5 the cursor is at 1, so the previous comment is 2 and the next is 5.
    // Beyond either end the target is -1 or count, and no frame results.
    const int target = (flags & kGoToPrevious) ? at - 1 : at + 1;
    InlineObject* frame = target >= 0 && target < count && list[target] >= 0
                              ? GetCommentFrame(doc, doc->comments.items[list[target]].frame)
                              : nullptr;
    FreeMem(list);
    if (!frame) return 0;
    if (!(flags & kGoToTestOnly) && OpenCommentFrame(view, frame)) {
        // The comment's box stands in the margin, which can be out of the
        // window: bring it in from its text's start to its right edge, and
        // no further, so that the commented line keeps as much of its start
        // in sight as the window allows.
        const FrameObject* f = AsFrame(frame);
        ShowCursorWithRoom(view, f->width - f->innerDistances[0], 1);
    }
    return 1;
}

bool IsSelectionInComment(View* view) {
    if (!view) return false;
    switch (view->cursorKind) {
        case kCursorCells: return IsInCommentFrame(nullptr, nullptr, static_cast<Table*>(view->selectedTable));
        case kCursorFrame: return IsInCommentFrame(nullptr, view->selectedFrame, nullptr);
        default: return IsInCommentFrame(view->story, nullptr, nullptr);
    }
}

// Moves the selection from inside a comment to the body text or cells it refers to. Returns 0 when
// the selection is not in a comment or its paragraphs cannot be found.
int LeaveCommentFrame(View* view) {
    if (!IsSelectionInComment(view)) return 0;
    Document* doc = view->document;
    FrameAround around{nullptr};
    const int mask = kWalkObjectInDrawing | kWalkObjectInStory | kWalkTopObject;
    if (view->cursorKind == kCursorCells)
        WalkStories(nullptr, static_cast<Table*>(view->selectedTable), nullptr, TakeOutermostFrame, &around, mask);
    else if (view->cursorKind == kCursorFrame)
        WalkStories(nullptr, nullptr, view->selectedFrame, TakeOutermostFrame, &around, mask);
    else
        WalkStories(view->story, nullptr, nullptr, TakeOutermostFrame, &around, mask);
    // The walk yields the outermost frame, so this also works from a table or an object within the
    // comment's text.
    const int slot = GetCommentOfFrame(doc, around.frame);
    if (slot < 0) return 0;
    const Comment& c = doc->comments.items[slot];
    Paragraph* startPara = ParagraphAtIndex(&doc->body, c.start.paragraph);
    Paragraph* endPara = ParagraphAtIndex(&doc->body, c.end.paragraph);
    if (!startPara || !endPara) return 0;
    if (IsCellAnchor(c.start)) {
        Table* table = GetParagraphTable(doc, startPara);
        // In a cell anchor the low bits hold the row, and CellRange takes the cell before the row.
        const CellRange range{c.start.cell, AnchorLowBits(c.start), c.end.cell, AnchorLowBits(c.end)};
        return SelectTableCells(view, table, &range);
    }
    TextPosition from{startPara, uint16_t(UnitsFromCharIndex(startPara, c.start.offset)), 0, 0};
    TextPosition to{endPara, uint16_t(UnitsFromCharIndex(endPara, c.end.offset)), 0, 0};
    // These would otherwise still point into the comment's frame after the cursor has left it.
    view->selectedFrame = nullptr;
    view->selectedTable = nullptr;
    return SetViewCursorSimple(view, &doc->body, &to, &from);
}

// The option belongs to the document, so each view showing it is marked for a new layout, not just
// the one given. Returns 1 when the comments are now hidden.
int ToggleCommentDisplay(View* view) {
    Document* doc = view->document;
    doc->optionsB ^= kOptionCommentsHidden;
    for (View* v = FirstView(); v; v = v->nextView)
        if (v->document == doc) v->updateFlags |= kViewRelayout;
    return (doc->optionsB & kOptionCommentsHidden) ? 1 : 0;
}

// `out` needs room for comments.count entries, though records no longer live are skipped. The list
// holds no -1, so the empty anchor passed to the sort is never read.
int ListCommentsByEnd(const Document* doc, int* out) {
    int n = 0;
    for (int i = 0; i < doc->comments.count; ++i)
        if (IsLiveComment(doc->comments.items[i])) out[n++] = i;
    SortByEnd(doc, out, n, TextAnchor{});
    return n;
}

// Counts frames whether or not they are displayed, unlike HasVisibleComments, which is false while
// the option hides them.
bool HoldsCommentFrames(const Document* doc) { return doc->commentLayer && doc->commentLayer->count > 0; }

bool HasVisibleComments(const Document* doc) {
    if (doc->optionsB & kOptionCommentsHidden) return false;
    for (int i = 0; i < doc->comments.count; ++i)
        if (IsLiveComment(doc->comments.items[i])) return true;
    return false;
}

// Gives a single point rather than a range; for an object it is the object's own anchor. *out is
// written only when the result is 1.
int AnchorFromHitRecord(Document* doc, const HitResult* hit, TextAnchor* out) {
    Climb climb{};
    switch (hit->kind) {
        case kHitText: climb = {hit->story, kModeText, hit->position.paragraph, hit->position.offset, {}, nullptr}; break;
        case kHitObject:
            if (!hit->object) return 0;
            climb = {hit->object->anchorStory, kModeObject, hit->object->anchorParagraph, hit->object->anchorOffset,
                     {}, nullptr};
            break;
        case kHitCell:
            // Set first because StartInTable keeps this cell unless the table is nested.
            climb.cell = {hit->column, hit->row};
            if (!StartInTable(&climb, hit->table)) return 0;
            break;
        default: return 0;
    }
    if (!climb.para || !ClimbToBody(doc, &climb)) return 0;
    const int index = IndexOfParagraph(&doc->body, climb.para);
    if (index < 0) return 0;
    *out = climb.mode == kModeCells ? MakeCellAnchor(index, climb.cell.row, climb.cell.cell)
                                    : MakeTextAnchor(index, CharIndexFromUnits(climb.para, climb.units));
    return 1;
}

InlineObject* FindCommentAtHit(Document* doc, const HitResult* hit) {
    TextAnchor anchor;
    if (!AnchorFromHitRecord(doc, hit, &anchor)) return nullptr;
    return GetCommentFrame(doc, FindInnermostComment(doc, anchor));
}

InlineObject* FindCommentFrameAtPagePoint(View* view, const PagePoint* point) {
    Document* doc = view->document;
    // The edges themselves do not count: a frame at x = 100 with width 50 is hit from 101 to 149.
    auto holds = [point](const InlineObject* f) {
        return f && f->placementPage == point->page && f->x < point->x && point->x < f->x + f->width &&
               f->y < point->y && point->y < f->y + f->height;
    };
    InlineObject* atCursor = GetObjectAtCursor(view);
    // The frame holding the cursor is tested first, so where frames overlap the one in use wins;
    // otherwise the first in table order does.
    if (IsCommentFrame(doc, atCursor) && holds(atCursor)) return atCursor;
    if (!point->story || (point->story->kindFlags & kStoryKindMask) != kStoryBody || !doc->commentLayer ||
        doc->commentLayer->count == 0)
        return nullptr;
    for (int i = 0; i < doc->comments.count; ++i) {
        const Comment& c = doc->comments.items[i];
        InlineObject* frame = IsLiveComment(c) ? GetCommentFrame(doc, c.frame) : nullptr;
        if (holds(frame)) return frame;
    }
    return nullptr;
}

int GetCommentCommandState(View* view, int command, int* checked) {
    if (checked) *checked = 0;
    switch (command) {
        case kCommandInsertComment: {
            Comment record;
            // The record is built only as a trial. A bare caret passes although its range is
            // empty, since InsertComment then looks for a word or object itself.
            const int ok = BuildSelectionComment(view, &record, nullptr);
            if (ok) ClearCommentCells(&record);
            return ok;
        }
        case kCommandEditComment: {
            InlineObject* frame = GetCurrentComment(view);
            // Not offered while the cursor is already in the comment.
            return frame && GetObjectAtCursor(view) != frame;
        }
        case kCommandDeleteComment: return GetCurrentComment(view) != nullptr;
        case kCommandPreviousComment: return GoToComment(view, kGoToPrevious | kGoToTestOnly);
        case kCommandNextComment: return GoToComment(view, kGoToTestOnly);
        case kCommandShowComments:
            if (checked) *checked = (view->document->optionsB & kOptionCommentsHidden) ? 0 : 1;
            return 1;
        default: return 0;
    }
}

int RunCommentCommand(View* view, int command) {
    switch (command) {
        case kCommandInsertComment: return InsertComment(view);
        case kCommandEditComment: return EditCurrentComment(view);
        case kCommandDeleteComment: return DeleteCurrentComment(view);
        case kCommandPreviousComment: return GoToComment(view, kGoToPrevious);
        case kCommandNextComment: return GoToComment(view, 0);
        // The toggle's own result tells whether comments are now hidden and would be 0 after
        // showing them, so 1 is returned for the command instead.
        case kCommandShowComments: ToggleCommentDisplay(view); return 1;
        default: return 0;
    }
}

// Judges by the comment's end alone, so a comment that runs over two pages belongs to the one
// where it ends.
bool IsCommentOnPage(Document* doc, int comment, int page) {
    Story& body = doc->body;
    if (page < 0 || page >= body.areaCount || comment < 0 || comment >= doc->comments.count) return false;
    const Comment& c = doc->comments.items[comment];
    if (!IsLiveComment(c)) return false;
    const StoryArea& area = body.areas[page];
    if (!area.firstParagraph || !area.lastParagraph) return false;
    const int first = IndexOfParagraph(&body, area.firstParagraph);
    const int last = IndexOfParagraph(&body, area.lastParagraph);
    if (first < 0 || last < 0) return false;
    if (IsCellAnchor(c.end)) {
        // The table's paragraph lies on the page (its rows may go on).
        return c.end.paragraph >= first && c.end.paragraph <= last;
    }
    const Paragraph* fp = area.firstParagraph;
    const Paragraph* lp = area.lastParagraph;
    // A page can begin or end inside a paragraph, and the runs give the exact units. A run index
    // past the table falls back to the paragraph's start or, for the last run, its end.
    const int startUnits = area.firstRun < fp->runCount ? fp->runs[area.firstRun].offset : 0;
    const int endUnits = area.lastRun < lp->runCount ? lp->runs[area.lastRun].offset + lp->runs[area.lastRun].length
                                                     : lp->length;
    const TextAnchor pageStart = MakeTextAnchor(first, CharIndexFromUnits(fp, startUnits));
    const TextAnchor pageEnd = MakeTextAnchor(last, CharIndexFromUnits(lp, endUnits));
    // The start is included and the end is not, so an end on a page break belongs to the following
    // page. If a page runs from (3, 0) to (7, 40), an end at (7, 39) is on it, and one at (7, 40)
    // is on the page that starts there.
    return CompareTextAnchors(pageStart, c.end) <= 0 && CompareTextAnchors(c.end, pageEnd) < 0;
}
