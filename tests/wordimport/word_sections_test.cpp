// Sections of imported Word files: page setup and columns of each section,
// the header and footer texts the sections collect, and the conversion of
// section properties into sections and page formats with its edge cases.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "graphics/colours.h"
#include "docstruct/inline_object.h"
#include "shapes/text_box_shape.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "docstruct/header_footer_sets.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tests/wordimport/word_test_support.h"
#include "docmodel/page_formats.h"
#include "docmodel/para_format.h"
#include "view/view_text_services.h"
#include "wordformat/word_property_records.h"
#include "wordimport/word_importer.h"

namespace {

OwnedDocument LoadWordFile(const std::wstring& name, int32_t* result) { return LoadAsWord(WordCorpusFile(name), result); }

// A story's characters, paragraphs joined by '|', escapes left out.
std::wstring TextOf(const Story* story) {
    std::wstring s;
    if (!story) return L"<none>";
    bool first = true;
    for (Paragraph* p = story->first; p && p->next; p = p->next) {
        if (!first) s += L'|';
        first = false;
        s += ShownText(p);
    }
    return s;
}

const Story* FrameStory(const Document* doc, int section, int set, bool header) {
    if (section >= doc->sections.count) return nullptr;
    const Section& s = doc->sections.items[section];
    if (!s.frameSets || set >= s.frameSetCount) return nullptr;
    const InlineObject* frame = header ? s.frameSets[set].header : s.frameSets[set].footer;
    return frame ? static_cast<const FrameObject*>(frame)->story : nullptr;
}

// The column counts of the body's page formats in paragraph order, each
// change once.
std::vector<int> ColumnRuns(const Document* doc) {
    std::vector<int> runs;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next) {
        const int columns = p->pageFormat < doc->pageFormats.count ? doc->pageFormats.items[p->pageFormat].columnCount : -1;
        if (runs.empty() || runs.back() != columns) runs.push_back(columns);
    }
    return runs;
}

int16_t U(int twips) { return int16_t((twips * 1200 + 720) / 1440); }

class WordSectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLoadMessageHook(IgnoreLoadMessage);
        SetMessageHook(AnswerNoToAll);
    }
    void TearDown() override {
        SetLoadMessageHook(nullptr);
        SetMessageHook(nullptr);
    }
    ShippedTexts texts;
};

}  // namespace

// Expected values were read from each file's section descriptors and SEPX
// modifiers, and its header story table, apart from the import.
TEST_F(WordSectionsTest, CorpusSectionsPagesAndHeaders) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    struct Case {
        const wchar_t* file;
        int pageWidth, pageHeight, left, top, right, bottom;  // twips of section 0
        int sections;                                        // document sections
        std::vector<int> columnRuns;
        const wchar_t* oddHeader;  // section 0's, null for none
        const wchar_t* oddFooter;
    };
    const Case cases[] = {
        // Five continuous sections of one page setup and no headers (the
        // empty header stories never fall back to the note separators):
        // one document section; every section one column.
        {L"doc/lo_fdo53985.doc", 12240, 15840, 864, 864, 864, 806, 1, {1}, nullptr, nullptr},
        // Four sections, the second continuous with two columns; the third
        // holds only its own break (one empty paragraph, in one column again)
        // and the fourth lies past the main text. One header and footer
        // pair that the later sections reuse.
        {L"doc/tika_testWORD_various.doc", 12240, 15840, 1440, 1440, 1440, 1440, 1, {1, 2, 1},
         L"This is the header text.|", L"This is the footer text.|"},
        // Word 95: one section with all six stories; the odd footer holds a
        // file-name field that keeps its stored result.
        {L"doc95/poi_Word6_sections2.doc", 11907, 16840, 1701, 1701, 1701, 1701, 1, {1}, L"",
         L"g:\\1998\\publicat\\sips\\sip10sco.doc"},
        // A title page: the odd pair is read here, the first-page pair below.
        {L"doc/poi_DiffFirstPageHeadFoot.doc", 12240, 15840, 1440, 1440, 1440, 1440, 1, {1},
         L"First header column!\tMid header Right header!", L"Footer Left\tFooter Middle Footer Right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        int32_t result = -9;
        OwnedDocument doc = LoadWordFile(c.file, &result);
        ASSERT_EQ(1, result);
        ASSERT_EQ(c.sections, doc->sections.count);
        const Section& s = doc->sections.items[0];
        EXPECT_EQ(U(c.pageWidth), s.pageWidth);
        EXPECT_EQ(U(c.pageHeight), s.pageHeight);
        EXPECT_EQ(U(c.left), s.marginLeft);
        EXPECT_EQ(U(c.top), s.marginTop);
        EXPECT_EQ(U(c.right), s.marginRight);
        EXPECT_EQ(U(c.bottom), s.marginBottom);
        EXPECT_EQ(c.columnRuns, ColumnRuns(doc.get()));
        const Story* header = FrameStory(doc.get(), 0, 0, true);
        const Story* footer = FrameStory(doc.get(), 0, 0, false);
        if (c.oddHeader) EXPECT_EQ(std::wstring(c.oddHeader), TextOf(header));
        else EXPECT_EQ(nullptr, header);
        if (c.oddFooter) EXPECT_EQ(std::wstring(c.oddFooter), TextOf(footer));
        else EXPECT_EQ(nullptr, footer);
    }
}

// The first-page pair of a title page: positioned frames on the body's
// drawing page, anchored before the section's first paragraph, read from
// PlcfHdd's stories 10 and 11, their boxes without outline or fill (a
// header shows its text alone).
TEST(WordSections, FirstPageHeaderAndFooterFrames) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    int32_t result = -9;
    OwnedDocument doc = LoadWordFile(L"doc/poi_DiffFirstPageHeadFoot.doc", &result);
    ASSERT_EQ(1, result);
    ASSERT_NE(nullptr, doc->objectLayer);
    std::wstring header, footer;
    const Section& section = doc->sections.items[0];
    for (int i = 0; i < doc->objectLayer->count; ++i) {
        TextBoxShape* box = AsTextBox(doc->objectLayer->objects[i]);
        ASSERT_NE(nullptr, box);
        FrameObject* frame = TextBoxFrame(box);
        ASSERT_NE(nullptr, frame);
        const PlacementAnchor& anchor = box->placement.anchor;
        EXPECT_EQ(0, anchor.paragraph);
        EXPECT_EQ(section.pageWidth, anchor.width);
        EXPECT_EQ(section.pageWidth - section.marginLeft - section.marginRight, frame->width);
        EXPECT_EQ(section.marginLeft, frame->horizontalSpec[2]);
        EXPECT_FALSE(box->line.present);
        EXPECT_FALSE(box->fill.present);
        if (anchor.flags & kAnchorFirstPageHeader) header = TextOf(frame->story);
        if (anchor.flags & kAnchorFirstPageFooter) footer = TextOf(frame->story);
    }
    EXPECT_EQ(2, doc->objectLayer->count);
    EXPECT_EQ(L"I am the header on the first page, and I\u2019m nice and simple", header);
    EXPECT_EQ(L"The footer of the first page", footer);
}

TEST(WordSectionConversion, SepToSectionAndPageFormat) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    struct Case {
        const char* name;
        int32_t dyaTop, dxaLeft, dxaRight;
        uint16_t gutter;
        bool facing, gutterAtTop, rtlGutter;
        int16_t top, left, right, gutterOut;
    };
    const Case cases[] = {
        {"negative top is taken without its sign", -1440, 1440, 1440, 0, false, false, false, 1200, 1200, 1200, 0},
        {"gutter on the left without facing pages", 1440, 1440, 1440, 720, false, false, false, 1200, 1800, 1200, 0},
        {"gutter kept with facing pages", 1440, 1440, 1440, 720, true, false, false, 1200, 1200, 1200, 600},
        {"gutter at the top", 1440, 1440, 1440, 720, false, true, false, 1800, 1200, 1200, 0},
        {"right-to-left gutter on the right", 1440, 1440, 1440, 720, false, false, true, 1200, 1200, 1800, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(im.dop.bytes, 0, sizeof im.dop.bytes);
        if (c.facing) im.dop.bytes[0] |= 1;
        if (c.gutterAtTop) im.dop.bytes[83] |= 0x80;
        Sep sep;
        ResetSectionProperties(&sep, 0x0409);
        sep.dyaTop = c.dyaTop;
        sep.dxaLeft = c.dxaLeft;
        sep.dxaRight = c.dxaRight;
        sep.dzaGutter = c.gutter;
        sep.fRTLGutter = c.rtlGutter;
        Section section;
        ConvertSepToSection(&im, &section, &sep, 3);
        EXPECT_EQ(c.top, section.marginTop);
        EXPECT_EQ(c.left, section.marginLeft);
        EXPECT_EQ(c.right, section.marginRight);
        EXPECT_EQ(c.gutterOut, section.gutter);
        EXPECT_EQ(3, section.sectionNumber);
        EXPECT_EQ(c.facing, (section.flags & kSectionFacingPages) != 0);
    }

    // Start kinds, restart, title page and orientation.
    Sep sep;
    ResetSectionProperties(&sep, 0x0407);
    sep.bkc = 4;
    sep.fPgnRestart = 1;
    sep.pgnStart = 7;
    sep.fTitlePage = 1;
    sep.dmOrientPage = 2;
    Section section;
    std::memset(im.dop.bytes, 0, sizeof im.dop.bytes);
    ConvertSepToSection(&im, &section, &sep, 1);
    EXPECT_EQ(1u, section.flags & kSectionStartKind);
    EXPECT_TRUE(section.flags & kSectionRestartPages);
    EXPECT_EQ(7, section.pageNumberStart);
    EXPECT_EQ(1, section.titlePage);
    EXPECT_TRUE(section.orientation & kOrientationLandscape);
    sep.bkc = 3;
    ConvertSepToSection(&im, &section, &sep, 1);
    EXPECT_EQ(0u, section.flags & kSectionStartKind);
    sep.bkc = 0;  // continuous: the page goes on
    ConvertSepToSection(&im, &section, &sep, 1);
    EXPECT_EQ(3u, section.flags & kSectionStartKind);
    sep.bkc = 1;  // a new column
    ConvertSepToSection(&im, &section, &sep, 1);
    EXPECT_EQ(2u, section.flags & kSectionStartKind);

    // A line grid is kept by its pitch (312 twips are 260 units); a pitch
    // without a grid kind is no grid.
    sep.dyaLinePitch = 312;
    sep.clm = 0;
    ConvertSepToSection(&im, &section, &sep, 1);
    EXPECT_EQ(0, section.linePitch);
    for (uint16_t clm : {1, 2, 3}) {
        sep.clm = clm;
        ConvertSepToSection(&im, &section, &sep, 1);
        EXPECT_EQ(260, section.linePitch) << clm;
    }
    sep.clm = 0;

    // Columns: at most 16; uneven columns keep their widths and gaps.
    PageFormat format;
    sep.ccolM1 = 19;
    sep.fEvenlySpaced = 1;
    sep.dxaColumns = 360;
    sep.bkc = 2;
    sep.fLBetween = 1;
    ConvertSepToPageFormat(&im, &format, &sep, 2);
    EXPECT_EQ(16, format.columnCount);
    EXPECT_EQ(300, format.columnSpacing);
    EXPECT_EQ(300, format.columnGaps[0]);
    EXPECT_EQ(kPageColumnsEven | kPageWidthUnset | 0x04, format.flags);
    EXPECT_EQ(1, format.separator.type);
    EXPECT_EQ(2, format.number);
    sep.ccolM1 = 1;
    sep.fEvenlySpaced = 0;
    sep.bkc = 0;
    sep.fLBetween = 0;
    sep.rgdxaColumnWidthSpacing[0] = (720u << 16) | 2880u;
    sep.rgdxaColumnWidthSpacing[1] = 4320u;
    ConvertSepToPageFormat(&im, &format, &sep, 2);
    EXPECT_EQ(2, format.columnCount);
    EXPECT_EQ(kPageWidthUnset, format.flags);
    EXPECT_EQ(2400, format.columnWidths[0]);
    EXPECT_EQ(600, format.columnGaps[0]);
    EXPECT_EQ(3600, format.columnWidths[1]);
    EXPECT_EQ(0, format.columnGaps[1]);
    EXPECT_EQ(0, format.separator.type);
}

#include "tests/support/word_damage_patcher.h"

// Damaged sections and lists: read as far as they go. Offsets were read
// from the files: tika_testWORD_various keeps its section table at 2008 of
// 1Table (the first descriptor's SEPX offset at 2030, its SEPX at 6656 of
// WordDocument); poi_Lists its list definitions at 5471 and overrides at
// 8724 of 1Table.
TEST_F(WordSectionsTest, DamagedSectionsAndListsReadAsFarAsTheyGo) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    const std::wstring sections = WordCorpusFile(L"doc/tika_testWORD_various.doc");
    const std::wstring lists = WordCorpusFile(L"doc/poi_Lists.doc");
    struct Case {
        const char* what;
        std::wstring source;
        std::vector<WordStreamPatch> patches;
    } cases[] = {
        {"a SEPX offset past the stream", sections, {{L"1Table", 2030, WordLe32(0x7FFFFF00)}}},
        {"a SEPX byte count past the stream", sections, {{L"WordDocument", 6656, WordLe16(0xFFFF)}}},
        {"section positions descending", sections, {{L"1Table", 2012, WordLe32(0x7FFFFFF0)}}},
        {"a section table of 0xFFFF entries", sections, {{L"WordDocument", 154 + 6 * 8 + 4, WordLe32(0xFFFF0)}}},
        {"a list count past the data", lists, {{L"1Table", 5471, WordLe16(0x7FFF)}}},
        {"an override count past the data", lists, {{L"1Table", 8724, WordLe32(0x7FFFFFFF)}}},
        {"a level count byte past the data", lists, {{L"1Table", 5471 + 2 + 26, {0}}}},
    };
    ScratchFolder scratch;
    std::printf("%-40s %6s %8s %6s\n", "damage", "result", "sections", "paras");
    for (const Case& c : cases) {
        std::wstring copy = scratch.File(L"damaged.doc");
        ASSERT_TRUE(WriteDamagedWordCopy(c.source, copy, c.patches)) << c.what;
        OwnedDocument doc(NewDocument(nullptr, 0));
        wchar_t path[261];
        wcsncpy(path, copy.c_str(), 260);
        path[260] = 0;
        const int32_t result = LoadDocumentByType(doc.get(), path, kTypeWord, 1);
        int paragraphs = 0;
        for (Paragraph* p = doc->body.first; p && p->next; p = p->next) ++paragraphs;
        std::printf("%-40s %6d %8d %6d\n", c.what, int(result), int(doc->sections.count), paragraphs);
        EXPECT_GE(doc->sections.count, 1) << c.what;
    }
}

// Sections converted to section properties and back keep their page
// setup and columns.
TEST(WordSectionConversion, SectionToSepAndBack) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    std::memset(im.dop.bytes, 0, sizeof im.dop.bytes);
    Sep sep;
    ResetSectionProperties(&sep, 0x0409);
    sep.xaPage = 16838;
    sep.yaPage = 11906;
    sep.dxaLeft = 1134;
    sep.dxaRight = 850;
    sep.dyaTop = 1417;
    sep.dyaBottom = 1134;
    sep.dmOrientPage = 2;
    sep.fTitlePage = 1;
    sep.fPgnRestart = 1;
    sep.pgnStart = 5;
    sep.bkc = 4;
    sep.ccolM1 = 2;
    sep.fEvenlySpaced = 0;
    sep.fLBetween = 1;
    sep.rgdxaColumnWidthSpacing[0] = (360u << 16) | 4320u;
    sep.rgdxaColumnWidthSpacing[1] = (720u << 16) | 2880u;
    sep.rgdxaColumnWidthSpacing[2] = 1440u;
    Section section;
    PageFormat format;
    ConvertSepToSection(&im, &section, &sep, 1);
    ConvertSepToPageFormat(&im, &format, &sep, 1);
    Sep back;
    ASSERT_EQ(1, ConvertSectionToSep(&im, &section, &format, &back, 1));
    EXPECT_EQ(sep.xaPage, back.xaPage);
    EXPECT_EQ(sep.yaPage, back.yaPage);
    EXPECT_EQ(sep.dxaLeft, back.dxaLeft);
    EXPECT_EQ(sep.dxaRight, back.dxaRight);
    EXPECT_EQ(sep.dyaTop, back.dyaTop);
    EXPECT_EQ(sep.dyaBottom, back.dyaBottom);
    EXPECT_EQ(2, back.dmOrientPage);
    EXPECT_EQ(1, back.fTitlePage);
    EXPECT_EQ(1, back.fPgnRestart);
    EXPECT_EQ(5, back.pgnStart);
    EXPECT_EQ(4, back.bkc);
    EXPECT_EQ(2, back.ccolM1);
    EXPECT_EQ(0, back.fEvenlySpaced);
    EXPECT_EQ(1, back.fLBetween);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sep.rgdxaColumnWidthSpacing[i], back.rgdxaColumnWidthSpacing[i]) << i;
    // Without the flag the page format decides: a new page, or none.
    ASSERT_EQ(1, ConvertSectionToSep(&im, &section, &format, &back, 0));
    EXPECT_EQ(0, back.bkc);
    format.flags |= 0x04;
    ASSERT_EQ(1, ConvertSectionToSep(&im, &section, &format, &back, 0));
    EXPECT_EQ(2, back.bkc);
    // A negative gutter comes off both side margins.
    section.gutter = -120;
    ASSERT_EQ(1, ConvertSectionToSep(&im, &section, &format, &back, 1));
    EXPECT_EQ(144, back.dzaGutter);
    EXPECT_EQ(1134 - 144, back.dxaLeft);
    EXPECT_EQ(850 - 144, back.dxaRight);
}

// A negative top or bottom margin (one that the header or footer never
// pushes) keeps the section's page and margins.
TEST(WordSectionMargins, NegativeTopAndBottomMarginsKeepThePage) {
    LoadBuiltInColours();
    ScratchFolder folder;
    OwnedDocument doc(NewDocument(nullptr, 0));
    Section& s = doc->sections.items[0];
    s.pageWidth = 10200;   // Letter, 12240 by 15840 twips
    s.pageHeight = 13200;
    s.marginTop = 1201;    // 1441 twips
    s.marginBottom = 1202; // 1442 twips
    const std::wstring path = folder.File(L"margins.doc");
    ASSERT_EQ(WriteWordFile(doc.get(), path, 2), 1);
    // Each margin's modifier in the file takes the negative value.
    std::vector<uint8_t> bytes;
    {
        FILE* f = _wfopen(path.c_str(), L"rb");
        ASSERT_NE(f, nullptr);
        int c;
        while ((c = fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
        fclose(f);
    }
    for (const auto& [code, twips] : {std::pair<uint16_t, int>{0x9023, 1441}, {0x9024, 1442}}) {
        const uint8_t pattern[4] = {uint8_t(code), uint8_t(code >> 8), uint8_t(twips), uint8_t(twips >> 8)};
        auto at = std::search(bytes.begin(), bytes.end(), pattern, pattern + 4);
        ASSERT_NE(at, bytes.end()) << code;
        const uint16_t negative = uint16_t(-twips);
        at[2] = uint8_t(negative);
        at[3] = uint8_t(negative >> 8);
    }
    {
        FILE* f = _wfopen(path.c_str(), L"wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    int32_t result = -1;
    OwnedDocument back = LoadAsWord(path, &result);
    ASSERT_EQ(result, 1);
    const Section& read = back->sections.items[0];
    EXPECT_EQ(read.pageWidth, 10200);
    EXPECT_EQ(read.pageHeight, 13200);
    EXPECT_EQ(read.marginTop, 1201);
    EXPECT_EQ(read.marginBottom, 1202);
}

// A section's line grid is written with it and read back.
TEST(WordSectionMargins, ALineGridIsWrittenAndReadBack) {
    LoadBuiltInColours();
    ScratchFolder folder;
    OwnedDocument doc(NewDocument(nullptr, 0));
    doc->sections.items[0].linePitch = 260;  // 312 twips
    const std::wstring path = folder.File(L"grid.doc");
    ASSERT_EQ(WriteWordFile(doc.get(), path, 2), 1);
    int32_t result = -1;
    OwnedDocument back = LoadAsWord(path, &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(back->sections.items[0].linePitch, 260);
}

// Writers leave out the section modifiers that hold the format's own
// values: a section record without a page size is US Letter, and without
// margins has the language's (the file's is English).
TEST(WordSectionMargins, ASectionWithoutPageWordsTakesTheFormatsPage) {
    LoadBuiltInColours();
    ScratchFolder folder;
    struct Case {
        const char* what;
        std::vector<uint16_t> dropped;  // modifiers turned into the column gap
        int width, height, left, top;
    } cases[] = {
        {"as written", {}, 7000, 9000, 800, 700},
        {"no page size", {0xB01F, 0xB020}, 10200, 13200, 800, 700},
        {"no page size or margins", {0xB01F, 0xB020, 0xB021, 0xB022, 0x9023, 0x9024}, 10200, 13200, 1500, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedDocument doc(NewDocument(nullptr, 0));
        Section& s = doc->sections.items[0];
        s.pageWidth = 7000;  // 8400 by 10800 twips, found by their values below
        s.pageHeight = 9000;
        s.marginLeft = s.marginRight = 800;  // 960 twips
        s.marginTop = s.marginBottom = 700;  // 840 twips
        const std::wstring path = folder.File(L"page.doc");
        ASSERT_EQ(WriteWordFile(doc.get(), path, 2), 1);
        std::string bytes = ReadBytes(path);
        for (uint16_t code : c.dropped) {
            const int twips = code == 0xB01F ? 8400 : code == 0xB020 ? 10800 : (code >> 12) == 0xB ? 960 : 840;
            const char pattern[4] = {char(code), char(code >> 8), char(twips), char(twips >> 8)};
            const size_t at = bytes.find(std::string(pattern, 4));
            ASSERT_NE(at, std::string::npos) << code;
            bytes[at] = char(0x0C);  // sprmSDxaColumns: one column, no effect
            bytes[at + 1] = char(0x90);
        }
        ASSERT_TRUE(WriteBytes(path, bytes));
        int32_t result = -1;
        OwnedDocument back = LoadAsWord(path, &result);
        ASSERT_EQ(result, 1);
        const Section& read = back->sections.items[0];
        EXPECT_EQ(read.pageWidth, c.width);
        EXPECT_EQ(read.pageHeight, c.height);
        EXPECT_EQ(read.marginLeft, c.left);
        EXPECT_EQ(read.marginRight, c.left);
        EXPECT_EQ(read.marginTop, c.top);
        EXPECT_EQ(read.marginBottom, c.top);
    }
}

// A Chinese document's line grid reaches its section; paragraph formats
// that turn the grid off say so and the others take it.
TEST_F(WordSectionsTest, CorpusLineGridsAndParagraphsOffTheGrid) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    struct Case {
        const wchar_t* file;
        int pitch;     // section 0's, units
        bool someOff;  // a paragraph off the grid
    };
    const Case cases[] = {
        {L"doc/lo_tdf77964.doc", 260, false},  // 312 twips, lines only
        {L"doc/lo_cjklist30.doc", 300, true},  // 360 twips
        {L"doc/poi_simple.doc", 0, false},     // a pitch and no grid kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NarrowForLog(c.file));
        int32_t result = 0;
        OwnedDocument doc = LoadAsWord(WordCorpusFile(c.file), &result);
        ASSERT_TRUE(doc);
        ASSERT_GE(doc->sections.count, 1);
        EXPECT_EQ(c.pitch, doc->sections.items[0].linePitch);
        int off = 0, on = 0;
        for (int i = 0; i < doc->paraFormats.count; ++i)
            ++((doc->paraFormats.items[i].flags & kParaNoGridSnap) ? off : on);
        EXPECT_EQ(c.someOff, off > 0);
        EXPECT_GT(on, 0);
    }
}
