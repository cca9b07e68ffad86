/*
 * Runs the document properties dialog: RunSheet fills a PropertiesSheet from a page mask, runs it
 * and, after OK, stores changed summary texts into the document. The statistics are not gathered
 * when the sheet opens but when their page is first shown, which leads through CountAndShow to
 * CollectDocumentStatistics and FormatStatisticsItems. The index of the last page is kept in
 * gRememberedPage for the program run, and PreCreate checks it against the number of pages the
 * mask has added.
 */
#include "tools/document_properties.h"

#include <cstdio>
#include <cstring>

#include "controls/dialog_record.h"
#include "docmodel/document.h"
#include "layout/background_layout.h"
#include "layout/pagination.h"
#include "view/view_refresh.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "services/language_file.h"
#include "view/view_cursor.h"
#include "view/view_status.h"
#include "view/view_strip_states.h"

namespace {

constexpr int kPropertiesFrame = 10000;
constexpr int kStatisticsTemplate = 10001;
constexpr int kFirstItemId = 10;
constexpr int kTitleItem = 12;
constexpr int kLayoutToEnd = 0x7FFF;
constexpr int32_t kRepaintSummary = 32;
constexpr uint32_t kTextFailed = TEXT_ID(16471), kTextStillLoading = TEXT_ID(16472);
constexpr uint32_t kTextSelection = TEXT_ID(16476);
constexpr uint32_t kTextKind0 = TEXT_ID(16477), kTextKind2 = TEXT_ID(16478), kTextKind3 = TEXT_ID(16479);
constexpr uint32_t kTextOtherKind = TEXT_ID(16480);
constexpr uint32_t kTextCounting = TEXT_ID(16009);
constexpr int kFirstPageIndex = 8;

int gRememberedPage = 0;

const MessageMapEntry kStatisticsEntries[] = {
    {kMsgPageShown, 0, 0, 0, 7, MapFn(&StatisticsPage::OnShown)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kStatisticsMap = {&kWindowObjectMap, kStatisticsEntries};

// Whole-number average, cut and not rounded: 7 letters in 2 words give 3. No words or no sentences
// give 0 in place of a division by zero.
uint32_t Ratio(uint32_t a, uint32_t b) { return b ? a / b : 0; }

int RunSheet(Document* doc, View* view, uint32_t mask) {
    if (!doc || !view) return 0;
    auto* sheet = new PropertiesSheet();
    sheet->doc = doc;
    sheet->view = view;
    sheet->pageMask = mask;
    AttachDocumentInfoPage(&sheet->summaryPage, doc);
    sheet->statisticsPage.view = view;
    int ok = 0;
    if (sheet->Setup(view->window)) {
        ok = sheet->Run();
        gRememberedPage = sheet->GetCurrentPage();
        // Only OK with the summary page present and a changed text gets past here, so looking at
        // the statistics does not mark the document modified.
        if (ok && (mask & kPropertiesSummaryPage) && SummaryInfoChanged(&sheet->summaryPage)) {
            if (wchar_t* summary = GetDocumentSummaryInfo(doc)) {
                std::memcpy(summary, sheet->summaryPage.working, sizeof sheet->summaryPage.working);
                RepaintDocumentViews(doc, kRepaintSummary);
                UpdateToggleCommands(doc);
                UpdateStatusLine(view);
                SetDocumentModified(doc);
            }
        }
        sheet->Destroy();
    }
    delete sheet;
    return ok ? 1 : 0;
}

}  // namespace

void FormatStatisticsItems(const StatisticsCounters* c, int succeeded, wchar_t texts[kStatisticsItemCount][100]) {
    // The order here is the order of the controls: value i goes to the control with id 10 + i.
    // Item 12 is the title, so its 0 only holds the place until the text is written below.
    const uint32_t values[kStatisticsItemCount] = {
        c->charactersNoSpaces, c->words,  c->sentences, c->paragraphs,  Ratio(c->wordLetters, c->words),
        Ratio(c->sentenceCharacters, c->sentences),     c->frames,      c->tables,  c->objects,
        c->formFields,         c->lines,  c->pageSpan,  0,              Ratio(c->sentenceWords, c->sentences),
        c->characters,         c->sectionSpan,          c->groupSpan};
    for (int i = 0; i < kStatisticsItemCount; ++i) std::swprintf(texts[i], 100, L"%lu", static_cast<unsigned long>(values[i]));
    uint32_t title = kTextOtherKind;
    if (!succeeded) {
        title = c->document && c->document->loadOnDemand ? kTextStillLoading : kTextFailed;
    } else if (!c->wholeDocument) {
        title = kTextSelection;
    } else if (c->document) {
        switch (c->document->viewMode) {
            case 0: title = kTextKind0; break;
            case 2: title = kTextKind2; break;
            case 3: title = kTextKind3; break;
            default: break;
        }
    }
    // Drops the "0" the loop printed for this item, so the title is empty if no language string is
    // delivered.
    texts[kTitleItem][0] = 0;
    GetLanguageString(title, texts[kTitleItem], 100);
}

const MessageMapNode* StatisticsPage::GetMessageMap() const { return &kStatisticsMap; }

// Index -1 binds the controls and hands back their count, -2 hands back the count alone, and 0 to
// 16 gives one control.
void* StatisticsPage::EnumMembers(int32_t* index) {
    if (*index == -1) {
        for (int i = 0; i < kStatisticsItemCount; ++i) items[i].BindTo(this, kFirstItemId + i);
        *index = kStatisticsItemCount;
        return nullptr;
    }
    if (*index == -2) {
        *index = kStatisticsItemCount;
        return nullptr;
    }
    return *index >= 0 && *index < kStatisticsItemCount ? &items[*index] : nullptr;
}

void StatisticsPage::CountAndShow() {
    if (counted) return;
    // Set before the work starts, so a page shown again, even in the middle of the count, does not
    // start a second one.
    counted = 1;
    SetBusyCursor(view->window ? view->window : window, kTextCounting);
    if (view->cursorKind != kCursorNone) RelayoutAtCursor(view);
    // Lines and pages are read from the layout, so it is brought up to the end of the document
    // before the count.
    RelayoutToPage(view->document, kLayoutToEnd, 0);
    const int ok = CollectDocumentStatistics(view, &counters);
    wchar_t texts[kStatisticsItemCount][100];
    FormatStatisticsItems(&counters, ok, texts);
    for (int i = 0; i < kStatisticsItemCount; ++i) items[i].SetTextIfChanged(texts[i]);
    SetBusyCursor(nullptr, 0);
}

LRESULT StatisticsPage::OnShown() {
    CountAndShow();
    return 0;
}

int PropertiesSheet::PreCreate() {
    if (!LoadTemplate(App().instance, kPropertiesFrame, 0)) return 0;
    int added = 0;
    if (pageMask & kPropertiesSummaryPage) {
        if (!AddPage(&summaryPage, App().instance, kInfoPageTemplate, 0, 0)) return 0;
        ++added;
    }
    if (pageMask & kPropertiesStatisticsPage) {
        if (!AddPage(&statisticsPage, App().instance, kStatisticsTemplate, 0, 0)) return 0;
        ++added;
    }
    // A remembered page that the mask did not add falls back to page 0: with the statistics page
    // alone, added is 1 and a remembered 1 becomes 0.
    SetStartPage(gRememberedPage < added ? gRememberedPage : 0);
    return 1;
}

int ShowDocumentProperties(Document* doc, View* view) {
    return RunSheet(doc, view, kPropertiesSummaryPage | kPropertiesStatisticsPage);
}

int ShowDocumentPropertiesPage8(Document* doc, View* view) {
    const int saved = gRememberedPage;
    // Index 8 lies beyond the two pages, so PreCreate opens page 0. The saved value goes back
    // afterwards, so this command leaves the remembered page as it was.
    gRememberedPage = kFirstPageIndex;
    ShowDocumentProperties(doc, view);
    gRememberedPage = saved;
    return 1;
}

int ShowDocumentPropertiesSheet(View* view) {
    if (!view) return 0;
    RunSheet(view->document, view, kPropertiesStatisticsPage);
    return 1;
}
