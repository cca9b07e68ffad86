// Section, page-table and note-settings records written by the test writer
// in every stored form and byte order, read back into the document.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docstruct/inline_object.h"
#include "docmodel/document.h"
#include "nativefmt/load_dispatch.h"
#include "nativefmt/native_reader.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "docstruct/header_footer_sets.h"
#include "tests/support/native_load_fixture.h"
#include "tests/support/native_writer.h"
#include "tests/support/paged_documents.h"
#include "tests/support/test_paths.h"

namespace {

using NativePageStructure = NativeLoadTest;

// Builds a section whose ten page numbers are all shifted by the seed, so two sections read back
// in the wrong order cannot compare equal. Seed 10 gives 10, 110, 12010 and so on; seed -20 starts
// at -20 and so also carries a negative number through both byte orders.
Section MakeSection(int16_t seed, uint32_t flags) {
    Section s;
    // Fields not set below must be zero: the use count and frame sets checked after loading then
    // come from the reader and from the sets passed beside the section, not from here.
    memset(&s, 0, sizeof s);
    // A page with room for text (a page without is read as a sound one):
    // origin, size, margins, gutter and orientation, each told apart.
    int16_t* block = &s.pageLeft;
    // The page size is far larger than the margins and gutter together, and the small seeds used
    // here do not change that.
    const int16_t page[10] = {0, 100, 12000, 15000, 1000, 1100, 1200, 1300, 400, 900};
    // Writing through one pointer relies on the ten int16_t fields from pageLeft on standing side
    // by side in this order. A field moved or put between them in Section would break this loop
    // and the 20-byte comparison in the test below.
    for (int k = 0; k < 10; ++k) block[k] = int16_t(seed + page[k]);
    s.titlePage = 1;
    s.pageNumberStart = 7;
    s.sectionNumber = 3;
    s.flags = flags;
    s.firstPage = 4;
    s.extraValue = -1;  // no preceding section
    // 70000 does not fit in 16 bits (it would come back as 4464) and 0x100 does not fit in a byte,
    // so a field read too narrow shows up. The negative bin and value of the other source test
    // sign extension.
    s.firstPageSource = PaperSource{2, 0x100, 70000};
    s.otherPagesSource = PaperSource{-3, 1, -5};
    return s;
}

// A guide list holds its count in element 0 and the numbers after it: {2, 5, 1} gives 5, 1. A null
// list and a list with count 0 both come out empty, so a test that must tell them apart has to
// look at the pointer itself.
std::vector<int16_t> Guides(const int16_t* list) {
    if (!list) return {};
    return std::vector<int16_t>(list + 1, list + 1 + list[0]);
}

TEST_F(NativePageStructure, SectionsOfEveryStoredFormReadBack) {
    // The expectations change at 200 and at 282: 199 lies below both, 250 between them, 282 on the
    // second limit, and the rest above it.
    for (int version : {199, 250, 282, 309, 311, 315}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            Section first = MakeSection(10, 0x2 | kSectionRestartPages);
            Section second = MakeSection(-20, 0x1 | kSectionFacingPages);
            Section freed = MakeSection(5, kSectionFree);
            // The first list of a set comes back as its headerTabs and the second as its
            // footerTabs. The lists differ in length, so mixing them up fails on the count as well
            // as on the numbers.
            NativeFrameSet odd{{100, 200, 300}, {50}, 0x11223344, -2, false, false, 0};
            NativeFrameSet even{{}, {-7, 9}, 5, 6, false, false, 0};
            // The entries hold the addresses of the three local sections, which must stay alive
            // and unchanged until the comparisons below have read them through want.
            std::vector<NativeSection> sections = {{&first, {}}, {&second, {odd, even}}, {&freed, {}}};
            int32_t result = 0;
            DocPtr doc = Load(version, swapped, {{10, 3, NativeSections(sections, version, swapped)}}, &result);
            ASSERT_EQ(result, 1);
            EXPECT_TRUE(LoadMessages().empty());
            // The loop below indexes three items, so a wrong count has to stop the test here.
            ASSERT_EQ(doc->sections.count, 3);
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                const Section& want = *sections[size_t(i)].section;
                const Section& got = doc->sections.items[i];
                // 20 bytes are the ten int16_t page fields that MakeSection fills.
                EXPECT_EQ(memcmp(&got.pageLeft, &want.pageLeft, 20), 0);
                EXPECT_EQ(got.titlePage, 1);
                EXPECT_EQ(got.pageNumberStart, 7);
                EXPECT_EQ(got.frameSetCount, int32_t(sections[size_t(i)].sets.size()));
                if (version < 200) {
                    // The stored record ends before the section number and flags.
                    EXPECT_EQ(got.sectionNumber, 1);
                    EXPECT_EQ(got.flags, 2u);
                } else {
                    EXPECT_EQ(got.sectionNumber, 3);
                    EXPECT_EQ(got.flags, want.flags);
                    EXPECT_EQ(got.firstPage, 4);
                    EXPECT_EQ(got.extraValue, -1);
                }
                if (version >= 282) {
                    EXPECT_EQ(got.firstPageSource.value, 70000);
                    EXPECT_EQ(got.firstPageSource.flags, 0x100);
                    EXPECT_EQ(got.otherPagesSource.bin, -3);
                    EXPECT_EQ(got.otherPagesSource.value, -5);
                } else {
                    EXPECT_EQ(got.firstPageSource.value, 0);
                    EXPECT_EQ(got.otherPagesSource.bin, 0);
                }
                // The free mark lives in the flags, which version 199 does not store. There the
                // third section comes back with flags 2 and counts as in use; from 200 on its use
                // count is 0.
                bool isFree = version >= 200 && (want.flags & kSectionFree);
                EXPECT_EQ(got.useCount, isFree ? 0 : 1);
            }
            const Section& s = doc->sections.items[1];
            ASSERT_NE(s.frameSets, nullptr);
            EXPECT_EQ(Guides(s.frameSets[0].headerTabs), odd.x);
            EXPECT_EQ(Guides(s.frameSets[0].footerTabs), odd.y);
            // Checked as a pointer because Guides would also give an empty list for a count of 0:
            // an empty stored list leaves no list at all.
            EXPECT_EQ(s.frameSets[1].headerTabs, nullptr);
            EXPECT_EQ(Guides(s.frameSets[1].footerTabs), even.y);
        }
    }
}

TEST_F(NativePageStructure, PageTableOfBothFormsAndTheOldGuidesMerge) {
    // The last three numbers of each entry differ from one another, so two neighbouring fields
    // read in exchange would be noticed.
    PageTableEntry a{13200, 1, 77u, -8, 6, 7, 5};
    PageTableEntry b{26400, 0, 0u, 12, 10, 11, 9};
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        int32_t result = 0;
        // At version 312 the pages carry no guides of their own, so both lists are left empty
        // here.
        DocPtr doc = Load(312, swapped, {{11, 2, NativePageTable({{&a, {}, {}, 0}, {&b, {}, {}, 0}}, 312, swapped)}},
                          &result);
        ASSERT_EQ(result, 1);
        ASSERT_EQ(doc->pageCount, 2);
        const auto* pages = doc->pages;
        for (int i = 0; i < 2; ++i) {
            const PageTableEntry& want = i ? b : a;
            const PageTableEntry& got = pages[i];
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.flags, want.flags);
            EXPECT_EQ(got.section, want.section);
            EXPECT_EQ(got.hyphenationCounter, want.hyphenationCounter);
            EXPECT_EQ(got.notesPlaced, want.notesPlaced);
            EXPECT_EQ(got.notesWaiting, want.notesWaiting);
            EXPECT_EQ(got.lineNumberState, want.lineNumberState);
        }
    }
    // Before 3.10 each page kept guides, which end in the frame set of the
    // section in force on the page (the even-page set on odd page indices
    // of a facing section); each number is added once.
    for (int version : {199, 305}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            Section first = MakeSection(0, 2);
            // First pages 0 and 1 put page 0 in the plain section and pages 1 and 2 in the facing
            // one.
            first.firstPage = 0;
            Section facing = MakeSection(0, 2 | kSectionFacingPages);
            facing.firstPage = 1;
            // This set already holds 300, which page 2 brings again with 200. The result must be
            // 200, 300: the new number goes in ahead and the repeated one is dropped.
            NativeFrameSet odd{{300}, {}, 0, 0, false, false, 0};
            NativeFrameSet even{{}, {}, 0, 0, false, false, 0};
            NativeFrameSet only{{}, {}, 0, 0, false, false, 0};
            std::vector<NativeSection> sections = {{&first, {only}}, {&facing, {odd, even}}};
            PageTableEntry p0{0, 0, 0u, 0, 0, 0, 0};
            PageTableEntry p1{13200, 0, 0u, 0, 0, 0, 0};
            PageTableEntry p2{26400, 0, 0u, 0, 0, 0, 0};
            std::vector<NativePage> pages = {
                {&p0, {5, 1}, {2}, 0}, {&p1, {400, 100, 300}, {}, 0}, {&p2, {200, 300}, {8}, 0}};
            int32_t result = 0;
            DocPtr doc = Load(version, swapped,
                              {{10, 2, NativeSections(sections, version, swapped)},
                               {11, 3, NativePageTable(pages, version, swapped)}},
                              &result);
            ASSERT_EQ(result, 1);
            ASSERT_EQ(doc->pageCount, 3);
            EXPECT_EQ(doc->pages[2].y, 26400);
            // Sections of files before 2.00 store neither their first page
            // nor facing pages: every page is in the last section.
            if (version < 200) continue;
            const Section& s0 = doc->sections.items[0];
            // A set without guides takes the page's list in its stored order: 5, 1 is not sorted.
            EXPECT_EQ(Guides(s0.frameSets[0].headerTabs), (std::vector<int16_t>{5, 1}));
            EXPECT_EQ(Guides(s0.frameSets[0].footerTabs), (std::vector<int16_t>{2}));
            const Section& s1 = doc->sections.items[1];
            // Page 1 (odd index): the even-page set takes the list whole;
            // page 2: the first set gets 200 before 300.
            EXPECT_EQ(Guides(s1.frameSets[1].headerTabs), (std::vector<int16_t>{400, 100, 300}));
            EXPECT_EQ(Guides(s1.frameSets[0].headerTabs), (std::vector<int16_t>{200, 300}));
            EXPECT_EQ(Guides(s1.frameSets[0].footerTabs), (std::vector<int16_t>{8}));
        }
    }
}

// Shapes of old frame sets and pages (lines here) are read and set aside
// until they can become drawing objects; the guides behind them are read
// as they stand.
TEST_F(NativePageStructure, OldFrameSetAndPageObjectsAreReadAndSetAside) {
    InlineLineObject line;
    // Zeroing gives the fields not set below known contents before the record is written from
    // them. The cast to void* marks the raw fill of a class object as intended.
    memset(static_cast<void*>(&line), 0, sizeof line);
    line.type = kObjectLine;
    line.width = 1200;
    line.height = 10;
    line.lineWidth = 3;
    for (int version : {199, 305}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            // The record depends on version and byte order, so it is made anew in each round. The
            // same bytes then serve twice in the frame set and once on the page.
            const std::string record = NativeObjectRecord(&line, version, swapped, {});
            Section only = MakeSection(0, 2);
            only.firstPage = 0;
            // The 2 must match the number of records that follow. The reader has to pass over both
            // at their exact length, or the guides 300 and 40 would be read from the wrong place.
            NativeFrameSet set{{300}, {40}, 0, 0, false, false, 2, {record, record}};
            PageTableEntry p0{0, 0, 0u, 0, 0, 0, 0};
            // Guide 7 is new to the section's set, which holds 300, and is expected in front of
            // it.
            NativePage page{&p0, {7}, {}, 1, {record}};
            int32_t result = 0;
            DocPtr doc = Load(version, swapped,
                              {{10, 1, NativeSections({{&only, {set}}}, version, swapped)},
                               {11, 1, NativePageTable({page}, version, swapped)}},
                              &result);
            ASSERT_EQ(result, 1);
            ASSERT_EQ(doc->pageCount, 1);
            // For version 199 only the successful load and the page count are checked.
            if (version < 200) continue;
            const Section& s0 = doc->sections.items[0];
            EXPECT_EQ(Guides(s0.frameSets[0].footerTabs), (std::vector<int16_t>{40}));
            EXPECT_EQ(Guides(s0.frameSets[0].headerTabs), (std::vector<int16_t>{7, 300}));  // the page guide merged in
        }
    }
}

TEST_F(NativePageStructure, NoteSettingsOfEveryStoredForm) {
    NoteSettings n{1, 1, 3, {10, 60, 20, 80}, BorderLine{1, 0, 17, 0, 0, 4}, 4};
    // The limits are 310 for the number format and 317 for the restart. 316 lies between them: it
    // keeps format 4 but still turns the written restart 1 into 2.
    for (int version : {199, 305, 316, 317}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            int32_t result = 0;
            DocPtr doc = Load(version, swapped, {{20, 2, NativeNoteSettings(n, version, swapped, 2)}}, &result);
            ASSERT_EQ(result, 1);
            const NoteSettings& got = doc->notes;
            EXPECT_EQ(got.placement, 1);
            // Before 3.17 a restart with the notes collected restarts per section.
            EXPECT_EQ(got.restart, version < 317 ? 2 : 1);
            EXPECT_EQ(got.firstNumber, 3);
            EXPECT_EQ(memcmp(got.distances, n.distances, sizeof n.distances), 0);
            EXPECT_EQ(got.separator.type, 1);
            EXPECT_EQ(got.separator.width, 17);
            EXPECT_EQ(got.separator.colour, 4);
            // Before 310 the written format 4 is expected to come back as 0.
            EXPECT_EQ(got.numberFormat, version >= 310 ? 4 : 0);
        }
    }
}

}  // namespace

// The sample document the program shows when started without a file: its
// header and footer stand in the page's margins, not at its edges.
TEST_F(NativePageStructure, TheSampleDocumentsHeaderAndFooterStandInTheMargins) {
    // wcsncpy adds no terminator when the source fills all 260 characters, so the zeroed last
    // element ends the string.
    wchar_t path[261] = {};
    wcsncpy(path, BuildOutputPath(L"..\\sample.qld").c_str(), 260);
    DocPtr doc(NewDocument(nullptr, 0));
    ASSERT_EQ(LoadDocumentByType(doc.get(), path, 0, 0), 1);
    // The positions below are read after layout, so they are those of the laid-out pages.
    LayOutAllPages(doc.get());
    const Section& s = doc->sections.items[0];
    ASSERT_GT(s.frameSetCount, 0);
    const InlineObject* header = s.frameSets[0].header;
    const InlineObject* footer = s.frameSets[0].footer;
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    // The header must start below the page's top edge but may end exactly on the margin: with a
    // top margin of 1000, one at 400 with height 600 passes and one at 401 fails.
    EXPECT_GT(header->y, 0);
    EXPECT_LE(header->y + header->height, s.marginTop);
    // The footer mirrors this: on a page 15000 high with a bottom margin of 1200 it may start at
    // 13800 or lower, and must end before 15000.
    EXPECT_GE(footer->y, s.pageHeight - s.marginBottom);
    EXPECT_LT(footer->y + footer->height, s.pageHeight);
}
