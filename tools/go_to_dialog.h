// The go-to dialog: a target kind (page, section, bookmark, note, heading,
// field kind, comment and others) and a number or name, Go To, Previous
// and Next. The kind chosen last is remembered for the program run.
#pragma once
#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "tools/database_list.h"
#include "view/name_table.h"

struct NameList;
struct Paragraph;
struct Story;
struct View;

constexpr int kGoToKindCount = 17;

class GoToDialog : public DialogBase {
public:
    ~GoToDialog() override;
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    LRESULT OnInitDone();
    LRESULT OnKindChanged();
    LRESULT OnEntryPicked();
    LRESULT OnGoTo();
    LRESULT OnPrevious();
    LRESULT OnNext();
    void FreeLists();
    // The entry as an index of the kind's targets, or -1; the item text in
    // the buffer (100 units).
    int ReadTargetEntry(int kind, wchar_t* text);
    void GoToTarget(int kind, int index, const wchar_t* text);
    void UpdateButtons(int kind, int index);
    int TargetCount(int kind);
    void Step(int delta);
    // The lists that are built when their kind is first chosen.
    void PrepareKindList(int kind);
    void FillNamedObjects(int kind);
    // The paragraph of entry n of the list kinds 6, 7 and 8, with its story.
    bool ListTarget(int kind, int n, Story** story, Paragraph** paragraph);
    NameList* FieldList(int kind);

    View* view = nullptr;
    wchar_t** bookmarks = nullptr;
    int32_t bookmarkCount = 0;
    wchar_t** notes = nullptr;
    int32_t noteCount = 0;
    wchar_t** sections = nullptr;
    int32_t sectionCount = 0;
    wchar_t** headings = nullptr;
    int32_t headingCount = 0;
    void* fieldKinds = nullptr;
    int32_t fieldKindCount = 0;
    int32_t direction = 0;  // 0 forward, 1 backward (database fields, field kinds)
    // Kind 6 the flagged paragraphs, 7 the marked ones, 8 the runs of
    // database fields; each with the entry gone to last.
    ParagraphList flagged = {}, marked = {};
    DatabaseKeySet keys = {};
    int32_t flaggedBuilt = 0, markedBuilt = 0, keysBuilt = 0;
    int32_t current[3] = {};
    // Kind 11 the reference fields, 12 the calculation fields.
    NameList* referenceFields = nullptr;
    NameList* calculationFields = nullptr;
    ListControl kinds;
    TextControl label, hint, previous, next, goTo;
    ComboControl entry;
};

// Runs the dialog: preset 0 on the remembered kind, 1 on pages, 2 and 3 on
// sections (the remembered kind is then restored).
int RunGoToDialog(View* view, int preset);
// The field type and subtype of a row of the field-kind list; false for a
// name that is not in the list.
bool LookUpFieldKind(const wchar_t* name, void* list, int count, int* type, int* subtype);
