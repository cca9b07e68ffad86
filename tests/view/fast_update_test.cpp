// The fast update after typing: the lines it re-breaks are the lines a full
// re-layout gives, its pending runs painted over the page give the pixels
// of the page painted after the flush, and the 50 ms rule on a clock the
// test sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "docmodel/border_format.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docmodel/text_position.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "graphics/colours.h"
#include "layout/fast_update.h"
#include "layout/inline_sizing_objects.h"
#include "layout/paint_flags.h"
#include "layout/paint_pages.h"
#include "layout/pagination.h"
#include "view/view_device_contexts.h"
#include "docmodel/document_heaps.h"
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
// so nothing after it moves), also where the paragraph is shaded: what lies
// behind the replaced runs shows through.
TEST(FastUpdate, PaintedPendingLinesEqualThePageAfterTheFlush) {
    for (const bool shaded : {false, true}) {
        SCOPED_TRACE(shaded ? "shaded paragraph" : "plain paragraph");
        Fixture x;
        Document* doc = x.f.doc;
        View* view = x.f.view;
        view->windowless = 1;
        if (shaded) {
            LoadBuiltInColours();
            int colour = -1;
            for (int i = 1; i < 60 && colour < 0; ++i) {
                const COLORREF c = GetColourRGB(uint16_t(i));
                if (GetBValue(c) > 180 && GetRValue(c) < 80 && GetGValue(c) < 80) colour = i;
            }
            ASSERT_GT(colour, 0);
            BorderFormat b{};
            InitBorderLines(&b.between, 1);
            InitBorders(&b.borders);
            InitShading(&b.shading);
            b.shading = {0, 1, 100, 0, int16_t(colour), 0};
            Paragraph* p = ParagraphAtIndex(&doc->body, 6);
            ParaFormat pf = doc->paraFormats.items[p->paraFormat];
            pf.borderFormat = int16_t(FindOrAddBorderFormat(doc, &b));
            p->paraFormat = uint16_t(FindOrAddParaFormat(doc, &pf, -1));
            RestartLayoutAtPage(doc, 0, 1);
            LayOutAllPages(doc);
        }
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
        auto pending = paint(shaded ? L"view/fast_update_pending_shaded.png" : L"view/fast_update_pending.png");
        FlushFastUpdate(doc);
        LayOutAllPages(doc);
        auto flushed = paint(shaded ? L"view/fast_update_flushed_shaded.png" : L"view/fast_update_flushed.png");
        int differing = 0, ink = 0;
        for (int y = 0; y < flushed->height; ++y)
            for (int px = 0; px < flushed->width; ++px) {
                if (pending->Pixel(px, y) != flushed->Pixel(px, y)) ++differing;
                if (flushed->Pixel(px, y) == RGB(0, 0, 0)) ++ink;
            }
        EXPECT_GT(ink, 1000) << "the page shows text";
        EXPECT_EQ(differing, 0);
    }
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

// The caret stands where the pending lines put it: typing that pushes the
// word into the next line takes the caret along before the flush, to the
// place a full re-layout gives it.
TEST(FastUpdate, TheCaretFollowsThePendingLines) {
    Fixture x;
    Document* doc = x.f.doc;
    // The last word of paragraph 7's first line.
    Paragraph* p = ParagraphAtIndex(&doc->body, 7);
    ASSERT_NE(p, nullptr);
    int second = 1;
    while (second < p->runCount && !(p->runs[second].flags & 0x0002)) ++second;
    ASSERT_LT(second, p->runCount) << "the paragraph has a second line";
    const TextRun& end = p->runs[second - 1];
    const int place = end.offset + end.length - 2;
    const int firstTop = p->runs[0].lineTop;
    x.f.Place(7, place);
    for (const wchar_t* t = L"wwwwwwwwwwww"; *t; ++t) ASSERT_EQ(TypeTextAtCursor(x.f.view, *t), 1);
    ASSERT_TRUE(IsFastUpdatePending(doc));
    ViewCursor pending = x.f.view->cursor;
    ASSERT_GT(UpdateCursorLayout(doc, &doc->body, &pending, 0), 0);
    EXPECT_GT(pending.y, firstTop) << "the caret went down with its word";

    FlushFastUpdate(doc);
    LayOutAllPages(doc);
    ViewCursor laid = x.f.view->cursor;
    ResolvePositionRun(&laid.pos);
    ASSERT_GT(UpdateCursorLayout(doc, &doc->body, &laid, 0), 0);
    EXPECT_EQ(pending.x, laid.x);
    EXPECT_EQ(pending.y, laid.y);
    EXPECT_EQ(pending.height, laid.height);
    EXPECT_EQ(pending.areaIndex, laid.areaIndex);
}

namespace {

std::wstring Words(int seed, int count) {
    std::wstring text;
    for (int w = 0; w < count; ++w) {
        if (w) text += L' ';
        text += kWords[(seed * 7 + w * 5) % 12];
    }
    return text;
}

// Each pending run that the page shows next to the run at its place in
// the story after a full re-layout.
std::vector<std::string> PendingAgainstStored(Document* doc, Story* story, const wchar_t* typed) {
    std::vector<std::string> pending, stored;
    std::vector<std::pair<int, int>> places;
    const FastUpdateState* st = GetFastUpdateState(doc);
    for (int i = 0; st && st->pending && i < st->count; ++i) {
        const TextRun& r = st->runs[i];
        if (r.lineTop + r.lineHeight > st->span.bottom) continue;
        RunGeometry g = GeometryOf(doc, st->paragraphs[i], r);
        g.paragraph = IndexOfParagraph(story, st->paragraphs[i]);
        pending.push_back(Describe(g));
        places.push_back({g.paragraph, r.offset});
    }
    (void)typed;
    FlushFastUpdate(doc);
    LayOutAllPages(doc);
    for (const auto& place : places) {
        const Paragraph* p = ParagraphAtIndex(story, place.first);
        std::string found = "missing";
        for (int k = 0; p && k < p->runCount; ++k)
            if (p->runs[k].offset == place.second) {
                RunGeometry g = GeometryOf(doc, p, p->runs[k]);
                g.paragraph = place.first;
                found = Describe(g);
            }
        stored.push_back(found);
    }
    std::vector<std::string> out;
    for (size_t i = 0; i < pending.size(); ++i) out.push_back(pending[i] + " | " + stored[i]);
    return out;
}

// A frame or a table cell (by name) after the body's paragraphs, its text
// long enough for several lines; its story. The body goes on after it.
Story* BuildTypingTarget(Document* doc, const std::string& where) {
    Story* story = nullptr;
    if (where == "cell") {
        TableObject* t = CreateTableObject(doc, nullptr, 1, 2, nullptr);
        if (!t) return nullptr;
        Paragraph* tp = AppendTestParagraph(doc, &doc->body, {});
        tp->flags |= kParaObject;
        FillObjectParagraph(doc, tp, t, 1);
        t->anchorStory = &doc->body;
        t->anchorParagraph = tp;
        for (int c = 0; c < 2; ++c) {
            Story* cell = GetCellStory(doc, t->table, 0, c, false, nullptr);
            if (!cell) return nullptr;
            const std::vector<uint16_t> units = Units(Words(c + 3, 40).c_str());
            if (!ResizeParagraphText(cell->first, int(units.size()))) return nullptr;
            for (size_t i = 0; i < units.size(); ++i) cell->first->text[i] = units[i];
            if (c == 0) story = cell;
        }
    } else {
        const int32_t size[2] = {4000, 0};
        FrameObject* frame = CreateFrameObject(doc, size, 0, 0);
        frame->frameFlags |= kFrameSizeAutoHeight;
        story = frame->story;
        Paragraph* empty = story->first;
        story->first = empty->next;
        story->first->prev = nullptr;
        FreeParagraph(doc, empty);
        AppendTestParagraph(doc, story, Units(Words(5, 40).c_str()), 0);
        AppendTestParagraph(doc, &doc->body,
                            Concat({Units(L"before "), ObjectEscape(RegisterObjectHandle(doc, frame)), Units(L" after")}));
    }
    return story;
}

}  // namespace

// Typing in a table cell and in a frame: the pending lines are the lines
// that the cell's or the frame's text gets from a full re-layout.
TEST(FastUpdate, PendingLinesInACellAndAFrameEqualAFullRelayout) {
    for (const char* where : {"frame", "cell"}) {
        SCOPED_TRACE(where);
        ScopedExactMeasurer exact;
        EditingFixture f;
        Document* doc = f.doc;
        FillBody(doc, 4);
        Story* story = BuildTypingTarget(doc, where);
        FillBody(doc, 4);
        LayOutAllPages(doc);
        ASSERT_NE(story, nullptr);
        Paragraph* p = story->first;
        ASSERT_GT(p->runCount, 2) << "the text takes several lines";
        TextPosition at{p, uint16_t(p->runs[1].offset + 3), 0, 0};
        ResolvePositionRun(&at);
        SetViewCursorSimple(f.view, story, &at, nullptr);
        for (const wchar_t* t = L"wxyzwxyzwxyz"; *t; ++t) {
            ASSERT_EQ(TypeTextAtCursor(f.view, *t), 1);
            ASSERT_TRUE(IsFastUpdatePending(doc)) << "the fast path ran";
        }
        const std::vector<std::string> lines = PendingAgainstStored(doc, story, L"");
        ASSERT_FALSE(lines.empty());
        for (const std::string& line : lines) {
            const size_t bar = line.find(" | ");
            EXPECT_EQ(line.substr(0, bar), line.substr(bar + 3));
        }
    }
}

// Typed lines pending in a frame or a cell are painted in their place on
// the page: it shows the pixels of the page painted after the flush (the
// key ends the story's text, so nothing after it moves).
TEST(FastUpdate, PaintedPendingLinesInACellAndAFrameEqualThePageAfterTheFlush) {
    for (const char* where : {"frame", "cell"}) {
        SCOPED_TRACE(where);
        ScopedExactMeasurer exact;
        EditingFixture f;
        Document* doc = f.doc;
        View* view = f.view;
        view->windowless = 1;
        FillBody(doc, 4);
        Story* story = BuildTypingTarget(doc, where);
        ASSERT_NE(story, nullptr);
        FillBody(doc, 4);
        LayOutAllPages(doc);
        Paragraph* p = story->first;
        TextPosition at{p, uint16_t(p->length), 0, 0};
        ResolvePositionRun(&at);
        SetViewCursorSimple(view, story, &at, nullptr);
        ASSERT_EQ(TypeTextAtCursor(view, L'W'), 1);
        ASSERT_EQ(TypeTextAtCursor(view, L'W'), 1);
        ASSERT_TRUE(IsFastUpdatePending(doc));
        auto paint = [&](const std::wstring& name) {
            auto canvas = std::make_unique<GraphicsCanvas>(1100, 1400, 1200, 96);
            view->scrollY = doc->pages[0].y - 120;
            PrepareViewDC(canvas->dc(), view);
            FillViewBackground(view, canvas->dc());
            DrawPage(view, canvas->dc(), 0, kPaintWindow, 0);
            canvas->SavePng(name.c_str());
            return canvas;
        };
        const std::wstring kind = std::string(where) == "cell" ? L"cell" : L"frame";
        auto pending = paint(L"view/fast_update_pending_" + kind + L".png");
        FlushFastUpdate(doc);
        LayOutAllPages(doc);
        auto flushed = paint(L"view/fast_update_flushed_" + kind + L".png");
        int differing = 0, ink = 0;
        for (int y = 0; y < flushed->height; ++y)
            for (int px = 0; px < flushed->width; ++px) {
                if (pending->Pixel(px, y) != flushed->Pixel(px, y)) ++differing;
                if (flushed->Pixel(px, y) == RGB(0, 0, 0)) ++ink;
            }
        EXPECT_GT(ink, 1000) << "the page shows text";
        EXPECT_EQ(differing, 0);
    }
}

// A layout restart at a page drops the cached places of cursors on it or
// after it and keeps those laid out before it; every view waits for its
// place again.
TEST(FastUpdate, ARestartDropsTheCursorPlacesFromItsPageOn) {
    Fixture x;
    Document* doc = x.f.doc;
    View* view = x.f.view;
    ASSERT_GE(doc->pageCount, 4);
    const Paragraph* early = doc->body.areas[0].firstParagraph;
    const Paragraph* late = doc->body.areas[3].lastParagraph;
    const struct {
        const char* name;
        int paragraph;
        int restartPage;
        bool kept;
    } cases[] = {
        {"before the page", IndexOfParagraph(&doc->body, early), 2, true},
        {"on a later page", IndexOfParagraph(&doc->body, late), 2, false},
        {"from the start", IndexOfParagraph(&doc->body, early), 0, false},
    };
    for (const auto& c : cases) {
        LayOutAllPages(doc);
        x.f.Place(c.paragraph, 1);
        view->cursor.flags |= kCursorRunResolved | kCursorLayoutValid;
        view->flags &= ~kViewCursorInvalid;
        RestartLayoutAtPage(doc, c.restartPage, 0);
        EXPECT_TRUE(view->flags & kViewCursorInvalid) << c.name;
        EXPECT_EQ((view->cursor.flags & kCursorRunResolved) != 0, c.kept) << c.name;
    }
    LayOutAllPages(doc);
}
