// Document windows on a real frame: a file opens in the view mode and at
// the zoom it was saved with, and the frame's edit-mode commands reach the
// active view.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "tests/support/marks_fixtures.h"
#include "layout/background_layout.h"
#include "docstruct/field_record.h"
#include "docstruct/cross_reference.h"
#include "shell/open_dialog.h"
#include "shell/recent_files.h"
#include "services/settings.h"
#include "shell/startup.h"
#include "shell/view_options.h"
#include "tests/support/scratch_files.h"
#include "nativefmt/load_dispatch.h"
#include "shell/document_activation.h"
#include "shell/document_load.h"
#include "shell/document_open.h"
#include "shell/frame_window.h"
#include "tests/shell/frame_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_test_files.h"
#include "tests/support/started_flag.h"
#include "view/view_cursor.h"
#include "view/view_zoom.h"

namespace {

class DocumentLoad : public RealFrameTest {};

// Saved views of corpus files (read by the Word import) and a file that
// keeps none.
TEST_F(DocumentLoad, AFileOpensInTheViewModeAndZoomItWasSavedWith) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus is not beside the checkout";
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
        // Page view starts at the page's top edge, its header in sight.
        ASSERT_GT(view->document->pageCount, 0);
        EXPECT_GE(view->document->pages[0].y - view->scrollY, 0) << view->scrollY;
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
    StartedFlagForTest notStarted(0);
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
}

// Files chosen to open: the first replaces the active document unless that
// has unsaved changes, the rest open in windows of their own; a file that
// another window shows comes forward there, and one that can't be read
// leaves the window with an empty untitled document.
TEST_F(DocumentLoad, ChosenFilesGoIntoTheActiveDocumentUnlessItHasChanges) {
    SetLoadMessageHook([](uint32_t, const wchar_t*) {});
    SetSettingsFilePath(folder.File(L"qlvconfig.ini").c_str());
    std::wstring a = folder.File(L"a.txt"), b = folder.File(L"b.txt"), c = folder.File(L"c.txt"),
                 d = folder.File(L"d.txt");
    for (const std::wstring& path : {a, b, c, d}) WriteBytesFile(path, {'w', 'o', 'r', 'd', 's'});
    const auto windows = [] {
        int n = 0;
        for (HWND w = GetWindow(App().mdiClientWindow, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (!GetWindow(w, GW_OWNER)) ++n;
        return n;
    };
    const auto title = [](View* v) {
        wchar_t text[100] = L"";
        GetWindowTextW(GetParent(v->window), text, 100);
        return std::wstring(text);
    };
    HWND child = OpenDocumentWindow(nullptr);
    ASSERT_TRUE(child);
    View* view = ViewOfWindow(child);
    Document* doc = view->document;
    const KeyTable* oldKeys = doc->keyTable;
    OpenChosenFiles({a, b, c}, -1, false, doc, view);
    EXPECT_EQ(3, windows());
    EXPECT_EQ(doc, view->document);
    EXPECT_EQ(a, doc->fileName);
    EXPECT_EQ(L"a.txt", title(view));
    EXPECT_NE(oldKeys, doc->keyTable);
    ASSERT_TRUE(doc->body.first && doc->body.first->length >= 5);
    EXPECT_EQ(0, wmemcmp(reinterpret_cast<const wchar_t*>(doc->body.first->text), L"words", 5));
    EXPECT_TRUE(FindDocumentByPath(b.c_str()));
    EXPECT_TRUE(FindDocumentByPath(c.c_str()));

    // With changes the document stays; the file gets a window.
    doc->modified = 1;
    OpenChosenFiles({d}, -1, false, doc, view);
    EXPECT_EQ(4, windows());
    EXPECT_EQ(a, doc->fileName);
    doc->modified = 0;

    // A file shown elsewhere: that window comes forward, nothing is read.
    EXPECT_EQ(0, LoadDocument(doc, view, b.c_str(), 0, 0, 1, 0));
    EXPECT_EQ(a, doc->fileName);
    EXPECT_EQ(FindDocumentByPath(b.c_str()), ActiveDocumentWindow());

    // Unreadable: an empty untitled document in the same window.
    const std::wstring missing = folder.File(L"missing.doc");
    EXPECT_EQ(0, LoadDocument(doc, view, missing.c_str(), 0, 0, 1, 1));
    EXPECT_EQ(doc, view->document);
    EXPECT_EQ(0, doc->fileName[0]);
    EXPECT_EQ(4, windows());
    EXPECT_EQ(0, title(view).rfind(L"Untitled", 0)) << title(view);
    EXPECT_EQ(&doc->body, view->story);
    SetLoadMessageHook(nullptr);
}

// A recent file goes into the active window when files are not to open in
// new windows, and in a window of its own when they are.
TEST_F(DocumentLoad, ARecentFileOpensInTheActiveWindowOrANewOne) {
    SetLoadMessageHook([](uint32_t, const wchar_t*) {});
    SetSettingsFilePath(folder.File(L"qlvconfig.ini").c_str());
    const std::wstring first = folder.File(L"first.txt"), second = folder.File(L"second.txt");
    WriteBytesFile(first, {'o', 'n', 'e'});
    WriteBytesFile(second, {'t', 'w', 'o'});
    const uint32_t options = GlobalViewOptions(1);
    HWND child = OpenDocumentWindow(first.c_str());
    ASSERT_TRUE(child);
    View* view = ViewOfWindow(child);
    AddRecentFile(second.c_str(), 0);
    SetGlobalViewOptions(1, options & ~kOptionOpenInNewWindow);
    EXPECT_EQ(1, OpenRecentFile(view->document, view, 0));
    EXPECT_EQ(second, view->document->fileName);
    EXPECT_EQ(child, ActiveDocumentWindow());
    EXPECT_FALSE(GetWindow(child, GW_HWNDNEXT));  // still one window

    // The file it replaced is still listed; with new windows on, it opens
    // beside.
    wchar_t listed[261] = L"";
    ASSERT_TRUE(GetRecentFile(kFirstRecentCommand + 1, listed, 261, nullptr));
    EXPECT_EQ(first, listed);
    SetGlobalViewOptions(1, options | kOptionOpenInNewWindow);
    EXPECT_EQ(1, OpenRecentFile(view->document, view, 1));
    EXPECT_EQ(second, view->document->fileName);
    HWND other = FindDocumentByPath(first.c_str());
    ASSERT_TRUE(other);
    EXPECT_NE(child, other);
    SetGlobalViewOptions(1, options);
    SetLoadMessageHook(nullptr);
}

// A file whose body starts with a table takes the caret into the first cell.
TEST_F(DocumentLoad, ABodyStartingWithATableTakesTheCaretIntoItsFirstCell) {
    const std::wstring path = folder.File(L"table.rtf");
    WriteBytes(path, "{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000\\intbl First\\cell Second\\cell\\row After\\par}");
    HWND child = OpenDocumentWindow(path.c_str());
    ASSERT_TRUE(child);
    View* view = ViewOfWindow(child);
    Document* doc = view->document;
    ASSERT_TRUE(doc->body.first && (doc->body.first->flags & kParaObject)) << "the body starts with the table";
    Table* table = GetParagraphTable(doc, doc->body.first);
    ASSERT_TRUE(table);
    EXPECT_EQ(GetCellStory(doc, table, 0, 0, false, nullptr), view->story);
    EXPECT_EQ(kCursorCaret, view->cursorKind);
}

// The next document window's place: a caption's height further each time,
// the MDI client's corner as its far end, back to the top left when too
// small.
TEST_F(DocumentLoad, TheNextWindowsPlaceStepsAndStartsAgainWhenTooSmall) {
    RECT client;
    GetClientRect(App().mdiClientWindow, &client);
    const int step = GetSystemMetrics(SM_CYCAPTION) + 2;
    const struct {
        RECT from;
        int mode;
        RECT to;
    } cases[] = {
        // A step down and right, giving up what reaches out of the area.
        {{0, 0, 300, 200}, 0, {step, step, 300 + step, 200 + step}},
        {{0, 0, client.right, client.bottom}, 0, {step, step, client.right, client.bottom}},
        {{10, 10, 20, 20}, 1, {10, 10, client.right, client.bottom}},
        {{0, 0, 90, 300}, 0, {0, 0, 90 + step, 300 + step}},
        {{50, 50, 100, 120}, 2, {0, 0, 100, 120}},
        {{client.right - 80, 0, client.right, client.bottom}, 2, {0, 0, client.right, client.bottom}},
    };
    for (const auto& c : cases) {
        RECT r = c.from;
        AdvanceDocumentRect(&r, c.mode);
        EXPECT_TRUE(EqualRect(&r, &c.to)) << c.mode << ": " << r.left << "," << r.top << "," << r.right << ","
                                          << r.bottom;
    }
}

// A document window in the background that is resized leaves the active
// one's key table in force.
TEST_F(DocumentLoad, ABackgroundWindowLeavesTheActiveWindowsKeysInForce) {
    HWND back = OpenDocumentWindow(nullptr);
    HWND front = OpenDocumentWindow(nullptr);
    ASSERT_TRUE(back && front);
    SendMessageW(App().mdiClientWindow, WM_MDIACTIVATE, WPARAM(front), 0);
    ASSERT_EQ(front, ActiveDocumentWindow());
    const KeyTable* keys = ViewOfWindow(front)->document->keyTable;
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys, App().activeKeyTable);
    SendMessageW(back, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
    EXPECT_EQ(keys, App().activeKeyTable);
}

// After start-up has opened its files: the windows are tiled and the
// active one covers the whole MDI client; with `keep` they stay where they
// are. Either way the next window's place moves on by a caption's height.
TEST_F(DocumentLoad, StartUpTilesTheWindowsAndPutsTheActiveOneOverTheClient) {
    HWND client = App().mdiClientWindow;
    HWND back = OpenDocumentWindow(nullptr);
    HWND front = OpenDocumentWindow(nullptr);
    ASSERT_TRUE(back && front);
    SendMessageW(client, WM_MDIACTIVATE, WPARAM(front), 0);
    const auto placeOf = [&](HWND child) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT area;
    GetClientRect(client, &area);
    const int step = GetSystemMetrics(SM_CYCAPTION) + 2;
    RECT next = {};
    PlaceActiveDocumentWindow(&next, false, SW_SHOWNORMAL);
    ShowWindow(client, SW_SHOW);
    EXPECT_FALSE(IsZoomed(front));
    RECT r = placeOf(front);
    EXPECT_TRUE(EqualRect(&r, &area)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    const RECT tile = placeOf(back);
    EXPECT_LT(tile.right - tile.left, area.right - area.left);
    const RECT expected = {area.left + step, area.top + step, area.right, area.bottom};
    EXPECT_TRUE(EqualRect(&next, &expected));

    PlaceActiveDocumentWindow(&next, true, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(front));
    r = placeOf(back);
    EXPECT_TRUE(EqualRect(&r, &tile));
    const RECT further = {area.left + 2 * step, area.top + 2 * step, area.right, area.bottom};
    EXPECT_TRUE(EqualRect(&next, &further));
}

// At shutdown: a maximised (or no) active document window leaves no line,
// so new windows open maximised; a restored one stores 0.
TEST_F(DocumentLoad, ShutdownStoresWhetherDocumentWindowsOpenMaximised) {
    SetSettingsFilePath(folder.File(L"qlvconfig.ini").c_str());
    const auto stored = [] {
        wchar_t value[16] = L"";
        GetSettingString(SettingId(1012), SettingId(18325), L"<none>", value, 16);
        return std::wstring(value);
    };
    WriteSettingString(SettingId(1012), SettingId(18325), L"0");
    SaveDocumentWindowsMaximised();
    EXPECT_EQ(stored(), L"<none>");
    HWND child = OpenDocumentWindow(nullptr);
    ASSERT_TRUE(child);
    ShowWindow(child, SW_SHOWNORMAL);
    SaveDocumentWindowsMaximised();
    EXPECT_EQ(stored(), L"0");
    ShowWindow(child, SW_SHOWMAXIMIZED);
    SaveDocumentWindowsMaximised();
    EXPECT_EQ(stored(), L"<none>");
    FlushIniFiles();
    SetSettingsFilePath(L"");
}


// A long RTF file shows its first page before the rest is laid out; the
// rest follows in idle time, and once it is done the page count and the
// contents list's page references are those of the whole document.
TEST_F(DocumentLoad, ALongFileShowsItsFirstPageAndLaysOutTheRestInIdleTime) {
    constexpr int kSections = 40;
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
    for (int s = 1; s <= kSections; ++s)
        rtf += "Section " + std::to_string(s) + "\\tab {\\field{\\*\\fldinst PAGEREF sec" + std::to_string(s) +
               "}{\\fldrslt 1}}\\par ";
    for (int s = 1; s <= kSections; ++s)
        rtf += "\\pard\\pagebb {\\*\\bkmkstart sec" + std::to_string(s) + "}Heading " + std::to_string(s) +
               "{\\*\\bkmkend sec" + std::to_string(s) + "}\\par ";
    rtf += "}";
    const std::wstring path = folder.File(L"long.rtf");
    WriteBytesFile(path, std::vector<uint8_t>(rtf.begin(), rtf.end()));

    HWND child = OpenDocumentWindow(path.c_str());
    ASSERT_TRUE(child);
    View* view = ViewOfWindow(child);
    ASSERT_TRUE(view);
    Document* doc = view->document;
    UpdateWindow(child);
    ASSERT_GT(doc->pageCount, 0) << "the first page is laid out";
    EXPECT_TRUE(doc->mainLayout) << "the rest waits for idle time";
    EXPECT_LT(doc->pageCount, kSections + 1);

    for (int slice = 0; doc->mainLayout && slice < 10000; ++slice) BackgroundLayoutSlice(doc);
    ASSERT_FALSE(doc->mainLayout);
    EXPECT_EQ(kSections + 1, doc->pageCount);
    // The contents lines name the pages their headings start.
    Paragraph* line = doc->body.first;
    for (int s = 1; s <= kSections; ++s, line = line->next) {
        ASSERT_TRUE(line);
        uint16_t* record = FieldAt(line, kFieldReference);
        ASSERT_TRUE(record) << s;
        EXPECT_STREQ(std::to_wstring(s + 1).c_str(), UpdateReferenceField(doc, &doc->body, record, false, false)) << s;
    }
    CloseAllDocumentWindows();
}

}  // namespace
