#include "layout/background_layout.h"

#include "docstruct/bookmark.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "docmodel/document.h"
#include "base/string_functions.h"
#include "docmodel/char_format.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/document_heaps.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "docstruct/note.h"
#include "drawing/objects/drawing_page.h"
#include "layout/document_changes.h"
#include "layout/fast_update.h"
#include "layout/field_refresh_walk.h"
#include "layout/field_text_page_refs.h"
#include "layout/line_records.h"
#include "layout/paint_pages.h"
#include "layout/page_refresh.h"
#include "layout/pagination.h"
#include "layout/relayout.h"
#include "graphics/screen_contexts.h"
#include "graphics/device_context.h"
#include "services/application_record.h"
#include "services/debug_log.h"
#include "services/input_queue.h"
#include "layout/printed_pages.h"
#include "docmodel/editing_view.h"

namespace {

constexpr int kAllPages = 0x7FFF;
constexpr int kPageRefPasses = 5;
constexpr uint32_t kChangeTracking = 0x2000;

// Fonts of one name kept apart while the document was built (the entry's
// word after its character set marks them) become one entry, once the
// layout that measured them is complete.
void MergeMarkedFonts(Document* doc) {
    doc->fontMergePending = 0;
    DocTable<FontEntry>& fonts = doc->fonts;
    auto merged = [&](int16_t index) -> int16_t {
        if (index < 0 || index >= fonts.count) return index;
        const FontEntry& e = fonts.items[index];
        if ((e.flags & kFontEntryFree) || (e.extra[0] == 0 && e.extra[1] == 0)) return index;
        for (int j = 0; j < fonts.count; ++j) {
            if (j == index || (fonts.items[j].flags & kFontEntryFree)) continue;
            if (CompareWideStrings(fonts.items[j].name, e.name, 1) == 0) {
                const int found = FindOrAddFont(doc, e.name);
                return found >= 0 && found < fonts.count ? int16_t(found) : index;
            }
        }
        return index;
    };
    for (int i = 0; i < doc->charFormats.count; ++i) {
        CharFormat& f = doc->charFormats.items[i];
        f.westernFont = merged(f.westernFont);
        f.asianFont = merged(f.asianFont);
        f.complexFont = merged(f.complexFont);
    }
    FlushFontCache(doc);
}

bool Locked(const Document* doc) { return (doc->stateFlags & kDocLayoutLocked) != 0; }

void RepaintViews(Document* doc, int32_t changes, bool now) {
    for (View* v = doc->firstView; v; v = v->nextInDocument) {
        if (!v->window) continue;
        if (changes < 0 || (changes & kChangeRelayoutAll)) GetLayoutViewHooks().updateScrollBars(v);
        InvalidateRect(v->window, nullptr, FALSE);
        if (now) UpdateWindow(v->window);
    }
}

}  // namespace

int ApplyLayoutChanges(Document* doc, int32_t changes) {
    // Changes kept for the next call join this one.
    changes |= int32_t(doc->pendingChangeWord);
    doc->pendingChangeWord = 0;
    // What the last layout met: a change of a kind of content it never met
    // leaves its lines as they are.
    const uint32_t met = doc->layoutMet;
    int restart = (changes & kChangeRelayoutAll) ? 1 : 0;
    if (changes & kChangeFonts) {
        FlushFontCache(doc);
        restart = 1;
    }
    if ((changes & kChangeDataRecord) && ReloadDataFields(doc, uint32_t(changes)) && (met & kLayoutMetDataFields))
        restart = 1;
    static const struct {
        int32_t change;
        uint32_t met;
    } kDependent[] = {{0x0002, 0x00000002}, {0x0004, 0x00000004}, {0x0008, 0x00000020}, {0x0010, 0x00000040},
                      {0x0020, 0x00000100}, {0x0040, kLayoutMetFields}, {0x0080, 0x00001000},
                      {0x0100, 0x00000010}, {0x0200, 0x20000000}};
    for (const auto& d : kDependent)
        if ((changes & d.change) && (met & d.met)) restart = 1;
    // Only the change-tracking switch differs from the last call: the pages
    // change when what is shown and what is printed differ.
    if ((uint32_t(changes) ^ doc->lastChangeWord) == kChangeTracking) {
        const uint16_t o = doc->optionsA;
        if (((o & 0x0001) != 0) != ((o & 0x0004) != 0) || ((o & 0x1000) != 0) != ((o & 0x2000) != 0)) restart = 1;
    }
    doc->lastChangeWord = uint32_t(changes);
    if (changes & kChangeRestart) {
        // A layout from the very start: every field is brought up to date
        // first, which also lists the named objects again.
        doc->layoutMet = 0;
        UpdateAllFields(doc);
        restart = 1;
    }
    // The views' own geometry alone (a view mode, the window's width) moves
    // no printed page; anything else may.
    if (restart && (changes & ~kChangeRelayoutAll)) DropPrintedPages(doc);
    return restart;
}

void RepaintDocumentViews(Document* doc, int32_t changes) {
    if (!doc || Locked(doc)) return;
    FlushFastUpdate(doc);
    if (ApplyLayoutChanges(doc, changes)) {
        const KeepPrintedPages judged;
        RestartLayoutAtPage(doc, 0, 1);
        RelayoutToPage(doc, 1, 0);
    }
    RepaintViews(doc, changes, false);
    // The rest of the layout follows in idle time.
    if (doc->mainLayout && App().frameWindow) SetIdleMessageTarget(App().frameWindow);
}

int RepaintDocumentViewsNow(Document* doc, int32_t changes) {
    if (!doc) return 0;
    if (Locked(doc)) {
        // Painting now would start a second run inside the one in progress.
        LogPrintf(1, L"RepaintDocumentViewsNow refused during a layout run");
        return 0;
    }
    FlushFastUpdate(doc);
    int restart = ApplyLayoutChanges(doc, changes);
    int fromStart = 1, page = 0, best = kAllPages;
    for (int pass = 0; pass < kPageRefPasses; ++pass) {
        // After the first pass only changed references restart the layout.
        if (restart && pass > 0) {
            RestartLayoutForPageRefs(doc, page);
        } else if (restart) {
            const KeepPrintedPages judged;
            RestartLayoutAtPage(doc, page, fromStart);
        }
        fromStart = 0;
        if (doc->mainLayout) RelayoutToPage(doc, kAllPages, 1);
        if (changes & kChangeNoPageRefPasses) break;
        int count = 0;
        int changedPage;
        {
            const BookmarkLookupPass lookups(doc);
            changedPage = RefreshPageRefFields(doc, &count);
        }
        if (changedPage < 0 || count == 0 || count >= best) break;
        best = count;
        page = changedPage;
        restart = 1;
    }
    RepaintViews(doc, changes, true);
    return 1;
}

int BackgroundLayoutSlice(Document* doc) {
    if (!doc) return 0;
    if (doc->fontMergePending && !doc->mainLayout) MergeMarkedFonts(doc);
    if (!doc->mainLayout) {
        // This document is done: the first other one with a run takes over.
        for (View* v = FirstView(); v; v = v->nextView)
            if (v->document && v->document != doc && v->document->mainLayout) return BackgroundLayoutSlice(v->document);
        return 0;
    }
    if (Locked(doc)) return 1;
    LayoutContext* c = doc->mainLayout;
    c->flags = (c->flags & ~kRunStopMask) | kRunStopDeadline | kRunStopKey;
    c->deadline = GetTickCount() + kBackgroundSliceMs;
    c->keyWindow = App().frameWindow;
    // The run itself updates the views' scroll bars when it completes or
    // runs well past the known page count.
    RunLayoutGuarded(c);
    if (doc->fontMergePending && !doc->mainLayout) MergeMarkedFonts(doc);
    return 1;
}

void InvalidateViewsFromPage(Document* doc, int n) {
    if (!doc) return;
    if (n > doc->pageCount - 1) n = doc->pageCount - 1;
    for (View* v = doc->firstView; v; v = v->nextInDocument) {
        if (!v->window) continue;
        RECT client;
        GetClientRect(v->window, &client);
        bool partly = false;
        if (n >= 0) {
            if (DeviceContext* dc = AcquireViewDC(v)) {
                if (MapDCToViewPage(v, n, dc)) {
                    POINT corner = {0, 0};
                    LPtoDP(dc->hdc, &corner, 1);
                    if (corner.y < client.bottom) {
                        if (corner.y > client.top) client.top = corner.y;
                        partly = true;
                    }
                }
                ReleaseViewDC(v);
            }
        }
        InvalidateRect(v->window, partly ? &client : nullptr, FALSE);
    }
}

void RelayoutFromPage(Document* doc, int n) {
    if (!doc || Locked(doc)) return;
    FlushFastUpdate(doc);
    if (n < 0 || n >= doc->pageCount) n = 0;
    RestartLayoutAtPage(doc, n, 0);
}

namespace {

// The body's stored pages when changed page references restarted its
// layout: the run that lays the pages again takes back those after the
// first page that comes out as it was.
struct KeptPages {
    const Document* doc = nullptr;
    const LayoutContext* run = nullptr;
    int from = 0;  // the first page laid again
    // The last body paragraph that holds or anchors a page reference: a
    // reference whose new text did not fit its line may stand on any page
    // up to it, so only pages after it are kept.
    int32_t lastReference = -1;
    std::vector<StoryArea> areas;
    std::vector<PageTableEntry> pages;
    std::vector<Bookmark> bookmarks;
};

KeptPages gKept;

// What a kept page carries that this comparison does not follow (notes,
// objects of the page layer, comment balloons, a page of several column
// blocks, which are freed with the pages) leaves the pages to be laid again.
bool KeepablePagesState(const Document* doc) {
    if (PlacedNoteCount(doc) > 0 || NumberedNoteCount(doc) > 0) return false;
    if (doc->objectLayer && doc->objectLayer->count > 0) return false;
    return doc->comments.count == 0;
}

bool PagesCanBeKept(const Document* doc) {
    const Story& body = doc->body;
    if (doc->pageCount < 2 || !doc->pages || !body.areas || body.areaCount != doc->pageCount) return false;
    if (!KeepablePagesState(doc)) return false;
    for (int i = 0; i < body.areaCount; ++i)
        if (body.areas[i].blockCount > 1) return false;
    return true;
}

bool SameBlock(const ColumnBlock& a, const ColumnBlock& b) {
    return a.top == b.top && a.height == b.height && a.pageFormat == b.pageFormat;
}

// Page k as laid again ends where its kept page ended, at the end of a
// paragraph, and the kept page after it begins a later paragraph.
bool SamePageEnd(const StoryArea& now, const StoryArea& was, const StoryArea& next) {
    constexpr uint16_t kStoredFlags = kAreaNoPageGeometry;
    if (!now.lastParagraph || now.firstParagraph != was.firstParagraph || now.firstRun != was.firstRun ||
        now.lastParagraph != was.lastParagraph || now.lastRun != was.lastRun)
        return false;
    if (now.width != was.width || now.height != was.height || std::memcmp(now.insets, was.insets, sizeof now.insets))
        return false;
    if (now.blockCount != was.blockCount || (now.blockCount == 1 && !SameBlock(now.block, was.block))) return false;
    if ((now.flags & kStoredFlags) != (was.flags & kStoredFlags)) return false;
    if (now.lastRun + 1 != now.lastParagraph->runCount) return false;
    return next.firstParagraph && next.firstRun == 0 && next.firstParagraph->order > now.lastParagraph->order;
}

bool SamePageEntry(const PageTableEntry& a, const PageTableEntry& b) {
    return a.y == b.y && a.section == b.section && a.notesPlaced == b.notesPlaced && a.notesWaiting == b.notesWaiting &&
           a.hyphenationCounter == b.hyphenationCounter && a.lineNumberState == b.lineNumberState &&
           (a.flags & kPageLineNumberKnown) == (b.flags & kPageLineNumberKnown) &&
           a.noteGoingOn.note == b.noteGoingOn.note && a.noteGoingOn.area == b.noteGoingOn.area &&
           a.noteGoingOn.from == b.noteGoingOn.from && a.noteGoingOn.height == b.noteGoingOn.height;
}

// Text the run formatted past the page's end, for its next page: laying it
// may have set what depends on its page (a page number, an object's place,
// a reference's text), except for bookmarks, whose entries are put back.
bool HoldsPageDependentText(const Paragraph* p) {
    if (p->flags & kParaObject) return true;
    for (int pos = 0; pos < p->length;) {
        const uint16_t u = p->text[pos];
        if (u == kEscFormat) {
            pos += kFormatEscUnits;
        } else if (u == kEscObject) {
            return true;
        } else if (u == kEscField) {
            if (pos + 2 >= p->length || FieldType(p->text + pos) != kFieldBookmark) return true;
            pos += EscapeUnitsAt(p->text, pos);
        } else {
            ++pos;
        }
    }
    return false;
}

bool LookAheadIsPlain(LayoutContext* c, const Paragraph* next) {
    const Paragraph* seen = nullptr;
    for (int i = c->pageEndLine; i < c->lineCount; ++i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        const Paragraph* p = r ? r->paragraph : nullptr;
        if (!p || p == seen) continue;
        if (!seen && p != next) return false;
        seen = p;
        if (HoldsPageDependentText(p)) return false;
    }
    return true;
}

// The kept bookmarks of the text from `boundary` on join the table (those
// the run listed again for it stand already).
void PutBackBookmarks(Document* doc, int32_t boundary) {
    DropBookmarksFrom(doc, uint32_t(boundary));
    std::set<uint32_t> listed;
    for (int i = 0; i < doc->bookmarkCount; ++i) listed.insert(BookmarkTable(doc)[i].number);
    std::vector<Bookmark> back;
    for (const Bookmark& b : gKept.bookmarks)
        if (uint32_t(b.paragraphIndex) >= uint32_t(boundary) && listed.insert(b.number).second) back.push_back(b);
    if (back.empty()) return;
    const int need = doc->bookmarkCount + int(back.size());
    if (need > doc->bookmarkCapacity) {
        const uint32_t size = uint32_t(need) * sizeof(Bookmark);
        void* grown = doc->bookmarks ? ReallocDocumentBlock(doc->bookmarks, size) : AllocDocumentBlock(doc, size);
        if (!grown) return;
        doc->bookmarks = grown;
        doc->bookmarkCapacity = need;
    }
    std::memcpy(BookmarkTable(doc) + doc->bookmarkCount, back.data(), back.size() * sizeof(Bookmark));
    doc->bookmarkCount = need;
    RecountBookmarkNumbers(doc);
}

}  // namespace

void ForgetKeptPages(const Document* doc) {
    if (gKept.doc == doc) gKept = KeptPages{};
}

void RestartLayoutForPageRefs(Document* doc, int n) {
    if (!doc || Locked(doc)) return;
    KeptPages kept;
    bool keep = PagesCanBeKept(doc);
    if (keep) {
        // Every entry's place in the body is worked out once, here.
        DropPageRefFieldsFrom(doc, INT_MAX);
        kept.doc = doc;
        kept.areas.assign(doc->body.areas, doc->body.areas + doc->body.areaCount);
        kept.pages.assign(doc->pages, doc->pages + doc->pageCount);
        for (int i = 0; i < doc->pageRefCount; ++i) {
            const PageRefEntry& e = doc->pageRefs[i];
            // One outside the body's text (a header's) may move every page.
            if (!e.anchorParagraph || e.anchorOrdinal < 0 || e.anchorOrdinal >= kBookmarkNoParagraph) keep = false;
            kept.lastReference = std::max(kept.lastReference, e.anchorOrdinal);
        }
        const Bookmark* table = BookmarkTable(doc);
        if (table) kept.bookmarks.assign(table, table + doc->bookmarkCount);
    }
    {
        const KeepPrintedPages references;
        RestartLayoutAtPage(doc, n, 0);
    }
    if (!keep || !doc->mainLayout || doc->pageCount + 1 >= int(kept.pages.size())) return;
    kept.from = doc->pageCount;
    kept.run = doc->mainLayout;
    gKept = std::move(kept);
}

int KeepStoredPagesAfter(LayoutContext* c) {
    Document* doc = c->doc;
    if (gKept.doc != doc || gKept.run != c || doc->mainLayout != c) return 0;
    const int k = c->pageNumber;
    const int count = int(gKept.pages.size());
    if (k + 1 >= count) {
        // Past the kept pages: the rest is laid out as it comes.
        ForgetKeptPages(doc);
        return 0;
    }
    Story& body = doc->body;
    if (k < gKept.from || doc->pageCount != k + 1 || body.areaCount != k + 1) return 0;
    if (!KeepablePagesState(doc) || c->pendingNoteCount > 0) return 0;
    const StoryArea& now = body.areas[k];
    if (!SamePageEnd(now, gKept.areas[size_t(k)], gKept.areas[size_t(k) + 1])) return 0;
    if (!SamePageEntry(doc->pages[k], gKept.pages[size_t(k)])) return 0;
    if (!LookAheadIsPlain(c, gKept.areas[size_t(k) + 1].firstParagraph)) return 0;
    if (body.areaCapacity < count || doc->pageCapacity < count) return 0;
    const int32_t boundary = int32_t(now.lastParagraph->order) + 1;
    if (boundary <= gKept.lastReference) return 0;
    // The text after the page stands as the kept pages laid it: their
    // bookmarks, areas and page entries come back.
    PutBackBookmarks(doc, boundary);
    std::memcpy(body.areas + k + 1, gKept.areas.data() + k + 1, size_t(count - k - 1) * sizeof(StoryArea));
    std::memcpy(doc->pages + k + 1, gKept.pages.data() + k + 1, size_t(count - k - 1) * sizeof(PageTableEntry));
    body.areaCount = uint16_t(count);
    doc->pageCount = count;
    // Carets on the kept pages wait for their places no longer, and the
    // views show the pages again.
    RefreshViewCursorsOnArea(&body, -1);
    for (View* v = doc->firstView; v; v = v->nextInDocument)
        if (v->window) InvalidateRect(v->window, nullptr, FALSE);
    LogPrintf(1, L"Layout: pages %d to %d kept as they were laid out\n", k + 2, count);
    ForgetKeptPages(doc);
    return 1;
}
