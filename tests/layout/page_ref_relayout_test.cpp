// Laying the body out again after page references changed their texts:
// the stored pages after the first page that comes out as before are kept
// (and equal those of a layout from the start), while pages that move, or
// pages whose notes the comparison does not follow, are all laid again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "layout/background_layout.h"
#include "layout/pagination.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/long_documents.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {


// The first run of the last page, marked by a shift that only a layout of
// that page takes away again.
struct LastPageMark {
    Paragraph* paragraph = nullptr;
    int run = 0;
    int16_t x = 0;
    explicit LastPageMark(Document* doc) {
        const StoryArea& a = doc->body.areas[doc->body.areaCount - 1];
        if (!a.firstParagraph || a.firstRun >= a.firstParagraph->runCount) return;
        paragraph = a.firstParagraph;
        run = a.firstRun;
        x = paragraph->runs[run].x;
        paragraph->runs[run].x = int16_t(x + 7);
    }
    // True when the page was kept; the mark is taken off then.
    bool Kept() {
        if (run >= paragraph->runCount || paragraph->runs[run].x != x + 7) return false;
        paragraph->runs[run].x = x;
        return true;
    }
};

// The body paragraphs lose their space after: every page holds more text.
void MoveThePages(Document* doc) {
    const uint16_t entry = doc->body.first->next->paraFormat;
    for (Paragraph* p = doc->body.first; p; p = p->next)
        if (p->length > 400) p->paraFormat = entry;
}

}  // namespace

TEST(PageRefRelayout, KeepsTheStoredPagesOnlyWherePagesComeOutAsBefore) {
    ShippedTexts texts;
    ScopedExactMeasurer exact;
    ScratchFolder scratch;
    const std::string rtf = LongRtf(40);
    struct Case {
        const char* name;
        std::function<Document*()> make;
        std::function<void(Document*)> change;
        bool kept;
    };
    const Case cases[] = {
        {"unchanged pages", [&] { return LoadBytesIntoNewDocument(scratch.File(L"a.rtf"), rtf); }, nullptr, true},
        {"pages that move", [&] { return LoadBytesIntoNewDocument(scratch.File(L"b.rtf"), rtf); }, MoveThePages,
         false},
        {"notes on the pages", [] { return BuildPagedDocument(30, true); }, nullptr, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // What a layout from the start gives, the references already right.
        DocPtr whole(k.make());
        ASSERT_TRUE(whole);
        LayOutAllPages(whole.get());
        if (k.change) k.change(whole.get());
        LayOutAllPages(whole.get());
        const LayoutSnapshot expected = TakeLayoutSnapshot(whole.get());
        ASSERT_GT(expected.pageCount, 20);

        DocPtr doc(k.make());
        LayOutAllPages(doc.get());
        if (k.change) k.change(doc.get());
        LastPageMark mark(doc.get());
        ASSERT_TRUE(mark.paragraph);
        // As after references on page 1 changed their texts.
        RestartLayoutForPageRefs(doc.get(), 0);
        RelayoutToPage(doc.get(), 0x7FFF, 1);
        EXPECT_EQ(doc->mainLayout, nullptr);
        EXPECT_EQ(mark.Kept(), k.kept);
        EXPECT_EQ(CompareLayoutSnapshots(expected, TakeLayoutSnapshot(doc.get())), "");
        // The bookmarks and references of the kept pages are listed again.
        EXPECT_EQ(doc->bookmarkCount, whole->bookmarkCount);
        EXPECT_EQ(doc->pageRefCount, whole->pageRefCount);
    }
}

TEST(PageRefRelayout, ReferencesGetTheirPageNumbersAsInALayoutFromTheStart) {
    ShippedTexts texts;
    ScopedExactMeasurer exact;
    ScratchFolder scratch;
    // A contents list, and the same with a reference on its last page too,
    // whose new text may not fit its line.
    std::string late = LongRtf(40);
    late.insert(late.size() - 1, "\\pard\\plain\\f0\\fs24 See page {\\field{\\*\\fldinst PAGEREF sec40}{\\fldrslt 1}} and "
                                 "the word after it.\\par\n");
    for (const std::string& rtf : {LongRtf(40), late}) {
        DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"c.rtf"), rtf));
        ASSERT_TRUE(doc);
        LayOutAllPages(doc.get());  // the references' new texts lay the pages out again
        const LayoutSnapshot refreshed = TakeLayoutSnapshot(doc.get());
        const int bookmarks = doc->bookmarkCount, references = doc->pageRefCount;
        LayOutAllPages(doc.get());
        EXPECT_EQ(CompareLayoutSnapshots(TakeLayoutSnapshot(doc.get()), refreshed), "");
        EXPECT_EQ(doc->bookmarkCount, bookmarks);
        EXPECT_EQ(doc->pageRefCount, references);
    }
}
