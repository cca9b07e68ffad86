/*
 * Runs the find and replace dialog and repeats the last search without it. RunFindReplaceDialog
 * has LoadLastSearch copy the remembered options from gLast into one SearchParameters that both
 * pages share; the pages read their controls into it and call FindText, ReplaceOnce or ReplaceAll
 * with it, and SaveLastSearch writes it back. The character and paragraph formats are not copied:
 * the parameters point into gLast, so a change there holds at once. The formats belong to
 * gLast.document, and a search in another document resets them first. FindAgain uses gLast.state
 * to choose between a direct search and the dialog.
 */
#include "tools/find_dialog.h"

#include <cstring>
#include <cwchar>
#include <utility>

#include "dialogs/bound_dialog.h"
#include "dialogs/bound_members.h"
#include "controls/dialog_record.h"
#include "controls/window_framework_hooks.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/para_format_description.h"
#include "docmodel/undo_records.h"
#include "services/application_record.h"
#include "services/service_hooks.h"
#include "services/char_classes.h"
#include "services/language_file.h"
#include "tools/search_format_dialogs.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_scrolling.h"

namespace {

constexpr int kFindFrameExpanded = 10043, kFindFrameCollapsed = 10044;
constexpr int kReplaceFrameExpanded = 10046, kReplaceFrameCollapsed = 10047;
constexpr int kFindPageTemplate = 10045, kReplacePageTemplate = 10048;
constexpr int kFindCodeMenu = 3550, kReplaceCodeMenu = 3560;
constexpr int kSpecialButton = 16, kFormatButton = 17;
constexpr int kFindFormatMenu = 3552, kSearchFormatMenu = 3562, kReplacementFormatMenu = 3563;
// Page heights in dialog units: with fewer options, with more, and what a
// page after the first adds (its second text field).
constexpr int kCollapsedHeight = 50, kExpandedHeight = 122, kLaterPageHeight = 32;
// Marks the paragraph states made for a search.
constexpr uint32_t kSearchStateParts = 0x2000;
constexpr int kParagraphDescriptionUnits = 32;
constexpr uint32_t kTextNothingToFind = TEXT_ID(16131);
constexpr uint32_t kTextNotFound = TEXT_ID(16132);
constexpr uint32_t kTextNotFoundCaption = TEXT_ID(16628);
constexpr uint32_t kTextReplaced = TEXT_ID(16630);
constexpr uint32_t kTextProgram = TEXT_ID(16001);
constexpr uint32_t kTextMore = TEXT_ID(16622), kTextLess = TEXT_ID(16623);
constexpr uint32_t kTextFindNext = TEXT_ID(16624), kTextFindAgain = TEXT_ID(16625), kTextSkip = TEXT_ID(16627);
constexpr uint32_t kTextForward = TEXT_ID(16631), kTextBackward = TEXT_ID(16632);

// A page posts this to itself when it is shown; both message maps turn it into OnFocusField.
constexpr UINT kMsgFocusFindField = WM_APP + 0x77;

// state is 0 with nothing remembered, 1 after a search and 2 after Replace All, and FindAgain acts
// on it. document is the one the formats belong to, or null after a reset.
LastSearch gLast = {};
bool gExpanded = true;  // the choice of More and Less, for the program run

// Each code is two characters long, which InsertSearchCode relies on when it places the caret. The
// order follows the menu commands, see SearchCodeOfCommand.
const wchar_t* const kFindCodes[10] = {L"^t", L"^?", L"^#", L"^$", L"^a", L"^^", L"^z", L"^o", L"^f", L"^q"};

// An empty text passes, so the whole-words box stays usable before anything is typed.
bool IsAlphanumericText(const wchar_t* text) {
    for (; *text; ++text)
        if (!IsAlphanumericChar(*text)) return false;
    return true;
}

// units is the room in the target with the terminator: with units 5, "abcdef" arrives as "abcd".
// wcsncpy writes no terminator when the source is too long, so the last unit is set by hand.
void CopyCut(wchar_t* to, const wchar_t* from, int units) {
    std::wcsncpy(to, from, size_t(units - 1));
    to[units - 1] = 0;
}

// The find text's whole-words box: only for a text of letters and digits.
void GuardWholeWords(const wchar_t* text, CheckControl& box) {
    if (!IsAlphanumericText(text)) {
        // The tick is taken out as well as the box disabled, and it does not come back when the
        // text is letters and digits again.
        box.SetCheck(0);
        box.Enable(0);
    } else {
        box.Enable(1);
    }
}

void ShowNotFound(HWND owner) { ShowMessageBox(owner, kTextNotFound, kTextNotFoundCaption, MB_ICONINFORMATION); }

// The view shows the new selection while the dialog stays open.
void RepaintView(View* view) {
    if (view && view->window) {
        InvalidateRect(view->window, nullptr, FALSE);
        // Paints now and does not wait for the message queue, so the hit shows in the view at
        // once.
        UpdateWindow(view->window);
    }
}

// Shows the menu of a Special or a Format button below the button; the
// chosen command, or 0.
int TrackButtonMenu(HWND page, int buttonId, int menuId) {
    // Without a menu loader or a menu the result is 0, the same as for a menu closed without a
    // choice, so callers need only one test.
    HMENU bar = GetServiceHooks().loadMenu ? GetServiceHooks().loadMenu(menuId) : nullptr;
    if (!bar) return 0;
    HMENU menu = GetSubMenu(bar, 0);
    RECT button{};
    POINT at{};
    if (GetDialogControlRect(page, buttonId, &button)) {
        at = {button.left, button.bottom};
        // The button's rectangle is in the page's coordinates, while the menu wants screen
        // coordinates.
        ClientToScreen(page, &at);
    } else {
        GetCursorPos(&at);
    }
    // Through the frame, which draws the program's menus.
    const int command = menu ? FrameworkTrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, at.x, at.y, page, nullptr, menuId, 0) : 0;
    // The submenu belongs to the bar, so only the bar is destroyed, and only after the tracking
    // has ended.
    FrameworkDestroyMenu(bar);
    return command;
}

// Puts the code in place of the selection: "abcd" with b and c selected and the code ^t becomes
// "a^td" with the caret at 3. A null code, from a menu closed without a choice, changes nothing.
void InsertSearchCode(EditControl& edit, const wchar_t* code) {
    if (!code) return;
    wchar_t text[kSearchTextUnits] = L"";
    edit.GetLiveText(text, kSearchTextUnits);
    const uint32_t selection = edit.GetSelection();
    // The selection comes packed, one end in the low and the other in the high 16 bits. It is put
    // in order and held within the text before the two serve as offsets.
    int a = int(selection & 0xFFFF), b = int(selection >> 16);
    if (a > b) std::swap(a, b);
    const int length = int(std::wcslen(text));
    if (b > length) b = length;
    if (a > b) a = b;
    wchar_t result[kSearchTextUnits] = L"";
    std::swprintf(result, kSearchTextUnits, L"%.*ls%ls%ls", a, text, code, text + b);
    edit.SetText(result);
    edit.MarkChanged();
    edit.SetSelection(a + 2, a + 2);
    edit.Focus();
}

// The ids are those of FindPage::EnumMembers, and the Replace page uses some of them for other
// controls: 13 is the all-stories box here and the find field there, 18 is No Formatting here and
// Replace there.
const MessageMapEntry kFindEntries[] = {
    {kMsgControlsFilled, 0, 0, 0, 7, MapFn(&FindPage::OnInitDone)},
    {kMsgPageShown, 0, 0, 0, 7, MapFn(&FindPage::OnShown)},
    {WM_COMMAND, 11, 11, 0, 7, MapFn(&FindPage::ReadControls)},
    {WM_COMMAND, 11, 11, 1, 7, MapFn(&FindPage::ReadControls)},
    {WM_COMMAND, 11, 11, 3, 7, MapFn(&FindPage::ReadControls)},
    {WM_COMMAND, 11, 11, 4, 7, MapFn(&FindPage::ReadControls)},
    {WM_COMMAND, 12, 13, 2, 7, MapFn(&FindPage::ReadControls)},
    {WM_COMMAND, 19, 21, 2, 7, MapFn(&FindPage::ReadControls)},
    {WM_COMMAND, 15, 15, 2, 7, MapFn(&FindPage::OnFindNext)},
    {WM_COMMAND, 16, 16, 2, 7, MapFn(&FindPage::OnSpecial)},
    {WM_COMMAND, 17, 17, 2, 7, MapFn(&FindPage::OnFormat)},
    {WM_COMMAND, 18, 18, 2, 7, MapFn(&FindPage::OnNoFormatting)},
    {WM_COMMAND, 99, 99, 2, 7, MapFn(&FindPage::OnMore)},
    {kMsgFocusFindField, 0, 0, 0, 7, MapFn(&FindPage::OnFocusField)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kFindMap = {&kWindowObjectMap, kFindEntries};

// The replace field, 21, reports only its focus here. Its text is read when a handler calls
// ReadControls, so a handler that uses the replacement has to call that first.
const MessageMapEntry kReplaceEntries[] = {
    {kMsgControlsFilled, 0, 0, 0, 7, MapFn(&ReplacePage::OnInitDone)},
    {kMsgPageShown, 0, 0, 0, 7, MapFn(&ReplacePage::OnShown)},
    {WM_COMMAND, 13, 13, 0, 7, MapFn(&ReplacePage::OnFindFieldFocus)},
    {WM_COMMAND, 13, 13, 1, 7, MapFn(&ReplacePage::ReadControls)},
    {WM_COMMAND, 13, 13, 3, 7, MapFn(&ReplacePage::ReadControls)},
    {WM_COMMAND, 13, 13, 4, 7, MapFn(&ReplacePage::ReadControls)},
    {WM_COMMAND, 21, 21, 0, 7, MapFn(&ReplacePage::OnReplaceFieldFocus)},
    {WM_COMMAND, 11, 12, 2, 7, MapFn(&ReplacePage::ReadControls)},
    {WM_COMMAND, 24, 24, 2, 7, MapFn(&ReplacePage::ReadControls)},
    {WM_COMMAND, 31, 32, 2, 7, MapFn(&ReplacePage::ReadControls)},
    {WM_COMMAND, 15, 15, 2, 7, MapFn(&ReplacePage::OnFindNext)},
    {WM_COMMAND, 18, 18, 2, 7, MapFn(&ReplacePage::OnReplace)},
    {WM_COMMAND, 23, 23, 2, 7, MapFn(&ReplacePage::OnReplaceAll)},
    {WM_COMMAND, 16, 16, 2, 7, MapFn(&ReplacePage::OnSpecial)},
    {WM_COMMAND, 17, 17, 2, 7, MapFn(&ReplacePage::OnFormat)},
    {WM_COMMAND, 19, 19, 2, 7, MapFn(&ReplacePage::OnNoFormatting)},
    {WM_COMMAND, 99, 99, 2, 7, MapFn(&ReplacePage::OnMore)},
    {kMsgFocusFindField, 0, 0, 0, 7, MapFn(&ReplacePage::OnFocusField)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kReplaceMap = {&kWindowObjectMap, kReplaceEntries};

// The options both pages show, from the parameters.
template <class Page>
void ShowSearchOptions(Page& page) {
    const SearchParameters* p = page.params;
    page.backward.SetCheck(p->backward);
    // The box and the parameter are opposites: a tick in match case stores ignoreCase as 0.
    page.matchCase.SetCheck(p->ignoreCase ? 0 : 1);
    page.wholeWords.SetCheck(p->wholeWords);
    page.allStories.SetCheck(p->allStories);
    page.fromStart.SetCheck(p->fromStart);
}

template <class Page>
void ShowDirectionOf(Page& page) {
    page.direction.SetTextById(page.params->backward ? kTextBackward : kTextForward);
}

// The find text and the options into the parameters.
template <class Page>
void ReadSearchOptions(Page& page) {
    SearchParameters* p = page.params;
    page.findText.GetLiveText(p->findText, kSearchTextUnits);
    // The guard comes before whole words is read, because it may have to clear and disable that
    // box for the text just read.
    GuardWholeWords(p->findText, page.wholeWords);
    const int back = page.backward.GetCheck() ? 1 : 0;
    // The label is written only when the direction changes, as this also runs for the
    // notifications of the find field.
    if (back != p->backward) {
        p->backward = back;
        ShowDirectionOf(page);
    }
    p->wholeWords = page.wholeWords.IsEnabled() && page.wholeWords.GetCheck() ? 1 : 0;
    p->allStories = page.allStories.GetCheck() ? 1 : 0;
    p->ignoreCase = page.matchCase.GetCheck() ? 0 : 1;
    p->fromStart = page.fromStart.GetCheck() ? 1 : 0;
    page.formats.GetLiveText(p->formatDescription, kSearchTextUnits);
}

void InitSearchState(Document* doc, FormatState* state) {
    InitFormatState(doc, state);
    state->validParts |= kSearchStateParts;
}

// Runs the Format menu's dialog on the formats; true when they changed.
bool ChooseFormat(HWND page, Document* doc, int menuId, CharFormat* chars, FormatState* para) {
    const int kind = SearchFormatOfCommand(TrackButtonMenu(page, kFormatButton, menuId));
    // A kind below 0 means no choice was made, and no dialog is opened. The dialog works on chars
    // and para themselves.
    return kind >= 0 && RunSearchFormatDialog(page, doc, kind, chars, para) != 0;
}

// The formats described into the label; the use bits.
int ShowFormatsIn(TextControl& label, Document* doc, const CharFormat* chars, const FormatState* para) {
    wchar_t text[kSearchDescriptionUnits] = L"";
    // The value 1 stands for the character format and 2 for the paragraph format; the pages turn
    // them into the use flags of the parameters.
    const int used = DescribeSearchFormats(doc, chars, para, text);
    label.SetTextIfChanged(text);
    return used;
}

bool NothingToSearch(const SearchParameters* p) {
    // An empty text is still a search when a format is asked for: the formatting alone is then
    // looked for.
    return !p->useSearchCharFormat && !p->useSearchParaFormat && !p->findText[0];
}

// Find Next of either page, its controls read: the hit selected and shown,
// or the reason there is none; the from-start box cleared. False when there
// was nothing to search for.
template <class Page>
bool SearchNext(Page& page, HWND window) {
    SearchParameters* p = page.params;
    if (NothingToSearch(p)) {
        ShowErrorMessage(window, kTextNothingToFind);
        return false;
    }
    p->replacing = 0;
    p->hitSelected = FindText(page.view, p, p->findText);
    RepaintView(page.view);
    if (!p->hitSelected) ShowNotFound(GetFocus());
    // From-start holds for one search. Left set, the next Find Next would begin at the start again
    // and not go on from the hit.
    page.fromStart.SetCheck(0);
    p->fromStart = 0;
    // True also when nothing was found; the caller tests hitSelected for that.
    return true;
}

}  // namespace

LastSearch& GetLastSearch() { return gLast; }
int HasRememberedSearch() { return gLast.state != 0 ? 1 : 0; }

// Each paragraph state is freed before it is made anew, or what it holds would be lost. The texts,
// the options and state are kept, so the search itself is still remembered.
void ResetSearchState() {
    InitCharFormat(&gLast.searchCharFormat);
    InitCharFormat(&gLast.replaceCharFormat);
    FreeFormatState(&gLast.searchParaFormat);
    FreeFormatState(&gLast.replaceParaFormat);
    InitSearchState(nullptr, &gLast.searchParaFormat);
    InitSearchState(nullptr, &gLast.replaceParaFormat);
    gLast.useSearchCharFormat = gLast.useSearchParaFormat = 0;
    gLast.document = nullptr;
}

void ForgetDocumentSearch(Document* doc) {
    // Another document made at the same address later would take the
    // formats for its own.
    if (doc && gLast.document == doc) ResetSearchState();
}

const wchar_t* SearchCodeOfCommand(int command) {
    // Command 9531 gives ^?. The second range has nine commands, so the last code, ^q, cannot be
    // reached through it.
    if (command >= 9530 && command <= 9539) return kFindCodes[command - 9530];
    if (command >= 9550 && command <= 9558) return kFindCodes[command - 9550];
    return nullptr;
}

int SearchFormatOfCommand(int command) {
    // Both ranges number the same kinds: 9520 and 9540 both give 0. The 0 of a menu closed without
    // a choice lies in neither range and gives -1.
    if (command >= 9520 && command < 9520 + kSearchFormatKinds) return command - 9520;
    if (command >= 9540 && command < 9540 + kSearchFormatKinds) return command - 9540;
    return -1;
}

int DescribeSearchFormats(Document* doc, const CharFormat* chars, const FormatState* para, wchar_t* buffer) {
    buffer[0] = 0;
    if (!doc) return 0;
    int used = 0;
    // A nonzero result leaves room for the paragraph format, which is added behind; if the text
    // grows, that format asks for something. Both formats in use give 1 + 2 = 3.
    if (DescribeCharFormat(doc, chars, buffer, kSearchDescriptionUnits)) {
        if (buffer[0]) used |= 1;
        const size_t before = std::wcslen(buffer);
        DescribeParaFormat(doc, para, buffer, kSearchDescriptionUnits);
        if (std::wcslen(buffer) > before) used |= 2;
    } else {
        // The character format filled the line; the paragraph format still
        // counts when it asks for anything.
        used |= 1;
        wchar_t own[kParagraphDescriptionUnits] = L"";
        DescribeParaFormat(doc, para, own, kParagraphDescriptionUnits);
        if (own[0]) used |= 2;
    }
    return used;
}

// ---- Find page

void FindPage::Attach(View* v, SearchParameters* p, ReplacePage* replace, FindReplaceDialog* d) {
    view = v;
    params = p;
    replacePage = replace;
    dialog = d;
}

const MessageMapNode* FindPage::GetMessageMap() const { return &kFindMap; }

void* FindPage::EnumMembers(int32_t* index) {
    // Entry i of ids belongs to entry i of members, so a new control goes into the same place in
    // both.
    static const int ids[] = {11, 19, 12, 13, 20, 21, 14, 23, 15, 16, 17, 18, 99};
    DialogControl* const members[] = {&findText, &matchCase, &wholeWords, &allStories, &backward,     &fromStart, &formats,
                                      &direction, &findNext, &special,    &format,     &noFormatting, &more};
    return EnumerateBoundMembers(this, members, ids, index);
}

int FindPage::OnPrepare() {
    // LoadLastSearch leaves the find text of the parameters empty, so the remembered one is taken
    // from gLast.
    if (gLast.state) findText.SetText(gLast.findText);
    else findText.SetText(params->findText);
    ShowSearchOptions(*this);
    if (view->document->viewMode > 1) {
        allStories.SetCheck(0);
        allStories.Enable(0);
    }
    return 1;
}

int FindPage::OnApply() {
    // The last reading of the controls, for SaveLastSearch, which works from the parameters.
    ReadControls();
    return 1;
}

void FindPage::ShowDirection() { ShowDirectionOf(*this); }

void FindPage::ShowFormats() {
    const int used = ShowFormatsIn(formats, view->document, params->searchCharFormat, params->searchParaFormat);
    formats.GetLiveText(params->formatDescription, kSearchTextUnits);
    // What the description names decides what the search honours: a format that is described as
    // nothing is switched off.
    params->useSearchCharFormat = used & 1;
    params->useSearchParaFormat = (used & 2) ? 1 : 0;
}

LRESULT FindPage::OnInitDone() {
    ShowDirection();
    ShowFormats();
    wchar_t text[kSearchTextUnits] = L"";
    findText.GetLiveText(text, kSearchTextUnits);
    GuardWholeWords(text, wholeWords);
    findText.Focus();
    findText.SetSelection(0, 0xFFFF);
    return 0;
}

LRESULT FindPage::OnShown() {
    dialog->ApplySize(this, 0);
    findNext.SetTextById(params->hitSelected ? kTextFindAgain : kTextFindNext);
    // The page shown takes typing in its find field, once the frame has
    // given the page the focus.
    PostMessageW(window, kMsgFocusFindField, 0, 0);
    return 0;
}

LRESULT FindPage::ReadControls() {
    ReadSearchOptions(*this);
    return 0;
}

// Called by the Replace page after it has read its own controls, so that both pages show the
// shared parameters.
void FindPage::Refresh() {
    findText.SetText(params->findText);
    ShowSearchOptions(*this);
    ShowDirection();
}

LRESULT FindPage::OnFindNext() {
    ReadControls();
    if (!SearchNext(*this, window)) return 0;
    findNext.SetTextById(params->hitSelected ? kTextFindAgain : kTextFindNext);
    // With 0 here the Replace page's OnInitDone does not run a search of its own.
    params->startPage = 0;
    findText.Focus();
    return 0;
}

LRESULT FindPage::OnSpecial() {
    InsertSearchCode(findText, SearchCodeOfCommand(TrackButtonMenu(window, kSpecialButton, kFindCodeMenu)));
    ReadControls();
    return 0;
}

LRESULT FindPage::OnFormat() {
    if (ChooseFormat(window, view->document, kFindFormatMenu, params->searchCharFormat, params->searchParaFormat))
        ShowFormats();
    findText.Focus();
    return 0;
}

LRESULT FindPage::OnNoFormatting() {
    // The pointer leads into gLast, so the remembered search formats go too. The state is freed
    // before it is set up again, and the find text is emptied along with the formats.
    FreeFormatState(params->searchParaFormat);
    InitSearchState(view->document, params->searchParaFormat);
    InitCharFormat(params->searchCharFormat);
    params->useSearchCharFormat = params->useSearchParaFormat = 0;
    findText.SetText(L"");
    formats.SetTextIfChanged(L"");
    params->formatDescription[0] = 0;
    ReadControls();
    findText.Focus();
    return 0;
}

LRESULT FindPage::OnFocusField() {
    findText.Focus();
    findText.SetSelection(0, 0xFFFF);
    return 0;
}

LRESULT FindPage::OnMore() {
    dialog->ApplySize(this, 1);
    findText.Focus();
    return 0;
}

// ---- Replace page

void ReplacePage::Attach(View* v, SearchParameters* p, FindPage* find, FindReplaceDialog* d) {
    view = v;
    params = p;
    findPage = find;
    dialog = d;
    // The formats of another document are dropped here, before the pages show them. params points
    // at the same fields of gLast, which are rebuilt in place, so its pointers stay valid.
    if (gLast.document != v->document) {
        ResetSearchState();
        gLast.document = v->document;
    }
    SealLastUndoRecord(v->document);
}

const MessageMapNode* ReplacePage::GetMessageMap() const { return &kReplaceMap; }

void* ReplacePage::EnumMembers(int32_t* index) {
    // Pairs matched by position, as on the Find page; 13 and 21 are also the two values of
    // currentField.
    static const int ids[] = {13, 21, 11, 12, 24, 31, 32, 14, 22, 33, 15, 18, 23, 16, 17, 19, 99};
    DialogControl* const members[] = {&findText,  &replaceText,   &matchCase,  &wholeWords, &allStories,     &backward,
                                      &fromStart, &formats,       &replaceFormats, &direction, &findNext,    &replaceButton,
                                      &replaceAll, &special,      &format,     &noFormatting, &more};
    return EnumerateBoundMembers(this, members, ids, index);
}

int ReplacePage::OnPrepare() {
    findText.SetText(gLast.state ? gLast.findText : params->findText);
    replaceText.SetText(gLast.state ? gLast.replaceText : replacement);
    ShowSearchOptions(*this);
    if (view->document->viewMode > 1) {
        allStories.SetCheck(0);
        allStories.Enable(0);
    }
    // Replace waits for a hit; UpdateButtons enables it then.
    replaceButton.Enable(0);
    // A document that may not be edited takes no replacement.
    if (IsViewEditingLocked(view)) replaceAll.Enable(0);
    return 1;
}

int ReplacePage::OnApply() {
    NotifyFormatChanged(view);
    RequestViewUpdate(view);
    ScrollCursorIntoView(view, 0, 0);
    return 1;
}

void ReplacePage::ShowDirection() { ShowDirectionOf(*this); }

void ReplacePage::ShowFormats() {
    const int replacing = ShowFormatsIn(replaceFormats, view->document, params->replaceCharFormat, params->replaceParaFormat);
    params->useReplaceCharFormat = replacing & 1;
    params->useReplaceParaFormat = (replacing & 2) ? 1 : 0;
    const int searching = ShowFormatsIn(formats, view->document, params->searchCharFormat, params->searchParaFormat);
    params->useSearchCharFormat = searching & 1;
    params->useSearchParaFormat = (searching & 2) ? 1 : 0;
}

LRESULT ReplacePage::OnInitDone() {
    ShowDirection();
    currentField = 13;
    ShowFormats();
    // Has to come before the test below, which needs the find text in the parameters.
    ReadControls();
    // FindAgain opens the dialog this way after a Replace All, with start page and mode both 1:
    // the first hit is then selected before the user presses anything. No message is shown when
    // there is none.
    if (params->startPage && params->mode && params->findText[0]) {
        params->replacing = 0;
        params->hitSelected = FindText(view, params, params->findText);
        RepaintView(view);
        UpdateButtons();
        params->startPage = 1;
    }
    findText.Focus();
    return 0;
}

LRESULT ReplacePage::OnShown() {
    dialog->ApplySize(this, 0);
    UpdateButtons();
    PostMessageW(window, kMsgFocusFindField, 0, 0);
    return 0;
}

LRESULT ReplacePage::OnFindFieldFocus() {
    // Clicking Special, Format or No Formatting moves the focus to the button, so the field they
    // are meant for is noted here and in OnReplaceFieldFocus.
    currentField = 13;
    return 0;
}

LRESULT ReplacePage::OnReplaceFieldFocus() {
    currentField = 21;
    return 0;
}

LRESULT ReplacePage::ReadControls() {
    ReadSearchOptions(*this);
    replaceText.GetLiveText(replacement, kSearchTextUnits);
    // The Find page has no controls to refresh until its window exists.
    if (findPage && findPage->window) findPage->Refresh();
    return 0;
}

void ReplacePage::UpdateButtons() {
    // A hit may be selected and still not be replaceable, or the view may be locked; then Replace
    // stays off and Find Next keeps its name and is the default. Otherwise Replace is the default
    // button and Find Next reads Skip.
    const bool replaceable = params->hitSelected && params->hitReplaceable && !IsViewEditingLocked(view);
    replaceButton.Enable(replaceable ? 1 : 0);
    findNext.SetTextById(replaceable ? kTextSkip : kTextFindNext);
    dialog->SetDefaultButton(replaceable ? 18 : 15);
}

LRESULT ReplacePage::OnFindNext() {
    ReadControls();
    if (!SearchNext(*this, window)) return 0;
    UpdateButtons();
    params->startPage = 1;
    (currentField == 21 ? replaceText : findText).Focus();
    return 0;
}

LRESULT ReplacePage::OnReplace() {
    ReadControls();
    if (params->hitSelected) {
        // A failed replacement ends here, before the search can move on to the next hit.
        if (!ReplaceOnce(view, replacement, params)) {
            (currentField == 21 ? replaceText : findText).Focus();
            return 0;
        }
        if (params->backward) {
            TextPosition start{}, end{};
            GetOrderedSelection(view, &start, &end);
            // Going backward, the caret is put at the front of the selection, so the next search
            // moves away from the replaced text and not through it again.
            SetViewCursorSimple(view, view->story, &start, nullptr);
        }
    }
    if (NothingToSearch(params)) {
        ShowErrorMessage(window, kTextNothingToFind);
        return 0;
    }
    // Set for this one search and cleared right after it, so a later Find Next runs without it.
    params->replacing = 1;
    params->hitSelected = FindText(view, params, params->findText);
    params->replacing = 0;
    RepaintView(view);
    if (!params->hitSelected) ShowNotFound(GetFocus());
    UpdateButtons();
    params->startPage = 1;
    (currentField == 21 ? replaceText : findText).Focus();
    return 0;
}

LRESULT ReplacePage::OnReplaceAll() {
    ReadControls();
    if (NothingToSearch(params)) {
        ShowErrorMessage(window, kTextNothingToFind);
        return 0;
    }
    if (IsViewEditingLocked(view)) return 0;
    const int count = ReplaceAll(view, params->findText, replacement, params);
    wchar_t format[200] = L"", text[220] = L"";
    GetLanguageString(kTextReplaced, format, 200);
    // The language string is the format here and has to take exactly one int, the number of
    // replacements.
    std::swprintf(text, 220, format, count);
    ShowMessageBox(GetFocus(), uintptr_t(text), kTextProgram, MB_ICONINFORMATION);
    // SaveLastSearch keeps a 2 as it is and does not store the replacement text, so both are
    // recorded here.
    gLast.state = 2;
    CopyCut(gLast.replaceText, replacement, kLastSearchTextUnits);
    // The dialog closes as its OK button closes it.
    HWND frame = dialog ? (dialog->record.frameWindow ? dialog->record.frameWindow : dialog->window) : nullptr;
    // Posted and not sent, so this handler returns before the dialog begins to close.
    if (frame) PostMessageW(frame, WM_COMMAND, MAKEWPARAM(IDOK, 2), 0);
    return 0;
}

LRESULT ReplacePage::OnSpecial() {
    EditControl& field = currentField == 21 ? replaceText : findText;
    InsertSearchCode(field, SearchCodeOfCommand(TrackButtonMenu(window, kSpecialButton, kReplaceCodeMenu)));
    ReadControls();
    return 0;
}

LRESULT ReplacePage::OnFormat() {
    // This local flag hides the member replacement, which holds the replacement text.
    const bool replacement = currentField == 21;
    if (ChooseFormat(window, view->document, replacement ? kReplacementFormatMenu : kSearchFormatMenu,
                     replacement ? params->replaceCharFormat : params->searchCharFormat,
                     replacement ? params->replaceParaFormat : params->searchParaFormat)) {
        ShowFormats();
        // The Find page shows the search formats as well.
        if (findPage && findPage->window) findPage->ShowFormats();
    }
    (replacement ? replaceText : findText).Focus();
    return 0;
}

LRESULT ReplacePage::OnNoFormatting() {
    // Only the side whose field had the focus last is cleared: its formats, its use flags, its
    // text and its label. The flag hides the member of the same name, as in OnFormat.
    const bool replacement = currentField == 21;
    FormatState* para = replacement ? params->replaceParaFormat : params->searchParaFormat;
    FreeFormatState(para);
    InitSearchState(view->document, para);
    InitCharFormat(replacement ? params->replaceCharFormat : params->searchCharFormat);
    (replacement ? params->useReplaceCharFormat : params->useSearchCharFormat) = 0;
    (replacement ? params->useReplaceParaFormat : params->useSearchParaFormat) = 0;
    EditControl& field = replacement ? replaceText : findText;
    field.SetText(L"");
    (replacement ? replaceFormats : formats).SetTextIfChanged(L"");
    ReadControls();
    if (!replacement && findPage && findPage->window) findPage->ShowFormats();
    field.Focus();
    return 0;
}

LRESULT ReplacePage::OnFocusField() {
    (currentField == 21 ? replaceText : findText).Focus();
    return 0;
}

LRESULT ReplacePage::OnMore() {
    dialog->ApplySize(this, 1);
    (currentField == 21 ? replaceText : findText).Focus();
    return 0;
}

// ---- The dialog

void FindReplaceDialog::LoadLastSearch(View* v, int startPage, int mode) {
    view = v;
    expanded = gExpanded ? 1 : 0;
    // Must come before the pointers are set. The use flags start at 0 and are worked out again by
    // ShowFormats.
    std::memset(&params, 0, sizeof params);
    params.searchCharFormat = &gLast.searchCharFormat;
    params.replaceCharFormat = &gLast.replaceCharFormat;
    params.searchParaFormat = &gLast.searchParaFormat;
    params.replaceParaFormat = &gLast.replaceParaFormat;
    if (!gLast.state) {
        InitCharFormat(&gLast.searchCharFormat);
        InitCharFormat(&gLast.replaceCharFormat);
        FreeFormatState(&gLast.searchParaFormat);
        FreeFormatState(&gLast.replaceParaFormat);
        InitSearchState(v->document, &gLast.searchParaFormat);
        InitSearchState(v->document, &gLast.replaceParaFormat);
        // A first search ignores case until the user asks otherwise.
        gLast.ignoreCase = 1;
    }
    params.mode = mode;
    params.startPage = startPage;
    params.backward = gLast.backward;
    params.allStories = gLast.allStories;
    params.ignoreCase = gLast.ignoreCase;
    params.wholeWords = gLast.wholeWords;
}

int FindReplaceDialog::CreatePages() {
    const bool replaceFirst = params.startPage != 0;
    const int frame = replaceFirst ? (expanded ? kReplaceFrameExpanded : kReplaceFrameCollapsed)
                                   : (expanded ? kFindFrameExpanded : kFindFrameCollapsed);
    if (!LoadTemplate(App().instance, frame, 0)) return 0;
    // Both pages are attached before they are added, since their handlers use view, params and
    // dialog unchecked.
    replacePage.Attach(view, &params, &findPage, this);
    findPage.Attach(view, &params, &replacePage, this);
    // The order gives Find the index 0 and Replace the index 1, which SetStartPage goes by.
    if (!AddPage(&findPage, App().instance, kFindPageTemplate, 0, 0)) return 0;
    if (!AddPage(&replacePage, App().instance, kReplacePageTemplate, 0, 0)) return 0;
    SetStartPage(replaceFirst ? 1 : 0);
    return 1;
}

void FindReplaceDialog::ApplySize(DialogBase* page, int toggle) {
    if (toggle) {
        // The choice is stored before the window test below, and the other page picks it up when
        // its OnShown calls here.
        expanded = expanded ? 0 : 1;
        gExpanded = expanded != 0;
    }
    if (!page || !page->window) return;
    // The options below the first rows show while expanded.
    const int hide = expanded ? 0 : 1;
    const bool later = page != &findPage;
    if (!later) {
        findPage.more.SetTextById(expanded ? kTextLess : kTextMore);
        for (DialogControl* c : {static_cast<DialogControl*>(&findPage.matchCase), static_cast<DialogControl*>(&findPage.wholeWords),
                                 static_cast<DialogControl*>(&findPage.allStories), static_cast<DialogControl*>(&findPage.backward),
                                 static_cast<DialogControl*>(&findPage.fromStart), static_cast<DialogControl*>(&findPage.formats),
                                 static_cast<DialogControl*>(&findPage.format), static_cast<DialogControl*>(&findPage.noFormatting)})
            c->SetHidden(hide);
    } else {
        replacePage.more.SetTextById(expanded ? kTextLess : kTextMore);
        for (DialogControl* c :
             {static_cast<DialogControl*>(&replacePage.matchCase), static_cast<DialogControl*>(&replacePage.wholeWords),
              static_cast<DialogControl*>(&replacePage.allStories), static_cast<DialogControl*>(&replacePage.backward),
              static_cast<DialogControl*>(&replacePage.fromStart), static_cast<DialogControl*>(&replacePage.formats),
              static_cast<DialogControl*>(&replacePage.replaceFormats), static_cast<DialogControl*>(&replacePage.format),
              static_cast<DialogControl*>(&replacePage.noFormatting)})
            c->SetHidden(hide);
    }
    // Expanded, the Find page is 122 units high and the Replace page 122 + 32 = 154; collapsed
    // they are 50 and 82.
    ResizePages((expanded ? kExpandedHeight : kCollapsedHeight) + (later ? kLaterPageHeight : 0));
    KeepPosition();
}

void FindReplaceDialog::KeepPosition() {
    HWND frame = record.frameWindow;
    if (!frame || !IsWindow(frame)) return;
    RECT now;
    GetWindowRect(frame, &now);
    // A frame that is no longer where it was last centred has been moved since and stays there;
    // otherwise it is centred again for its new size.
    if (positioned && (now.left != centredLeft || now.top != centredTop)) return;
    CenterWindow(frame);
    GetWindowRect(frame, &now);
    positioned = 1;
    centredLeft = now.left;
    centredTop = now.top;
}

// The values the pages read last (their controls are gone by now).
void FindReplaceDialog::SaveLastSearch() {
    const bool any = params.findText[0] || params.useSearchCharFormat || params.useSearchParaFormat;
    // A 2 from Replace All stays, so FindAgain goes on opening the Replace page.
    if (gLast.state != 2) gLast.state = any ? 1 : 0;
    CopyCut(gLast.findText, params.findText, kLastSearchTextUnits);
    gLast.useSearchCharFormat = uint8_t(params.useSearchCharFormat);
    gLast.useSearchParaFormat = uint8_t(params.useSearchParaFormat);
    gLast.backward = uint8_t(params.backward);
    gLast.allStories = uint8_t(params.allStories);
    gLast.ignoreCase = uint8_t(params.ignoreCase);
    gLast.wholeWords = uint8_t(params.wholeWords);
}

int RunFindReplaceDialog(View* view, int startPage, int mode) {
    if (!view || !view->document) return 0;
    if (startPage != 0 && startPage != 1) startPage = 0;
    auto* dialog = new FindReplaceDialog();
    dialog->LoadLastSearch(view, startPage, mode);
    int result = 0;
    if (dialog->Setup(view->window)) {
        result = dialog->Run();
        // The result of Run is not asked, so the last values are remembered after a cancel too.
        dialog->SaveLastSearch();
        dialog->Destroy();
    }
    delete dialog;
    SetCaretVisible(view, 1);
    return result;
}

// Repeats the remembered search: with state 0 the Find page opens, with 2 the Replace page opens
// and searches at once, and otherwise the search runs with no dialog. The result is then that of
// FindText, else the dialog's.
int FindAgain(View* view) {
    if (!view || !view->document) return 0;
    switch (gLast.state) {
        case 0: return RunFindReplaceDialog(view, 0, 0);
        case 2: {
            const int r = RunFindReplaceDialog(view, 1, 1);
            NotifyFormatChanged(view);
            RequestViewUpdate(view);
            return r;
        }
        default: break;
    }
    if (gLast.document != view->document) {
        // The remembered formats name another document's fonts and styles.
        ResetSearchState();
        gLast.document = view->document;
        // The text outlives the reset, the formats do not. If the search was by format alone,
        // nothing is left to look for and the dialog opens.
        if (!gLast.findText[0]) return RunFindReplaceDialog(view, 0, 0);
    }
    // Zeroed, so fromStart and replacing are 0: a repeated search neither begins at the start
    // again nor counts as a replacement.
    SearchParameters p{};
    p.searchCharFormat = &gLast.searchCharFormat;
    p.useSearchCharFormat = gLast.useSearchCharFormat;
    p.searchParaFormat = &gLast.searchParaFormat;
    p.useSearchParaFormat = gLast.useSearchParaFormat;
    p.ignoreCase = gLast.ignoreCase;
    p.wholeWords = gLast.wholeWords;
    p.backward = gLast.backward;
    p.allStories = gLast.allStories;
    CopyCut(p.findText, gLast.findText, kLastSearchTextUnits);
    const int found = FindText(view, &p, p.findText);
    if (!found) {
        ShowNotFound(view->window);
    } else {
        DestroyViewCaret(view);
        RepaintView(view);
    }
    return found;
}
