/*
 * Keeps the document's section table: it adds, releases and copies sections, corrects impossible
 * page measures, lists sections by name and changes their format with undo. Slots are reused
 * through a free flag, so section indexes stay valid while other sections come and go. Formats of
 * several sections are merged into one in which differing fields are marked not set, and applying
 * that format skips those fields. Undo exchanges plain values between the live table and a saved
 * copy, while header/footer sets keep one owner and are moved between the two explicitly.
 */
#include "docmodel/section.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/ref_counted.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docmodel/drawing_model_hooks.h"
#include "docmodel/document_heaps.h"
#include "docstruct/header_footer_sets.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"

SectionUndoCommitHook gCommitSectionUndo = nullptr;

namespace {
// Pairs flag bits with the marker that says they are undecided. Merging raises the marker when the
// bits differ; applying leaves the bits alone while it is raised.
struct FlagGroup {
    uint32_t bits;
    uint32_t notSet;
};
constexpr FlagGroup kSectionFlagGroups[] = {
    {kSectionNumberSet, kSectionNumberNotSet},
    {kSectionRestartPages, kSectionRestartNotSet},
    {kSectionStartKind, kSectionStartNotSet},
    {kSectionFacingPages, kSectionFacingNotSet},
};

// The 16-bit value fields that merging and applying treat one by one.
int16_t* ValueField(Section* s, int i) {
    // The index is not checked, so callers stay below kValueFieldCount. A field added here takes
    // part in both merging and applying.
    int16_t* fields[] = {&s->pageLeft,   &s->pageTop,      &s->pageWidth,        &s->pageHeight,
                         &s->marginLeft, &s->marginTop,    &s->marginRight,      &s->marginBottom,
                         &s->gutter,     &s->titlePage,    &s->pageNumberStart,  &s->sectionNumber,
                         &s->firstPageSource.bin,          &s->otherPagesSource.bin};
    return fields[i];
}
// Must equal the number of entries in ValueField.
constexpr int kValueFieldCount = 14;

void MergePaperSourceFlags(const PaperSource& a, PaperSource& b) {
    // This also covers a source already marked not set: its flags then differ from an unmarked
    // target, and the mark passes over.
    if (a.flags != b.flags) b.flags |= kPaperSourceNotSet;
}

// One axis of a page: the two margins give up room in proportion, the
// gutter (across only) with them, until the text keeps `least`, or half
// the side when that is more; they never grow.
bool MakeAxisSound(int side, int* before, int* after, int* gutter, int least) {
    // Margins count by their size, so -1200 takes as much room as 1200. The 64-bit type keeps the
    // later product from overflowing.
    const int64_t a = *before < 0 ? -int64_t(*before) : *before, b = *after < 0 ? -int64_t(*after) : *after;
    const int64_t g = gutter && *gutter > 0 ? *gutter : 0;
    const int64_t taken = a + b + g;
    if (side - taken >= least) return false;
    // With a side of 12000, margins 6000 and 5700 and a least of 600, the text keeps just 300. The
    // room becomes 12000 - 6000 = 6000, and the margins shrink to 3076 and 2923.
    const int64_t room = side - std::min(side, std::max(side / 2, least));
    // A side shorter than the least text has room 0; if it has no margins or gutter either, there
    // is nothing to give up and no change is reported.
    if (room >= taken) return false;
    // Division rounds down, so the scaled parts together never exceed the room.
    const auto scaled = [&](int64_t v) { return taken > 0 ? int(v * room / taken) : 0; };
    // A negative margin (fixed, not at least) keeps its sign.
    *before = *before < 0 ? -scaled(a) : scaled(a);
    *after = *after < 0 ? -scaled(b) : scaled(b);
    if (gutter && *gutter > 0) *gutter = scaled(g);
    return true;
}

}  // namespace

// The sides are settled before the margins, because the margins are measured against the final
// width and height. Only the horizontal axis shares its room with the gutter.
int MakePageSound(int* width, int* height, int* margins, int* gutter) {
    bool changed = false;
    if (*width < kSmallestPageSide || *height < kSmallestPageSide) {
        // At 1200 units to the inch this is 8.5 by 11 inches, which stands if the call below
        // leaves the figures alone.
        int paperWidth = 10200, paperHeight = 13200;
        GetDefaultPaperSize(&paperWidth, &paperHeight);
        // Each side is replaced by itself; a usable height survives a bad width.
        if (*width < kSmallestPageSide) *width = paperWidth;
        if (*height < kSmallestPageSide) *height = paperHeight;
        changed = true;
    }
    changed |= MakeAxisSound(*width, &margins[0], &margins[2], gutter, kSmallestTextSide);
    changed |= MakeAxisSound(*height, &margins[1], &margins[3], nullptr, kSmallestTextSide);
    return changed ? 1 : 0;
}

int GiveMarginsWay(int side, int* before, int* after, int least) {
    return MakeAxisSound(side, before, after, nullptr, least) ? 1 : 0;
}

// Works on int copies of the 16-bit fields and writes them back only when something changed, so a
// sound section is left untouched.
int MakeSectionPageSound(Section* s) {
    int width = s->pageWidth, height = s->pageHeight, gutter = s->gutter;
    int margins[4] = {s->marginLeft, s->marginTop, s->marginRight, s->marginBottom};
    if (!MakePageSound(&width, &height, margins, &gutter)) return 0;
    s->pageWidth = int16_t(width);
    s->pageHeight = int16_t(height);
    s->marginLeft = int16_t(margins[0]);
    s->marginTop = int16_t(margins[1]);
    s->marginRight = int16_t(margins[2]);
    s->marginBottom = int16_t(margins[3]);
    s->gutter = int16_t(gutter);
    return 1;
}

// The record is copied by value, pointers included. A caller that must not share header/footer
// sets or a drawing layer clears those fields first, as CopySectionToDocument does.
int AddSection(Document* doc, const Section* section) {
    DocTable<Section>& table = doc->sections;
    // Copied before the table grows, since growing may move the table and the given section may be
    // one of its entries.
    Section copy = *section;
    copy.useCount = 1;
    copy.flags &= ~kSectionFree;
    for (int i = 0; i < table.count; ++i) {
        if (table.items[i].flags & kSectionFree) {
            table.items[i] = copy;
            return i;
        }
    }
    auto* items = static_cast<Section*>(
        GrowDocumentTable(doc, table.items, table.count, sizeof(Section), table.count + 1, true));
    if (!items) return -1;
    table.items = items;
    items[table.count] = copy;
    return table.count++;
}

int ReleaseSection(Document* doc, int index) {
    // Section 0 is never released; it is also the fallback for bad indexes in
    // CollectSectionFormat.
    if (index <= 0 || index >= doc->sections.count) return 0;
    Section& s = doc->sections.items[index];
    if (s.flags & kSectionFree) return 0;
    // The result is 1 as soon as a reference is dropped, even when others still hold the section.
    if (--s.useCount <= 0) FreeSectionRecord(doc, &s);
    return 1;
}

// Empties the slot but leaves it in the table, so the indexes of later sections do not shift.
// AddSection may then fill it again.
void FreeSectionRecord(Document* doc, Section* s) {
    FreeSectionFrameSets(doc, s->frameSets, s->frameSetCount);
    s->frameSets = nullptr;
    s->frameSetCount = 0;
    if (s->objectLayer) {
        // Detaching comes before deletion, while the layer still exists for whoever has to let go
        // of it.
        DetachSectionLayer(doc, s->objectLayer);
        GetDrawingModelHooks().deletePage(s->objectLayer);
        s->objectLayer = nullptr;
    }
    s->flags |= kSectionFree;
}

// Views keep no drawing-layer lists yet; the view code drops its
// references to the layer here when it has them.
void DetachSectionLayer(Document*, DrawingPage*) {}

// Copies whole records, then puts back the target's sets, set count, layer and use count. A new
// plain field is copied without further work, but a new owning pointer must be saved and restored
// here, or two sections would own the same block.
void CopySectionValues(const Section* source, Section* target, int count) {
    for (int i = 0; i < count; ++i) {
        Section& t = target[i];
        HeaderFooterSet* sets = t.frameSets;
        const int32_t setCount = t.frameSetCount;
        DrawingPage* layer = t.objectLayer;
        const int32_t uses = t.useCount;
        t = source[i];
        t.frameSets = sets;
        t.frameSetCount = setCount;
        t.objectLayer = layer;
        t.useCount = uses;
    }
}

int CopySectionToDocument(Document* source, Document* target, int index) {
    if (index < 0 || index >= source->sections.count) return -1;
    const Section& from = source->sections.items[index];
    Section values = from;
    // The target section starts without sets or layer, because the source's pointers belong to the
    // other document.
    values.frameSets = nullptr;
    values.frameSetCount = 0;
    values.objectLayer = nullptr;
    const int copy = AddSection(target, &values);
    if (copy < 0) return -1;
    if (from.frameSetCount > 0 && from.frameSets) {
        auto* sets = static_cast<HeaderFooterSet*>(
            AllocDocumentSmallBlock(target, uint32_t(from.frameSetCount) * sizeof(HeaderFooterSet)));
        // Without memory for the sets the section is still kept and its index returned, just
        // without header/footer sets.
        if (sets) {
            int made = 0;
            for (; made < from.frameSetCount; ++made)
                if (!CopyHeaderFooterSet(target, &sets[made], copy, made, source, &from.frameSets[made])) break;
            Section& to = target->sections.items[copy];
            to.frameSets = sets;
            // Counts the sets really copied, so a failure midway leaves a shorter list with no
            // unfilled entry in it.
            to.frameSetCount = made;
        }
    }
    // The drawing layer is copied by the drawing code (a new page of the
    // target's drawing container); without it the copy has no layer.
    return copy;
}

// Rebuilds the in-use flags: section 0 has it in any case, the others lose it, and then the
// sections named by the first body paragraph and by section-start paragraphs get it back.
void MarkFirstSection(Document* doc) {
    for (int i = 0; i < doc->sections.count; ++i) {
        if (i == 0)
            doc->sections.items[i].flags |= kSectionInUse;
        else
            doc->sections.items[i].flags &= ~kSectionInUse;
    }
    for (Paragraph* p = doc->body.first; p; p = p->next)
        if ((p == doc->body.first || (p->flags & kParaSectionStart)) && p->section < doc->sections.count)
            doc->sections.items[p->section].flags |= kSectionInUse;
}

namespace {
// The item text of a paragraph from its runs; false when it has none.
bool ParagraphItemText(const Paragraph* p, wchar_t* out) {
    // The buffer is not written in this case, so the caller must have ended it with a null
    // beforehand.
    if (p->flags & kParaObject) return false;
    constexpr int kMax = kSectionItemLength - 1;
    int n = 0;
    bool any = false;
    for (int r = 0; r < p->runCount && n < kMax; ++r) {
        const TextRun& run = p->runs[r];
        if (run.flags & kRunObject) continue;
        // A run reaching past the paragraph's text is cut at its length.
        const int end = run.offset + run.length > p->length ? p->length : run.offset + run.length;
        for (int at = run.offset; at < end && n < kMax;) {
            const int units = EscapeUnitsAt(p->text, at);
            // Units at or below the escape marker give no visible character. The step below passes
            // a whole escape sequence at once, so its inner units are not taken for text.
            if (p->text[at] > kEscMarker) {
                out[n++] = wchar_t(p->text[at]);
                any = true;
            }
            at += units > 0 ? units : 1;
        }
        // A line end or paragraph mark becomes a space but does not count as text, so an empty
        // paragraph does not name a section.
        if ((run.flags & (kRunParagraphMark | kRunLineEnd)) && n < kMax) out[n++] = L' ';
    }
    out[n] = 0;
    // At n = 59 the buffer is full: places 56 to 58 become dots and the null stays at 59.
    if (n >= kMax) {
        out[kMax - 3] = out[kMax - 2] = out[kMax - 1] = L'.';
    }
    return any;
}
}  // namespace

namespace {
// The language text names where the number goes ("%d"); it is never used
// as a format of the C library, so other "%" sequences stay as they are.
void FormatSectionItem(const wchar_t* pattern, int number, wchar_t* out) {
    // Twelve places hold the longest int, a sign and ten digits, with its null.
    wchar_t digits[12];
    std::swprintf(digits, 12, L"%d", number);
    int n = 0;
    bool placed = false;
    // The first %d takes the number and %% becomes one percent sign: the pattern "A %d%%" with 5
    // gives "A 5%". Output stops at 59 characters, even in the middle of the number.
    for (const wchar_t* c = pattern; *c && n < kSectionItemLength - 1; ++c) {
        if (c[0] == L'%' && c[1] == L'%') {
            out[n++] = L'%';
            ++c;
        } else if (!placed && c[0] == L'%' && c[1] == L'd') {
            for (const wchar_t* d = digits; *d && n < kSectionItemLength - 1; ++d) out[n++] = *d;
            placed = true;
            ++c;
        } else {
            out[n++] = *c;
        }
    }
    out[n] = 0;
}
}  // namespace

// Gives each new section met along the body one item, named by its first paragraph with visible
// text, or by its number when there is none. The caller frees the returned pointer alone, as the
// texts lie in the same block.
wchar_t** BuildSectionList(Document* doc, int, int* count) {
    *count = 0;
    const int sections = doc->sections.count;
    if (sections <= 0) return nullptr;
    const uint32_t bytes = uint32_t(sections) * (sizeof(wchar_t*) + kSectionItemLength * sizeof(wchar_t));
    auto** items = static_cast<wchar_t**>(AllocMem(bytes));
    if (!items) return nullptr;
    auto* texts = reinterpret_cast<wchar_t*>(items + sections);
    wchar_t format[kSectionItemLength + 1] = {};
    GetLanguageString(kTextSectionItem, format, kSectionItemLength + 1);
    int n = 0;
    int current = -1;
    bool named = false;
    auto finish = [&]() {
        // n is the one-based number of the item just ended, so this must run before n is raised
        // for the next one.
        if (n > 0 && !named) FormatSectionItem(format[0] ? format : L"%d", n, items[n - 1]);
    };
    // The walk stops before the body's last paragraph. Hidden paragraphs are passed over, so a
    // section with nothing else gets no item.
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next) {
        if (p->flags2 & kParaHidden) continue;
        if (p->section != current && n < sections) {
            finish();
            current = p->section;
            items[n] = texts + n * kSectionItemLength;
            items[n][0] = 0;
            ++n;
            named = false;
        }
        if (!named && ParagraphItemText(p, items[n - 1])) named = true;
    }
    finish();
    *count = n;
    // An empty list is returned as null, so the caller has no block to free.
    if (!n) {
        FreeMem(items);
        return nullptr;
    }
    return items;
}

// Folds one more section into a format that began as a copy of another. Once a field is not set it
// stays so: widths 10200 and 12240 give kSectionNotSet, and a third section with 12240 differs
// from that mark and sets it again.
void MergeSectionFormat(const Section* section, Section* format) {
    // The cast only serves ValueField, which takes a non-const section; this side is just read.
    Section& s = const_cast<Section&>(*section);
    for (int i = 0; i < kValueFieldCount; ++i)
        if (*ValueField(&s, i) != *ValueField(format, i)) *ValueField(format, i) = kSectionNotSet;
    if ((section->orientation ^ format->orientation) & kOrientationLandscape) format->orientation |= kOrientationNotSet;
    format->orientation |= section->orientation & kOrientationNotSet;
    MergePaperSourceFlags(section->firstPageSource, format->firstPageSource);
    MergePaperSourceFlags(section->otherPagesSource, format->otherPagesSource);
    for (const FlagGroup& g : kSectionFlagGroups)
        if (((section->flags ^ format->flags) & g.bits) || (section->flags & g.notSet)) format->flags |= g.notSet;
}

void ApplySectionFormat(const Section* f, Section* s) {
    if (!(f->orientation & kOrientationNotSet)) {
        const bool wasLandscape = (s->orientation & kOrientationLandscape) != 0;
        s->orientation = uint16_t((s->orientation & ~(kOrientationLandscape | kOrientationNotSet)) |
                                  (f->orientation & kOrientationLandscape));
        const bool isLandscape = (s->orientation & kOrientationLandscape) != 0;
        // The sides are exchanged only when the direction really turns and the format names
        // neither side: 10200 by 13200 becomes 13200 by 10200. Applying the same format again
        // finds no turn and leaves the page alone.
        if (wasLandscape != isLandscape && f->pageWidth == kSectionNotSet && f->pageHeight == kSectionNotSet) {
            const int16_t w = s->pageWidth;
            s->pageWidth = s->pageHeight;
            s->pageHeight = w;
        }
    }
    Section& from = const_cast<Section&>(*f);
    for (int i = 0; i < kValueFieldCount; ++i)
        if (*ValueField(&from, i) != kSectionNotSet) *ValueField(s, i) = *ValueField(&from, i);
    if (!(f->firstPageSource.flags & kPaperSourceNotSet)) s->firstPageSource.flags = f->firstPageSource.flags;
    if (!(f->otherPagesSource.flags & kPaperSourceNotSet)) s->otherPagesSource.flags = f->otherPagesSource.flags;
    // Clears the old bits together with the marker before taking the new ones. Flags outside these
    // groups, such as in use, free and vertical text, stay the section's own.
    for (const FlagGroup& g : kSectionFlagGroups)
        if (!(f->flags & g.notSet)) s->flags = (s->flags & ~(g.bits | g.notSet)) | (f->flags & g.bits);
}

// With a count of 0 the output is not written. The first section is copied with its pointers, so
// the result only borrows the sets and layer and must not free them.
void CollectSectionFormat(const Document* doc, const int* sections, int count, Section* out) {
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        // A bad index is read as section 0.
        const int index = sections[i] >= 0 && sections[i] < doc->sections.count ? sections[i] : 0;
        if (i == 0)
            *out = doc->sections.items[index];
        else if (index != previous)
            MergeSectionFormat(&doc->sections.items[index], out);
        previous = index;
    }
}

SectionUndo* NewSectionUndo(Document* doc, uint32_t nameId, int state) {
    auto* record = static_cast<SectionUndo*>(AllocDocumentNode(doc, sizeof(SectionUndo)));
    if (!record) return nullptr;
    const int count = doc->sections.count;
    auto* saved = static_cast<Section*>(AllocDocumentNode(doc, uint32_t(count > 0 ? count : 1) * sizeof(Section)));
    if (!saved) {
        PoolFree(record);
        return nullptr;
    }
    // CopySectionValues keeps the target's owned fields, so they must be zero first; otherwise
    // freeing the record would follow garbage pointers.
    std::memset(saved, 0, uint32_t(count > 0 ? count : 1) * sizeof(Section));
    CopySectionValues(doc->sections.items, saved, count);
    record->doc = doc;
    record->nameId = nameId;
    record->saved = saved;
    record->count = count;
    if (gCommitSectionUndo) gCommitSectionUndo(record, state);
    return record;
}

namespace {
// Hands the live section's second header/footer set to the saved section
// (or back), so that undo and redo carry it between the two.
bool MoveSecondSet(Document* doc, Section* from, Section* to) {
    // The receiver must be empty and the giver must have exactly two sets; otherwise nothing
    // moves. The set's contents change owner, and the giver's block keeps its size with the second
    // place unused.
    if (to->frameSetCount != 0 || from->frameSetCount != 2) return false;
    auto* holder = static_cast<HeaderFooterSet*>(AllocDocumentNode(doc, sizeof(HeaderFooterSet)));
    if (!holder) return false;
    *holder = from->frameSets[1];
    to->frameSets = holder;
    to->frameSetCount = 1;
    from->frameSetCount = 1;
    return true;
}

bool TakeBackSecondSet(Section* live, Section* saved) {
    if (saved->frameSetCount != 1 || live->frameSetCount != 1 || !live->frameSets) return false;
    // The block is enlarged before anything else changes, so a failure leaves the set with the
    // saved section.
    auto* sets = static_cast<HeaderFooterSet*>(ReallocDocumentBlock(live->frameSets, 2 * sizeof(HeaderFooterSet)));
    if (!sets) return false;
    live->frameSets = sets;
    sets[1] = saved->frameSets[0];
    live->frameSetCount = 2;
    // Frees just the one-set holder; what the set refers to now belongs to the live section.
    PoolFree(saved->frameSets);
    saved->frameSets = nullptr;
    saved->frameSetCount = 0;
    return true;
}
}  // namespace

// Exchanges values, so the record afterwards holds the state for the opposite step. If facing
// pages were switched off, undo brings the second set back from the record, and redo hands it over
// again.
int ApplySectionUndo(Document* doc, SectionUndo* record, int redo) {
    // The table may have changed in size since the record was made, so only sections present in
    // both are exchanged.
    const int count = record->count < doc->sections.count ? record->count : doc->sections.count;
    for (int i = 0; i < count; ++i) {
        Section& live = doc->sections.items[i];
        Section& saved = record->saved[i];
        Section temp = live;
        CopySectionValues(&saved, &live, 1);
        CopySectionValues(&temp, &saved, 1);
        // The flags tested here are the restored ones, as the values have been exchanged. A set
        // waiting in the record goes back first; otherwise a live second set leaves when the
        // restored section has no facing pages.
        if (saved.frameSetCount == 1)
            TakeBackSecondSet(&live, &saved);
        else if (live.frameSetCount == 2 && !(live.flags & kSectionFacingPages))
            MoveSecondSet(doc, &live, &saved);
    }
    if (gCommitSectionUndo) gCommitSectionUndo(record, !redo);
    return 1;
}

void FreeSectionUndo(SectionUndo* record) {
    if (!record) return;
    for (int i = 0; i < record->count; ++i) {
        Section& s = record->saved[i];
        // The saved sections may hold second sets that were moved out of the live table, and these
        // are freed with the record.
        FreeSectionFrameSets(record->doc, s.frameSets, s.frameSetCount);
    }
    PoolFree(record->saved);
    PoolFree(record);
}

int ApplySectionFormatChange(Document* doc, const Section* format, const int* sections, int count, uint32_t nameId,
                             SectionUndo** undoOut) {
    if (undoOut) *undoOut = nullptr;
    SectionUndo* undo = nullptr;
    if (nameId) {
        // The copy has to be taken before the first section changes. If it fails, the document is
        // left as it was.
        undo = NewSectionUndo(doc, nameId, 1);
        if (!undo) return 0;
    }
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        const int index = sections[i];
        // Only neighbouring repeats are skipped: for 2, 2, 5, 2 the format is applied to 2, 5 and
        // 2 again.
        if (index < 0 || index >= doc->sections.count || index == previous) continue;
        previous = index;
        Section& s = doc->sections.items[index];
        ApplySectionFormat(format, &s);
        Section* saved = undo && index < undo->count ? &undo->saved[index] : nullptr;
        if ((s.flags & kSectionFacingPages) && s.frameSetCount == 1) {
            EnableDistinctOddEven(doc, &s, saved, index);
        } else if (!(s.flags & kSectionFacingPages) && s.frameSetCount == 2) {
            // With undo the second set waits in the record.
            if (!saved || !MoveSecondSet(doc, &s, saved)) DisableDistinctOddEven(doc, &s, nullptr);
        }
    }
    doc->modified = 1;
    // With a hook installed the record has already been handed over, so it is neither returned nor
    // freed here.
    if (undo && !gCommitSectionUndo && undoOut) *undoOut = undo;
    else if (undo && !gCommitSectionUndo) FreeSectionUndo(undo);
    return 1;
}
