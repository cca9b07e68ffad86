/*
 * Marks text and paragraph breaks deleted, for a stretch, a range or a whole story, on top of two
 * primitives that take 16-bit units out of a paragraph or put them in. Formatting sits in the text
 * as groups of escape instructions, so marking can add or remove units, and the functions hand
 * back corrected ends or net counts. A range gets a text pass and then a break pass, so that
 * merging paragraphs cannot disturb the walk over the text. Stories in frames and table cells are
 * marked by recursion before the paragraph holding them is rewritten.
 */
#include "docstruct/revisions.h"
#include "docstruct/revision_rewrite.h"
#include "docstruct/table.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_tables.h"
#include "docmodel/text_frames.h"
#include "docmodel/text_position.h"
#include "docstruct/tracked_deletion.h"

#include <cstring>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docstruct/comment_changes.h"
#include "docstruct/comments.h"
#include "docstruct/revisions.h"

namespace {

constexpr int kMaxInstructionUnits = 4 * kCharAttributeCount;

bool IsMainText(const Story* story) { return story && (story->kindFlags & kStoryKindMask) == kStoryBody; }

// Comment anchors of the paragraph as unit offsets while the text changes.
struct AnchorEdit {
    Document* doc = nullptr;
    Paragraph* para = nullptr;
    int index = -1;

    // Turns the anchors into unit offsets against the text as it stands now, so it must run before
    // any units move. The caller then shifts them, and Done turns them back against the changed
    // text. For a story other than the body doc stays null, which makes ForEach and Done do
    // nothing.
    AnchorEdit(Story* story, Paragraph* p) {
        if (!IsMainText(story) || !story->doc) return;
        doc = story->doc;
        para = p;
        index = IndexOfParagraph(story, p);
        ForEach([this](TextAnchor& a) { a.offset = UnitsFromCharIndex(para, a.offset); });
    }
    template <typename F>
    void ForEach(F f) {
        if (!doc) return;
        for (int i = 0; i < doc->comments.count; ++i) {
            Comment& c = doc->comments.items[i];
            if (c.frame < 0) continue;
            // Start and end are tested separately, since a comment can begin in this paragraph and
            // end in another.
            if (c.start.paragraph == index && c.start.offset >= 0) f(c.start);
            if (c.end.paragraph == index && c.end.offset >= 0) f(c.end);
        }
    }
    void Done() {
        ForEach([this](TextAnchor& a) { a.offset = CharIndexFromUnits(para, a.offset); });
    }
};

// Steps over whole format escapes from pos; an escape cut off by the end of the text does not
// count.
int GroupEnd(const Paragraph* p, int pos) {
    while (pos + kFormatEscUnits <= p->length && p->text[pos] == kEscFormat) pos += kFormatEscUnits;
    return pos;
}

// Works backwards because a format escape has kEscFormat as both its first and its last unit, so
// it can be recognised from behind.
int GroupStart(const Paragraph* p, int pos) {
    while (pos >= kFormatEscUnits && p->text[pos - 1] == kEscFormat && p->text[pos - kFormatEscUnits] == kEscFormat)
        pos -= kFormatEscUnits;
    return pos;
}

// Removes the instructions of one attribute from the group [from, to);
// returns the units removed.
int RemoveFromGroup(Paragraph* p, int from, int to, int id) {
    int removed = 0;
    // After a removal the next instruction has moved to pos, so pos stays and the limit shrinks by
    // the units removed.
    for (int pos = from; pos < to - removed;) {
        if (p->text[pos] == kEscFormat && (p->text[pos + 1] & 0xFF) == id) {
            DeleteTextUnits(nullptr, p, pos, pos + kFormatEscUnits);
            removed += kFormatEscUnits;
        } else {
            pos += kFormatEscUnits;
        }
    }
    return removed;
}

}  // namespace

int DeleteTextUnits(Story* story, Paragraph* para, int a, int b) {
    if (!para || a == b) return 1;
    if (a > b) {
        const int t = a;
        a = b;
        b = t;
    }
    // A start behind the text fails, while an end behind it is cut: in 10 units, deleting 8 to 15
    // removes units 8 and 9.
    if (a > para->length) return 0;
    if (b > para->length) b = para->length;
    AnchorEdit anchors(story, para);
    // Comments lying wholly in the removed units go with their frames; the
    // others' anchors behind the units move up.
    std::vector<InlineObject*> removed;
    if (anchors.doc) {
        for (int i = 0; i < anchors.doc->comments.count; ++i) {
            const Comment& c = anchors.doc->comments.items[i];
            if (c.frame < 0 || c.start.paragraph != anchors.index || c.end.paragraph != anchors.index) continue;
            // Chosen before the anchors shift, because afterwards those inside the gap all
            // collapse to a and the covered comments could no longer be told apart.
            if (c.start.offset >= a && c.end.offset <= b)
                if (InlineObject* frame = GetCommentFrame(anchors.doc, c.frame)) removed.push_back(frame);
        }
    }
    // The + 1 takes the closing zero unit along, and the factor 2 is the size of a unit in bytes.
    std::memmove(para->text + a, para->text + b, size_t(para->length - b + 1) * 2);
    para->length = uint16_t(para->length - (b - a));
    para->flags |= kParaChanged;
    anchors.ForEach([a, b](TextAnchor& x) {
        // With a = 4 and b = 9, an anchor at 12 moves to 7, one at 6 falls back to 4, and one at 3
        // stays.
        if (x.offset > a) x.offset = x.offset >= b ? x.offset - (b - a) : a;
    });
    anchors.Done();
    // Comes last, when the text is final and the anchors are character indexes again.
    for (InlineObject* frame : removed) DeleteCommentOf(anchors.doc, anchors.doc->firstView, frame, 1);
    return 1;
}

int InsertTextUnits(Story* story, Paragraph* para, int at, const uint16_t* units, int count) {
    if (!para || !units || count == 0) return 1;
    if (at > para->length) at = para->length;
    const int oldLength = para->length;
    // A failed resize returns before text or anchors have been touched.
    if (!ResizeParagraphText(para, oldLength + count)) return 0;
    // ResizeParagraphText set the new length; anchors are read against the old text.
    para->length = uint16_t(oldLength);
    AnchorEdit anchors(story, para);
    std::memmove(para->text + at + count, para->text + at, size_t(oldLength - at) * 2);
    std::memcpy(para->text + at, units, size_t(count) * 2);
    para->length = uint16_t(oldLength + count);
    para->text[para->length] = 0;
    para->flags |= kParaChanged;
    if (anchors.doc) {
        for (int i = 0; i < anchors.doc->comments.count; ++i) {
            Comment& c = anchors.doc->comments.items[i];
            if (c.frame < 0) continue;
            // A start at the insertion point moves while an end there stays, so units put in at
            // either edge fall outside the comment. For a comment from 5 to 8, two units at 5 make
            // it 7 to 10, and two units at 8 leave it as it is.
            if (c.start.paragraph == anchors.index && c.start.offset >= at) c.start.offset += count;
            if (c.end.paragraph == anchors.index && c.end.offset > at) c.end.offset += count;
        }
    }
    anchors.Done();
    return 1;
}

int RemoveFormatInstructions(Document*, Paragraph* para, int id, int from, int to) {
    int removed = 0;
    for (int pos = from; pos < to && pos < para->length;) {
        const uint16_t u = para->text[pos];
        if (u == kEscFormat && (para->text[pos + 1] & 0xFF) == id) {
            DeleteTextUnits(nullptr, para, pos, pos + kFormatEscUnits);
            removed += kFormatEscUnits;
            // The text behind has moved up, so the limit moves with it and pos is looked at again.
            to -= kFormatEscUnits;
            continue;
        }
        // Moves by whole escapes, so that a parameter unit is not taken for the start of an
        // instruction.
        pos += EscapeUnitsAt(para->text, pos);
    }
    return removed;
}

int MarkTextDeleted(Document* doc, Paragraph* para, int a, int b, const CharFormat* format, int* rev, int* endOut,
                    int withMark) {
    CharFormat d = *format;
    if (d.deletionRevision > 0) return 0;
    // Both ends are widened over the format groups beside them, so that instructions at the edges
    // can be joined or removed. The end handed back can therefore lie behind the one passed in.
    int start = GroupStart(para, a < b ? a : b);
    int end = GroupEnd(para, a < b ? b : a);
    const bool atEnd = end == para->length && withMark;
    const bool atStart = start == 0;
    CharFormat fs, fe;
    // Both edge formats are read before any instruction changes; they decide below whether the
    // marked stretch joins a neighbour.
    GetCharFormatAt(doc, para, start, &fs);
    GetCharFormatAt(doc, para, end, &fe);
    // A revision handed in is used again, so several calls can share one.
    const int r = rev && *rev ? *rev : StampRevision(doc, kRevisionDeletedText, nullptr);
    if (r == 0) {
        // Without a revision nothing can be marked; say so instead of
        // leaving the text looking deleted while it is not.
        if (rev) *rev = 0;
        if (endOut) *endOut = end;
        return 0;
    }
    d.deletionRevision = int16_t(r);
    int result = 0;
    uint16_t units[kMaxInstructionUnits];
    // An object paragraph, or one covered from start to mark, takes the deletion in its
    // paragraph's character format and needs no inline instructions.
    if ((para->flags & kParaObject) || (atStart && atEnd)) {
        CharFormat overlay;
        InitCharFormat(&overlay);
        overlay.deletionRevision = int16_t(r);
        SetParagraphCharFormat(doc, para, &overlay);
    } else {
        // The text before is already deleted under this revision, so the deletion instructions in
        // the group between go away and the two stretches run together. The end moves back by the
        // same units.
        if (!atStart && fs.deletionRevision == r) {
            const int removed = RemoveFromGroup(para, start, GroupEnd(para, start), kAttrDeletionRevision);
            result -= removed;
            end -= removed;
        } else if (atStart) {
            // At the paragraph's start the base format itself becomes deleted instead of an
            // instruction being inserted. The step for the end below then restores the old format
            // for the text behind.
            const ParaFormat* pf = GetParagraphFormat(doc, para);
            const int mark = pf->markFormat >= 0 && pf->markFormat < doc->charFormats.count ? pf->markFormat : 0;
            if (doc->charFormats.items[mark].deletionRevision <= 0) {
                CharFormat overlay;
                InitCharFormat(&overlay);
                overlay.deletionRevision = int16_t(r);
                SetParagraphCharFormat(doc, para, &overlay);
                // Resets now return to a deleted base: make them say "not deleted".
                for (int pos = 0; pos < para->length; pos += EscapeUnitsAt(para->text, pos))
                    if (para->text[pos] == kEscFormat && (para->text[pos + 1] & 0xFF) == kAttrDeletionRevision &&
                        para->text[pos + 2] == 0x8000)
                        para->text[pos + 2] = 0;
            }
        } else {
            // The instructions lead from the given format to its deleted form. They stand before
            // the marked text, so its end moves back by n units.
            const int n = BuildCharFormatInstructions(doc, para->paraFormat, format, &d, units);
            if (n > 0 && InsertTextUnits(nullptr, para, start, units, n)) {
                result += n;
                end += n;
            }
        }
        if (!atEnd) {
            // The end mirrors the start: text behind with the same revision is joined by dropping
            // the instructions between, and undeleted text gets instructions that lead back to the
            // given format.
            if (fe.deletionRevision == d.deletionRevision) {
                const int removed = RemoveFromGroup(para, GroupStart(para, end), end, kAttrDeletionRevision);
                result -= removed;
                end -= removed;
            } else if (fe.deletionRevision <= 0) {
                const int n = BuildCharFormatInstructions(doc, para->paraFormat, &d, format, units);
                if (n > 0 && InsertTextUnits(nullptr, para, end, units, n)) {
                    result += n;
                    end += n;
                }
            }
        }
    }
    para->flags |= kParaChanged;
    if (endOut) *endOut = end;
    if (rev) *rev = r;
    return result;
}

// A paragraph with nothing but format and marker escapes counts as having no text and gives 0,
// whatever its formats say.
int ParagraphHasUndeletedText(Document* doc, Paragraph* para, int includeEnd) {
    bool anyChar = false;
    for (int pos = 0; pos < para->length; pos += EscapeUnitsAt(para->text, pos))
        if (para->text[pos] != kEscFormat && para->text[pos] != kEscMarker) anyChar = true;
    if (!anyChar) return 0;
    for (int pos = 0; pos < para->length;) {
        pos = para->text[pos] == kEscFormat ? GroupEnd(para, pos) : pos + EscapeUnitsAt(para->text, pos);
        // The format is read after stepping over a whole group or unit. The position at the very
        // end counts only with includeEnd.
        if (pos < para->length || (includeEnd && pos == para->length)) {
            CharFormat f;
            GetCharFormatAt(doc, para, pos, &f);
            if (f.deletionRevision <= 0) return 1;
        }
    }
    return 0;
}

namespace {

// Holds the revisions of one range call. Each is stamped on first use, so a range that only
// removes its own insertions leaves none behind. After a failure no further stamp is tried, and
// the range reports 0.
struct RangeDeletion {
    Document* doc;
    int r4 = 0;
    int r5 = 0;
    bool failed = false;

    int Deletion() {
        if (!r4 && !failed) r4 = StampRevision(doc, kRevisionDeletedText, nullptr);
        if (!r4) failed = true;
        return r4;
    }
    int BreakDeletion() {
        if (!r5 && !failed) r5 = StampRevision(doc, kRevisionDeletedBreak, nullptr);
        if (!r5) failed = true;
        return r5;
    }
};

bool DeleteUnit(Document* doc, CharFormat* f, void* context) {
    auto& d = *static_cast<RangeDeletion*>(context);
    // Text deleted earlier keeps its first revision.
    if (f->deletionRevision > 0) return true;
    if (IsOwnRevision(doc, f->insertionRevision)) return false;  // own text goes at once
    // When no revision can be had, the text stays and its format is left unchanged.
    const int r = d.Deletion();
    if (r) f->deletionRevision = int16_t(r);
    return true;
}

// Marks the stories of the frames between the offsets and, in an object paragraph, those of the
// table's cells. Merged cells and cells without a story are passed over. Each story goes through
// MarkStoryDeleted, which can come back here for objects nested deeper.
void DeleteObjectStories(Document* doc, Paragraph* p, int from, int to) {
    for (int pos = from; pos < to && pos + kObjectEscUnits <= p->length; pos += EscapeUnitsAt(p->text, pos)) {
        if (p->text[pos] != kEscObject) continue;
        InlineObject* object = ObjectFromHandle(doc, HandleAt(p->text + pos + 2));
        if (!object) continue;
        if ((p->flags & kParaObject) && p->text[pos + 1] == 0 && object->type == kObjectTable) {
            const Table* table = reinterpret_cast<TableObject*>(object)->table;
            for (int r = 0; table && r < table->rowCount; ++r)
                for (int c = 0; c < table->rows[r].cellCount; ++c) {
                    const TableCell& cell = table->rows[r].cells[c];
                    if ((cell.flags & kCellKindMask) == kCellHoldsStory && !(cell.flags & kCellMerged) && cell.story)
                        MarkStoryDeleted(doc, cell.story);
                }
        } else if (object->type == kObjectFrame && AsFrame(object)->story) {
            MarkStoryDeleted(doc, AsFrame(object)->story);
        }
    }
}

bool HasCharacter(const Paragraph* p) {
    for (int pos = 0; pos < p->length; pos += EscapeUnitsAt(p->text, pos))
        if (p->text[pos] != kEscFormat && p->text[pos] != kEscMarker) return true;
    return false;
}

}  // namespace

int MarkRangeDeleted(Document* doc, Story* story, const TextPosition* startPos, TextPosition* endPos) {
    if (!story || !story->first) return 0;
    Paragraph* startPara = startPos ? startPos->paragraph : story->first;
    int startOffset = startPos ? startPos->offset : 0;
    Paragraph* endPara = endPos ? endPos->paragraph : GetLastParagraph(story->first);
    int endOffset = endPos ? endPos->offset : endPara->length;
    // An end in the story's last paragraph is moved to the end of the one before, unless the range
    // also starts there. With paragraphs A, B and C and no end given, the range stops at the end
    // of B.
    if (!endPara->next && endPara->prev && endPara != startPara) {
        endPara = endPara->prev;
        endOffset = endPara->length;
    }
    startOffset = GroupStart(startPara, startOffset);
    endOffset = GroupStart(endPara, endOffset);
    RangeDeletion d{doc};
    // Text pass.
    for (Paragraph* p = startPara; p; p = p->next) {
        const bool isEnd = p == endPara;
        const int from = p == startPara ? startOffset : 0;
        int to = isEnd ? endOffset : p->length;
        // Must come before the rewrite below, which can take own text out and with it the object
        // handles this call reads.
        DeleteObjectStories(doc, p, from, to);
        // An empty paragraph has no units to carry an instruction, so its deletion goes into the
        // paragraph's character format. One the author inserted is left unmarked.
        if (p->length == 0 && !isEnd) {
            const ParaFormat* pf = GetParagraphFormat(doc, p);
            const int mark = pf->markFormat >= 0 && pf->markFormat < doc->charFormats.count ? pf->markFormat : 0;
            if (!IsOwnRevision(doc, doc->charFormats.items[mark].insertionRevision) && d.Deletion()) {
                CharFormat overlay;
                InitCharFormat(&overlay);
                overlay.deletionRevision = int16_t(d.r4);
                SetParagraphCharFormat(doc, p, &overlay);
            }
        } else if (p->flags & kParaObject) {
            CharFormat m;
            GetCharFormatAt(doc, p, p->length, &m);
            if (m.deletionRevision <= 0 && d.Deletion()) {
                CharFormat overlay;
                InitCharFormat(&overlay);
                overlay.deletionRevision = int16_t(d.r4);
                SetParagraphCharFormat(doc, p, &overlay);
            }
        } else {
            int rewriteFrom = from;
            // Both offsets go in by pointer, because the rewrite can change the number of units;
            // the updated end becomes endOffset in the last paragraph.
            RewriteParagraphFormats(doc, p, &rewriteFrom, &to, DeleteUnit, &d);
            if (p->length > 0 && !HasCharacter(p)) {
                // Only instructions are left: the paragraph keeps their format.
                CharFormat atEnd;
                // Read while the instructions are still in the text, since emptying it would lose
                // the format they give.
                GetCharFormatAt(doc, p, p->length, &atEnd);
                CharFormat overlay = atEnd;
                SetParagraphCharFormat(doc, p, &overlay);
                ResizeParagraphText(p, 0);
                p->text[0] = 0;
                to = 0;
            }
            p->runCount = 0;
        }
        if (isEnd) {
            endOffset = to;
            break;
        }
    }
    // Break pass: the breaks inside the range.
    for (Paragraph* p = startPara; p && p != endPara;) {
        Paragraph* q = p->next;
        // The break into the story's last paragraph is neither merged nor marked.
        if (!q || !q->next) break;
        // The revisions of the break between p and q are stored in q's paragraph format.
        ParaFormat pf = *GetParagraphFormat(doc, q);
        if (pf.breakDeletionRevision == 0) {
            if (IsOwnRevision(doc, pf.breakInsertionRevision)) {
                const int oldP = p->length;
                const int oldQ = q->length;
                const bool qWasEnd = q == endPara;
                int joinOffset = 0;
                MergeWithNextParagraph(doc, story, p, 0, &joinOffset);
                // A changed neighbour shows that the merge took place. p then stays for another
                // round, because its new neighbour may also begin with an own break.
                if (p->next != q) {
                    if (qWasEnd) {
                        endPara = p;
                        // Carries the end from q into the joined paragraph. With lengths 10 and 6,
                        // an end at 4, a joined length of 16 and a joinOffset of 10, it becomes
                        // 14. Units gained or lost in joining are counted through the new length.
                        endOffset += p->length + joinOffset - oldP - oldQ;
                        if (endOffset < 0) endOffset = 0;
                    }
                    continue;
                }
            } else if (d.BreakDeletion()) {
                pf.breakDeletionRevision = int16_t(d.r5);
                const int index = FindOrAddParaFormat(doc, &pf, -1);
                if (index >= 0) q->paraFormat = uint16_t(index);
            }
        }
        p = p->next;
    }
    if (endPos) {
        endPos->paragraph = endPara;
        // The end is held within the paragraph, as both passes may have shortened it.
        endPos->offset = uint16_t(endOffset > endPara->length ? endPara->length : endOffset);
        endPos->runIndex = endPos->runOffset = 0;
    }
    return d.failed ? 0 : 1;
}

int MarkStoryDeleted(Document* doc, Story* story) {
    MarkRangeDeleted(doc, story, nullptr, nullptr);
    int total = 0, count = 0;
    for (Paragraph* p = story->first; p; p = p->next) {
        total += p->length;
        ++count;
    }
    // The length counts every unit, so text that is marked deleted but still present gives 0. Up
    // to two empty paragraphs pass as empty, since the break into the last one is kept.
    return total == 0 && count <= 2 ? 1 : 0;
}
