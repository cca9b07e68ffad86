// The review-changes dialog: every tracked change of the document in an
// owner-drawn list under a four-column header (change, author, date,
// text), each newest change with its older changes beneath it as a small
// tree; the selected change shows in the view behind the dialog and can be
// accepted or rejected, or all of them at once.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "services/language_file.h"

struct View;
struct RevisionEntry;
struct ListDrawItem;
struct BrushObject;
struct DeviceContext;

constexpr int kReviewTemplate = 11089;
constexpr int kReviewColumns = 4;
// The colour index of older history rows.
constexpr int kReviewHistoryColour = 15;
// Pixels a history row is indented per level.
constexpr int kReviewIndent = 12;
constexpr uint32_t kTextReviewBusy = TEXT_ID(16009);
constexpr uint32_t kTextUnknownChange = TEXT_ID(16166);

class ReviewChangesDialog : public DialogBase {
public:
    ~ReviewChangesDialog() override;
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override { return 1; }

    LRESULT OnControlsFilled();
    LRESULT OnClose();
    LRESULT OnMinMax(uintptr_t info);
    LRESULT OnSize(uintptr_t width, uintptr_t height);
    LRESULT OnMeasure(uintptr_t request);
    LRESULT OnDrawItem(uintptr_t request);
    LRESULT OnListScrolled(uintptr_t position);
    LRESULT OnSelection();
    LRESULT OnAccept();
    LRESULT OnReject();
    LRESULT OnAcceptAll();
    LRESULT OnRejectAll();
    LRESULT OnHeaderBeginTrack(uintptr_t notify);
    LRESULT OnHeaderEndTrack(uintptr_t notify);
    LRESULT OnHeaderTracking(uintptr_t notify);
    LRESULT OnHeaderClick(uintptr_t notify);

    // Sort column 1..4, its sign the direction.
    void SortEntries();
    void FillList(bool sort);
    void FreeEntries();
    void SelectRow(int row);
    int ColumnWidth(int column);
    int TotalColumnWidth();
    void HeaderClicked(int column);
    void ShowSelectedRevision();
    void LogButtons();
    void ProcessSelected(bool accept);
    void ProcessAll(bool accept);
    void DrawRevisionRow(const ListDrawItem* draw);

    View* view = nullptr;
    RevisionEntry* entries = nullptr;
    int32_t entryCount = 0;
    int32_t savedFocus = 0;
    int32_t sort = 4;
    BrushObject* connectorBrush = nullptr;
    ListControl list;
    DialogControl acceptButton, rejectButton, acceptAllButton, rejectAllButton;
};

// The review command over the view; the result of the dialog's run.
int RunReviewChangesDialog(View* view);
// A change's date and time as the user's locale writes them: the short
// date, then the time without seconds.
void FormatLocaleDateTime(int32_t time, wchar_t* out, int capacity);
// The texts of a row's text column: a lead text of at most `leadSize`
// characters (with ": " when there is one) and a description of at most
// `descriptionSize`.
void FormatRevisionEntryTexts(View* view, const RevisionEntry* entry, wchar_t* lead, int leadSize,
                              wchar_t* description, int descriptionSize);
// The text between two places as one line: paragraph ends become blanks,
// objects one blank, fields and instructions nothing; cut at a word with
// "..." past n characters. The collected length.
int ExcerptText(const struct TextPosition* start, const struct TextPosition* end, wchar_t* out, int n);
