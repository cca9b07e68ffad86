/*
 * Runs one dialog class in four shapes, chosen by kind, to edit the character or paragraph formats
 * that a search asks for. RunSearchFormatDialog sets kind and the format pointers before Setup,
 * because the template, the control bindings and the initial values depend on them. OnPrepare
 * turns the formats into selections, ticks and text; OnConfirm checks the typed text and leaves
 * the number in typedValue; OnApply writes the choices back. An attribute that is not asked for is
 * held as kNotSet16 or as a set bit in a mask, and in the lists as entry 0.
 */
#include "tools/search_format_dialogs.h"

#include <cwchar>

#include "base/memory.h"
#include "controls/dialog_record.h"
#include "dialogs/bound_members.h"
#include "dialogs/message_box.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_state.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "services/language_ids.h"
#include "services/measurements.h"

namespace {

// Indexed by SearchFormatKind, so the order must follow that enum.
constexpr int kTemplates[kSearchFormatKinds] = {10052, 10053, 10054, 10055};
constexpr uint32_t kTextBadSize = TEXT_ID(16134);
constexpr uint32_t kTextBadTabPosition = TEXT_ID(16135);
constexpr uint32_t kLanguageNames = LIST_ID(15621);
constexpr uint32_t kTextAny = TEXT_ID(16136);
// Measurements are converted at this scale: a size of 12 points, a sixth of an inch, is 200 units.
constexpr int kUnitsPerInch = 1200;

// Flag groups of the character format the font dialog asks for: value,
// the group's bits and the bit that marks it not set.
struct AskedAttribute {
    uint16_t value, bits, notSet;
};
// The value need not fill its group: bold is 7 within the four bits 0x000F, and underline is
// 0x0010 within 0x0030. Asks compares the whole group, so underline bits of 0x0030 do not count as
// this underline and leave the box unticked.
constexpr AskedAttribute kBold = {0x0007, 0x000F, 0x0001};
constexpr AskedAttribute kItalic = {0x0080, 0x0080, 0x0004};
constexpr AskedAttribute kUnderline = {0x0010, 0x0030, 0x0002};
constexpr AskedAttribute kStrike = {0x0800, 0x0800, 0x0008};
constexpr uint16_t kAlignmentBits = 0x0003, kAlignmentNotSet = 0x0001;

bool Asks(const CharFormat* f, const AskedAttribute& a) {
    return !(f->attrMask & a.notSet) && (f->attrFlags & a.bits) == a.value;
}

// The group's bits are cleared first, so no remainder of another value survives. Switching off
// also sets the notSet bit; cleared bits alone would mean that the attribute is asked for with the
// value zero.
void Ask(CharFormat* f, const AskedAttribute& a, bool on) {
    f->attrFlags = uint16_t(f->attrFlags & ~a.bits);
    if (on) {
        f->attrFlags = uint16_t(f->attrFlags | a.value);
        f->attrMask = uint16_t(f->attrMask & ~a.notSet);
    } else {
        f->attrMask = uint16_t(f->attrMask | a.notSet);
    }
}

bool IsBlank(const wchar_t* text) {
    for (; *text; ++text)
        if (*text != L' ') return false;
    return true;
}

// A size in points as document units; false for a text that is none.
bool ParseSize(const wchar_t* typed, int16_t* size) {
    wchar_t text[32];
    std::wcsncpy(text, typed, 31);
    // wcsncpy writes no terminator when the typed text has 31 units or more.
    text[31] = 0;
    int16_t value = 0;
    // The result is written only on success, so a refused text leaves the caller's value as it
    // was. Zero is refused here, while ParsePosition accepts it as a tab position.
    if (!ParseMeasurement(text, kUnitsPerInch, kUnitPoint, &value) || value <= 0) return false;
    *size = value;
    return true;
}

bool ParsePosition(const wchar_t* typed, int16_t* position) {
    wchar_t text[32];
    std::wcsncpy(text, typed, 31);
    text[31] = 0;
    int16_t value = 0;
    if (!ParseMeasurement(text, kUnitsPerInch, 0, &value) || value < 0) return false;
    *position = value;
    return true;
}

// The first entry of a list filled from a table: no choice.
void AddAnyEntry(ComboControl& list) {
    // Must be called before the table's names are added, since the entry and index conversions
    // count this one as entry 0.
    wchar_t any[64] = L"";
    GetLanguageString(kTextAny, any, 64);
    list.AddString(any);
}

// The list entry of a table index (entry 0 is "(any)").
template <typename Table>
int EntryOfIndex(const Table& table, int index, int count) {
    // Nameless table slots get no list entry, so entries and indexes drift apart. With the names
    // A, empty, C, index 2 is entry 2, and the nameless index 1 gives 0, as does an index outside
    // the table.
    int entry = 0;
    for (int i = 0; i < count; ++i) {
        if (!table.items[i].name[0]) continue;
        ++entry;
        if (i == index) return entry;
    }
    return 0;
}

// The reverse of EntryOfIndex: with A, empty, C, entry 2 gives index 2. Both must skip the same
// slots as the loops in OnPrepare, and the list must keep the order in which it was filled. Entry
// 0 and a missing selection (negative) give -1.
template <typename Table>
int IndexOfEntry(const Table& table, int entry, int count) {
    if (entry <= 0) return -1;
    for (int i = 0; i < count; ++i) {
        if (!table.items[i].name[0]) continue;
        if (--entry == 0) return i;
    }
    return -1;
}

const MessageMapEntry kSearchFormatEntries[] = {
    {WM_COMMAND, 1, 1, 0, 7, MapFn(&SearchFormatDialog::OnConfirm)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kSearchFormatMap = {&kWindowObjectMap, kSearchFormatEntries};

}  // namespace

const MessageMapNode* SearchFormatDialog::GetMessageMap() const { return &kSearchFormatMap; }

void* SearchFormatDialog::EnumMembers(int32_t* index) {
    // Members and ids are paired by position, and one member serves different controls: field has
    // id 11 in the font dialog but 10 in the tab dialog. A control added to a template needs its
    // place in both arrays.
    switch (kind) {
        case kSearchFormatFont: {
            DialogControl* const members[] = {&first, &field, &bold, &italic, &underline, &strike};
            static const int ids[] = {10, 11, 12, 13, 14, 15};
            return EnumerateBoundMembers(this, members, ids, index);
        }
        case kSearchFormatParagraph: {
            DialogControl* const members[] = {&first, &second};
            static const int ids[] = {10, 11};
            return EnumerateBoundMembers(this, members, ids, index);
        }
        case kSearchFormatTabs: {
            DialogControl* const members[] = {&field, &second, &third};
            static const int ids[] = {10, 11, 12};
            return EnumerateBoundMembers(this, members, ids, index);
        }
        default: {
            DialogControl* const members[] = {&first};
            static const int ids[] = {10};
            return EnumerateBoundMembers(this, members, ids, index);
        }
    }
}

int SearchFormatDialog::PreCreate() { return LoadTemplate(App().instance, kTemplates[kind], 0); }

int SearchFormatDialog::OnPrepare() {
    switch (kind) {
        case kSearchFormatFont: {
            AddAnyEntry(first);
            for (int i = 0; i < doc->fonts.count; ++i)
                if (doc->fonts.items[i].name[0]) first.AddString(doc->fonts.items[i].name);
            first.SetSelection(chars->westernFont == kNotSet16 ? 0 : EntryOfIndex(doc->fonts, chars->westernFont, doc->fonts.count));
            wchar_t size[32] = L"";
            if (chars->westernSize != kNotSet16)
                FormatMeasurement(chars->westernSize, kUnitsPerInch, 1, kUnitPoint, size, 32);
            // The unit stands beside the field.
            if (wchar_t* blank = std::wcschr(size, L' ')) *blank = 0;
            field.SetText(size);
            bold.SetCheck(Asks(chars, kBold));
            italic.SetCheck(Asks(chars, kItalic));
            underline.SetCheck(Asks(chars, kUnderline));
            strike.SetCheck(Asks(chars, kStrike));
            break;
        }
        case kSearchFormatParagraph: {
            const ParaFormat& p = para->para;
            // Entry 0 means not asked for, so the two alignment bits 0 to 3 become entries 1 to 4.
            // OnApply subtracts the 1 again.
            first.SetSelection((p.mask & kAlignmentNotSet) ? 0 : 1 + (p.flags & kAlignmentBits));
            AddAnyEntry(second);
            for (int i = 0; i < doc->paraStyles.count; ++i)
                if (doc->paraStyles.items[i].name[0]) second.AddString(doc->paraStyles.items[i].name);
            second.SetSelection(p.paraStyle == kNotSet16 ? 0 : EntryOfIndex(doc->paraStyles, p.paraStyle, doc->paraStyles.count));
            break;
        }
        case kSearchFormatTabs: {
            // The first stop asked for before, else a left stop without leader.
            const TabStop* stop = para->tabs && para->tabs->count > 0 ? &para->tabs->stops[0] : nullptr;
            wchar_t position[kMeasureTextCapacity] = L"";
            if (stop) FormatMeasurement(stop->position, kUnitsPerInch, 2, 0, position, kMeasureTextCapacity);
            field.SetText(position);
            second.SetSelection(stop ? stop->kind & 3 : 0);
            // A leader above 3 has no entry and is shown as 0, which OnApply then stores.
            third.SetSelection(stop && stop->leader <= 3 ? stop->leader : 0);
            break;
        }
        default: {
            int count = 0;
            void* list = LoadLanguageStringList(kLanguageNames, &count);
            AddAnyEntry(first);
            for (int i = 0; list && i < count; ++i) first.AddString(static_cast<wchar_t**>(list)[i]);
            FreeLanguageStringList(list);
            // Entry i + 1 is string i of the language list, so that list must have the same order
            // as the indexes of GetLanguageIndex here and GetLanguageIdAt in OnApply. If the list
            // cannot be loaded, the first entry stands alone.
            first.SetSelection(chars->westernLanguage == kNotSet16 ? 0 : 1 + GetLanguageIndex(chars->westernLanguage));
            break;
        }
    }
    return 1;
}

// OK: a size or a position that is typed must be one.
LRESULT SearchFormatDialog::OnConfirm() {
    if (kind != kSearchFormatFont && kind != kSearchFormatTabs) return 1;
    wchar_t text[32] = L"";
    field.GetLiveText(text, 32);
    // Reset before the blank test, so an emptied field means not asked for and no number from an
    // earlier attempt remains. OnApply reads typedValue and not the field, so this method has to
    // run first.
    typedValue = kNotSet16;
    if (IsBlank(text)) return 1;
    const bool ok = kind == kSearchFormatFont ? ParseSize(text, &typedValue) : ParsePosition(text, &typedValue);
    if (ok) return 1;
    ShowErrorMessage(window, kind == kSearchFormatFont ? kTextBadSize : kTextBadTabPosition);
    field.Focus();
    // The end lies beyond the 31 units read above, so the whole text is selected and typing
    // replaces it.
    field.SetSelection(0, 0xFFFF);
    return 0;
}

int SearchFormatDialog::OnApply() {
    switch (kind) {
        case kSearchFormatFont: {
            const int font = IndexOfEntry(doc->fonts, first.GetSelection(), doc->fonts.count);
            chars->westernFont = font >= 0 ? int16_t(font) : kNotSet16;
            chars->westernSize = typedValue;
            Ask(chars, kBold, bold.GetCheck() != 0);
            Ask(chars, kItalic, italic.GetCheck() != 0);
            Ask(chars, kUnderline, underline.GetCheck() != 0);
            Ask(chars, kStrike, strike.GetCheck() != 0);
            break;
        }
        case kSearchFormatParagraph: {
            ParaFormat& p = para->para;
            const int alignment = first.GetSelection();
            p.flags = uint16_t(p.flags & ~kAlignmentBits);
            // Entry 3, for example, stores the bits 2 and clears the not-set bit. Entry 0 or no
            // selection leaves the bits at zero and sets it.
            if (alignment >= 1 && alignment <= 4) {
                p.flags = uint16_t(p.flags | (alignment - 1));
                p.mask = uint16_t(p.mask & ~kAlignmentNotSet);
            } else {
                p.mask = uint16_t(p.mask | kAlignmentNotSet);
            }
            const int style = IndexOfEntry(doc->paraStyles, second.GetSelection(), doc->paraStyles.count);
            p.paraStyle = style >= 0 ? int16_t(style) : kNotSet16;
            break;
        }
        case kSearchFormatTabs: {
            // The old list goes before the test for an empty position, so leaving the field blank
            // removes the tab condition. The pointer and the kStateTabList bit change together;
            // the bit is set again only when a list exists. Though OnPrepare shows just the first
            // stop, the whole list is replaced by the one stop built here.
            FreeMem(para->tabs);
            para->tabs = nullptr;
            para->validParts &= ~kStateTabList;
            if (typedValue == kNotSet16) break;
            const int alignment = second.GetSelection(), leader = third.GetSelection();
            const TabStop stop{uint8_t(alignment >= 0 ? alignment & 3 : 0), uint8_t(leader >= 0 && leader <= 3 ? leader : 0),
                               typedValue};
            TabList* list = CopyTabList(nullptr);
            TabList* grown = list ? AddTabStop(list, &stop, kTabReplace) : nullptr;
            // When the stop cannot be added, the empty list is still held here and must be freed;
            // para->tabs then stays null.
            if (!grown) FreeMem(list);
            list = grown;
            para->tabs = list;
            if (list) para->validParts |= kStateTabList;
            break;
        }
        default: {
            const int entry = first.GetSelection();
            chars->westernLanguage = entry > 0 ? int16_t(GetLanguageIdAt(entry - 1)) : kNotSet16;
            break;
        }
    }
    return 1;
}

int RunSearchFormatDialog(HWND owner, Document* doc, int kind, CharFormat* chars, FormatState* para) {
    // Kind is checked here because it indexes kTemplates without a further test.
    if (!doc || !chars || !para || kind < 0 || kind >= kSearchFormatKinds) return 0;
    auto* dialog = new SearchFormatDialog();
    dialog->kind = kind;
    dialog->doc = doc;
    dialog->chars = chars;
    dialog->para = para;
    int result = 0;
    // The formats stay the caller's; the dialog only borrows their pointers. A failed Setup skips
    // Run and Destroy and gives 0, but the object is deleted either way.
    if (dialog->Setup(owner)) {
        result = dialog->Run();
        dialog->Destroy();
    }
    delete dialog;
    return result;
}
