/*
 * Splits and joins paragraphs and inserts text, keeping the look of the text around a change and
 * the comment anchors that point into it. Text is 16-bit units in which escapes switch attributes,
 * starting from the paragraph's mark format; where text comes to stand behind a different format,
 * instructions are built that lead from the one format to the other. Anchors hold character
 * indexes, so an edit turns them into unit offsets with CommentAnchorsToUnits before the text
 * moves and back into indexes afterwards. A split shortens the old paragraph only once the new one
 * is in the chain.
 */
#include "docmodel/editing_primitives.h"

#include <cstring>
#include <initializer_list>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/table_edit.h"
#include "docstruct/table_commands.h"
#include "docstruct/table.h"
#include "docmodel/page_formats.h"
#include "docmodel/editing_view.h"

namespace {

// Room for the instructions between two formats: at most one of 4 units
// per attribute.
constexpr int kLeadCapacity = 4 * (kCharAttributeCount + 2);
constexpr int32_t kRowAnchorBit = int32_t(0x80000000u);
constexpr int kAttrInsertionRevision = 23;


// An index outside the table falls back to entry 0. The reference points into the document's
// format table, so the callers here copy the format before they build or add others.
const CharFormat& MarkFormat(Document* doc, const Paragraph* para) {
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    int index = pf->markFormat;
    if (index < 0 || index >= doc->charFormats.count) index = 0;
    return doc->charFormats.items[index];
}

int MarkFormatIndex(Document* doc, const Paragraph* para) {
    const int index = GetParagraphFormat(doc, para)->markFormat;
    return index < 0 || index >= doc->charFormats.count ? 0 : index;
}

bool IsBodyStory(const Story* story) {
    return story && story->doc && story == &story->doc->body && (story->kindFlags & kStoryKindMask) == kStoryBody;
}

// -1, 0 or 1 by the paragraphs' order in their chain, then by offset.
int ComparePositions(const Paragraph* a, int ao, const Paragraph* b, int bo) {
    if (a == b) return ao < bo ? -1 : (ao > bo ? 1 : 0);
    // Only the chain from a onwards is searched: meeting b means a comes first, running out means
    // b does. The cost grows with the distance.
    for (const Paragraph* p = a; p; p = p->next)
        if (p == b) return -1;
    return 1;
}

int ComparePositions(const TextPosition& a, const TextPosition& b) {
    return ComparePositions(a.paragraph, a.offset, b.paragraph, b.offset);
}

// Steps by whole escapes, so a payload unit that happens to equal an escape code is not taken for
// one.
bool OwnsEscapesIn(const uint16_t* units, int count) {
    for (int pos = 0; pos < count; pos += EscapeUnitsAt(units, pos))
        if (units[pos] == kEscObject || units[pos] == kEscField) return true;
    return false;
}

void RevisionFieldsOf(const CharFormat& from, CharFormat* to) {
    to->insertionRevision = from.insertionRevision;
    to->deletionRevision = from.deletionRevision;
    to->formatRevision = from.formatRevision;
}

// Comments with a negative frame are passed over: their anchors are neither converted nor shifted.
template <typename F>
void ForEachFramedComment(Document* doc, F f) {
    for (int i = 0; i < doc->comments.count; ++i)
        if (doc->comments.items[i].frame >= 0) f(doc->comments.items[i]);
}

// The top bit marks a table row anchor and the other bits are the row, so 0x80000003 is row 3.
// Such an offset must not be converted as a text offset.
bool IsTextAnchor(const TextAnchor& a) { return (a.offset & kRowAnchorBit) == 0; }

}  // namespace

// A null paragraph counts as order 0. The order numbers are read as unsigned, so orders 2 and
// 40000 give -39998 and the sign stays right.
int CompareTextPositions(const TextPosition* a, const TextPosition* b) {
    const int ao = a->paragraph ? uint16_t(a->paragraph->order) : 0;
    const int bo = b->paragraph ? uint16_t(b->paragraph->order) : 0;
    if (ao != bo) return ao - bo;
    return int(a->offset) - int(b->offset);
}

// Returns the flags of the end that comes first, negated when that is the anchor. Equal ends take
// the anchor branch. Without a text selection both outputs are the cursor position.
int GetOrderedSelection(const View* view, TextPosition* start, TextPosition* end) {
    if (view->cursorKind != kCursorSelection) {
        *start = *end = view->cursor.pos;
        return int(view->cursor.flags);
    }
    if (ComparePositions(view->cursor.pos, view->anchor.pos) < 0) {
        *start = view->cursor.pos;
        *end = view->anchor.pos;
        return int(view->cursor.flags);
    }
    *start = view->anchor.pos;
    *end = view->cursor.pos;
    return -int(view->anchor.flags);
}

// Both ends step over format codes, so two positions with nothing but codes between them come out
// equal.
void GetSelectionBounds(const View* view, TextPosition* start, TextPosition* end) {
    GetOrderedSelection(view, start, end);
    SkipFormatCodesForward(start);
    SkipFormatCodesForward(end);
}

Paragraph* GetSelectionStartParagraph(const View* view) {
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    return start.paragraph;
}

// The length is tested before the handle is read, which begins at the third unit. outKind is
// zeroed first, so it is defined when the result is null too.
InlineObject* LeadingInlineObject(Document* doc, const Paragraph* para, int* outKind) {
    if (outKind) *outKind = 0;
    if (!para || para->length < kObjectEscUnits || para->text[0] != kEscObject) return nullptr;
    InlineObject* object = ObjectFromHandle(doc, HandleAt(para->text + 2));
    if (object && outKind && object->type == kObjectLinkedPicture) *outKind = kLeadingLinkedPicture;
    return object;
}

// True for a horizontal rule at unit 0; a format code in front of it already makes the answer
// false.
bool HasLeadingType9Object(Document* doc, const Paragraph* para) {
    const InlineObject* object = LeadingInlineObject(doc, para, nullptr);
    return object && object->type == kObjectHorizontalRule;
}

bool AcceptsTextAtStart(Document* doc, const Paragraph* para) {
    return !para || (!(para->flags & kParaObject) && !HasLeadingType9Object(doc, para));
}

// Format codes do not count as text, so a paragraph that holds only codes is empty as well.
bool IsTextEmpty(const Paragraph* para) {
    for (int pos = 0; pos < para->length; pos += EscapeUnitsAt(para->text, pos))
        if (para->text[pos] != kEscFormat) return false;
    return true;
}

// Passes when either paragraph has no table. A row sum equal to the limit is still accepted; a
// larger one is refused, and the message is shown here.
int TablesMergeable(Document* doc, const Paragraph* a, const Paragraph* b) {
    const Table* first = GetParagraphTable(doc, a);
    const Table* second = GetParagraphTable(doc, b);
    if (first && second && first->rowCount + second->rowCount > kMaxTableRows) {
        ShowTableLimitMessage(kTextTableRowsLimit);
        return 0;
    }
    return 1;
}

// Must run while para still has the text that the character indexes were counted in. Row anchors
// keep their value.
void CommentAnchorsToUnits(Story* story, Paragraph* para, int, int) {
    if (!IsBodyStory(story)) return;
    Document* doc = story->doc;
    if (doc->comments.count == 0) return;
    const int index = IndexOfParagraph(story, para);
    ForEachFramedComment(doc, [&](Comment& c) {
        for (TextAnchor* a : {&c.start, &c.end})
            if (IsTextAnchor(*a) && a->paragraph == index) a->offset = UnitsFromCharIndex(para, a->offset);
    });
}

// q is the paragraph that receives the moved text and k the change in the number of paragraphs: 1
// or 2 after a split, -1 after a join. Anchors behind the edited paragraph shift by k; those in it
// are divided at unit o, and the moving ones add d. With o, d and k all 0 the call only turns
// units back into character indexes, which is how failed edits use it.
void CommentAnchorsFromUnits(Story* story, Paragraph* q, int cutA, int cutB, int o, int d, int k) {
    if (!IsBodyStory(story)) return;
    Document* doc = story->doc;
    if (doc->comments.count == 0) return;
    // The index the edited paragraph had before the change. After a split q stands k places behind
    // it; after a join q is the one in front, so this is the index of the removed paragraph.
    const int i = IndexOfParagraph(story, q) - k;
    Paragraph* before = q;
    // Steps back to the paragraph that holds the first half. After a join the loop does not run
    // and before stays q.
    for (int n = 0; n < k && before && before->prev; ++n) before = before->prev;
    const bool cut = cutA && cutB;
    ForEachFramedComment(doc, [&](Comment& c) {
        for (int which = 0; which < 2; ++which) {
            TextAnchor& a = which == 0 ? c.start : c.end;
            if (a.paragraph > i) {
                a.paragraph += k;
            } else if (a.paragraph == i) {
                if (IsTextAnchor(a)) {
                    // A split keeps what lies before the cut in the first
                    // half whatever the sign of the shift; a join moves all.
                    const int rel = a.offset - o;
                    // At the cut itself an end anchor stays and a start anchor moves, so a comment
                    // that only touches the cut is not stretched across it. Split at unit 5 with 4
                    // lead units, d is -1: an end at 5 stays, a start at 5 goes to unit 4 of the
                    // new paragraph, just behind the lead.
                    const bool stays = (k > 0 || d < 0) && (which == 0 ? rel < 0 : rel <= 0) && k != -1;
                    if (stays) {
                        a.offset = CharIndexFromUnits(before, a.offset);
                    } else {
                        a.paragraph += k;
                        a.offset = CharIndexFromUnits(q, a.offset + d);
                    }
                } else if (!cut) {
                    if (o == 0) a.paragraph += k;
                } else if (k > 0) {
                    // A table cut in two: rows that stay in the first table
                    // keep their anchors, the others count from the second.
                    const Table* kept = GetParagraphTable(doc, before);
                    const int staying = kept ? kept->rowCount : 0;
                    const int row = a.offset & ~kRowAnchorBit;
                    // With 3 rows kept, an anchor on row 5 becomes row 2 of the second table. The
                    // comment's cell rows are shifted once, with its start anchor.
                    if (row >= staying) {
                        a.paragraph += k;
                        a.offset = (row - staying) | kRowAnchorBit;
                        if (which == 0)
                            for (int n = 0; n < c.cellCount; ++n) c.cells[n].row -= staying;
                    }
                } else {
                    a.paragraph += k;
                }
            }
        }
    });
}

namespace {

// A table paragraph cut between two of its items: the items from the cut
// on go to a new paragraph whose table object takes the rows of the page
// fragment they start with and after (with an empty paragraph between the
// two tables when asked).
int SplitTableParagraphAt(Document* doc, Story* story, TextPosition* pos, int flags) {
    Paragraph* p = pos->paragraph;
    const int o = pos->offset;
    const int tail = p->length - o;
    Paragraph* np = NewParagraph(doc, tail, 1);
    if (!np) return 0;
    std::memcpy(np->text, p->text + o, size_t(tail) * 2);
    np->text[tail] = 0;
    np->flags = uint16_t((p->flags & ~kParaKeepWithFirstHalf) | kParaChanged);
    np->flags2 = uint16_t(p->flags2 & ~kParaFlags2FirstHalf);
    np->paraFormat = p->paraFormat;
    np->pageFormat = p->pageFormat;
    np->section = p->section;
    // Until the table is split np's items name p's object, which p frees.
    auto drop = [&](Paragraph* para) {
        para->flags &= uint16_t(~(kParaObject | kParaOwnsEscapes | kParaOwnsEscapes2));
        FreeParagraph(doc, para);
    };
    // The empty paragraph is allocated before the table is split, so running out of memory here
    // leaves the table untouched.
    Paragraph* empty = nullptr;
    if (flags & kSplitEmptyBetweenTables) {
        empty = NewParagraph(doc, 0, 1);
        if (!empty) {
            drop(np);
            return 0;
        }
        empty->flags = kParaChanged;
        empty->paraFormat = p->paraFormat;
        empty->pageFormat = p->pageFormat;
        empty->section = p->section;
    }
    if (!SplitTableParagraph(doc, np)) {
        drop(np);
        if (empty) FreeParagraph(doc, empty);
        return 0;
    }
    Paragraph* chain = np;
    if (empty) {
        empty->next = np;
        np->prev = empty;
        chain = empty;
    }
    // The anchors are converted while p still has all its items; the index of p is also looked up
    // before the chain changes.
    CommentAnchorsToUnits(story, p, 1, 1);
    if (!SpliceNodeChain(story, p, chain)) {
        // Nothing may be lost: the rows go back to the first table.
        CommentAnchorsFromUnits(story, p, 0, 0, 0, 0, 0);
        np->prev = nullptr;
        JoinAdjacentTables(doc, p, np);
        FreeParagraph(doc, np);
        if (empty) FreeParagraph(doc, empty);
        return 0;
    }
    // The cut flags make row anchors divide by the rows that stayed. This has to come before p is
    // shortened, because anchors that stay are converted back against p's text.
    CommentAnchorsFromUnits(story, np, 1, 1, o, -o, empty ? 2 : 1);
    ResizeParagraphText(p, o);
    p->text[o] = 0;
    p->flags |= kParaChanged;
    pos->paragraph = chain;
    pos->offset = 0;
    pos->runIndex = pos->runOffset = 0;
    return 1;
}

}  // namespace

int SplitParagraph(Document* doc, Story* story, TextPosition* pos, int flags) {
    Paragraph* p = pos->paragraph;
    const int o = pos->offset;
    const int length = p->length;
    if (o > length) return 0;
    // Only a cut strictly inside divides the table. At either end the ordinary split below gives
    // an empty paragraph before or after it.
    const bool cutsTable = (p->flags & kParaObject) && o > 0 && o < length;
    if (cutsTable) return SplitTableParagraphAt(doc, story, pos, flags);
    CharFormat m = MarkFormat(doc, p);
    CharFormat f;
    if (GetCharFormatAt(doc, p, o, &f) < 0) return 0;
    const int tail = length - o;
    uint16_t lead[kLeadCapacity];
    int leadUnits = 0;
    // The tail loses the codes that stood before the cut, so it gets instructions leading from the
    // mark format to the format at the cut.
    if (tail > 0) leadUnits = BuildCharFormatInstructions(doc, p->paraFormat, &m, &f, lead);
    Paragraph* np = NewParagraph(doc, tail + leadUnits, 1);
    if (!np) return 0;

    p->flags |= kParaChanged;
    np->flags = uint16_t((p->flags & ~kParaKeepWithFirstHalf) | kParaChanged);
    np->flags2 = uint16_t(p->flags2 & ~kParaFlags2FirstHalf);
    np->paraFormat = p->paraFormat;
    np->pageFormat = p->pageFormat;
    np->section = p->section;
    // np has already copied the flag, so the table goes with the text and p is left as an empty
    // text paragraph.
    if (o == 0) p->flags &= uint16_t(~kParaObject);
    std::memcpy(np->text, lead, size_t(leadUnits) * 2);
    if (tail == 0) {
        np->flags &= uint16_t(~kParaObject);
        // An empty second half has no text to carry instructions, so the format at the cut becomes
        // its mark format, unless the caller asked to keep the old one.
        if (!(flags & kSplitKeepEndFormat) && !CharFormatsEqual(&f, &m) && !SetParagraphCharFormat(doc, np, &f)) {
            FreeParagraph(doc, np);
            return 0;
        }
    } else {
        std::memcpy(np->text + leadUnits, p->text + o, size_t(tail) * 2);
    }
    np->text[tail + leadUnits] = 0;

    CommentAnchorsToUnits(story, p, 0, 0);
    // p's text is still whole here, so a failure only has to restore the anchors and drop np.
    if (!SpliceNodeChain(story, p, np)) {
        CommentAnchorsFromUnits(story, p, 0, 0, 0, 0, 0);
        // The new paragraph holds copies of escapes that p still owns.
        np->flags &= uint16_t(~(kParaObject | kParaOwnsEscapes | kParaOwnsEscapes2));
        FreeParagraph(doc, np);
        return 0;
    }
    CommentAnchorsFromUnits(story, np, 0, 0, o, leadUnits - o, 1);

    // Codes just before the cut have no text left to format and go too: two letters followed by a
    // 4-unit code, cut at 6, leave 2 units.
    TextPosition cut{p, uint16_t(o), 0, 0};
    SkipFormatCodesBackward(&cut);
    const int kept = cut.offset;
    ResizeParagraphText(p, kept);
    p->text[kept] = 0;

    pos->paragraph = np;
    // The position lies behind the lead instructions, where the format is the one that held at the
    // cut.
    pos->offset = uint16_t(leadUnits);
    pos->runIndex = pos->runOffset = 0;
    return 1;
}

// Appends b, the paragraph after a, to a and frees b. Returns the joined paragraph, a unchanged
// when the two may not be joined, b when the result would be too long, and null when there is no
// next paragraph or a step fails.
Paragraph* MergeWithNextParagraph(Document* doc, Story* story, Paragraph* a, int flags, int* offset) {
    Paragraph* b = a->next;
    if (!b) return nullptr;
    // The last paragraph of the chain is not joined; the caller gets a and the position at its
    // end.
    if (!b->next) {
        if (offset) *offset = a->length;
        return a;
    }
    const bool aObject = a->flags & kParaObject;
    const bool bObject = b->flags & kParaObject;
    // Every refusal is decided before anything changes: in particular b
    // keeps its section and page format when the join does not happen.
    if (aObject && bObject && !TablesMergeable(doc, a, b)) return a;
    // Text and a table join only when the paragraph on the text side has no units at all. Refusals
    // here leave *offset as it was.
    if (aObject != bObject && (aObject ? b->length : a->length) > 0) return a;
    if (a->length > 0 && b->length > 0 && (HasLeadingType9Object(doc, a) || HasLeadingType9Object(doc, b))) return a;

    // A copy, because a may take another format below and its break revisions are put back at the
    // end.
    const ParaFormat savedFormat = *GetParagraphFormat(doc, a);
    const uint16_t savedFormatIndex = a->paraFormat;
    int prepended = 0;
    if ((flags & kJoinTakeNextFormat) && !aObject && !bObject) {
        const ParaFormat* bf = GetParagraphFormat(doc, b);
        if (b->length > 0 || (bf->numberingDef != kNotSet16 && bf->numberingDef > 0)) {
            const CharFormat oldMark = MarkFormat(doc, a);
            a->paraFormat = b->paraFormat;
            if (a->length > 0) {
                uint16_t lead[kLeadCapacity];
                const CharFormat newMark = MarkFormat(doc, a);
                // a's text was written against the old mark format. Under the new one it needs
                // instructions in front that lead back to the old, or its look would change.
                prepended = BuildCharFormatInstructions(doc, a->paraFormat, &newMark, &oldMark, lead);
                const int oldLength = a->length;
                if (prepended > 0) {
                    if (!ResizeParagraphText(a, oldLength + prepended)) {
                        a->paraFormat = savedFormatIndex;
                        return nullptr;
                    }
                    std::memmove(a->text + prepended, a->text, size_t(oldLength) * 2);
                    std::memcpy(a->text, lead, size_t(prepended) * 2);
                    a->text[a->length] = 0;
                }
            }
        }
    }
    // Undoes the format change and the prepended codes. It counts from a's current length, so
    // units appended from b must be cut off before it is called.
    auto revert = [&]() {
        a->paraFormat = savedFormatIndex;
        if (prepended > 0) {
            std::memmove(a->text, a->text + prepended, size_t(a->length - prepended) * 2);
            ResizeParagraphText(a, a->length - prepended);
            a->text[a->length] = 0;
        }
    };

    int leadUnits = 0, skip = 0;
    uint16_t lead[kLeadCapacity];
    if (b->length > 0 && !bObject) {
        CharFormat atEnd;
        if (GetCharFormatAt(doc, a, a->length, &atEnd) < 0) {
            revert();
            return nullptr;
        }
        // skip is the number of units at b's start that are left out of the copy; the lead built
        // below sets b's starting format in their place.
        const int startIndex = GetParagraphStartFormat(doc, b, &skip);
        if (startIndex < 0) {
            revert();
            return nullptr;
        }
        const CharFormat atStart = doc->charFormats.items[startIndex];
        leadUnits = BuildCharFormatInstructions(doc, a->paraFormat, &atEnd, &atStart, lead);
    }
    // Taken after the prepending, so it is the unit where b's part begins. With 100 units in a, 50
    // in b, 4 skipped and 8 of lead, joined is 154.
    const int oldLength = a->length;
    const int joined = oldLength + b->length - skip + leadUnits;
    if (b->length > 0 && joined > kMaxParagraphUnits) {
        revert();
        // Too long to join: b stands as it was, and the result names its start.
        if (offset) *offset = 0;
        return b;
    }

    if (b->flags & (kParaOwnPageFormat | kParaSectionStart)) {
        PageFormatChangedHook(doc, b->pageFormat);
        if (b->flags & kParaSectionStart) ReleaseSectionReference(doc, b->section);
    }
    b->flags &= uint16_t(~kParaKeepWithFirstHalf);
    if (offset) *offset = oldLength;

    // An empty a takes b's format and flags, so a table behind an empty paragraph arrives whole.
    // Only the first-half bits remain a's own, which is why they were cleared in b.
    if (a->length == 0) {
        a->paraFormat = b->paraFormat;
        a->flags = uint16_t((a->flags & kParaKeepWithFirstHalf) | b->flags);
    }
    if (b->length > 0) {
        if (!ResizeParagraphText(a, joined)) {
            revert();
            return nullptr;
        }
        CommentAnchorsToUnits(story, b, aObject, bObject);
        std::memcpy(a->text + oldLength, lead, size_t(leadUnits) * 2);
        std::memcpy(a->text + oldLength + leadUnits, b->text + skip, size_t(b->length - skip) * 2);
        a->text[joined] = 0;
        const int aMark = MarkFormatIndex(doc, a);
        const int bMark = MarkFormatIndex(doc, b);
        if (aMark != bMark) {
            // A shallow copy that shows only b's units inside a's buffer, so the call leaves a's
            // earlier text alone. Its text pointer lies in the middle of that buffer, so it must
            // be neither resized nor freed.
            Paragraph appended = *a;
            appended.text = a->text + oldLength + leadUnits;
            appended.length = uint16_t(b->length - skip);
            ResolveResetInstructions(doc, aMark, bMark, &appended);
        }
        if (aObject && bObject) {
            // The rows of b's table go to a's, whose object every item of a
            // now names; under change tracking b stays, shown deleted, with
            // its own table.
            if (!JoinAdjacentTables(doc, a, b)) {
                ResizeParagraphText(a, oldLength);
                a->text[oldLength] = 0;
                CommentAnchorsFromUnits(story, b, 0, 0, 0, 0, 0);
                revert();
                return nullptr;
            }
            if (b->flags & kParaObject) {
                CommentAnchorsFromUnits(story, b, 0, 0, 0, 0, 0);
                a->flags |= kParaChanged;
                return a;
            }
        }
        // The escapes moved into a: a frees them from now on.
        a->flags |= uint16_t(b->flags & (kParaOwnsEscapes | kParaOwnsEscapes2));
        // b is emptied and gives up ownership before it is freed, or FreeParagraph would take the
        // objects and fields that a now holds.
        b->text[0] = 0;
        ResizeParagraphText(b, 0);
        b->flags &= uint16_t(~(kParaObject | kParaOwnsEscapes | kParaOwnsEscapes2));
        if (bObject && !aObject) a->flags |= kParaObject;
    }
    if (!UnlinkNodeChain(story, b, b->next)) {
        CommentAnchorsFromUnits(story, a, 0, 0, 0, 0, 0);
        return nullptr;
    }
    FreeParagraph(doc, b);

    const ParaFormat* now = GetParagraphFormat(doc, a);
    // The paragraph break that remains is a's, so its revisions must survive even when a took b's
    // format. If no table entry can be had, a keeps the format it has.
    if (now->breakInsertionRevision != savedFormat.breakInsertionRevision ||
        now->breakDeletionRevision != savedFormat.breakDeletionRevision) {
        ParaFormat f = *now;
        f.breakInsertionRevision = savedFormat.breakInsertionRevision;
        f.breakDeletionRevision = savedFormat.breakDeletionRevision;
        const int index = FindOrAddParaFormat(doc, &f, a->paraFormat);
        if (index >= 0) a->paraFormat = uint16_t(index);
    }
    // b's anchors move one paragraph up. With 10 units in a, 4 of lead and none skipped, one at
    // unit 3 goes to unit 17.
    CommentAnchorsFromUnits(story, a, aObject, bObject, oldLength, oldLength + leadUnits - skip, -1);
    a->flags |= kParaChanged;
    if (!(flags & kJoinNeighbourObjects) || (doc->stateFlags & kDocInsertingObject) || !(aObject || bObject)) return a;
    // Object paragraphs next to the joined one join it too.
    if (a->next && a->next->next && (a->next->flags & kParaObject) &&
        !MergeWithNextParagraph(doc, story, a, 0, nullptr))
        return nullptr;
    // Passing no flags keeps these inner joins from looking for neighbours in turn. After this one
    // the text lies in the previous paragraph, so that is what the caller gets.
    if (a->prev && (a->prev->flags & kParaObject)) return MergeWithNextParagraph(doc, story, a->prev, 0, nullptr);
    return a;
}

// Inserts units so that the text behind keeps its format, and moves pos behind them. Without a
// format the text takes the one at the position. Returns -1 on failure.
int InsertTextAt(Story* story, TextPosition* pos, const uint16_t* units, int count, const CharFormat* format) {
    Document* doc = story->doc;
    // A position behind the paragraph's end names no place in its text.
    if (!pos->paragraph || pos->offset > pos->paragraph->length) return -1;
    // Text cannot stand before a table or a horizontal rule in the same paragraph. Splitting at 0
    // leaves an empty paragraph in front, and pos is set back to it because the split moves pos to
    // the second half.
    if (pos->offset == 0 && !AcceptsTextAtStart(doc, pos->paragraph)) {
        Paragraph* first = pos->paragraph;
        if (!SplitParagraph(doc, story, pos, 0)) return -1;
        pos->paragraph = first;
        pos->offset = 0;
    }
    if (pos->paragraph->flags & kParaObject) {
        if (pos->offset != pos->paragraph->length) return int(kTextEditInsideObject);
        // Behind a table the split opens an empty paragraph, and pos already points to it.
        if (!SplitParagraph(doc, story, pos, 0)) return -1;
    }
    Paragraph* p = pos->paragraph;
    p->flags |= kParaChanged;
    const int o = pos->offset;
    CharFormat f;
    if (GetCharFormatAt(doc, p, o, &f) < 0) return -1;
    CharFormat n = format ? *format : f;
    // Revisions are stamped once change tracking exists; until then typed
    // text carries none.
    n.insertionRevision = n.deletionRevision = n.formatRevision = 0;

    uint16_t lead[kLeadCapacity], tail[kLeadCapacity];
    int leadUnits = 0, tailUnits = 0;
    int at = o;
    // With no text around, the typed format becomes the mark format and needs no lead. The tail
    // only switches the revision fields back to those the paragraph had.
    if (p->length == 0) {
        if (!SetParagraphCharFormat(doc, p, &n)) return -1;
        CharFormat marked = n;
        RevisionFieldsOf(f, &marked);
        tailUnits = BuildCharFormatInstructions(doc, p->paraFormat, &n, &marked, tail);
    } else {
        // Only format codes lie between back and the position. If the insertion revision changes
        // there, the codes that change it are removed, so that the new text does not start inside
        // such a switch.
        TextPosition back{p, uint16_t(o), 0, 0};
        SkipFormatCodesBackward(&back);
        CharFormat before;
        CharFormat base = f;
        if (GetCharFormatAt(doc, p, back.offset, &before) >= 0 && before.insertionRevision != f.insertionRevision) {
            int removed = 0;
            for (int i = back.offset; i + kFormatEscUnits <= at;) {
                if (p->text[i] == kEscFormat && p->text[i + 1] == kAttrInsertionRevision) {
                    // The following units slide down to i, so i is not advanced, and the insertion
                    // point moves back with the text.
                    std::memmove(p->text + i, p->text + i + kFormatEscUnits,
                                 size_t(p->length - i - kFormatEscUnits) * 2);
                    ResizeParagraphText(p, p->length - kFormatEscUnits);
                    p->text[p->length] = 0;
                    at -= kFormatEscUnits;
                    ++removed;
                } else {
                    i += EscapeUnitsAt(p->text, i);
                }
            }
            // The removed codes may have set the format at this point, so it is read again before
            // the lead is built.
            if (removed) GetCharFormatAt(doc, p, at, &base);
        }
        leadUnits = BuildCharFormatInstructions(doc, p->paraFormat, &base, &n, lead);
        // At the end nothing follows that needs its old look, so the typed format carries on and
        // only the revision fields return. In the middle the tail leads back to base.
        if (at >= p->length) {
            CharFormat marked = n;
            RevisionFieldsOf(f, &marked);
            tailUnits = BuildCharFormatInstructions(doc, p->paraFormat, &n, &marked, tail);
        } else {
            tailUnits = BuildCharFormatInstructions(doc, p->paraFormat, &n, &base, tail);
        }
    }

    const bool body = IsBodyStory(story) && doc->comments.count > 0;
    const int paraIndex = body ? IndexOfParagraph(story, p) : -1;
    if (body) CommentAnchorsToUnits(story, p, 0, 0);
    const int total = leadUnits + count + tailUnits;
    const int oldLength = p->length;
    if (!ResizeParagraphText(p, oldLength + total)) {
        if (body) CommentAnchorsFromUnits(story, p, 0, 0, 0, 0, 0);
        return -1;
    }
    // The areas overlap, hence memmove. With 4 units of lead, 3 of text and 4 of tail at unit 5,
    // the rest moves to 16 and pos ends at 12.
    std::memmove(p->text + at + total, p->text + at, size_t(oldLength - at) * 2);
    std::memcpy(p->text + at, lead, size_t(leadUnits) * 2);
    std::memcpy(p->text + at + leadUnits, units, size_t(count) * 2);
    std::memcpy(p->text + at + leadUnits + count, tail, size_t(tailUnits) * 2);
    p->text[p->length] = 0;
    // The paragraph now owns the objects and fields among the inserted units.
    if (OwnsEscapesIn(units, count)) p->flags |= kParaOwnsEscapes;

    if (body) {
        ForEachFramedComment(doc, [&](Comment& c) {
            const bool startHere = IsTextAnchor(c.start) && c.start.paragraph == paraIndex;
            const bool endHere = IsTextAnchor(c.end) && c.end.paragraph == paraIndex;
            // A comment collapsed at this point grows to hold the new text. Otherwise anchors
            // exactly here stay: 11 units inserted at 5 turn a comment over 5 to 9 into 5 to 20,
            // while inserted at 9 they stay outside it.
            if (startHere && endHere && c.start.offset == at && c.end.offset == at) {
                c.end.offset += total;
            } else {
                if (startHere && c.start.offset > at) c.start.offset += total;
                if (endHere && c.end.offset > at) c.end.offset += total;
            }
            if (startHere) c.start.offset = CharIndexFromUnits(p, c.start.offset);
            if (endHere) c.end.offset = CharIndexFromUnits(p, c.end.offset);
        });
    }
    // The position stops before the tail codes, so text inserted next continues in the same
    // format.
    pos->offset = uint16_t(at + leadUnits + count);
    pos->runIndex = pos->runOffset = 0;
    return 0;
}
