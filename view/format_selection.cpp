/*
 * Applies, resets and gathers character formats over a selection. A single attribute change
 * becomes a CharFormat whose other fields are unset; ApplyCharFormatToSelection then sends it by
 * cursor kind to the pending format, a text range, table cells or a form field. Text ranges are
 * handled paragraph by paragraph: a fully covered paragraph gets a new base format, a partly
 * covered one gets format instructions around the changed units. These instructions lie in the
 * text itself, so offsets move during the work and are handed back corrected. Undo for text and
 * cells is recorded before the first change, and layout is invalidated after it.
 */
#include "view/format_selection.h"

#include <cstring>

#include "docmodel/apply_format_state.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/text_position.h"
#include "docmodel/undo_kinds.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/revision_format_changes.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "docstruct/table_selection.h"
#include "layout/background_layout.h"
#include "view/view_refresh.h"
#include "services/language_file.h"
#include "view/format_cursor.h"
#include "view/view_cursor.h"

namespace {

// Enough for the instructions of every attribute.
constexpr int kMaxTransitionUnits = 4 * kCharAttributeCount + 8;

// The paragraph's base character format. An index outside the table falls back to entry 0, so the
// result can be used as an index without another check.
int MarkIndex(const Document* doc, const Paragraph* p) {
    const int mark = GetParagraphFormat(doc, p)->markFormat;
    return mark >= 0 && mark < doc->charFormats.count ? mark : 0;
}

// The format a reset takes in this paragraph: its own base, or its
// paragraph style's character format.
CharFormat ResetFormatOf(Document* doc, const Paragraph* p, int mode) {
    if (mode == kFormatResetToStyle) {
        const int style = GetParagraphFormat(doc, p)->paraStyle;
        if (style >= 0 && style < doc->paraStyles.count) {
            // The way leads from paragraph style to paragraph format to character format. Each
            // index is tested, and a break anywhere falls back to the paragraph's own base.
            const int pf = doc->paraStyles.items[style].paraFormat;
            if (pf >= 0 && pf < doc->paraFormats.count) {
                const int mark = doc->paraFormats.items[pf].markFormat;
                if (mark >= 0 && mark < doc->charFormats.count) return doc->charFormats.items[mark];
            }
        }
    }
    return doc->charFormats.items[MarkIndex(doc, p)];
}

// Instructions before the offset do not count as text: an offset just behind a paragraph's leading
// instructions is still its start. The walk moves a local position only.
bool AtStart(const Paragraph* p, int offset) {
    TextPosition t{const_cast<Paragraph*>(p), uint16_t(offset), 0, 0};
    SkipFormatCodesBackward(&t);
    return t.offset == 0;
}

bool AtEnd(const Paragraph* p, int offset) {
    TextPosition t{const_cast<Paragraph*>(p), uint16_t(offset), 0, 0};
    return IsAtParagraphEnd(&t) != 0;
}

// Inserts the instructions that turn `from` into `to` at the offset; the
// number inserted, -1 when the paragraph cannot grow.
int InsertFormatTransition(Document* doc, Paragraph* p, int offset, const CharFormat* from, const CharFormat* to) {
    // The buffer is sized for the instructions of all attributes, because the builder is given no
    // capacity.
    uint16_t units[kMaxTransitionUnits];
    const int n = BuildCharFormatInstructions(doc, p->paraFormat, from, to, units);
    // Two formats without a difference need no instructions, which is success and not failure.
    if (n <= 0) return 0;
    const int old = p->length;
    if (old + n > kMaxParagraphUnits || !ResizeParagraphText(p, old + n)) return -1;
    // The unit after the text moves along with the tail. With a length of 10, an offset of 4 and 3
    // new units, the 7 units from 4 to 10 move to 7. The text pointer is read again here because
    // the resize may have replaced it.
    std::memmove(p->text + offset + n, p->text + offset, size_t(old - offset + 1) * 2);
    std::memcpy(p->text + offset, units, size_t(n) * 2);
    return n;
}

void DeleteUnits(Paragraph* p, int at, int n) {
    // The tail has to close the gap before the resize, which would otherwise cut off its last
    // units.
    std::memmove(p->text + at, p->text + at + n, size_t(p->length - at - n + 1) * 2);
    ResizeParagraphText(p, p->length - n);
    p->text[p->length] = 0;
}

struct SetAttributes {
    bool set[kCharAttributeCount];
};

SetAttributes AttributesOf(const CharFormat* change) {
    int32_t values[kCharAttributeCount];
    CharFormatToAttributeArray(change, values, 0);
    SetAttributes a{};
    // The value 0x8000 marks an attribute the change leaves open; only the others may displace
    // instructions in the text.
    for (int i = 0; i < kCharAttributeCount; ++i) a.set[i] = values[i] != 0x8000;
    return a;
}

int ApplyToWholeTable(Document* doc, Table* table, const CharFormat* change) {
    if (!table || table->rowCount <= 0) return 1;
    const CellRange all{0, 0, kRangeToRowEnd, table->rowCount - 1};
    return ApplyCharFormatToCells(doc, table, &all, change, kFormatApply);
}

// Walks units [from, *to): instructions of attributes the change sets go,
// character-style instructions the change does not replace get the change
// laid over them, frames and tables inside take the change. The net
// number of units removed; *to follows the text.
int ApplyChangeWithinParagraph(Document* doc, Paragraph* p, int from, int* to, const CharFormat* change) {
    const SetAttributes attrs = AttributesOf(change);
    int removed = 0;
    int pos = from;
    bool tableDone = false;
    while (pos < *to && pos < p->length) {
        const uint16_t u = p->text[pos];
        // The length test keeps an incomplete instruction at the paragraph's end from being read
        // past the text.
        if (u == kEscFormat && pos + kFormatEscUnits <= p->length) {
            const int id = p->text[pos + 1];
            if (id >= 0 && id < kCharAttributeCount && attrs.set[id]) {
                // The position stays put after a deletion, because the next unit has moved into
                // its place.
                DeleteUnits(p, pos, kFormatEscUnits);
                *to -= kFormatEscUnits;
                removed += kFormatEscUnits;
                continue;
            }
            pos += kFormatEscUnits;
            if (id == 0) {
                // The style's own attributes would hide the change after it.
                CharFormat after;
                // The format is read behind the style instruction, and only the difference between
                // it and the changed format is inserted.
                if (GetCharFormatAt(doc, p, pos, &after) >= 0) {
                    CharFormat changed = after;
                    ApplyCharFormatOverlay(change, &changed);
                    const int n = InsertFormatTransition(doc, p, pos, &after, &changed);
                    if (n < 0) break;
                    // The position passes the new instructions; otherwise the loop would meet them
                    // next and delete them, since they set the very attributes of the change.
                    pos += n;
                    *to += n;
                    removed -= n;
                }
            }
            continue;
        }
        if (u == kEscObject && pos + kObjectEscUnits <= p->length) {
            // The handle may lead to no object, in which case the escape is only stepped over.
            if (InlineObject* object = ObjectFromHandle(doc, HandleAt(p->text + pos + 2))) {
                if (object->type == kObjectFrame && AsFrame(object)->story) {
                    ApplyCharFormatToStory(AsFrame(object)->story, change, kFormatApply);
                } else if (object->type == kObjectTable && !tableDone) {
                    // A paragraph leads to one table however many object escapes it holds, so the
                    // table takes the change once per walk.
                    ApplyToWholeTable(doc, GetParagraphTable(doc, p), change);
                    tableDone = true;
                }
            }
        }
        const int n = EscapeUnitsAt(p->text, pos);
        pos += n > 0 ? n : 1;
    }
    p->flags |= kParaChanged;
    return removed;
}

// The paragraph's base format takes the change; its text then follows.
int ChangeWholeParagraph(Document* doc, Paragraph* p, const CharFormat* change, int* hint) {
    ParaFormat f = *GetParagraphFormat(doc, p);
    const int mark = ApplyOverlayToCharFormatIndex(doc, change, MarkIndex(doc, p));
    // A result with bit 0x8000 is a failure and not an index; the paragraph is still untouched at
    // this point.
    if (mark & 0x8000) return 0;
    f.markFormat = int16_t(mark);
    // The index found for one paragraph is handed on to the next as the search hint; before the
    // first success the paragraph's own index serves.
    const int index = FindOrAddParaFormat(doc, &f, *hint >= 0 ? *hint : p->paraFormat);
    if (index < 0) return 0;
    // The new base must be in place before the walk, which reads formats that build on it.
    p->paraFormat = uint16_t(index);
    *hint = index;
    int to = p->length;
    ApplyChangeWithinParagraph(doc, p, 0, &to, change);
    return 1;
}

// Units [from, *to) of one paragraph, not the whole of it: a transition at
// from and, unless the paragraph's text ends there, one back at *to.
// *from and *to stay on the same characters.
int ChangePartOfParagraph(Document* doc, Paragraph* p, int* from, int* to, const CharFormat* change) {
    const bool object = (p->flags & kParaObject) != 0;
    CharFormat atStart, atEnd;
    // Both formats are read before anything is inserted or deleted, because the walk removes
    // instructions they depend on.
    if (GetCharFormatAt(doc, p, *from, &atStart) < 0 || GetCharFormatAt(doc, p, *to, &atEnd) < 0) return 0;
    // The end is handled first: units inserted there leave the offsets before it valid. The
    // transition leads from the changed look back to the old one, so the text behind the range
    // keeps its format.
    if (!object && !AtEnd(p, *to)) {
        CharFormat changed = atEnd;
        ApplyCharFormatOverlay(change, &changed);
        if (InsertFormatTransition(doc, p, *to, &changed, &atEnd) < 0) return 0;
    }
    ApplyChangeWithinParagraph(doc, p, *from, to, change);
    if (!object) {
        CharFormat changed = atStart;
        ApplyCharFormatOverlay(change, &changed);
        // The opening instructions go in after the walk, which would delete them as attributes of
        // the change. Both offsets then move by their length: 4 and 9 become 7 and 12 for 3 units.
        const int n = InsertFormatTransition(doc, p, *from, &atStart, &changed);
        if (n < 0) return 0;
        *from += n;
        *to += n;
    }
    return 1;
}

template <typename F>
bool ForEachCell(const Table* table, const CellRange* range, F f) {
    if (!table) return true;
    for (int row = range->firstRow < 0 ? 0 : range->firstRow; row <= range->lastRow && row < table->rowCount; ++row) {
        int first = 0, last = 0;
        if (!GetRangeColumnsInRow(table, range, row, &first, &last)) continue;
        for (int c = first < 0 ? 0 : first; c <= last && c < table->rows[row].cellCount; ++c)
            if (!f(table->rows[row].cells[c])) return false;
    }
    return true;
}

// Text inside a comment's frame is changed without being recorded as a revision.
bool Tracks(Document* doc, Story* story) {
    return doc->tracking.trackChanges && !IsInCommentFrame(story, nullptr, nullptr);
}

}  // namespace

// A null end means up to the end of the story. The positions are corrected as units come and go,
// so callers can rebuild a selection from them; 0 reports a failure, and paragraphs before it may
// already be changed.
int ApplyCharFormatToRange(Document* doc, Story* story, TextPosition* start, TextPosition* end,
                           const CharFormat* changeIn, int mode) {
    if (!start || !start->paragraph) return 0;
    const bool tracking = Tracks(doc, story);
    CharFormat change = *changeIn;
    if (tracking) {
        // The recorded revisions keep the old look; existing marks stay.
        change.insertionRevision = change.deletionRevision = change.formatRevision = kNotSet16;
    } else if (mode == kFormatApply) {
        change.formatRevision = 0;
    }
    // A character style applied as its whole stored format resets whole
    // paragraphs to their own base with the style laid over it.
    const int style = changeIn->charStyle;
    // The change counts as a style only if it equals the style's stored format exactly; the same
    // style number with another attribute altered is an ordinary change.
    const bool styleRule = mode == kFormatApply && style != kNotSet16 && style >= 0 &&
                           style < doc->charStyles.count &&
                           FindCharFormat(doc, changeIn) == doc->charStyles.items[style].charFormat;
    // Chooses the format for one paragraph: the style over its base, the plain change, or for a
    // reset the format that the paragraph itself supplies.
    auto changeFor = [&](const Paragraph* p, bool whole) {
        if (mode == kFormatApply && styleRule && whole) {
            CharFormat styled;
            ResolveCharStyleFormat(doc, p->paraFormat, style, &styled, nullptr);
            // Starting from the base instead of the present look is what drops direct formatting
            // when a style covers the whole paragraph.
            CharFormat c = doc->charFormats.items[MarkIndex(doc, p)];
            ApplyCharFormatOverlay(&styled, &c);
            c.charStyle = int16_t(style);
            c.insertionRevision = change.insertionRevision;
            c.deletionRevision = change.deletionRevision;
            c.formatRevision = change.formatRevision;
            return c;
        }
        if (mode == kFormatApply) return change;
        CharFormat c = ResetFormatOf(doc, p, mode);
        if (tracking) c.insertionRevision = c.deletionRevision = c.formatRevision = kNotSet16;
        return c;
    };
    Paragraph* first = start->paragraph;
    Paragraph* last = end ? end->paragraph : nullptr;
    int hint = -1;
    for (Paragraph* p = first; p; p = p->next) {
        const bool isFirst = p == first;
        const bool isLast = p == last;
        int from = isFirst ? start->offset : 0;
        int to = isLast ? end->offset : p->length;
        // Offsets beyond the text are clamped, so the moves in the paragraph stay inside its
        // units.
        if (from > p->length) from = p->length;
        if (to > p->length) to = p->length;
        if (isLast && !isFirst && AtStart(p, to)) break;  // the range ends before this paragraph's text
        // An empty range within one paragraph changes nothing and still succeeds.
        if (isFirst && isLast && from >= to) break;
        // Chosen before the revision is recorded, while the offsets still describe the unaltered
        // text.
        const CharFormat c = changeFor(p, AtStart(p, from) && (!isLast || AtEnd(p, to)));
        if (tracking && from < to) {
            const int oldLength = p->length;
            // An end at the paragraph's length is passed as 0. Recording may add units, so that
            // end is then taken from the new length, and any other end moves by the number added.
            const int added = TrackCharFormatChange(doc, p, from, to == oldLength ? 0 : to, 0);
            to = to == oldLength ? p->length : to + added;
            if (to > p->length) to = p->length;
        }
        // Tested again, because recording may have changed the text and its length.
        const bool whole = AtStart(p, from) && (!isLast || AtEnd(p, to));
        if (whole) {
            if (!ChangeWholeParagraph(doc, p, &c, &hint)) return 0;
            // The walk may have removed leading instructions, so the old offset could lie inside
            // the text; 0 and the new length cover the paragraph for certain.
            if (isFirst) start->offset = 0;
            if (isLast) end->offset = uint16_t(p->length);
        } else {
            if (!ChangePartOfParagraph(doc, p, &from, &to, &c)) return 0;
            if (isFirst) start->offset = uint16_t(from);
            if (isLast) end->offset = uint16_t(to);
        }
        p->flags |= kParaChanged;
        if (isLast) break;
    }
    // The run fields describe the layout from before the change and are cleared.
    start->runIndex = start->runOffset = 0;
    if (end) end->runIndex = end->runOffset = 0;
    return 1;
}

int ApplyCharFormatToStory(Story* story, const CharFormat* change, int mode) {
    if (!story || !story->first) return 1;
    TextPosition start{story->first, 0, 0, 0};
    return ApplyCharFormatToRange(story->doc, story, &start, nullptr, change, mode);
}

int ApplyCharFormatToCells(Document* doc, Table* table, const CellRange* range, const CharFormat* change, int mode) {
    const bool ok = ForEachCell(table, range, [&](TableCell& cell) {
        if ((cell.flags & kCellKindMask) == kCellHoldsStory) return ApplyCharFormatToStory(cell.story, change, mode) != 0;
        // An empty cell has no text, only the index of a paragraph format, and a reset to base has
        // nothing to do there.
        if ((cell.flags & kCellKindMask) != kCellEmpty || mode == kFormatResetToBase) return true;
        if (cell.storyFormat < 0 || cell.storyFormat >= doc->paraFormats.count) return true;
        ParaFormat f = doc->paraFormats.items[cell.storyFormat];
        const int mark = f.markFormat >= 0 && f.markFormat < doc->charFormats.count ? f.markFormat : 0;
        const int changed = ApplyOverlayToCharFormatIndex(doc, change, mark);
        if (changed & 0x8000) return true;  // that cell keeps its look
        f.markFormat = int16_t(changed);
        // The edited copy is stored as an entry of its own or matched to an equal one, so other
        // users of the old entry keep their look.
        const int index = FindOrAddParaFormat(doc, &f, cell.storyFormat);
        if (index < 0) return false;
        cell.storyFormat = int16_t(index);
        return true;
    });
    return ok ? 1 : 0;
}

// Returns 0 only when recording undo or applying fails; a missing view, a missing table or a
// cursor kind without text gives 1.
int ApplyCharFormatToSelection(View* view, const CharFormat* change, int mode, int withUndo, int undoText) {
    if (!view || !view->document) return 1;
    Document* doc = view->document;
    switch (view->cursorKind) {
        case kCursorCaret: {
            // At a caret the document stays untouched, and no undo is recorded: only the format
            // for the next typed text changes.
            CharFormat c = *change;
            if (mode != kFormatApply) c = ResetFormatOf(doc, view->cursor.pos.paragraph, mode);
            // A change that sets only some fields lays them over what the
            // next typed text would take.
            CharFormat pending = view->charFormat;
            ApplyCharFormatOverlay(&c, &pending);
            // Text typed next must not inherit the revision marks of the text beside it.
            pending.insertionRevision = pending.deletionRevision = pending.formatRevision = 0;
            view->charFormat = pending;
            view->pendingFormatChosen = 1;
            UpdateFormatCommands(view, &view->charFormat);
            return 1;
        }
        case kCursorSelection: {
            // Undo has to capture the text before its first change; if that fails, nothing is
            // changed.
            if (withUndo && !RecordTextChangeUndo(view, TEXT_ID(undoText ? undoText : kUndoNameCharFormat), 1)) return 0;
            // Remembered now, because the range is handled in document order and the cursor may
            // stand at either end of it.
            const bool cursorAtEnd = !IsPositionBefore(view->cursor.pos, view->anchor.pos);
            TextPosition start, end;
            GetOrderedSelection(view, &start, &end);
            const int ok = ApplyCharFormatToRange(doc, view->story, &start, &end, change, mode);
            if (cursorAtEnd) SetViewCursorSimple(view, view->story, &end, &start);
            else SetViewCursorSimple(view, view->story, &start, &end);
            InvalidateParagraphLayout(doc, view->story, start.paragraph);
            // The changed lines are measured again now: a key that comes
            // before the next repaint moves over the new lines, not the old.
            LayoutToParagraph(doc, view->story, end.paragraph);
            view->cursor.flags &= ~kCursorLayoutValid;
            view->anchor.flags &= ~kCursorLayoutValid;
            // Tested only after cursor and anchor are set again, since a failed run may already
            // have shifted the offsets they stood on.
            if (!ok) return 0;
            break;
        }
        case kCursorCells: {
            CellRange range;
            Table* table = GetSelectedTable(view, &range);
            if (!table) return 1;
            // The table is recorded before its cells change, and a failure leaves them as they
            // were.
            if (withUndo && !RecordTableFormatUndo(view, table, undoText ? undoText : kUndoNameCellFormat)) return 0;
            if (!ApplyCharFormatToCells(doc, table, &range, change, mode)) return 0;
            break;
        }
        case kCursorFrame: {
            // Of the objects only form fields take a character format: the
            // look of their whole text.
            InlineObject* object = view->selectedFrame;
            if (!object || (object->type != kObjectCheckBox && object->type != kObjectDropDown)) return 1;
            int32_t* format = object->type == kObjectCheckBox ? &static_cast<CheckBoxObject*>(object)->charFormat
                                                              : &static_cast<DropDownObject*>(object)->charFormat;
            Paragraph* anchor = object->anchorParagraph;
            if (withUndo && anchor && object->anchorStory)
                RecordParagraphRangeUndo(view, object->anchorStory, anchor, anchor,
                                         TEXT_ID(undoText ? undoText : kUndoNameCharFormat));
            CharFormat c = *change;
            c.formatRevision = 0;
            // A field without a valid format index starts from entry 0.
            const int base = *format >= 0 && *format < doc->charFormats.count ? *format : 0;
            const int changed = ApplyOverlayToCharFormatIndex(doc, &c, base);
            if (changed & 0x8000) return 0;
            *format = changed;
            if (anchor && object->anchorStory) {
                anchor->flags |= kParaChanged;
                InvalidateParagraphLayout(doc, object->anchorStory, anchor);
            }
            break;
        }
        default: return 1;
    }
    // The changed paragraphs are laid out again before the next key.
    view->updateFlags |= kViewRelayout | kViewTextChanged;
    InvalidateViewsFromPage(doc, 0);
    NotifyFormatChanged(view);
    RequestViewUpdate(view);
    SetDocumentModified(doc);
    return 1;
}

namespace {

// Writes a value into the bits of one flag group and clears its mask bit, which marks it as
// determined. The shift is the group's lowest set bit: for bits 0x0030 it is 4, so 2 is stored as
// 0x0020. A group therefore needs at least one bit.
void SetFlagGroup(CharFormat* f, int id, int value) {
    for (const CharFlagGroup& g : kCharFlagGroups) {
        if (g.id != id) continue;
        int shift = 0;
        while (!((g.bits >> shift) & 1)) ++shift;
        f->attrFlags = uint16_t((f->attrFlags & ~g.bits) | ((uint32_t(value) << shift) & g.bits));
        f->attrMask = uint16_t(f->attrMask & ~g.maskBit);
    }
}

// Clearing the mask bit comes with both on and off, since a change to off is a setting too and
// must not look unset.
void SetExtraBit(CharFormat* f, uint16_t bit, bool on) {
    f->extraMask = uint16_t(f->extraMask & ~bit);
    f->extraFlags = uint16_t(on ? f->extraFlags | bit : f->extraFlags & ~bit);
}

}  // namespace

// Translates one command into a format change. A caret starts from the full pending format, which
// is stored back; other selections start from an empty change, so only the named attributes reach
// the text.
int ChangeSelectionCharFormat(View* view, int kind, int value, int second) {
    if (!view || !view->document) return 1;
    Document* doc = view->document;
    CharFormat change;
    const bool caret = view->cursorKind == kCursorCaret;
    if (caret) {
        // A stale pending format would mix the new attribute with the look of an earlier place.
        if (view->cursor.flags == 0 && view->formatsStale) UpdateCursorFormat(view);
        view->pendingFormatChosen = 1;
        change = view->charFormat;
    } else {
        InitCharFormat(&change);
    }
    switch (kind) {
        case kSetCharStyle: {
            if (value < 0 || value >= doc->charStyles.count) return 1;
            const int own = doc->charStyles.items[value].charFormat;
            // The stored format is copied whole, because ApplyCharFormatToRange recognises a style
            // by its equality with that entry.
            if (own >= 0 && own < doc->charFormats.count) change = doc->charFormats.items[own];
            change.charStyle = int16_t(value);
            break;
        }
        // One command sets the Latin, Asian and complex-script values together, so the choice
        // holds whatever script is typed or selected.
        case kSetFont: change.westernFont = change.asianFont = change.complexFont = int16_t(value); break;
        case kSetSize: change.westernSize = change.asianSize = change.complexSize = int16_t(value); break;
        case kSetTextColour: change.textColour = int16_t(value); break;
        case kSetShift:
            change.raisedSize = uint8_t(value);
            change.baselineShift = int8_t(second);
            break;
        case kSetWeight:
            // The Latin weight lies in a flag group, the Asian and complex-script bold in bits
            // 0x01 and 0x04. All are set together, or the bold button would see mixed values in
            // text of several scripts.
            SetFlagGroup(&change, 8, value);
            SetExtraBit(&change, 0x01, value == kWeightBold);
            SetExtraBit(&change, 0x04, value == kWeightBold);
            break;
        case kSetUnderline: SetFlagGroup(&change, 9, value); break;
        case kSetWordUnderline:
            if (value) {
                SetFlagGroup(&change, 10, 1);
                // The word flag shows only together with an underline kind, so kind 1 is added
                // when none is set or known. A caret that already has another kind keeps it.
                if ((change.attrMask & 0x0002) || (change.attrFlags & 0x0030) == 0) SetFlagGroup(&change, 9, 1);
            } else {
                // Switching off clears the kind as well; clearing the flag alone would leave a
                // continuous underline.
                SetFlagGroup(&change, 9, 0);
                SetFlagGroup(&change, 10, 0);
            }
            break;
        case kSetItalic:
            SetFlagGroup(&change, 12, value ? 1 : 0);
            // The Asian and complex-script italics have bits of their own and follow the Latin
            // one, as with the weight.
            SetExtraBit(&change, 0x02, value != 0);
            SetExtraBit(&change, 0x08, value != 0);
            break;
        case kSetStrike: SetFlagGroup(&change, 13, value ? 1 : 0); break;
        case kSetFlag200: SetFlagGroup(&change, 14, value ? 1 : 0); break;
        case kSetWidth: change.widthScaling = uint8_t(value); break;
        case kSetBlinking: SetFlagGroup(&change, 18, value ? 1 : 0); break;
        case kSetHyperlink: change.hyperlink = int16_t(value); break;
        case kSetBackground: change.backgroundColour = int16_t(value); break;
        case kSetFlag2000: SetFlagGroup(&change, 20, value ? 1 : 0); break;
        case kSetProtected: SetFlagGroup(&change, 21, value ? 1 : 0); break;
        case kSetLanguage:
            change.westernLanguage = change.asianLanguage = change.complexLanguage = int16_t(value);
            break;
        default: return 1;
    }
    if (caret) {
        // The pending format was copied from existing text, whose revision marks must not pass to
        // new text.
        change.insertionRevision = change.deletionRevision = change.formatRevision = 0;
        view->charFormat = change;
        UpdateFormatCommands(view, &view->charFormat);
        return 1;
    }
    return ApplyCharFormatToSelection(view, &change, kFormatApply, 1, 0);
}

int ResetSelectionCharFormat(View* view, int toStyle) {
    CharFormat scratch;
    // In text a reset takes its format from each paragraph, so the change handed over is an empty
    // one.
    InitCharFormat(&scratch);
    return ApplyCharFormatToSelection(view, &scratch, toStyle ? kFormatResetToStyle : kFormatResetToBase, 1, 0);
}

// Compares the look at the places where it can change and unsets the fields of the common format
// that differ. With first set, the common format is overwritten by the range's first look;
// otherwise the range is merged into what earlier calls gathered.
void GatherCharFormatOfRange(Document* doc, const TextPosition* startIn, const TextPosition* end, CharFormat* common,
                             int first) {
    TextPosition start = *startIn;
    SkipFormatCodesForward(&start);
    CharFormat f;
    // If the first look cannot be read, the common format is left as it was.
    if (GetCharFormatAt(doc, start.paragraph, start.offset, &f) < 0) return;
    if (first) *common = f;
    else UnsetDifferingCharFormatFields(&f, common);
    for (Paragraph* p = start.paragraph; p; p = p->next) {
        const bool isLast = end && p == end->paragraph;
        if (!end && !p->next) break;  // the story's closing empty paragraph
        const int from = p == start.paragraph ? start.offset : 0;
        const int to = isLast ? end->offset : p->length;
        // Later paragraphs may have another base, so their look at offset 0 is compared as well,
        // but not for a last paragraph in which the range covers no units.
        if (p != start.paragraph && (from < to || !isLast) && GetCharFormatAt(doc, p, 0, &f) >= 0)
            UnsetDifferingCharFormatFields(&f, common);
        // Each place where the look can change: after a run of instructions.
        for (int pos = from; pos < to;) {
            if (p->text[pos] != kEscFormat) {
                const int n = EscapeUnitsAt(p->text, pos);
                pos += n > 0 ? n : 1;
                continue;
            }
            while (pos < to && p->text[pos] == kEscFormat) pos += kFormatEscUnits;
            // Instructions that reach the range's end affect no unit inside it, so their look is
            // not compared.
            if (pos < to && GetCharFormatAt(doc, p, pos, &f) >= 0) UnsetDifferingCharFormatFields(&f, common);
        }
        if (isLast) break;
    }
}

// The first cell with a usable format sets the common one and later cells are merged in. The
// result 0 means no cell supplied any, and the common format is then not filled.
int GatherCharFormatOfCells(Document* doc, const Table* table, const CellRange* range, CharFormat* common) {
    bool any = false;
    ForEachCell(table, range, [&](const TableCell& cell) {
        if ((cell.flags & kCellKindMask) == kCellHoldsStory && cell.story && cell.story->first) {
            TextPosition start{cell.story->first, 0, 0, 0};
            GatherCharFormatOfRange(doc, &start, nullptr, common, any ? 0 : 1);
            any = true;
        } else if ((cell.flags & kCellKindMask) == kCellEmpty && cell.storyFormat >= 0 &&
                   cell.storyFormat < doc->paraFormats.count) {
            // An empty cell has no text to read, so it is judged by the base character format its
            // text would take.
            const int mark = doc->paraFormats.items[cell.storyFormat].markFormat;
            const CharFormat& f = doc->charFormats.items[mark >= 0 && mark < doc->charFormats.count ? mark : 0];
            if (any) UnsetDifferingCharFormatFields(&f, common);
            else *common = f;
            any = true;
        }
        return true;
    });
    return any ? 1 : 0;
}
