// The Formatting strip's style and size boxes on a real strip beside a real
// document window: the size list follows the caret's font, and what the
// user types or picks in either box formats the selection.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "controls/combo_box.h"
#include "controls/strip_commands.h"
#include "controls/strip_window.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "docmodel/styles.h"
#include "graphics/measure_contexts.h"
#include "services/application_record.h"
#include "view/document_life.h"
#include "controls/frame_strips.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/shell_language_builder.h"
#include "tests/view/strip_control_classes.h"
#include "tests/view/view_window_fixture.h"
#include "view/format_cursor.h"
#include "view/format_selection.h"
#include "view/paragraph_settings.h"
#include "view/view_commands.h"
#include "view/view_cursor.h"
#include "view/view_record.h"

namespace {

constexpr int kFormattingStrip = 2002;

// A document window with the Formatting strip docked on its frame.
class FormatStripBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(texts.Loaded());
        doc = NewDocument(nullptr, 0);
        ASSERT_NE(doc, nullptr);
        para = AppendTestParagraph(doc, &doc->body, Units(L"Some words to format"));
        window = std::make_unique<ViewWindowFixture>(doc, 700, 400);
        ASSERT_NE(window->view(), nullptr);
        RegisterStripControlClasses();
        App().stripCount = 0;
        strip = CreateToolStrip(kFormattingStrip, 0xFFFF, 1, 1, L"Formatting");
        ASSERT_NE(strip, nullptr);
        SetStripContext(0, 32);
        ASSERT_NE(SendStripItemMessage(strip, kControlSize, WM_GETTEXTLENGTH, 0, 0), -1) << "the strip has the size box";
        ResetFormatStripCache();
    }
    void TearDown() override {
        DestroyToolStrips();
        App().stripFocusWindow = nullptr;
        window.reset();
        ResetFormatStripCache();
    }

    std::vector<std::wstring> SizeEntries() const {
        std::vector<std::wstring> out;
        const int count = int(SendStripItemMessage(strip, kControlSize, kCbGetCount, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[64] = L"";
            SendStripItemMessage(strip, kControlSize, kCbGetItemText, WPARAM(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    std::wstring BoxText(int control) const {
        wchar_t text[64] = L"";
        SendStripItemMessage(strip, control, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // The box's text as typed, then the box's command through the view's
    // table, as the strip sends it when the choice is made.
    int Enter(int control, const wchar_t* text) {
        SendStripItemMessage(strip, control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        View* view = window->view();
        const int row = FindCommandRow(control);
        if (row < 0 || !IsCommandEnabled(view, row)) return -1;
        const CommandTableEntry& e = GetCommandTable()[row];
        return e.handler(CommandCall{view->window, doc, view, e.argument, reinterpret_cast<LPARAM>(strip)});
    }
    void SelectWords(int from, int to) {
        TextPosition a{para, uint16_t(from), 0, 0}, b{para, uint16_t(to), 0, 0};
        SetViewCursorSimple(window->view(), &doc->body, &b, &a);
    }
    int SizeAt(int offset) {
        CharFormat f;
        GetCharFormatAt(doc, para, offset, &f);
        return f.westernSize;
    }
    static std::vector<std::wstring> StandardSizes() {
        std::vector<std::wstring> out;
        for (int points : kStandardFontSizes) out.push_back(std::to_wstring(points));
        return out;
    }

    ShippedTexts texts;
    Document* doc = nullptr;
    Paragraph* para = nullptr;
    std::unique_ptr<ViewWindowFixture> window;
    HWND strip = nullptr;
};

}  // namespace

// Each font shown empties the list and fills it again: a scalable font and
// an undetermined one both get the standard sizes once each; the size of
// the text is shown again after the refill.
TEST_F(FormatStripBoxes, TheSizeListIsRefilledForTheCaretsFont) {
    int count = 0;
    const FontEntry* installed = GetInstalledFonts(&count);
    ASSERT_GT(count, 1);
    const int first = FindOrAddFont(doc, installed[0].name);
    const int second = FindOrAddFont(doc, installed[1].name);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ShowFontSizeInStrip(doc, 175);  // 10.5 points
    ShowFontInStrip(doc, first);
    EXPECT_EQ(SizeEntries(), StandardSizes());
    EXPECT_EQ(BoxText(kControlSize), L"10.5");
    EXPECT_EQ(int(SendStripItemMessage(strip, kControlSize, kCbGetCurrent, 0, 0)), 4) << "the item 10";
    // No entry starts a size of which no whole-points entry exists.
    ShowFontSizeInStrip(doc, 25);  // 1.5 points
    EXPECT_EQ(BoxText(kControlSize), L"1.5");
    EXPECT_EQ(int(SendStripItemMessage(strip, kControlSize, kCbGetCurrent, 0, 0)), -1);
    ShowFontSizeInStrip(doc, 175);
    // Left-overs of an earlier fill go.
    SendStripItemMessage(strip, kControlSize, kCbAddString, 0, reinterpret_cast<LPARAM>(L"99"));
    ShowFontInStrip(doc, second);
    EXPECT_EQ(SizeEntries(), StandardSizes());
    SendStripItemMessage(strip, kControlSize, kCbAddString, 0, reinterpret_cast<LPARAM>(L"99"));
    ShowFontInStrip(doc, kNotSet16);
    EXPECT_EQ(SizeEntries(), StandardSizes());
    EXPECT_EQ(BoxText(kControlFont), L"");
    EXPECT_EQ(BoxText(kControlSize), L"10.5");
    // A font this machine does not have is shown in a scalable stand-in.
    const int missing = FindOrAddFont(doc, L"No Such Face Here");
    ASSERT_GE(missing, 0);
    SendStripItemMessage(strip, kControlSize, kCbAddString, 0, reinterpret_cast<LPARAM>(L"99"));
    ShowFontInStrip(doc, missing);
    EXPECT_EQ(SizeEntries(), StandardSizes());
}

// The caret's refresh brings the list with the font.
TEST_F(FormatStripBoxes, TheCaretsRefreshFillsTheSizeList) {
    SendStripItemMessage(strip, kControlSize, kCbReset, 0, 0);
    SelectWords(2, 2);
    ForceFormatCommands();
    UpdateCursorFormat(window->view());
    EXPECT_EQ(SizeEntries(), StandardSizes());
    wchar_t shown[16];
    const int tenths = (SizeAt(2) * 720 + 600) / 1200;
    if (tenths % 10) swprintf(shown, 16, L"%d.%d", tenths / 10, tenths % 10);
    else swprintf(shown, 16, L"%d", tenths / 10);
    EXPECT_EQ(BoxText(kControlSize), shown);
}

// A size typed or picked becomes the selection's size; what is no size
// changes nothing, and the box shows the text's size again.
TEST_F(FormatStripBoxes, ASizeInTheBoxBecomesTheSelectionsSize) {
    const struct {
        const wchar_t* typed;
        int size;  // document units, 0: refused
    } cases[] = {
        {L"14", 233},     {L"10.5", 175}, {L" 9 ", 150},  {L"72", 1200}, {L"1", 17},  {L"1638", 27300},
        {L"0", 0},        {L"-3", 0},     {L"abc", 0},    {L"", 0},      {L"0.5", 0}, {L"1639", 0},
        {L"99999999", 0}, {L"12pt", 0},
    };
    for (const auto& c : cases) {
        SelectWords(5, 10);
        const int before = SizeAt(6);
        const int result = Enter(kControlSize, c.typed);
        SCOPED_TRACE(testing::Message() << "typed \"" << std::string(c.typed, c.typed + wcslen(c.typed)) << "\"");
        if (c.size) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(SizeAt(6), c.size);
            EXPECT_NE(SizeAt(2), c.size) << "outside the selection";
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(SizeAt(6), before);
            const int tenths = (before * 720 + 600) / 1200;
            EXPECT_EQ(BoxText(kControlSize), std::to_wstring(tenths / 10) + (tenths % 10 ? L"." + std::to_wstring(tenths % 10) : L""));
        }
    }
}

// A style named in the style box is laid over the selected paragraphs; a
// name no style has changes nothing.
TEST_F(FormatStripBoxes, AStyleInTheBoxFormatsTheSelectedParagraphs) {
    ParagraphStyle style = {};
    wcsncpy(style.name, L"Quotation", kStyleNameLength);
    style.baseStyle = -1;
    style.nextStyle = -1;
    style.paraFormat = 0;
    const int index = AddParagraphStyle(doc, &style);
    ASSERT_GE(index, 0);
    SelectWords(2, 4);
    EXPECT_NE(GetParagraphFormat(doc, para)->paraStyle, index);
    EXPECT_EQ(Enter(kControlParagraphStyle, L"No Such Style"), 0);
    EXPECT_NE(GetParagraphFormat(doc, para)->paraStyle, index);
    EXPECT_EQ(Enter(kControlParagraphStyle, L"Quotation"), 1);
    EXPECT_EQ(GetParagraphFormat(doc, para)->paraStyle, index);
}

