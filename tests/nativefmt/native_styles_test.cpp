// Style, tab-list, numbering and list-style records written by the test
// writer in every stored form and byte order, read back into the document.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/para_format.h"
#include "docmodel/format_records.h"
#include "docmodel/document.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "nativefmt/load_dispatch.h"
#include "nativefmt/native_reader.h"
#include "docmodel/document_heaps.h"
#include "tests/support/native_load_fixture.h"
#include "tests/support/native_writer.h"
#include "tests/support/test_paths.h"

namespace {

using NativeStyles = NativeLoadTest;

// Zeroes the whole struct first, so fields not set here and any padding are zero. The shortcut
// key, size percentage and difference mask are the same for each style made here, which lets the
// round-trip test compare them with plain constants. 0x12345678 has four different bytes, so a
// missed swap would show as 0x78563412.
CharacterStyle MakeCharStyle(const wchar_t* name, int16_t base, uint16_t flags, int16_t format) {
    CharacterStyle s;
    memset(&s, 0, sizeof s);
    wcsncpy(s.name, name, kStyleNameLength);
    s.baseStyle = base;
    s.shortcutKey = 0x0241;
    s.flags = flags;
    s.charFormat = format;
    s.sizePercent = 80;
    s.diffMask = 0x12345678;
    return s;
}

// Builds on a zeroed struct as MakeCharStyle does, but fixes the flags to kStyleFree and adds the
// style that follows. markDiffMask sets the highest and lowest bits: a swap left out would give
// 0x01000080, and a mask cut to 16 bits would lose the top bit.
ParagraphStyle MakeParaStyle(const wchar_t* name, int16_t base, int16_t next, int16_t format) {
    ParagraphStyle s;
    memset(&s, 0, sizeof s);
    wcsncpy(s.name, name, kStyleNameLength);
    s.baseStyle = base;
    s.nextStyle = next;
    s.shortcutKey = 0x0342;
    s.flags = kStyleFree;
    s.paraFormat = format;
    s.diffMask = 0x0F0F0F0F;
    s.markDiffMask = 0x80000001;
    return s;
}

// The versions lie on both sides of 315, where names go from one byte a character to two.
// Character and paragraph styles are loaded from one file, as blocks 3 and 5, so the test also
// shows that the two tables do not disturb each other.
TEST_F(NativeStyles, StylesOfEveryStoredFormReadBack) {
    for (int version : {200, 312, 313, 314, 315, 319}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            // The two styles differ in base, flags and format, so a reader that repeated the first
            // record or stepped by a wrong record size would fail on the second. The paragraph
            // names below add a letter outside ASCII, which must survive both widths of character.
            std::vector<CharacterStyle> chars = {MakeCharStyle(L"Emphasis", 0, 0, 3),
                                                 MakeCharStyle(L"Strong", 1, kStyleFree, 4)};
            std::vector<ParagraphStyle> paras = {MakeParaStyle(L"Heading 1", 0, 2, 5),
                                                 MakeParaStyle(L"Body \xE9t\xE9", 1, 1, 6)};
            int32_t result = 0;
            DocPtr doc = Load(version, swapped,
                              {{3, 2, NativeCharacterStyles(chars, version, swapped)},
                               {5, 2, NativeParagraphStyles(paras, version, swapped)}},
                              &result);
            // The result starts at 0, so 1 can only come from the load. This and the two counts
            // are ASSERTs because the loop below indexes both tables and must not run on a failed
            // load.
            ASSERT_EQ(result, 1);
            EXPECT_TRUE(LoadMessages().empty());
            ASSERT_EQ(doc->charStyles.count, 2);
            ASSERT_EQ(doc->paraStyles.count, 2);
            for (int i = 0; i < 2; ++i) {
                const CharacterStyle& c = doc->charStyles.items[i];
                EXPECT_STREQ(c.name, chars[size_t(i)].name);
                EXPECT_EQ(c.baseStyle, chars[size_t(i)].baseStyle);
                EXPECT_EQ(c.shortcutKey, 0x0241);
                EXPECT_EQ(c.flags, chars[size_t(i)].flags);
                EXPECT_EQ(c.charFormat, chars[size_t(i)].charFormat);
                EXPECT_EQ(c.sizePercent, 80);
                EXPECT_EQ(c.diffMask, 0x12345678u);
                const ParagraphStyle& p = doc->paraStyles.items[i];
                EXPECT_STREQ(p.name, paras[size_t(i)].name);
                EXPECT_EQ(p.baseStyle, paras[size_t(i)].baseStyle);
                EXPECT_EQ(p.nextStyle, paras[size_t(i)].nextStyle);
                EXPECT_EQ(p.shortcutKey, 0x0342);
                EXPECT_EQ(p.flags, kStyleFree);
                EXPECT_EQ(p.paraFormat, paras[size_t(i)].paraFormat);
                EXPECT_EQ(p.diffMask, 0x0F0F0F0Fu);
                EXPECT_EQ(p.markDiffMask, 0x80000001u);
            }
        }
    }
}

TEST_F(NativeStyles, NamesThatFillTheirFieldAreCutAndDistrustTheirIndices) {
    // 254 characters with no terminator: cut to 253, and the base and next
    // styles above 256 behind it are not believed; 256 itself stands.
    std::wstring longName(300, L'n');
    for (int version : {314, 315}) {
        SCOPED_TRACE(version);
        // The base of 300 is above the limit and must come back as 0, while the next style of 256
        // is exactly on it and must stay. The empty name leaves the field to be filled by hand
        // below.
        ParagraphStyle p = MakeParaStyle(L"", 300, 256, 1);
        std::string record = NativeParagraphStyles({p}, version, false);
        // The writer stops at the terminator; fill the whole name field.
        for (int k = 0; k < 254; ++k) {
            // The name field begins at byte 0 of the record. From 315 on a character is two bytes,
            // low byte first in this unswapped file, so only the even bytes are written and the
            // high bytes stay 0. The last character, k = 253, goes to byte 506, or to byte 253 in
            // the older form.
            if (version >= 315) record[size_t(2 * k)] = 'n';
            else record[size_t(k)] = 'n';
        }
        // 257 is the first value above the limit, so together with the 256 kept for the paragraph
        // style it pins the comparison as "greater than 256" and not "256 or more".
        CharacterStyle c = MakeCharStyle(L"", 257, 0, 1);
        std::string chars = NativeCharacterStyles({c}, version, false);
        for (int k = 0; k < 254; ++k) chars[size_t(version >= 315 ? 2 * k : k)] = 'n';
        int32_t result = 0;
        DocPtr doc = Load(version, false, {{5, 1, record}, {3, 1, chars}}, &result);
        ASSERT_EQ(result, 1);
        // 253 characters are left of the 254 stored, since the last place in the field is needed
        // for the terminator.
        EXPECT_EQ(std::wstring(doc->paraStyles.items[0].name), longName.substr(0, 253));
        EXPECT_EQ(doc->paraStyles.items[0].baseStyle, 0);
        EXPECT_EQ(doc->paraStyles.items[0].nextStyle, 256);
        EXPECT_EQ(doc->charStyles.items[0].baseStyle, 0);
        EXPECT_EQ(wcslen(doc->charStyles.items[0].name), 253u);
    }
}

TEST_F(NativeStyles, TabListsKeepFreeSlotsAndDropTheMergeMark) {
    // The first stop carries bit 0x04 and must lose just that bit, 0x05 becoming 0x01. The third
    // has the high bit set and a negative position, and neither may change.
    TabStop stops[3] = {{0x05, 1, 1200}, {0x02, 0, 2400}, {0x81, 3, -300}};
    // The lists only point at the local stops array, which therefore has to outlive the writer
    // call. A count of 0 is an empty list in use, while -1 marks a free slot. The distance 0x8000
    // is there to show that it passes through as an ordinary value.
    std::vector<TabList> lists = {{0, 720, nullptr}, {3, int16_t(0x8000), stops}, {-1, 100, nullptr}};
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        int32_t result = 0;
        DocPtr doc = Load(315, swapped, {{6, 3, NativeTabLists(lists, swapped)}}, &result);
        ASSERT_EQ(result, 1);
        ASSERT_EQ(doc->tabLists.count, 3);
        EXPECT_EQ(doc->tabLists.items[0].count, 0);
        EXPECT_EQ(doc->tabLists.items[0].defaultDistance, 720);
        const TabList& l = doc->tabLists.items[1];
        ASSERT_EQ(l.count, 3);
        // Both fields compared with 0x8000 in this test are signed and would read as -32768, so
        // they are cast to unsigned before the comparison.
        EXPECT_EQ(uint16_t(l.defaultDistance), 0x8000);
        EXPECT_EQ(l.stops[0].kind, 0x01);  // bit 0x04 cleared
        EXPECT_EQ(l.stops[0].leader, 1);
        EXPECT_EQ(l.stops[0].position, 1200);
        EXPECT_EQ(l.stops[2].kind, 0x81);
        EXPECT_EQ(l.stops[2].position, -300);
        // The free slot is written with a count of -1 but comes back as 0x8000, without stops. It
        // still takes up an entry, so the numbers of the lists around it do not move.
        EXPECT_EQ(uint16_t(doc->tabLists.items[2].count), 0x8000);  // a free slot
        EXPECT_EQ(doc->tabLists.items[2].stops, nullptr);
    }
}

// The memset matters more here than in the style helpers: the test compares whole definitions with
// memcmp, so padding and the characters behind the terminators of prefix and suffix must have
// known values.
NumberingDef MakeNumbering(uint16_t type, int16_t attributeSet) {
    NumberingDef d;
    memset(&d, 0, sizeof d);
    d.type = type;
    d.indent = 360;
    d.labelOffset = 40;
    d.attributeSet = attributeSet;
    d.character = 0xB7;
    d.start = 3;
    d.numberStyle = 4;
    wcscpy(d.prefix, L"(");
    wcscpy(d.suffix, L").");
    return d;
}

TEST_F(NativeStyles, NumberingDefinitionsOfEveryStoredForm) {
    for (int version : {302, 314, 315}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            // Files before 3.14 get the default bullet in place of entry 0.
            std::vector<NumberingDef> defs = {MakeNumbering(1, 0), MakeNumbering(kNumberingNumbered, 5),
                                              MakeNumbering(4, 6)};
            // The reserved field is given a value only where the stored form is expected to carry
            // it. In older versions it stays 0, because the comparison below covers that field
            // too.
            defs[1].reserved = version >= 315 ? 9 : 0;
            int32_t result = 0;
            DocPtr doc = Load(version, swapped, {{7, 3, NativeNumberingDefs(defs, version, swapped)}}, &result);
            ASSERT_EQ(result, 1);
            ASSERT_EQ(doc->numberingDefs.count, 3);
            // Starts at 1 because entry 0 is replaced on load in files before 3.14, so it would
            // not match what was written.
            for (int i = 1; i < 3; ++i) {
                const NumberingDef& d = doc->numberingDefs.items[i];
                EXPECT_EQ(memcmp(&d, &defs[size_t(i)], sizeof d), 0) << "definition " << i;
            }
        }
    }
    // 3.00 and 3.01 name a character format: a copy in the definition's
    // colour and (3.01 for every type, 3.00 but for bullet characters)
    // size, brought to whole points, interned in the document.
    for (int version : {300, 301}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            std::vector<NumberingDef> defs = {MakeNumbering(1, 0), MakeNumbering(kNumberingNumbered, 0),
                                              MakeNumbering(4, 0)};
            int32_t result = 0;
            // The last two arguments give the colour and size for the old form. The colour 5 is
            // expected back as the text colour of the character format made for the definition.
            DocPtr doc = Load(version, swapped, {{7, 3, NativeNumberingDefs(defs, version, swapped, 5, 60)}}, &result);
            ASSERT_EQ(result, 1);
            const NumberingDef& numbered = doc->numberingDefs.items[1];
            const NumberingDef& bullet = doc->numberingDefs.items[2];
            EXPECT_EQ(numbered.indent, 360);
            EXPECT_EQ(numbered.labelOffset, 40);
            EXPECT_EQ(numbered.character, 0xB7);
            // In a 3.00 file the start value and the suffix are not expected back: they read as 0
            // and empty although MakeNumbering set 3 and a closing bracket with a full stop.
            EXPECT_EQ(numbered.start, version == 301 ? 3 : 0);
            EXPECT_STREQ(numbered.suffix, version == 301 ? L")." : L"");
            // For these two versions attributeSet is an index into charFormats, not into
            // attributeSets. Both bounds are asserted before it is used as one.
            ASSERT_GE(numbered.attributeSet, 0);
            ASSERT_LT(numbered.attributeSet, doc->charFormats.count);
            const CharFormat& f = doc->charFormats.items[numbered.attributeSet];
            EXPECT_EQ(f.textColour, 5);
            // 180 units for 10.8 points make 16.67 units a point, so 11 points come to 183.3, held
            // as 183.
            EXPECT_EQ(f.westernSize, 183);  // 180 units, 10.8 pt, to 11 pt
            const CharFormat& g = doc->charFormats.items[bullet.attributeSet];
            EXPECT_EQ(g.textColour, 5);
            // A bullet character in a 3.00 file keeps the size of character format 0, though it
            // still takes the colour. From 3.01 on it gets the same 183 units as the numbered
            // definition.
            if (version == 300) EXPECT_EQ(g.westernSize, doc->charFormats.items[0].westernSize);
            else EXPECT_EQ(g.westernSize, 183);
        }
    }
}

// The name is copied with one character less than the field holds, so the zeroed last place
// remains as terminator. Level values depend on the level number, so levels stored in the wrong
// order or read twice would be noticed: level 3 has definition 4, indent 300 and flags 2.
ListStyle MakeListStyle(const wchar_t* name, uint32_t flags) {
    ListStyle s;
    memset(&s, 0, sizeof s);
    wcsncpy(s.name, name, kListStyleNameLength - 1);
    s.flags = flags;
    for (int l = 0; l < kListLevelCount; ++l) {
        s.levels[l].definition = int16_t(l + 1);
        s.levels[l].levelIndent = int16_t(100 * l);
        s.levels[l].flags = uint32_t(l & 2);
        // The length is 3, yet five characters are set. The test compares the whole struct, so the
        // letter at index 4 has to come back although it lies beyond the length and behind two
        // zeros.
        s.levels[l].patternLength = 3;
        s.levels[l].pattern[0] = wchar_t(l);  // the number of level l
        s.levels[l].pattern[1] = L'.';
        s.levels[l].pattern[2] = 0;
        s.levels[l].pattern[3] = wchar_t(0);  // level 0 again, not an end
        s.levels[l].pattern[4] = L'\xE9';
    }
    return s;
}

TEST_F(NativeStyles, ListStylesOfBothFormsAndTheEmptyRecord) {
    for (int version : {314, 315}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            std::vector<ListStyle> styles = {MakeListStyle(L"", 0), MakeListStyle(L"Outline \xE9", kListStyleOutline),
                                             MakeListStyle(L"Hidden", kListStyleHidden | kListStyleSingleLevel)};
            int32_t result = 0;
            // The block is announced with a count of 0 and still yields three styles: their number
            // comes from the record's own bytes, unlike the tables above, where the block gives
            // the count.
            DocPtr doc = Load(version, swapped, {{44, 0, NativeListStyles(styles, version, swapped)}}, &result);
            ASSERT_EQ(result, 1);
            ASSERT_EQ(doc->listStyles.count, 3);
            // Changed only after the styles have been written and loaded, so the file holds the
            // hidden flag and the expectation the free one. The single-level flag must survive the
            // exchange.
            styles[2].flags = kListStyleFree | kListStyleSingleLevel;  // hidden becomes free
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(memcmp(doc->listStyles.items[i], &styles[size_t(i)], sizeof(ListStyle)), 0) << "style " << i;
        }
    }
    // A record that holds nothing but a zero still gives the document one list style, all of it
    // zero, and not an empty table.
    int32_t result = 0;
    DocPtr doc = Load(315, false, {{44, 0, NativeBytes(false).U32(0).Bytes()}}, &result);
    ASSERT_EQ(result, 1);
    ASSERT_EQ(doc->listStyles.count, 1);
    ListStyle zero;
    memset(&zero, 0, sizeof zero);
    EXPECT_EQ(memcmp(doc->listStyles.items[0], &zero, sizeof zero), 0);
}

}  // namespace

namespace {

TEST_F(NativeStyles, FilesBefore314NameAttributeSetsOnceRead) {
    // Character format 1 is format 0 at another size; paragraph format 1
    // writes with format 0 and names format record 1 and numbering 1,
    // which (as files before 3.14 did) name character format 1.
    auto charFormat = [](uint16_t size) {
        std::string e(29, '\0');
        e[4] = char(size & 0xFF);
        e[5] = char(size >> 8);
        return e;
    };
    std::string paras(80, '\0');
    // Two paragraph formats of 40 bytes each, so 40 + 22 lies in the second one. The stored
    // offsets are 2 less than those in memory.
    paras[40 + 22] = 1;  // numbering definition, at 24 in memory
    paras[40 + 24] = 1;  // format record, at 26
    std::string records(24, '\0');
    records[12] = 1;
    // The format records are 12 bytes each, so byte 22 is offset 10 of record 1.
    records[22] = 1;  // the character format named
    // In a file of this version the 1 in the second definition means character format 1. After
    // loading, the same field must hold the number of an attribute set.
    std::vector<NumberingDef> defs = {MakeNumbering(1, 0), MakeNumbering(kNumberingNumbered, 1)};
    int32_t result = 0;
    DocPtr doc = Load(313, false,
                      {{1, 2, charFormat(200) + charFormat(240)},
                       {2, 2, paras},
                       {27, 2, records},
                       {7, 2, NativeNumberingDefs(defs, 313, false)}},
                      &result);
    ASSERT_EQ(result, 1);
    const ParaFormat& f = doc->paraFormats.items[1];
    ASSERT_GE(f.formatRecord, 0);
    ASSERT_LT(f.formatRecord, doc->formatRecords.count);
    int16_t set = doc->formatRecords.items[f.formatRecord].attributeSet;
    ASSERT_GE(set, 0);
    ASSERT_LT(set, doc->attributeSets.count);
    // The difference: the size alone.
    EXPECT_EQ(doc->attributeSets.items[set].fields[2], 240);
    // 0x8000 marks a field that does not differ from the base format, here the one just before the
    // size.
    EXPECT_EQ(uint16_t(doc->attributeSets.items[set].fields[1]), 0x8000);
    ASSERT_LT(f.numberingDef, doc->numberingDefs.count);
    // The numbering definition and the format record both named character format 1, so both must
    // end up with the same attribute set.
    EXPECT_EQ(doc->numberingDefs.items[f.numberingDef].attributeSet, set);
    EXPECT_EQ(doc->numberingDefs.items[f.numberingDef].indent, 360);
    // Entry 0 of both tables is the default one.
    FormatRecord first;
    // The file did supply an entry 0 for both tables, a zeroed record and a definition with an
    // indent of 360. Neither may survive: each is compared with the default built for this
    // document.
    MakeDefaultFormatRecord(doc.get(), &first);
    EXPECT_EQ(memcmp(&doc->formatRecords.items[0], &first, sizeof first), 0);
    NumberingDef bullet;
    InitDefaultNumberingDef(doc.get(), &bullet);
    EXPECT_EQ(memcmp(&doc->numberingDefs.items[0], &bullet, sizeof bullet), 0);
}

}  // namespace
