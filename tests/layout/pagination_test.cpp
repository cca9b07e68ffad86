// Pagination of documents built in code with the exact measurer: page
// counts, a run stopped after every page (page target, past deadline,
// waiting key) or restarted comes out field by field as one uninterrupted
// run, keep rules, the status texts of long runs, failed growth.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "controls/frame_strips.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_record.h"
#include "layout/field_text_dispatch.h"
#include "layout/line_records.h"
#include "layout/page_layout.h"
#include "layout/page_store.h"
#include "layout/pagination.h"
#include "view/view_refresh.h"
#include "view/document_life.h"
#include "services/busy_state.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"

namespace {


// Runs the main context to its end with the stop set up before each run.
template <typename Setup>
int RunInSlices(Document* doc, Setup setup) {
    RestartLayoutAtPage(doc, 0, 1);
    int slices = 0;
    while (doc->mainLayout && slices < 10000) {
        LayoutContext* c = doc->mainLayout;
        setup(c);
        ++slices;
        if (RunLayoutGuarded(c)) break;
    }
    return slices;
}

// An empty document whose pages hold ten lines each.
Document* NewTenLinePageDocument() {
    Document* doc = NewDocument(nullptr, 0);
    Section& s = doc->sections.items[0];
    s.pageWidth = 12240;
    s.pageHeight = 1440 * 2 + 2515;
    s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = 1440;
    return doc;
}

class Pagination : public ::testing::Test {
protected:
    ScopedExactMeasurer exact;
};

}  // namespace

TEST_F(Pagination, DocumentsComeOutAtTheirPageCounts) {
    // {pages asked, pages laid out}: with the exact measurer the counts are
    // fixed; one-page documents must stay one page.
    const int cases[][2] = {{1, 1}, {10, 10}, {100, 101}, {1000, 1000}};
    for (const auto& c : cases) {
        DocPtr doc(BuildPagedDocument(c[0]));
        const int pages = LayOutAllPages(doc.get());
        std::printf("document of %d pages: %d laid out\n", c[0], pages);
        EXPECT_EQ(pages, c[1]) << c[0];
        EXPECT_EQ(doc->mainLayout, nullptr);
        EXPECT_EQ(doc->body.areaCount, doc->pageCount);
        // Every page holds lines and the pages follow each other down.
        for (int i = 1; i < doc->pageCount; ++i) {
            EXPECT_TRUE(doc->body.areas[i].firstParagraph) << i;
            EXPECT_EQ(doc->pages[i].y, doc->pages[i - 1].y + 15840 + 240) << i;
        }
        // Each page's runs end at its own last run, also where the page's
        // last line was joined into the one before it.
        for (int i = 0; i < doc->pageCount; ++i) {
            const StoryArea& a = doc->body.areas[i];
            ASSERT_TRUE(a.lastParagraph) << "page " << i;
            int strays = 0;
            for (const Paragraph* p = a.firstParagraph; p; p = p->next) {
                const int from = p == a.firstParagraph ? a.firstRun : 0;
                const int to = p == a.lastParagraph ? a.lastRun + 1 : p->runCount;
                for (int k = from; k < to && k < p->runCount; ++k)
                    if ((p->runs[k].areaColumn & 0x0FFF) != i) ++strays;
                if (p == a.lastParagraph) break;
            }
            EXPECT_EQ(strays, 0) << "page " << i;
        }
    }
}

TEST_F(Pagination, InterruptedRunsEqualOneUninterruptedRun) {
    for (int pages : {10, 100}) {
        SCOPED_TRACE(pages);
        DocPtr whole(BuildPagedDocument(pages, true));
        LayOutAllPages(whole.get());
        const LayoutSnapshot expected = TakeLayoutSnapshot(whole.get());
        ASSERT_GT(expected.pageCount, 1);
        ASSERT_GT(expected.notesOnLaterPages, 1);

        DocPtr byPage(BuildPagedDocument(pages, true));
        const int slices = RunInSlices(byPage.get(), [&](LayoutContext* c) {
            c->flags = (c->flags & ~kRunStopMask) | kRunStopPage;
            c->targetPage = byPage->pageCount - 1;  // stops after the next page
        });
        // Section ends come without a stop: the run ends the section first.
        EXPECT_GE(slices, expected.pageCount * 2 / 3) << pages;
        EXPECT_EQ(CompareLayoutSnapshots(expected, TakeLayoutSnapshot(byPage.get())), "") << "page target " << pages;

        DocPtr byDeadline(BuildPagedDocument(pages, true));
        const int deadlineSlices = RunInSlices(byDeadline.get(), [](LayoutContext* c) {
            c->flags = (c->flags & ~kRunStopMask) | kRunStopDeadline;
            c->deadline = 0;
        });
        EXPECT_GE(deadlineSlices, expected.pageCount / 2);
        EXPECT_EQ(CompareLayoutSnapshots(expected, TakeLayoutSnapshot(byDeadline.get())), "") << "deadline " << pages;

        // A key waiting for a real window stops every run after its first page.
        HWND window = CreateWindowExW(0, L"STATIC", L"keys", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(window);
        PostMessageW(window, WM_KEYDOWN, 'A', 0);
        DocPtr byKey(BuildPagedDocument(pages, true));
        const int keySlices = RunInSlices(byKey.get(), [&](LayoutContext* c) {
            c->flags = (c->flags & ~kRunStopMask) | kRunStopKey;
            c->keyWindow = window;
        });
        EXPECT_GE(keySlices, expected.pageCount / 2);
        EXPECT_EQ(CompareLayoutSnapshots(expected, TakeLayoutSnapshot(byKey.get())), "") << "key " << pages;
        DestroyWindow(window);

        // Restarted in the middle and at a section's first page.
        DocPtr restarted(BuildPagedDocument(pages, true));
        LayOutAllPages(restarted.get());
        int inside = -1, sectionStart = -1;
        for (int i = 1; i < restarted->body.areaCount; ++i) {
            const StoryArea& a = restarted->body.areas[i];
            if (inside < 0 && a.firstRun > 0) inside = i;
            if (sectionStart < 0 && a.firstParagraph && (a.firstParagraph->flags & kParaSectionStart)) sectionStart = i;
        }
        EXPECT_GT(inside, 0) << "a page that begins inside a paragraph";
        if (pages >= 100) {
            EXPECT_GT(sectionStart, 0) << "a page that begins a section";
        }
        for (int page : {inside, sectionStart, restarted->pageCount / 2, restarted->pageCount - 1}) {
            if (page <= 0) continue;
            RestartLayoutAtPage(restarted.get(), page, 0);
            RelayoutToPage(restarted.get(), 0x7FFF, 1);
            EXPECT_EQ(CompareLayoutSnapshots(expected, TakeLayoutSnapshot(restarted.get())), "")
                << "restart at " << page << " of " << pages;
        }
    }
}

TEST_F(Pagination, RelayoutToPageRunsOnlyWhenNeededAndStopsPastTheTarget) {
    DocPtr doc(BuildPagedDocument(40));
    RestartLayoutAtPage(doc.get(), 0, 1);
    ASSERT_TRUE(doc->mainLayout);
    EXPECT_EQ(RelayoutToPage(doc.get(), 10, 1), 0);
    // Page 10 asked: pages 0 to 11 are laid out, the run stops after 11
    // (later when page 11 ends a section: a run never stops there).
    EXPECT_GE(doc->pageCount, 12);
    int before = doc->pageCount;
    EXPECT_EQ(RelayoutToPage(doc.get(), before, 1), 0) << "equal to the pages laid out: runs";
    EXPECT_GE(doc->pageCount, before + 2);
    before = doc->pageCount;
    EXPECT_EQ(RelayoutToPage(doc.get(), before - 1, 1), 0);
    EXPECT_EQ(doc->pageCount, before) << "below the pages laid out: nothing runs";
    doc->stateFlags |= kDocLayoutLocked;
    EXPECT_EQ(RelayoutToPage(doc.get(), 0x7FFF, 1), 0);
    EXPECT_EQ(doc->pageCount, before);
    doc->stateFlags &= ~kDocLayoutLocked;
    EXPECT_EQ(RelayoutToPage(doc.get(), 0x7FFF, 1), 1);
    EXPECT_EQ(doc->mainLayout, nullptr);
    EXPECT_EQ(doc->knownPageCount, doc->pageCount);
}

TEST_F(Pagination, LongRunsShowTheLayoutStatus) {
    DocPtr doc(BuildPagedDocument(50));
    LayOutAllPages(doc.get());
    ASSERT_GE(doc->pageCount, 40);
    const int total = doc->pageCount;
    struct Case {
        int laidOut, target;
        bool busy, status;
    };
    // 16014 with the busy cursor when the last layout had more than 6 pages
    // beyond those laid out; as a status message for a far page target.
    const Case cases[] = {{10, 0x7FFF, true, false},
                          {total - 6, 0x7FFF, false, false},
                          {10, 20, false, true},
                          {10, 16, false, false}};
    for (const Case& k : cases) {
        RestartLayoutAtPage(doc.get(), 0, 1);
        while (doc->mainLayout && doc->pageCount < k.laidOut) {
            LayoutContext* c = doc->mainLayout;
            c->flags = (c->flags & ~kRunStopMask) | kRunStopPage;
            c->targetPage = doc->pageCount - 1;
            RunLayoutGuarded(c);
        }
        const int laidOut = doc->pageCount;
        ASSERT_LE(laidOut, k.laidOut + 2);
        doc->knownPageCount = total;
        const bool busy = k.target == 0x7FFF && total > laidOut + 6;
        const bool status = k.target != 0x7FFF && k.target > laidOut + 6;
        EXPECT_EQ(busy, k.busy) << laidOut;
        EXPECT_EQ(status, k.status) << laidOut;
        // The busy state shows its text on the status item as it begins
        // and clears it as it ends; a status message alone sets it once.
        const int statusBefore = ItemTextOnStripsCount(1);
        RelayoutToPage(doc.get(), k.target, 1);
        EXPECT_EQ(ItemTextOnStripsCount(1) - statusBefore, busy ? 2 : status ? 1 : 0) << laidOut << " " << k.target;
        EXPECT_EQ(BusyNesting(), 0);
        RelayoutToPage(doc.get(), 0x7FFF, 1);
    }
}

// Laying out to a paragraph far beyond the pages laid out shows the busy
// state (its text as it begins, cleared as it ends); a near one does not.
TEST_F(Pagination, LayingOutToAFarParagraphShowsTheBusyState) {
    DocPtr doc(BuildPagedDocument(50));
    const struct {
        int ahead;
        bool busy;
    } cases[] = {{200, true}, {81, true}, {80, false}, {10, false}};
    for (const auto& k : cases) {
        RestartLayoutAtPage(doc.get(), 0, 1);
        RelayoutToPage(doc.get(), 2, 1);
        ASSERT_NE(doc->mainLayout, nullptr);
        const Paragraph* last = nullptr;
        for (int i = 0; i < doc->pageCount; ++i)
            if (doc->body.areas[i].lastParagraph) last = doc->body.areas[i].lastParagraph;
        ASSERT_NE(last, nullptr);
        Paragraph* target = const_cast<Paragraph*>(last);
        int ahead = 0;
        for (; ahead < k.ahead && target->next; ++ahead) target = target->next;
        ASSERT_EQ(ahead, k.ahead);
        const int statusBefore = ItemTextOnStripsCount(1);
        LayoutToParagraph(doc.get(), &doc->body, target);
        EXPECT_GT(target->runCount, 0) << k.ahead;
        EXPECT_EQ(ItemTextOnStripsCount(1) - statusBefore, k.busy ? 2 : 0) << k.ahead;
        EXPECT_EQ(BusyNesting(), 0);
    }
    RelayoutToPage(doc.get(), 0x7FFF, 1);
}

namespace {

// Three one-line paragraphs, laid out; the second carries the given
// paragraph flags and format flags.
DocPtr LayOutThreeParagraphs(uint16_t paraFlags, uint16_t formatFlags, Paragraph** second) {
    DocPtr doc(NewTenLinePageDocument());
    ParaFormat f = doc->paraFormats.items[0];
    const int plain = FindOrAddParaFormat(doc.get(), &f, -1);
    f.flags |= formatFlags;
    const int breaking = FindOrAddParaFormat(doc.get(), &f, -1);
    Story* body = &doc->body;
    Paragraph* empty = body->first;
    body->first = empty->next;
    body->first->prev = nullptr;
    FreeParagraph(doc.get(), empty);
    AppendTestParagraph(doc.get(), body, Units(L"first"), plain);
    *second = AppendTestParagraph(doc.get(), body, Units(L"second"), breaking);
    (*second)->flags |= paraFlags;
    AppendTestParagraph(doc.get(), body, Units(L"third"), plain);
    LayOutAllPages(doc.get());
    return doc;
}

}  // namespace

TEST_F(Pagination, AFormatsBreakBeforeStartsAPage) {
    // The second paragraph's format asks for a page break before it.
    const struct {
        uint16_t flag;
        int pages;
    } cases[] = {
        {0, 1},
        {kParaFormatPageBreakBefore, 2},
    };
    for (const auto& k : cases) {
        Paragraph* second = nullptr;
        DocPtr doc = LayOutThreeParagraphs(0, k.flag, &second);
        ASSERT_EQ(doc->pageCount, k.pages) << k.flag;
        if (k.pages == 2) {
            EXPECT_EQ(doc->body.areas[1].firstParagraph, second);
        }
    }
}

TEST_F(Pagination, AColumnBreakInTheLastColumnStartsAPage) {
    // One column: a column break before the second paragraph, from the
    // paragraph itself or from its format, has no column left to go to and
    // takes it to the next page.
    const struct {
        uint16_t paraFlag;
        uint16_t formatFlag;
        int pages;
    } cases[] = {
        {0, 0, 1},
        {0x0040, 0, 2},
        {0, kParaFormatColumnBreakBefore, 2},
    };
    for (const auto& k : cases) {
        Paragraph* second = nullptr;
        DocPtr doc = LayOutThreeParagraphs(k.paraFlag, k.formatFlag, &second);
        ASSERT_EQ(doc->pageCount, k.pages) << k.paraFlag << " " << k.formatFlag;
        if (k.pages == 2) {
            EXPECT_EQ(doc->body.areas[1].firstParagraph, second);
        }
    }
}

TEST_F(Pagination, KeepRulesMoveThePageEnd) {
    // A heading kept with its paragraph at a page foot goes to the next
    // page; a widowed last line takes a line of its paragraph with it.
    DocPtr doc(NewDocument(nullptr, 0));
    Section& s = doc->sections.items[0];
    s.pageWidth = 12240;
    s.pageHeight = 1440 * 2 + 250 * 10;  // ten lines a page
    s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = 1440;
    ParaFormat f = doc->paraFormats.items[0];
    f.flags &= uint16_t(~kParaHyphenationOn);
    const int plain = FindOrAddParaFormat(doc.get(), &f, -1);
    f.flags |= kParaKeepWithNext;
    const int keep = FindOrAddParaFormat(doc.get(), &f, -1);
    f.flags = uint16_t((f.flags & ~kParaKeepWithNext) | kParaWidowControl);
    const int widow = FindOrAddParaFormat(doc.get(), &f, -1);
    Story* body = &doc->body;
    Paragraph* empty = body->first;
    body->first = empty->next;
    body->first->prev = nullptr;
    FreeParagraph(doc.get(), empty);
    for (int i = 0; i < 9; ++i) AppendTestParagraph(doc.get(), body, Units(L"line"), plain);
    Paragraph* heading = AppendTestParagraph(doc.get(), body, Units(L"heading"), keep);
    Paragraph* after = AppendTestParagraph(doc.get(), body, Units(L"text"), plain);
    LayOutAllPages(doc.get());
    ASSERT_EQ(doc->pageCount, 2);
    EXPECT_EQ(body->areas[1].firstParagraph, heading);
    EXPECT_EQ(after->runs[0].areaColumn & 0x0FFF, 1);

    // Eight one-line paragraphs, then a three-line paragraph with widow
    // control: its last line alone would go over; two lines go instead.
    DocPtr w(NewDocument(nullptr, 0));
    w->sections.items[0] = s;
    Story* wb = &w->body;
    Paragraph* e = wb->first;
    wb->first = e->next;
    wb->first->prev = nullptr;
    FreeParagraph(w.get(), e);
    ParaFormat wf = w->paraFormats.items[0];
    wf.flags = uint16_t((wf.flags & ~kParaHyphenationOn) | kParaWidowControl);
    const int wformat = FindOrAddParaFormat(w.get(), &wf, -1);
    (void)widow;
    for (int i = 0; i < 7; ++i) AppendTestParagraph(w.get(), wb, Units(L"line"), wformat);
    std::wstring long_text;
    for (int i = 0; i < 70; ++i) long_text += L"word ";  // 450 units a word: lines of 20, 20, 20, 10
    Paragraph* three = AppendTestParagraph(w.get(), wb, Units(long_text.c_str()), wformat);
    LayOutAllPages(w.get());
    ASSERT_EQ(w->pageCount, 2);
    ASSERT_GE(three->runCount, 4);
    int onFirst = 0;
    for (int i = 0; i < three->runCount; ++i)
        if ((three->runs[i].flags & 0x0002) && (three->runs[i].areaColumn & 0x0FFF) == 0) ++onFirst;
    EXPECT_EQ(onFirst, 2) << "two lines go over, not one";
}

TEST_F(Pagination, APageThatCannotBeStoredStopsTheRunAtItsStart) {
    DocPtr doc(BuildPagedDocument(10));
    RestartLayoutAtPage(doc.get(), 0, 1);
    // The page table and areas grow by ten: the 11th growth step fails.
    SetPageStoreGrowthBudget(3);
    const int result = RelayoutToPage(doc.get(), 0x7FFF, 1);
    SetPageStoreGrowthBudget(-1);
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(doc->mainLayout) << "the run stays resumable";
    const int stored = doc->pageCount;
    EXPECT_EQ(doc->body.areaCount, stored);
    // Resumed with memory, the layout equals one that never failed.
    EXPECT_EQ(RelayoutToPage(doc.get(), 0x7FFF, 1), 1);
    DocPtr whole(BuildPagedDocument(10));
    LayOutAllPages(whole.get());
    EXPECT_EQ(CompareLayoutSnapshots(TakeLayoutSnapshot(whole.get()), TakeLayoutSnapshot(doc.get())), "");
}

TEST_F(Pagination, TwoColumnAreasBalanceAndStoreTheirBlocks) {
    DocPtr doc(BuildPagedDocument(100));
    LayOutAllPages(doc.get());
    int balanced = 0;
    for (int i = 0; i < doc->body.areaCount; ++i) {
        StoryArea* a = &doc->body.areas[i];
        if (!a->firstParagraph || a->firstParagraph->pageFormat == 0) continue;
        // The two columns of the page end within a line or two of each other.
        int bottom[2] = {0, 0};
        for (Paragraph* p = a->firstParagraph; p; p = p->next) {
            for (int k = 0; k < p->runCount; ++k) {
                const TextRun& r = p->runs[k];
                if ((r.areaColumn & 0x0FFF) != i) continue;
                const int col = r.areaColumn >> 12;
                if (col < 2 && r.lineTop + r.lineHeight > bottom[col]) bottom[col] = r.lineTop + r.lineHeight;
            }
            if (p == a->lastParagraph) break;
        }
        if (bottom[1] > 0) {
            ++balanced;
            EXPECT_LE(std::abs(bottom[0] - bottom[1]), 600) << "page " << i;
        }
    }
    EXPECT_GT(balanced, 0);
}

TEST_F(Pagination, PageNumberFieldsShowThePageTheyLandOn) {
    DocPtr doc(NewTenLinePageDocument());
    ParaFormat f = doc->paraFormats.items[0];
    f.flags &= uint16_t(~kParaHyphenationOn);
    const int plain = FindOrAddParaFormat(doc.get(), &f, -1);
    Story* body = &doc->body;
    Paragraph* empty = body->first;
    body->first = empty->next;
    body->first->prev = nullptr;
    FreeParagraph(doc.get(), empty);
    std::vector<Paragraph*> paragraphs;
    for (int i = 0; i < 25; ++i)
        paragraphs.push_back(AppendTestParagraph(
            doc.get(), body, Concat({Units(L"page "), FieldEscape(1, std::vector<uint16_t>(22, 0))}), plain));
    LayOutAllPages(doc.get());
    ASSERT_EQ(doc->pageCount, 3);
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        Paragraph* p = paragraphs[i];
        std::wstring shown;
        for (int k = 0; k < p->runCount; ++k)
            if (p->runs[k].flags & 0x2000)
                for (int u = 0; u < p->runs[k].length; ++u) shown += wchar_t(p->text[p->runs[k].offset + u]);
        EXPECT_EQ(shown, std::to_wstring(i / 10 + 1)) << "paragraph " << i;
    }
}

// A page-count field on the first page is laid out before the count is
// known; the refresh after the complete run gives it the final count.
TEST_F(Pagination, PageCountFieldsTakeTheCountAfterTheRun) {
    DocPtr doc(NewTenLinePageDocument());
    Story* body = &doc->body;
    std::vector<uint16_t> record(64);
    int size = 64;
    ASSERT_TRUE(MakeNumberStyleField(record.data(), &size, -1, 0, 0));
    record.resize(size_t(size));
    Paragraph* first = body->first;
    ASSERT_TRUE(ResizeParagraphText(first, size));
    std::copy(record.begin(), record.end(), first->text);
    for (int i = 0; i < 24; ++i) AppendTestParagraph(doc.get(), body, Units(L"line"));
    LayOutAllPages(doc.get());
    ASSERT_EQ(doc->pageCount, 3);
    EXPECT_EQ(doc->pageRefCount, 1);
    EXPECT_EQ(FieldWord(first->text, kPageNumberValueByte), 3);
    EXPECT_STREQ(GetFieldText(body, first, first->text, nullptr, kFieldModeCurrent, nullptr), L"3");
}

// A reference whose target does not exist (a bookmark, a note or an object
// of that name) shows its "not found" text and the layout goes on to the
// document's last page, also when the reference stands on the first page.
TEST_F(Pagination, AReferenceWithoutItsTargetLeavesTheRestLaidOut) {
    const int kinds[][2] = {{kReferenceBookmark, kReferenceShowPage}, {kReferenceBookmark, kReferenceShowText},
                            {kReferenceNote, kReferenceShowPage},     {kReferenceNote, kReferenceShowText},
                            {kReferenceObject, kReferenceShowPage}};
    for (const auto& k : kinds) {
        DocPtr doc(NewTenLinePageDocument());
        Story* body = &doc->body;
        std::vector<uint16_t> record(kReferenceFieldUnits);
        int size = kReferenceFieldUnits;
        ASSERT_TRUE(MakeReferenceField(record.data(), &size, k[0], k[1], L"nowhere"));
        Paragraph* first = body->first;
        ASSERT_TRUE(ResizeParagraphText(first, size + 3));
        first->text[0] = L's';
        first->text[1] = L'e';
        first->text[2] = L'e';
        std::copy(record.begin(), record.end(), first->text + 3);
        for (int i = 0; i < 44; ++i) AppendTestParagraph(doc.get(), body, Units(L"line"));
        EXPECT_EQ(LayOutAllPages(doc.get()), 5) << "kind " << k[0] << " show " << k[1];
        EXPECT_EQ(doc->mainLayout, nullptr);
        EXPECT_EQ(doc->pageCount, 5);
        EXPECT_TRUE(FieldByte(first->text + 3, kReferenceStateByte) & kReferenceNotFound);
    }
}

// A frame story laid again from one of its areas on keeps the areas before
// and comes out as the whole story laid out in one run: the same runs in
// every paragraph and the same areas.
TEST_F(Pagination, AStoryLaidAgainFromAnAreaEqualsTheWholeRun) {
    DocPtr doc(NewDocument(nullptr, 0));
    FrameObject* frame = CreateFrameObject(doc.get(), nullptr, 0, 0);
    ASSERT_TRUE(frame);
    Story* story = frame->story;
    std::wstring words;
    for (int i = 0; i < 60; ++i) words += L"word" + std::to_wstring(i) + L" ";
    for (int i = 0; i < 6; ++i) AppendTestParagraph(doc.get(), story, Units(words.c_str()), 0);
    const int16_t insets[4] = {100, 100, 100, 100};
    ASSERT_TRUE(SetStoryAreaGeometry(story, 6, 4000, 2200, insets));
    auto snapshot = [&] {
        std::vector<uint8_t> bytes;
        for (Paragraph* p = story->first; p; p = p->next)
            bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(p->runs),
                         reinterpret_cast<uint8_t*>(p->runs + p->runCount));
        for (int i = 0; i < story->areaCount; ++i) {
            const StoryArea& a = story->areas[i];
            const int32_t fields[] = {a.firstParagraph ? a.firstParagraph->order : -1, a.firstRun,
                                      a.lastParagraph ? a.lastParagraph->order : -1, a.lastRun, a.width, a.height};
            bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(fields),
                         reinterpret_cast<const uint8_t*>(fields + 6));
        }
        return bytes;
    };
    ASSERT_EQ(LayoutWholeStory(doc.get(), story, 0, 0), 1);
    ASSERT_GE(story->areaCount, 4);
    const std::vector<uint8_t> whole = snapshot();
    for (int n : {1, 3, 0}) {
        LayoutContext* c = CreateStoryContext(story, n, 0);
        ASSERT_TRUE(c) << n;
        EXPECT_EQ(story->areaCount, n) << "the areas from " << n << " on are laid again";
        EXPECT_NE(RunLayoutSections(c), LayoutStatus::kStop);
        ReleaseStoryContext(c);
        EXPECT_EQ(snapshot(), whole) << "laid again from area " << n;
    }
}
