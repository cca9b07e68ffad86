/*
 * Accepts or rejects tracked changes in a range or a whole document by rewriting formats and the
 * chains of revision records they head. Three passes share the work: TextOperation for characters,
 * MarkOperation for paragraph breaks and paragraph formats, ObjectOperation for inline objects.
 * RangeOperation runs them in that order with revision 0, which stands for every revision, and
 * AllOperation does the same story by story. Changes run under WithUndo, so a record of the
 * paragraphs exists before the first edit. Formats live in shared tables, so a changed format is
 * looked up or added again and never edited in place.
 */
#include "docstruct/revisions.h"
#include "docstruct/revision_review.h"

#include <cstring>
#include <vector>

#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/undo_records.h"
#include "docstruct/revision_objects.h"
#include "docstruct/revisions.h"
#include "docstruct/revision_rewrite.h"
#include "docstruct/story_walk.h"
#include "docstruct/tracked_deletion.h"

namespace {

// Format tables by record type, for the chain operations both share.
struct CharTable {
    using Format = CharFormat;
    // The record type a chain operation accepts; DropChanges refuses a revision of another type,
    // since its kept value need not be an index into this table.
    static constexpr int kType = kRevisionCharFormat;
    // Returns a copy, so the caller can change fields without touching the table entry that other
    // text may share.
    static Format Load(Document* doc, int i) { return doc->charFormats.items[i]; }
    static bool Valid(Document* doc, int i) { return i >= 0 && i < doc->charFormats.count; }
    static int Intern(Document* doc, Format* f) { return FindOrAddCharFormat(doc, f, -1); }
};
// Paragraph formats go through the same chain code as character formats, because both have a
// formatRevision field that heads their chain.
struct ParaTable {
    using Format = ParaFormat;
    static constexpr int kType = kRevisionParaFormat;
    static Format Load(Document* doc, int i) { return doc->paraFormats.items[i]; }
    static bool Valid(Document* doc, int i) { return i >= 0 && i < doc->paraFormats.count; }
    static int Intern(Document* doc, Format* f) { return FindOrAddParaFormat(doc, f, -1); }
};

// Accepting format change r means forgetting r and everything older, while newer changes stay
// pending. With the chain 9 -> 7 -> 4, dropping 9 leaves no chain, and dropping 4 leaves copies of
// 9 and 7. Returns 0 when r is not a change of this type or not in the chain; f is written only on
// success.
template <typename T>
int DropChanges(Document* doc, typename T::Format* f, int r) {
    const Revision* target = r > 0 ? GetRevision(doc, r) : nullptr;
    if (!target || target->type != T::kType) return 0;
    // When r heads the chain there is nothing newer to keep, so clearing the head drops the whole
    // chain.
    if (f->formatRevision == r) {
        f->formatRevision = 0;
        return 1;
    }
    // The revisions newer than r, head first.
    std::vector<int> newer;
    int q = f->formatRevision;
    bool found = false;
    // The guard allows as many steps as there are revision slots, which a chain without a loop
    // cannot exceed, so a looping chain ends the walk as well.
    for (int guard = GetRevisionCapacity(doc); q > 0 && guard-- > 0;) {
        const Revision* rec = GetRevision(doc, q);
        if (!rec) break;
        newer.push_back(q);
        // Stops at the record just newer than r. That record is in the list, r itself is not.
        if (rec->olderRevision == r) {
            found = true;
            break;
        }
        q = rec->olderRevision;
    }
    if (!found) return 0;
    int link = 0;
    // Goes from the oldest to the newest, because each copy needs the index of the copy behind it.
    // For 9 -> 7 -> 4 without 4, the copy of 7 gets link 0 and might become 12; the copy of 9 then
    // links to 12. New records are made because other formats may still name 7 or 9 and need their
    // old chain.
    for (int i = int(newer.size()) - 1; i >= 0; --i) {
        const Revision* rec = GetRevision(doc, newer[i]);
        Revision* copy = NewRevision(doc, kRevisionEmpty, 0);
        if (!copy) return 0;
        CopyRevision(doc, doc, copy, rec);
        // The kept format has a chain head of its own, which must agree with the new link.
        // Otherwise rejecting this change later would bring back a format that still points at the
        // dropped revisions.
        const int kept = GetKeptFormatIndex(rec);
        if (kept >= 0 && T::Valid(doc, kept) && copy->keptValue) {
            typename T::Format k = T::Load(doc, kept);
            k.formatRevision = int16_t(link);
            const int index = T::Intern(doc, &k);
            if (index >= 0) *static_cast<int32_t*>(copy->keptValue) = index;
        }
        copy->olderRevision = link;
        link = AddRevision(doc, copy, 0, 0, 1);
        if (link < 0) return 0;
    }
    // Set last, after every copy has been added, so a failure on the way leaves the format with
    // its old chain intact.
    f->formatRevision = int16_t(link);
    return 1;
}

// Revision r of the chain that starts at head (the oldest one for r = 0),
// or null when the chain does not hold it.
const Revision* FindChainRevision(Document* doc, int head, int r) {
    int q = head;
    for (int guard = GetRevisionCapacity(doc); q > 0 && guard-- > 0;) {
        const Revision* rec = GetRevision(doc, q);
        if (!rec) return nullptr;
        // With 9 -> 7 -> 4, r = 7 stops at 7, while r = 0 runs on to 4, the record with nothing
        // older behind it.
        if (q == r || (r == 0 && rec->olderRevision == 0)) return rec;
        q = rec->olderRevision;
    }
    return nullptr;  // not in the chain, or a chain that loops
}

// The format kept by revision r of the format's chain (the oldest one for
// r = 0), keeping the given fields of the current format; false when the
// chain does not hold r. A revision that keeps nothing leaves the current
// format without its chain.
bool RestoreCharFormat(Document* doc, CharFormat* f, int r) {
    const Revision* rec = FindChainRevision(doc, f->formatRevision, r);
    if (!rec) return false;
    const int kept = GetKeptFormatIndex(rec);
    if (kept < 0 || kept >= doc->charFormats.count) {
        f->formatRevision = 0;
        return true;
    }
    // The kept format brings its own formatRevision, so changes older than the rejected one stay
    // pending and the rejected one drops out with everything newer.
    CharFormat restored = doc->charFormats.items[kept];
    // Insertion and deletion marks are decided separately from formatting. The current ones are
    // carried over, or rejecting a format change could revive or lose such a mark.
    restored.insertionRevision = f->insertionRevision;
    restored.deletionRevision = f->deletionRevision;
    *f = restored;
    return true;
}

// The paragraph counterpart of RestoreCharFormat. The fields carried over are those of the
// paragraph break, which has to stay inserted or deleted whatever happens to the format.
bool RestoreParaFormat(Document* doc, ParaFormat* f, int r) {
    const Revision* rec = FindChainRevision(doc, f->formatRevision, r);
    if (!rec) return false;
    const int kept = GetKeptFormatIndex(rec);
    if (kept < 0 || kept >= doc->paraFormats.count) {
        f->formatRevision = 0;
        return true;
    }
    ParaFormat restored = doc->paraFormats.items[kept];
    restored.breakInsertionRevision = f->breakInsertionRevision;
    restored.breakDeletionRevision = f->breakDeletionRevision;
    *f = restored;
    return true;
}

// Clearing an insertion (or a deletion) also clears it in the older formats
// of the format-change chain that carry it, down to the first that does not.
void ClearMarkThroughChain(Document* doc, CharFormat* f, bool insertion) {
    // Taken from f itself, so callers clear the field in f only after this call. Cleared earlier,
    // the loop would compare the kept formats with 0 and miss the revision.
    const int16_t mark = insertion ? f->insertionRevision : f->deletionRevision;
    std::vector<int> visited;
    int q = f->formatRevision;
    for (int guard = GetRevisionCapacity(doc); q > 0 && guard-- > 0;) {
        const Revision* rec = GetRevision(doc, q);
        const int kept = GetKeptFormatIndex(rec);
        if (!rec || kept < 0 || kept >= doc->charFormats.count) break;
        // Added before the mark is compared, so the first record without the mark is in the list
        // too. It gets a copy whose kept format has the same marks as before.
        visited.push_back(q);
        const CharFormat& k = doc->charFormats.items[kept];
        if ((insertion ? k.insertionRevision : k.deletionRevision) != mark) break;
        q = rec->olderRevision;
    }
    if (visited.empty()) return;
    // What lies behind the last visited record is reused as it stands; only the visited part of
    // the chain is built anew.
    int link = GetRevision(doc, visited.back())->olderRevision;
    // Oldest first, as in DropChanges, since both the copied record and its kept format must name
    // the new index of the older one. If a step fails, f keeps its old chain.
    for (int i = int(visited.size()) - 1; i >= 0; --i) {
        const Revision* rec = GetRevision(doc, visited[i]);
        CharFormat k = doc->charFormats.items[GetKeptFormatIndex(rec)];
        if (insertion && k.insertionRevision == mark) k.insertionRevision = 0;
        if (!insertion && k.deletionRevision == mark) k.deletionRevision = 0;
        k.formatRevision = int16_t(link);
        const int index = FindOrAddCharFormat(doc, &k, -1);
        Revision* copy = NewRevision(doc, kRevisionEmpty, 0);
        if (index < 0 || !copy) return;
        CopyRevision(doc, doc, copy, rec);
        if (copy->keptValue) *static_cast<int32_t*>(copy->keptValue) = index;
        copy->olderRevision = link;
        link = AddRevision(doc, copy, 0, 0, 1);
        if (link < 0) return;
    }
    // Only the chain head changes here; the mark in f is left for the caller to clear.
    f->formatRevision = int16_t(link);
}

// One request, passed unchanged through the rewrite callback. The type is that of the revision
// asked for, so it is 0 exactly when the revision is 0 or its record has type 0.
struct TextOp {
    bool accept;
    int type;  // 0 every revision, else 1, 4 or 7
    int revision;
};

// A field of 0 means no mark and never matches, even when every revision is wanted.
bool Matches(int field, const TextOp& op) { return field > 0 && (op.type == 0 || field == op.revision); }

// The new format of text in the range; true when the text goes away.
bool TransformText(Document* doc, const TextOp& op, CharFormat* f) {
    if (op.accept) {
        // Tested before any field is cleared, so text that was both inserted and deleted
        // disappears when everything is accepted. In the reject branch the insertion is tested
        // first in the same way.
        if ((op.type == 0 || op.type == kRevisionDeletedText) && Matches(f->deletionRevision, op)) return true;
        // Accepting everything needs no walk through the chain: with the head at 0, no older
        // format can be reached from this text.
        if (op.type == 0) {
            f->insertionRevision = 0;
            f->formatRevision = 0;
        } else if (op.type == kRevisionInsertedText && Matches(f->insertionRevision, op)) {
            ClearMarkThroughChain(doc, f, true);
            f->insertionRevision = 0;
        } else if (op.type == kRevisionCharFormat) {
            DropChanges<CharTable>(doc, f, op.revision);
        }
    } else {
        if ((op.type == 0 || op.type == kRevisionInsertedText) && Matches(f->insertionRevision, op)) return true;
        // Rejecting everything goes back to the oldest kept format in one step: with 9 -> 7 -> 4
        // that is the format kept by 4. The restore carries the deletion mark over, and the next
        // line clears it, so deleted text becomes ordinary text again.
        if (op.type == 0) {
            if (f->formatRevision > 0) RestoreCharFormat(doc, f, 0);
            f->deletionRevision = 0;
        } else if (op.type == kRevisionDeletedText && Matches(f->deletionRevision, op)) {
            ClearMarkThroughChain(doc, f, false);
            f->deletionRevision = 0;
        } else if (op.type == kRevisionCharFormat) {
            RestoreCharFormat(doc, f, op.revision);
        }
    }
    return false;
}

// A paragraph mark keeps its mark; only its fields change.
void TransformMark(Document* doc, const TextOp& op, CharFormat* f) {
    // True would mean removing the character, which a mark cannot do, so the field that asked for
    // the removal is cleared instead.
    if (TransformText(doc, op, f)) {
        if (op.accept) f->deletionRevision = 0;
        else f->insertionRevision = 0;
    }
}

CharFormat FormatAt(Document* doc, Paragraph* p, int offset) {
    CharFormat f;
    GetCharFormatAt(doc, p, offset, &f);
    return f;
}

// The result is turned round: TransformText answers true for text that goes, while the rewrite
// callback answers true for text that stays.
bool TextOpChange(Document* doc, CharFormat* format, void* context) {
    return !TransformText(doc, *static_cast<const TextOp*>(context), format);
}

// The rewriter moves from and to along with the text, so callers must go on with the values they
// get back. The cast only fits the untyped context; TextOpChange reads the request as const.
bool RewriteParagraph(Document* doc, Paragraph* p, int* from, int* to, const TextOp& op) {
    return RewriteParagraphFormats(doc, p, from, to, TextOpChange, const_cast<TextOp*>(&op));
}

// The mark's character format is reached through the paragraph format, so a new mark takes two
// lookups: one for the character format, one for a paragraph format that names it. On failure the
// paragraph keeps the format it had.
bool StoreMark(Document* doc, Paragraph* p, const CharFormat& f) {
    CharFormat copy = f;
    const int mark = FindOrAddCharFormat(doc, &copy, -1);
    if (mark < 0) return false;
    ParaFormat pf = *GetParagraphFormat(doc, p);
    if (pf.markFormat == mark) return true;
    pf.markFormat = int16_t(mark);
    const int index = FindOrAddParaFormat(doc, &pf, p->paraFormat);
    if (index < 0) return false;
    p->paraFormat = uint16_t(index);
    return true;
}

// A mark index outside the table falls back to entry 0, so callers always get a format to work
// with.
CharFormat MarkFormat(Document* doc, Paragraph* p) {
    const ParaFormat* pf = GetParagraphFormat(doc, p);
    const int mark = pf->markFormat >= 0 && pf->markFormat < doc->charFormats.count ? pf->markFormat : 0;
    return doc->charFormats.items[mark];
}

// A working copy of the range. Joins make paragraphs disappear, so the passes move endPara and
// endOffset here as they go.
struct Range {
    Document* doc;
    Paragraph* startPara;
    int startOffset;
    Paragraph* endPara;
    int endOffset;
};

// A missing start means the beginning of the story and a missing end the end of its last
// paragraph, so two nulls cover the whole story.
bool ResolveRange(View*, Story* story, const TextPosition* start, const TextPosition* end, Range* r) {
    if (!story || !story->first) return false;
    r->doc = story->doc;
    r->startPara = start ? start->paragraph : story->first;
    r->startOffset = start ? start->offset : 0;
    r->endPara = end ? end->paragraph : GetLastParagraph(story->first);
    r->endOffset = end ? end->offset : r->endPara->length;
    return r->startPara && r->endPara;
}

// Gives -1 for a revision that has no record. That matches none of the types the passes check for,
// so they return 0 before touching anything.
int ValidType(Document* doc, int revision) {
    if (revision == 0) return 0;
    const Revision* rec = GetRevision(doc, revision);
    return rec ? rec->type : -1;
}

// Declared ahead because the text pass calls it to remove a break that belongs to the same change
// as the text before it.
int MarkOperation(View* view, Story* story, TextPosition* start, TextPosition* end, int revision, bool accept,
                  int mergeOptions);

// Works in two passes: first the marks, while no paragraphs have been joined yet, then the text
// with the joins that follow from it. Paragraph format changes and single break revisions are not
// handled here, so their types are turned away.
int TextOperation(View* view, Story* story, TextPosition* start, TextPosition* end, int revision, bool accept) {
    Range r;
    if (!ResolveRange(view, story, start, end, &r)) return 0;
    Document* doc = r.doc;
    const int type = ValidType(doc, revision);
    if (type != 0 && type != kRevisionInsertedText && type != kRevisionDeletedText && type != kRevisionCharFormat)
        return 0;
    const TextOp op{accept, type, revision};
    // Mark pass: the end paragraph's mark only when the range covers it.
    for (Paragraph* p = r.startPara; p; p = p->next) {
        const bool isEnd = p == r.endPara;
        // An end paragraph that is also the start is left out, so a selection inside one paragraph
        // does not change its mark in this pass. Neither does an empty end paragraph or an end
        // short of its length.
        if (!isEnd || (p != r.startPara && p->length > 0 && r.endOffset >= p->length)) {
            CharFormat m = MarkFormat(doc, p);
            const CharFormat before = m;
            TransformMark(doc, op, &m);
            if (!CharFormatsEqual(&m, &before)) StoreMark(doc, p, m);
        }
        if (isEnd) break;
    }
    // Text pass.
    for (Paragraph* p = r.startPara; p; p = p->next) {
        int from = p == r.startPara ? r.startOffset : 0;
        bool joined = false;
        // Normally runs once for each paragraph. It repeats only when the next paragraph was
        // joined on, to treat the text that came over.
        while (true) {
            const bool isEnd = p == r.endPara;
            int to = isEnd ? r.endOffset : p->length;
            // The break after the paragraph goes with the text before it when
            // the same editing cycle removed (or inserted) both.
            int breakRevision = 0;
            int mergeOptions = 0;
            Paragraph* q = p->next;
            // The paragraph after the break must itself have a successor, so the break before the
            // story's last paragraph is not taken along with the text.
            if (!isEnd && q && q->next) {
                // Read before the rewrite, which removes or clears the marks this test depends on.
                const CharFormat atEnd = FormatAt(doc, p, p->length);
                const ParaFormat* qf = GetParagraphFormat(doc, q);
                const int textMark = accept ? atEnd.deletionRevision : atEnd.insertionRevision;
                const int breakMark = accept ? qf->breakDeletionRevision : qf->breakInsertionRevision;
                const int wanted = accept ? kRevisionDeletedText : kRevisionInsertedText;
                const Revision* tr = GetRevision(doc, textMark);
                const Revision* br = GetRevision(doc, breakMark);
                // Text and break carry different revision numbers, as they are of different types,
                // so the editing cycle is what ties them together. Text deleted in cycle 3 takes
                // along a break deleted in cycle 3, but not one deleted in cycle 5.
                if ((type == 0 || type == wanted) && Matches(textMark, op) && tr && br && tr->cycle == br->cycle) {
                    breakRevision = breakMark;
                    if (accept && !ParagraphHasUndeletedText(doc, p, 1)) mergeOptions = kJoinTakeNextFormat;
                }
            }
            const int oldTo = to;
            RewriteParagraph(doc, p, &from, &to, op);
            if (isEnd && to != oldTo) r.endOffset = to;
            // The codes before the range's first unit may have gone with the
            // change: its start follows the text as its end does.
            if (p == r.startPara && !joined) r.startOffset = from;
            // The range handed over spans just this break, from the end of p to the start of q,
            // and names the break's own revision, so other breaks stay as they are.
            if (breakRevision) {
                const int oldLength = p->length;
                const bool nextIsEnd = q == r.endPara;
                TextPosition ms{p, uint16_t(p->length), 0, 0}, me{q, 0, 0, 0};
                const int ok = MarkOperation(nullptr, story, &ms, &me, breakRevision, accept, mergeOptions);
                if (!ok) return 0;
                // A next pointer that no longer leads to q is the sign that the join took place; q
                // must not be read after that.
                if (p->next != q) {
                    // Joined: the text that came over is treated the same way.
                    if (nextIsEnd) {
                        // The end moves with its text: if p had 10 units and the range ended at 4
                        // in q, it now ends at 14 in p. The clamp covers a join that brought over
                        // fewer units.
                        r.endPara = p;
                        r.endOffset = oldLength + r.endOffset;
                        if (r.endOffset > p->length) r.endOffset = p->length;
                    }
                    // Continues at the seam, so the part of p already rewritten is not treated
                    // twice. The joined flag also keeps this new from from being taken for the
                    // start of the range.
                    from = oldLength;
                    joined = true;
                    continue;
                }
            }
            break;
        }
        const bool isEnd = p == r.endPara;
        // The mark loses a matching deletion (accept) or insertion (reject).
        CharFormat m = MarkFormat(doc, p);
        bool changed = false;
        if (accept && Matches(m.deletionRevision, op) && (type == 0 || type == kRevisionDeletedText)) {
            m.deletionRevision = 0;
            changed = true;
        } else if (!accept && Matches(m.insertionRevision, op) && (type == 0 || type == kRevisionInsertedText)) {
            m.insertionRevision = 0;
            changed = true;
        }
        if (changed) StoreMark(doc, p, m);
        if (isEnd) break;
    }
    // Text before the start may have gone, so the offset is written back within the paragraph's
    // present length. The run position described the text before the rewrite and is reset with it.
    if (start && start->paragraph == r.startPara) {
        start->offset = uint16_t(r.startOffset > r.startPara->length ? r.startPara->length : r.startOffset);
        start->runIndex = start->runOffset = 0;
    }
    if (end) {
        end->offset = uint16_t(r.endOffset > r.endPara->length ? r.endPara->length : r.endOffset);
        end->runIndex = end->runOffset = 0;
    }
    return 1;
}

// Joins Q onto the paragraph before it; false when the paragraphs stay
// apart. A last paragraph gets a temporary one behind it for the join.
bool MergeAtBreak(Document* doc, Story* story, Paragraph* p, int options, int* joinOffset) {
    Paragraph* q = p->next;
    if (!q) return false;
    Paragraph* temporary = nullptr;
    if (!q->next) {
        // Stands in as the paragraph after q while the join runs, and is unlinked and freed again
        // below whether or not the join succeeded.
        temporary = NewParagraph(doc, 0, 1);
        if (!temporary) return false;
        q->next = temporary;
        temporary->prev = q;
    }
    *joinOffset = 0;
    MergeWithNextParagraph(doc, story, p, options, joinOffset);
    // Compares the pointer only, since q may no longer exist after a join.
    const bool merged = p->next != q;
    if (temporary) {
        // Unlinks through prev, because the paragraph in front of the temporary one is p after a
        // join and q without one.
        if (temporary->prev) temporary->prev->next = nullptr;
        FreeParagraph(doc, temporary);
    }
    return merged;
}

// An object paragraph whose mark goes with the break is emptied first.
void EmptyObjectParagraph(Document* doc, Paragraph* p, bool accept) {
    if (!(p->flags & kParaObject)) return;
    const CharFormat m = MarkFormat(doc, p);
    if ((accept ? m.deletionRevision : m.insertionRevision) <= 0) return;
    // The format at the end of the text becomes the mark's format. This has to come before the
    // text is emptied, while there is still a format to read there.
    StoreMark(doc, p, FormatAt(doc, p, p->length));
    ResizeParagraphText(p, 0);
    p->text[0] = 0;
    p->flags &= uint16_t(~kParaObject);
}

int MarkOperation(View* view, Story* story, TextPosition* start, TextPosition* end, int revision, bool accept,
                  int mergeOptions) {
    Range r;
    if (!ResolveRange(view, story, start, end, &r)) return 0;
    Document* doc = r.doc;
    const int type = ValidType(doc, revision);
    if (type != 0 && type != kRevisionInsertedBreak && type != kRevisionDeletedBreak && type != kRevisionParaFormat)
        return 0;
    // The breaks inside the range, and the one before the start paragraph
    // when the range starts at its beginning (never joined: the paragraph
    // before lies outside the range).
    bool unfinished = false;
    // An offset of 0 adds one step in which q is the start paragraph itself. A range from offset 3
    // of the first paragraph to the third looks at the breaks before the second and the third;
    // from offset 0 it looks at the first paragraph's fields too.
    bool firstStep = r.startOffset == 0;
    Paragraph* p = r.startPara;
    while (p) {
        if (!firstStep && p == r.endPara) break;
        // The revisions of a break are stored in the format of the paragraph after it, so the
        // fields of q describe the break between p and q.
        Paragraph* q = firstStep ? p : p->next;
        if (!q) break;
        // A format change belongs to the paragraphs the range covers, not to
        // one it merely ends at.
        const bool covered = !(q == r.endPara && r.endOffset == 0 && q != r.startPara);
        // All changes are made on this copy; the paragraph gets a new format index only if
        // something differs afterwards.
        ParaFormat pf = *GetParagraphFormat(doc, q);
        const ParaFormat before = pf;
        bool join = false;
        if (accept) {
            if (type == kRevisionParaFormat && covered) DropChanges<ParaTable>(doc, &pf, revision);
            // An accepted deletion asks for a join, and so does a rejected insertion in the other
            // branch. In both cases the mark on the break stays in place until the join removes
            // it.
            if ((type == 0 || type == kRevisionDeletedBreak) && pf.breakDeletionRevision > 0 &&
                (type == 0 || pf.breakDeletionRevision == revision))
                join = true;
            if (type == kRevisionInsertedBreak && pf.breakInsertionRevision == revision) pf.breakInsertionRevision = 0;
            if (type == 0) {
                pf.breakInsertionRevision = 0;
                pf.formatRevision = 0;
            }
        } else {
            if (type == kRevisionParaFormat && covered) RestoreParaFormat(doc, &pf, revision);
            if ((type == 0 || type == kRevisionInsertedBreak) && pf.breakInsertionRevision > 0 &&
                (type == 0 || pf.breakInsertionRevision == revision))
                join = true;
            if (type == kRevisionDeletedBreak && pf.breakDeletionRevision == revision) pf.breakDeletionRevision = 0;
            if (type == 0) {
                if (pf.formatRevision > 0) RestoreParaFormat(doc, &pf, 0);
                pf.breakDeletionRevision = 0;
            }
        }
        // Compares whole records, so an untouched paragraph keeps its index and needs no table
        // lookup.
        if (std::memcmp(&pf, &before, sizeof pf) != 0) {
            const int index = FindOrAddParaFormat(doc, &pf, -1);
            if (index < 0) return 0;
            q->paraFormat = uint16_t(index);
        }
        if (join && !firstStep) {
            EmptyObjectParagraph(doc, p, accept);
            EmptyObjectParagraph(doc, q, accept);
            const int oldP = p->length;
            const int oldQ = q->length;
            // Noted before the join, together with both lengths, because q may be gone afterwards.
            const bool qWasEnd = q == r.endPara;
            int joinOffset = 0;
            if (MergeAtBreak(doc, story, p, mergeOptions, &joinOffset)) {
                if (qWasEnd) {
                    r.endPara = p;
                    // Turns an offset in q into one in p. With lengths 10 and 6, an end at 4 in q,
                    // a joined length of 16 and a joinOffset of 10, the result is 4 + 16 + 10 - 10
                    // - 6 = 14. Units lost or added by the join shift the end by the same amount.
                    r.endOffset += p->length + joinOffset - oldP - oldQ;
                    if (r.endOffset < 0) r.endOffset = 0;
                }
                p->runCount = 0;
                continue;  // the new break after p is examined next
            }
            // The walk goes on with the later breaks, but the result will be 0 because a break
            // that had to go is still there.
            unfinished = true;
        }
        if (firstStep) firstStep = false;
        else p = p->next;
    }
    // Hands back the paragraph as well as the offset, since the caller's end paragraph may have
    // been joined away.
    if (end) {
        end->paragraph = r.endPara;
        end->offset = uint16_t(r.endOffset > r.endPara->length ? r.endPara->length : r.endOffset);
        end->runIndex = end->runOffset = 0;
    }
    return unfinished ? 0 : 1;
}

// Objects sit in the text as escape codes holding a handle. Accepting drops changes from the
// object's chain; rejecting points the code at a copy of an older object. The text keeps its
// length either way, so the positions need no update.
int ObjectOperation(View* view, Story* story, TextPosition* start, TextPosition* end, int revision, bool accept) {
    Range r;
    if (!ResolveRange(view, story, start, end, &r)) return 0;
    Document* doc = r.doc;
    if (revision < 0 || revision >= GetRevisionCapacity(doc) || !GetRevision(doc, revision)) return 0;
    for (Paragraph* p = r.startPara; p; p = p->next) {
        const bool isEnd = p == r.endPara;
        const int from = p == r.startPara ? r.startOffset : 0;
        const int to = isEnd ? r.endOffset : p->length;
        // Steps over whole escape codes, so units inside a code are not mistaken for the start of
        // another one.
        for (int pos = from; pos < to && pos < p->length; pos += EscapeUnitsAt(p->text, pos)) {
            if (p->text[pos] != kEscObject || pos + kObjectEscUnits > p->length) continue;
            uint16_t* item = p->text + pos;
            const uint32_t handle = HandleAt(item + 2);
            InlineObject* object = ObjectFromHandle(doc, handle);
            const int head = GetObjectRevision(object);
            if (head <= 0) continue;
            if (accept) {
                // Without a particular revision the head is dropped, and with it the object's
                // entire chain.
                DropObjectChanges(doc, object, revision ? revision : head);
                continue;
            }
            // The revision asked for (or the oldest), found from the head.
            const Revision* rec = FindChainRevision(doc, head, revision);
            if (!rec || !rec->keptValue) continue;
            // A copy goes into the story because the kept object still belongs to the revision
            // record. If the copy or its handle cannot be made, the code keeps its present object
            // and the loop goes on.
            InlineObject* copy = CopyInlineObject(doc, doc, static_cast<InlineObject*>(rec->keptValue), 0);
            const uint32_t fresh = copy ? RegisterObjectHandle(doc, copy) : 0;
            if (!fresh) continue;
            // The replaced object stays with its handle, referred to by
            // nothing in the story.
            SetHandleAt(item + 2, fresh);
        }
        if (isEnd) break;
    }
    return 1;
}

// One undo record over the paragraphs of the range, made before the change;
// committed (or added to the group being collected) on success and freed
// otherwise. Table cells and frames of named objects keep no record.
template <typename Op>
int WithUndo(View* view, Story* story, TextPosition* start, TextPosition* end, uint32_t undoName, Op op) {
    // An empty story gives 0, and so does an undo record that cannot be built: the change is not
    // made when it could not be undone.
    if (!story || !story->first) return 0;
    const int kind = story->kindFlags & kStoryKindMask;
    bool record = undoName != 0 && kind != kStoryCell;
    if (record && kind == kStoryFrame && story->owner &&
        (static_cast<InlineObject*>(story->owner)->flags & 0x4000))
        record = false;
    TextChangeUndo* undo = nullptr;
    if (record) {
        Paragraph* first = start ? start->paragraph : story->first;
        Paragraph* last = end ? end->paragraph : GetLastParagraph(story->first);
        // The story's last paragraph is left out of the record unless it is the only one in the
        // range.
        if (!last->next && last->prev && last != first) last = last->prev;
        undo = BuildParagraphRangeUndo(view, story, first, last, int(undoName));
        if (!undo) return 0;
    }
    // The record has to exist before this call, as afterwards the old paragraphs may have been
    // joined or emptied.
    const int ok = op();
    if (undo) {
        Document* doc = story->doc;
        if (!ok) FreeUndoRecord(&undo->header);
        else if ((doc->stateFlags & kDocCollectingUndo) && doc->undoGroup)
            AddChildUndoRecord(reinterpret_cast<GroupUndo*>(doc->undoGroup), &undo->header);
        else CommitUndoRecord(1, &undo->header);
    }
    return ok;
}

// Objects come last, so only those that survived the text and break changes are looked at. A pass
// that returns 0 stops the ones after it.
int RangeOperation(View* view, Story* story, TextPosition* start, TextPosition* end, bool accept) {
    if (!TextOperation(view, story, start, end, 0, accept)) return 0;
    if (!MarkOperation(view, story, start, end, 0, accept, 0)) return 0;
    return ObjectOperation(view, story, start, end, 0, accept);
}

// Carries the two settings through the single untyped argument that ForEachStory hands to its
// callback.
struct AllArgs {
    bool accept;
    uint32_t undoName;
};

// Null positions make the range the whole story. Each story builds its own undo record, which
// joins the group when one is being collected.
int AllCallback(Document*, Story* story, void* a, void*, View* view) {
    const AllArgs& args = *static_cast<AllArgs*>(a);
    return WithUndo(view, story, nullptr, nullptr, args.undoName,
                    [&] { return RangeOperation(view, story, nullptr, nullptr, args.accept); });
}

// Collects the records of the separate stories into one group. With undoName 0, or when collecting
// cannot begin, there is no group to close and the stories' results are the same.
int AllOperation(Document* doc, View* view, uint32_t undoName, bool accept) {
    UndoCollection collection{};
    const bool grouped = undoName != 0 && BeginUndoCollection(doc, int(undoName), &collection);
    AllArgs args{accept, undoName};
    const int result = ForEachStory(AllCallback, doc, &args, nullptr, view);
    if (grouped) EndUndoCollection(doc, &collection);
    return result;
}

}  // namespace

// Changes only the format passed in; to take effect in the text it must be stored again by the
// caller.
int DropCharFormatChanges(Document* doc, CharFormat* format, int revision) {
    return DropChanges<CharTable>(doc, format, revision);
}

int DropParaFormatChanges(Document* doc, ParaFormat* format, int revision) {
    return DropChanges<ParaTable>(doc, format, revision);
}

// A revision of 0 accepts insertions, deletions and format changes of characters alike; another
// value must name a revision of one of these types, or 0 comes back.
int AcceptTextRevisions(View* view, Story* story, TextPosition* start, TextPosition* end, int revision,
                        uint32_t undoName) {
    return WithUndo(view, story, start, end, undoName, [&] { return TextOperation(view, story, start, end, revision, true); });
}

int RejectTextRevisions(View* view, Story* story, TextPosition* start, TextPosition* end, int revision,
                        uint32_t undoName) {
    return WithUndo(view, story, start, end, undoName, [&] { return TextOperation(view, story, start, end, revision, false); });
}

// The mergeOptions are passed on to each join that a removed break leads to.
int AcceptParagraphMarkRevisions(View* view, Story* story, TextPosition* start, TextPosition* end, int revision,
                                 uint32_t undoName, int mergeOptions) {
    return WithUndo(view, story, start, end, undoName,
                    [&] { return MarkOperation(view, story, start, end, revision, true, mergeOptions); });
}

int RejectParagraphMarkRevisions(View* view, Story* story, TextPosition* start, TextPosition* end, int revision,
                                 uint32_t undoName, int mergeOptions) {
    return WithUndo(view, story, start, end, undoName,
                    [&] { return MarkOperation(view, story, start, end, revision, false, mergeOptions); });
}

int AcceptObjectRevisions(View* view, Story* story, TextPosition* start, TextPosition* end, int revision,
                          uint32_t undoName) {
    return WithUndo(view, story, start, end, undoName, [&] { return ObjectOperation(view, story, start, end, revision, true); });
}

// Goes back to the object kept by the given revision, or by the oldest one in the chain for 0.
int RejectObjectRevisions(View* view, Story* story, TextPosition* start, TextPosition* end, int revision,
                          uint32_t undoName) {
    return WithUndo(view, story, start, end, undoName, [&] { return ObjectOperation(view, story, start, end, revision, false); });
}

int AcceptRevisionsInRange(View* view, Story* story, TextPosition* start, TextPosition* end, uint32_t undoName) {
    return WithUndo(view, story, start, end, undoName, [&] { return RangeOperation(view, story, start, end, true); });
}

int RejectRevisionsInRange(View* view, Story* story, TextPosition* start, TextPosition* end, uint32_t undoName) {
    return WithUndo(view, story, start, end, undoName, [&] { return RangeOperation(view, story, start, end, false); });
}

// An undoName of 0 makes the change without any undo record, here and in the calls above that take
// one.
int AcceptAllDocumentRevisions(Document* doc, View* view, uint32_t undoName) {
    return AllOperation(doc, view, undoName, true);
}

int RejectAllDocumentRevisions(Document* doc, View* view, uint32_t undoName) {
    return AllOperation(doc, view, undoName, false);
}
