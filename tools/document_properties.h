// The document properties dialog: a tabbed dialog with the document's
// summary page and its statistics page, and the commands that open it.
#pragma once
#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "dialogs/tabbed_dialog.h"
#include "tools/document_info_page.h"
#include "tools/document_statistics.h"

struct Document;
struct View;

constexpr uint32_t kPropertiesSummaryPage = 0x10;
constexpr uint32_t kPropertiesStatisticsPage = 0x20;
constexpr int kStatisticsItemCount = 17;

class StatisticsPage : public PresetItemDialog {
public:
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    LRESULT OnShown();
    // Counts (once) and shows the figures.
    void CountAndShow();

    View* view = nullptr;
    int32_t counted = 0;
    StatisticsCounters counters = {};
    TextControl items[kStatisticsItemCount];
};

class PropertiesSheet : public TabbedDialog {
public:
    int PreCreate() override;

    View* view = nullptr;
    Document* doc = nullptr;
    uint32_t pageMask = 0;
    DocumentInfoPage summaryPage;
    StatisticsPage statisticsPage;
};

// The texts of the statistics page's seventeen items from the counters
// (title: the text for the counted kind, or the failure's).
void FormatStatisticsItems(const StatisticsCounters* c, int succeeded, wchar_t texts[kStatisticsItemCount][100]);
// Command 5609: summary and statistics; 1 after OK.
int ShowDocumentProperties(Document* doc, View* view);
// Command 6249: the same, opened on its first page.
int ShowDocumentPropertiesPage8(Document* doc, View* view);
// Command 5611: the statistics page alone.
int ShowDocumentPropertiesSheet(View* view);
