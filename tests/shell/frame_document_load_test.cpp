// Document windows on a real frame: a file opens in the view mode and at
// the zoom it was saved with, and the frame's edit-mode commands reach the
// active view.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "docmodel/document.h"
#include "nativefmt/load_dispatch.h"
#include "shell/document_activation.h"
#include "shell/document_load.h"
#include "shell/document_open.h"
#include "shell/frame_window.h"
#include "tests/shell/frame_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_test_files.h"
#include "view/view_cursor.h"
#include "view/view_zoom.h"

namespace {

class DocumentLoad : public RealFrameTest {};

// Saved views of corpus files (read by the Word import) and a file that
// keeps none.
TEST_F(DocumentLoad, AFileOpensInTheViewModeAndZoomItWasSavedWith) {
    SetLoadMessageHook([](uint32_t, const wchar_t*) {});
    const std::wstring plain = folder.File(L"plain.txt");
    WriteBytesFile(plain, {'t', 'w', 'o', ' ', 'w', 'o', 'r', 'd', 's'});
    const struct {
        std::wstring path;
        int viewMode, zoomKind;
        int32_t zoom;  // 0: fitted to the window
    } cases[] = {
        {CorpusPath(L"doc/poi_header_image.doc"), 0, kZoomPageWidth, 0},  // page view, page width
        {CorpusPath(L"doc/tika_testComment.doc"), 0, kZoomPercentage, 800},  // page view, 150 %
        {plain, 0, kZoomPercentage, 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(NarrowForLog(c.path.c_str()));
        HWND child = OpenDocumentWindow(c.path.c_str());
        ASSERT_TRUE(child);
        View* view = ViewOfWindow(child);
        ASSERT_TRUE(view);
        EXPECT_EQ(c.viewMode, view->document->viewMode);
        EXPECT_EQ(c.zoomKind, view->zoomKind);
        if (c.zoom) {
            EXPECT_EQ(c.zoom, view->zoom);
        } else {
            EXPECT_NE(1200, view->zoom);  // fitted, not left at 100 %
        }
        CloseAllDocumentWindows();
    }
    SetLoadMessageHook(nullptr);
}

// What a reader stored, applied to a window's view: the mode goes through
// the view's own switch (with its margins), a missing zoom falls back to
// 100 % in page view, HTML always shows without pages.
TEST_F(DocumentLoad, StoredViewSettingsReachTheView) {
    const struct {
        int storedMode, storedKind;
        int32_t storedZoom;
        int requestedType;
        int viewMode, zoomKind;
        int32_t zoom, topMargin;
    } cases[] = {
        {3, 0, 600, 0, 3, kZoomPercentage, 600, 94},   // outline view at 200 %
        {2, 0, 1600, 0, 2, kZoomPercentage, 1600, 94},  // normal view at 75 %
        {3, 0, 0, 0, 0, kZoomPercentage, 1200, 236},   // no zoom saved: page view
        {0, 0, 900, kTypeHtml, 2, kZoomPercentage, 900, 94},
        {0, kZoomWholePage, 1200, 0, 0, kZoomWholePage, 0, 236},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storedMode << " " << c.storedZoom << " " << c.requestedType);
        HWND child = OpenDocumentWindow(nullptr);
        ASSERT_TRUE(child);
        View* view = ViewOfWindow(child);
        ASSERT_TRUE(view);
        Document* doc = view->document;
        doc->storedViewMode = uint8_t(c.storedMode);
        doc->storedZoomMode = uint8_t(c.storedKind);
        doc->storedZoom = c.storedZoom;
        doc->requestedType = int16_t(c.requestedType);
        ApplyLoadedDocumentToView(view, 0, 0);
        EXPECT_EQ(c.viewMode, doc->viewMode);
        EXPECT_EQ(c.zoomKind, view->zoomKind);
        if (c.zoom) {
            EXPECT_EQ(c.zoom, view->zoom);
        }
        EXPECT_EQ(c.topMargin, doc->screenMargins[1]);
        EXPECT_EQ(0, doc->optionWord1 & 0x4000);  // the relayout it asked for was done
        CloseAllDocumentWindows();
    }
}

// The menus', keys' and strips' edit-mode commands go to the active view:
// object selection, the sticky object mode, and back to text editing.
TEST_F(DocumentLoad, EditModeCommandsReachTheActiveView) {
    HWND child = OpenDocumentWindow(nullptr);
    ASSERT_TRUE(child);
    View* view = ViewOfWindow(child);
    ASSERT_TRUE(view);
    const struct {
        int command, editMode;
        bool sticky;
    } steps[] = {
        {kCommandObjectMode, 1, false},
        {kCommandStickyObjectMode, 1, true},   // first toggle: sticky
        {kCommandStickyObjectMode, 0, false},  // then back to text in page view
        {kCommandStickyObjectMode, 1, false},  // from text: object selection
        {kCommandTextMode, 0, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.command);
        SendMessageW(frame, WM_COMMAND, WPARAM(s.command), 0);
        EXPECT_EQ(s.editMode, view->editMode);
        EXPECT_EQ(s.sticky, (view->viewOptions & 2) != 0);
    }
    // Back in the text, the caret stands at its start.
    EXPECT_EQ(kCursorCaret, view->cursorKind);
    EXPECT_EQ(&view->document->body, view->story);
}

// Command lines handed over while the program starts wait in a queue; the
// start runs each once, in order, and the queue is empty after it (a
// later modal loop runs nothing again).
TEST_F(DocumentLoad, QueuedCommandLinesRunOnceInTheOrderReceived) {
    const std::wstring first = folder.File(L"first.txt"), second = folder.File(L"second.txt");
    WriteBytesFile(first, {'o', 'n', 'e'});
    WriteBytesFile(second, {'t', 'w', 'o'});
    const int started = App().startupComplete;
    App().startupComplete = 0;
    RunOrQueueCommandLine(L"\"" + first + L"\"");
    RunOrQueueCommandLine(L"\"" + second + L"\"");
    EXPECT_EQ(2, QueuedCommandLineCount());
    EXPECT_FALSE(GetWindow(App().mdiClientWindow, GW_CHILD));
    RunQueuedCommandLines();
    EXPECT_EQ(0, QueuedCommandLineCount());
    HWND front = GetWindow(App().mdiClientWindow, GW_CHILD);
    ASSERT_TRUE(front);
    wchar_t title[100] = L"";
    GetWindowTextW(front, title, 100);
    EXPECT_STREQ(L"second.txt", title);  // the last one opened is in front
    RunQueuedCommandLines();
    int windows = 0;
    for (HWND c = front; c; c = GetWindow(c, GW_HWNDNEXT)) ++windows;
    EXPECT_EQ(2, windows);
    App().startupComplete = started;
}

}  // namespace
