// Tracked changes of the reader: the revision words mark the group's
// characters as inserted, deleted or reformatted and its paragraphs as
// changed; the marks become the document's revision records when text
// and paragraphs are committed. The revision table names the authors.
#include <cstring>
#include <cwchar>
#include <vector>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docstruct/authors.h"
#include "docstruct/revisions.h"
#include "rtf/reader/rtf_reader.h"
#include "docmodel/document_heaps.h"
#include "services/language_file.h"

// The list styles made for numbering revisions: one per list style and
// level of the paragraphs that carry one.
struct RtfNumberingRevisionCache {
    // Style and level together form the key, and newStyle is the list style already made for that
    // pair.
    struct Entry {
        int oldStyle;
        int level;
        int newStyle;
    };
    std::vector<Entry> entries;
};

namespace {

// Display of format changes by the file's code.
int RevisionPropertyDisplay(int n) {
    // Codes without a case of their own share the default, so 3 gives 4, and so does a negative
    // code or one above 4.
    switch (n) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 3;
    case 4: return 5;
    default: return 4;
    }
}

// A selector outside 0 to 3 clears nothing.
void ClearNumberingArray(RtfNumberingRevision& rec, int which) {
    switch (which) {
    case 0: std::memset(rec.labelText, 0, sizeof rec.labelText); break;
    case 1: std::memset(rec.numberPositions, 0, sizeof rec.numberPositions); break;
    case 2: std::memset(rec.numberFormats, 0, sizeof rec.numberFormats); break;
    case 3: std::memset(rec.numbers, 0, sizeof rec.numbers); break;
    default: break;
    }
}

// The document's author index of the file's author number.
int AuthorOf(RtfReader* r, int number) {
    // A number outside the table, such as one used before any author has been read, still gets an
    // index from the document instead of reading past the array.
    if (number >= 0 && number < r->revisionAuthorCount) return r->revisionAuthors[number];
    return AddAuthor(r->document, L"");
}

// A revision record of the type from the mark, shared with an equal one;
// its index, or -1 without memory.
int MakeRevision(RtfReader* r, int type, const RtfRevisionMark& mark, int keptFormat) {
    // Callers pass -1 as keptFormat when there is no old format to keep; 0 is a valid format index
    // and is stored.
    Document* doc = r->document;
    Revision* rev = NewRevision(doc, type, 0);
    if (!rev) return -1;
    rev->author = AuthorOf(r, mark.author);
    // A zero dateTime means the file gave none, and the record's time then stays 0 without
    // conversion.
    rev->time = mark.dateTime ? RtfRevisionTimeToTimeValue(mark.dateTime) : 0;
    rev->cycle = doc->tracking.editCycle;
    if (keptFormat >= 0) {
        // Without room for the kept format the revision goes without it.
        if (auto* kept = static_cast<int32_t*>(AllocDocumentBlock(doc, sizeof(int32_t)))) {
            *kept = keptFormat;
            rev->keptValue = kept;
        }
    }
    const int index = AddRevision(doc, rev, -1, 0, 1);
    // When adding fails the record still belongs to this function, so its contents are cleared
    // before it goes back to the pool.
    if (index < 0) {
        ClearRevision(doc, rev);
        PoolFree(rev);
    }
    return index;
}

constexpr uint32_t kListStyleNameText = TEXT_ID(16987);

// The level of the new list style takes the old numbering the revision
// recorded: its number format and its label text.
void ApplyNumberingRevisionLevel(Document* doc, int styleIndex, int level, const RtfNumberingRevision& rec) {
    // Style index 0 is refused along with indexes outside the table and empty slots; the new style
    // then keeps its levels unchanged.
    if (styleIndex <= 0 || styleIndex >= doc->listStyles.count || !doc->listStyles.items[styleIndex]) return;
    // Levels count from 1 here and from 0 in the array, so level must be at least 1;
    // CommitRtfNumberingRevision limits it to 1 through 9.
    ListLevel& entry = doc->listStyles.items[styleIndex]->levels[level - 1];
    // The changes go into a copy, because the definition this level points to may serve other
    // levels too.
    NumberingDef def = *GetNumberingDef(doc, entry.definition);
    // Each level has two bytes, low byte first. Level 2 reads bytes 2 and 3, so the values 23 and
    // 0 there give code 23.
    const int code = rec.numberFormats[2 * (level - 1)] | rec.numberFormats[2 * (level - 1) + 1] << 8;
    switch (code) {
    case 1: def.numberStyle = 4; break;
    case 2: def.numberStyle = 5; break;
    case 3: def.numberStyle = 2; break;
    case 4: def.numberStyle = 3; break;
    case 5:
    case 7: def.numberStyle = 0; break;
    // This code changes the definition's type and leaves numberStyle as copied; the other cases do
    // the reverse.
    case 23: def.type = kNumberingBulletChar; break;
    case 255: def.numberStyle = 6; break;
    default: def.numberStyle = 1; break;
    }
    const int index = AddNumberingDef(doc, &def);
    // If the definition can't be added, the level keeps the one it had.
    if (index >= 0) entry.definition = int16_t(index);
    uint32_t n = 0;
    // The label is also stored as low and high byte pairs and ends at the first zero unit. Bytes
    // 65, 0, 46, 0, 0, 0 give "A." with length 2. The bound leaves one place for the closing zero.
    for (; n < uint32_t(kListPatternLength - 1); ++n) {
        const wchar_t u = wchar_t(rec.labelText[2 * n] | rec.labelText[2 * n + 1] << 8);
        if (!u) break;
        entry.pattern[n] = u;
    }
    // An empty label leaves the level's pattern as it was.
    if (n) {
        entry.pattern[n] = 0;
        entry.patternLength = n;
    }
}

// The list style carrying the old numbering for the list style and level;
// -1 without memory.
int NumberingRevisionStyleFor(RtfReader* r, int oldStyle, int level, const RtfNumberingRevision& rec) {
    // The cache is created on first need and lives until FreeRtfRevisions deletes it.
    if (!r->numberingRevisionStyles) r->numberingRevisionStyles = new RtfNumberingRevisionCache;
    // Only style and level are compared, so rec shapes the list style just the first time a pair
    // is met.
    for (const RtfNumberingRevisionCache::Entry& e : r->numberingRevisionStyles->entries)
        if (e.oldStyle == oldStyle && e.level == level) return e.newStyle;
    Document* doc = r->document;
    wchar_t base[64] = L"";
    GetLanguageString(kListStyleNameText, base, 64);
    wchar_t name[101];
    // Counts up to the first free name: if the base name with 1 and with 2 is taken, the new style
    // gets 3. FindListStyleByName reports an unused name as 0xFFFF.
    for (int n = 1; n < 100000; ++n) {
        swprintf(name, 101, L"%ls %d", base, n);
        if (FindListStyleByName(doc, name) == 0xFFFF) break;
    }
    const int made = AddNamedListStyle(doc, name, oldStyle);
    if (made < 0) return -1;
    ApplyNumberingRevisionLevel(doc, made, level, rec);
    // Stored only after the style exists, so a failed attempt is tried again at the next
    // paragraph.
    r->numberingRevisionStyles->entries.push_back({oldStyle, level, made});
    return made;
}

// Appends the author to the file's revision table; 1 without memory.
int AddRevisionAuthor(RtfReader* r, const wchar_t* name) {
    auto* grown = static_cast<int32_t*>(
        ReallocMem(r->revisionAuthors, uint32_t(r->revisionAuthorCount + 1) * sizeof(int32_t), 0));
    // The old array is still held by the reader here, so the authors read so far stay usable.
    if (!grown) return 1;
    r->revisionAuthors = grown;
    const int author = AddAuthor(r->document, name);
    // An author that can't be added is stored as index 0 rather than skipped, since file numbers
    // are positions in this array and a gap would shift the later ones.
    r->revisionAuthors[r->revisionAuthorCount++] = author < 0 ? 0 : author;
    return 0;
}

}  // namespace

// Takes the next byte of the array chosen by selectedArray, with labelText standing in for a
// selector outside 0 to 3. The index advances even when a byte is dropped, so surplus bytes are
// ignored: with array 1 selected, the tenth byte has index 9 and is not stored.
void AppendRtfNumberingRevisionByte(RtfNumberingRevision* rec, int value) {
    uint8_t* arrays[4] = {rec->labelText, rec->numberPositions, rec->numberFormats, rec->numbers};
    static const int kSizes[4] = {64, 9, 18, 36};
    const int which = rec->selectedArray >= 0 && rec->selectedArray <= 3 ? rec->selectedArray : 0;
    if (rec->index >= 0 && rec->index < kSizes[which]) arrays[which][rec->index] = uint8_t(value);
    ++rec->index;
}

// Returns 0 except for the words that open a destination, which pass on the result of
// SetRtfDestination.
int HandleRtfRevisionWord(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    ChangeTrackingSettings& tracking = r->document->tracking;
    RtfNumberingRevision& numbering = g->numberingRevision;
    const int n = RtfParameter(r);
    switch (r->keywordIndex) {
    case 134:
        g->formatChange.present = 1;
        g->formatChange.author = n;
        // The format in force at this word counts as the old one, until a nested old-properties
        // group replaces it when it closes in EndRtfRevisionGroup.
        g->oldCharFormat = g->charFormat;
        break;
    case 135: g->formatChange.dateTime = uint32_t(n); break;
    case 145: g->deletion.present = 1; break;
    case 416: return SetRtfDestination(r, kDestOldCharProps);
    case 417: return SetRtfDestination(r, kDestOldParaProps);
    case 487:
        numbering.present = 1;
        numbering.author = n;
        break;
    case 488: numbering.dateTime = uint32_t(n); break;
    // All four words feed the same currently selected array; the word alone does not choose the
    // target.
    case 490:
    case 492:
    case 493:
    case 496: AppendRtfNumberingRevisionByte(&numbering, n); break;
    case 491: numbering.notFlag = 1; break;
    // Selecting an array restarts it at byte 0 and empties it, so a shorter new list leaves no
    // bytes of an earlier one behind.
    case 494:
        numbering.selectedArray = n;
        numbering.index = 0;
        ClearNumberingArray(numbering, n);
        break;
    case 525:
        g->paraChange.present = 1;
        g->paraChange.author = n;
        // No old format is known yet; closing the group of old paragraph properties fills it in.
        g->paraChangeOldFormat = -1;
        break;
    case 526: g->paraChange.dateTime = uint32_t(n); break;
    case 539: g->insertion.author = n; break;
    case 540: g->deletion.author = n; break;
    case 541:
        // Other values leave the document's setting as it is.
        if (n >= 0 && n <= 3) tracking.changeBarPosition = n;
        break;
    case 542: g->insertion.dateTime = uint32_t(n); break;
    case 543: g->deletion.dateTime = uint32_t(n); break;
    case 544: g->insertion.present = 1; break;
    case 545: tracking.trackChanges = 1; break;
    case 546: tracking.formatChangeMark = RevisionPropertyDisplay(n); break;
    case 548: return SetRtfDestination(r, kDestRevisionTable);
    case 667: tracking.editCycle = n; break;
    default: break;  // the other revision words carry nothing the document keeps
    }
    return 0;
}

// Resets the character marks only; paraChange and numberingRevision stay as they are.
void ClearRtfRevisionMarks(RtfReaderGroupState* g) {
    std::memset(&g->insertion, 0, sizeof g->insertion);
    std::memset(&g->deletion, 0, sizeof g->deletion);
    std::memset(&g->formatChange, 0, sizeof g->formatChange);
    g->oldCharFormat = g->charFormat;
}

int ApplyRtfCharacterRevisions(RtfReader* r, CharFormat* f) {
    RtfReaderGroupState* g = r->groupState;
    // Zero means no revision, so indexes copied in with the format must go before the marks are
    // looked at.
    f->insertionRevision = 0;
    f->deletionRevision = 0;
    f->formatRevision = 0;
    if (g->insertion.present) {
        const int index = MakeRevision(r, kRevisionInsertedText, g->insertion, -1);
        if (index < 0) return 1;
        f->insertionRevision = int16_t(index);
    }
    if (g->deletion.present) {
        const int index = MakeRevision(r, kRevisionDeletedText, g->deletion, -1);
        if (index < 0) return 1;
        f->deletionRevision = int16_t(index);
    }
    if (g->formatChange.present) {
        // The old format is completed with script variants and default fonts before it is
        // compared, so that unset fonts don't pass for a change. It also takes the new format's
        // hyperlink, which keeps a differing link out of the comparison.
        CharFormat old = g->oldCharFormat;
        old.insertionRevision = old.deletionRevision = old.formatRevision = 0;
        old.hyperlink = f->hyperlink;
        ResolveRtfScriptVariants(r, &old);
        if (old.westernFont < 0) old.westernFont = int16_t(MappedDefaultFont(r));
        if (old.asianFont < 0) old.asianFont = int16_t(MappedDefaultFont(r));
        if (old.complexFont < 0) old.complexFont = int16_t(MappedDefaultFont(r));
        int kept = -1;
        // When both formats are equal the revision is still recorded, but without a kept format.
        if (!CharFormatsEqual(&old, f)) kept = FindOrAddCharFormat(r->document, &old, -1);
        const int index = MakeRevision(r, kRevisionCharFormat, g->formatChange, kept);
        if (index < 0) return 1;
        f->formatRevision = int16_t(index);
    }
    return 0;
}

// Fills in paraChange and its old format, which ApplyRtfParagraphRevisions reads, so it has to
// come first for the same paragraph. Returns 1 only when no list style could be made.
int CommitRtfNumberingRevision(RtfReader* r, int fromGroup, const ParaFormat* pf) {
    RtfReaderGroupState* g = r->groupState;
    if (!g->numberingRevision.present || r->committingOldFormat || pf->listStyle <= 0) return 0;
    Document* doc = r->document;
    const int level = pf->listLevel >= 1 && pf->listLevel <= 9 ? pf->listLevel : 1;
    // Copied because the group's own record is cleared below while author and date are still
    // needed.
    const RtfNumberingRevision rec = g->numberingRevision;
    const int style = NumberingRevisionStyleFor(r, pf->listStyle, level, rec);
    if (style < 0) return 1;
    ParaFormat old;
    if (!g->paraChange.present) {
        // The paragraph as it stands, with the old numbering, is the old format.
        std::memset(&g->numberingRevision, 0, sizeof g->numberingRevision);
        // While the flag is set, the nested commit creates no revision records and leaves the
        // pending break marks alone.
        r->committingOldFormat = 1;
        old = doc->paraFormats.items[CommitRtfParagraphFormat(r, fromGroup, nullptr)];
        r->committingOldFormat = 0;
        old.listStyle = int16_t(style);
        g->paraChange.present = 1;
        g->paraChange.author = rec.author;
        g->paraChange.dateTime = rec.dateTime;
    } else {
        // A paragraph change is already recorded, so its old format is extended with the old
        // numbering; without a valid index the current format serves as the base.
        old = g->paraChangeOldFormat >= 0 && g->paraChangeOldFormat < doc->paraFormats.count
                  ? doc->paraFormats.items[g->paraChangeOldFormat]
                  : *pf;
        old.listStyle = int16_t(style);
        old.listLevel = int16_t(g->listLevel > 0 ? g->listLevel : level);
    }
    // A kept format must not point to revisions itself.
    old.formatRevision = old.breakInsertionRevision = old.breakDeletionRevision = 0;
    g->paraChangeOldFormat = FindOrAddParaFormat(doc, &old, -1);
    return 0;
}

int ApplyRtfParagraphRevisions(RtfReader* r, ParaFormat* pf) {
    RtfReaderGroupState* g = r->groupState;
    pf->formatRevision = 0;
    pf->breakInsertionRevision = 0;
    pf->breakDeletionRevision = 0;
    // An old format leaves here with its revision fields zeroed and without using up the pending
    // marks.
    if (r->committingOldFormat) return 0;
    if (g->paraChange.present) {
        const int index = MakeRevision(r, kRevisionParaFormat, g->paraChange, g->paraChangeOldFormat);
        if (index < 0) return 1;
        pf->formatRevision = int16_t(index);
    }
    // A paragraph's mark revisions describe the break before it.
    if (r->pendingInsertion.present) {
        const int index = MakeRevision(r, kRevisionInsertedBreak, r->pendingInsertion, -1);
        if (index < 0) return 1;
        pf->breakInsertionRevision = int16_t(index);
    }
    if (r->pendingDeletion.present) {
        const int index = MakeRevision(r, kRevisionDeletedBreak, r->pendingDeletion, -1);
        if (index < 0) return 1;
        pf->breakDeletionRevision = int16_t(index);
    }
    // This paragraph's own marks wait for the next commit. If paragraph 1 is marked inserted,
    // paragraph 2 receives the breakInsertionRevision.
    r->pendingInsertion = g->insertion;
    r->pendingDeletion = g->deletion;
    return 0;
}

int EndRtfRevisionGroup(RtfReader* r, RtfReaderGroupState* g) {
    RtfReaderGroupState* o = g->outer;
    switch (g->destination) {
    case kDestRevisionTable: {
        // One author per entry: each name ends with ";".
        wchar_t name[128];
        int n = 0;
        // Runs one step past the text and supplies a final ";", so "A;B" yields both names. After
        // "A;" the extra step finds an empty name and adds nothing.
        for (int i = g->destinationStart; i <= r->textLength; ++i) {
            const uint16_t u = i < r->textLength ? r->textBuffer[i] : uint16_t(';');
            if (u == kEscFormat) {
                // Together with the loop's own increment this skips the whole format escape, whose
                // units are not characters of the name.
                i += kFormatEscUnits - 1;
                continue;
            }
            if (u != ';') {
                // Control characters are dropped, and a name is cut at 127 characters to leave
                // room for the closing zero.
                if (u >= 32 && n < 127) name[n++] = wchar_t(u);
                continue;
            }
            name[n] = 0;
            if (n > 0 && AddRevisionAuthor(r, name)) return 1;
            n = 0;
        }
        break;
    }
    case kDestOldCharProps:
        // The result goes to the outer group, where the marked text is, because this group's state
        // ends here.
        if (o) o->oldCharFormat = g->charFormat;
        break;
    case kDestOldParaProps:
        // Set around the commit so that the old properties are stored as a plain format, with no
        // revisions of their own.
        r->committingOldFormat = 1;
        if (o) o->paraChangeOldFormat = CommitRtfParagraphFormat(r, 1, nullptr);
        r->committingOldFormat = 0;
        break;
    default: break;
    }
    // Removes what the group collected from the shared text buffer, so it doesn't run on into the
    // text of the surrounding group.
    if (r->textLength > g->destinationStart) r->textLength = g->destinationStart;
    return 0;
}

// Pointers and count are reset, so a second call does no harm and AuthorOf finds an empty table.
void FreeRtfRevisions(RtfReader* r) {
    delete r->numberingRevisionStyles;
    r->numberingRevisionStyles = nullptr;
    FreeMem(r->revisionAuthors);
    r->revisionAuthors = nullptr;
    r->revisionAuthorCount = 0;
}
