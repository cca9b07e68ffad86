/*
 * Edits a list of named colours in a tabbed dialog whose two pages, a spectrum and a palette of
 * swatches, are one class working on one shared ColourEditorState. Editing hue, lightness or
 * saturation recomputes red, green and blue, and the reverse; RefreshPreview then repaints what
 * moved. The commands change the caller's list first, then refill the list box, then read the
 * selected row back. A changed colour that was not kept can be offered for keeping when a page is
 * left or confirmed. EditDocumentColours runs the dialog on a snapshot of the document's colours
 * and hands the snapshot back with the answer.
 */
#include "dialogs/graphics/colour_editor_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "base/int_math.h"
#include "base/memory.h"
#include "controls/list_box_messages.h"
#include "dialogs/bound_dialog.h"
#include "controls/dialog_record.h"
#include "dialogs/message_box.h"
#include "dialogs/prompt_dialog.h"
#include "dialogs/graphics/colour_list.h"
#include "dialogs/graphics/colour_picker.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "services/application_record.h"
#include "services/language_file.h"

namespace {

constexpr uint32_t kTextNewColour = TEXT_ID(18455), kTextRenameColour = TEXT_ID(18456),
                   kTextNewColourPrompt = TEXT_ID(18457), kTextColourCaption = TEXT_ID(18459),
                   kTextKeepNewColour = TEXT_ID(18460), kTextChangeColour = TEXT_ID(18461);
constexpr UINT kSetNumberFilter = 1174;
// Indices into the page's fields and into the id lists below. Hue, saturation and lightness must
// stay below kRed, because Field picks its maximum by that comparison.
constexpr int kHue = 0, kSaturation = 1, kLightness = 2, kRed = 3, kGreen = 4, kBlue = 5;

// Ids of the spectrum page: the six fields in index order, the list, the buttons for add, rename,
// change and delete, and the sample. The message map repeats the field, list and button numbers,
// so both must change together.
const ColourPageIds kSpectrumIds = {{30, 32, 34, 36, 38, 40}, 51, {52, 53, 54, 55}, 12};
const ColourPageIds kPaletteIds = {{80, 82, 84, 86, 88, 90}, 71, {72, 73, 74, 75}, 60};

// The palette: list 15619 parsed once.
PaletteColour* gPalette = nullptr;
int gPaletteCount = 0;
// Set before anything can fail, so a list that cannot be loaded is not tried again. The palette
// then stays null with a count of 0.
bool gPaletteLoaded = false;

void LoadNameValueList() {
    if (gPaletteLoaded) return;
    gPaletteLoaded = true;
    int count = 0;
    void* block = LoadLanguageStringList(kPaletteListId, &count);
    if (!block || count <= 0) {
        if (block) FreeLanguageStringList(block);
        return;
    }
    gPalette = static_cast<PaletteColour*>(AllocMem(uint32_t(count) * uint32_t(sizeof(PaletteColour))));
    auto* const* items = static_cast<const wchar_t* const*>(block);
    for (int i = 0; gPalette && i < count; ++i) {
        PaletteColour& p = gPalette[gPaletteCount++];
        const wchar_t* item = items[i] ? items[i] : L"";
        const wchar_t* colon = wcschr(item, L':');
        // "name:value": split only when the value has three characters or more.
        if (colon && wcslen(colon + 1) >= 3) {
            // The name is cut to 39 characters and a terminator. An item xRed:0000FF gives the
            // name xRed and the value 0x0000FF; it is later used as a COLORREF, whose low byte is
            // red.
            const size_t n = std::min<size_t>(size_t(colon - item), 39);
            wcsncpy(p.name, item, n);
            p.name[n] = 0;
            p.value = uint32_t(wcstoul(colon + 1, nullptr, 16));
        } else {
            // An item without a colon, or with too short a value, keeps its whole text as the name
            // and gets the value 0.
            wcsncpy(p.name, item, 39);
            p.name[39] = 0;
            p.value = 0;
        }
    }
    FreeLanguageStringList(block);
}

int ClampTo(int32_t v, int maximum) { return v < 0 ? 0 : (v > maximum ? maximum : v); }

// Cuts the name to the capacity and terminates it. Null is copied as an empty name.
void CopyName(wchar_t* out, const wchar_t* name) {
    wcsncpy(out, name ? name : L"", kColourNameCapacity - 1);
    out[kColourNameCapacity - 1] = 0;
}

HWND PromptOwner(HWND page) { return App().frameWindow ? App().frameWindow : page; }

// The prompt refuses an empty answer and an existing name, with the
// message of its kind.
struct NamePrompt {
    ColourEditorState* state;
    // Handed to ColourNameExists: 1 when adding, 2 when renaming.
    int message;
};
// 1 accepts the answer and 0 refuses it, the opposite sense of ColourNameExists.
int NameAnswerTaken(const wchar_t* text, uintptr_t data) {
    const auto* p = reinterpret_cast<const NamePrompt*>(data);
    if (!text || !text[0]) return 0;
    return ColourNameExists(p->state, text, p->message) ? 0 : 1;
}

// Both pages use this one map, so each field, button and list command is entered twice, once for
// each page's ids. The fifth column goes with the handler's signature: 7 for handlers without an
// argument, 9 for the draw request, 17 for the swatch id. The all-zero entry ends the table.
const MessageMapEntry kPageEntries[] = {
    {kMsgPageShown, 0, 0, 0, 7, MapFn(&ColourEditorPage::OnActivate)},
    {kMsgControlsFilled, 0, 0, 0, 7, MapFn(&ColourEditorPage::OnControlsFilled)},
    {kMsgPageLeft, 0, 0, 0, 7, MapFn(&ColourEditorPage::OnPageLeft)},
    {kMsgMayAcceptPage, 0, 0, 0, 7, MapFn(&ColourEditorPage::OnConfirm)},
    {kMsgDrawItem, 0, 0, 0, 9, MapFn(&ColourEditorPage::OnDrawItem)},
    {WM_COMMAND, kSpectrumFieldId, kLightnessBarId, 2, 7, MapFn(&ColourEditorPage::OnPickerChanged)},
    {WM_COMMAND, kFirstSwatchId, kLastSwatchId, 2, 17, MapFn(&ColourEditorPage::OnSwatchClicked)},
    {WM_COMMAND, 30, 34, 3, 7, MapFn(&ColourEditorPage::OnHlsEdited)},
    {WM_COMMAND, 80, 84, 3, 7, MapFn(&ColourEditorPage::OnHlsEdited)},
    {WM_COMMAND, 36, 40, 3, 7, MapFn(&ColourEditorPage::OnRgbEdited)},
    {WM_COMMAND, 86, 90, 3, 7, MapFn(&ColourEditorPage::OnRgbEdited)},
    {WM_COMMAND, 52, 52, 2, 7, MapFn(&ColourEditorPage::OnAdd)},
    {WM_COMMAND, 72, 72, 2, 7, MapFn(&ColourEditorPage::OnAdd)},
    {WM_COMMAND, 53, 53, 2, 7, MapFn(&ColourEditorPage::OnRename)},
    {WM_COMMAND, 73, 73, 2, 7, MapFn(&ColourEditorPage::OnRename)},
    {WM_COMMAND, 54, 54, 2, 7, MapFn(&ColourEditorPage::OnChange)},
    {WM_COMMAND, 74, 74, 2, 7, MapFn(&ColourEditorPage::OnChange)},
    {WM_COMMAND, 55, 55, 2, 7, MapFn(&ColourEditorPage::OnDelete)},
    {WM_COMMAND, 75, 75, 2, 7, MapFn(&ColourEditorPage::OnDelete)},
    {WM_COMMAND, 51, 51, kLnSelection, 7, MapFn(&ColourEditorPage::OnListChoice)},
    {WM_COMMAND, 71, 71, kLnSelection, 7, MapFn(&ColourEditorPage::OnListChoice)},
    {WM_COMMAND, 51, 51, kLnDoubleClick, 7, MapFn(&ColourEditorPage::OnListChoice)},
    {WM_COMMAND, 71, 71, kLnDoubleClick, 7, MapFn(&ColourEditorPage::OnListChoice)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kPageMap = {&kWindowObjectMap, kPageEntries};

}  // namespace

// Hands out the loaded table itself, so callers must not free it. Unless the whole list is asked
// for, the first four entries are skipped: 52 entries give 48, starting at index 4, and four or
// fewer give null and 0.
const PaletteColour* GetPaletteColourList(int* count, int whole) {
    LoadNameValueList();
    if (whole || !gPalette) {
        *count = gPaletteCount;
        return gPalette;
    }
    *count = std::max(0, gPaletteCount - 4);
    return gPaletteCount > 4 ? gPalette + 4 : nullptr;
}

// A null entry or one with an empty name counts as 0, which is black.
uint32_t NameValueOfItem(const PaletteColour* item) { return item && item->name[0] ? item->value : 0; }

// ------------------------------------------------------------------ a page

ColourEditorPage::ColourEditorPage(bool palettePage)
    : palette(palettePage), ids(palettePage ? kPaletteIds : kSpectrumIds) {}

const MessageMapNode* ColourEditorPage::GetMessageMap() const { return &kPageMap; }

// Index -1 binds the controls to this page's ids and reports their number, -2 reports the number
// alone, and 0 to 10 return one control. Any other index gives null. A new control needs a place
// in the array, a larger n and its own binding.
void* ColourEditorPage::EnumMembers(int32_t* index) {
    constexpr int n = 11;
    DialogControl* members[n] = {&fields[0], &fields[1], &fields[2], &fields[3], &fields[4], &fields[5],
                                 &list,      &buttons[0], &buttons[1], &buttons[2], &buttons[3]};
    if (*index == -1) {
        for (int i = 0; i < 6; ++i) fields[i].BindTo(this, ids.fields[i]);
        list.BindTo(this, ids.list);
        for (int i = 0; i < 4; ++i) buttons[i].BindTo(this, ids.buttons[i]);
        *index = n;
        return nullptr;
    }
    if (*index == -2) {
        *index = n;
        return nullptr;
    }
    return *index >= 0 && *index < n ? members[*index] : nullptr;
}

// The number fields are read and set live: every keystroke counts.
int ColourEditorPage::Field(int which) {
    wchar_t text[16] = L"";
    fields[which].GetLiveText(text, 16);
    // Text without digits counts as 0, and numbers out of range are cut: 300 becomes 240 for hue
    // and 255 for red.
    return ClampTo(int32_t(wcstol(text, nullptr, 10)), which < kRed ? 240 : 255);
}

void ColourEditorPage::PutField(int which, int value) {
    wchar_t text[16];
    swprintf(text, 16, L"%d", value);
    // Setting the text can send the same change notification as typing. The raised counter makes
    // the edit handlers ignore it; otherwise each triple would recompute the other in turn.
    ++updating;
    fields[which].SetLiveText(text);
    --updating;
}

void ColourEditorPage::RepaintControl(int id, const RECT* part) {
    if (!window) return;
    if (HWND child = GetDlgItem(window, id)) {
        InvalidateRect(child, part, FALSE);
        return;
    }
    InvalidateDialogControl(window, id, nullptr);
}

// Compares the fields with the hue, saturation and lightness last stored in the state. Callers
// must therefore leave those three alone until this has run, or nothing is repainted.
void ColourEditorPage::RefreshPreview() {
    ColourEditorState* s = state;
    const int h = Field(kHue), sat = Field(kSaturation), l = Field(kLightness);
    if (palette) {
        if (h == s->hue && sat == s->saturation && l == s->lightness) return;
        RepaintControl(ids.sample, nullptr);
    } else {
        if (h == s->hue && sat == s->saturation && l == s->lightness) return;
        HWND field = window ? GetDlgItem(window, kSpectrumFieldId) : nullptr;
        // A new hue or saturation moves the cross-hair and changes the colours of the lightness
        // bar, so the whole bar is repainted. A new lightness alone moves just the bar's arrow.
        if (h != s->hue || sat != s->saturation) {
            RepaintControl(kLightnessBarId, nullptr);
            if (field) {
                RECT c;
                GetClientRect(field, &c);
                // The squares around the old and the new cross-hair.
                for (const POINT p : {SpectrumCrossHair(&c, s->hue, s->saturation), SpectrumCrossHair(&c, h, sat)}) {
                    const RECT square = {p.x - 10, p.y - 10, p.x + 10, p.y + 10};
                    InvalidateRect(field, &square, FALSE);
                }
            }
        } else if (HWND bar = window ? GetDlgItem(window, kLightnessBarId) : nullptr) {
            RECT c;
            GetClientRect(bar, &c);
            // The arrow lies in the rightmost 8 pixels, so the colour column beside it is left as
            // it is.
            c.left = c.right - 8;
            InvalidateRect(bar, &c, FALSE);
        }
        RepaintControl(ids.sample, nullptr);
        // The colour has moved, so the name noted for a palette colour is no longer suggested for
        // it.
        s->paletteName[0] = 0;
    }
    s->hue = h;
    s->saturation = sat;
    s->lightness = l;
}

// Takes hue, lightness and saturation as given and derives the other three numbers from them. The
// state's own hue, saturation and lightness are left for RefreshPreview to compare and store. Note
// the argument order of HlsToRgb, with lightness before saturation.
void ColourEditorPage::HlsFieldsChanged() {
    state->listsModified = state->colourDirty = 1;
    const COLORREF rgb = HlsToRgb(Field(kHue), Field(kLightness), Field(kSaturation));
    state->red = GetRValue(rgb);
    state->green = GetGValue(rgb);
    state->blue = GetBValue(rgb);
    PutField(kRed, state->red);
    PutField(kGreen, state->green);
    PutField(kBlue, state->blue);
    RefreshPreview();
}

// The reverse of HlsFieldsChanged: red, green and blue stay exactly as typed, and the other three
// fields follow.
void ColourEditorPage::RgbFieldsChanged() {
    state->listsModified = state->colourDirty = 1;
    state->red = Field(kRed);
    state->green = Field(kGreen);
    state->blue = Field(kBlue);
    int32_t h = 0, l = 0, sat = 0;
    RgbToHls(RGB(state->red, state->green, state->blue), &h, &l, &sat);
    PutField(kHue, h);
    PutField(kLightness, l);
    PutField(kSaturation, sat);
    RefreshPreview();
}

// Sets the fields alone. The state's numbers and its dirty marks are left to the caller.
void ColourEditorPage::SetColourFields(COLORREF rgb) {
    PutField(kRed, GetRValue(rgb));
    PutField(kGreen, GetGValue(rgb));
    PutField(kBlue, GetBValue(rgb));
    int32_t h = 0, l = 0, sat = 0;
    RgbToHls(rgb, &h, &l, &sat);
    PutField(kHue, h);
    PutField(kLightness, l);
    PutField(kSaturation, sat);
}

// Rows come in a fixed order: built-in colours if shown, then the document's, then the custom
// name. The conversions between rows and positions depend on it.
void ColourEditorPage::FillEditorList() {
    ColourEditorState* s = state;
    if (s->builtInCount <= 0 || !s->builtInList) s->showBuiltIns = 0;
    list.SuspendRedraw();
    list.Clear();
    // Sorting must be off, or a row would no longer tell which colour it stands for.
    list.SetSorted(0);
    for (int i = 0; s->showBuiltIns && i < s->builtInCount; ++i) list.AddString(s->builtInList[i].name);
    for (int i = 0; s->documentList && i < DocumentColourCount(s); ++i) list.AddString((*s->documentList)[i].name);
    if (s->customNameOut && s->customNameOut[0]) list.AddString(s->customNameOut);
    // Selects the row held in the state, so a command has to set selectedPosition before it
    // refills the list.
    list.SetSelection(s->selectedPosition);
    list.ResumeRedraw();
}

// Stores the selected row in the state, copies its colour to out and returns 1, or returns 0 when
// the row gives no colour. With a null out it just brings the stored row and the buttons up to
// date.
int ColourEditorPage::GetSelectedEntry(ColourEntry* out) {
    ColourEditorState* s = state;
    s->selectedPosition = list.GetSelection();
    const int row = s->selectedPosition;
    bool editable = false;
    int found = 0;
    const int position = ColourPositionOfRow(s, row);
    if (row >= 0 && position < s->builtInCount && s->showBuiltIns) {
        if (out) *out = s->builtInList[position];
        found = 1;
    } else if (RowIsDocumentColour(s, row)) {
        // Positions count the built-in colours first: with 10 of them, position 12 is entry 2 of
        // the document's list.
        if (out) *out = (*s->documentList)[position - s->builtInCount];
        editable = true;
        found = 1;
    } else if (row >= 0) {
        wchar_t text[64] = L"";
        list.GetItemText(row, text, 64);
        COLORREF value;
        // A row in neither list can be the custom colour, whose numbers are read back out of its
        // name.
        if (ParseCustomColourName(text, &value)) {
            if (out) {
                *out = ColourEntry{};
                CopyName(out->name, text);
                out->model = 1;
                out->value[0] = GetRValue(value);
                out->value[1] = GetGValue(value);
                out->value[2] = GetBValue(value);
            }
            found = 1;
        }
    }
    // Rename, change and delete work on the document's colours alone. Button 0, add, is left as it
    // is for any row.
    for (int i = 1; i < 4; ++i) buttons[i].Enable(editable ? 1 : 0);
    return found;
}

void ColourEditorPage::LoadSelectedColour() {
    ColourEditorState* s = state;
    ColourEntry e;
    // Without a usable row the fields and the state's colour stay as they are, so a starting
    // colour that is in no list survives.
    if (GetSelectedEntry(&e)) {
        s->red = e.value[0];
        s->green = e.value[1];
        s->blue = e.value[2];
        CopyName(s->name, e.name);
        SetColourFields(RGB(s->red, s->green, s->blue));
        const int l = Field(kLightness);
        // Notes that the colour sits at an end of the lightness range: 0 is black and 240 is
        // white, whatever the hue.
        s->resetLightness = (l == 0 || l == 240) ? 1 : 0;
        RefreshPreview();
    }
    // The fields now show the selected colour, so there is no change left to offer.
    s->colourDirty = 0;
}

void ColourEditorPage::StoreColourFields() {
    ColourEditorState* s = state;
    if (!window) return;
    s->hue = Field(kHue);
    s->saturation = Field(kSaturation);
    s->lightness = Field(kLightness);
    s->red = Field(kRed);
    s->green = Field(kGreen);
    s->blue = Field(kBlue);
    // Leaving a page asks about the colour only when the caller wanted both commitOnLeave and
    // confirmChanges. A colour taken from the palette is not asked about here but in OnConfirm.
    if (s->commitOnLeave && s->confirmChanges && s->colourDirty && !s->fromPalette) OfferToKeepColour();
}

void ColourEditorPage::OfferToKeepColour() {
    ColourEditorState* s = state;
    wchar_t text[kColourNameCapacity + 1] = L"";
    const int row = list.GetSelection();
    if (row >= 0) list.GetItemText(row, text, kColourNameCapacity + 1);
    // Cleared before any question is shown, so the same change is not offered twice.
    s->colourDirty = 0;
    COLORREF unused;
    // The custom row is not a stored colour, so its text must not pass for the name of one that
    // could be changed.
    if (s->customNameOut && ParseCustomColourName(text, &unused)) text[0] = 0;
    int answer;
    if (KeepColourAction(s, text) == 1) {
        // This question names the colour, hence the formatted message with the name as its
        // argument.
        answer = ShowFormattedMessage(window, kTextChangeColour, kTextColourCaption, MB_YESNO | MB_ICONQUESTION, text);
        if (answer == IDYES) {
            ChangeColourCommand();
            return;
        }
    } else {
        answer = ShowMessageBox(window, kTextKeepNewColour, kTextColourCaption, MB_YESNO | MB_ICONQUESTION);
        if (answer == IDYES) {
            // The selected row's name is the starting point from which a unique name is made and
            // then suggested in the prompt.
            CopyName(s->paletteName, text);
            MakeUniqueColourName(s);
            // A cancelled prompt returns 0 and goes on below, as if the colour had not been kept.
            if (AddColourCommand()) return;
        }
    }
    // The colour stays outside the list. If the caller takes custom colours, it gets a name made
    // from the three numbers.
    if (s->customNameOut) {
        MakeCustomColourName(s->customNameOut, kColourNameCapacity, RGB(s->red, s->green, s->blue));
        SelectUnkeptColour(s);
    }
}

// Adds the state's red, green and blue under a name the user confirms. Returns 1 when the colour
// was added and 0 when the prompt was cancelled, in which case the list is unchanged.
int ColourEditorPage::AddColourCommand() {
    ColourEditorState* s = state;
    s->colourDirty = 0;
    // The spectrum page suggests paletteName as it stands; the palette page first makes a unique
    // name of it.
    if (palette) MakeUniqueColourName(s);
    wchar_t answer[kColourNameCapacity];
    CopyName(answer, s->paletteName);
    NamePrompt prompt = {s, 1};
    for (;;) {
        if (!AskForText(PromptOwner(window), answer, kColourNameCapacity, kTextNewColour, kTextNewColourPrompt, 0,
                        NameAnswerTaken, reinterpret_cast<uintptr_t>(&prompt)))
            return 0;
        // The prompt takes its starting text unchecked: check it here.
        if (answer[0] && !ColourNameExists(s, answer, 1)) break;
    }
    CopyName(s->name, answer);
    s->paletteName[0] = 0;
    // The list and its count are passed by address, so later code must read them through the state
    // and not keep an earlier pointer.
    AddColourToList(s->recordBrushes != 0, s->documentList, s->documentCount, s->name, s->red, s->green, s->blue);
    // The new row has to be known before the refill, which selects it; LoadSelectedColour then
    // reads that selection back.
    s->selectedPosition = SelectedIndexOfName(s, s->name);
    FillEditorList();
    LoadSelectedColour();
    s->listsModified = 1;
    return 1;
}

void ColourEditorPage::RenameColourCommand() {
    ColourEditorState* s = state;
    s->colourDirty = 0;
    // The old name is how the entry is found in the list once the new one has been accepted.
    CopyName(s->previousName, s->name);
    wchar_t answer[kColourNameCapacity];
    CopyName(answer, s->name);
    NamePrompt prompt = {s, 2};
    for (;;) {
        if (!AskForTextPlain(PromptOwner(window), answer, kColourNameCapacity, kTextRenameColour, 0, NameAnswerTaken,
                             reinterpret_cast<uintptr_t>(&prompt)))
            return;
        // An unchanged name ends the command before the test for existing names, with nothing
        // marked as modified.
        if (wcscmp(answer, s->previousName) == 0) return;
        if (answer[0] && !ColourNameExists(s, answer, 2)) break;
    }
    CopyName(s->name, answer);
    const int at = RenameColourInList(*s->documentList, DocumentColourCount(s), s->previousName, s->name);
    if (at < 0) return;
    SelectRenamedColour(s, at);
    FillEditorList();
    LoadSelectedColour();
    s->listsModified = 1;
}

// Gives the entry called s->name the state's red, green and blue. That name comes from the row
// last loaded, and when the document's list has no such entry nothing happens.
void ColourEditorPage::ChangeColourCommand() {
    ColourEditorState* s = state;
    if (SetColourValueInList(*s->documentList, DocumentColourCount(s), s->name, s->red, s->green, s->blue) < 0) return;
    FillEditorList();
    LoadSelectedColour();
    s->listsModified = 1;
    s->colourDirty = 0;
}

void ColourEditorPage::DeleteColourCommand() {
    ColourEditorState* s = state;
    if (RemoveColourFromList(s->recordBrushes != 0, s->documentList, s->documentCount, s->name) < 0) return;
    const int count = DocumentColourCount(s);
    // The selection stays on the same row, where the next colour moves up, unless that row is now
    // past the end. With 10 built-in colours and 3 left in the document, the last position is 10 +
    // 3 - 1 = 12. An emptied document list gives -1, no selection.
    const int lastRow = count > 0 ? RowOfColourPosition(s, s->builtInCount + count - 1) : -1;
    if (s->selectedPosition > lastRow) s->selectedPosition = lastRow;
    if (count == 0 && !s->showBuiltIns) s->selectedPosition = -1;
    FillEditorList();
    LoadSelectedColour();
    s->listsModified = 1;
}

void ColourEditorPage::PaletteSwatchClicked(int id) {
    ColourEditorState* s = state;
    int count = 0;
    const PaletteColour* items = GetPaletteColourList(&count, 0);
    // Swatch ids run in step with the palette without its first four entries. An id past its end
    // sets no new colour.
    if (id >= kFirstSwatchId && id < kFirstSwatchId + count) {
        const PaletteColour& p = items[id - kFirstSwatchId];
        SetColourFields(COLORREF(NameValueOfItem(&p) & 0xFFFFFF));
        // The first character of the palette name is left out of the name suggested for a new
        // colour.
        CopyName(s->paletteName, p.name[0] ? p.name + 1 : L"");
        // The mark fromPalette sends the question about keeping this colour to the palette page's
        // OnConfirm.
        s->colourDirty = s->fromPalette = 1;
    }
    // The final red, green and blue come back through hue, lightness and saturation, so rounding
    // can move them slightly from the table's value.
    const COLORREF rgb = HlsToRgb(Field(kHue), Field(kLightness), Field(kSaturation));
    s->red = GetRValue(rgb);
    s->green = GetGValue(rgb);
    s->blue = GetBValue(rgb);
    PutField(kRed, s->red);
    PutField(kGreen, s->green);
    PutField(kBlue, s->blue);
    RefreshPreview();
}

// ------------------------------------------------------------ page events

LRESULT ColourEditorPage::OnActivate() {
    ColourEditorState* s = state;
    SetCurrentEditorState(s);
    for (int id : ids.fields) SendDialogControlMessage(window, id, kSetNumberFilter, 7, 0);
    // The unsigned comparison catches both ends: a negative hue becomes a huge number and ends up
    // as 240.
    PutField(kHue, std::min<uint32_t>(uint32_t(s->hue), 240));
    PutField(kSaturation, std::min<uint32_t>(uint32_t(s->saturation), 240));
    PutField(kLightness, std::min<uint32_t>(uint32_t(s->lightness), 240));
    // Saved because HlsFieldsChanged replaces all three with values converted from hue, lightness
    // and saturation.
    const int red = s->red, green = s->green, blue = s->blue;
    HlsFieldsChanged();
    // The list's colour is the one shown: its own numbers, not those the
    // rounding through hue and lightness gives.
    s->red = std::min(red, 255);
    s->green = std::min(green, 255);
    s->blue = std::min(blue, 255);
    PutField(kRed, s->red);
    PutField(kGreen, s->green);
    PutField(kBlue, s->blue);
    FillEditorList();
    // The first activation of either page loads the selected row. Later ones just refresh the row
    // and the buttons, so a colour edited on one page is still there on the other.
    if (!s->listReady) {
        LoadSelectedColour();
        s->listReady = 1;
    } else {
        GetSelectedEntry(nullptr);
    }
    // HlsFieldsChanged above has set both marks although the user changed nothing, so they are
    // cleared again.
    if (s->commitOnLeave) s->listsModified = s->colourDirty = 0;
    RepaintControl(ids.sample, nullptr);
    return 0;
}

LRESULT ColourEditorPage::OnControlsFilled() {
    SetCurrentEditorState(state);
    // The spectrum field and its lightness bar belong to the other page.
    if (palette) return 0;
    state->dialogWindow = window;
    // The bar's arrow may reach past the colour column at both ends.
    if (HWND bar = GetDlgItem(window, kLightnessBarId)) {
        RECT r;
        GetWindowRect(bar, &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        // Moves the top up by 4 and adds 12 to the height, so the bottom goes down by 8: a bar
        // from 50 to 150 then runs from 46 to 158.
        MoveWindow(bar, r.left, r.top - 4, r.right - r.left, r.bottom - r.top + 12, TRUE);
    }
    return 0;
}

LRESULT ColourEditorPage::OnPageLeft() {
    StoreColourFields();
    return 0;
}

LRESULT ColourEditorPage::OnConfirm() {
    ColourEditorState* s = state;
    if (!window) return 1;
    if (!palette && s->colourDirty && !s->fromPalette && s->confirmChanges) {
        // Cleared first so that StoreColourFields does not ask by itself; otherwise the user could
        // get the question twice.
        s->colourDirty = 0;
        StoreColourFields();
        OfferToKeepColour();
    } else if (palette && s->colourDirty && s->fromPalette) {
        // Here fromPalette keeps StoreColourFields from asking, so the dirty mark can stay set
        // until the offer.
        StoreColourFields();
        OfferToKeepColour();
    }
    // The page can be accepted whatever the user answered.
    return 1;
}

LRESULT ColourEditorPage::OnDrawItem(uintptr_t request) {
    const auto* d = reinterpret_cast<const ListDrawItem*>(request);
    if (!d || !d->dc) return 1;
    const int id = int(d->controlId);
    DeviceContext* dc = d->dc;
    if (id == ids.sample) {
        const COLORREF colour = RGB(Field(kRed), Field(kGreen), Field(kBlue));
        const RECT& r = d->rect;
        const int middle = (r.left + r.right) / 2;
        // The left half of the sample shows the exact colour and the right half the nearest one
        // the device can show. On a display with enough colours both look the same.
        if (BrushObject* left = CreateBrush(kBrushSolid, colour, 0, colour)) {
            const RECT half = {r.left, r.top, middle, r.bottom};
            FillLogicalRect(dc, &half, left);
            DestroyBrush(left);
        }
        const COLORREF nearest = GetNearestDCColour(dc, colour);
        if (BrushObject* right = CreateBrush(kBrushSolid, nearest, 0, nearest)) {
            const RECT half = {middle, r.top, r.right, r.bottom};
            FillLogicalRect(dc, &half, right);
            DestroyBrush(right);
        }
        DrawFrameRect(dc, r.left, r.top, r.right, r.bottom, 1, 1, GetStockBrush(5));
    } else if (id == ids.list) {
        // The editor's own lists hold the colours: the working copy may
        // have names the document's list does not have yet.
        wchar_t text[64] = L"";
        if (d->item >= 0) list.GetItemText(d->item, text, 64);
        const ColourEditorState* s = state;
        // Built-in colours are searched first, so a name found in both lists is drawn in the
        // built-in colour.
        int at = s->showBuiltIns ? FindColourNameInList(s->builtInList, s->builtInCount, text) : -1;
        COLORREF colour = 0;
        bool known = false;
        if (at >= 0) {
            colour = ColourValueToRGB(s->builtInList[at].value, s->builtInList[at].model);
            known = true;
        } else if (s->documentList && (at = FindColourNameInList(*s->documentList, DocumentColourCount(s), text)) >= 0) {
            colour = ColourValueToRGB((*s->documentList)[at].value, (*s->documentList)[at].model);
            known = true;
        }
        // A name in neither list, such as a custom colour, is passed on without a colour.
        DrawColourItem(d, text, known ? &colour : nullptr, 1);
    } else if (palette && id >= kFirstSwatchId && id <= kLastSwatchId) {
        int count = 0;
        const PaletteColour* items = GetPaletteColourList(&count, 0);
        // Swatches beyond the end of the palette are drawn grey.
        const COLORREF colour =
            id - kFirstSwatchId < count ? COLORREF(NameValueOfItem(&items[id - kFirstSwatchId]) & 0xFFFFFF) : 0x808080;
        // The inset of 2 on each side leaves room for the focus frame around the swatch.
        const RECT inner = {d->rect.left + 2, d->rect.top + 2, d->rect.right - 2, d->rect.bottom - 2};
        if (BrushObject* brush = CreateBrush(kBrushSolid, colour, 0, colour)) {
            DrawRectAsPolygon(dc, &inner, brush, GetStockPen(20));
            DestroyBrush(brush);
        }
        if ((d->state & 0x10) || (d->action & 4)) DrawFocusFrame(dc, &d->rect);
    }
    return 1;
}

LRESULT ColourEditorPage::OnPickerChanged() {
    if (palette || updating) return 0;
    // The picker leaves its choice in the pending values. PutField silences the notifications of
    // the three fields, so the conversion runs once, after all three are set.
    PutField(kHue, ClampTo(state->pendingHue, 240));
    PutField(kSaturation, ClampTo(state->pendingSaturation, 240));
    PutField(kLightness, ClampTo(state->pendingLightness, 240));
    HlsFieldsChanged();
    return 0;
}

LRESULT ColourEditorPage::OnSwatchClicked(uintptr_t id) {
    if (palette && !updating) PaletteSwatchClicked(int(id));
    return 0;
}

LRESULT ColourEditorPage::OnHlsEdited() {
    if (!updating) HlsFieldsChanged();
    return 0;
}

LRESULT ColourEditorPage::OnRgbEdited() {
    if (!updating) RgbFieldsChanged();
    return 0;
}

LRESULT ColourEditorPage::OnAdd() {
    AddColourCommand();
    return 0;
}
LRESULT ColourEditorPage::OnRename() {
    RenameColourCommand();
    return 0;
}
LRESULT ColourEditorPage::OnChange() {
    ChangeColourCommand();
    return 0;
}
LRESULT ColourEditorPage::OnDelete() {
    DeleteColourCommand();
    return 0;
}
LRESULT ColourEditorPage::OnListChoice() {
    // Selecting and double-clicking a row both end here and load its colour, replacing what the
    // fields held.
    if (!updating) LoadSelectedColour();
    return 0;
}

// ------------------------------------------------------------- the dialog

int ColourEditorDialog::PreCreate() { return SetupColourEditor(this, state); }

int SetupColourEditor(ColourEditorDialog* dialog, ColourEditorState* state) {
    // The window class has to exist before a page with picker controls can be created from its
    // template.
    if (!dialog || !state || !RegisterColourPickerClass()) return 0;
    if (!dialog->LoadTemplate(App().instance, kColourEditorFrameTemplate, 0)) return 0;
    // Both pages get the same state, which is how a colour chosen on one reaches the other.
    dialog->spectrumPage.state = state;
    dialog->palettePage.state = state;
    SetCurrentEditorState(state);
    // The spectrum is added first and the palette second; start page numbers follow this order.
    if (!dialog->AddPage(&dialog->spectrumPage, App().instance, kColourSpectrumTemplate, 0, 0)) return 0;
    return dialog->AddPage(&dialog->palettePage, App().instance, kColourPaletteTemplate, 0, 0);
}

int ColourEditorDialog::Apply() {
    // When the base class refuses, no result is stored and the dialog's state keeps its earlier
    // one.
    if (!TabbedDialog::Apply()) return 0;
    StoreEditorResult(state);
    return 1;
}

int ColourEditorDialog::Destroy() {
    // The spectrum image hangs on the state, which outlives the dialog, so it is released here.
    ReleaseSpectrumImage(state);
    return TabbedDialog::Destroy();
}

int RunColourEditor(HWND owner, ColourEditorState* state, int startPage) {
    if (!state) return 0;
    // Comes after the null check, so each save is matched by the restore at the end.
    SaveEditorState();
    auto* dialog = new ColourEditorDialog();
    dialog->state = state;
    int result = 0;
    if (dialog->Setup(owner)) {
        dialog->SetStartPage(startPage);
        result = dialog->Run() ? 1 : 0;
    }
    // Runs after a failed setup as well, so Destroy has to cope with a dialog that was only partly
    // built.
    dialog->Destroy();
    delete dialog;
    // The pointer to this dialog's state is cleared before the saved state is restored; the other
    // order would wipe out what was restored.
    SetCurrentEditorState(nullptr);
    RestoreEditorState();
    return result;
}

// Returns 1 when the user confirmed. The position is written only then, while customName is
// emptied at the start and can be filled during the dialog.
int EditDocumentColours(HWND owner, COLORREF start, int* position, wchar_t* customName) {
    uint16_t count = 0;
    ColourEntry* list = nullptr;
    SnapshotDocumentColours(&count, &list);
    ColourEditorState s;
    // The state holds the addresses of these locals, so the commands replace the list and count
    // seen here.
    s.documentList = &list;
    s.documentCount = &count;
    const ColourEntry* builtIn = nullptr;
    int32_t builtInCount = 0;
    GetBuiltInColourList(&builtIn, &builtInCount);
    s.builtInList = builtIn;
    s.builtInCount = builtInCount;
    s.showBuiltIns = 1;
    s.confirmChanges = 1;
    if (customName) customName[0] = 0;
    s.customNameOut = customName;
    s.red = GetRValue(start);
    s.green = GetGValue(start);
    s.blue = GetBValue(start);
    RgbToHls(start, &s.hue, &s.lightness, &s.saturation);
    const int16_t at = FindNearestColourIndex(start);
    // The nearest colour is selected only when it equals the starting colour exactly. Otherwise no
    // row is selected and the start shows in the fields alone.
    s.selectedPosition = at >= 0 && GetColourRGB(uint16_t(at)) == start ? RowOfColourPosition(&s, ColourIndexToFile(uint16_t(at))) : -1;
    const int confirmed = RunColourEditor(owner, &s, 0);
    // Runs for both answers, because the snapshot has to be finished with even after a cancel; the
    // flag tells which it was.
    EndColourListEdit(&count, &list, confirmed != 0);
    // With no row selected the caller gets -1, as for a colour that was not kept in the list.
    if (confirmed && position) *position = s.selectedPosition >= 0 ? s.resultPosition : -1;
    return confirmed;
}
