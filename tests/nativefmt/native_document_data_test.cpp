// Page formats, hyperlinks, named objects, the printer name, the data
// source, fax recipients, the page background and the stored settings
// values, written by the test writer in every stored form and byte order
// and read back into the document.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/hyperlink.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "nativefmt/load_dispatch.h"
#include "nativefmt/native_reader.h"
#include "docmodel/document_heaps.h"
#include "tests/support/native_load_fixture.h"
#include "tests/support/native_writer.h"
#include "tests/support/test_paths.h"
#include "docstruct/document_data_source.h"
#include "docmodel/page_formats.h"
#include "docstruct/hyperlink_table.h"

namespace {

using NativeDocumentData = NativeLoadTest;

// Builds a page format whose numbers depend on the seed, so that two formats in one table differ
// and a mixed-up entry or field shows in the comparison. With seed 1 the column count is 2, the
// spacing 301 and the width 9001; with seed 2 they are 3, 302 and 9002. The memset comes first so
// that bytes no line below sets are zero.
PageFormat MakePageFormat(uint16_t seed) {
    PageFormat f;
    memset(&f, 0, sizeof f);
    // Bit 0x10 follows the seed. The seeds 1 and 2 used by the test leave it clear, so both
    // formats start with flags 0x0001.
    f.flags = uint16_t(0x0001 | (seed & 0x10));
    f.columnCount = uint16_t(1 + seed % 3);
    f.columnSpacing = uint16_t(300 + seed);
    f.widthValue = uint16_t(9000 + seed);
    f.separator = BorderLine{1, 0, int16_t(seed), 2, 3, 12};
    f.number = uint16_t(seed);
    f.value20 = 150;
    f.value22 = 2;
    for (int k = 0; k < kPageColumnsMax; ++k) {
        // Each column gets its own value, so a reader that starts one column off fails. Column 2
        // with seed 1 has width 2001 and gap 201.
        f.columnWidths[k] = uint16_t(1000 * k + seed);
        f.columnGaps[k] = uint16_t(100 * k + seed);
    }
    f.value88 = 88;
    f.value90 = 0x9090;
    f.value92 = 3;
    return f;
}

TEST_F(NativeDocumentData, PageFormatsInEveryFormAndByteOrder) {
    for (int version : {250, 305, 312, 315}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            std::vector<PageFormat> formats = {MakePageFormat(1), MakePageFormat(2)};
            // Only the second format gets the width 0x7FFF. The first keeps 9001 and so shows that
            // the unset flag isn't raised for an ordinary width.
            formats[1].widthValue = 0x7FFF;
            formats[1].separator.zero = 0;
            if (version < 300) formats[0].separator.colour = formats[1].separator.colour = 5;
            int32_t result = 0;
            // A record is given as its type, its count and its bytes. The count of 2 must agree
            // with the number of formats written, since it becomes the count of the table.
            DocPtr doc = Load(version, swapped, {{12, 2, NativePageFormats(formats, version, swapped)}}, &result);
            ASSERT_EQ(result, 1);
            ASSERT_EQ(doc->pageFormats.count, 2);
            for (int i = 0; i < 2; ++i) {
                // The expectation is a copy, because the steps below change it to what the version
                // can give back while the written input stays as it is.
                PageFormat want = formats[size_t(i)];
                const PageFormat& got = doc->pageFormats.items[i];
                // 2.50 and 3.05 take this branch. 3.12 and 3.15 store the whole format, so their
                // expectation stays as written.
                if (version < 310) {
                    // What the older forms don't store takes the defaults.
                    memset(want.columnWidths, 0, sizeof want.columnWidths);
                    memset(want.columnGaps, 0, sizeof want.columnGaps);
                    want.value88 = want.value90 = 0;
                    want.value20 = 142;
                    want.value22 = want.value92 = 1;
                    // The bit is added to the stored flags and doesn't replace them: 0x0001 has to
                    // survive beside it.
                    want.flags |= kPageColumnsEven;
                }
                // This applies to old and new forms alike, so it stands outside the version branch
                // and after the flags have been adjusted there.
                if (want.widthValue == 0x7FFF) want.flags |= kPageWidthUnset;
                EXPECT_EQ(got.flags, want.flags);
                EXPECT_EQ(got.columnCount, want.columnCount);
                EXPECT_EQ(got.columnSpacing, want.columnSpacing);
                EXPECT_EQ(got.widthValue, want.widthValue);
                // Comparing the bytes of the whole line covers each of its fields at once, so a
                // single field left in the wrong byte order fails here.
                EXPECT_EQ(memcmp(&got.separator, &want.separator, sizeof got.separator), 0);
                EXPECT_EQ(got.number, want.number);
                EXPECT_EQ(got.value20, want.value20);
                EXPECT_EQ(got.value22, want.value22);
                EXPECT_EQ(memcmp(got.columnWidths, want.columnWidths, sizeof got.columnWidths), 0);
                EXPECT_EQ(memcmp(got.columnGaps, want.columnGaps, sizeof got.columnGaps), 0);
                EXPECT_EQ(got.value88, want.value88);
                EXPECT_EQ(got.value90, want.value90);
                EXPECT_EQ(got.value92, want.value92);
            }
        }
    }
    // A column count beyond sixteen is held at sixteen; none becomes one.
    std::vector<PageFormat> odd = {MakePageFormat(1), MakePageFormat(2)};
    // Both bad counts go into one table: 40 has to come down to the limit and 0 has to go up to 1,
    // without the load failing.
    odd[0].columnCount = 40;
    odd[1].columnCount = 0;
    int32_t result = 0;
    DocPtr doc = Load(315, false, {{12, 2, NativePageFormats(odd, 315, false)}}, &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(doc->pageFormats.items[0].columnCount, kPageColumnsMax);
    EXPECT_EQ(doc->pageFormats.items[1].columnCount, 1);
}

// Builds a table entry as the loader should produce it. The braces zero the entry first, so the
// part of each text field behind its text is zero and the test can compare entries byte by byte.
// SetLinkField is given the capacity of the field along with the text.
HyperlinkTableEntry MakeLink(uint16_t kind, uint16_t value, const wchar_t* address, const wchar_t* location,
                             const wchar_t* name) {
    HyperlinkTableEntry e{};
    e.kind = kind;
    e.value = value;
    SetLinkField(e.address, kLinkAddressUnits, address);
    SetLinkField(e.location, kLinkLocationUnits, location);
    SetLinkField(e.name, kLinkNameUnits, name);
    return e;
}

TEST_F(NativeDocumentData, StoredDataInEveryFormAndByteOrder) {
    const std::wstring longPath(300, L'p');
    for (int version : {305, 314, 315, 318}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            // The three links are an empty one, a web address, and a file path with the value
            // 0xFFFF and no name. Their order matters below, where entry 0 is checked apart and
            // entry 1 is turned into a web link.
            std::vector<HyperlinkTableEntry> links = {MakeLink(0, 0, L"", L"", L""),
                                                      MakeLink(5, 7, L"http://example.org/a", L"top", L"Example"),
                                                      MakeLink(5, 0xFFFF, L"C:\\docs\\b.qld", L"mark", L"")};
            NamedObjectEntry named[2] = {};
            // The two entries carry values that show sign and byte order mistakes: a negative
            // value, a kind with its top bit set, and 0x12345678, whose four bytes all differ.
            named[0].flags = 0x20003;
            named[0].kind = 0x00070000;
            named[0].value = -5;
            named[1].flags = 4;
            named[1].kind = 0xFFFF0000u;
            named[1].value = 0x12345678;
            std::wstring source = L"C:\\merge\\addresses.dbf";
            std::string sourceBytes = NativeDataSource(-3, 9, source, version, swapped);
            std::string printer = NativeText(L"Laser on LPT1:", version, swapped);
            // The length is given because the third byte is zero. Without it the string would end
            // there, after two bytes.
            const std::string picture("\x01\x02\x00\xFF", 4);
            int16_t colours[5] = {1, 2, 3, 4, 5};
            // The middle number of a record depends on its type. For record 15 it is the length of
            // the printer name, 14 characters; for record 9 it is the length in bytes, which
            // changes with the version's text form and so is taken from the built string.
            std::vector<NativeRecord> records = {
                {34, 3, NativeHyperlinks(links, version, swapped)},
                {43, 2, NativeNamedObjects({named[0], named[1]}, swapped)},
                {15, 14, printer},
                {9, uint16_t(sourceBytes.size()), sourceBytes},
                {32, 0, NativeFaxRecipients(0x8001, {L"Ilse Brandt", L"+49 30 1234", L"", L"555"}, version, swapped)},
                {37, 0, NativePageBackground({L"paper.bmp", L"", L"C:\\pics\\paper.bmp"}, picture, version, swapped)},
                {33, 0, NativeDocumentSettings(300, colours, 1000, swapped, L"Reserved by IB", version)},
                {41, 0, NativeDocumentFlags(0x3F, 0x00020003, 0, 0, swapped)},
                {48, 16, NativeMergeSettings(0x8003, 0xBEEF, {L"", L"Name"}, version, swapped)},
            };
            int32_t result = 0;
            DocPtr doc = Load(version, swapped, records, &result);
            ASSERT_EQ(result, 1);
            EXPECT_TRUE(LoadMessages().empty());
            ASSERT_EQ(doc->hyperlinks.count, 3);
            // For the empty link just the start of the address is checked; the comparison of whole
            // entries begins with entry 1.
            EXPECT_EQ(doc->hyperlinks.items[0].address[0], 0);
            for (int i = 1; i < 3; ++i) {
                const HyperlinkTableEntry& got = doc->hyperlinks.items[i];
                EXPECT_EQ(0, memcmp(&got, &links[size_t(i)], sizeof got)) << i;
            }
            // HyperlinkFromEntry fills a link object from the stored entry, and DestroyHyperlink
            // has to follow once its texts have been checked.
            Hyperlink link;
            HyperlinkFromEntry(doc->hyperlinks.items[1], &link);
            EXPECT_EQ(link.kind, kLinkWeb);
            EXPECT_STREQ(link.target.GetText(), L"http://example.org/a");
            EXPECT_STREQ(link.secondText.GetText(), L"top");
            DestroyHyperlink(link);

            ASSERT_EQ(doc->namedCount, 2);
            for (int i = 0; i < 2; ++i) {
                // No object in this document names a slot, so the entries are restored with their
                // values while their object pointers stay null.
                EXPECT_EQ(doc->namedObjects[i].object, nullptr);
                EXPECT_EQ(doc->namedObjects[i].flags, named[i].flags);
                EXPECT_EQ(doc->namedObjects[i].kind, named[i].kind);
                EXPECT_EQ(doc->namedObjects[i].value, named[i].value);
            }
            EXPECT_STREQ(doc->printerName, L"Laser on LPT1:");
            const DocumentMergeData* merge = FindDocumentMergeData(doc.get());
            ASSERT_NE(merge, nullptr);
            // The record was written with -3 and the document holds 3, so the sign doesn't reach
            // the type.
            EXPECT_EQ(merge->dataSourceType, 3);
            EXPECT_EQ(merge->dataSourcePath, source);
            EXPECT_EQ(merge->dataFields, nullptr);  // named, not read
            // The 9 is the second number given to the data source record. It is kept in the
            // document itself, not in the merge data.
            EXPECT_EQ(doc->mergeValue, 9);
            // Four texts make two recipients, two texts each: indexes 0 and 1 belong to the first,
            // 2 and 3 to the second. An empty text keeps its place with length 0 and a null
            // pointer, so the last number is still found at index 3.
            ASSERT_EQ(doc->fax.count, 2);
            EXPECT_EQ(doc->fax.flags, 0x8001);
            ASSERT_NE(doc->fax.texts[1], nullptr);
            // The string is built from pointer and length, so the check doesn't depend on a
            // closing zero in the stored text.
            EXPECT_EQ(std::wstring(doc->fax.texts[1], doc->fax.lengths[1]), L"+49 30 1234");
            EXPECT_EQ(doc->fax.lengths[2], 0);
            EXPECT_EQ(doc->fax.texts[2], nullptr);
            EXPECT_EQ(std::wstring(doc->fax.texts[3], doc->fax.lengths[3]), L"555");
            EXPECT_STREQ(doc->background.names[0], L"paper.bmp");
            EXPECT_STREQ(doc->background.names[1], L"");
            EXPECT_STREQ(doc->background.names[2], L"C:\\pics\\paper.bmp");
            ASSERT_EQ(doc->background.dataLength, 4u);
            EXPECT_EQ(memcmp(doc->background.data, picture.data(), 4), 0);
            // The settings name program 300 here. LongTextsAreCutToTheirFields does the same for
            // program 291, and both must end with readable text.
            EXPECT_STREQ(doc->reservationText, L"Reserved by IB");
            // The document's flag word isn't a copy of the stored one: 0x3F was written and
            // 0x01040060 is expected.
            EXPECT_EQ(doc->documentFlags, 0x20u | 0x40u | 0x40000u | 0x1000000u);
            // Files before 3.11 leave the page counts to layout.
            const int32_t pages = version < 311 ? -1 : 0x00020003;
            EXPECT_EQ(doc->storedPageCounts[0], pages);
            // One stored number, 0x00020003, is expected in both counts. Of the versions in this
            // loop 3.05 is the one that gives -1.
            EXPECT_EQ(doc->storedPageCounts[1], pages);
            // 0xBEEF has its top bit set, so this also shows that the value isn't read as a
            // negative number.
            EXPECT_EQ(doc->mergeSettingValue, 0xBEEF);
        }
    }
}

TEST_F(NativeDocumentData, LongTextsAreCutToTheirFields) {
    // 300 characters are more than the 260 that the path fields keep, so both the data source and
    // the first background name have to be cut.
    std::wstring longPath(300, L'p');
    std::string sourceBytes = NativeDataSource(2, 0, longPath, 315, false);
    std::string printer = NativeText(std::wstring(150, L'q'), 315, false);
    // The reservation text of program 291 is stored as it stands.
    int16_t colours[5] = {};
    std::vector<NativeRecord> records = {
        {9, uint16_t(sourceBytes.size()), sourceBytes},
        {15, 150, printer},
        {37, 0, NativePageBackground({longPath, L"b"}, "", 315, false)},
        {33, 0, NativeDocumentSettings(291, colours, 0, false, L"plain", 315)},
        {36, 0, NativeBytes(false).U32(4).Bytes()},
    };
    int32_t result = 0;
    DocPtr doc = Load(315, false, records, &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(std::wstring(FindDocumentMergeData(doc.get())->dataSourcePath), longPath.substr(0, 260));
    // 150 characters were stored and 140 are kept.
    EXPECT_EQ(std::wstring(doc->printerName), std::wstring(140, L'q'));
    EXPECT_EQ(std::wstring(doc->background.names[0]), longPath.substr(0, 260));
    EXPECT_STREQ(doc->background.names[1], L"b");  // read from where the long name ends
    // The background was written with an empty picture, which leaves a null pointer and not a
    // block of length 0.
    EXPECT_EQ(doc->background.data, nullptr);
    EXPECT_STREQ(doc->reservationText, L"plain");
    EXPECT_EQ(doc->mergeValue, 4);  // record 36 comes after the data source
}

TEST_F(NativeDocumentData, ObjectsEnterTheirNamedEntriesBySlot) {
    NamedObjectEntry entries[2] = {};
    // Slot 1 gets a kind of its own, so the last check can show that entering the object leaves
    // the rest of the entry alone.
    entries[1].kind = 0x00050000;
    FrameObject frame;
    memset(static_cast<void*>(&frame), 0, sizeof frame);
    frame.type = kObjectFrame;
    frame.flags = kObjectInText;  // objects in text enter the list by their slot
    // This paragraph is the text inside the frame. It is written as a body text of its own and
    // handed to the object record as its story.
    NativeParagraph inner;
    inner.text = {L'i'};
    NativeObjectParts parts;
    parts.story = NativeBodyText({inner}, 315, false, false, false, 0);
    // Slots count from 0, so 1 names the second entry and the first has to stay empty.
    parts.slot = 1;
    NativeParagraph p;
    p.flags = 0x0002;
    // The letter is followed by five units with a 2 at each end, which mark the place of the frame
    // in the text. The frame's record itself goes into the objects of the paragraph.
    p.text = {L'a', 2, 0, 0, 0, 2};
    p.objects = {NativeObjectRecord(&frame, 315, false, parts)};
    int32_t result = 0;
    // The named entries are listed ahead of the body, so the table is there when the frame in the
    // text asks for its slot.
    DocPtr doc = Load(315, false,
                      {{43, 2, NativeNamedObjects({entries[0], entries[1]}, false)},
                       {4, 0, NativeBodyText({p}, 315, false, false, false, 0)}},
                      &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(doc->namedObjects[0].object, nullptr);
    ASSERT_NE(doc->namedObjects[1].object, nullptr);
    EXPECT_EQ(static_cast<InlineObject*>(doc->namedObjects[1].object)->type, kObjectFrame);
    EXPECT_EQ(doc->namedObjects[1].kind, 0x00050000u);
}

}  // namespace
