#include "shell/document_load.h"

#include <windows.h>

#include <cwchar>

#include "base/time_values.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/change_tracking.h"
#include "docstruct/table.h"
#include "layout/background_layout.h"
#include "nativefmt/load_dispatch.h"
#include "shell/document_open.h"
#include "controls/frame_strips.h"
#include "shell/recent_files.h"
#include "services/settings.h"
#include "docstruct/document_data_source.h"
#include "view/comment_commands.h"
#include "view/view_cursor.h"
#include "view/view_modes.h"
#include "view/view_record.h"
#include "view/view_zoom.h"

namespace {

// Document option word 1: the loaded file's view settings differ from
// what the view showed (a relayout is due).
constexpr uint16_t kViewSettingsChanged = 0x4000;
// Document flag word: the file asks for the program's default view mode.
constexpr uint32_t kUseDefaultViewMode = 0x1000000;
constexpr int kDefaultViewMode = 0;
// The view mode HTML is always shown in (no pages).
constexpr int kHtmlViewMode = 2;
// A request to lay out again with fonts measured anew.
constexpr int32_t kRelayoutWithFonts = kChangeRelayoutAll | kChangeFonts;
constexpr uint32_t kDefaultFormatKey = 18384;
// Set in the layout word when the document's data fields were loaded.
constexpr uint32_t kDataFieldsLoaded = 0x10000000;

// 1 when the fields were loaded, 0 for a document without a data source,
// -1 when its source could not be attached.
int AttachDataSource(Document* doc) {
    const DocumentMergeData* merge = FindDocumentMergeData(doc);
    if (!merge || !merge->dataSourcePath[0]) return 0;
    if (!LoadDataFieldList(doc, nullptr)) return -1;
    doc->layoutFlags |= kDataFieldsLoaded;
    return 1;
}

void ApplyStoredViewMode(View* view) {
    Document* doc = view->document;
    int mode = doc->storedViewMode;
    if (doc->storedZoom == 0 && mode != 0) {
        mode = 0;
        doc->optionWord1 |= kViewSettingsChanged;
    }
    if (LoadedFormatCode(doc) == 12) {
        mode = kHtmlViewMode;
    } else if ((doc->documentFlags & kUseDefaultViewMode) && mode != kDefaultViewMode) {
        mode = kDefaultViewMode;
        doc->optionWord1 |= kViewSettingsChanged;
    }
    if (mode > 1 && (GetViewOptionWordA() & 0x10)) doc->optionWord1 |= kViewSettingsChanged;
    SetViewMode(view, mode);
    SetViewModeMargins(doc);
}

void ApplyStoredZoom(View* view) {
    Document* doc = view->document;
    const int kind = doc->storedZoom == 0 ? kZoomPercentage : doc->storedZoomMode;
    const int32_t zoom = doc->storedZoom == 0 ? 1200 : doc->storedZoom;
    view->zoom = view->previousScale = zoom;
    view->zoomKind = kind;
    view->previousZoomKind = uint16_t(kind);
    if (!view->window) return;
    if (kind == kZoomPageWidth) ZoomToPageWidth(view, 1);
    else if (kind == kZoomWholePage) ZoomToWholePage(view, 0);
    else SetViewZoom(view, zoom, 0);
}

void TakeNewDocumentState(Document* doc, int asNew) {
    int32_t now = 0;
    if (asNew) {
        GetCurrentTime(&now);
        doc->creationTime = now;
        if (const int setting = GetSettingInt(SettingId(1012), SettingId(kDefaultFormatKey), 0)) {
            doc->loadedFormat = 0;
            doc->detectedFormat = setting == 1 ? 15 : setting == 2 ? 2 : 13;
        }
        if (doc) doc->printerName[0] = 0;
        doc->fileName[0] = 0;
    } else if (doc->creationTime == 0) {
        GetCurrentTime(&now);
        doc->creationTime = now;
    }
}

}  // namespace

int LoadedFormatCode(const Document* doc) {
    if (!doc) return 0;
    if (doc->loadedFormat) return doc->loadedFormat;
    if (doc->requestedType == kTypeHtml) return 12;
    return doc->detectedFormat;
}

void SetFormatCompatibilityFlags(Document* doc, int formatCode, int version) {
    switch (formatCode) {
        case 0:
        case 1:
            if (version < 310) doc->compatibilityFlags = 256;
            break;
        case 2:
        case 13:
        case 15: doc->compatibilityFlags |= 0x8142B; break;
        case 3: doc->compatibilityFlags |= 0x20080; break;
        case 4: doc->compatibilityFlags |= 0x8102B; break;
        default: break;
    }
}

void ApplyLoadedDocumentToView(View* view, int asNew, int setTitle) {
    if (!view || !view->document) return;
    Document* doc = view->document;
    SetActiveDrawingLayer(view, -1);
    ApplyStoredViewMode(view);
    TakeNewDocumentState(doc, asNew);
    const int format = LoadedFormatCode(doc);
    SetFormatCompatibilityFlags(doc, format, doc->fileVersion);

    ResetViewCursor(view);
    const int dataSource = AttachDataSource(doc);
    int32_t request = dataSource > 0 ? 1 : 0;
    if ((doc->optionWord1 & kViewSettingsChanged) || doc->loadOnDemand) {
        doc->optionWord1 &= ~kViewSettingsChanged;
        request |= kRelayoutWithFonts;
    }
    if (asNew) request = (request & ~0xFF) | 0x1C;
    // Every format shows its first page as soon as that page is laid out;
    // the rest follows in idle time, and the page count and the page
    // references are brought up to date as the layout completes.
    if (request) RepaintDocumentViews(doc, request);
    SetViewCursor(view, &doc->body, nullptr, nullptr, 0);
    // A body that starts with a table takes the caret into its first cell.
    if (Paragraph* first = doc->body.first; first && (first->flags & kParaObject))
        if (Table* table = GetParagraphTable(doc, first))
            if (Story* cell = GetCellStory(doc, table, 0, 0, false, nullptr))
                SetViewCursor(view, cell, nullptr, nullptr, 0);

    ApplyStoredZoom(view);
    if (view->window && setTitle && !asNew) {
        wchar_t title[300];
        FormatWindowTitle(doc->fileName, title, 300, doc->untitledNumber, kDocumentTitleSuffixText);
        SetWindowTextW(GetParent(view->window), title);
    }
    // A document that tracks changes or holds revisions or comments brings
    // the review strip up.
    ReviewStripState review = GetReviewStripState();
    ApplyLoadedDocumentReviewStrip(doc, &review, HoldsCommentFrames(doc));
    ApplyReviewStripState(review);
    if (setTitle && !asNew && doc->fileName[0] && RecordsLoadedFiles()) AddRecentFile(doc->fileName, 0);
    if (dataSource < 0) ShowErrorMessage(nullptr, kTextNoMergeSource);
}

int AddDocumentToRecentFiles(Document* doc, View*, int) {
    if (!doc) return 1;
    // Temporary copies end in ".TMP"; the list names the file itself.
    if (doc->fileName[0] && wcsstr(doc->sourcePath, L".TMP")) {
        wcsncpy(doc->sourcePath, doc->fileName, 260);
        doc->sourcePath[260] = 0;
    }
    RecentFileRecord record = {uint16_t(doc->requestedType), {}};
    wcsncpy(record.path, doc->sourcePath, 260);
    AddRecentFileRecord(&record);
    return 1;
}
