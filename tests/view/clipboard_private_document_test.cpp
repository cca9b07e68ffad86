// The clipboard's data outlives the document it was copied from: it moves
// into a private document that holds copies of the source's format tables,
// so the held text keeps its fonts, sizes, styles and colours.
#include <gtest/gtest.h>

#include <string>

#include "docmodel/char_format.h"
#include "docmodel/copy_between_documents.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "graphics/colours.h"
#include "graphics/measure_contexts.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "view/clipboard_state.h"

namespace {

std::wstring FontAt(Document* doc, Paragraph* p, int offset, int* size) {
    CharFormat f;
    GetCharFormatAt(doc, p, offset, &f);
    *size = f.westernSize;
    return f.westernFont >= 0 && f.westernFont < doc->fonts.count ? doc->fonts.items[f.westernFont].name : L"?";
}

}  // namespace

TEST(ClipboardPrivateDocument, HeldTextKeepsItsFormatsAfterTheSourceCloses) {
    int installedCount = 0;
    const FontEntry* installed = GetInstalledFonts(&installedCount);
    ASSERT_GT(installedCount, 0);
    Document* source = NewDocument(nullptr, 0);
    ASSERT_NE(source, nullptr);
    const int font = FindOrAddFont(source, installed[installedCount - 1].name);
    ASSERT_GE(font, 0);
    ParagraphStyle style = {};
    wcsncpy(style.name, L"Unused Quotation", kStyleNameLength);
    style.baseStyle = style.nextStyle = -1;
    ASSERT_GE(AddParagraphStyle(source, &style), 0);
    SelectDocumentColours(&source->colours);
    wchar_t moss[] = L"Moss";
    const uint8_t value[4] = {60, 120, 40, 0};
    ASSERT_GE(FindOrAddColour(1, value, moss), 511);
    SelectBuiltInColoursOnly();
    Paragraph* para = AppendTestParagraph(source, &source->body,
                                          Concat({FormatEscape(1, font), FormatEscape(2, 400), Units(L"Held text")}));
    int sourceSize = 0;
    const std::wstring sourceFont = FontAt(source, para, 10, &sourceSize);
    ASSERT_EQ(sourceSize, 400);

    ReleaseClipboardData();
    ClipboardState* c = GetClipboardState();
    c->kind = kClipboardParagraphs;
    c->data = CopyParagraphRange(source, source, para, para, nullptr, kCopyClearOutlineMark);
    ASSERT_NE(c->data, nullptr);
    c->document = source;
    c->ownsDocument = 0;

    // Closing the source moves the data into the private document.
    FreeDocument(source);
    ASSERT_EQ(c->kind, kClipboardParagraphs);
    ASSERT_EQ(c->ownsDocument, 1);
    Document* own = c->document;
    ASSERT_NE(own, nullptr);
    auto* held = static_cast<Paragraph*>(c->data);
    ASSERT_NE(held, nullptr);
    int heldSize = 0;
    EXPECT_EQ(FontAt(own, held, 10, &heldSize), sourceFont);
    EXPECT_EQ(heldSize, 400);
    // The tables came whole: what the text does not use is there too.
    EXPECT_GE(FindParagraphStyle(own, L"Unused Quotation"), 0);
    ASSERT_EQ(own->colours.count, 1);
    EXPECT_STREQ(own->colours.list[0].name, L"Moss");
    // The section copies share nothing with the gone source.
    for (int i = 0; i < own->sections.count; ++i) {
        EXPECT_EQ(own->sections.items[i].objectLayer, nullptr);
        EXPECT_EQ(own->sections.items[i].frameSets, nullptr);
    }
    ReleaseClipboardData();
    EXPECT_EQ(NewDocumentWithFormatsOf(nullptr), nullptr);
}
