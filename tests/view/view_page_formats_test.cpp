// Page formats: interning in the document's table, what the comparison
// looks at, the merge and the change of a common format, and section
// numbers.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "docmodel/page_formats.h"

namespace {

// Value-initialised by the test itself: with no document given, the call fills the caller's
// struct, so the format can be changed freely without touching a document's table.
PageFormat Default() {
    PageFormat f;
    MakeDefaultPageFormat(nullptr, &f);
    return f;
}

// Starts from the default, whose flags (0x0110) already have equal columns on, so the bit only has
// to be cleared for the unequal case. Widths and gaps are filled in either way; Columns(3, false)
// stores widths 2000, 2100, 2200 and gaps of 300.
PageFormat Columns(int count, bool even) {
    PageFormat f = Default();
    f.columnCount = uint16_t(count);
    // The complement is computed as an int, so the cast narrows it back to the 16 bits of the
    // flags.
    if (!even) f.flags &= uint16_t(~kPageColumnsEven);
    for (int i = 0; i < count; ++i) {
        f.columnWidths[i] = uint16_t(2000 + 100 * i);
        f.columnGaps[i] = 300;
    }
    return f;
}

}  // namespace

TEST(PageFormats, TheDefaultAndWhatEqualityCompares) {
    const PageFormat d = Default();
    EXPECT_EQ(d.flags, 0x0110);
    EXPECT_EQ(d.columnCount, 1);
    EXPECT_EQ(d.columnSpacing, 283);
    EXPECT_EQ(d.widthValue, 10800);
    EXPECT_EQ(d.separator.type, 0);
    EXPECT_EQ(d.value20, 142);
    EXPECT_EQ(d.value92, 1);

    // Each row makes one edit and says whether the result still equals the default. The true rows
    // pin down what the comparison ignores, so that two formats differing only there share one
    // table entry.
    struct Case {
        const char* name;
        void (*change)(PageFormat*);
        bool equal;
    } cases[] = {
        {"the reader's value at 18", [](PageFormat* f) { f->number = 7; }, true},
        {"stored widths of equal columns", [](PageFormat* f) { f->columnWidths[3] = 999; }, true},
        {"the further length while switch 0x10 is on", [](PageFormat* f) { f->widthValue = 5; }, true},
        {"the further length with both switches off",
         [](PageFormat* f) {
             f->flags &= uint16_t(~kPageSwitch10);
             f->widthValue = 5;
         },
         false},
        {"the column count", [](PageFormat* f) { f->columnCount = 2; }, false},
        {"the gap of equal columns", [](PageFormat* f) { f->columnSpacing = 100; }, false},
        {"a switch", [](PageFormat* f) { f->flags |= kPageSwitch1; }, false},
        {"an undetermined bit is no switch", [](PageFormat* f) { f->flags |= 0x0002; }, true},
        {"the column line", [](PageFormat* f) { f->separator.type = 1; }, false},
        {"the value at 22", [](PageFormat* f) { f->value22 = 0; }, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row, so one row's change cannot leak into the next.
        PageFormat f = Default();
        c.change(&f);
        EXPECT_EQ(PageFormatsEqual(&d, &f), c.equal) << c.name;
    }
    // Unequal columns compare their widths.
    const PageFormat a = Columns(3, false);
    PageFormat b = a;
    EXPECT_TRUE(PageFormatsEqual(&a, &b));
    // Slot 2 is the last of the three columns in use and held 2200.
    b.columnWidths[2] = 1;
    EXPECT_FALSE(PageFormatsEqual(&a, &b));
}

TEST(PageFormats, InterningSharesEqualEntriesAndStopsAtAFreeSlot) {
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(doc->pageFormats.count, 1);
    // The document's first entry is the default.
    EXPECT_EQ(MakeDefaultPageFormat(doc, nullptr), 0);
    const int count = doc->pageFormats.count;
    const PageFormat two = Columns(2, false);
    // Nothing in the table matches yet, so the format is appended and its index is the old count.
    const int i = FindOrAddPageFormat(doc, &two, 0);
    ASSERT_EQ(i, count);
    PageFormat again = two;
    // The comparison ignores this value, so the lookup still finds entry i.
    again.number = 9;
    again.flags |= kPageFormatFree;  // the stored copy never keeps the free bit
    EXPECT_EQ(FindOrAddPageFormat(doc, &again, 0), i);
    EXPECT_EQ(doc->pageFormats.items[i].flags & kPageFormatFree, 0);
    EXPECT_EQ(doc->pageFormats.count, count + 1);

    // A free slot before an equal entry takes the format: the search
    // stops there.
    const PageFormat three = Columns(3, true);
    const int j = FindOrAddPageFormat(doc, &three, 0);
    // Setting the bit is all it takes to free the slot; the entry stays in place and the count
    // does not shrink.
    doc->pageFormats.items[i].flags |= kPageFormatFree;
    // Slot i comes before j, so it is reused although j holds an equal format. The table then has
    // the format twice and its count stays at count + 2.
    EXPECT_EQ(FindOrAddPageFormat(doc, &three, 0), i);
    EXPECT_NE(i, j);
    EXPECT_EQ(doc->pageFormats.count, count + 2);
    FreeDocument(doc);
}

TEST(PageFormats, MergeMarksDifferencesAndAChangeTakesWhatItDetermines) {
    PageFormat common = Columns(2, true);
    PageFormat other = Columns(3, true);
    other.flags |= kPageSwitch1;
    // The second argument gathers the result. Merging a format with itself finds no difference, so
    // common is still intact for the next merge.
    EXPECT_FALSE(MergePageFormatDifferences(&common, &common));
    EXPECT_TRUE(MergePageFormatDifferences(&other, &common));
    EXPECT_EQ(common.flags & 0x0002, 0x0002);          // switch 1 undetermined
    EXPECT_EQ(common.flags & 0x0200, 0);               // both have equal widths
    EXPECT_EQ(common.columnCount, kPageFieldNotSet);
    EXPECT_EQ(common.columnSpacing, 283);              // the same in both
    // Slot 2 was filled only in the three-column format, so the two disagree there.
    EXPECT_EQ(common.columnWidths[2], kPageFieldNotSet);

    // A change with undetermined column widths keeps the columns; its
    // determined switches are taken, its undetermined ones are not.
    PageFormat target = Columns(4, false);
    target.flags |= kPageSwitch1;
    PageFormat change = Default();
    // Equal columns (0x0200) and switch 1 (0x0002) are undetermined, and switch 4 is on. Switch
    // 0x10 has neither its own bit nor an undetermined mark, so it counts as determined off and is
    // cleared in the target.
    change.flags = uint16_t(0x0200 | 0x0002 | kPageSwitch4);
    change.widthValue = kPageFieldNotSet;
    change.value20 = 200;
    change.separator.type = 3;  // not set
    target.separator.type = 1;
    ApplyPageFormatChange(&change, &target);
    EXPECT_EQ(target.columnCount, 4);
    EXPECT_EQ(target.flags & kPageColumnsEven, 0);
    EXPECT_EQ(target.flags & kPageSwitch1, kPageSwitch1);
    EXPECT_EQ(target.flags & kPageSwitch4, kPageSwitch4);
    EXPECT_EQ(target.flags & kPageSwitch10, 0);  // determined off in the change
    // The change holds the not-set value here, so the target keeps the length it got from the
    // default.
    EXPECT_EQ(target.widthValue, 10800);
    EXPECT_EQ(target.value20, 200);
    EXPECT_EQ(target.separator.type, 1);
    // With determined widths the columns come over.
    change.flags = kPageColumnsEven;
    change.columnCount = 2;
    ApplyPageFormatChange(&change, &target);
    EXPECT_EQ(target.columnCount, 2);
    EXPECT_EQ(target.flags & kPageColumnsEven, kPageColumnsEven);
}

TEST(PageFormats, SectionNumbersCountSectionStarts) {
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    Story* body = &doc->body;
    Paragraph* p[5];
    p[0] = body->first;
    for (int i = 1; i < 5; ++i) p[i] = AppendTestParagraph(doc, body, Units(L"x"));
    // Only paragraphs 2 and 4 are marked here; the story's first paragraph also counts as a start,
    // giving sections 0-1, 2-3 and 4.
    p[2]->flags |= kParaOwnPageFormat;
    p[4]->flags |= kParaOwnPageFormat;
    EXPECT_EQ(CountParagraphsUpTo(body, p[0]), 1);
    // The count includes the paragraph itself and covers section starts, not paragraphs: up to
    // p[3] these are p[0] and p[2].
    EXPECT_EQ(CountParagraphsUpTo(body, p[3]), 2);
    EXPECT_EQ(CountParagraphsUpTo(body, p[4]), 3);
    EXPECT_EQ(CountSectionStarts(body), 3);
    // A paragraph without its own format belongs to the nearest start before it.
    EXPECT_EQ(FindSectionStart(body, p[3]), p[2]);
    EXPECT_EQ(FindSectionStart(body, p[1]), p[0]);
    FreeDocument(doc);
}
