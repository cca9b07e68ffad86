/*
 * Moves the selection to the neighbouring form item, frame, table or cell, and keeps the numbers
 * that order those items. GoToAdjacentFormField starts from the selected object, the selected
 * cells or the cursor's story, walks outward container by container, and falls back on
 * NextItemInTabOrder when the walk yields no target. The result travels as a FieldTarget to
 * ActOnTarget, which selects it and so sets up the state the next move starts from. The order
 * numbers live in the document's named-object list; BuildTabOrderItems copies them with the anchor
 * positions into an array that the two comparison functions can sort.
 */
#include "view/form_tab_order.h"

#include <cstdlib>

#include "base/memory.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/story.h"
#include "docmodel/story_walk.h"
#include "docmodel/text_position.h"
#include "docstruct/formula_objects.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/table_selection.h"
#include "docstruct/view_selection.h"
#include "drawing/draw_object.h"
#include "drawing/object_mode.h"
#include "view/view_cursor.h"
#include "view/view_objects.h"
#include "view/view_scrolling.h"

namespace {

// Null for a null document or an index outside 0..namedCount-1. Loops bounded by EntryCount may
// therefore use the result without a check.
const NamedObjectEntry* EntryAt(const Document* doc, int index) {
    if (!doc || index < 0 || index >= doc->namedCount) return nullptr;
    return &doc->namedObjects[index];
}

int EntryCount(const Document* doc) {
    return doc ? doc->namedCount : 0;
}

// Takes part in the tab order: listed for it, not excluded, and allowed by
// the object's own flags.
bool IsTabOrderEntry(const NamedObjectEntry* entry) {
    // Either bit of kNamedTabExcluded is enough to keep the entry out.
    if (!entry || !entry->object || !(entry->flags & kNamedInFormulas) || (entry->flags & kNamedTabExcluded))
        return false;
    // This test must come before the cast below: a drawing entry's object is a DrawObject, and its
    // flags are in the entry instead.
    if (entry->isDrawing) return (entry->formFlags & kFormInTabOrder) && !(entry->formFlags & kFormExcluded);
    const auto* object = static_cast<const InlineObject*>(entry->object);
    return !(object->flags & (kObjectNoTabStop | kObjectLeftOutOfTabOrder));
}

// Decides what a walk through text stops at. Unlike IsTabOrderEntry it ignores
// kObjectLeftOutOfTabOrder, so an object left out of the document's order can still be reached
// inside a cell.
bool IsTabStopObject(const InlineObject* object) {
    if (!object || (object->flags & kObjectNoTabStop)) return false;
    return object->type == kObjectFrame || object->type == kObjectTable || object->type == kObjectCheckBox ||
           object->type == kObjectDropDown;
}

bool IsCellStory(const Story* story) { return story && (story->kindFlags & kStoryKindMask) == kStoryCell; }

// The object that an object escape at text[i] names, when it is a tab stop.
InlineObject* TabStopAt(const Document* doc, const Paragraph* para, int i) {
    // The whole escape must fit in the paragraph before the handle behind its first two units is
    // read.
    if (para->text[i] != kEscObject || i + kObjectEscUnits > para->length || para->text[i + 1] != 0) return nullptr;
    InlineObject* object = ObjectFromHandle(doc, HandleAt(para->text + i + 2));
    return IsTabStopObject(object) ? object : nullptr;
}

// The first tab stop of the paragraph in [from, to) (forward) or the last.
InlineObject* TabStopInParagraph(const Document* doc, const Paragraph* para, int from, int to, bool forward) {
    // The range is half open: an object at `from` counts, one at `to` does not.
    if (!para->text) return nullptr;
    // Such a paragraph is itself the object, which counts as standing at offset 0. A backward
    // search that ends at offset 0 therefore does not find it again.
    if (para->flags & kParaObject) {
        InlineObject* object = GetParagraphObject(doc, para);
        return from == 0 && to > 0 && IsTabStopObject(object) ? object : nullptr;
    }
    // Escapes can only be stepped over from their start, so the backward search also scans from
    // the left and keeps the last hit.
    InlineObject* found = nullptr;
    for (int i = from; i < to && i < para->length;) {
        if (InlineObject* object = TabStopAt(doc, para, i)) {
            if (forward) return object;
            found = object;
        }
        // Stepping over the whole escape keeps its inner units from being read as text or as
        // another escape; the minimum of 1 guarantees progress.
        const int step = EscapeUnitsAt(para->text, i);
        i += step > 0 ? step : 1;
    }
    return found;
}

TextPosition At(Paragraph* para, int offset) { return TextPosition{para, uint16_t(offset), 0, 0}; }

// Where a walk in the object's story goes on past (or before) the object.
TextPosition BesideObject(const InlineObject* object, bool forward) {
    Paragraph* para = object->anchorParagraph;
    if (!forward) return At(para, (para->flags & kParaObject) ? 0 : object->anchorOffset);
    if (para->flags & kParaObject) return At(para->next ? para->next : para, 0);
    return At(para, object->anchorOffset + kObjectEscUnits);
}

// The story must have a first paragraph. The end is taken in the paragraph before the chain's last
// one: with paragraphs A, B, C it is the end of B, and with A alone the end of A.
TextPosition StoryEdge(Story* story, bool atEnd) {
    Paragraph* para = story->first;
    if (!atEnd) return At(para, 0);
    while (para->next && para->next->next) para = para->next;
    return At(para, para->length);
}

// Serves both containment tests, which differ in what they look for: TableHoldsObject starts at
// the object and looks for the table, ObjectContainsTable starts at the table and looks for the
// object. Both read non-zero as a hit.
int ContainsTableCallback(void* user, int, void* element, void* parent) {
    return element == user || parent == user ? 1 : 0;
}

// The object lies somewhere inside the table: walking out from it meets
// the table.
bool TableHoldsObject(Table* table, InlineObject* object) {
    return table && object && WalkStories(nullptr, nullptr, object, ContainsTableCallback, table, 0xFF) != 0;
}

// The kind has to be checked before the cast, because a nested table's owner is the outer Table
// and not a TableObject.
TableObject* OwnerObject(Table* table) {
    return table && table->kind == kTableOfObject ? static_cast<TableObject*>(table->owner) : nullptr;
}

// What the search ends at: an object (inline or drawing), or a cell.
struct FieldTarget {
    InlineObject* object = nullptr;
    DrawObject* drawing = nullptr;
    Table* table = nullptr;
    int row = 0, column = 0;
};

// Keeps the view's cell numbers in step with the cell the cursor has landed in, since
// GoToAdjacentFormField takes its starting cell from them when cells are selected. Outside a cell
// story the old numbers stay.
void NoteCurrentCell(View* view) {
    CellPlace place{};
    if (IsCellStory(view->story) && FindCellOfStory(static_cast<Table*>(view->story->owner), view->story, &place)) {
        view->cellRow = place.row;
        view->cellColumn = place.cell;
    }
}

// Records the host item both in the layer selection and in the view. The next move finds the
// drawing again through selectedFrame, which it consults only while objectMode is set. Without a
// layer selection or a host item nothing changes.
void SelectDrawingObject(View* view, DrawObject* drawing) {
    LayerSelection* s = GetViewLayerSelection(view);
    if (!s || !drawing->hostItem) return;
    s->selected = drawing->hostItem;
    view->selectedFrame = drawing->hostItem;
    view->objectMode = 1;
}

void ActOnTarget(View* view, const FieldTarget& target, bool forward) {
    Document* doc = view->document;
    if (target.drawing) {
        // A drawing hosted by a frame with text is entered as text, any other is selected as an
        // object.
        if (Story* text = target.drawing->hostItem && target.drawing->hostItem->type == kObjectFrame
                              ? static_cast<FrameObject*>(target.drawing->hostItem)->story
                              : nullptr) {
            // Object mode has to end before the text is selected; otherwise the next move would
            // start from view->selectedFrame instead of the cursor's story.
            LeaveViewObjectMode(view);
            view->flags &= ~kViewObjectSelection;
            SelectWholeStory(view, text);
        } else {
            SelectDrawingObject(view, target.drawing);
        }
        return;
    }
    if (InlineObject* object = target.object) {
        if (object->type == kObjectFrame) {
            if (Story* story = static_cast<FrameObject*>(object)->story) SelectWholeStory(view, story);
        } else if (object->type == kObjectTable) {
            Table* table = static_cast<TableObject*>(object)->table;
            if (!table || table->rowCount <= 0) return;
            // The start lies one step outside the table, because NextCellWithFormField steps
            // before it looks. Forward from column -1 it first tries cell 0 of row 0; backward
            // from cellCount it first tries the last cell of the last row.
            int row = forward ? 0 : table->rowCount - 1;
            int column = forward ? -1 : table->rows[row].cellCount;
            InlineObject* inner = nullptr;
            if (!NextCellWithFormField(doc, table, &row, &column, &inner, forward ? 1 : 0)) return;
            // The first usable cell may hold a tab stop of its own, perhaps another table, so the
            // same choice is made again one level deeper.
            if (inner) {
                FieldTarget next;
                next.object = inner;
                ActOnTarget(view, next, forward);
            } else {
                MoveCursorToCell(view, table, row, column, kCellPlaceSelectAll);
            }
        } else {
            SelectInlineObject(view, object);
        }
        NoteCurrentCell(view);
        return;
    }
    if (target.table) MoveCursorToCell(view, target.table, target.row, target.column, kCellPlaceSelectAll);
}

// The target from an entry of the named-object list.
FieldTarget EntryTarget(const Document* doc, int index) {
    FieldTarget target;
    if (const NamedObjectEntry* entry = EntryAt(doc, index)) {
        if (entry->isDrawing) target.drawing = static_cast<DrawObject*>(entry->object);
        else target.object = static_cast<InlineObject*>(entry->object);
    }
    return target;
}

bool Found(const FieldTarget& t) { return t.object || t.drawing || t.table; }

}  // namespace

// -1 stands for no entry or an entry without an object. NextItemInTabOrder skips negative orders,
// so such an entry is never chosen.
int32_t GetEntryTabOrder(const Document* doc, int index) {
    const NamedObjectEntry* entry = EntryAt(doc, index);
    return entry && entry->object ? entry->tabOrder : -1;
}

void SetEntryTabOrder(Document* doc, int index, int32_t order) {
    if (!doc || index < 0 || index >= doc->namedCount || !doc->namedObjects[index].object) return;
    // Inline objects keep 16 bits of it.
    doc->namedObjects[index].tabOrder = doc->namedObjects[index].isDrawing ? order : int16_t(order);
}

int32_t GetObjectTabOrder(const Document* doc, const void* object) {
    for (int i = 0, n = EntryCount(doc); i < n; ++i)
        if (EntryAt(doc, i)->object == object) return GetEntryTabOrder(doc, i);
    return -1;
}

// Replaces the form flags as a whole. For a drawing the caller must pass kFormInTabOrder each
// time, since the default of 0 takes it out of the tab order. Only the first entry with this
// object is changed, and an unlisted object is ignored.
void SetObjectTabOrder(Document* doc, const void* object, int32_t order, uint32_t formFlags) {
    for (int i = 0; doc && i < doc->namedCount; ++i)
        if (doc->namedObjects[i].object == object) {
            SetEntryTabOrder(doc, i, order);
            doc->namedObjects[i].formFlags = formFlags;
            return;
        }
}

// Finds the neighbour in one pass without sorting, by keeping the closest pair on either side of
// the current one as well as the lowest and highest pair. With orders 2, 1, 2 at indexes 0, 1, 2,
// the sequence is 1, 0, 2: forward from 0 gives 2, and forward from 2 wraps to 1. A single item is
// its own neighbour.
int NextItemInTabOrder(Document* doc, const DrawObject* drawing, const InlineObject* object, int item, int forward,
                       int32_t* order) {
    const int count = EntryCount(doc);
    int current = -1;
    if (item >= 0 && item < count) {
        // A valid item index is taken as it is, while an object counts as current only if its
        // entry takes part in the tab order. Otherwise current stays -1 and the result is the
        // first item, or the last when going backward.
        current = item;
    } else if (drawing || object) {
        const void* wanted = drawing ? static_cast<const void*>(drawing) : object;
        for (int i = 0; i < count; ++i)
            if (EntryAt(doc, i)->object == wanted) {
                if (IsTabOrderEntry(EntryAt(doc, i))) current = i;
                break;
            }
    }
    const int32_t a = current >= 0 ? GetEntryTabOrder(doc, current) : 0;
    int previous = -1, next = -1, first = -1, last = -1;
    int32_t previousOrder = 0, nextOrder = 0, firstOrder = 0, lastOrder = 0;
    // (order, index) pairs: a lexical comparison.
    auto below = [](int32_t o1, int i1, int32_t o2, int i2) { return o1 < o2 || (o1 == o2 && i1 < i2); };
    for (int i = 0; i < count; ++i) {
        if (!IsTabOrderEntry(EntryAt(doc, i))) continue;
        const int32_t o = GetEntryTabOrder(doc, i);
        // A negative order means no place in the sequence.
        if (o < 0) continue;
        if (first < 0 || below(o, i, firstOrder, first)) first = i, firstOrder = o;
        if (last < 0 || below(lastOrder, last, o, i)) last = i, lastOrder = o;
        if (current < 0) continue;
        // The previous item is the highest pair below the current one, the next item the lowest
        // pair above it. The index breaks ties, so items with equal orders are each reached in
        // turn.
        if (below(o, i, a, current) && (previous < 0 || below(previousOrder, previous, o, i)))
            previous = i, previousOrder = o;
        if (below(a, current, o, i) && (next < 0 || below(o, i, nextOrder, next))) next = i, nextOrder = o;
    }
    int result;
    if (current >= 0) result = forward ? (next >= 0 ? next : first) : (previous >= 0 ? previous : last);
    else result = forward ? first : last;
    // The caller's order is left untouched when there is no item.
    if (order && result >= 0) *order = GetEntryTabOrder(doc, result);
    return result;
}

InlineObject* FindNextTabStopObject(const Document* doc, const TextPosition* position, int forward) {
    if (!position || !position->paragraph) return nullptr;
    const Paragraph* para = position->paragraph;
    if (forward) {
        // The offset applies only to the paragraph the search starts in; the following ones are
        // searched from their start.
        for (int from = position->offset; para; para = para->next, from = 0)
            if (InlineObject* object = TabStopInParagraph(doc, para, from, para->length, true)) return object;
        return nullptr;
    }
    // Here the offset is an exclusive upper bound, and each preceding paragraph is searched over
    // its full length.
    for (int to = position->offset; para; para = para->prev, to = para ? para->length : 0) {
        if (InlineObject* object = TabStopInParagraph(doc, para, 0, to, false)) return object;
        if (!para->prev) break;
    }
    return nullptr;
}

// The position is written back only on success, so a caller's row and column survive a result of
// 0. The starting cell itself is never examined, which lets callers pass column -1 or cellCount to
// begin at a row's edge.
int NextCellWithFormField(const Document* doc, Table* table, int* row, int* column, InlineObject** object,
                          int forward) {
    if (object) *object = nullptr;
    if (!table) return 0;
    const TableObject* owner = OwnerObject(table);
    // With this flag on the table's object, only cells that hold a tab stop are results; plain
    // cells are skipped.
    const bool passOver = owner && (owner->flags & kObjectNoTabStop);
    int r = *row, c = *column;
    for (;;) {
        if (forward) {
            // Runs over the row's end into the next row that has cells. In rows of three cells,
            // (0, 2) becomes (0, 3) and then (1, 0).
            ++c;
            while (r < table->rowCount && c >= table->rows[r].cellCount) ++r, c = 0;
            if (r >= table->rowCount) return 0;
        } else {
            --c;
            // The loop, rather than a single test, also passes rows without cells, whose last
            // column comes out as -1.
            while (c < 0) {
                if (--r < 0) return 0;
                c = table->rows[r].cellCount - 1;
            }
        }
        const TableCell& cell = table->rows[r].cells[c];
        if (cell.flags & kCellMerged) continue;  // part of the block above
        if ((cell.flags & kCellKindMask) == kCellHoldsStory && cell.story && cell.story->first) {
            // A cell is entered from the side the walk comes from: at its start going forward, at
            // its end going backward.
            const TextPosition from = StoryEdge(cell.story, !forward);
            if (InlineObject* found = FindNextTabStopObject(doc, &from, forward)) {
                *row = r, *column = c;
                if (object) *object = found;
                return 1;
            }
        }
        if (passOver) continue;
        *row = r, *column = c;
        return 1;
    }
}

// The user pointer is the object here, so the walk that starts at the table reports a hit when it
// meets the object.
int ObjectContainsTable(Table* table, InlineObject* object) {
    if (!table || !object) return 0;
    return WalkStories(nullptr, table, nullptr, ContainsTableCallback, object, 0xFF);
}

// From here on at most one of object, table and story is the container being left. A round of the
// loop handles it and either sets a target, hands over to the container around it, or ends the
// walk.
int GoToAdjacentFormField(View* view, int forward) {
    if (!view || !view->document) return 1;
    Document* doc = view->document;
    const bool ahead = forward != 0;
    FieldTarget target;
    DrawObject* currentDrawing = nullptr;
    InlineObject* currentObject = nullptr;
    if (view->objectMode) {
        // In object mode there is no text to walk through; the drawing's place in the tab order
        // decides alone.
        if (view->selectedFrame && doc->objectLayer)
            currentDrawing = FindObjectByHostItem(doc->objectLayer, view->selectedFrame);
    } else {
        Story* story = view->story;
        TextPosition from = view->cursor.pos;
        if (view->cursorKind == kCursorSelection) {
            // From the selection's end in the direction of the move.
            TextPosition start{}, end{};
            // If no ordered selection is available, the cursor position set above stays in use.
            if (GetOrderedSelection(view, &start, &end)) from = ahead ? end : start;
        }
        Table* table = nullptr;
        int row = view->cellRow, column = view->cellColumn;
        InlineObject* object = view->cursorKind == kCursorFrame ? view->selectedFrame : nullptr;
        if (view->cursorKind == kCursorCells && view->selectedTable) {
            table = static_cast<Table*>(view->selectedTable);
            // The story is dropped so that the walk starts from the selected cell's neighbour
            // rather than inside its text.
            story = nullptr;
        }
        if (object) story = nullptr;
        // Leaving a cell's story: the next tab-stop object after `from` in
        // it is the target; else the walk goes on in its table from that
        // cell. False when the walk ends (a target found, or the cell lost).
        auto leaveCell = [&]() {
            // `from` is captured by reference, so this uses the place beside an object when the
            // walk has just stepped out of one.
            if (InlineObject* next = FindNextTabStopObject(doc, &from, forward)) {
                target.object = next;
                return false;
            }
            table = static_cast<Table*>(story->owner);
            CellPlace place{};
            // With the cell lost the target stays empty, and the lookup after the loop takes the
            // first or last item of the tab order.
            if (!FindCellOfStory(table, story, &place)) return false;
            row = place.row, column = place.cell;
            story = nullptr;
            return true;
        };
        // Each step leaves one container for the one around it, so the
        // nesting depth bounds the walk; the guard only stops a cycle.
        for (int guard = 0; guard < 256 && !Found(target); ++guard) {
            if (object) {
                // An object in a cell first looks for another tab stop in the same cell, then for
                // further cells. One anchored elsewhere ends the walk and becomes the starting
                // point in the tab order.
                if (IsCellStory(object->anchorStory) && object->anchorParagraph) {
                    story = object->anchorStory;
                    from = BesideObject(object, ahead);
                    object = nullptr;
                    if (!leaveCell()) break;
                    continue;
                }
                currentObject = object;
                break;
            }
            if (table) {
                InlineObject* found = nullptr;
                // On failure row and column still name the old cell, but each path below replaces
                // or abandons them.
                if (NextCellWithFormField(doc, table, &row, &column, &found, forward)) {
                    if (found) target.object = found;
                    else target.table = table, target.row = row, target.column = column;
                    break;
                }
                TableObject* owner = OwnerObject(table);
                if (table->kind == kTableNested) {
                    // A table in a cell: on in the outer table after it.
                    Table* outer = static_cast<Table*>(table->owner);
                    CellPlace place{};
                    // Finds the outer cell that holds this nested table, so that the next round
                    // goes on from that cell's neighbour.
                    if (!FindCellOfStory(outer, table, &place)) break;
                    table = outer;
                    row = place.row, column = place.cell;
                    continue;
                }
                if (owner && IsCellStory(owner->anchorStory)) {
                    object = owner;  // continues in its story next to it
                    table = nullptr;
                    continue;
                }
                // Along the tab order from the table's object to an item
                // outside this table: neither one that holds it nor one in
                // its cells, which would lead back into it.
                int item = -1, start = -1;
                // The first call starts from the table's object, later ones from the item just
                // rejected. The search ends when it returns to its first item, and the count
                // bounds it in any case. If nothing qualifies, the target stays empty and the
                // final lookup starts without a current item.
                for (int n = 0; n <= EntryCount(doc); ++n) {
                    item = NextItemInTabOrder(doc, nullptr, item < 0 ? owner : nullptr, item, forward, nullptr);
                    if (item < 0 || item == start) break;
                    if (start < 0) start = item;
                    const NamedObjectEntry* entry = EntryAt(doc, item);
                    // The cast pointer is used only after isDrawing has been ruled out by the
                    // short-circuit test below.
                    auto* candidate = static_cast<InlineObject*>(entry->object);
                    if (entry->isDrawing ||
                        (!ObjectContainsTable(table, candidate) && !TableHoldsObject(table, candidate))) {
                        target = EntryTarget(doc, item);
                        break;
                    }
                }
                break;
            }
            if (story) {
                const int kind = story->kindFlags & kStoryKindMask;
                if (kind == kStoryFrame && story->owner) {
                    auto* frame = static_cast<FrameObject*>(story->owner);
                    story = nullptr;
                    // A frame that hosts a drawing has its place in the tab order through that
                    // drawing, so the walk ends here and the drawing becomes the current item.
                    if ((frame->flags & kObjectHostItem) && doc->objectLayer) {
                        currentDrawing = FindObjectByHostItem(doc->objectLayer, frame);
                        break;
                    }
                    // A frame in text is left like any other object. Without this flag all three
                    // containers are now empty and the next round ends the walk.
                    if (frame->flags & kObjectInText) object = frame;
                    continue;
                }
                if (kind == kStoryCell && story->owner) {
                    if (!leaveCell()) break;
                    continue;
                }
            }
            break;
        }
    }
    // Reached without a target when the walk left the outermost container or found no way on. With
    // neither a current drawing nor a current object, this gives the first item, or the last going
    // backward.
    if (!Found(target)) {
        const int item = NextItemInTabOrder(doc, currentDrawing, currentObject, -1, forward, nullptr);
        if (item >= 0) target = EntryTarget(doc, item);
    }
    if (Found(target)) ActOnTarget(view, target, ahead);
    ScrollCursorIntoView(view, 0, 1);
    return 1;
}

TabOrderItem* BuildTabOrderItems(Document* doc, int* count) {
    *count = 0;
    const int entries = EntryCount(doc);
    int n = 0;
    // The same test is used for counting and for filling, so the array has exactly the needed
    // size.
    for (int i = 0; i < entries; ++i)
        if (IsTabOrderEntry(EntryAt(doc, i))) ++n;
    if (n == 0) return nullptr;
    auto* items = static_cast<TabOrderItem*>(AllocMem(uint32_t(n) * sizeof(TabOrderItem)));
    // The count is still 0 here, so a null result never comes with a positive count.
    if (!items) return nullptr;
    int k = 0;
    for (int i = 0; i < entries; ++i) {
        const NamedObjectEntry* entry = EntryAt(doc, i);
        if (!IsTabOrderEntry(entry)) continue;
        TabOrderItem& item = items[k++];
        // The anchor stays null for drawings and for objects not in text, which the sort by
        // position relies on to tell them apart.
        item = TabOrderItem{i, entry->value, GetEntryTabOrder(doc, i), 0, nullptr, 0, 0};
        if (!entry->isDrawing) {
            const auto* object = static_cast<const InlineObject*>(entry->object);
            if ((object->flags & kObjectInText) && object->anchorStory && object->anchorParagraph) {
                item.anchorStory = object->anchorStory;
                item.anchorParagraph = object->anchorParagraph->order;
                item.anchorOffset = object->anchorOffset;
            }
        }
    }
    *count = k;
    return items;
}

// Compares instead of subtracting, which could overflow. The index makes the order of items with
// equal numbers definite, which qsort itself does not promise.
int CompareTabOrderItemsByOrder(const void* a, const void* b) {
    const auto* x = static_cast<const TabOrderItem*>(a);
    const auto* y = static_cast<const TabOrderItem*>(b);
    if (x->order != y->order) return x->order < y->order ? -1 : 1;
    return x->index < y->index ? -1 : (x->index > y->index ? 1 : 0);
}

int CompareTabOrderItemsByPosition(const void* a, const void* b) {
    const auto* x = static_cast<const TabOrderItem*>(a);
    const auto* y = static_cast<const TabOrderItem*>(b);
    if (x->value != y->value) return x->value < y->value ? -1 : 1;
    // Among equal values, items without a text anchor come before anchored ones.
    if (!x->anchorStory != !y->anchorStory) return x->anchorStory ? 1 : -1;
    if (x->anchorStory && x->anchorStory == y->anchorStory) {
        // In the same story the earlier paragraph wins, then the smaller offset: paragraph 3 at
        // offset 9 sorts before paragraph 4 at offset 0.
        if (x->anchorParagraph != y->anchorParagraph) return x->anchorParagraph < y->anchorParagraph ? -1 : 1;
        if (x->anchorOffset != y->anchorOffset) return x->anchorOffset < y->anchorOffset ? -1 : 1;
    } else if (IsCellStory(x->anchorStory) && IsCellStory(y->anchorStory) &&
               x->anchorStory->owner == y->anchorStory->owner) {
        // Each cell has its own story, so paragraph numbers of two cells are not compared; their
        // places in the shared table decide, row before column. Cell (0, 2) thus sorts before (1,
        // 0).
        const Table* table = static_cast<const Table*>(x->anchorStory->owner);
        CellPlace p{}, q{};
        if (FindCellOfStory(table, x->anchorStory, &p) && FindCellOfStory(table, y->anchorStory, &q)) {
            if (p.row != q.row) return p.row < q.row ? -1 : 1;
            if (p.cell != q.cell) return p.cell < q.cell ? -1 : 1;
        }
    }
    return CompareTabOrderItemsByOrder(a, b);
}
