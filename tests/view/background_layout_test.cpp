// Background layout through the idle entry: slices stopped by a waiting
// key give the same pages and runs as one uninterrupted run, a finished
// document hands the slice on to another one, and painting now is refused
// while a run is in progress.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "docmodel/document.h"
#include "layout/background_layout.h"
#include "layout/pagination.h"
#include "view/document_life.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "view/view_cursor.h"

namespace {


// A key waits in the queue for the life of the scope, so that every slice
// stops at its first page boundary.
class WaitingKey {
public:
    WaitingKey() {
        window = CreateWindowExW(0, L"STATIC", L"keys", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        PostMessageW(window, WM_KEYDOWN, 'A', 0);
    }
    ~WaitingKey() {
        MSG msg;
        while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
        }
        DestroyWindow(window);
    }
    HWND window = nullptr;
};

}  // namespace

TEST(BackgroundLayout, SlicesGiveTheSamePagesAndRunsAsOneRun) {
    ScopedExactMeasurer exact;
    for (int pages : {12, 60}) {
        SCOPED_TRACE(pages);
        DocPtr whole(BuildPagedDocument(pages, true));
        LayOutAllPages(whole.get());
        const LayoutSnapshot expected = TakeLayoutSnapshot(whole.get());

        DocPtr sliced(BuildPagedDocument(pages, true));
        RestartLayoutAtPage(sliced.get(), 0, 1);
        int slices = 0;
        {
            WaitingKey key;
            ASSERT_TRUE(key.window);
            while (sliced->mainLayout && slices < 10000) {
                EXPECT_EQ(BackgroundLayoutSlice(sliced.get()), 1);
                ++slices;
            }
        }
        EXPECT_EQ(BackgroundLayoutSlice(sliced.get()), 0) << "nothing left to do";
        EXPECT_GE(slices, expected.pageCount / 2) << "the key stopped the slices";
        EXPECT_EQ(CompareLayoutSnapshots(expected, TakeLayoutSnapshot(sliced.get())), "");
    }
}

TEST(BackgroundLayout, AFinishedDocumentLetsAnotherOneGoOn) {
    ScopedExactMeasurer exact;
    DocPtr done(BuildPagedDocument(3));
    LayOutAllPages(done.get());
    DocPtr pending(BuildPagedDocument(8));
    RestartLayoutAtPage(pending.get(), 0, 1);
    View* a = NewView(done.get());
    View* b = NewView(pending.get());
    int slices = 0;
    while (pending->mainLayout && slices < 1000) {
        BackgroundLayoutSlice(done.get());
        ++slices;
    }
    EXPECT_EQ(pending->mainLayout, nullptr);
    EXPECT_GE(pending->pageCount, 8);
    EXPECT_EQ(BackgroundLayoutSlice(done.get()), 0);
    FreeView(b);
    FreeView(a);
}

TEST(BackgroundLayout, PaintingNowIsRefusedDuringARun) {
    ScopedExactMeasurer exact;
    DocPtr doc(BuildPagedDocument(6));
    RestartLayoutAtPage(doc.get(), 0, 1);
    RelayoutToPage(doc.get(), 1, 1);
    const int pages = doc->pageCount;
    doc->stateFlags |= kDocLayoutLocked;  // as while a run is in progress
    EXPECT_EQ(RepaintDocumentViewsNow(doc.get(), 0x40000000), 0);
    EXPECT_EQ(doc->pageCount, pages) << "no second run inside the first";
    EXPECT_EQ(BackgroundLayoutSlice(doc.get()), 1) << "a locked layout waits for the next idle call";
    EXPECT_EQ(doc->pageCount, pages);
    doc->stateFlags &= ~kDocLayoutLocked;
    EXPECT_EQ(RepaintDocumentViewsNow(doc.get(), 0x40000000), 1);
    EXPECT_EQ(doc->mainLayout, nullptr) << "laid out completely";
    EXPECT_GE(doc->pageCount, 6);
}
