// Menu state rules that read the document: the change-tracking switches
// and the comment display are checked by the document's flags.
#include <windows.h>

#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "shell/document_heaps.h"
#include "shell/menu_state.h"
#include "shell/menus.h"
#include "tests/support/shell_language_builder.h"
#include "view/view_cursor.h"

TEST(MenuRules, DocumentFlagsCheckTheirItems) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_TRUE(doc);
    View* view = NewView(doc);
    ASSERT_TRUE(view);
    const struct {
        int trackChanges, marksOnScreen, marksInPrint;
        uint16_t optionsB;
    } cases[] = {{1, 0, 1, 0x400}, {0, 1, 0, 0}};
    for (const auto& c : cases) {
        doc->tracking.trackChanges = c.trackChanges;
        doc->tracking.showMarksOnScreen = c.marksOnScreen;
        doc->tracking.showMarksInPrint = c.marksInPrint;
        doc->optionsB = c.optionsB;
        HMENU menu = CreatePopupMenu();
        for (UINT id : {6241u, 6242u, 6243u, 6248u}) AppendMenuEntry(menu, MF_STRING, id, L"Item", nullptr);
        UpdateMenuState(view, menu, 0, 1);
        auto checked = [&](UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) ? 1 : 0; };
        EXPECT_EQ(checked(6241), c.trackChanges);
        EXPECT_EQ(checked(6242), c.marksOnScreen);
        EXPECT_EQ(checked(6243), c.marksInPrint);
        EXPECT_EQ(checked(6248), (c.optionsB & 0x400) ? 0 : 1);  // comments shown
        DestroyOwnMenu(menu);
    }
    FreeView(view);
    FreeDocument(doc);
}
