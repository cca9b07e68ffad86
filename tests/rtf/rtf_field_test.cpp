// RTF field instructions and the special-character fields: what each kind
// of instruction leaves in the paragraph, the hyperlinks it registers and
// the symbols it inserts.
#include <gtest/gtest.h>

#include <string>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/document_fields_least.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_record.h"
#include "tests/rtf/rtf_test_support.h"
#include "view/docmodel_least.h"

namespace {

using RtfFields = RtfReaderTest;

// The paragraph as text, each field record shown by its type and the
// values that tell its builders apart; format instructions left out.
std::wstring Described(const Paragraph* p) {
    std::wstring s;
    for (int i = 0; i < p->length;) {
        const uint16_t u = p->text[i];
        if (u == kEscFormat) {
            i += kFormatEscUnits;
            continue;
        }
        if (u != kEscField) {
            s += wchar_t(u);
            ++i;
            continue;
        }
        const uint16_t* rec = p->text + i;
        const int type = FieldType(rec);
        s += L"[" + std::to_wstring(type);
        switch (type) {
        case kFieldPageNumber:
            s += L" kind " + std::to_wstring(FieldByte(rec, kPageNumberKindByte)) + L" style " +
                 std::to_wstring(FieldByte(rec, kPageNumberStyleByte));
            break;
        case kFieldMergeInfo:
        case kFieldFileName:
        case kFieldPageCount: s += L" sub " + std::to_wstring(FieldByte(rec, kTextFieldSubtypeByte)); break;
        case kFieldDateTime: s += L" kind " + std::to_wstring(FieldByte(rec, kDateKindByte)); break;
        case kFieldReference:
            s += L" show " + std::to_wstring(FieldByte(rec, kReferenceShowByte)) + L" '" +
                 std::wstring(FieldTextAt(rec, kReferenceNameUnit)) + L"'";
            break;
        default: break;
        }
        s += L"]";
        i += EscapeUnitsAt(p->text, i);
    }
    return s;
}

std::string Field(const std::string& instruction, const std::string& result = "R") {
    return "{\\rtf1 a{\\field{\\*\\fldinst " + instruction + "}{\\fldrslt " + result + "}}b}";
}

TEST_F(RtfFields, OneInstructionPerKind) {
    struct Case {
        std::string rtf;
        const wchar_t* text;
    };
    const Case cases[] = {
        {Field("PAGE"), L"a[1 kind 0 style 0]b"},
        {Field("page \\\\* roman"), L"a[1 kind 0 style 2]b"},  // lower-case word, lower-case roman
        {Field("PAGE \\\\* ROMAN"), L"a[1 kind 0 style 1]b"},
        {Field("PAGE \\\\* alphabetic"), L"a[1 kind 0 style 0]b"},
        {Field("SECTION \\\\* Arabic"), L"a[1 kind 1 style 0]b"},
        {Field("QUOTE x"), L"aRb"},
        {Field("TOC \\\\o \"1-3\""), L"aRb"},
        {Field("INCLUDEPICTURE \"a b.gif\""), L"aRb"},
        {Field("AUTONUM"), L"a[14]b"},
        {Field("MERGEREC"), L"a[13 sub 2]b"},
        {Field("MERGECOUNT"), L"a[13 sub 3]b"},
        {Field("DATASOURCEPATH"), L"a[13 sub 1]b"},
        {Field("DATABASE c:\\\\data.txt"), L"ab"},
        {Field("FORMTEXT"), L"aRb"},
        {Field("PAGEREF \\\\h mark"), L"a[21 show 0 'mark']b"},
        {Field("NOTEPAGEREF mark"), L"a[21 show 0 'mark']b"},
        {Field("REF mark \\\\r"), L"a[21 show 1 'mark']b"},
        {Field("REF mark"), L"aRb"},       // no \n, \r or \w: the result stays
        {Field("REF \\\\r"), L"a[21 show 1 '']b"},  // a lone switch: an empty name
        {Field("HYPERLINK \"http://x/\""), L"aRb"},
        {Field("UNKNOWN x"), L"aRb"},
        {"{\\rtf1 a\\chpgn b\\sectnum c}", L"a[1 kind 0 style 0]b[1 kind 1 style 0]c"},
        {"{\\rtf1 a\\chdate b\\chtime c}", L"a[2 kind 2]b[2 kind 3]c"},
    };
    for (const Case& c : cases) {
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(c.rtf, &doc), 1) << c.rtf;
        EXPECT_EQ(Described(StoryParagraphs(&doc->body)[0]), c.text) << c.rtf;
    }
}

TEST_F(RtfFields, DataSourcePathIsKept) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(Field("DATABASE c:\\\\data.txt"), &doc), 1);
    const DocumentFieldData* fields = FindDocumentFields(doc.get());
    ASSERT_TRUE(fields);
    EXPECT_EQ(std::wstring(fields->merge.dataSourcePath), L"c:\\data.txt");
}

TEST_F(RtfFields, HyperlinksMarkTheirResultText) {
    struct Case {
        std::string instruction;
        const wchar_t* address;
        const wchar_t* location;  // null: nothing registered
    };
    const Case cases[] = {
        {"HYPERLINK \"http://x/\"", L"http://x/", L""},
        {"HYPERLINK \\\\l \"part2\"", L"", L"part2"},
        {"HYPERLINK http://x/", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(Field(c.instruction, "link") , &doc), 1) << c.instruction;
        Document* d = doc.get();
        Paragraph* p = StoryParagraphs(&d->body)[0];
        EXPECT_EQ(StoryTexts(&d->body)[0], L"alinkb");
        if (!c.location) {
            EXPECT_LE(d->hyperlinks.count, 1) << c.instruction;  // only the "none" entry
            EXPECT_EQ(FormatAtChar(d, p, 1).hyperlink, 0);
            continue;
        }
        ASSERT_EQ(d->hyperlinks.count, 2) << c.instruction;  // entry 0 stands for none
        const HyperlinkEntry& e = d->hyperlinks.items[1];
        EXPECT_EQ(std::wstring(e.target ? e.target : L""), c.address);
        EXPECT_EQ(std::wstring(e.subAddress), c.location);
        EXPECT_EQ(HyperlinkEntryKind(e), 5);
        EXPECT_EQ(FormatAtChar(d, p, 0).hyperlink, 0);
        EXPECT_EQ(FormatAtChar(d, p, 1).hyperlink, 1);  // the result text
        EXPECT_EQ(FormatAtChar(d, p, 5).hyperlink, 0);  // after the field
    }
}

TEST_F(RtfFields, SymbolTakesItsFontAndSizeThenRestoresThem) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 a{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 10}"
                      "{\\fldrslt x}}b}",
                      &doc),
              1);
    Document* d = doc.get();
    Paragraph* p = StoryParagraphs(&d->body)[0];
    EXPECT_EQ(StoryTexts(&d->body)[0], std::wstring(L"a\u00B7b"));
    const CharFormat before = FormatAtChar(d, p, 0);
    const CharFormat symbol = FormatAtChar(d, p, 1);
    const CharFormat after = FormatAtChar(d, p, 2);
    EXPECT_EQ(FontName(d, symbol.westernFont), L"Symbol");
    EXPECT_EQ(symbol.westernSize, 167);  // 10 points
    EXPECT_EQ(after.westernFont, before.westernFont);
    EXPECT_EQ(after.westernSize, before.westernSize);
}

}  // namespace
