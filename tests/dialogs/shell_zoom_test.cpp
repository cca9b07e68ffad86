// The zoom dialog run under Wine and driven through its combo box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "controls/dialog_record.h"
#include "docmodel/document.h"
#include "view/document_life.h"
#include "shell/zoom_dialog.h"
#include "tests/support/docmodel_fixtures.h"
#include "view/view_cursor.h"

namespace {
class ZoomDialogTest : public DialogTest {};
}  // namespace

TEST(ZoomValues, PercentAndZoomValueRoundTrip) {
    EXPECT_EQ(ZoomValueOf(100), 1200);
    EXPECT_EQ(ZoomValueOf(75), 1600);
    EXPECT_EQ(ZoomValueOf(150), 800);
    EXPECT_EQ(ZoomPercentOf(1200), 100);
    EXPECT_EQ(ZoomPercentOf(1600), 75);
}

TEST_F(ZoomDialogTest, TypedAndListedZoomsAreCheckedAndApplied) {
    struct Case {
        const char* name;
        int viewMode, zoomKind;
        int32_t zoom;
        const wchar_t* typed;  // null: OK on what the dialog shows
        const wchar_t* shown;  // the combo's text when it opens
        bool refused;          // message 16142 and the dialog stays open
        ZoomChoice choice;
    } cases[] = {
        {"100 % shows 100%", 0, 0, 1200, nullptr, L"100%", false, {0, 1200}},
        {"page width selected", 0, 2, 1200, nullptr, L"Page width", false, {2, 0}},
        {"whole page selected", 0, 1, 1200, nullptr, L"Whole page", false, {1, 0}},
        {"29 refused", 0, 0, 1200, L"29", L"100%", true, {0, 0}},
        {"1001 refused", 0, 0, 1200, L"1001", L"100%", true, {0, 0}},
        {"no number refused", 0, 0, 1200, L"big", L"100%", true, {0, 0}},
        {"30 taken", 0, 0, 1200, L"30", L"100%", false, {0, 4000}},
        {"1000 taken", 0, 0, 1200, L"1000", L"100%", false, {0, 120}},
        {"150 x gives 150", 0, 0, 1200, L"150 x", L"100%", false, {0, 800}},
        {"75 % gives 1600", 0, 0, 1200, L"75 %", L"100%", false, {0, 1600}},
        {"mode 2 starts with the whole page", 2, 1, 1200, nullptr, L"Whole page", false, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document* doc = NewDocument(nullptr, 0);
        ASSERT_NE(doc, nullptr);
        doc->viewMode = c.viewMode;
        View* view = NewView(doc);
        view->zoomKind = c.zoomKind;
        view->zoom = c.zoom;
        MessageRecorder messages;
        std::wstring shown;
        ZoomChoice applied{-1, -1};
        DialogDriver d;
        d.Then([&](HWND dialog) {
            shown = DialogControlText(dialog, kZoomComboId);
            SaveDialogPng(dialog, L"shell_zoom_dialog.png");
        });
        if (c.typed) {
            // As a user does: a click in the field puts the caret where it
            // is pressed (past the short text shown), the text is selected
            // with the keys, and what is typed replaces it.
            d.Then([](HWND dialog) { DialogDriver::Click(dialog, kZoomComboId); });
            d.Then([](HWND dialog) { DialogDriver::Key(dialog, VK_HOME); });
            d.Then([](HWND dialog) { DialogDriver::Key(dialog, VK_END, true); });
            d.Then([&](HWND dialog) { DialogDriver::Type(dialog, c.typed); });
        }
        d.Then([](HWND dialog) { DialogDriver::Command(dialog, IDOK); });
        if (c.refused) {
            // Still open after the message: give up with Cancel.
            d.Then([](HWND dialog) { DialogDriver::Command(dialog, IDCANCEL); });
        }
        const int result = d.Run([&] { return RunZoomDialog(view, &applied); });
        EXPECT_FALSE(d.Stuck());
        EXPECT_EQ(shown, c.shown);
        if (c.refused) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(messages.ids(), (std::vector<uint32_t>{16142}));
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(messages.ids().empty());
            EXPECT_EQ(applied.kind, c.choice.kind);
            if (c.choice.kind == 0) {
                EXPECT_EQ(applied.zoom, c.choice.zoom);
            }
        }
        FreeView(view);
        FreeDocument(doc);
    }
}
