#include "docstruct/field_insert.h"

#include "base/memory.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/view_notifications.h"
#include "docstruct/field_record.h"
#include "services/locale_defaults.h"
#include "docmodel/editing_view.h"

namespace {

constexpr int kDateMonthFirst = 1;

int InsertRecord(View* view, const uint16_t* record, int units) {
    const CharFormat* format = view->pendingFormatChosen ? &view->charFormat : nullptr;
    return InsertTextAtCursor(view->story, view, record, units, format, 1) ? 1 : 0;
}

// Builds a record of at most kTextFieldUnits units on the stack and inserts it.
template <typename Build>
int InsertBuilt(View* view, Build build) {
    uint16_t record[kCalculationFieldUnits];
    int size = kCalculationFieldUnits;
    if (!build(record, &size)) return 0;
    return InsertRecord(view, record, size);
}

}  // namespace

int InsertPageNumberField(View* view, int kind, int style) {
    return InsertBuilt(view, [=](uint16_t* r, int* s) { return MakePageNumberField(r, s, kind, style); });
}
int InsertPageCountField(View* view, int subtype) {
    return InsertBuilt(view, [=](uint16_t* r, int* s) { return MakePageCountField(r, s, subtype); });
}
int InsertDocumentInfoField(View* view, int subtype) {
    return InsertBuilt(view, [=](uint16_t* r, int* s) { return MakeDocumentInfoField(r, s, subtype); });
}
int InsertUserInfoField(View* view, int subtype) {
    return InsertBuilt(view, [=](uint16_t* r, int* s) { return MakeUserInfoField(r, s, subtype); });
}
int InsertFileNameField(View* view, int subtype) {
    return InsertBuilt(view, [=](uint16_t* r, int* s) { return MakeFileNameField(r, s, subtype); });
}
int InsertNumberedItemField(View* view, int selector) {
    return InsertBuilt(view, [=](uint16_t* r, int* s) { return MakeNumberedItemField(r, s, selector); });
}
int InsertMergeInfoField(View* view, int subtype) {
    return InsertBuilt(view, [=](uint16_t* r, int* s) { return MakeMergeInfoField(r, s, subtype); });
}
int InsertNumberField(View* view, int kind, int style) {
    const int count = GetViewNotifications().totalPageCount(view->document);
    return InsertBuilt(view, [=](uint16_t* r, int* s) { return MakeNumberStyleField(r, s, count, kind, style); });
}

int InsertDateTimeField(View* view, const wchar_t* picture, int kind, int script) {
    int size = 0;
    MakeDateTimeField(nullptr, &size, picture, kind, script);
    if (size <= 0) return 0;
    auto* record = static_cast<uint16_t*>(AllocMem(uint32_t(size) * 2 + 2, 0));
    if (!record) return 0;
    int result = 0;
    if (MakeDateTimeField(record, &size, picture, kind, script)) result = InsertRecord(view, record, size);
    FreeMem(record);
    return result;
}

int InsertQuickField(View* view, int which) {
    switch (which) {
        case 0: return InsertPageNumberField(view, 0, 0);
        case 1: return InsertNumberField(view, 0, 0);
        case 2: {
            const bool monthFirst = (gCountrySettings.dateFlags & kDateOrderMask) == kDateMonthFirst;
            return InsertDateTimeField(view, monthFirst ? L"mm/dd/yy" : L"dd.mm.yy", 2, 0);
        }
        // Hours of the 24-hour clock and minutes in the date pictures.
        case 3: return InsertDateTimeField(view, L"HH:MM", 3, 0);
        default: return 0;
    }
}
