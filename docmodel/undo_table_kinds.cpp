// Undo kinds that exchange whole tables or values of the document: the
// section table (10), the comment table (12), the format and style tables
// (17, 18, 19) and the settings block (22).
#include <cstring>
#include <utility>

#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/section.h"
#include "docmodel/para_format.h"
#include "docmodel/styles.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/header_footer_options.h"
#include "services/language_file.h"
#include "docmodel/document_heaps.h"
#include "docstruct/header_footer_sets.h"
#include "docmodel/undo_list.h"
#include "services/application_record.h"
#include "docmodel/editing_view.h"

namespace {

// Names each record RecordDocumentBlockUndo makes; the other recorders here are given their name.
constexpr int kDocumentBlockName = TEXT_ID(17100);

// Answers null both for an empty table and for a failed allocation, so a caller has to look at the
// count to tell the two apart. The copy is bytewise: pointers inside an entry would still point at
// the originals.
void* CopyTable(Document* doc, const void* items, int count, int entrySize) {
    if (count <= 0 || !items) return nullptr;
    void* copy = GrowDocumentTable(doc, nullptr, 0, entrySize, count, false);
    if (copy) std::memcpy(copy, items, size_t(count) * size_t(entrySize));
    return copy;
}

// Answers 1 once the record is in the undo list. On 0 the record is gone again and the document's
// tables are as they were, since they are only read here.
int RecordFormatTables(Document* doc, int kind, int name) {
    auto* r = reinterpret_cast<FormatTablesUndo*>(NewUndoRecord(doc, sizeof(FormatTablesUndo), kind, name));
    if (!r) return 0;
    bool ok;
    // Any kind other than kUndoParagraphStyles takes the character tables. The kind is also all
    // that tells later what the record's untyped pointers hold.
    if (kind == kUndoParagraphStyles) {
        r->formatCount = doc->paraFormats.count;
        r->formats = CopyTable(doc, doc->paraFormats.items, r->formatCount, sizeof(ParaFormat));
        r->styleCount = doc->paraStyles.count;
        r->styles = CopyTable(doc, doc->paraStyles.items, r->styleCount, sizeof(ParagraphStyle));
    } else {
        r->formatCount = doc->charFormats.count;
        r->formats = CopyTable(doc, doc->charFormats.items, r->formatCount, sizeof(CharFormat));
        r->styleCount = doc->charStyles.count;
        r->styles = CopyTable(doc, doc->charStyles.items, r->styleCount, sizeof(CharacterStyle));
    }
    // A null copy is a failure only when there was something to copy. With 40 formats and 0
    // styles, a null styles pointer passes; a null formats pointer beside a count of 40 does not.
    ok = (r->formats || r->formatCount == 0) && (r->styles || r->styleCount == 0);
    if (!ok || !CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return 0;
    }
    return 1;
}

// The record holds its table as an untyped pointer, so the items go through a cast and can't be
// swapped directly. Only items and count change hands; no entry is copied, so nothing can run out
// of memory halfway.
template <typename T>
void SwapTable(DocTable<T>& table, void*& items, int32_t& count) {
    T* held = static_cast<T*>(items);
    items = table.items;
    table.items = held;
    std::swap(table.count, count);
}

// Each style is a block of its own, and the array only points at them. The array goes last because
// the loop still reads the pointers from it.
void FreeListStyleArray(ListStyle** styles, int count) {
    if (!styles) return;
    for (int i = count - 1; i >= 0; --i) PoolFree(styles[i]);
    PoolFree(styles);
}

// Section changes make their own record; a new one joins the undo list as
// a kind-10 record. While a record is applied its restore re-files it.
int CommitSectionUndoHook(SectionUndo* sections, int state) {
    // Answers 1 as if a record had been filed, so the caller carries on; ApplySectionTableUndo
    // re-files the record being applied.
    if (App().undoCallbackActive) return 1;
    auto* r = reinterpret_cast<SectionTableUndo*>(
        NewUndoRecord(sections->doc, sizeof(SectionTableUndo), kUndoSectionTable, int(sections->nameId)));
    if (!r) return 0;
    // From here the record owns the sections: FreeSectionTableUndo frees whatever hangs on it.
    r->sections = sections;
    if (!CommitUndoRecord(state, &r->header)) {
        // Unhooked before the record is freed, so a failed commit leaves the sections to the
        // caller and doesn't free them under it.
        r->sections = nullptr;
        FreeUndoRecord(&r->header);
        return 0;
    }
    return 1;
}

}  // namespace

// Section changes reach the undo list through this one global pointer, so switching it affects all
// documents at once.
void FileSectionUndoRecords(bool on) { gCommitSectionUndo = on ? CommitSectionUndoHook : nullptr; }

// Gives back a filled record that isn't in the undo list yet; the caller commits or frees it, as
// RecordListStylesUndo does. The list styles need CopyListStyleArray because their table holds
// pointers, and a bytewise copy would share the styles with the document.
ListStylesUndo* BuildListStylesUndo(Document* doc, int name) {
    auto* r = reinterpret_cast<ListStylesUndo*>(NewUndoRecord(doc, sizeof(ListStylesUndo), kUndoListStyles, name));
    if (!r) return nullptr;
    r->formatCount = doc->paraFormats.count;
    r->formats = static_cast<ParaFormat*>(CopyTable(doc, doc->paraFormats.items, r->formatCount, sizeof(ParaFormat)));
    r->styleCount = doc->listStyles.count;
    r->styles = CopyListStyleArray(doc, doc->listStyles.items, r->styleCount);
    // As for the format tables, null is accepted only beside a count of zero.
    if ((r->formatCount > 0 && !r->formats) || (r->styleCount > 0 && !r->styles)) {
        FreeUndoRecord(&r->header);
        return nullptr;
    }
    return r;
}

int RecordListStylesUndo(Document* doc, int name) {
    ListStylesUndo* r = BuildListStylesUndo(doc, name);
    if (!r) return 0;
    // A record that could not be committed still belongs to this function, so it has to be freed
    // here.
    if (!CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return 0;
    }
    return 1;
}

// Swaps the record's tables with the document's. If the document has 12 formats and the record 10,
// the document ends with 10 and the record keeps the 12, ready for the opposite step. Pointer and
// count must move together, or a table would be read past its end.
int ApplyListStylesUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<ListStylesUndo*>(record);
    Document* doc = record->doc;
    std::swap(doc->paraFormats.items, r->formats);
    std::swap(doc->paraFormats.count, r->formatCount);
    std::swap(doc->listStyles.items, r->styles);
    std::swap(doc->listStyles.count, r->styleCount);
    // The two sets of tables aren't compared to find what differs, so the whole body is marked.
    for (Paragraph* p = doc->body.first; p; p = p->next) p->flags |= kParaChanged;
    view->updateFlags |= kViewRelayout;
    return RefileUndoRecord(record, state);
}

// Frees the side of the exchange the record holds at that moment, which after an undo is the newer
// state. The count has to match the array, since it drives the freeing of the single styles.
void FreeListStylesUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<ListStylesUndo*>(record);
    FreeListStyleArray(r->styles, r->styleCount);
    PoolFree(r->formats);
}

int ApplySectionTableUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<SectionTableUndo*>(record);
    // The section code takes the state turned round: state 1 passes 0, and state 0 passes 1. When
    // it fails, 0 goes back before any paragraph is marked or the record is re-filed.
    if (!r->sections || !ApplySectionUndo(record->doc, r->sections, state ? 0 : 1)) return 0;
    for (Paragraph* p = record->doc->body.first; p; p = p->next) p->flags |= kParaChanged;
    view->updateFlags |= kViewRelayout;
    return RefileUndoRecord(record, state);
}

void FreeSectionTableUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<SectionTableUndo*>(record);
    if (r->sections) FreeSectionUndo(r->sections);
    // Cleared so that a second call finds nothing left to free.
    r->sections = nullptr;
}

namespace {

// Records name a set by section and set number, not by pointer, because the section table may be
// exchanged or resized between recording and applying. Null means the place no longer exists, and
// the appliers then answer 0 with nothing changed.
HeaderFooterSet* FindSet(Document* doc, int section, int set) {
    if (section < 0 || section >= doc->sections.count) return nullptr;
    Section& s = doc->sections.items[section];
    return set >= 0 && set < s.frameSetCount && s.frameSets ? &s.frameSets[set] : nullptr;
}

// A copy of a counted list (count, then the values); an empty list for null.
int16_t* CopyCountedList(Document* doc, const int16_t* list) {
    // A zero or negative count is taken as an empty list. A list {3, a, b, c} needs 4 units, or 8
    // bytes; an empty one still gets the unit for its count. So a null result can only mean that
    // memory ran out.
    const int count = list && list[0] > 0 ? list[0] : 0;
    auto* copy = static_cast<int16_t*>(AllocDocumentSmallBlock(doc, uint32_t(count + 1) * sizeof(int16_t)));
    if (!copy) return nullptr;
    copy[0] = int16_t(count);
    if (count) std::memcpy(copy + 1, list + 1, size_t(count) * sizeof(int16_t));
    return copy;
}

}  // namespace

// Copies one of the set's two lists, the header's when first is nonzero, and leaves the set its
// own. The record returned is already in the undo list, so the caller must not commit or free it.
HeaderFooterTextUndo* RecordHeaderFooterTextUndo(Document* doc, int section, int set, int first, int name) {
    HeaderFooterSet* hf = FindSet(doc, section, set);
    if (!hf) return nullptr;
    auto* r = reinterpret_cast<HeaderFooterTextUndo*>(
        NewUndoRecord(doc, sizeof(HeaderFooterTextUndo), kUndoHeaderFooterText, name));
    if (!r) return nullptr;
    r->section = uint32_t(section);
    r->set = set;
    r->first = first ? 1 : 0;
    r->text = CopyCountedList(doc, first ? hf->headerTabs : hf->footerTabs);
    if (!r->text || !CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return nullptr;
    }
    return r;
}

// Unlike RecordHeaderFooterTextUndo, this takes over the set's lists without copying them. Until
// the caller has put new lists into the set, set and record share the same blocks, and freeing
// either side would leave the other dangling.
HeaderFooterSetUndo* RecordHeaderFooterSetUndo(Document* doc, int section, int set, int name) {
    HeaderFooterSet* hf = FindSet(doc, section, set);
    if (!hf) return nullptr;
    auto* r = reinterpret_cast<HeaderFooterSetUndo*>(
        NewUndoRecord(doc, sizeof(HeaderFooterSetUndo), kUndoHeaderFooterSet, name));
    if (!r) return nullptr;
    r->section = uint32_t(section);
    r->set = set;
    // The texts themselves: the caller puts new ones into the set.
    r->first = hf->headerTabs;
    r->second = hf->footerTabs;
    r->options = GetHeaderFooterOptions(doc);
    if (!CommitUndoRecord(1, &r->header)) {
        // After a failed commit the lists still belong to the set, so the record lets go of them
        // before it is freed.
        r->first = r->second = nullptr;
        FreeUndoRecord(&r->header);
        return nullptr;
    }
    return r;
}

int ApplyHeaderFooterTextUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<HeaderFooterTextUndo*>(record);
    HeaderFooterSet* hf = FindSet(record->doc, int(r->section), r->set);
    if (!hf) return 0;
    // The choice yields the set's own field, not a copy of it, so the swap writes straight into
    // the set. The list that was showing moves into the record.
    std::swap(r->first ? hf->headerTabs : hf->footerTabs, r->text);
    view->updateFlags |= kViewRelayout;
    return RefileUndoRecord(record, state);
}

int ApplyHeaderFooterSetUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<HeaderFooterSetUndo*>(record);
    Document* doc = record->doc;
    HeaderFooterSet* hf = FindSet(doc, int(r->section), r->set);
    if (!hf) return 0;
    std::swap(hf->headerTabs, r->first);
    std::swap(hf->footerTabs, r->second);
    // The options are reached through a getter and a setter, so they can't be swapped in place.
    // They must be read before the next line overwrites them, or the record would keep its own old
    // value and the opposite step would change nothing.
    const Document::HeaderFooterOptions now = GetHeaderFooterOptions(doc);
    SetHeaderFooterOptions(doc, r->options);
    r->options = now;
    view->updateFlags |= kViewRelayout;
    return RefileUndoRecord(record, state);
}

void FreeHeaderFooterTextUndo(UndoRecord* record) { PoolFree(reinterpret_cast<HeaderFooterTextUndo*>(record)->text); }

void FreeHeaderFooterSetUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<HeaderFooterSetUndo*>(record);
    PoolFree(r->first);
    PoolFree(r->second);
}

// The record comes back uncommitted, and null stands for a null frame or no memory. It holds the
// frame's place and geometry but no pointer to the frame.
FrameGeometryUndo* BuildFrameGeometryUndo(Document* doc, FrameObject* frame, int name) {
    if (!frame) return nullptr;
    auto* r = reinterpret_cast<FrameGeometryUndo*>(
        NewUndoRecord(doc, sizeof(FrameGeometryUndo), kUndoFrameGeometry, name));
    if (!r) return nullptr;
    // The placement number packs section and set as section * 2 + set: 7 gives section 3, set 1.
    r->section = frame->placementPage / 2;
    r->set = frame->placementPage % 2;
    r->first = (frame->flags & kFrameFirstOfSet) ? 1 : 0;
    r->geometry = GetFrameGeometry(frame);
    return r;
}

// Looks the frame up again from section, set and the header or footer choice, then trades
// geometries with it.
int ApplyFrameGeometryUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<FrameGeometryUndo*>(record);
    HeaderFooterSet* set = FindSet(record->doc, r->section, r->set);
    InlineObject* object = set ? (r->first ? set->header : set->footer) : nullptr;
    // The slot may be empty or hold an object of another type, and AsFrame must only be given a
    // frame.
    if (!object || object->type != kObjectFrame) return 0;
    FrameObject* frame = AsFrame(object);
    // Read before the frame is changed, since the record needs it for the opposite step.
    const FrameGeometry current = GetFrameGeometry(frame);
    SetFrameGeometry(frame, r->geometry);
    r->geometry = current;
    view->updateFlags |= kViewRelayout;
    return RefileUndoRecord(record, state);
}

// Copies the comment table and takes a snapshot of the comment layer, because the two are
// exchanged together later. The record isn't committed here. The view may be null; then no
// selection is saved.
CommentsUndo* RecordCommentsUndo(Document* doc, int name, View* view) {
    auto* r = reinterpret_cast<CommentsUndo*>(NewUndoRecord(doc, sizeof(CommentsUndo), kUndoComments, name));
    if (!r) return nullptr;
    r->count = doc->comments.count;
    r->comments = DuplicateCommentTable(doc);
    if ((r->count > 0 && !r->comments) || !TakeCommentLayerSnapshot(doc, &r->layer)) {
        FreeCommentTable(r->comments, r->count);
        FreeMem(r);
        return nullptr;
    }
    if (view) SaveSelection(view, &r->selection);
    return r;
}

int ApplyCommentsUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<CommentsUndo*>(record);
    Document* doc = record->doc;
    std::swap(doc->comments.items, r->comments);
    std::swap(doc->comments.count, r->count);
    SwapCommentLayerSnapshot(doc, &r->layer);
    // The saved selection comes back only when state is nonzero; in the other direction the
    // selection is left as it is.
    if (state && r->selection.valid) RestoreSavedSelection(view, &r->selection);
    // Only the first paragraph is marked here, not the whole body as for the format tables.
    doc->body.first->flags |= kParaChanged;
    return RefileUndoRecord(record, state);
}

void FreeCommentsUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<CommentsUndo*>(record);
    FreeCommentTable(r->comments, r->count);
    FreeCommentLayerSnapshot(&r->layer);
}

int RecordParagraphStylesUndo(Document* doc, int name) { return RecordFormatTables(doc, kUndoParagraphStyles, name); }
int RecordCharacterStylesUndo(Document* doc, int name) { return RecordFormatTables(doc, kUndoCharacterStyles, name); }

namespace {

// Kinds 17 and 18 hold the same two copies over different tables.
template <typename Format, typename Style>
int ExchangeFormatTables(View* view, UndoRecord* record, int state, DocTable<Format>& formats,
                         DocTable<Style>& styles) {
    auto* r = reinterpret_cast<FormatTablesUndo*>(record);
    // The record's pointers are untyped, so the tables passed in must be the ones its kind was
    // recorded from. With the wrong pair, formats of one type would be read as the other.
    SwapTable(formats, r->formats, r->formatCount);
    SwapTable(styles, r->styles, r->styleCount);
    for (Paragraph* p = record->doc->body.first; p; p = p->next) p->flags |= kParaChanged;
    view->updateFlags |= kViewRelayout;
    return RefileUndoRecord(record, state);
}

// Two plain blocks, since RecordFormatTables copied the entries bytewise; unlike list styles, the
// entries aren't freed one by one.
void FreeFormatTables(UndoRecord* record) {
    auto* r = reinterpret_cast<FormatTablesUndo*>(record);
    PoolFree(r->formats);
    PoolFree(r->styles);
}

}  // namespace

int ApplyParagraphStylesUndo(View* view, UndoRecord* record, int state) {
    Document* doc = record->doc;
    return ExchangeFormatTables(view, record, state, doc->paraFormats, doc->paraStyles);
}

int ApplyCharacterStylesUndo(View* view, UndoRecord* record, int state) {
    Document* doc = record->doc;
    return ExchangeFormatTables(view, record, state, doc->charFormats, doc->charStyles);
}

void FreeParagraphStylesUndo(UndoRecord* record) { FreeFormatTables(record); }
void FreeCharacterStylesUndo(UndoRecord* record) { FreeFormatTables(record); }

int RecordDocumentBlockUndo(Document* doc) {
    auto* r = reinterpret_cast<DocumentBlockUndo*>(
        NewUndoRecord(doc, sizeof(DocumentBlockUndo), kUndoDocumentBlock, kDocumentBlockName));
    if (!r) return 0;
    // The block is kept inside the record itself, so beyond the record there is no allocation that
    // could fail.
    r->block = doc->notes;
    if (!CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return 0;
    }
    return 1;
}

// The block is exchanged like every other kind's state, so the record
// serves undo and redo.
int ApplyDocumentBlockUndo(View*, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<DocumentBlockUndo*>(record);
    // Neither paragraphs nor a view are marked for new layout here.
    std::swap(record->doc->notes, r->block);
    return RefileUndoRecord(record, state);
}
