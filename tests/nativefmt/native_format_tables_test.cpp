// Format tables in their current and older stored forms.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/border_format.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "nativefmt/load_dispatch.h"
#include "nativefmt/native_format_tables.h"
#include "nativefmt/native_reader.h"
#include "view/document_life.h"
#include "docmodel/format_records.h"
#include "tests/support/native_writer.h"
#include "tests/support/owned_document.h"
#include "tests/support/test_paths.h"

namespace {


// Receives the loader's messages and ignores them. The fixture sets it before each test and takes
// it away afterwards.
void Quiet(uint32_t, const wchar_t*) {}

// Writes small files holding just the tables under test and loads them through the normal entry
// point, so the stored forms are checked along the same way a real document takes.
class NativeTables : public ::testing::Test {
protected:
    void SetUp() override { SetLoadMessageHook(Quiet); }
    void TearDown() override { SetLoadMessageHook(nullptr); }

    // Writes the records as a file of the given version and byte order, loads it into a new
    // document and returns the loader's result. The caller's document is replaced each time, so a
    // reference into its tables must not be used after the next call.
    int32_t Load(int version, bool swapped, std::vector<NativeRecord> records, DocPtr* doc) {
        NativeFileSpec recipe;
        // The version is one number with two digits for the minor part: 250 becomes 2 and 50, and
        // 317 becomes 3 and 17.
        recipe.major = uint16_t(version / 100);
        recipe.minor = uint16_t(version % 100);
        recipe.swapped = swapped;
        // Record 17 is put in front of the caller's records, so each file starts with it and the
        // tests list just their own tables.
        records.insert(records.begin(), NativeRecord{17, 2, NativeBytes(swapped).U16(0).Bytes()});
        recipe.records = records;
        std::string bytes = BuildNativeFile(recipe);
        std::wstring path = scratch.File(L"tables.qld");
        // The same file name serves every load of a test. CREATE_ALWAYS empties the earlier file,
        // so a shorter one doesn't keep the tail of a longer one.
        HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
        CloseHandle(f);
        doc->reset(NewDocument(nullptr, 0));
        wchar_t buffer[261];
        wcscpy(buffer, path.c_str());
        return LoadDocumentByType(doc->get(), buffer, 0, 1);
    }

    ScratchFolder scratch;
};

// Makes a string from byte values. Zeros are kept, which a plain literal would take as its end,
// and values above 127 such as 200 need no escapes.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += char(v);
    return s;
}

TEST_F(NativeTables, CharacterFormatsOfEveryStoredForm) {
    // Style 1, font 2, size 200, colour 3 in every form; flag word 0x0087
    // (weight 7, italic) where the form has one.
    struct Case {
        int version;
        std::string entry;
        uint16_t language;
    };
    const Case cases[] = {
        {199, Bytes({1, 0, 2, 0, 200, 0, 0x87, 0, 0, 0, 3, 60, 70, 0xFF, 0, 9}), 0},
        {300, Bytes({1, 0, 2, 0, 200, 0, 3, 0, 0x87, 0, 0, 0, 50, 50, 0, 0, 9}), 0},
        {305, Bytes({1, 0, 2, 0, 200, 0, 3, 0, 0, 0, 0, 0, 0x87, 0, 0, 0, 50, 50, 0, 0, 9}), 0},
        {308, Bytes({1, 0, 2, 0, 200, 0, 3, 0, 0, 0, 0, 0, 0x87, 0, 0, 0, 0, 50, 50, 0, 9, 0, 9}), 0x0409},
        {309, Bytes({1, 0, 2, 0, 200, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0x87, 0, 0, 0, 0, 50, 50, 0, 9, 0, 9}), 0x0409},
        {314, Bytes({1, 0, 2, 0, 200, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x87, 0, 0, 0, 0, 50, 50, 0, 2, 0, 9}),
         0x0407},
        {315, Bytes({1, 0, 2, 0, 200, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x87, 0, 0, 0, 0, 50, 50, 0, 2, 0, 9, 0}),
         0x0407},
    };
    for (const Case& c : cases) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.version << (swapped ? " swapped" : ""));
            std::string entry = c.entry;
            // The swap covers the first five words, bytes 0 to 9. What follows them in the entry
            // is the same in both byte orders.
            if (swapped)
                for (int w = 0; w < 5; ++w) std::swap(entry[size_t(2 * w)], entry[size_t(2 * w + 1)]);
            DocPtr doc;
            ASSERT_EQ(Load(c.version, swapped, {{1, 1, entry}}, &doc), 1);
            ASSERT_EQ(doc->charFormats.count, 1);
            const CharFormat& f = doc->charFormats.items[0];
            EXPECT_EQ(f.charStyle, 1);
            EXPECT_EQ(f.westernFont, 2);
            EXPECT_EQ(f.westernSize, 200);
            // The entry has one font and one size. The fields for the other scripts are expected
            // to repeat them, here font 2 and size 200.
            EXPECT_EQ(f.asianFont, 2);
            EXPECT_EQ(f.complexSize, 200);
            EXPECT_EQ(f.textColour, 3);
            EXPECT_EQ(f.attrFlags, 0x87);
            EXPECT_EQ(f.extraFlags, 0x0F);  // bold and italic for the other scripts
            // The forms up to 3.05 give no language. In the later ones a stored 9 becomes 0x0409
            // and a stored 2 becomes 0x0407.
            EXPECT_EQ(uint16_t(f.westernLanguage), c.language);
            EXPECT_EQ(uint16_t(f.asianLanguage), 0x0400);
            EXPECT_EQ(f.fontCacheSlot, 9);
            if (c.version < 200) {
                // The oldest form stores these two bytes 50 higher: 60 reads as 10 and the 70
                // after it as 20.
                EXPECT_EQ(f.attrByteB, 10);
                EXPECT_EQ(f.attrByteC, 20);
                EXPECT_EQ(f.raisedSize, 80);
            }
        }
    }
    // The current form is the record's own image; byte 44 is not kept.
    std::string image(48, '\0');
    // Byte i holds i + 1, so an expected value tells where its field lies. 0x0201 comes from bytes
    // 0 and 1, 0x201F from bytes 30 and 31, and 46 from byte 45. A field that moves changes its
    // value and fails.
    for (int i = 0; i < 48; ++i) image[size_t(i)] = char(i + 1);
    DocPtr doc;
    ASSERT_EQ(Load(317, false, {{1, 1, image}}, &doc), 1);
    const CharFormat& f = doc->charFormats.items[0];
    EXPECT_EQ(uint16_t(f.charStyle), 0x0201);
    EXPECT_EQ(uint16_t(f.formatRevision), 0x201F);
    EXPECT_EQ(f.extraMask, 0x2827);
    EXPECT_EQ(f.raisedSize, 44);
    EXPECT_EQ(f.attrByteE, 0);
    EXPECT_EQ(f.baselineShift, 46);
    EXPECT_EQ(f.reserved, 48);
}

TEST_F(NativeTables, ParagraphFormatsOfEveryStoredForm) {
    // Flags 0x0041, outline level 2, left indent 300, line spacing 0
    // (which reads as 100 percent), character format 4, revision 9 where
    // the form has one.
    for (int version : {199, 200, 311, 312, 313, 315, 316, 319}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            // The entry's length is asked from the loader's own function, so the test follows the
            // size that the reader expects for each version.
            int32_t size = ParaFormatStoredSize(version);
            std::string e(size_t(size), '\0');
            // The run of words starts at byte 6 from 3.16 on and at byte 4 before that.
            int wordsAt = version >= 316 ? 6 : 4;
            e[0] = 0x41;
            // The outline level has three places: byte 4 from 3.16, byte 2 before 2.00 and byte 3
            // between them.
            if (version >= 316) e[4] = 2;
            else e[size_t(version < 200 ? 2 : 3)] = 2;
            // Writes a word at its place in the current form, moved to where the version has it.
            // Field 20 lands at 4 + 20 - 6 = 18 in the older forms and at 20 from 3.16 on. The
            // bytes are put in the file's order, so 300 is 2C 01 or, swapped, 01 2C.
            auto word = [&](int field, uint16_t v) {  // field offset in the current form
                size_t at = size_t(wordsAt + field - 6);
                e[at] = char(swapped ? v >> 8 : v & 0xFF);
                e[at + 1] = char(swapped ? v & 0xFF : v >> 8);
            };
            word(6, 300);
            word(20, 4);
            if (size == 40) e[size_t(wordsAt + 38 - 6)] = 9;  // past the swapped words: as stored
            DocPtr doc;
            ASSERT_EQ(Load(version, swapped, {{2, 1, e}}, &doc), 1);
            const ParaFormat& f = doc->paraFormats.items[0];
            EXPECT_EQ(f.flags, 0x41);
            EXPECT_EQ(f.outlineLevel, 2);
            EXPECT_EQ(f.leftIndent, 300);
            EXPECT_EQ(f.lineSpacing, 100);
            EXPECT_EQ(f.markFormat, 4);
            // A form shorter than 40 bytes has no room for the revision, which then has to read as
            // 0.
            EXPECT_EQ(f.formatRevision, size == 40 ? 9 : 0);
        }
    }
}

TEST_F(NativeTables, FontNamesAndScriptWords) {
    std::string wide(64, '\0');
    const wchar_t* name = L"Arial CE";
    for (int i = 0; name[i]; ++i) wide[size_t(2 * i)] = char(name[i]);
    // The wide form stores the character set in the entry, at byte 62, so the name keeps its "CE".
    // The narrow form has just the name to go by, and there the word is taken off and turned into
    // 238.
    wide[62] = char(238);
    std::string narrow;
    for (const char* n : {"Arial CE", "Times New Roman", "Courier New Greek"}) {
        std::string e(32, '\0');
        memcpy(&e[0], n, strlen(n));
        narrow += e;
    }
    DocPtr doc;
    ASSERT_EQ(Load(315, false, {{0, 1, wide}}, &doc), 1);
    EXPECT_STREQ(doc->fonts.items[0].name, L"Arial CE");
    EXPECT_EQ(doc->fonts.items[0].charset, 238);
    ASSERT_EQ(Load(314, false, {{0, 3, narrow}}, &doc), 1);
    ASSERT_EQ(doc->fonts.count, 3);
    EXPECT_STREQ(doc->fonts.items[0].name, L"Arial");
    EXPECT_EQ(doc->fonts.items[0].charset, 238);
    // A space alone doesn't make a script word: "New" isn't one, so the whole name stays and the
    // character set is 0.
    EXPECT_STREQ(doc->fonts.items[1].name, L"Times New Roman");
    EXPECT_EQ(doc->fonts.items[1].charset, 0);
    EXPECT_STREQ(doc->fonts.items[2].name, L"Courier New Greek");  // the word after the first space decides
}

TEST_F(NativeTables, AttributeSetsAndFormatRecords) {
    std::string current(44, '\0');
    current[0] = 5;
    current[26] = 0x07;
    // -20 is stored in one byte, as 0xEC. Read as unsigned it would come back as 236.
    current[39] = char(-20);
    current[42] = 1;
    // The older form of an attribute set is 24 bytes long, against 44 for the current one. It goes
    // into the 3.16 file further down.
    std::string old(24, '\0');
    old[2] = 4;
    old[12] = 0x80;  // italic
    old[20] = char(0xFF);
    // Six words with the low byte first: the flags 0x41, the four values 1 to 4, and the attribute
    // set 7.
    std::string records = Bytes({0x41, 0, 1, 0, 2, 0, 3, 0, 4, 0, 7, 0});
    DocPtr doc;
    ASSERT_EQ(Load(317, false, {{46, 1, current}, {27, 1, records}}, &doc), 1);
    EXPECT_EQ(doc->attributeSets.items[0].fields[0], 5);
    EXPECT_EQ(doc->attributeSets.items[0].attrFlags, 7);
    EXPECT_EQ(doc->attributeSets.items[0].baselineShift, -20);
    EXPECT_EQ(doc->attributeSets.items[0].slotFlags, kAttrSetFree);
    ASSERT_EQ(doc->formatRecords.count, 1);
    EXPECT_EQ(doc->formatRecords.items[0].flags, 0x41);
    EXPECT_EQ(doc->formatRecords.items[0].values[3], 4);
    EXPECT_EQ(doc->formatRecords.items[0].attributeSet, 7);
    // This load replaces the document, so the sets and format records checked above are gone from
    // here on.
    ASSERT_EQ(Load(316, false, {{46, 1, old}}, &doc), 1);
    const CharAttributeSet& s = doc->attributeSets.items[0];
    EXPECT_EQ(s.fields[1], 4);
    EXPECT_EQ(uint16_t(s.fields[6]), 0x8000);  // language 255: not set
    EXPECT_EQ(uint16_t(s.fields[12]), 0x8000);
    // 0x0A holds the italic bits for the other scripts. The entry sets italic without bold, so the
    // bold bits of 0x0F stay clear.
    EXPECT_EQ(s.extraFlags, 0x0A);
    // Without its own record the document gets the default format record.
    EXPECT_GE(doc->formatRecords.count, 1);

    // A count that the file can't hold is refused before any memory.
    EXPECT_EQ(Load(317, false, {{1, 0xFFFF, current}}, &doc), 0);
    // The same holds for the font table. The file has 44 bytes of data for 65535 entries, and the
    // load has to fail as a whole with 0, not return a shorter table.
    EXPECT_EQ(Load(317, false, {{0, 0xFFFF, current}}, &doc), 0);
}

}  // namespace

namespace {

TEST_F(NativeTables, BorderAndObjectFormatsOfEveryStoredForm) {
    // Current form: a double top line (widths 10 and 30), distances, a
    // tint shading and the free flag.
    auto current = [](bool swapped) {
        std::string e(70, '\0');
        // Writes a 16-bit value with its low byte first, or the high byte first when swap is set.
        // The flag is a parameter of its own because the colours keep one order in both kinds of
        // file.
        auto put = [&](size_t at, uint16_t v, bool swap) {
            e[at] = char(swap ? v >> 8 : v & 0xFF);
            e[at + 1] = char(swap ? v & 0xFF : v >> 8);
        };
        e[10] = 2;                 // top line of the set: double
        put(12, 10, swapped);      // width
        put(14, 5, swapped);       // gap
        put(16, 30, swapped);      // second width
        put(18, 4, false);         // colour, never swapped
        // The four distances are 100 to 103 at bytes 52 to 58, so the 103 checked below shows that
        // the last one was read from its own place.
        for (int k = 0; k < 4; ++k) put(size_t(52 + 2 * k), uint16_t(100 + k), swapped);
        e[61] = 1;  // pattern: tint
        e[62] = 25;
        put(64, 3, false);
        put(66, 5, false);
        // Two bits are set, 0x80 for the free flag and 0x01 beside it. The load as 3.09 below can
        // then show that the second one is dropped.
        e[69] = char(0x81);
        return e;
    };
    // Both versions lie past the older rules tested further down, so the entry must come back as
    // it was written.
    for (int version : {313, 317}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            DocPtr doc;
            ASSERT_EQ(Load(version, swapped, {{8, 1, current(swapped)}}, &doc), 1);
            const BorderFormat& f = doc->borderFormats.items[0];
            EXPECT_EQ(f.borders.top.type, 2);
            EXPECT_EQ(f.borders.top.width, 10);
            EXPECT_EQ(f.borders.top.secondWidth, 30);
            EXPECT_EQ(f.borders.top.colour, 4);
            EXPECT_EQ(f.distances[3], 103);
            EXPECT_EQ(f.shading.pattern, 1);
            EXPECT_EQ(f.shading.colour2, 5);
            EXPECT_EQ(f.flags, 0x81);
        }
    }
    // Before 3.11 double lines have their widths the other way round,
    // before 3.10 only the free flag stays, before 3.13 a tint's second
    // colour is 7.
    DocPtr doc;
    ASSERT_EQ(Load(309, false, {{8, 1, current(false)}}, &doc), 1);
    // The entry still has 10 first and 30 second. Read as 3.09 the two change places, so the top
    // line gets 30.
    EXPECT_EQ(doc->borderFormats.items[0].borders.top.width, 30);
    EXPECT_EQ(doc->borderFormats.items[0].flags, 0x80);
    // The stored second colour is 5, and the fixed 7 takes its place.
    EXPECT_EQ(doc->borderFormats.items[0].shading.colour2, 7);

    // 2.00 to 2.99: old 8-byte lines, a three-byte shading.
    std::string old(56, '\0');
    old[8] = 1;      // set's top line: single
    old[9] = 6;      // its colour
    old[10] = 20;    // width
    old[42] = 50;    // first distance
    old[50] = 0x21;  // colours 1 and 2
    old[51] = 3;     // pattern
    old[52] = 40;
    old[55] = char(0x80);
    // The 2.50 file uses the same record type 8 as the newer ones, so the version alone tells the
    // reader which form the bytes have.
    ASSERT_EQ(Load(250, false, {{8, 1, old}}, &doc), 1);
    const BorderFormat& f = doc->borderFormats.items[0];
    EXPECT_EQ(f.borders.top.type, 1);
    EXPECT_EQ(f.borders.top.colour, 6);
    EXPECT_EQ(f.borders.top.width, 20);
    EXPECT_EQ(f.distances[0], 50);
    // One byte holds both colours: in 0x21 the low half gives colour 1 and the high half colour 2.
    EXPECT_EQ(f.shading.colour1, 1);
    EXPECT_EQ(f.shading.colour2, 2);
    EXPECT_EQ(f.shading.pattern, 3);
    EXPECT_EQ(f.shading.percent2, 40);
    EXPECT_EQ(f.flags, 0x80);

    // Before 2.00 the set's word colours all lines; a two-byte shading of
    // value 51 is a 50 percent tint.
    std::string oldest(38, '\0');
    oldest[0] = 1;
    oldest[32] = 9;   // the colour of every line
    oldest[35] = 51;
    // Object formats come in a record type of their own, 25, but go through the same old forms of
    // lines and shading.
    ASSERT_EQ(Load(199, false, {{25, 1, oldest}}, &doc), 1);
    const ObjectFormat& o = doc->objectFormats.items[0];
    EXPECT_EQ(o.borders.top.colour, 9);
    // The right line was never written and still gets the 9, which shows that the colour goes to
    // the other lines too and not just to the one with a type.
    EXPECT_EQ(o.borders.right.colour, 9);
    // Once the colour has been handed to the lines, the set's own word has to be 0 and not the
    // stored 9.
    EXPECT_EQ(o.borders.word, 0);
    EXPECT_EQ(o.shading.pattern, 1);
    EXPECT_EQ(o.shading.percent, 50);
}

}  // namespace
