// Menu state rules that read the document: the change-tracking switches
// and the comment display are checked by the document's flags.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "docmodel/document.h"
#include "layout/pagination.h"
#include "docstruct/header_footer_sets.h"
#include "view/header_footer_frame.h"
#include "view/document_life.h"
#include "shell/menu_state.h"
#include "shell/menus.h"
#include "tests/support/editing_fixtures.h"
#include "tests/support/shell_language_builder.h"
#include "docstruct/frame_chain.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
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
    // The two cases are opposites, so each item is seen both checked and unchecked. The screen
    // flag also differs from the print flag in both, so items 6242 and 6243 can't pass with each
    // other's flag.
    for (const auto& c : cases) {
        doc->tracking.trackChanges = c.trackChanges;
        doc->tracking.showMarksOnScreen = c.marksOnScreen;
        doc->tracking.showMarksInPrint = c.marksInPrint;
        doc->optionsB = c.optionsB;
        // A new menu for each case keeps a check mark of the first from being read in the second.
        HMENU menu = CreatePopupMenu();
        for (UINT id : {6241u, 6242u, 6243u, 6248u}) AppendMenuEntry(menu, MF_STRING, id, L"Item", nullptr);
        UpdateMenuState(view, menu, 0, 1);
        // GetMenuState returns -1 for an item that is gone, which has the MF_CHECKED bit set and
        // reads as 1. Such an item still fails in the case that expects 0.
        auto checked = [&](UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) ? 1 : 0; };
        EXPECT_EQ(checked(6241), c.trackChanges);
        EXPECT_EQ(checked(6242), c.marksOnScreen);
        EXPECT_EQ(checked(6243), c.marksInPrint);
        // This bit works the other way round: 0x400 hides the comments, so the first case expects
        // no check mark and the second, with 0, expects one.
        EXPECT_EQ(checked(6248), (c.optionsB & 0x400) ? 0 : 1);  // comments shown
        DestroyOwnMenu(menu);
    }
    FreeView(view);
    FreeDocument(doc);
}

// Header and footer items are named for the cursor's page: going to the
// header it has, or adding one; without a known page they keep their text.
TEST(MenuRules, HeaderAndFooterItemsFollowTheCursorsPage) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_TRUE(doc);
    View* view = NewView(doc);
    ASSERT_TRUE(view);
    auto label = [](HMENU menu, UINT id) {
        wchar_t text[64] = L"";
        GetMenuEntryText(menu, id, text, 64, MF_BYCOMMAND);
        return std::wstring(text);
    };
    // Both items start as "Item" in a new menu, so any other text read back was set by
    // UpdateMenuState from the state of the document at that moment.
    auto update = [&](std::wstring* header, std::wstring* footer) {
        HMENU menu = CreatePopupMenu();
        for (UINT id : {6007u, 6008u}) AppendMenuEntry(menu, MF_STRING, id, L"Item", nullptr);
        UpdateMenuState(view, menu, 0, 1);
        *header = label(menu, 6007);
        *footer = label(menu, 6008);
        DestroyOwnMenu(menu);
    };
    std::wstring header, footer;
    // The items depend on the cursor's page, so the document is laid out before the cursor is set.
    // The page count is asserted because pages[0] is read further down.
    RestartLayoutAtPage(doc, 0, 1);
    RelayoutToPage(doc, 0x7FFF, 1);
    ASSERT_GT(doc->pageCount, 0);
    SetViewCursor(view, &doc->body, nullptr, nullptr, 0);
    update(&header, &footer);
    EXPECT_EQ(header, L"Add a Hea&der");
    EXPECT_EQ(footer, L"Add a &Footer");

    // Asking for the header frame of the first page gives that page a header. Only the header item
    // may change after this; the footer item still offers to add one.
    ASSERT_TRUE(GetHeaderFooterFrame(doc, doc->pages[0].section, GetPageHeaderSlot(doc, 0), 1, -1));
    update(&header, &footer);
    EXPECT_EQ(header, L"Go to Hea&der");
    EXPECT_EQ(footer, L"Add a &Footer");
    FreeView(view);
    FreeDocument(doc);
}

// The chain items stay only for one selected frame that has a frame after
// (5955) or before (5956) it.
TEST(MenuRules, FrameChainItemsNeedALinkOfTheSelectedFrame) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    EditingFixture e;
    FrameObject* frame[3];
    // Frames 0 and 1 become a chain of two and frame 2 stays alone, which gives a frame with only
    // a next one, one with only a previous one, and one with neither.
    for (auto*& f : frame) f = CreateFrameObject(e.doc, nullptr, 0, 0);
    ASSERT_EQ(LinkTextFrames(e.doc, frame[0], frame[1], nullptr, 0), 1);
    const struct {
        int cursorKind, selected;
        bool next, previous;
    } cases[] = {
        {kCursorFrame, 0, true, false},  // first of a chain
        {kCursorFrame, 1, false, true},  // last of it
        {kCursorFrame, 2, false, false},  // a frame of its own
        {kCursorCaret, 0, false, false},  // nothing selected
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        // The last case keeps frame 0 in selectedFrame, which does have a next frame, but the
        // cursor is a caret. Both items must go, so the cursor kind counts and not the pointer
        // alone.
        e.view->cursorKind = c.cursorKind;
        e.view->selectedFrame = frame[c.selected];
        HMENU menu = CreatePopupMenu();
        for (UINT id : {5955u, 5956u, 6241u}) AppendMenuEntry(menu, MF_STRING, id, L"Item", nullptr);
        UpdateMenuState(e.view, menu, 0, 1);
        // GetMenuState returns -1 when no item has the id, so this tells a removed item from one
        // that is merely greyed.
        EXPECT_EQ(c.next, GetMenuState(menu, 5955, MF_BYCOMMAND) != UINT(-1));
        EXPECT_EQ(c.previous, GetMenuState(menu, 5956, MF_BYCOMMAND) != UINT(-1));
        // This item comes right after the two that may be removed; a removal that moved the
        // following items up and then skipped one would show here.
        EXPECT_NE(GetMenuState(menu, 6241, MF_BYCOMMAND), UINT(-1));  // the next item keeps its place
        DestroyOwnMenu(menu);
    }
    // The view lets go of the frame before the frames are freed, and the chain is undone first so
    // that no frame is freed while another links to it.
    e.view->cursorKind = kCursorCaret;
    e.view->selectedFrame = nullptr;
    UnlinkTextFrames(e.doc, frame[0], nullptr, 0);
    for (auto* f : frame) FreeInlineObject(e.doc, f);
}
