// The Find and Replace dialog's line of search formats, checked against the
// program's own language file: its text and which formats it says are in
// use (a format counts only when it asks for something, and the paragraph
// format still counts when the character format fills the line).
#include <gtest/gtest.h>

#include <string>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_state.h"
#include "services/language_file.h"
#include "tests/support/shell_language_builder.h"
#include "tools/find_dialog.h"
#include "view/document_life.h"

namespace {

TEST(SearchFormatDescription, SaysWhatIsAskedForAndWhichFormatsAreInUse) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    static int longFont = -1;
    longFont = FindOrAddFont(doc, L"A Typeface With A Long Name");
    ASSERT_GE(longFont, 0);
    struct Case {
        const char* what;
        void (*ask)(CharFormat* chars, FormatState* para);
        const wchar_t* text;  // null: only its end is checked
        int used;
    };
    const Case cases[] = {
        {"nothing", [](CharFormat*, FormatState*) {}, L"", 0},
        {"bold", [](CharFormat* c, FormatState*) { c->attrFlags = 7, c->attrMask = uint16_t(~0x0001); }, L"Bold", 1},
        {"centred", [](CharFormat*, FormatState* p) { p->para.flags = 2, p->para.mask = uint16_t(~0x0001); }, L"Centred", 2},
        {"both", [](CharFormat* c, FormatState* p) {
             c->attrFlags = 7, c->attrMask = uint16_t(~0x0001);
             p->para.flags = 2, p->para.mask = uint16_t(~0x0001);
         }, L"Bold, Centred", 3},
        {"a long character format and an alignment", [](CharFormat* c, FormatState* p) {
             c->westernFont = int16_t(longFont);
             c->westernSize = 400;
             c->attrFlags = 7 | 0x80 | 0x10 | 0x800;
             c->attrMask = uint16_t(~(0x0001 | 0x0004 | 0x0002 | 0x0008));
             p->para.flags = 2, p->para.mask = uint16_t(~0x0001);
         }, nullptr, 3},
        {"a long character format alone", [](CharFormat* c, FormatState*) {
             c->westernFont = int16_t(longFont);
             c->westernSize = 400;
             c->attrFlags = 7 | 0x80 | 0x10 | 0x800;
             c->attrMask = uint16_t(~(0x0001 | 0x0004 | 0x0002 | 0x0008));
         }, nullptr, 1},
    };
    for (const Case& c : cases) {
        CharFormat chars;
        InitCharFormat(&chars);
        FormatState para;
        InitFormatState(doc, &para);
        c.ask(&chars, &para);
        wchar_t text[kSearchDescriptionUnits] = L"?";
        EXPECT_EQ(DescribeSearchFormats(doc, &chars, &para, text), c.used) << c.what;
        if (c.text) EXPECT_EQ(std::wstring(text), c.text) << c.what;
        else EXPECT_TRUE(std::wstring(text).ends_with(L"...")) << c.what;
        FreeFormatState(&para);
    }
    FreeDocument(doc);
}

}  // namespace
