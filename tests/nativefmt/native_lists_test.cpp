// Settings, list and reference records written by the test writer in every
// stored form and byte order, read back into the document.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docstruct/comments.h"
#include "docstruct/revisions.h"
#include "graphics/colours.h"
#include "nativefmt/load_dispatch.h"
#include "nativefmt/native_reader.h"
#include "view/document_life.h"
#include "tests/support/native_load_fixture.h"
#include "tests/support/native_writer.h"
#include "tests/support/test_paths.h"

namespace {

// Each test builds records with the writer's helpers, loads them through the base fixture's Load
// and checks the document that comes back. A loaded colour list becomes the one GetColourRGB looks
// in, which is state outside the document. TearDown therefore goes back to the built-in colours,
// so that a later test does not resolve an index against a list loaded here.
class NativeLists : public NativeLoadTest {
protected:
    void TearDown() override {
        NativeLoadTest::TearDown();
        SelectBuiltInColoursOnly();
    }
};

// The entry is zeroed before anything is copied in, because the tests compare the whole name array
// with memcmp and the units behind the terminator must match too. At most 19 units are copied, so
// a longer name would be cut. The brush stays 0 here, which makes a brush found after loading the
// loader's own work.
ColourEntry MakeColour(const wchar_t* name, uint8_t model, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    ColourEntry e;
    memset(&e, 0, sizeof e);
    wcsncpy(e.name, name, 19);
    e.model = model;
    e.value[0] = a;
    e.value[1] = b;
    e.value[2] = c;
    e.value[3] = d;
    return e;
}

TEST_F(NativeLists, ColourListsOfBothFormsAndShortEntries) {
    std::vector<ColourEntry> colours = {MakeColour(L"Sand", 1, 200, 180, 120, 0),
                                        MakeColour(L"Ink \xE9", kColourModelCmyk, 255, 0, 0, 40)};
    const int16_t settings[5] = {1, 7, 2, 12, 6};
    for (int version : {314, 315}) {
        for (bool shortEntries : {false, true}) {
            for (bool swapped : {false, true}) {
                SCOPED_TRACE(testing::Message() << version << (shortEntries ? " short" : "") << (swapped ? " swapped" : ""));
                // Short entries are announced by bit 0x10000 beside the program number, so 300
                // becomes 0x1012C. The list and the settings are built from the same shortEntries
                // value and must agree on the form.
                uint32_t program = 300 | (shortEntries ? 0x10000u : 0u);
                int32_t result = 0;
                // The parameter of record 31 is one more than the number of colours: 3 goes with
                // the two entries here, and 1 further down with none.
                DocPtr doc = Load(version, swapped,
                                  {{31, 3, NativeColourList(colours, version, swapped, shortEntries)},
                                   {33, 0, NativeDocumentSettings(program, settings, 0, swapped)}},
                                  &result);
                ASSERT_EQ(result, 1);
                ASSERT_EQ(doc->colours.count, 2);
                for (int i = 0; i < 2; ++i) {
                    const ColourEntry& got = doc->colours.list[i];
                    const ColourEntry& want = colours[size_t(i)];
                    // The comparison covers the full array, so leftover units behind the
                    // terminator would fail it even where the visible names agree.
                    EXPECT_EQ(memcmp(got.name, want.name, sizeof got.name), 0);
                    EXPECT_EQ(got.model, want.model);
                    EXPECT_EQ(memcmp(got.value, want.value, 4), 0);
                    EXPECT_NE(got.brush, 0u);  // a solid brush of its own
                }
                // The list is the current one: index 512 is its first entry.
                EXPECT_EQ(GetColourRGB(512), COLORREF(RGB(200, 180, 120)));
            }
        }
    }
    // A parameter of 1 gives an empty list.
    int32_t result = 0;
    DocPtr doc = Load(315, false, {{31, 1, ""}}, &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(doc->colours.count, 0);
}

TEST_F(NativeLists, DocumentSettingsBySavingProgram) {
    const int16_t colours[5] = {3, 8, 4, 13, 7};
    // Programs 272 and 273 stand on either side of the change that added the creation time. The
    // two later numbers show that it is still read from then on.
    for (uint32_t program : {272u, 273u, 291u, 300u}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << program << (swapped ? " swapped" : ""));
            int32_t result = 0;
            DocPtr doc = Load(315, swapped, {{33, 0, NativeDocumentSettings(program, colours, 123456, swapped)}},
                              &result, 0);
            ASSERT_EQ(result, 1);
            EXPECT_EQ(doc->textColour, 3);
            EXPECT_EQ(doc->commentColour, 8);
            EXPECT_EQ(doc->linkColour, 4);
            EXPECT_EQ(doc->visitedLinkColour, 13);
            EXPECT_EQ(doc->activeLinkColour, 7);
            if (program > 272) EXPECT_EQ(doc->creationTime, 123456);
            else EXPECT_NE(doc->creationTime, 123456);
        }
    }
    // The last colour missing: the record still succeeds.
    std::string cut = NativeDocumentSettings(272, colours, 0, false);
    // Two bytes are one int16_t, so the fifth colour, 7, is lost and the fourth, 13, becomes the
    // last one stored whole. That fourth value is the one checked below.
    cut.resize(cut.size() - 2);
    int32_t result = 0;
    DocPtr doc = Load(315, false, {{33, 0, cut}}, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(doc->visitedLinkColour, 13);
}

// Versions 309, 311 and 314 stand around two steps: the bookmark counter is taken from the record
// from 310 on, and the full compatibility flags from 314 on. The counter 0x00010005 has two
// different halves, so a reader that took only one half or mixed up their order would show.
TEST_F(NativeLists, DocumentFlagsAndCountersByVersion) {
    for (int version : {309, 311, 314}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            int32_t result = 0;
            DocPtr doc = Load(version, swapped, {{41, 0, NativeDocumentFlags(0x0001, 0x00020003, 0x00010005, 0x00404003, swapped)}},
                              &result);
            ASSERT_EQ(result, 1);
            EXPECT_TRUE(doc->optionsA & 0x4000);
            EXPECT_EQ(doc->bookmarkSequence, version >= 310 ? 0x00010005 : 1);
            // The older result is not just a cut of the stored value: bits 0x3000 are set in
            // 0x3003 but absent from 0x00404003, while bits 0x0003 occur in both.
            EXPECT_EQ(doc->compatibilityFlags, version >= 314 ? 0x00404003u : 0x3003u);
        }
    }
}

TEST_F(NativeLists, ChangeTrackingWithRevisionsAndAuthors) {
    const uint8_t switches[3] = {1, 0, 1};
    // Three of the nine settings are checked after loading: the first, 41, comes back as edit
    // cycle 42, the second is the insertion mark 3 and the last is the change bar colour 9.
    const int32_t settings[9] = {41, 3, -1, 5, 6, 2, -1, 0, 9};
    std::vector<NativeRevision> revisions(4);
    revisions[0] = {true, 1, kRevisionInsertedText, 1000, 40, 0, false, 0};
    // An absent revision still takes a place in the list. GetRevision counts from 1, so
    // revisions[1] is asked for as number 2 and must give null, while the entry behind it stays
    // number 3.
    revisions[1].present = false;
    // This format change points back to revision 1 as its older one and carries 77 as its payload,
    // which comes back as the index of the kept format.
    revisions[2] = {true, 0, kRevisionCharFormat, 2000, 41, 1, true, 77};
    revisions[3] = {true, 1, kRevisionDeletedText, 3000, 41, 0, true, 0};  // a payload flag without a payload
    for (int version : {314, 315}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            int32_t result = 0;
            DocPtr doc = Load(version, swapped,
                              {{45, 0, NativeChangeTracking(switches, settings, revisions, swapped)},
                               {47, 0, NativeAuthors({L"Ann \xE9", L"", L"Bo"}, version, swapped)}},
                              &result);
            ASSERT_EQ(result, 1);
            EXPECT_EQ(doc->tracking.trackChanges, 1);
            EXPECT_EQ(doc->tracking.showMarksOnScreen, 0);
            EXPECT_EQ(doc->tracking.showMarksInPrint, 1);
            EXPECT_EQ(doc->tracking.editCycle, 42);  // the next cycle
            EXPECT_EQ(doc->tracking.insertionMark, 3);
            EXPECT_EQ(doc->tracking.changeBarColour, 9);
            // Each revision keeps its own index, the absent one included.
            const Revision* first = GetRevision(doc.get(), 1);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->author, 1);
            EXPECT_EQ(first->time, 1000);
            EXPECT_EQ(first->cycle, 40);
            EXPECT_EQ(GetRevision(doc.get(), 2), nullptr);
            const Revision* format = GetRevision(doc.get(), 3);
            ASSERT_NE(format, nullptr);
            EXPECT_EQ(format->olderRevision, 1);
            EXPECT_EQ(GetKeptFormatIndex(format), 77);
            ASSERT_NE(GetRevision(doc.get(), 4), nullptr);
            EXPECT_EQ(GetRevision(doc.get(), 4)->type, kRevisionDeletedText);
            ASSERT_EQ(doc->authors.count, 3);
            EXPECT_STREQ(doc->authors.items[0], L"Ann \xE9");
            // An empty author name keeps its place; dropping it would move Bo from index 2 to 1
            // and give revisions that refer to authors by index the wrong name.
            EXPECT_STREQ(doc->authors.items[1], L"");
            EXPECT_STREQ(doc->authors.items[2], L"Bo");
        }
    }
}

// The flags are read in both versions, the five texts only from 318 on. Before that the pointers
// stay null, while from 318 on an empty text is an empty string and not null, as the first and
// fourth entries show.
TEST_F(NativeLists, MergeSettingsTextsFromTheirVersion) {
    std::vector<std::wstring> texts = {L"", L"Name", L"x", L"", L"Fifth"};
    for (int version : {317, 318}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            int32_t result = 0;
            DocPtr doc = Load(version, swapped, {{48, 16, NativeMergeSettings(0x8003, 9, texts, version, swapped)}},
                              &result);
            ASSERT_EQ(result, 1);
            EXPECT_EQ(doc->mergeFlags, 0x8003u);
            for (int k = 0; k < 5; ++k) {
                if (version < 318) {
                    EXPECT_EQ(doc->mergeStrings[k], nullptr);
                } else {
                    // This has to stop the test on null, because the next line builds a
                    // std::wstring from the pointer and that needs a real string.
                    ASSERT_NE(doc->mergeStrings[k], nullptr);
                    EXPECT_EQ(std::wstring(doc->mergeStrings[k]), texts[size_t(k)]);
                }
            }
        }
    }
}

}  // namespace

namespace {

TEST_F(NativeLists, SummaryOfBothFormsAndCutShort) {
    std::vector<std::wstring> texts = {L"Title \xE9", L"Subject", L"Author", L"key words", L"Comments"};
    for (int version : {314, 315}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            std::string block = NativeSummary(texts, version, swapped);
            int32_t result = 0;
            // The parameter of record 23 is the length of the block in bytes, so the cut block
            // further down is announced with its own smaller size.
            DocPtr doc = Load(version, swapped, {{23, uint16_t(block.size()), block}}, &result);
            ASSERT_EQ(result, 1);
            ASSERT_NE(doc->summary, nullptr);
            EXPECT_STREQ(doc->summary + kSummaryTitle, L"Title \xE9");
            EXPECT_STREQ(doc->summary + kSummaryAuthor, L"Author");
            EXPECT_STREQ(doc->summary + kSummaryComments, L"Comments");
            // A record shorter than the block leaves the rest empty.
            int unit = version >= 315 ? 2 : 1;
            // The last argument cuts the block after so many bytes. Three characters of the
            // subject are left, which turns Subject into Sub, and the unit of 1 or 2 bytes puts
            // the cut at the same character in the 8-bit and the wide form.
            block = NativeSummary(texts, version, swapped, (kSummarySubject + 3) * unit);
            doc = Load(version, swapped, {{23, uint16_t(block.size()), block}}, &result);
            ASSERT_EQ(result, 1);
            EXPECT_STREQ(doc->summary + kSummarySubject, L"Sub");
            EXPECT_STREQ(doc->summary + kSummaryKeywords, L"");
            FreeDocumentFieldData(doc.get());
        }
    }
}

}  // namespace

namespace {

// Four texts go in and three come out, since pear is given twice. The list is sorted, so apple
// moves ahead of pear and the long run of w ends up last, whatever the order in the record.
TEST_F(NativeLists, StringListsOfBothFormsKeepEachTextOnce) {
    std::wstring longText(150, L'w');
    std::vector<std::wstring> texts = {L"pear", L"apple \xE9", L"pear", longText};
    for (int version : {305, 314, 315}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            int32_t result = 0;
            DocPtr doc = Load(version, swapped, {{19, 0, NativeStringList(texts, 0x1A5, version, swapped)}}, &result);
            ASSERT_EQ(result, 1);
            const SortedStringList& list = doc->strings;
            ASSERT_EQ(list.count, 3);
            EXPECT_STREQ(list.strings[0], L"apple \xE9");
            EXPECT_STREQ(list.strings[1], L"pear");
            // Long texts are cut: 103 units, or 100 bytes of 8-bit text.
            EXPECT_EQ(wcslen(list.strings[2]), version >= 315 ? 103u : 100u);
            // Before version 310 only the low byte of the value survives, so 0x1A5 comes back as
            // 0xA5. Version 305 is in the loop for this case.
            EXPECT_EQ(list.byteValue, version >= 310 ? 0x1A5u : 0xA5u);
        }
    }
}

}  // namespace

namespace {

TEST_F(NativeLists, CommentsWithTheirSettingsBehindTheMarker) {
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        // The marker, three settings, then one comment with two cell anchors.
        NativeBytes r(swapped);
        // In order these are the marker, the display setting 1, the area width 2599, the fixed
        // colour as all ones, which reads back as -1, and the number of comments.
        r.U32(0xFFFFFFFF).U32(1).U32(2599).U32(0xFFFFFFFF).U32(1);
        // The first anchor is paragraph 1 at offset 2 and the second ends at offset 5. Time 1000,
        // author 1 and the cell count 2 close this run of values.
        r.U32(1).U32(2).U32(0).U32(1).U32(5).U32(0).U32(0).U32(1000).U32(1).U32(2);
        // The two cell anchors are the pairs 3, 4 and 5, 6, so the second has cell 5 and row 6.
        // The initials follow as 16-bit units.
        r.U32(3).U32(4).U32(5).U32(6).U16(L'A').U16(L'B').Raw(std::string(16, '\0'));
        int32_t result = 0;
        DocPtr doc = Load(316, swapped, {{40, 0, r.Bytes()}}, &result);
        ASSERT_EQ(result, 1);
        EXPECT_EQ(doc->commentDisplay, 1);
        EXPECT_EQ(doc->commentAreaWidth, 2599);
        EXPECT_EQ(doc->commentColourFixed, -1);
        ASSERT_EQ(doc->comments.count, 1);
        const Comment& c = doc->comments.items[0];
        EXPECT_EQ(c.start.paragraph, 1);
        EXPECT_EQ(c.start.offset, 2);
        EXPECT_EQ(c.end.offset, 5);
        EXPECT_EQ(c.time, 1000);
        EXPECT_EQ(c.author, 1);
        ASSERT_EQ(c.cellCount, 2);
        EXPECT_EQ(c.cells[1].cell, 5);
        EXPECT_EQ(c.cells[1].row, 6);
        EXPECT_EQ(c.initials[1], L'B');
        // Without the marker the settings stay; a comment cut short still reads.
        int32_t width = 0;
        {
            // The default width is taken from a new document rather than written as a number, so
            // the test still holds if the default changes. The inner scope lets that document go
            // before the next load.
            DocPtr fresh(NewDocument(nullptr, 0));
            width = fresh->commentAreaWidth;
        }
        // The first value is not the marker, so it counts as the number of comments. It promises
        // three, but only four more bytes follow, and the list must be sized by those bytes.
        doc = Load(316, swapped, {{40, 0, NativeBytes(swapped).U32(3).U32(7).Bytes()}}, &result);
        ASSERT_EQ(result, 1);
        EXPECT_EQ(doc->commentAreaWidth, width);
        EXPECT_LE(doc->comments.count, 1);  // room only for what the file can hold
    }
}

}  // namespace
