// Relayout after an edit: a note or cell whose size stays is laid out again
// where it stands and the body keeps its pages; otherwise the body restarts,
// and either way the pages and lines equal a full layout of the edited
// document. Also the section entries, the frame change classes, the restart
// page, the font merge and the page width of a view wrapped to its window.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "layout/background_layout.h"
#include "layout/inline_sizing_objects.h"
#include "layout/pagination.h"
#include "layout/positioned_object_anchors.h"
#include "view/view_layout.h"
#include "view/view_refresh.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_cursor.h"
#include "view/view_modes.h"

namespace {


constexpr int kPages = 12;

// The runs of every paragraph of a story, and its areas.
std::string StoryLines(Document* doc, Story* story) {
    std::string out;
    for (int k = 0; k < story->areaCount; ++k) {
        const StoryArea& a = story->areas[k];
        out += "area " + std::to_string(k) + " " + std::to_string(a.width) + "x" + std::to_string(a.height) + "\n";
    }
    int index = 0;
    for (Paragraph* p = story->first; p; p = p->next, ++index)
        for (int i = 0; i < p->runCount; ++i) {
            const TextRun& r = p->runs[i];
            out += "p" + std::to_string(index) + "@" + std::to_string(r.offset) + "+" + std::to_string(r.length) +
                   " a" + std::to_string(r.areaColumn) + " x" + std::to_string(r.x) + " y" + std::to_string(r.y) +
                   " w" + std::to_string(r.width) + " top" + std::to_string(r.lineTop) + "\n";
        }
    (void)doc;
    return out;
}

void ReplaceText(Document* doc, Paragraph* p, const std::wstring& text) {
    (void)doc;
    ASSERT_TRUE(ResizeParagraphText(p, int(text.size())));
    for (size_t i = 0; i < text.size(); ++i) p->text[i] = uint16_t(text[i]);
}

// Another letter in place of the first one: the same width, the same lines.
void SwapFirstLetter(Document* doc, Story* story) {
    std::wstring text(story->first->text, story->first->text + story->first->length);
    text[0] = text[0] == L'q' ? L'r' : L'q';
    ReplaceText(doc, story->first, text);
}

void AddWords(Document* doc, Story* story) {
    std::wstring text(story->first->text, story->first->text + story->first->length);
    for (int i = 0; i < 40; ++i) text += L" grown";
    ReplaceText(doc, story->first, text);
}

// A table of one cell after body paragraph `after`, holding `text`.
Story* AddOneCellTable(Document* doc, int after, const std::wstring& text) {
    TableObject* t = CreateTableObject(doc, nullptr, 1, 1, nullptr);
    if (!t) return nullptr;
    Paragraph* at = ParagraphAtIndex(&doc->body, after);
    Paragraph* tp = AppendTestParagraph(doc, &doc->body, {});
    // Moved from the story's end to after `at`.
    tp->prev->next = tp->next;
    tp->next->prev = tp->prev;
    tp->next = at->next;
    tp->prev = at;
    at->next->prev = tp;
    at->next = tp;
    tp->flags |= kParaObject;
    tp->section = at->section;
    tp->pageFormat = at->pageFormat;
    FillObjectParagraph(doc, tp, t, 1);
    t->anchorStory = &doc->body;
    t->anchorParagraph = tp;
    Story* cell = GetCellStory(doc, t->table, 0, 0, false, nullptr);
    if (cell) ReplaceText(doc, cell->first, text);
    return cell;
}

using Where = std::function<Story*(Document*)>;
using Edit = std::function<void(Document*, Story*)>;

// The edited document laid out partially (from the relayout entry) against
// the same document edited before one full layout.
void ExpectSameAsFullLayout(Document* (*build)(), const Where& where, const Edit& edit, bool restarts) {
    DocPtr partial(build());
    LayOutAllPages(partial.get());
    const int pages = partial->pageCount;
    const LayoutSnapshot before = TakeLayoutSnapshot(partial.get());
    Story* story = where(partial.get());
    ASSERT_NE(story, nullptr);
    edit(partial.get(), story);
    InvalidateParagraphLayout(partial.get(), story, story->first);
    EXPECT_EQ(partial->mainLayout != nullptr, restarts) << "the body restarts only when the size changed";
    if (!restarts) {
        EXPECT_EQ(partial->pageCount, pages);
        EXPECT_EQ(CompareLayoutSnapshots(before, TakeLayoutSnapshot(partial.get())), "") << "the body kept its pages";
    }
    if (partial->mainLayout) RelayoutToPage(partial.get(), 0x7FFF, 1);

    DocPtr full(build());
    Story* same = where(full.get());
    ASSERT_NE(same, nullptr);
    edit(full.get(), same);
    LayOutAllPages(full.get());
    EXPECT_EQ(CompareLayoutSnapshots(TakeLayoutSnapshot(full.get()), TakeLayoutSnapshot(partial.get())), "");
    EXPECT_EQ(StoryLines(full.get(), same), StoryLines(partial.get(), story));
}

Document* NotesDocument() { return BuildPagedDocument(kPages, true); }
// The same notes kept for the end of their section (1) or of the document (2).
template <int kPlacement>
Document* EndNotesDocument() {
    Document* doc = BuildPagedDocument(kPages, true);
    doc->notes.placement = uint8_t(kPlacement);
    return doc;
}
Document* TableDocument() {
    Document* doc = BuildPagedDocument(kPages);
    AddOneCellTable(doc, 40, L"cell text of several words that runs over more than one line in its cell");
    return doc;
}

// The fourth note the body refers to.
Story* FourthNote(Document* doc) {
    int seen = 0;
    for (Paragraph* p = doc->body.first; p; p = p->next)
        for (int pos = 0; pos < p->length; pos += EscapeUnitsAt(p->text, pos)) {
            if (p->text[pos] != kEscField || SoundFieldRecordAt(p->text, pos, p->length) <= 0) continue;
            const uint16_t* record = p->text + pos;
            if (FieldType(record) != kFieldNoteMark || !FieldByte(record, kNoteReferenceByte)) continue;
            InlineObject* note = NoteOfMark(doc, record);
            if (note && note->type == kObjectFrame && ++seen == 4) return static_cast<FrameObject*>(note)->story;
        }
    return nullptr;
}

Story* TheCell(Document* doc) {
    for (Paragraph* p = doc->body.first; p; p = p->next)
        if (p->flags & kParaObject)
            if (Table* t = GetParagraphTable(doc, p)) return GetCellStory(doc, t, 0, 0, false, nullptr);
    return nullptr;
}

}  // namespace

TEST(StoryRelayout, AnEditKeepingTheSizeRelaysInPlaceAndEqualsAFullLayout) {
    ScopedExactMeasurer exact;
    struct Case {
        const char* name;
        Document* (*build)();
        Where where;
        Edit edit;
        bool restarts;
    } cases[] = {
        {"note, same height", NotesDocument, FourthNote, SwapFirstLetter, false},
        {"note, grown", NotesDocument, FourthNote, AddWords, true},
        {"section-end note, grown", EndNotesDocument<1>, FourthNote, AddWords, true},
        {"document-end note, grown", EndNotesDocument<2>, FourthNote, AddWords, true},
        {"cell, same height", TableDocument, TheCell, SwapFirstLetter, false},
        {"cell, grown", TableDocument, TheCell, AddWords, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsFullLayout(c.build, c.where, c.edit, c.restarts);
    }
}

// A grown note kept for the document's end restarts the layout at the
// body's last page, not at the page of its mark.
TEST(StoryRelayout, AGrownEndNoteRestartsWhereTheNotesStand) {
    ScopedExactMeasurer exact;
    DocPtr doc(EndNotesDocument<2>());
    LayOutAllPages(doc.get());
    const int pages = doc->pageCount;
    Story* story = FourthNote(doc.get());
    ASSERT_NE(story, nullptr);
    AddWords(doc.get(), story);
    InvalidateParagraphLayout(doc.get(), story, story->first);
    ASSERT_NE(doc->mainLayout, nullptr);
    EXPECT_GE(doc->pageCount, pages - 2) << "the pages before the last are kept";
    RelayoutToPage(doc.get(), 0x7FFF, 1);
}

// Asking for a frame's or a cell's items lays the body out as far as the
// paragraph that anchors the story, and no further than needed.
TEST(StoryRelayout, StoryItemsOfAFrameOrACellLayTheBodyOutToTheirAnchor) {
    ScopedExactMeasurer exact;
    for (const char* where : {"frame", "cell"}) {
        SCOPED_TRACE(where);
        DocPtr doc(BuildPagedDocument(kPages));
        Document* d = doc.get();
        int paragraphs = 0;
        for (const Paragraph* p = d->body.first; p; p = p->next) ++paragraphs;
        const int late = paragraphs * 3 / 4;
        Story* story = nullptr;
        Paragraph* anchor = nullptr;
        if (std::string(where) == "cell") {
            story = AddOneCellTable(d, late, L"cell text");
            anchor = ParagraphAtIndex(&d->body, late)->next;
        } else {
            FrameObject* frame = CreateFrameObject(d, nullptr, 0, 0);
            anchor = ParagraphAtIndex(&d->body, late);
            frame->anchorStory = &d->body;
            frame->anchorParagraph = anchor;
            story = frame->story;
        }
        ASSERT_NE(story, nullptr);
        RestartLayoutAtPage(d, 0, 1);
        RelayoutToPage(d, 1, 1);
        ASSERT_NE(d->mainLayout, nullptr);
        auto laidOut = [&] {
            return anchor->runCount > 0 && (anchor->runs[anchor->runCount - 1].areaColumn & 0x0FFF) < d->pageCount;
        };
        EXPECT_FALSE(laidOut()) << "the anchor lies beyond the pages laid out";
        EXPECT_EQ(RelayoutStoryItems(story, 0), 1);
        EXPECT_TRUE(laidOut());
        EXPECT_NE(d->mainLayout, nullptr) << "the rest of the body waits";
        RelayoutToPage(d, 0x7FFF, 1);
    }
}

TEST(StoryRelayout, FrameChangeClasses) {
    ScopedExactMeasurer exact;
    DocPtr doc(NewDocument(nullptr, 0));
    FrameObject* other = CreateFrameObject(doc.get(), nullptr, 0, 0);
    struct Case {
        const char* name;
        uint16_t flags;
        uint16_t frameFlags;
        bool linked;
        uint32_t pageFlags;
        int expected;
    } cases[] = {
        {"fixed header", kObjectHeaderFrame, 0, false, 0, 0},
        {"growing footer", kObjectFooterFrame, kFrameSizeAutoHeight, false, 0, 1},
        {"growing page-numbered header that changed size", kObjectHeaderFrame, kFrameSizeAutoHeight | 0x08, false,
         0x0200, 2},
        {"note", kObjectNote, kFrameSizeAutoHeight, false, 0, 1},
        {"comment", kObjectCommentFrame, 0, false, 0, 1},
        {"frame in the text", kObjectInText, 0, false, 0, 2},
        {"fixed positioned frame", kObjectHostItem, 0, false, 0, 1},
        {"growing positioned frame", kObjectHostItem, kFrameSizeAutoWidth, false, 0, 2},
        {"linked positioned frame", kObjectHostItem, 0, true, 0, 2},
        {"story asks for the body", kObjectNote, 0, false, 0x2000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameObject* f = CreateFrameObject(doc.get(), nullptr, c.flags, 0);
        ASSERT_NE(f, nullptr);
        f->frameFlags = c.frameFlags;
        f->nextFrame = c.linked ? other : nullptr;
        f->story->layoutState[0] = c.pageFlags;
        EXPECT_EQ(ClassifyFrameChange(f), c.expected);
        f->nextFrame = nullptr;
    }
}

// A restart begins a page early only where the page could take text back;
// restarting at a section and laying the section's pages gives the pages of
// one run.
TEST(StoryRelayout, SectionRestartsAndTheRestartPage) {
    ScopedExactMeasurer exact;
    DocPtr doc(BuildPagedDocument(30));
    LayOutAllPages(doc.get());
    const LayoutSnapshot whole = TakeLayoutSnapshot(doc.get());
    int sectionPage = -1, midParagraph = -1, paragraphStart = -1;
    for (int i = 1; i < doc->pageCount; ++i) {
        const StoryArea& a = doc->body.areas[i];
        if (sectionPage < 0 && (a.firstParagraph->flags & kParaSectionStart) && a.firstRun == 0) sectionPage = i;
        if (midParagraph < 0 && a.firstRun > 0) midParagraph = i;
        if (paragraphStart < 0 && a.firstRun == 0 && !(a.firstParagraph->flags & (kParaSectionStart | kParaOwnPageFormat)))
            paragraphStart = i;
    }
    ASSERT_GT(sectionPage, 0);
    ASSERT_GT(midParagraph, 0);
    ASSERT_GT(paragraphStart, 0);
    EXPECT_EQ(AdjustRestartPage(doc.get(), sectionPage), sectionPage);
    EXPECT_EQ(AdjustRestartPage(doc.get(), midParagraph), midParagraph - 1);
    EXPECT_EQ(AdjustRestartPage(doc.get(), paragraphStart), paragraphStart - 1);
    EXPECT_EQ(AdjustRestartPage(doc.get(), 0), 0);

    const int section = doc->pages[sectionPage].section;
    RelayoutSection(doc.get(), section);
    ASSERT_NE(doc->mainLayout, nullptr);
    EXPECT_EQ(doc->pageCount, sectionPage) << "the pages from the section's first on are laid out again";
    RelayoutToPage(doc.get(), 0x7FFF, 1);
    EXPECT_EQ(CompareLayoutSnapshots(whole, TakeLayoutSnapshot(doc.get())), "");

    // From the start, page by page until the section has a page.
    RestartLayoutAtPage(doc.get(), 0, 1);
    RelayoutPages(doc.get(), section, 1);
    ASSERT_GT(doc->pageCount, sectionPage);
    EXPECT_EQ(doc->pages[sectionPage].section, section);
    EXPECT_LT(doc->pageCount, whole.pageCount) << "no further than asked";

    FreeDocumentLayout(doc.get());
    EXPECT_EQ(doc->mainLayout, nullptr);
    EXPECT_GT(doc->pageCount, sectionPage) << "the stored pages stay";
}

// A positioned object's anchor or text change restarts the body where the
// object stands (its anchor paragraph's page, one early where text can come
// back; its own page when anchored to a page), and the layout completed
// from there gives the pages of one run.
TEST(StoryRelayout, ObjectsRestartTheBodyWhereTheyArePlaced) {
    ScopedExactMeasurer exact;
    DocPtr doc(BuildPagedDocument(kPages));
    AddAnchoredTestObjects(doc.get(), 9);
    LayOutAllPages(doc.get());
    const LayoutSnapshot whole = TakeLayoutSnapshot(doc.get());
    InlineObject* anchored = nullptr;
    InlineObject* onPage = nullptr;
    for (int k = 0; k < doc->objectLayer->count; ++k) {
        InlineObject* host = doc->objectLayer->objects[k]->hostItem;
        if (!host) continue;
        if (host->placementFlags & kHostPageAnchored) {
            if (!onPage) onPage = host;
        } else if (host->placementParagraph > 100 && !anchored) {
            anchored = host;
        }
    }
    ASSERT_NE(anchored, nullptr);
    ASSERT_NE(onPage, nullptr);
    Paragraph* anchor = ParagraphAtIndex(&doc->body, anchored->placementParagraph);
    ASSERT_NE(anchor, nullptr);
    const int anchorPage = PageIndexOfParagraph(doc.get(), anchor);
    ASSERT_GT(anchorPage, 0);
    struct Case {
        const char* name;
        std::function<void()> change;
        int restartPage;
    } cases[] = {
        {"anchor of a paragraph-anchored object", [&] { RelayoutObjectAnchor(doc.get(), anchored); }, anchorPage},
        {"anchor of a page-anchored object", [&] { RelayoutObjectAnchor(doc.get(), onPage); }, onPage->placementPage},
        {"text of a page-anchored object", [&] { RelayoutObjectText(doc.get(), onPage); }, onPage->placementPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        ASSERT_NE(doc->mainLayout, nullptr);
        EXPECT_EQ(doc->pageCount, c.restartPage) << "the pages from the restart on are laid out again";
        RelayoutToPage(doc.get(), 0x7FFF, 1);
        EXPECT_EQ(CompareLayoutSnapshots(whole, TakeLayoutSnapshot(doc.get())), "");
    }
    // The layout reaches an object's anchor paragraph, and no further.
    RestartLayoutAtPage(doc.get(), 0, 1);
    EXPECT_EQ(RelayoutObjectRecord(doc.get(), anchored, -1), 1);
    EXPECT_GT(anchor->runCount, 0);
    EXPECT_GE(doc->pageCount, anchorPage);
    EXPECT_LT(doc->pageCount, whole.pageCount);
}

// A marked font entry that has a namesake takes the namesake's index once
// the layout is complete.
TEST(StoryRelayout, MarkedFontsMergeWithTheirNamesakeAfterTheLayout) {
    ScopedExactMeasurer exact;
    DocPtr doc(NewDocument(nullptr, 0));
    const int first = FindOrAddFont(doc.get(), L"Merge Face");
    const int second = FindOrAddFont(doc.get(), L"Other Face");
    const int unmarked = FindOrAddFont(doc.get(), L"Third Face");
    ASSERT_NE(first, second);
    wcscpy(doc->fonts.items[second].name, L"Merge Face");
    doc->fonts.items[second].extra[1] = 1;
    wcscpy(doc->fonts.items[unmarked].name, L"Merge Face");
    ASSERT_GE(doc->charFormats.count, 1);
    doc->charFormats.items[0].westernFont = int16_t(second);
    doc->charFormats.items[0].complexFont = int16_t(unmarked);
    doc->fontMergePending = 1;
    RestartLayoutAtPage(doc.get(), 0, 1);
    BackgroundLayoutSlice(doc.get());
    if (doc->mainLayout) {
        EXPECT_EQ(doc->charFormats.items[0].westernFont, second) << "not while the layout runs";
        while (doc->mainLayout) BackgroundLayoutSlice(doc.get());
    }
    EXPECT_EQ(doc->fontMergePending, 0);
    EXPECT_EQ(doc->charFormats.items[0].westernFont, first);
    EXPECT_EQ(doc->charFormats.items[0].complexFont, unmarked) << "an unmarked entry stays";
}

// The normal view wrapped to its window lays its text to the window's
// width at the view's zoom.
TEST(StoryRelayout, AWrappedNormalViewTakesTheWindowsWidth) {
    ScopedExactMeasurer exact;
    DocPtr doc(BuildPagedDocument(3));
    HWND window = CreateWindowExW(0, L"STATIC", L"view", WS_POPUP, 0, 0, 480, 300, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(window);
    View* view = NewView(doc.get());
    view->window = window;
    view->embedded = 1;
    view->scale = 1200;
    doc->viewMode = 2;
    RECT client;
    GetClientRect(window, &client);
    const int dpi = GetDeviceCaps(GetDC(nullptr), LOGPIXELSX);
    const int expected = MulDiv(client.right, 1200, dpi) - 2 * doc->screenMargins[2];
    EXPECT_EQ(UpdateWindowPageWidth(view), 1);
    EXPECT_EQ(doc->windowPageWidth, expected);
    EXPECT_EQ(UpdateWindowPageWidth(view), 0) << "unchanged";
    LayOutAllPages(doc.get());
    ASSERT_GT(doc->body.areaCount, 0);
    EXPECT_EQ(doc->body.areas[0].width, expected);
    view->scale = 600;  // 200 %
    EXPECT_EQ(UpdateWindowPageWidth(view), 1);
    EXPECT_NEAR(doc->windowPageWidth, MulDiv(client.right, 600, dpi) - 2 * doc->screenMargins[2], 1);
    view->embedded = 0;
    view->window = nullptr;
    FreeView(view);
    DestroyWindow(window);
}

// The real document window: in the normal view, wrap to window lays every
// line inside the window, and a narrower window wraps them again.
TEST(StoryRelayout, WrapToWindowFollowsTheWindowsWidth) {
    ScopedExactMeasurer exact;
    Document* doc = BuildPagedDocument(3);
    ViewWindowFixture w(doc, 700, 500);
    View* view = w.view();
    ASSERT_TRUE(view);
    SetViewMode(view, 2);
    ToggleWrapToWindow(view);
    auto widestLine = [&] {
        int right = 0;
        for (Paragraph* p = doc->body.first; p; p = p->next)
            for (int i = 0; i < p->runCount; ++i)
                if ((p->runs[i].areaColumn & 0x0FFF) == 0) right = std::max(right, p->runs[i].x + p->runs[i].width);
        return right;
    };
    ViewWindowFixture::Pump();
    RelayoutToPage(doc, 1, 0);
    const int wide = doc->windowPageWidth;
    ASSERT_GT(wide, 0);
    EXPECT_EQ(doc->body.areas[0].width, wide);
    EXPECT_LE(widestLine(), wide);
    w.SaveInnerPng(L"wrap_to_window_wide.png");

    RECT r;
    GetWindowRect(w.child(), &r);
    SetWindowPos(w.child(), nullptr, 0, 0, (r.right - r.left) / 2, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    ViewWindowFixture::Pump();
    RelayoutToPage(doc, 1, 0);
    EXPECT_LT(doc->windowPageWidth, wide * 3 / 4) << "the narrower window gives a narrower page";
    EXPECT_EQ(doc->body.areas[0].width, doc->windowPageWidth);
    EXPECT_LE(widestLine(), doc->windowPageWidth);
    w.SaveInnerPng(L"wrap_to_window_narrow.png");
    ToggleWrapToWindow(view);
}

// Changes kept for the next repaint join it; a change of only the
// change-tracking switch restarts when what is shown and printed differ.
TEST(StoryRelayout, PendingAndLastChangeWords) {
    ScopedExactMeasurer exact;
    struct Case {
        const char* name;
        uint32_t pending, last;
        uint16_t options;
        int32_t changes;
        int restart;
    } cases[] = {
        {"nothing", 0, 0, 0, 0, 0},
        {"a kept full relayout", uint32_t(kChangeRelayoutAll), 0, 0, 0, 1},
        {"tracking switch, hidden objects shown but not printed", 0, 0, 0x1000, 0x2000, 1},
        {"tracking switch, hidden objects shown and printed", 0, 0, 0x3000, 0x2000, 0},
        {"tracking switch, form shading one way only", 0, 0, 0x0001, 0x2000, 1},
        {"tracking switch with another change", 0, 0x0004, 0x1000, 0x2000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocPtr doc(BuildPagedDocument(2));
        LayOutAllPages(doc.get());
        doc->layoutMet = 0;
        doc->pendingChangeWord = c.pending;
        doc->lastChangeWord = c.last;
        doc->optionsA = c.options;
        EXPECT_EQ(ApplyLayoutChanges(doc.get(), c.changes), c.restart);
        EXPECT_EQ(doc->pendingChangeWord, 0u);
        EXPECT_EQ(doc->lastChangeWord, uint32_t(c.changes) | c.pending);
    }
}

// Every open document repaints once, however many views it has.
TEST(StoryRelayout, AllDocumentsRelayOnce) {
    ScopedExactMeasurer exact;
    DocPtr a(BuildPagedDocument(kPages));
    DocPtr b(BuildPagedDocument(kPages + 2));
    LayOutAllPages(a.get());
    LayOutAllPages(b.get());
    View* views[] = {NewView(a.get()), NewView(b.get()), NewView(a.get())};
    RelayoutAllDocuments(kChangeRelayoutAll);
    for (Document* doc : {a.get(), b.get()}) {
        EXPECT_NE(doc->mainLayout, nullptr) << "laid out again from the start";
        EXPECT_TRUE(doc->stateFlags & kDocRelayoutPassDone);
        // The pass handled it once: the run it started is the one left.
        LayoutContext* run = doc->mainLayout;
        RelayoutAllDocuments(0);
        EXPECT_EQ(doc->mainLayout, run) << "nothing asked for a restart";
    }
    for (View* v : views) FreeView(v);
}
