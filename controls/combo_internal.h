// What the two halves of the combo box share: the record's parts and the
// drop-down's keys, mouse and completion.
#pragma once
#include "controls/combo_box.h"

namespace combo {

inline bool IsSimple(const ComboRecord* c) { return (c->style & kComboSimple) != 0; }
inline bool NoEdit(const ComboRecord* c) { return (c->style & kComboNoEdit) != 0; }
int32_t DropButtonWidth();
// The room the look keeps between a drop-down's edit field and its button
// (and by which its list opens further right); 0 in the built-in looks.
int32_t ThemeEditInset();
// Lists of forms whose field is not an edit open at the field's own left.
inline int32_t ListOpenInset(const ComboRecord* c) {
    return (c->style & (kComboDropList | kComboReportsClicks | kComboKeepsText)) ? 0 : ThemeEditInset();
}
int32_t ClosedFieldHeight(const ComboRecord* c);
LRESULT ToList(ComboRecord* c, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT ToEdit(ComboRecord* c, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT Notify(ComboRecord* c, uint32_t code);
int SetComboText(ComboRecord* c, const wchar_t* text, bool withListSelection);
int SetComboTextFromList(ComboRecord* c, int32_t index);
void AutoCompleteCombo(ComboRecord* c, bool take);
void HandleComboKey(ComboRecord* c, WPARAM wParam, LPARAM lParam);
LRESULT RouteComboMouse(ComboRecord* c, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetComboListWindow(DialogRecord* container);
void PaintComboBox(ComboRecord* c, struct DeviceContext* dc);

}  // namespace combo
