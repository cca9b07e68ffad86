// Check-box and drop-down form fields in the text: their entries, how they
// are measured and drawn inside a line, and the popup menu through which
// the user picks an entry. The records themselves, with their copies and
// release, are inline objects (docstruct/inline_object.h).
#pragma once
#include <windows.h>

#include <cstdint>

#include "docstruct/inline_object.h"

struct Document;
struct DeviceContext;
struct View;

// Command of the entry picked from a drop-down field's menu: base + index.
constexpr int kDropDownEntryCommand = 6750;
// Check-box states.
constexpr int32_t kCheckBoxChecked = 0x01;
constexpr int32_t kCheckBoxSunken = 0x10;
constexpr int32_t kCheckBoxUndetermined = 0x20;
// Drawing flags.
constexpr int kFormFieldPrinting = 2;

// Entry n inside the entries block (n < 0: the selected entry; an index
// outside the entries: entry 0); null without entries.
const wchar_t* GetDropDownEntry(const DropDownObject* object, int n);

struct TextMetricsPair {
    int32_t ascent;
    int32_t descent;
};
// Measures the text (up to its first zero unit or count characters) in the
// character format, run by run as the font variant changes and at most 99
// characters a run; raises the metrics to the fonts' ascent and descent.
// The number of runs measured.
int MeasureTextRuns(Document* doc, const wchar_t* text, int count, int charFormat, SIZE* size,
                    TextMetricsPair* metrics);
void MeasureCheckBoxObject(Document* doc, CheckBoxObject* object, SIZE* size);
void MeasureDropDownObject(Document* doc, DropDownObject* object, SIZE* size);
// Paint with the context's origin at the field's top-left corner.
void DrawCheckBoxObject(View* view, DeviceContext* dc, CheckBoxObject* object, int charFormat, int baseline,
                        bool highlighted, int flags);
void DrawDropDownObject(View* view, DeviceContext* dc, DropDownObject* object, int charFormat, int baseline,
                        bool highlighted, int flags);

// The entries of a field as a chain of popup menus of at most perMenu
// entries each, every menu ending in a "more" entry that opens the next;
// at most ten menus. forControl lists four test entries instead. The
// first menu; *menus and *count receive every menu made (for destroying).
HMENU BuildDropDownMenus(const DropDownObject* object, bool forControl, int perMenu, HMENU* menus, int* count);
// Shows the menu at a point in the view window's client coordinates; the
// chosen entry reaches the frame as command 6750 + index.
void ShowDropDownMenu(View* view, const DropDownObject* object, bool forControl, POINT point, bool alignLeft);
