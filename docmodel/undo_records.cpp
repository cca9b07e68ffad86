/*
 * Creates, files, applies and frees undo records, and ties them to the application-wide list
 * through one callback. Within a document the done entries come before the undone ones, and most
 * functions here rely on that order. A restore exchanges the record's content with the document
 * and files the same record again with its state flipped. Several records can act as one step in
 * two ways: as neighbouring entries joined by flags, or as children of a single group record. The
 * menu lists and the undo command both count such steps, not entries.
 */
#include "docmodel/undo_records.h"
#include "docmodel/view_notifications.h"

#include <cwchar>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/revisions_undo.h"
#include "docmodel/undo_data_source.h"
#include "docmodel/undo_drawing.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/undo_object_paragraph.h"
#include "services/language_file.h"
#include "docmodel/undo_list.h"
#include "services/application_record.h"
#include "docmodel/editing_view.h"

namespace {

constexpr int kNameCapacity = 80;
constexpr int kChildBlock = 10;

UndoRecord* RecordOf(const NotifyEntry* entry) { return static_cast<UndoRecord*>(entry->record); }

// The list is shared, so the callback is compared before the record is read: only entries with
// this callback are known to hold an UndoRecord. Closed entries fail the test as well.
bool EntryOfDocument(const NotifyEntry* entry, const Document* doc) {
    return entry->callback == UndoEntryCallback && entry->record && RecordOf(entry)->doc == doc;
}

// Kinds that can be children of a group record.
bool CanBeChild(int kind) {
    return kind == kUndoTextChange || kind == kUndoComments || kind == kUndoDrawing || kind == kUndoGroup ||
           kind == kUndoRevisions;
}

// Applies the children from last to first while a fresh group collects them as they refile
// themselves. Children 1, 2, 3 end up as 3, 2, 1 in the fresh group, so the opposite step, again
// taken from the end, runs 1, 2, 3.
int ApplyGroupUndo(View* view, GroupUndo* group, int state) {
    Document* doc = group->header.doc;
    // The collecting state is saved because a group can itself be a child of a group being
    // applied.
    const uint32_t wasCollecting = doc->stateFlags & kDocCollectingUndo;
    UndoRecord* outer = doc->undoGroup;
    GroupUndo* fresh = NewGroupUndoRecord(doc, group->header.name);
    if (!fresh) return 0;
    doc->stateFlags |= kDocCollectingUndo;
    doc->undoGroup = &fresh->header;
    for (int i = group->count - 1; i >= 0; --i) {
        UndoRecord* child = group->children[i];
        // The slot is given up before the child is applied, since a successful child then belongs
        // to the fresh group and must not be freed through this one too.
        group->children[i] = nullptr;
        group->count = i;
        // A child whose restore fails is not re-filed; it is dropped so that
        // the group keeps only what was restored.
        if (!ApplyUndoRecord(view, state, child)) FreeUndoRecord(child);
    }
    UndoRecord** children = group->children;
    const int32_t capacity = group->capacity;
    // The collected children move into the original group, so the record named by the list entry
    // stays the same. The fresh group takes the emptied array with a count of 0, and freeing it
    // below releases no child.
    group->children = fresh->children;
    group->capacity = fresh->capacity;
    group->count = fresh->count;
    fresh->children = children;
    fresh->capacity = capacity;
    fresh->count = 0;
    // A nested group goes to the group around it; only the outermost one goes back to the list.
    if (wasCollecting) {
        doc->undoGroup = outer;
        AddChildUndoRecord(reinterpret_cast<GroupUndo*>(outer), &group->header);
    } else {
        doc->stateFlags &= ~kDocCollectingUndo;
        doc->undoGroup = nullptr;
        CommitUndoRecord(!state, &group->header);
    }
    FreeUndoRecord(&fresh->header);
    return 1;
}

int RecordNameText(const UndoRecord* record, wchar_t* buffer, int capacity) {
    buffer[0] = 0;
    if (record->name <= 0) return 0;
    // A drawing action's name, when there is one, takes precedence over the record's own name.
    const int actionName = UndoDrawingActionName(record);
    const int name = actionName > 0 ? actionName : record->name;
    if (!GetLanguageString(uint32_t(name), buffer, capacity)) buffer[0] = 0;
    return int(wcslen(buffer));
}

}  // namespace

UndoRecord* NewUndoRecord(Document* doc, uint32_t size, int kind, int name) {
    if (size < sizeof(UndoRecord)) size = sizeof(UndoRecord);
    auto* record = static_cast<UndoRecord*>(AllocMem(size));
    if (!record) return nullptr;
    record->doc = doc;
    // One word holds the kind in its top 8 bits, the view mode in the next 4 and the undo flags
    // below them. Kind 4 made in view mode 1 gives 0x04100000.
    record->flags = (uint32_t(kind) << 24) | ((uint32_t(doc->viewMode) & 0xF) << 20);
    record->name = name;
    return record;
}

NotifyEntry* NextUndoEntryOfDocument(NotifyEntry* entry, Document* doc) {
    for (entry = NextNotifyEntry(entry); entry; entry = NextNotifyEntry(entry))
        if (EntryOfDocument(entry, doc)) return entry;
    return nullptr;
}

NotifyEntry* PreviousUndoEntryOfDocument(NotifyEntry* entry, Document* doc) {
    for (entry = PreviousNotifyEntry(entry); entry; entry = PreviousNotifyEntry(entry))
        if (EntryOfDocument(entry, doc)) return entry;
    return nullptr;
}

NotifyEntry* LastUndoEntry(Document* doc) {
    NotifyEntry* last = nullptr;
    for (NotifyEntry* e = NextUndoEntryOfDocument(nullptr, doc); e; e = NextUndoEntryOfDocument(e, doc)) {
        // The first undone entry ends the search, as everything of this document after it is
        // undone too. With states 1, 1, 0, 0 the second entry is returned.
        if (!e->state) break;
        last = e;
    }
    return last;
}

NotifyEntry* FirstRedoEntry(Document* doc) {
    for (NotifyEntry* e = NextUndoEntryOfDocument(nullptr, doc); e; e = NextUndoEntryOfDocument(e, doc))
        if (!e->state) return e;
    return nullptr;
}

void SealLastUndoRecord(Document* doc) {
    // Marks the newest done record as closed; without a done entry there is nothing to mark.
    if (NotifyEntry* last = LastUndoEntry(doc)) RecordOf(last)->flags |= kUndoClosed;
}

void DropRedoEntries(Document* doc) {
    bool dropping = false;
    for (NotifyEntry* e = NextUndoEntryOfDocument(nullptr, doc); e; e = NextUndoEntryOfDocument(e, doc)) {
        if (!e->state) dropping = true;
        // Closing leaves the slot in place, so the walk can go on from it. The array is compacted
        // only after the loop, because moving entries earlier would make the walk skip some.
        if (dropping) CloseNotifyCallbackEntry(e);
    }
    CompactNotifyTable();
}

void ClearUndoHistory(Document* doc) {
    for (NotifyEntry* e = NextUndoEntryOfDocument(nullptr, doc); e; e = NextUndoEntryOfDocument(e, doc))
        CloseNotifyCallbackEntry(e);
    CompactNotifyTable();
}

// Files a record as done (state 1) or undone (0). A new action drops the redo entries and is
// appended. A record refiled by a running restore overwrites the entry at the border between done
// and undone: with A and B done and C undone, undoing B turns that same entry to undone and leaves
// C alone. On 0 the record is not in the list and stays with the caller.
int CommitUndoRecord(int state, UndoRecord* record) {
    Document* doc = record->doc;
    const bool running = App().undoCallbackActive != 0;
    // Each new record in an open group is marked as not the last, since more may follow; closing
    // the group clears the mark on the final one. Restores skip this, as their records already
    // carry their group marks.
    if (!running && doc->undoGroupDepth > 0) {
        record->flags |= kUndoNotLastOfGroup;
        if (doc->undoGroupCount > 0) record->flags |= kUndoNotFirstOfGroup;
        ++doc->undoGroupCount;
    }
    NotifyEntry* slot;
    if (state) {
        SealLastUndoRecord(doc);
        slot = FirstRedoEntry(doc);
        // During a redo the slot found is the entry being redone, so the redo entries must
        // survive; only a new action discards them.
        if (slot && !running) {
            DropRedoEntries(doc);
            slot = FirstRedoEntry(doc);
        }
    } else {
        slot = LastUndoEntry(doc);
        // Without a done entry there is nothing to turn into an undone one.
        if (!slot) return 0;
    }
    if (!RegisterNotifyCallback(state ? 1 : 0, record, UndoEntryCallback, slot, 1)) return 0;
    UpdateUndoMenuTexts(doc);
    return 1;
}

// Opens or closes a flag group; calls nest, and only the outermost close finishes the group. Three
// records end up as not-last, both marks, and not-first. During a restore the call is ignored, so
// the code being run can't regroup the history.
void BeginEndUndoGroup(Document* doc, int open, int name) {
    if (App().undoCallbackActive) return;
    if (open) {
        SealLastUndoRecord(doc);
        // The count restarts only at the outermost open, so records of nested groups join the same
        // step.
        if (doc->undoGroupDepth == 0) doc->undoGroupCount = 0;
        ++doc->undoGroupDepth;
        return;
    }
    if (doc->undoGroupDepth > 0) --doc->undoGroupDepth;
    SealLastUndoRecord(doc);
    if (doc->undoGroupDepth == 0 && doc->undoGroupCount > 0) {
        if (NotifyEntry* last = LastUndoEntry(doc)) {
            // The last record stands for the whole group in the menus, which is why it also gets
            // the group's name.
            RecordOf(last)->flags &= ~kUndoNotLastOfGroup;
            if (name > 0) RecordOf(last)->name = name;
        }
        UpdateUndoMenuTexts(doc);
    }
}

// Joins a record to the newest done one, so that both are undone as one step. The two share a
// name: the given one if above 0, else the earlier record's. Inside an open group the joining is
// left to CommitUndoRecord, which sets the marks itself.
int ChainUndoRecord(UndoRecord* record, int name) {
    Document* doc = record->doc;
    NotifyEntry* last = LastUndoEntry(doc);
    if (doc->undoGroupDepth == 0 && last) {
        UndoRecord* previous = RecordOf(last);
        previous->flags |= kUndoNotLastOfGroup;
        record->flags |= kUndoNotFirstOfGroup;
        if (name > 0) previous->name = name;
        record->name = previous->name;
    }
    return CommitUndoRecord(1, record);
}

GroupUndo* NewGroupUndoRecord(Document* doc, int name) {
    return reinterpret_cast<GroupUndo*>(NewUndoRecord(doc, sizeof(GroupUndo), kUndoGroup, name));
}

// Appends the child and takes it over; on 0 it still belongs to the caller.
int AddChildUndoRecord(GroupUndo* group, UndoRecord* child) {
    if (!group || !child) return 0;
    if (group->count == group->capacity) {
        const int capacity = group->capacity + kChildBlock;
        auto* grown = static_cast<UndoRecord**>(ReallocMem(group->children, uint32_t(capacity) * sizeof(UndoRecord*)));
        if (!grown) return 0;
        group->children = grown;
        group->capacity = capacity;
    }
    const bool drawingName = UndoKind(child) == kUndoDrawing && UndoDrawingActionName(child) > 0;
    const int childName = drawingName ? UndoDrawingActionName(child) : child->name;
    // An unnamed group takes the name of its first child, but a drawing child with an action name
    // replaces whatever name the group has.
    if ((group->count == 0 && group->header.name <= 0) || drawingName) group->header.name = childName;
    group->children[group->count++] = child;
    return 1;
}

// The restores call this last, with the state the record had when applied, so it is filed under
// the opposite one. While a collection runs, kinds that can be children go into the current group
// and not into the list.
int RefileUndoRecord(UndoRecord* record, int state) {
    Document* doc = record->doc;
    if (CanBeChild(UndoKind(record)) && (doc->stateFlags & kDocCollectingUndo)) {
        // Collecting into no group keeps the record with its holder.
        if (!doc->undoGroup) return 1;
        return AddChildUndoRecord(reinterpret_cast<GroupUndo*>(doc->undoGroup), record);
    }
    return CommitUndoRecord(!state, record);
}

// The previous flag and group are kept in the caller's structure, which lets collections nest. If
// the group can't be made, the document is left as it was and EndUndoCollection can still be
// called.
int BeginUndoCollection(Document* doc, int name, UndoCollection* c) {
    c->wasCollecting = doc->stateFlags & kDocCollectingUndo;
    c->outer = doc->undoGroup;
    c->group = NewGroupUndoRecord(doc, name);
    if (!c->group) return 0;
    doc->stateFlags |= kDocCollectingUndo;
    doc->undoGroup = &c->group->header;
    return 1;
}

void EndUndoCollection(Document* doc, UndoCollection* c) {
    if (c->wasCollecting) doc->stateFlags |= kDocCollectingUndo;
    else doc->stateFlags &= ~kDocCollectingUndo;
    // The outer state comes back before the group is filed, so the group can't be added to itself.
    doc->undoGroup = c->outer;
    if (!c->group) return;
    // A collection that gathered nothing leaves no entry behind.
    if (c->group->count == 0) FreeUndoRecord(&c->group->header);
    else if (c->outer) AddChildUndoRecord(reinterpret_cast<GroupUndo*>(c->outer), &c->group->header);
    else CommitUndoRecord(1, &c->group->header);
    c->group = nullptr;
}

// Prepares the view, then hands the record to the restore of its kind. The restore refiles the
// record itself; on 0 the caller decides what becomes of it, as ApplyGroupUndo does by freeing a
// failed child.
int ApplyUndoRecord(View* view, int state, UndoRecord* record) {
    Document* doc = record->doc;
    record->flags |= kUndoClosed;
    const int mode = int((record->flags >> 20) & 0xF);
    // Declining the switch applies nothing and keeps the entry as it is.
    if (doc->viewMode != 0 && doc->viewMode != mode && !GetViewNotifications().askSwitchToNormalView(view)) return 1;
    GetViewNotifications().requestViewUpdate(view);
    NotifyFormatChanged(view);
    GetViewNotifications().setCaretVisible(view, 0);
    int ok = 0;
    switch (UndoKind(record)) {
        case kUndoTextChange: ok = ApplyTextChangeUndo(view, record, state); break;
        case kUndoReplace: ok = ApplyReplaceUndo(view, record, state); break;
        case kUndoParagraphMove: ok = ApplyParagraphMoveUndo(view, record, state); break;
        case kUndoParagraphFormats: ok = ApplyParagraphsUndo(view, record, state); break;
        case kUndoObjectParagraph: ok = ApplyObjectParagraphUndo(view, record, state); break;
        case kUndoFrameChain: ok = GetViewNotifications().applyFrameChainUndo(view, record, state); break;
        case kUndoHeaderFooterFrames: ok = GetViewNotifications().applyHeaderFooterFramesUndo(view, record, state); break;
        case kUndoStringList: ok = GetViewNotifications().applyStringListUndo(view, record, state); break;
        case kUndoComments: ok = ApplyCommentsUndo(view, record, state); break;
        case kUndoFrameGeometry: ok = ApplyFrameGeometryUndo(view, record, state); break;
        case kUndoDrawing: ok = ApplyDrawingUndo(view, record, state); break;
        case kUndoDataSource: ok = ApplyDataSourceUndo(view, record, state); break;
        case kUndoRevisions: ok = ApplyRevisionsUndo(view, record, state); break;
        case kUndoGroup: ok = ApplyGroupUndo(view, reinterpret_cast<GroupUndo*>(record), state); break;
        case kUndoParagraphStyles: ok = ApplyParagraphStylesUndo(view, record, state); break;
        case kUndoCharacterStyles: ok = ApplyCharacterStylesUndo(view, record, state); break;
        case kUndoCapitalization: ok = ApplyCapitalizationUndo(view, record, state); break;
        case kUndoListStyles: ok = ApplyListStylesUndo(view, record, state); break;
        case kUndoHeaderFooterText: ok = ApplyHeaderFooterTextUndo(view, record, state); break;
        case kUndoHeaderFooterSet: ok = ApplyHeaderFooterSetUndo(view, record, state); break;
        case kUndoSectionTable: ok = ApplySectionTableUndo(view, record, state); break;
        case kUndoDocumentBlock: ok = ApplyDocumentBlockUndo(view, record, state); break;
        default: ok = 0; break;
    }
    if (!ok) return 0;
    GetViewNotifications().setCaretVisible(view, 1);
    return 1;
}

// Releases what the record holds by its kind, then the block itself, so the functions for the
// kinds must not free the record. Null counts as success. A kind without a case, such as
// capitalization, has only its block freed.
int FreeUndoRecord(UndoRecord* record) {
    if (!record) return 1;
    switch (UndoKind(record)) {
        case kUndoTextChange: FreeTextChangeUndo(record); break;
        case kUndoReplace: FreeReplaceUndo(record); break;
        case kUndoParagraphMove: FreeParagraphMoveUndo(record); break;
        case kUndoParagraphFormats: FreeParagraphsUndo(record); break;
        case kUndoObjectParagraph: FreeObjectParagraphUndo(record); break;
        case kUndoFrameChain: GetViewNotifications().freeFrameChainUndo(record); break;
        case kUndoHeaderFooterFrames: GetViewNotifications().freeHeaderFooterUndoData(record); break;
        case kUndoStringList: GetViewNotifications().freeStringListUndo(record); break;
        case kUndoComments: FreeCommentsUndo(record); break;
        case kUndoDrawing: FreeDrawingUndo(record); break;
        case kUndoRevisions: FreeRevisionsUndo(record); break;
        case kUndoGroup: {
            auto* group = reinterpret_cast<GroupUndo*>(record);
            // Children may be groups themselves and are freed the same way; a null slot does no
            // harm.
            for (int i = 0; i < group->count; ++i) FreeUndoRecord(group->children[i]);
            FreeMem(group->children);
            break;
        }
        case kUndoParagraphStyles: FreeParagraphStylesUndo(record); break;
        case kUndoCharacterStyles: FreeCharacterStylesUndo(record); break;
        case kUndoListStyles: FreeListStylesUndo(record); break;
        case kUndoHeaderFooterText: FreeHeaderFooterTextUndo(record); break;
        case kUndoHeaderFooterSet: FreeHeaderFooterSetUndo(record); break;
        case kUndoSectionTable: FreeSectionTableUndo(record); break;
        default: break;
    }
    FreeMem(record);
    return 1;
}

// The meaning of the buffer depends on the code: the view when applying, unused when freeing, the
// output text when describing.
int UndoEntryCallback(NotifyEntry* entry, int code, int length, void* buffer) {
    UndoRecord* record = RecordOf(entry);
    if (!record) return 0;
    switch (code) {
        case kNotifyApply: return ApplyUndoRecord(static_cast<View*>(buffer), entry->state, record);
        case kNotifyFree: return FreeUndoRecord(record);
        case kNotifyText: {
            auto* out = static_cast<wchar_t*>(buffer);
            if (!out || length <= 0) return 0;
            wchar_t name[kNameCapacity];
            if (RecordNameText(record, name, kNameCapacity) == 0) {
                out[0] = 0;
                return 0;
            }
            // The caller's buffer is also an input: a leading X asks for the action name alone,
            // anything else for the name after the undo or redo wording.
            if (out[0] == L'X') {
                wcsncpy(out, name, size_t(length));
                // wcsncpy writes no terminator when the name fills the buffer.
                out[length - 1] = 0;
                return int(wcslen(out));
            }
            if (!GetLanguageString(entry->state ? TEXT_ID(16195) : TEXT_ID(16196), out, length)) out[0] = 0;
            const size_t used = wcslen(out);
            // wcsncat adds its terminator beyond the count, hence the extra 1: with a length of 80
            // and 6 used, at most 73 characters follow, plus the null.
            if (used + 1 < size_t(length)) wcsncat(out, name, size_t(length) - used - 1);
            return int(wcslen(out));
        }
        default: return 0;
    }
}

int GetUndoText(Document* doc, wchar_t* buffer, int length) {
    if (length <= 0) return 0;
    // Besides giving an empty result when there is no entry, this keeps leftover text from being
    // read as the request for the bare name.
    buffer[0] = 0;
    NotifyEntry* e = LastUndoEntry(doc);
    return e ? NotifyCallbackEntry(e, buffer, length) : 0;
}

int GetRedoText(Document* doc, wchar_t* buffer, int length) {
    if (length <= 0) return 0;
    buffer[0] = 0;
    NotifyEntry* e = FirstRedoEntry(doc);
    return e ? NotifyCallbackEntry(e, buffer, length) : 0;
}

// Rebuilds the undo and redo lists of the menus from the document's entries, so it has to run
// after each change to them.
void UpdateUndoMenuTexts(Document* doc) {
    constexpr int kUndo = 1204, kRedo = 1205;
    constexpr int kListEmpty = 1249, kListInsert = 1258, kListAppend = 1240;
    if (!doc) return;
    GetViewNotifications().broadcastStripCommand(kUndo, kListEmpty, 0, 0);
    GetViewNotifications().broadcastStripCommand(kRedo, kListEmpty, 0, 0);
    int undoRows = 0, redoRows = 0;
    for (NotifyEntry* e = NextUndoEntryOfDocument(nullptr, doc); e; e = NextUndoEntryOfDocument(e, doc)) {
        // A group gives one row, that of its last record.
        if (RecordOf(e)->flags & kUndoNotLastOfGroup) continue;
        wchar_t text[kNameCapacity] = L"X";  // asks for the bare action name
        if (NotifyCallbackEntry(e, text, kNameCapacity) <= 0) continue;
        // "&&" shows one "&" in a list.
        wchar_t* out = text;
        // The text is shortened in place, which works because the output never gets ahead of the
        // input: "A&&B" becomes "A&B".
        for (const wchar_t* in = text; *in; ++in, ++out) {
            *out = *in;
            if (in[0] == L'&' && in[1] == L'&') ++in;
        }
        *out = 0;
        if (e->state) {
            // The walk runs from oldest to newest. Undo rows are put in at the top, so the newest
            // comes first, while redo rows are appended, so the next one to redo comes first.
            GetViewNotifications().broadcastStripCommand(kUndo, kListInsert, 0, reinterpret_cast<intptr_t>(text));
            ++undoRows;
        } else {
            GetViewNotifications().broadcastStripCommand(kRedo, kListAppend, 0, reinterpret_cast<intptr_t>(text));
            ++redoRows;
        }
    }
    GetViewNotifications().broadcastStripCommand(kUndo, 10 /* WM_ENABLE */, undoRows > 0, 0x7FFF);
    GetViewNotifications().broadcastStripCommand(kRedo, 10 /* WM_ENABLE */, redoRows > 0, 0x7FFF);
}

// Runs steps up to and including the chosen list row, counted from 0: row 0 runs one step, row 2
// runs three. Negative rows count as 0.
int RunUndoRedo(View* view, int undo, int rows) {
    Document* doc = view->document;
    int n = rows < 0 ? 0 : rows;
    CompactNotifyTable();
    while (n >= 0) {
        NotifyEntry* e = undo ? LastUndoEntry(doc) : FirstRedoEntry(doc);
        // With no entry left the remaining steps are just counted off, and the command still
        // succeeds.
        if (!e) {
            --n;
            continue;
        }
        // The flags are read before the callback runs, because applying the record refiles it. A
        // step is complete at the group's first record when undoing and at its last when redoing;
        // a group of three thus takes three passes but lowers the count once.
        const uint32_t flags = RecordOf(e)->flags;
        if (undo ? !(flags & kUndoNotFirstOfGroup) : !(flags & kUndoNotLastOfGroup)) --n;
        // A failed apply leaves its entry as it was: taking it again would
        // repeat the same failure forever, so the command stops here.
        if (!CallNotifyCallback(e, view)) return 0;
    }
    return 1;
}
