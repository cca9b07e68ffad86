/*
 * Handles the extra item of a strip's colour box: it recognises the item, runs the colour editor
 * and rebuilds the box around the result. The earlier selection and the leading entry are read
 * before the box is cleared, because they can't be recovered afterwards. The editor answers with a
 * position among the colours or a custom name, which is turned into an item index for the final
 * selection.
 */
#include "dialogs/graphics/colour_strip_choice.h"

#include <cwchar>

#include "controls/strip_commands.h"
#include "dialogs/graphics/colour_editor_dialog.h"
#include "dialogs/graphics/colour_list.h"
#include "graphics/colours.h"
#include "services/language_file.h"

namespace {

constexpr UINT kComboAdd = 1240, kComboSelect = 1242, kComboGetSelection = 1248, kComboClear = 1249,
               kComboGetText = 1252, kComboCount = 1257, kComboInsert = 1258, kComboOpeningSelection = 1265;
constexpr int kItemUnits = 64;

// kComboGetText is sent without a buffer size, so text must have room for kItemUnits characters. A
// negative item gives an empty text.
void ItemText(HWND strip, int command, int item, wchar_t* text) {
    text[0] = 0;
    if (item >= 0) SendStripItemMessage(strip, command, kComboGetText, WPARAM(item), reinterpret_cast<LPARAM>(text));
}

bool IsColourName(const wchar_t* text) {
    COLORREF unused;
    return FindColourByName(text) >= 0 || ParseCustomColourName(text, &unused);
}

}  // namespace

int TakeStripColourChoice(HWND strip, int command, HWND owner) {
    const int count = int(SendStripItemMessage(strip, command, kComboCount, 0, 0));
    const int chosen = int(SendStripItemMessage(strip, command, kComboGetSelection, 0, 0));
    if (count <= 0 || chosen != count - 1) return 1;
    wchar_t text[kItemUnits], extra[31] = L"";
    ItemText(strip, command, chosen, text);
    GetLanguageString(kTextColourExtraItem, extra, 31);
    // The text is compared too, since the last item of a box without the extra item is an ordinary
    // choice.
    if (!extra[0] || wcscmp(text, extra) != 0) return 1;

    // The colour the box showed before the list was opened.
    int before = int(SendStripItemMessage(strip, command, kComboOpeningSelection, 0, 0));
    if (before < 0 || before >= count - 1) before = -1;
    wchar_t shown[kItemUnits];
    ItemText(strip, command, before, shown);
    COLORREF start = 0;
    if (FindColourByName(shown) >= 0)
        ColourRGBOfName(shown, &start);
    else
        ParseCustomColourName(shown, &start);

    wchar_t lead[kItemUnits];
    ItemText(strip, command, 0, lead);
    // The count test keeps the extra item from being taken for a leading entry when it is the only
    // item.
    const bool hasLead = count > 1 && lead[0] && !IsColourName(lead);

    int position = -1;
    wchar_t custom[kColourNameCapacity] = L"";
    if (!EditDocumentColours(owner, start, &position, custom)) {
        SendStripItemMessage(strip, command, kComboSelect, WPARAM(before), 0);
        return 0;
    }
    // The editor may have added, renamed or removed colours.
    SendStripItemMessage(strip, command, kComboClear, 0, 0);
    if (hasLead) SendStripItemMessage(strip, command, kComboAdd, 0, reinterpret_cast<LPARAM>(lead));
    const int first = hasLead ? 1 : 0;
    const int colours = FillStripColourCombo(strip, command, 1);
    // position counts colours only, so a leading entry shifts it by one: position 2 selects item
    // 3.
    int select = position >= 0 && position < colours ? first + position : -1;
    if (custom[0]) {
        // A custom name overrides position. With a leading entry and 16 colours it goes in at 17,
        // ahead of the extra item.
        select = first + colours;
        SendStripItemMessage(strip, command, kComboInsert, WPARAM(select), reinterpret_cast<LPARAM>(custom));
    }
    SendStripItemMessage(strip, command, kComboSelect, WPARAM(select), 0);
    return 1;
}
