/*
 * Checks the section table: use counts and slot reuse, collecting and applying formats over
 * several pages, undo of facing pages, copying to another document and the list of section titles.
 * A change is described by a Section in which untouched fields hold not-set markers, and pages are
 * given as an array of section indexes. Header and footer sets hang off a section by pointer, so
 * the tests also check that copies get blocks of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "docstruct/header_footer_sets.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/owned_document.h"

namespace {

// Zero is a real value here, for instance portrait or no margin, so a blank change request needs
// explicit markers. The tests then fill in just the fields they want applied.
Section NotSetFormat() {
    Section f{};
    int16_t* fields[] = {&f.pageLeft,  &f.pageTop,      &f.pageWidth,       &f.pageHeight,    &f.marginLeft,
                         &f.marginTop, &f.marginRight,  &f.marginBottom,    &f.gutter,        &f.titlePage,
                         &f.pageNumberStart, &f.sectionNumber, &f.firstPageSource.bin, &f.otherPagesSource.bin};
    for (int16_t* v : fields) *v = kSectionNotSet;
    f.orientation = kOrientationNotSet;
    f.firstPageSource.flags = f.otherPagesSource.flags = kPaperSourceNotSet;
    // Each flag group has its own not-set bit, because a clear flag by itself would mean that it
    // is to be turned off.
    f.flags = kSectionStartNotSet | kSectionNumberNotSet | kSectionRestartNotSet | kSectionFacingNotSet;
    return f;
}

void GiveOneFrameSet(Document* doc, Section* s) {
    // The blocks come from the document's heap, so doc must be the document that owns the section.
    s->frameSets = static_cast<HeaderFooterSet*>(AllocDocumentSmallBlock(doc, sizeof(HeaderFooterSet)));
    *s->frameSets = HeaderFooterSet{};
    s->frameSets->headerTabs = static_cast<int16_t*>(AllocDocumentSmallBlock(doc, 4));
    s->frameSets->headerTabs[0] = 1;
    s->frameSets->headerTabs[1] = 720;
    s->frameSetCount = 1;
}
}  // namespace

TEST(Sections, UseCountsAndFreeSlots) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    Section s = d->sections.items[0];
    ASSERT_EQ(AddSection(d, &s), 1);
    ASSERT_EQ(AddSection(d, &s), 2);
    ASSERT_EQ(AddSection(d, &s), 3);
    EXPECT_EQ(d->sections.items[3].useCount, 1);
    // A second user is added by hand: the first release takes the count from 2 to 1 and keeps the
    // slot, the second reaches 0 and marks it free. The next AddSection takes slot 3 again.
    ++d->sections.items[3].useCount;
    ReleaseSection(d, 3);
    EXPECT_FALSE(d->sections.items[3].flags & kSectionFree);
    ReleaseSection(d, 3);
    EXPECT_TRUE(d->sections.items[3].flags & kSectionFree);
    EXPECT_EQ(AddSection(d, &s), 3);
    // Section 0 stays in use however often it is released here.
    EXPECT_EQ(ReleaseSection(d, 0), 0);
    ReleaseSection(d, 0);
    EXPECT_FALSE(d->sections.items[0].flags & kSectionFree);
}

TEST(Sections, FormatOfSeveralSectionsAndApplying) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    Section other = d->sections.items[0];
    other.marginLeft = 1200;
    ASSERT_EQ(AddSection(d, &other), 1);
    // One section index for each page, so the same section may turn up more than once.
    const int pages[] = {0, 0, 1, 1};
    Section f;
    CollectSectionFormat(d, pages, 4, &f);
    // The two sections disagree on the left margin, so it comes back as not set; the fields they
    // share keep their values.
    EXPECT_EQ(f.marginLeft, kSectionNotSet);
    EXPECT_EQ(f.marginTop, 945);
    EXPECT_EQ(f.pageWidth, 10200);
    EXPECT_EQ(f.flags & kSectionStartNotSet, 0u);

    // Landscape with no size given turns width and height round.
    Section landscape = NotSetFormat();
    landscape.orientation = kOrientationLandscape;
    // Each section is listed twice but must be turned once: 10200 by 13200 becomes 13200 by 10200,
    // and a second turn would undo that.
    ASSERT_EQ(ApplySectionFormatChange(d, &landscape, pages, 4, 0, nullptr), 1);
    for (int i : {0, 1}) {
        EXPECT_EQ(d->sections.items[i].pageWidth, 13200);
        EXPECT_EQ(d->sections.items[i].pageHeight, 10200);
    }
    EXPECT_EQ(d->sections.items[1].marginLeft, 1200);  // not set in the format: kept
    Section portrait = NotSetFormat();
    portrait.orientation = 0;
    portrait.pageWidth = 9000;
    // A width given outright is stored as it is and nothing is turned round, so the height stays
    // at 10200.
    ApplySectionFormat(&portrait, &d->sections.items[0]);
    EXPECT_EQ(d->sections.items[0].pageWidth, 9000);
    EXPECT_EQ(d->sections.items[0].pageHeight, 10200);
    // A flag group set in the format replaces the section's bits.
    Section restart = NotSetFormat();
    // The group's not-set bit must be cleared, or the new restart flag would not be applied. The
    // start kind is still marked not set and keeps its 2.
    restart.flags = (restart.flags & ~kSectionRestartNotSet) | kSectionRestartPages;
    restart.pageNumberStart = 5;
    ApplySectionFormat(&restart, &d->sections.items[1]);
    EXPECT_TRUE(d->sections.items[1].flags & kSectionRestartPages);
    EXPECT_EQ(d->sections.items[1].flags & kSectionStartKind, 2u);
    EXPECT_EQ(d->sections.items[1].pageNumberStart, 5);
}

TEST(Sections, FacingPagesUndoAndRedoCarryTheSecondSet) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    // The section needs a first set, since the second one is made as a copy of it.
    GiveOneFrameSet(d, &d->sections.items[0]);
    Section facing = NotSetFormat();
    facing.flags = (facing.flags & ~kSectionFacingNotSet) | kSectionFacingPages;
    const int pages[] = {0};
    SectionUndo* undo = nullptr;
    ASSERT_EQ(ApplySectionFormatChange(d, &facing, pages, 1, 16652, &undo), 1);
    ASSERT_TRUE(undo);
    Section& s = d->sections.items[0];
    ASSERT_EQ(s.frameSetCount, 2);
    EXPECT_EQ(s.frameSets[1].headerTabs[1], 720);  // a copy of the first set
    // Each set must have its own tabs block; a shared one would tie later changes in one set to
    // the other.
    EXPECT_NE(s.frameSets[1].headerTabs, s.frameSets[0].headerTabs);

    // The last argument picks the direction, 0 for undo and 1 for redo. One record serves both, so
    // it must keep the second set while the section does not have it.
    ApplySectionUndo(d, undo, 0);
    EXPECT_FALSE(d->sections.items[0].flags & kSectionFacingPages);
    EXPECT_EQ(d->sections.items[0].frameSetCount, 1);
    ApplySectionUndo(d, undo, 1);
    EXPECT_TRUE(d->sections.items[0].flags & kSectionFacingPages);
    EXPECT_EQ(d->sections.items[0].frameSetCount, 2);
    EXPECT_EQ(d->sections.items[0].frameSets[1].headerTabs[1], 720);
    FreeSectionUndo(undo);

    // Turning facing pages off without undo drops the second set.
    Section single = NotSetFormat();
    // With the not-set bit cleared and the facing flag left at 0, the request reads as turning
    // facing pages off.
    single.flags &= ~kSectionFacingNotSet;
    ApplySectionFormatChange(d, &single, pages, 1, 0, nullptr);
    EXPECT_EQ(d->sections.items[0].frameSetCount, 1);
}

TEST(Sections, CopyIntoAnotherDocumentAndFirstSectionMarks) {
    DocPtr a(NewDocument(nullptr, 0));
    DocPtr b(NewDocument(nullptr, 0));
    Section s = a->sections.items[0];
    s.gutter = 300;
    s.extraValue = 77;
    const int i = AddSection(a.get(), &s);
    // The set goes to the table entry and not to s, so the section added from s further down does
    // not share its blocks.
    GiveOneFrameSet(a.get(), &a->sections.items[i]);
    const int copy = CopySectionToDocument(a.get(), b.get(), i);
    ASSERT_GE(copy, 1);
    const Section& c = b->sections.items[copy];
    EXPECT_EQ(c.gutter, 300);
    EXPECT_EQ(c.extraValue, 77);
    ASSERT_EQ(c.frameSetCount, 1);
    // The target document must hold its own copy of the tabs, as the two documents are freed
    // separately.
    EXPECT_NE(c.frameSets[0].headerTabs, a->sections.items[i].frameSets[0].headerTabs);

    AddSection(a.get(), &s);  // a section that no paragraph starts
    Paragraph* p = AppendTestParagraph(a.get(), &a->body, Units(L"x"));
    p->flags |= kParaSectionStart;
    p->section = uint16_t(i);
    MarkFirstSection(a.get());
    EXPECT_TRUE(a->sections.items[0].flags & kSectionInUse);
    EXPECT_TRUE(a->sections.items[i].flags & kSectionInUse);
    EXPECT_FALSE(a->sections.items[i + 1].flags & kSectionInUse);
}

TEST(Sections, ListOfSections) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    Section s = d->sections.items[0];
    ASSERT_EQ(AddSection(d, &s), 1);
    // Section 0: the story's own empty first paragraph and 80 characters.
    std::wstring eighty;
    for (int i = 0; i < 80; ++i) eighty += wchar_t(L'a' + i % 26);
    Paragraph* p = AppendTestParagraph(d, &d->body, Units(eighty.c_str()));
    // The run is filled in by hand so that all 80 characters lie in one run.
    p->runs[0] = TextRun{};
    p->runs[0].length = 80;
    p->runCount = 1;
    // Section 1: empty paragraphs only.
    for (int k = 0; k < 2; ++k) {
        Paragraph* e = AppendTestParagraph(d, &d->body, {});
        e->section = 1;
    }
    int count = 0;
    wchar_t** items = BuildSectionList(d, 0, &count);
    ASSERT_TRUE(items);
    ASSERT_EQ(count, 2);
    // The title skips the empty first paragraph and cuts the text after 56 characters. Section 1
    // has no text at all, so its title is checked only for the number, which counts from 1.
    EXPECT_EQ(std::wstring(items[0]), eighty.substr(0, 56) + L"...");
    EXPECT_NE(std::wstring(items[1]).find(L"2"), std::wstring::npos);
    FreeMem(items);
}
