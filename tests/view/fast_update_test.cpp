// The fast update after typing: the lines it re-breaks are the lines a full
// re-layout gives, its pending runs painted over the page give the pixels
// of the page painted after the flush, and the 50 ms rule on a clock the
// test sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "layout/fast_update.h"
#include "layout/paint_flags.h"
#include "layout/paint_pages.h"
#include "layout/pagination.h"
#include "layout/view_device_contexts.h"
#include "shell/document_heaps.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/paged_documents.h"
#include "view/view_cursor.h"

namespace {

const wchar_t* const kWords[] = {L"alpha", L"be", L"gamma", L"delta", L"epsilon", L"zeta", L"eta", L"theta",
                                 L"iota", L"kappa", L"lambda", L"mu"};

// Paragraphs of words, paragraph i of 20 + 9 * (i % 5) words: one to five
// lines each, pages enough for a page end.
void FillBody(Document* doc, int paragraphs) {
    for (int i = 0; i < paragraphs; ++i) {
        std::wstring text;
        const int words = 20 + 9 * (i % 5);
        for (int w = 0; w < words; ++w) {
            if (w) text += L' ';
            text += kWords[(i * 7 + w * 5) % 12];
        }
        AppendTestParagraph(doc, &doc->body, Units(text.c_str()));
    }
}

struct RunGeometry {
    int paragraph, offset, length, x, y, width, lineTop, lineHeight, area;
};

std::string Describe(const RunGeometry& r) {
    return "p" + std::to_string(r.paragraph) + "@" + std::to_string(r.offset) + "+" + std::to_string(r.length) +
           " x" + std::to_string(r.x) + " y" + std::to_string(r.y) + " w" + std::to_string(r.width) + " top" +
           std::to_string(r.lineTop) + " h" + std::to_string(r.lineHeight) + " a" + std::to_string(r.area);
}

RunGeometry GeometryOf(Document* doc, const Paragraph* p, const TextRun& r) {
    return {IndexOfParagraph(&doc->body, p), r.offset, r.length, r.x, r.y, r.width, r.lineTop, r.lineHeight,
            r.areaColumn & 0x0FFF};
}

// The pending runs that the page shows (above the span's bottom, or on it).
std::vector<std::string> PendingLines(Document* doc) {
    std::vector<std::string> out;
    const FastUpdateState* st = GetFastUpdateState(doc);
    if (!st || !st->pending) return out;
    for (int i = 0; i < st->count; ++i) {
        const TextRun& r = st->runs[i];
        if (r.lineTop + r.lineHeight > st->span.bottom) continue;
        out.push_back(Describe(GeometryOf(doc, st->paragraphs[i], r)));
    }
    return out;
}

// The stored runs of a full layout at the same places as the pending ones.
std::vector<std::string> StoredLinesLike(Document* doc, const std::vector<std::string>& pending,
                                         const std::vector<std::pair<int, int>>& places) {
    std::vector<std::string> out;
    for (size_t i = 0; i < pending.size(); ++i) {
        const Paragraph* p = ParagraphAtIndex(&doc->body, places[i].first);
        std::string found = "missing p" + std::to_string(places[i].first) + "@" + std::to_string(places[i].second);
        for (int k = 0; p && k < p->runCount; ++k)
            if (p->runs[k].offset == places[i].second) found = Describe(GeometryOf(doc, p, p->runs[k]));
        out.push_back(found);
    }
    return out;
}

std::vector<std::pair<int, int>> PendingPlaces(Document* doc) {
    std::vector<std::pair<int, int>> out;
    const FastUpdateState* st = GetFastUpdateState(doc);
    for (int i = 0; st && i < st->count; ++i) {
        const TextRun& r = st->runs[i];
        if (r.lineTop + r.lineHeight > st->span.bottom) continue;
        out.push_back({IndexOfParagraph(&doc->body, st->paragraphs[i]), r.offset});
    }
    return out;
}

struct Fixture {
    ScopedExactMeasurer exact;
    EditingFixture f;
    Fixture() {
        FillBody(f.doc, 60);
        LayOutAllPages(f.doc);
    }
};

uint32_t gTicks = 0;
uint32_t TestTicks() { return gTicks; }

}  // namespace

// Each edit's pending lines equal the lines of a full re-layout of the
// edited document, also where the span is kept from one key to the next,
// at a page's end and at the story's end.
TEST(FastUpdate, PendingLinesEqualAFullRelayout) {
    enum Where { kMiddle, kParagraphStart, kPageEnd, kStoryEnd };
    struct Case {
        const char* name;
        Where where;
        int paragraph, offset;
        const wchar_t* typed;  // L"\b" removes the character after the caret
    } cases[] = {
        {"one key in the middle", kMiddle, 7, 60, L"x"},
        {"three keys keep the span", kMiddle, 9, 31, L"wyz"},
        {"a blank that splits a word", kMiddle, 13, 4, L" "},
        {"a paragraph's first unit", kParagraphStart, 11, 0, L"Q"},
        {"removal in the middle", kMiddle, 8, 40, L"\b"},
        {"the last line of a page", kPageEnd, 0, 0, L"k"},
        {"the story's last unit", kStoryEnd, 0, 0, L"zz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture x;
        Document* doc = x.f.doc;
        ASSERT_GT(doc->pageCount, 2);
        int paragraph = c.paragraph, offset = c.offset;
        if (c.where == kPageEnd) {
            const StoryArea& a = doc->body.areas[0];
            paragraph = IndexOfParagraph(&doc->body, a.lastParagraph);
            const TextRun& r = a.lastParagraph->runs[a.lastRun];
            offset = r.offset + r.length / 2;
        } else if (c.where == kStoryEnd) {
            Paragraph* last = doc->body.first;
            while (last->next && last->next->next) last = last->next;
            paragraph = IndexOfParagraph(&doc->body, last);
            offset = last->length;
        }
        x.f.Place(paragraph, offset);
        for (const wchar_t* t = c.typed; *t; ++t) {
            if (*t == L'\b') ASSERT_EQ(DeleteCharacter(x.f.view, nullptr), 1);
            else ASSERT_EQ(TypeTextAtCursor(x.f.view, *t), 1);
            ASSERT_TRUE(IsFastUpdatePending(doc)) << "the fast path ran";
        }
        const std::vector<std::string> pending = PendingLines(doc);
        const std::vector<std::pair<int, int>> places = PendingPlaces(doc);
        ASSERT_FALSE(pending.empty());
        FlushFastUpdate(doc);
        EXPECT_FALSE(IsFastUpdatePending(doc));
        LayOutAllPages(doc);
        EXPECT_EQ(pending, StoredLinesLike(doc, pending, places));
    }
}

// The page painted with the pending runs over it shows the pixels of the
// page painted after the flush (the edited paragraph ends inside the span,
// so nothing after it moves).
TEST(FastUpdate, PaintedPendingLinesEqualThePageAfterTheFlush) {
    Fixture x;
    Document* doc = x.f.doc;
    View* view = x.f.view;
    view->windowless = 1;
    // Paragraph 6 has 20 words on two lines: the span holds all of it.
    x.f.Place(6, 12);
    ASSERT_EQ(TypeTextAtCursor(view, L'W'), 1);
    ASSERT_EQ(TypeTextAtCursor(view, L'W'), 1);
    ASSERT_TRUE(IsFastUpdatePending(doc));
    const int page = GetFastUpdateState(doc)->span.area;
    auto paint = [&](const wchar_t* name) {
        auto canvas = std::make_unique<GraphicsCanvas>(1100, 1400, 1200, 96);
        view->scrollY = doc->pages[page].y - 120;
        PrepareViewDC(canvas->dc(), view);
        FillViewBackground(view, canvas->dc());
        DrawPage(view, canvas->dc(), page, kPaintWindow, 0);
        canvas->SavePng(name);
        return canvas;
    };
    auto pending = paint(L"view/fast_update_pending.png");
    FlushFastUpdate(doc);
    LayOutAllPages(doc);
    auto flushed = paint(L"view/fast_update_flushed.png");
    int differing = 0, ink = 0;
    for (int y = 0; y < flushed->height; ++y)
        for (int px = 0; px < flushed->width; ++px) {
            if (pending->Pixel(px, y) != flushed->Pixel(px, y)) ++differing;
            if (flushed->Pixel(px, y) == RGB(0, 0, 0)) ++ink;
        }
    EXPECT_GT(ink, 1000) << "the page shows text";
    EXPECT_EQ(differing, 0);
}

// Two keys 30 ms apart leave one pending update; the idle check keeps it
// while it is at most 50 ms old and flushes it after.
TEST(FastUpdate, IdleFlushesAfterFiftyMilliseconds) {
    Fixture x;
    Document* doc = x.f.doc;
    SetFastUpdateClock(TestTicks);
    gTicks = 1000;
    x.f.Place(3, 10);
    ASSERT_EQ(TypeTextAtCursor(x.f.view, L'a'), 1);
    gTicks = 1030;
    ASSERT_EQ(TypeTextAtCursor(x.f.view, L'b'), 1);
    EXPECT_TRUE(IsFastUpdatePending(doc));
    gTicks = 1080;
    EXPECT_EQ(FlushFastUpdateIfStale(doc), 0) << "50 ms after the second key is not stale yet";
    EXPECT_TRUE(IsFastUpdatePending(doc));
    gTicks = 1081;
    EXPECT_EQ(FlushFastUpdateIfStale(doc), 1);
    EXPECT_FALSE(IsFastUpdatePending(doc));
    EXPECT_EQ(FlushFastUpdateIfStale(doc), 1) << "nothing pending";
    SetFastUpdateClock(nullptr);
}

// Offsets into the edited paragraph: an insertion at a run boundary
// lengthens both runs; a removal after a tab clears its tab flags, while a
// paragraph end keeps its marks.
TEST(FastUpdate, RunOffsetsShiftAroundTheEdit) {
    EditingFixture f;
    Paragraph* p = AppendTestParagraph(f.doc, &f.doc->body, Units(L"abcde\tghij"));
    TextRun runs[3] = {};
    runs[0].offset = 0, runs[0].length = 5;
    runs[1].offset = 5, runs[1].length = 1, runs[1].flags = 0x0004;
    runs[2].offset = 6, runs[2].length = 4, runs[2].flags = 0x0404;
    TextRun* own = p->runs;
    const uint16_t ownCount = p->runCount;
    p->runs = runs;
    p->runCount = 3;
    ShiftAfterInsert(f.doc, p, 5, 1);
    EXPECT_EQ(runs[0].length, 6);
    EXPECT_EQ(runs[1].offset, 5);
    EXPECT_EQ(runs[1].length, 2);
    EXPECT_EQ(runs[2].offset, 7);
    ShiftAfterRemoval(f.doc, p, 7, 1);
    EXPECT_EQ(runs[1].flags & 0x0404, 0) << "the tab before the removal";
    EXPECT_EQ(runs[2].length, 3);
    ShiftAfterRemoval(f.doc, p, 10, 1);
    EXPECT_EQ(runs[2].flags & 0x0404, 0x0404) << "a paragraph end keeps its marks";
    p->runs = own;
    p->runCount = ownCount;
}
