// The fill-in lines of forms: a line leader on the paragraph's last tab and
// underlined tabs are drawn over the tab's whole room.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "graphics/device_context.h"
#include "layout/paint_flags.h"
#include "layout/paint_lines.h"
#include "view/document_life.h"
#include "view/view_cursor.h"
#include "docmodel/editing_view.h"
#include "tests/support/document_loading.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

TEST(FormLines, LeadersAndUnderlinedTabsFillTheTabsRoom) {
    ShippedTexts texts;
    ScratchFolder scratch;
    // One line each an inch from the page's left edge, the tab stop 4 inches
    // further: the text before the tab ends within the first inch, so ink
    // between 2.5 and 4.5 inches from the edge is the tab's.
    const struct {
        const char* name;
        const char* paragraph;
        bool ink;
    } cases[] = {
        {"line leader on the last tab", "\\tlul\\tx5760 Name:\\tab", true},
        {"line leader between words", "\\tlth\\tx5760 Name:\\tab x", true},
        {"underlined last tab", "\\tx5760 Signed: {\\ul\\tab}", true},
        {"underlined tabs between words", "\\tx5760 Signed: {\\uldb\\tab} Date", true},
        {"words-only underline", "\\tx5760 Signed: {\\ulw\\tab} Date", false},
        {"plain tab", "\\tx5760 Signed:\\tab Date", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rtf = std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}"
                                            "\\margl1440\\margr1440\\margt720\\pard\\plain\\fs24") +
                                c.paragraph + "\\par}";
        DocPtr doc(LoadBytesIntoNewDocument(scratch.File((L"form" + std::to_wstring(n++) + L".rtf").c_str()), rtf));
        ASSERT_TRUE(doc);
        ASSERT_EQ(LayOutAllPages(doc.get()), 1);
        View* view = NewView(doc.get());
        view->windowless = 1;
        GraphicsCanvas canvas(600, 200);
        SetDCTextAlign(canvas.dc(), TA_BASELINE);
        SetDCBackColour(canvas.dc(), COLORREF(-1));
        DrawStoryOnPage(view, canvas.dc(), &doc->body, 0, kPaintWindow);
        const RECT tabRoom = {5 * 48, 0, 9 * 48, 200};
        const int white = canvas.CountPixels(tabRoom, RGB(255, 255, 255));
        const int ink = (tabRoom.right - tabRoom.left) * (tabRoom.bottom - tabRoom.top) - white;
        if (c.ink) EXPECT_GT(ink, 150) << "a line across the tab's room";
        else EXPECT_EQ(ink, 0);
        FreeView(view);
    }
}
