// The document information page: file name and folder, the author and time
// line, and the five summary texts (title, subject, author, keywords,
// comments), which the user may edit and OK stores into the document.
#pragma once
#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "dialogs/tabbed_dialog.h"
#include "docmodel/document.h"

struct Document;

constexpr int kInfoFrameTemplate = 10800;
constexpr int kInfoPageTemplate = 10801;

// The document's summary texts (kSummaryUnits units at the kSummary*
// offsets), made empty on first use; null without memory.
wchar_t* GetDocumentSummaryInfo(Document* doc);

class DocumentInfoPage : public PresetItemDialog {
public:
    void* EnumMembers(int32_t* index) override;
    int OnPrepare() override;
    int OnApply() override;

    Document* doc = nullptr;
    const wchar_t* summary = nullptr;  // the document's, or null
    wchar_t working[kSummaryUnits] = {};
    wchar_t snapshot[kSummaryUnits] = {};
    EditControl texts[5];
    TextControl fileName, folder, authorLine, authorLineLabel;
};

void AttachDocumentInfoPage(DocumentInfoPage* page, Document* doc);
// 1 when one of the five texts differs from what the page showed.
int SummaryInfoChanged(const DocumentInfoPage* page);
// The line of the author's name and the time of the document, empty when
// both are unknown.
void FormatAuthorTimeLine(const wchar_t* firstName, const wchar_t* lastName, int32_t time, wchar_t* out, int capacity);

class DocumentInfoDialog : public TabbedDialog {
public:
    int PreCreate() override;
    DocumentInfoPage page;
};

// Runs the dialog; after OK the changed texts are stored into the summary
// and the document marked modified. 1 after OK.
int RunDocumentInfoDialog(HWND owner, Document* doc);
