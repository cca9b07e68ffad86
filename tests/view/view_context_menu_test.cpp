// The view's context menu in a real window: one menu per right click, the
// caret moved to a click outside the selection and the selection kept for
// a click inside it, and the menu key showing it too.
#include <gtest/gtest.h>

#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "shell/menus.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_context_menu.h"
#include "view/view_cursor.h"

namespace {

std::vector<int> gShown;

POINT PointOfRun(View* view, const Paragraph* p, int run, int32_t dx) {
    const TextRun& r = p->runs[run];
    const int page = r.areaColumn & 0xFFF;
    const int32_t y = view->document->pages[page].y + r.lineTop + r.lineHeight / 2 - view->scrollY;
    const int32_t x = r.x + dx - view->scrollX;
    return {LONG(x * 96 / 1200), LONG(y * 96 / 1200)};
}

}  // namespace

TEST(ViewContextMenu, RightClickShowsOneMenuAndMovesTheCaretOutsideTheSelection) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    Document* doc = BuildPagedDocument(2);
    LayOutAllPages(doc);
    ViewWindowFixture w(doc, 800, 600);
    View* view = w.view();
    Paragraph* p = doc->body.first;
    while (p && p->runCount < 3) p = p->next;
    ASSERT_NE(p, nullptr);
    gShown.clear();
    SetPopupMenuHook([](HMENU, int menuId) {
        gShown.push_back(menuId);
        return 0;
    });

    // A selection over the paragraph's first line.
    TextPosition start{p, p->runs[0].offset, 0, 0}, end{p, p->runs[1].offset, 1, 0};
    SetViewCursor(view, &doc->body, &end, &start, 2);
    ASSERT_EQ(view->cursorKind, kCursorSelection);
    struct Case {
        const char* what;
        int run;
        bool keepsSelection;
    } cases[] = {{"inside the selection", 0, true}, {"on a later line", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gShown.clear();
        const POINT at = PointOfRun(view, p, c.run, 30);
        SendMessageW(view->window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageW(view->window, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        ViewWindowFixture::Pump();
        EXPECT_EQ(gShown, std::vector<int>{kViewTextContextMenu});
        if (c.keepsSelection) {
            EXPECT_EQ(view->cursorKind, kCursorSelection);
            EXPECT_EQ(view->anchor.pos.offset, start.offset);
        } else {
            EXPECT_EQ(view->cursorKind, kCursorCaret);
            EXPECT_EQ(view->cursor.pos.paragraph, p);
            EXPECT_EQ(view->cursor.pos.runIndex, c.run);
        }
    }

    // The menu key (WM_CONTEXTMENU without a point) shows it at the caret.
    gShown.clear();
    SendMessageW(view->window, WM_CONTEXTMENU, WPARAM(view->window), MAKELPARAM(-1, -1));
    EXPECT_EQ(gShown, std::vector<int>{kViewTextContextMenu});
    SetPopupMenuHook(nullptr);
}
