/*
 * Keeps column layouts as entries of a per-document table, reached by index. A layout is prepared
 * as a local value, compared through PageFormatsEqual and stored by FindOrAddPageFormat, which
 * returns the index. The merge marks differences in a common format with an undetermined bit or
 * kPageFieldNotSet, and ApplyPageFormatChange reads those marks to decide what to leave alone. The
 * section functions walk the paragraph chain by its flags and do not touch the table.
 */
#include "docmodel/page_formats.h"

#include <cstring>

#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/story.h"

namespace {

// Only the value bits of the switches. The undetermined bits above them and kPageFormatFree stay
// out, so they do not keep two formats apart.
constexpr uint16_t kSwitches = kPageSwitch1 | kPageSwitch4 | kPageSwitch10 | kPageWidthUnset | kPageColumnsEven;
constexpr uint16_t kUndeterminedTwoBit = 0x4000;
constexpr uint16_t kUndetermined400 = 0x0800;
constexpr uint8_t kLineNotSet = 3;

bool LinesEqual(const BorderLine& a, const BorderLine& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A difference turns the common value into kPageFieldNotSet: 283 against 300 leaves 0x8000. A
// later 283 differs from that mark too, so the mark stays.
bool MergeField(uint16_t value, uint16_t* common) {
    if (value == *common) return false;
    *common = kPageFieldNotSet;
    return true;
}

void TakeIfSet(uint16_t value, uint16_t* target) {
    if (value != kPageFieldNotSet) *target = value;
}

}  // namespace

bool PageFormatsEqual(const PageFormat* a, const PageFormat* b) {
    if ((a->flags & (kSwitches | kPageTwoBitValue | kPageSwitch400)) !=
        (b->flags & (kSwitches | kPageTwoBitValue | kPageSwitch400)))
        return false;
    // The flags are equal by now, so those of a speak for both. With either switch on, the widths
    // may differ.
    if (!(a->flags & (kPageSwitch10 | kPageWidthUnset)) && a->widthValue != b->widthValue) return false;
    if (a->value20 != b->value20 || a->value22 != b->value22) return false;
    if (!LinesEqual(a->separator, b->separator)) return false;
    // Even columns are described by the spacing alone; otherwise the spacing is ignored and the
    // full arrays count, including entries beyond columnCount.
    if (a->flags & kPageColumnsEven) {
        if (a->columnSpacing != b->columnSpacing) return false;
    } else if (std::memcmp(a->columnWidths, b->columnWidths, sizeof a->columnWidths) != 0 ||
               std::memcmp(a->columnGaps, b->columnGaps, sizeof a->columnGaps) != 0) {
        return false;
    }
    return a->value88 == b->value88 && a->value90 == b->value90 && a->value92 == b->value92 &&
           a->columnCount == b->columnCount;
}

int AddPageFormat(Document* doc, const PageFormat* format) {
    auto* items = static_cast<PageFormat*>(GrowDocumentTable(doc, doc->pageFormats.items, doc->pageFormats.count,
                                                             sizeof(PageFormat), doc->pageFormats.count + 4, true));
    if (!items) return -1;
    doc->pageFormats.items = items;
    items[doc->pageFormats.count] = *format;
    return doc->pageFormats.count++;
}

int FindOrAddPageFormat(Document* doc, const PageFormat* format, int) {
    PageFormat wanted = *format;
    // An entry stored with the free flag would be taken for an empty slot and overwritten by the
    // next search that reaches it.
    wanted.flags &= uint16_t(~kPageFormatFree);
    for (int i = 0; i < doc->pageFormats.count; ++i) {
        PageFormat& entry = doc->pageFormats.items[i];
        if (entry.flags & kPageFormatFree) {
            entry = wanted;
            return i;
        }
        if (PageFormatsEqual(&entry, &wanted)) return i;
    }
    return AddPageFormat(doc, &wanted);
}

int MakeDefaultPageFormat(Document* doc, PageFormat* out) {
    PageFormat f;
    // PageFormatsEqual compares the arrays and the separator as raw memory, so what is not filled
    // in below has to be zero for two defaults to match.
    std::memset(&f, 0, sizeof f);
    // One column over the text width; 0.6 cm between columns once there
    // are more.
    f.flags = kPageColumnsEven | kPageSwitch10;
    f.columnCount = 1;
    f.columnSpacing = 283;
    f.widthValue = 10800;
    InitBorderLines(&f.separator, 1);
    f.number = 1;
    f.value20 = 142;
    f.value22 = 1;
    f.value92 = 1;
    if (out) {
        *out = f;
        return -1;
    }
    return doc ? FindOrAddPageFormat(doc, &f, 0) : -1;
}

void PageFormatChangedHook(Document*, int) {}

bool MergePageFormatDifferences(const PageFormat* f, PageFormat* c) {
    bool differed = false;
    // Visits 0x1, 0x4, 0x10, 0x40 and 0x100; each mark goes one bit higher, 0x2 up to 0x200. The
    // switch's own bit in c stays as it was.
    for (uint16_t bit = kPageSwitch1; bit <= kPageColumnsEven; bit = uint16_t(bit << 2)) {
        if ((f->flags & bit) != (c->flags & bit)) {
            c->flags |= uint16_t(bit << 1);
            differed = true;
        }
    }
    if ((f->flags & kPageTwoBitValue) != (c->flags & kPageTwoBitValue)) {
        c->flags |= kUndeterminedTwoBit;
        differed = true;
    }
    if ((f->flags & kPageSwitch400) != (c->flags & kPageSwitch400)) {
        c->flags |= kUndetermined400;
        differed = true;
    }
    // The |= runs each merge even after a difference was found; a short-circuiting || would leave
    // the later fields unmarked.
    differed |= MergeField(f->columnCount, &c->columnCount);
    differed |= MergeField(f->columnSpacing, &c->columnSpacing);
    differed |= MergeField(f->widthValue, &c->widthValue);
    for (int i = 0; i < kPageColumnsMax; ++i) {
        differed |= MergeField(f->columnWidths[i], &c->columnWidths[i]);
        differed |= MergeField(f->columnGaps[i], &c->columnGaps[i]);
    }
    differed |= MergeField(f->value88, &c->value88);
    differed |= MergeField(f->value90, &c->value90);
    differed |= MergeField(f->value92, &c->value92);
    differed |= MergeField(f->value20, &c->value20);
    differed |= MergeField(f->value22, &c->value22);
    differed |= MergeBorderLineDifferences(&f->separator, &c->separator);
    return differed;
}

void ApplyPageFormatChange(const PageFormat* change, PageFormat* f) {
    // The columns go as a unit: when it is undetermined whether they are even, count, spacing,
    // widths and gaps stay those of f.
    if (!(change->flags & (kPageColumnsEven << 1))) {
        f->flags = uint16_t((f->flags & ~kPageColumnsEven) | (change->flags & kPageColumnsEven));
        f->columnCount = change->columnCount;
        f->columnSpacing = change->columnSpacing;
        std::memcpy(f->columnWidths, change->columnWidths, sizeof f->columnWidths);
        std::memcpy(f->columnGaps, change->columnGaps, sizeof f->columnGaps);
    }
    // Stops short of kPageColumnsEven, which was settled with the columns above.
    for (uint16_t bit = kPageSwitch1; bit < kPageColumnsEven; bit = uint16_t(bit << 2))
        if (!(change->flags & (bit << 1))) f->flags = uint16_t((f->flags & ~bit) | (change->flags & bit));
    TakeIfSet(change->widthValue, &f->widthValue);
    if (change->separator.type != kLineNotSet) f->separator = change->separator;
    TakeIfSet(change->value88, &f->value88);
    TakeIfSet(change->value90, &f->value90);
    TakeIfSet(change->value92, &f->value92);
    TakeIfSet(change->value20, &f->value20);
    TakeIfSet(change->value22, &f->value22);
    if (!(change->flags & kUndeterminedTwoBit))
        f->flags = uint16_t((f->flags & ~kPageTwoBitValue) | (change->flags & kPageTwoBitValue));
    if (!(change->flags & kUndetermined400))
        f->flags = uint16_t((f->flags & ~kPageSwitch400) | (change->flags & kPageSwitch400));
}

int CopyPageFormatToDocument(Document* target, Document* source, int index) {
    // A null source or an index outside its table yields 0, not an error value.
    if (!source || index < 0 || index >= source->pageFormats.count) return 0;
    PageFormat copy = source->pageFormats.items[index];
    // Colours are changed in the copy, which leaves the source's entry alone, and before the
    // search, because the separator takes part in the comparison.
    RemapBorderLineColours(source, target, &copy.separator, 1);
    return FindOrAddPageFormat(target, &copy, 0);
}

Paragraph* FindSectionStart(Story* story, Paragraph* p) {
    // Either flag marks a start here, while CountParagraphsUpTo counts kParaOwnPageFormat only.
    for (Paragraph* at = p; at; at = at->prev)
        if (at->flags & (kParaOwnPageFormat | kParaSectionStart)) return at;
    return story ? story->first : nullptr;
}

int CountSectionStarts(const Story* story) { return CountParagraphsUpTo(story, nullptr); }

int CountParagraphsUpTo(const Story* story, const Paragraph* paragraph) {
    int count = 0;
    for (const Paragraph* p = story ? story->first : nullptr; p; p = p->next) {
        // The first paragraph counts once, flagged or not. With the flag on the third of five
        // paragraphs, the fourth gives 2. A null paragraph never stops the walk, so the total
        // comes back.
        if (p == story->first || (p->flags & kParaOwnPageFormat)) ++count;
        if (p == paragraph) break;
    }
    return count;
}
