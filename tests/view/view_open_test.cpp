// A document window opened the way the program opens one: the file is
// loaded, the window made, and the pages laid out afterwards in idle time.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "nativefmt/load_dispatch.h"
#include "docmodel/document_heaps.h"
#include "services/application_record.h"
#include "tests/support/document_loading.h"
#include "tests/support/paged_documents.h"
#include "tests/support/test_paths.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_cursor.h"
#include "view/view_messages.h"
#include "view/view_scrolling.h"

namespace {

Document* LoadCorpusFile(const char* name) {
    std::wstring path = CorpusPath(std::wstring(name, name + std::strlen(name)).c_str());
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return LoadFileIntoNewDocument(path);
}

int32_t Snap(int32_t units) { return MulDivRound(MulDivRound(units, 96, 1200), 1200, 96); }

}  // namespace

TEST(ViewOpen, PagesAreCentredInAWideWindowOnceLaidOut) {
    Document* doc = LoadCorpusFile("doc/poi_simple-table.doc");
    if (!doc) GTEST_SKIP() << "corpus folder absent";
    ViewWindowFixture w(doc, 1200, 800);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    RunIdleLayout(view, 2000);
    ASSERT_GT(view->document->pageCount, 0);
    const int32_t wc = ViewClientWidthUnits(view);
    ASSERT_GT(wc, view->scrollMaxX + view->scrollMinX);
    EXPECT_EQ(view->scrollX, Snap(-(wc - view->scrollMaxX - view->scrollMinX) / 2));
    w.SavePng(L"view_open_centred.png");
}

TEST(ViewOpen, OnlyTheViewShowsScrollBars) {
    // A long document laid out in idle time, in a maximised window.
    ViewWindowFixture w(BuildPagedDocument(30), 800, 600);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    RunIdleLayout(view, 2000);
    ViewWindowFixture::Pump();
    const LONG clientStyle = GetWindowLongW(App().mdiClientWindow, GWL_STYLE);
    const LONG childStyle = GetWindowLongW(w.child(), GWL_STYLE);
    EXPECT_FALSE(clientStyle & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_FALSE(childStyle & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_TRUE(IsWindowVisible(view->verticalScrollBar));
    // The document window's client area fills the MDI client's.
    RECT client = {}, child = {};
    GetClientRect(App().mdiClientWindow, &client);
    GetClientRect(w.child(), &child);
    EXPECT_EQ(child.right, client.right);
    EXPECT_EQ(child.bottom, client.bottom);
    w.SavePng(L"view_open_scroll_bars.png");
}
