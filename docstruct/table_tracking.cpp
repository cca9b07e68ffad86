/*
 * Decides whether a table edit is tracked, keeps a copy of the table's object from before an
 * author's change, and stamps paragraph marks inserted or deleted. A paragraph reaches its mark's
 * revisions through two indexes: paragraph to paragraph format, and paragraph format to character
 * format. Changing a mark edits local copies of both formats, interns them and then points the
 * paragraph at the results, so the shared entries are not edited in place.
 */
#include "docstruct/table_tracking.h"

#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/revision_authors.h"
#include "docstruct/revisions.h"
#include "docstruct/table.h"

namespace {

// Nesting deeper than this is not followed (a guard against cycles).
constexpr int kMaxNesting = 64;

const CharFormat* MarkFormatOf(const Document* doc, const Paragraph* para) {
    if (!para || para->paraFormat >= doc->paraFormats.count) return nullptr;
    const int index = doc->paraFormats.items[para->paraFormat].markFormat;
    if (index < 0 || index >= doc->charFormats.count) return nullptr;
    return &doc->charFormats.items[index];
}

// An index of 0 or less means no revision and is not looked up.
bool IsCurrentAuthors(Document* doc, int revision) {
    const Revision* r = revision > 0 ? GetRevision(doc, revision) : nullptr;
    return r && r->author == GetCurrentAuthorIndex(doc, nullptr, 0);
}

// Interns the paragraph's formats with the mark format changed by `edit`.
template <typename Edit>
int ReformatMark(Document* doc, Paragraph* para, Edit edit) {
    if (para->paraFormat >= doc->paraFormats.count) return 0;
    ParaFormat pf = doc->paraFormats.items[para->paraFormat];
    if (pf.markFormat < 0 || pf.markFormat >= doc->charFormats.count) return 0;
    CharFormat cf = doc->charFormats.items[pf.markFormat];
    // An edit that returns false ends here, before anything is interned, and the paragraph keeps
    // its formats.
    if (!edit(cf, pf)) return 0;
    // The character format comes first because the paragraph format stores its index. The
    // paragraph is switched only when both have been interned.
    const int charIndex = FindOrAddCharFormat(doc, &cf, pf.markFormat);
    if (charIndex < 0) return 0;
    pf.markFormat = int16_t(charIndex);
    const int paraIndex = FindOrAddParaFormat(doc, &pf, para->paraFormat);
    if (paraIndex < 0) return 0;
    para->paraFormat = uint16_t(paraIndex);
    para->flags |= kParaChanged;
    return 1;
}

}  // namespace

TableObject* GetTableObjectOf(Table* table) {
    for (int depth = 0; table && depth < kMaxNesting; ++depth) {
        if (table->kind == kTableOfObject) return static_cast<TableObject*>(table->owner);
        if (table->kind != kTableNested) return nullptr;
        // The owner of a nested table is the table around it: a table nested two deep reaches its
        // object on the third pass.
        table = static_cast<Table*>(table->owner);
    }
    return nullptr;
}

int IsTableInCommentFrame(Table* table) {
    for (int depth = 0; depth < kMaxNesting; ++depth) {
        TableObject* object = GetTableObjectOf(table);
        if (!object) return 0;
        if (object->flags & kObjectCommentFrame) return 1;
        const Story* story = object->anchorStory;
        if (!story) return 0;
        // The object may itself stand in a cell or in a frame within a cell, so the search climbs
        // from there to the surrounding table. Text of another kind ends it with 0.
        switch (story->kindFlags & kStoryKindMask) {
            case kStoryCell: table = static_cast<Table*>(story->owner); break;
            case kStoryFrame: {
                auto* frame = static_cast<const InlineObject*>(story->owner);
                if (!frame) return 0;
                if (frame->flags & kObjectCommentFrame) return 1;
                // A frame in a cell's text: go on from the cell's table.
                const Story* outer = frame->anchorStory;
                if (!outer || (outer->kindFlags & kStoryKindMask) != kStoryCell) return 0;
                table = static_cast<Table*>(outer->owner);
                break;
            }
            default: return 0;
        }
    }
    return 0;
}

int AreTableChangesTracked(Document* doc, Table* table) {
    return doc->tracking.trackChanges && !IsTableInCommentFrame(table) ? 1 : 0;
}

int IsOwnInsertedParagraph(Document* doc, const Paragraph* para) {
    const CharFormat* f = MarkFormatOf(doc, para);
    return f && IsCurrentAuthors(doc, f->insertionRevision) ? 1 : 0;
}

int IsDeletedParagraph(Document* doc, const Paragraph* para) {
    const CharFormat* f = MarkFormatOf(doc, para);
    return f && f->deletionRevision > 0 ? 1 : 0;
}

int RecordTrackedTableChange(Document* doc, Table* table) {
    if (!AreTableChangesTracked(doc, table)) return 0;
    TableObject* object = GetTableObjectOf(table);
    if (!object) return 0;
    if (IsOwnInsertedParagraph(doc, object->anchorParagraph)) return 0;
    // A further edit by the same author finds the object already naming their revision, so the
    // kept copy still shows the state before their first edit.
    if (IsCurrentAuthors(doc, object->revision)) return 1;
    Revision* revision = NewRevision(doc, kRevisionObject, 1);
    if (!revision) return 0;
    InlineObject* copy = CopyInlineObject(doc, doc, object, 0);
    if (!copy) {
        PoolFree(revision);
        return 0;
    }
    // The former revision stays reachable twice, through the copy and through olderRevision. An
    // object at revision 5 that gets new index 9 names 9, and revision 9 names 5.
    copy->revision = object->revision;
    revision->keptValue = copy;
    revision->olderRevision = object->revision > 0 ? object->revision : 0;
    const int index = AddRevision(doc, revision, 0, 0, 0);
    // The index has to fit the object's 16-bit signed field. By now the revision holds the copy,
    // so it is cleared before being freed.
    if (index <= 0 || index > 0x7FFF) {
        ClearRevision(doc, revision);
        PoolFree(revision);
        return 0;
    }
    object->revision = int16_t(index);
    return 1;
}

int MarkTableParagraphInserted(Document* doc, Paragraph* para) {
    return ReformatMark(doc, para, [doc](CharFormat& cf, ParaFormat& pf) {
        const int inserted = StampRevision(doc, kRevisionInsertedText, nullptr);
        const int insertedBreak = StampRevision(doc, kRevisionInsertedBreak, nullptr);
        // Both stamps are needed; with one missing the edit is dropped and the paragraph stays
        // unmarked.
        if (inserted <= 0 || insertedBreak <= 0) return false;
        cf.deletionRevision = 0;
        cf.formatRevision = 0;
        cf.insertionRevision = int16_t(inserted);
        pf.breakInsertionRevision = int16_t(insertedBreak);
        pf.breakDeletionRevision = 0;
        pf.formatRevision = 0;
        return true;
    });
}

int MarkTableParagraphDeleted(Document* doc, Paragraph* para, int withBreak) {
    return ReformatMark(doc, para, [doc, withBreak](CharFormat& cf, ParaFormat& pf) {
        const int deleted = StampRevision(doc, kRevisionDeletedText, nullptr);
        // Without withBreak the 1 only passes the check below and is not stored.
        const int deletedBreak = withBreak ? StampRevision(doc, kRevisionDeletedBreak, nullptr) : 1;
        if (deleted <= 0 || deletedBreak <= 0) return false;
        cf.deletionRevision = int16_t(deleted);
        if (withBreak) pf.breakDeletionRevision = int16_t(deletedBreak);
        return true;
    });
}
