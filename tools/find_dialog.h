// The Find and Replace dialog: a tabbed dialog with a Find page and a
// Replace page sharing one SearchParameters record, the code menus of
// their Special buttons, and what the user chose remembered for the
// program run (LastSearch) for the next opening and for Find Again.
#pragma once
#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "dialogs/tabbed_dialog.h"
#include "docmodel/char_format.h"
#include "docmodel/format_state.h"
#include "tools/find_replace.h"

struct Document;
struct View;

constexpr int kLastSearchTextUnits = 201;

struct LastSearch {
    uint8_t state;  // 0 nothing remembered, 1 a find, 2 a replace
    uint8_t useSearchCharFormat;
    uint8_t useSearchParaFormat;
    uint8_t ignoreCase;
    uint8_t wholeWords;
    uint8_t backward;
    uint8_t allStories;
    wchar_t findText[kLastSearchTextUnits];
    wchar_t replaceText[kLastSearchTextUnits];
    Document* document;  // the document the remembered formats belong to
    CharFormat searchCharFormat;
    FormatState searchParaFormat;
    CharFormat replaceCharFormat;
    FormatState replaceParaFormat;
};
LastSearch& GetLastSearch();

class FindReplaceDialog;
class ReplacePage;

class FindPage : public PresetItemDialog {
public:
    void Attach(View* view, SearchParameters* params, ReplacePage* replacePage, FindReplaceDialog* dialog);
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int OnPrepare() override;
    int OnApply() override;
    LRESULT OnInitDone();
    LRESULT OnShown();
    LRESULT ReadControls();
    LRESULT OnFindNext();
    LRESULT OnSpecial();
    LRESULT OnFormat();
    LRESULT OnNoFormatting();
    LRESULT OnMore();
    LRESULT OnFocusField();
    void Refresh();
    void ShowDirection();
    // The search formats described under the options, their use flags set
    // from what the description holds.
    void ShowFormats();

    View* view = nullptr;
    FindReplaceDialog* dialog = nullptr;
    ReplacePage* replacePage = nullptr;
    SearchParameters* params = nullptr;
    EditControl findText;
    CheckControl matchCase, wholeWords, allStories, backward, fromStart;
    TextControl formats, direction, findNext, special, format, noFormatting, more;
};

class ReplacePage : public PresetItemDialog {
public:
    // Forgets the remembered formats when they are another document's and
    // seals the document's last undo record, so that the first replacement
    // starts an undo step of its own.
    void Attach(View* view, SearchParameters* params, FindPage* findPage, FindReplaceDialog* dialog);
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int OnPrepare() override;
    int OnApply() override;
    LRESULT OnInitDone();
    LRESULT OnShown();
    LRESULT ReadControls();
    LRESULT OnFindFieldFocus();
    LRESULT OnReplaceFieldFocus();
    LRESULT OnFindNext();
    LRESULT OnReplace();
    LRESULT OnReplaceAll();
    LRESULT OnSpecial();
    LRESULT OnFormat();
    LRESULT OnNoFormatting();
    LRESULT OnMore();
    LRESULT OnFocusField();
    void UpdateButtons();
    void ShowDirection();
    // The search formats under the options and the replacement formats
    // below them, with their use flags.
    void ShowFormats();

    View* view = nullptr;
    FindReplaceDialog* dialog = nullptr;
    FindPage* findPage = nullptr;
    SearchParameters* params = nullptr;
    int32_t currentField = 13;
    wchar_t replacement[kSearchTextUnits] = {};
    EditControl findText, replaceText;
    CheckControl matchCase, wholeWords, allStories, backward, fromStart;
    TextControl formats, replaceFormats, direction, findNext, replaceButton, replaceAll, special, format, noFormatting,
        more;
};

class FindReplaceDialog : public TabbedDialog {
public:
    int PreCreate() override { return CreatePages(); }
    // The frame's template (with more or fewer options, for a start on the
    // Find or the Replace page) and the two pages.
    int CreatePages();
    void LoadLastSearch(View* view, int startPage, int mode);
    void SaveLastSearch();
    // Shows or hides the options below the first rows, sets the caption of
    // the More/Less button of the page and fits the dialog to what shows.
    void ApplySize(DialogBase* page, int toggle);
    // Centres the dialog over the frame when it first shows or still
    // stands where it was centred; a dialog the user moved stays.
    void KeepPosition();

    View* view = nullptr;
    SearchParameters params = {};
    int32_t expanded = 1;
    int32_t positioned = 0;
    int32_t centredLeft = 0, centredTop = 0;
    FindPage findPage;
    ReplacePage replacePage;
};

// Opens the dialog modally on the view's window: start page 0 Find, 1
// Replace; with start page and mode 1 the Replace page searches at once.
int RunFindReplaceDialog(View* view, int startPage, int mode);
// Repeats the remembered search (the dialog when there is none); 1 on a hit.
int FindAgain(View* view);
// 1 when a search is remembered (Find Again may run).
int HasRememberedSearch();
// Forgets the remembered formats; texts and choices stay.
void ResetSearchState();
// ResetSearchState when the remembered formats are the document's.
void ForgetDocumentSearch(Document* doc);
// The two characters a code command of a Special menu inserts, or null.
const wchar_t* SearchCodeOfCommand(int command);
// The format dialog a command of a Format menu opens (SearchFormatKind),
// or -1.
int SearchFormatOfCommand(int command);

// Describes the character format and then the paragraph format into the
// buffer (kSearchDescriptionUnits units); bit 1 when the character format
// asks for something, bit 2 when the paragraph format does.
constexpr int kSearchDescriptionUnits = 60;
int DescribeSearchFormats(Document* doc, const CharFormat* chars, const FormatState* para, wchar_t* buffer);
