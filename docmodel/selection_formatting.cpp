/*
 * Turns commands on the selection, such as applying a style, editing a tab stop or switching
 * numbering, into a format state that names just the parts to change. That state goes to
 * ApplyFormatStateToSelection and is freed afterwards, whether or not the change succeeded.
 * Reading goes the other way: the tab stops of the selected paragraphs are gathered into one list
 * that the caller owns.
 */
#include "docmodel/selection_formatting.h"

#include "base/memory.h"
#include "docmodel/apply_format_state.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_state.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "docmodel/text_position.h"
#include "docmodel/editing_view.h"

int ApplyParagraphStyle(View* view, int style) {
    Document* doc = view->document;
    if (style < 0 || style >= doc->paraStyles.count) return 0;
    const ParagraphStyle& s = doc->paraStyles.items[style];
    if (s.flags & kStyleFree) return 0;
    // A style with a bad paragraph format index falls back to format 0 instead of failing.
    const int index = s.paraFormat >= 0 && s.paraFormat < doc->paraFormats.count ? s.paraFormat : 0;
    const ParaFormat& pf = doc->paraFormats.items[index];
    FormatState state;
    InitFormatState(doc, &state);
    state.para = pf;
    state.para.paraStyle = int16_t(style);
    // The style's mark format is an index to a character format; its contents travel in the
    // state's character part below instead.
    state.para.markFormat = kNotSet16;
    // The paragraphs keep their tracked changes: the style's own revision
    // fields would overwrite them.
    state.para.breakInsertionRevision = kNotSet16;
    state.para.breakDeletionRevision = kNotSet16;
    state.para.formatRevision = kNotSet16;
    if (pf.markFormat >= 0 && pf.markFormat < doc->charFormats.count) {
        state.chars = doc->charFormats.items[pf.markFormat];
        state.chars.insertionRevision = kNotSet16;
        state.chars.deletionRevision = kNotSet16;
        state.chars.formatRevision = kNotSet16;
        // Without a valid mark format this part stays unmarked, and the style changes paragraph
        // formatting only.
        state.validParts |= kStateCharPart;
    }
    const int ok = ApplyFormatStateToSelection(view, &state, 1, 0);
    FreeFormatState(&state);
    return ok ? 1 : 0;
}

// Null can mean that there is no caret or text selection, that no list could be made, or that the
// stops differ and keepMixed is 0. A list that is returned must be freed with FreeMem.
TabList* GetSelectionTabList(View* view, int keepMixed) {
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) return nullptr;
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    Paragraph* last = end.paragraph;
    if (last != start.paragraph) {
        TextPosition back = end;
        SkipFormatCodesBackward(&back);
        // A selection ending at the very start of a paragraph, format codes aside, does not
        // include that paragraph. The check works on a copy of the end position.
        if (back.offset == 0 && last->prev) last = last->prev;
    }
    TabList* list = CommonTabListOfParagraphs(view->document, start.paragraph, last);
    if (!list || keepMixed) return list;
    for (int i = 0; i < list->count; ++i)
        if (list->stops[i].kind & kTabMarkDiffers) {
            FreeMem(list);
            return nullptr;
        }
    return list;
}

// Adds and removes a stop in one change. Moving one from 2400 to 3600 puts a stop at 3600 in the
// list and 2400 in the removals; with kNoTabPosition as the new position the list is empty and the
// call only removes.
int ApplyTabListToSelection(View* view, int kind, const TabStopEdit* edit) {
    TabStop stop{uint8_t(kind), edit->leader, int16_t(edit->newPosition)};
    TabList one{int16_t(edit->newPosition != kNoTabPosition ? 1 : 0), kNotSet16, &stop};
    FormatState state;
    InitFormatState(view->document, &state);
    // The local list and its stop live on the stack, so the state gets a copy that FreeFormatState
    // can release.
    state.tabs = CopyTabList(&one);
    state.tabRemovals = static_cast<int32_t*>(AllocMem(2 * sizeof(int32_t)));
    if (!state.tabs || !state.tabRemovals) {
        FreeFormatState(&state);
        return 0;
    }
    state.tabRemovals[0] = edit->removedPosition;
    // Ends the removal list, hence the space for two entries.
    state.tabRemovals[1] = kNoTabPosition;
    const int ok = ApplyFormatStateToSelection(view, &state, 1, 0);
    FreeFormatState(&state);
    return ok ? 1 : 0;
}

int ToggleNumbering(View* view) {
    FormatState read;
    GetFormatStateAtSelection(view, &read, kWantAll);
    // Only the numbering goes back to the paragraphs: the other parts of a
    // mixed selection are partial and would be laid over every paragraph.
    FormatState state;
    InitFormatState(view->document, &state);
    state.numbering = read.numbering;
    state.numberingAttributes = read.numberingAttributes;
    state.validParts = kStateNumberingHeld | kStateDefaultNumbering;
    FreeFormatState(&read);
    // Any type other than switched off counts as on and is switched off; switched off becomes
    // numbered.
    state.numbering.type = state.numbering.type == kNumberingSwitchedOff ? kNumberingNumbered : kNumberingSwitchedOff;
    const int ok = ApplyFormatStateToSelection(view, &state, 1, kUndoNameNumbering);
    FreeFormatState(&state);
    return ok ? 1 : 0;
}
