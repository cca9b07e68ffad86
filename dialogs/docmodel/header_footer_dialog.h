// The header and footer dialog: the tab positions of one header/footer set
// of a section (the header's and the footer's list) and the document's
// header/footer options, on two pages of a tabbed dialog; one undo step.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "dialogs/tabbed_dialog.h"

struct Document;
struct HeaderFooterSet;
struct View;

constexpr int kHeaderFooterFrameTemplate = 10049;
constexpr int kHeaderFooterTabsTemplate = 10050;
constexpr int kHeaderFooterOptionsTemplate = 10051;
constexpr int kHeaderFooterUndoName = 16674;
// The view option (word 2) that the second page switches.
constexpr uint32_t kHeaderFooterViewOption = 0x8000;

// First page: the position lists (16 header, 17 footer; the position 10,
// Add 11, Remove 12, the list 13), the switch 15, the option byte 18 and
// the distance 19.
class HeaderFooterTabsPage : public PresetItemDialog {
public:
    ~HeaderFooterTabsPage() override;
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int OnPrepare() override;
    int OnApply() override;

    LRESULT OnControlsFilled();
    LRESULT OnAdd();
    LRESULT OnRemove();
    LRESULT OnChoice(uintptr_t id);

    // The position in the field, checked against its limits (with a
    // message); false when there is none to take.
    bool ReadPosition(int16_t* position);
    void ShowList();
    void FreeLists();

    Document* doc = nullptr;
    HeaderFooterSet* set = nullptr;
    int16_t* lists[2] = {};  // the page's copies: header, footer
    int32_t pageHeight = 0, pageWidth = 0;
    int32_t passValue1 = 0, passValue2 = 0;
    uint16_t switchWord = 0;
    int shownList = 0;  // 0 header, 1 footer
    DialogControl positionField, choice, distanceField;
    ListControl positionList;
    CheckControl switchCheck, optionCheck;
};

// Second page: the upper halves of option words 0 and 1 (20, 21), the
// lower half of word 2 (22) and the view option (23).
class HeaderFooterOptionsPage : public PresetItemDialog {
public:
    void* EnumMembers(int32_t* index) override;
    int OnPrepare() override;
    int OnApply() override;

    Document* doc = nullptr;
    int viewOptionChanged = 0;
    DialogControl headerEdge, footerEdge, lineCount;
    CheckControl viewOptionCheck;
};

class HeaderFooterDialog : public TabbedDialog {
public:
    int PreCreate() override { return AddPages(); }
    int Apply() override;
    int Destroy() override;

    int AddPages();
    int Cleanup();

    Document* doc = nullptr;
    int sectionIndex = 0, setIndex = 0;
    int32_t passValue1 = 0, passValue2 = 0;
    int makeSet = 0;
    int applied = 0;
    HeaderFooterTabsPage tabsPage;
    HeaderFooterOptionsPage optionsPage;
};

// Runs the dialog for the set of the section, over the document's first
// view. 1 when the user confirmed and the change was made.
int RunHeaderFooterDialog(Document* doc, int sectionIndex, int setIndex, int32_t passValue1, int32_t passValue2);
// The dialog for the set of the page at the view's cursor.
int EditHeaderFooterAtCursor(View* view, int32_t passValue);
