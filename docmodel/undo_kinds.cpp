#include "docmodel/undo_kinds.h"

#include <windows.h>

#include "base/memory.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "shell/language_file.h"
#include "shell/undo_list.h"
#include "view/view_cursor.h"

namespace {

constexpr int kCapitalizationName = TEXT_ID(17072);

UndoRecord* LastDoneRecord(Document* doc) {
    UndoListEntry* e = LastUndoEntry(doc);
    return e ? static_cast<UndoRecord*>(e->record) : nullptr;
}

TextChangeUndo* NewTextChange(Document* doc, int name, int closed) {
    auto* r = reinterpret_cast<TextChangeUndo*>(NewUndoRecord(doc, sizeof(TextChangeUndo), kUndoTextChange, name));
    if (r && closed) r->header.flags |= kUndoClosed;
    return r;
}

// Fills the record from the range between the positions; a copy that
// fails leaves the record without a saved chain, which its exchange
// refuses.
void CaptureInto(TextChangeUndo* r, Story* story, TextPosition start, TextPosition end) {
    Document* doc = story->doc;
    CaptureParagraphRange(&r->range, story, &start, &end);
    Paragraph* first = ParagraphAtIndex(story, r->range.firstIndex);
    PairParagraphChainObjects(doc, &r->pairs, first, r->range.copy);
    if (story == &doc->body) {
        r->layer = -1;
        TakeAnchorSnapshot(doc, -1, &r->before);
    }
}

void MarkChanged(Paragraph* p) {
    if (p) p->flags |= kParaChanged;
}

}  // namespace

TextChangeUndo* RecordTextChangeUndo(View* view, int name, int closed) {
    Document* doc = view->doc;
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    if (!closed) {
        UndoRecord* last = LastDoneRecord(doc);
        if (last && UndoKind(last) == kUndoTextChange && last->name == name && !(last->flags & kUndoClosed)) {
            auto* r = reinterpret_cast<TextChangeUndo*>(last);
            if (r->mergeParagraph == start.paragraph &&
                r->mergeChar == CharIndexFromUnits(start.paragraph, start.offset))
                return r;
        }
    }
    TextChangeUndo* r = NewTextChange(doc, name, closed);
    if (!r) return nullptr;
    SaveSelectionFromPositions(&r->selection, view->story, &start, &end);
    CaptureInto(r, view->story, start, end);
    if (!r->range.copy) {
        // Without the saved paragraphs the change could not be undone.
        FreeUndoRecord(&r->header);
        return nullptr;
    }
    if (!CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return nullptr;
    }
    return r;
}

int RecordClosedTextChangeUndo(View* view, int name) { return RecordTextChangeUndo(view, name, 1) ? 1 : 0; }

void SetUndoMergePosition(View* view, UndoRecord* record) {
    if (!record || UndoKind(record) != kUndoTextChange) return;
    auto* r = reinterpret_cast<TextChangeUndo*>(record);
    r->mergeParagraph = view->cursor.pos.paragraph;
    r->mergeChar = CharIndexFromUnits(view->cursor.pos.paragraph, view->cursor.pos.offset);
}

TextChangeUndo* BuildParagraphRangeUndo(View* view, Story* story, Paragraph* first, Paragraph* last, int name) {
    TextChangeUndo* r = NewTextChange(story->doc, name, 1);
    if (!r) return nullptr;
    if (view) SaveSelection(view, &r->selection);
    CaptureInto(r, story, TextPosition{first, 0, 0, 0}, TextPosition{last, 0, 0, 0});
    if (!r->range.copy) {
        FreeUndoRecord(&r->header);
        return nullptr;
    }
    return r;
}

TextChangeUndo* RecordParagraphRangeUndo(View* view, Story* story, Paragraph* first, Paragraph* last, int name) {
    TextChangeUndo* r = BuildParagraphRangeUndo(view, story, first, last, name);
    if (r && !CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return nullptr;
    }
    return r;
}

int ApplyTextChangeUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<TextChangeUndo*>(record);
    Document* doc = record->doc;
    SetCaretVisible(view, 0);
    ResetViewCursor(view);
    if (!r->afterTaken) {
        TakeAnchorSnapshot(doc, r->layer, &r->after);
        r->afterTaken = 1;
    }
    Paragraph* first = SwapParagraphRange(&r->range);
    if (!first) return 0;
    RemapUndoReferences(doc, record, &r->pairs, &r->selection);
    RestoreAnchorSnapshot(doc, r->layer, state ? &r->before : &r->after);
    view->updateFlags |= kViewRelayout | kViewFastUpdateDone;
    MarkChanged(first->prev ? first->prev : first);
    if (state) {
        RestoreSavedSelection(view, &r->selection);
    } else {
        TextPosition at{first, 0, 0, 0};
        SetViewCursorSimple(view, r->range.story, &at, nullptr);
    }
    view->updateFlags |= kViewFastUpdateDone;
    return RefileUndoRecord(record, state);
}

void FreeTextChangeUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<TextChangeUndo*>(record);
    FreeAnchorSnapshot(&r->before);
    FreeAnchorSnapshot(&r->after);
    FreeParagraphRangeCopy(record->doc, &r->range);
    FreeObjectPairs(&r->pairs);
}

int RecordParagraphsUndo(View* view, int name, int withOutline) {
    Document* doc = view->doc;
    auto* r = reinterpret_cast<ParagraphsUndo*>(NewUndoRecord(doc, sizeof(ParagraphsUndo), kUndoParagraphFormats, name));
    if (!r) return 0;
    SaveSelection(view, &r->selection);
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    r->story = view->story;
    int count = 1;
    for (Paragraph* p = start.paragraph; p && p != end.paragraph; p = p->next) ++count;
    r->formats = static_cast<uint16_t*>(AllocMem(uint32_t(count) * sizeof(uint16_t)));
    if (withOutline) r->outlineWords = static_cast<uint32_t*>(AllocMem(uint32_t(count) * sizeof(uint32_t)));
    if (r->formats && (!withOutline || r->outlineWords)) {
        int i = 0;
        for (Paragraph* p = start.paragraph; p && i < count; p = p->next, ++i) {
            r->formats[i] = p->paraFormat;
            // The outline word lives with the paragraph's format record
            // until the outline view keeps its own.
            if (r->outlineWords) r->outlineWords[i] = 0;
        }
        r->count = count;
    } else {
        FreeMem(r->formats);
        FreeMem(r->outlineWords);
        r->formats = nullptr;
        r->outlineWords = nullptr;
    }
    r->firstIndex = IndexOfParagraph(view->story, start.paragraph);
    if (!CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return 0;
    }
    return 1;
}

int ApplyParagraphsUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<ParagraphsUndo*>(record);
    Paragraph* first = ParagraphAtIndex(r->story, r->firstIndex);
    int i = 0;
    for (Paragraph* p = first; p && p->next && i < r->count; p = p->next, ++i) {
        const uint16_t held = r->formats[i];
        r->formats[i] = p->paraFormat;
        p->paraFormat = held;
        p->flags |= kParaChanged;
    }
    view->updateFlags |= kViewRelayout | kViewFastUpdateDone;
    if (state) {
        RestoreSavedSelection(view, &r->selection);
    } else if (first) {
        TextPosition at{first, 0, 0, 0};
        SetViewCursorSimple(view, r->story, &at, nullptr);
    }
    return RefileUndoRecord(record, state);
}

void FreeParagraphsUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<ParagraphsUndo*>(record);
    FreeMem(r->formats);
    FreeMem(r->outlineWords);
}

int RecordCapitalizationUndo(View* view, int change) {
    auto* r = reinterpret_cast<CapitalizationUndo*>(
        NewUndoRecord(view->doc, sizeof(CapitalizationUndo), kUndoCapitalization, kCapitalizationName));
    if (!r) return 0;
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    r->change = change;
    r->story = view->story;
    r->paragraph = IndexOfParagraph(view->story, view->cursor.pos.paragraph);
    r->charIndex = CharIndexFromUnits(start.paragraph, start.offset);
    if (!CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return 0;
    }
    return 1;
}

int ApplyCapitalizationUndo(View*, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<CapitalizationUndo*>(record);
    if (r->change == 0) return RefileUndoRecord(record, state);
    Paragraph* p = ParagraphAtIndex(r->story, r->paragraph);
    if (p) {
        const int index = r->charIndex + (r->change == kCapitalLowered ? 1 : 0);
        const int offset = UnitsFromCharIndex(p, index);
        if (offset >= 0 && offset < p->length && p->text[offset] > kEscMarker) {
            const bool lower = (r->change == kCapitalRaised) == (state != 0);
            wchar_t c = wchar_t(p->text[offset]);
            c = lower ? wchar_t(uintptr_t(CharLowerW(reinterpret_cast<LPWSTR>(uintptr_t(c)))))
                      : wchar_t(uintptr_t(CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t(c)))));
            p->text[offset] = uint16_t(c);
            p->flags |= kParaChanged;
        }
    }
    return RefileUndoRecord(record, state);
}

int UndoDrawingActionName(const UndoRecord*) { return 0; }
