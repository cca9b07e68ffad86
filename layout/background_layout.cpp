#include "layout/background_layout.h"

#include "docstruct/bookmark.h"

#include <windows.h>

#include "docmodel/document.h"
#include "base/string_functions.h"
#include "docmodel/char_format.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "layout/document_changes.h"
#include "layout/fast_update.h"
#include "layout/field_refresh_walk.h"
#include "layout/field_text_page_refs.h"
#include "layout/line_records.h"
#include "layout/paint_pages.h"
#include "layout/pagination.h"
#include "layout/relayout.h"
#include "graphics/screen_contexts.h"
#include "graphics/device_context.h"
#include "services/application_record.h"
#include "services/debug_log.h"
#include "services/input_queue.h"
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
    return restart;
}

void RepaintDocumentViews(Document* doc, int32_t changes) {
    if (!doc || Locked(doc)) return;
    FlushFastUpdate(doc);
    if (ApplyLayoutChanges(doc, changes)) {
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
        if (restart) RestartLayoutAtPage(doc, page, fromStart);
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
