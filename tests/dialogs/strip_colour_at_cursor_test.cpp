// The text colour box as the caret's format shows it: the box is filled
// again with the document's own colours behind the built-in ones, and the
// colour is selected by its row there.
#include <gtest/gtest.h>

#include "controls/combo_box.h"
#include "controls/strip_commands.h"
#include "controls/strip_window.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "graphics/colours.h"
#include "services/application_record.h"
#include "view/document_life.h"
#include "controls/frame_strips.h"
#include "view/format_cursor.h"
#include "colour_strip_frame.h"

namespace {

class StripColourAtCursor : public ColourStripFrameTest {
protected:
    HWND strip = nullptr;
    Document* doc = nullptr;
    void SetUp() override {
        ColourStripFrameTest::SetUp();
        if (HasFatalFailure()) return;
        strip = CreateToolStrip(60950, 0xFFFF, 1, 1, L"Colours");
        ASSERT_NE(strip, nullptr);
        SetStripContext(0, 32);
        doc = NewDocument(nullptr, 0);
        ASSERT_NE(doc, nullptr);
        ResetFormatStripCache();
    }
    void TearDown() override {
        FreeDocument(doc);
        ColourStripFrameTest::TearDown();
    }
};

}  // namespace

TEST_F(StripColourAtCursor, TheDocumentsOwnColoursStandBehindTheBuiltInOnes) {
    const int builtIn = GetBuiltInColourCount();
    ASSERT_GT(builtIn, 2);
    // The box was filled when the strip was made, before the document had
    // colours of its own.
    SelectDocumentColours(&doc->colours);
    wchar_t name[] = L"Moss";
    const uint8_t value[4] = {60, 120, 40, 0};
    const int moss = FindOrAddColour(1, value, name) + 1;  // it answers the colour field less one
    ASSERT_GE(moss, 512);
    SelectBuiltInColoursOnly();
    const struct {
        int colour, row;
        const wchar_t* name;  // null: any
    } cases[] = {{2, 2, nullptr}, {moss, builtIn + moss - 512, L"Moss"}, {1, 1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "colour " << c.colour);
        ShowTextColourInStrip(doc, c.colour);
        EXPECT_EQ(int(SendStripItemMessage(strip, kControlTextColour, kCbGetCurrent, 0, 0)), c.row);
        if (c.name) {
            wchar_t text[64] = L"";
            SendStripItemMessage(strip, kControlTextColour, kCbGetItemText, WPARAM(c.row),
                                 reinterpret_cast<LPARAM>(text));
            EXPECT_STREQ(text, c.name);
        }
    }
    ShowTextColourInStrip(doc, kNotSet16);
    EXPECT_EQ(int(SendStripItemMessage(strip, kControlTextColour, kCbGetCurrent, 0, 0)), -1);
}
