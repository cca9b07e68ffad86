// Form-field, date-time and calculation words: a form field's data is
// collected until its instruction makes the object; the date-time words
// set one part of the document's times or of an annotation's time; a
// calculation group becomes a calculation field.
#include <algorithm>
#include <cstring>
#include <cwchar>

#include "base/int_math.h"
#include "base/memory.h"
#include "base/time_values.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "rtf/reader/rtf_reader.h"

namespace {

constexpr uint16_t kFormFieldObjectFlags = 0x4000;
constexpr int kCalculationUnits = 483;
constexpr int kNoFormFieldResult = 25;
constexpr int32_t kLargestHalfPoints = 3276;

struct RtfCalculationRecord {
    uint16_t flag;
    wchar_t expression[256];
};

void ClearFormField(RtfReader* r) {
    FreeMem(r->formFieldText);
    r->formFieldText = nullptr;
    r->formFieldTextLength = 0;
    r->formFieldResult = 0;
    r->formFieldEntryCount = 0;
    r->formFieldName[0] = 0;
    r->formFieldExactSize = 0;
    r->formFieldHalfPoints = 0;
}

// Appends units to the collected text (with a terminator after them);
// false without memory.
bool AppendFormFieldText(RtfReader* r, const wchar_t* units, int count) {
    auto* grown = static_cast<wchar_t*>(
        ReallocMem(r->formFieldText, uint32_t(r->formFieldTextLength + count + 1) * sizeof(wchar_t), 0));
    if (!grown) return false;
    r->formFieldText = grown;
    std::memcpy(grown + r->formFieldTextLength, units, size_t(count) * sizeof(wchar_t));
    r->formFieldTextLength += count;
    grown[r->formFieldTextLength] = 0;
    return true;
}

// The group's text without format instructions and control units.
int GroupUnits(RtfReader* r, RtfReaderGroupState* g, wchar_t* out, int capacity) {
    int n = 0;
    for (int i = g->destinationStart; i < r->textLength && n < capacity; ++i) {
        const uint16_t u = r->textBuffer[i];
        if (u == kEscFormat) {
            i += kFormatEscUnits - 1;
            continue;
        }
        if (u >= 32) out[n++] = wchar_t(u);
    }
    return n;
}

void CopyName(InlineObject* object, const wchar_t* name) {
    std::wcsncpy(object->name, name, kObjectNameUnits - 1);
    object->name[kObjectNameUnits - 1] = 0;
}

InlineObject* MakeTextFormField(RtfReader* r) {
    Document* doc = r->document;
    FrameObject* frame = CreateFrameObject(doc, nullptr, kFormFieldObjectFlags, 0);
    if (!frame) return nullptr;
    frame->minHeight = 94;
    frame->maxHeight = 945;
    frame->minWidth = 472;
    frame->maxWidth = 1890;
    frame->frameHeight = 945;
    frame->frameWidth = 1890;
    frame->frameFlags = uint16_t(frame->frameFlags | 0x3);
    Paragraph* first = frame->story ? frame->story->first : nullptr;
    const int length = r->formFieldTextLength;
    if (first && length > 0) {
        const int old = first->length;
        if (!ResizeParagraphText(first, old + length)) return frame;  // the text and the name are left out
        for (int i = 0; i < length; ++i) first->text[old + i] = uint16_t(r->formFieldText[i]);
        first->text[old + length] = 0;
    }
    CopyName(frame, r->formFieldName);
    return frame;
}

InlineObject* MakeCheckBox(RtfReader* r) {
    auto* box = static_cast<CheckBoxObject*>(
        NewInlineObject(r->document, kObjectCheckBox, InlineObjectSize(kObjectCheckBox), kFormFieldObjectFlags));
    if (!box) return nullptr;
    box->state = r->formFieldResult;
    // An exact size stands for the automatic one, the size of the field's
    // text; beyond the largest font size it is taken as that.
    if (r->formFieldExactSize && r->formFieldHalfPoints > 0)
        box->boxSize = MulDivRound(std::min(r->formFieldHalfPoints, kLargestHalfPoints), 1200, 144);
    CopyName(box, r->formFieldName);
    return box;
}

InlineObject* MakeDropDown(RtfReader* r) {
    Document* doc = r->document;
    auto* list = static_cast<DropDownObject*>(
        NewInlineObject(doc, kObjectDropDown, InlineObjectSize(kObjectDropDown), kFormFieldObjectFlags));
    if (!list) return nullptr;
    const int units = r->formFieldTextLength;
    if (units > 0 && r->formFieldEntryCount > 0) {
        // Without room for the entries the list stays empty.
        list->entries = static_cast<wchar_t*>(PoolAlloc(doc->largePool, uint32_t(units) * 2));
        if (list->entries) {
            std::memcpy(list->entries, r->formFieldText, size_t(units) * 2);
            list->entryCount = r->formFieldEntryCount;
        }
    }
    list->selected = r->formFieldResult;
    CopyName(list, r->formFieldName);
    return list;
}

// The part of the time that the word names, with the parameter.
void SetTimePart(CalendarTime* t, int index, int n) {
    switch (index) {
    case 243: t->day = n; break;
    case 313: t->hour = n; break;
    case 394: t->minute = n; break;
    case 395: t->month = n - 1; break;
    case 571: t->second = n; break;
    case 679: t->year = n > 1900 ? n - 1900 : n > 1000 ? 70 : n; break;
    default: break;
    }
}

bool InAnnotationTime(const RtfReaderGroupState* g) {
    for (; g; g = g->outer) {
        if (g->destination == kDestAnnotationTime) return true;
        if (g->destination != kDestSkipped && g->destination != kDestIgnored) return false;
    }
    return false;
}

}  // namespace

int HandleRtfFormFieldWord(RtfReader* r) {
    const int n = RtfParameter(r);
    switch (r->keywordIndex) {
    case 255: r->formFieldResult = n; return 0;
    case 261:
        // 25 says the field has no present value: its default stands.
        if (n != kNoFormFieldResult) r->formFieldResult = n;
        return 0;
    case 256: r->formFieldTextSelector = 1; return SetRtfDestination(r, kDestFormFieldText);
    case 259: r->formFieldTextSelector = 2; return SetRtfDestination(r, kDestFormFieldText);
    case 260: r->formFieldTextSelector = 3; return SetRtfDestination(r, kDestFormFieldText);
    case 258: r->formFieldHalfPoints = n; return 0;
    case kRtfFfsize: r->formFieldExactSize = n; return 0;
    case 280: ClearFormField(r); return 0;
    case 281: r->document->optionsA |= 1; return 0;
    default: return 0;  // type (the instruction says it), list-box and type-text words are not kept
    }
}

int EndRtfFormFieldText(RtfReader* r, RtfReaderGroupState* g) {
    const int length = r->textLength - g->destinationStart;
    wchar_t* units = static_cast<wchar_t*>(AllocMem(uint32_t(length > 0 ? length + 1 : 1) * sizeof(wchar_t), 0));
    if (!units) return 1;
    const int n = GroupUnits(r, g, units, length > 0 ? length : 0);
    int result = 0;
    switch (r->formFieldTextSelector) {
    case 1:
        FreeMem(r->formFieldText);
        r->formFieldText = nullptr;
        r->formFieldTextLength = 0;
        r->formFieldEntryCount = 0;
        if (!AppendFormFieldText(r, units, n)) result = 1;
        break;
    case 2: {
        // One more zero-terminated entry.
        units[n] = 0;
        if (AppendFormFieldText(r, units, n + 1)) ++r->formFieldEntryCount;
        else result = 1;
        break;
    }
    case 3: {
        const int k = n < 33 ? n : 33;
        std::memcpy(r->formFieldName, units, size_t(k) * sizeof(wchar_t));
        r->formFieldName[k] = 0;
        NoteRtfObjectName(r, r->formFieldName);
        break;
    }
    default: break;
    }
    FreeMem(units);
    if (r->textLength > g->destinationStart) r->textLength = g->destinationStart;
    return result;
}

int CreateRtfFormFieldObject(RtfReader* r, int kind) {
    // The instruction's word says what the field is: a writer may leave
    // out the form-field data, and a field without it is no text field
    // for that. The data belongs to this field alone.
    InlineObject* object = nullptr;
    switch (kind) {
    case 0: object = MakeTextFormField(r); break;
    case 1: object = MakeCheckBox(r); break;
    case 2: object = MakeDropDown(r); break;
    default: break;
    }
    ClearFormField(r);
    if (!object) return 0;  // the import goes on without this form field
    const uint32_t handle = RegisterObjectHandle(r->document, object);
    if (!handle) {
        FreeInlineObject(r->document, object);
        return 0;
    }
    const uint16_t item[kObjectEscUnits] = {kEscObject, 0, uint16_t(handle), uint16_t(handle >> 16), kEscObject};
    return AppendRtfText(r, item, kObjectEscUnits);
}

void FreeRtfFormField(RtfReader* r) { ClearFormField(r); }

int HandleRtfDateTimeWord(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    int32_t* target = nullptr;
    if (InAnnotationTime(g)) {
        // Without an annotation the word is ignored.
        target = GetRtfAnnotationTime(r);
        if (!target) return 0;
    } else {
        RtfReaderGroupState* info = g;
        while (info && info->destination != kDestInfo) info = info->outer;
        const auto* record = info ? static_cast<RtfInfoRecord*>(RtfDestinationRecord(info, kDestInfo)) : nullptr;
        if (!record) return 0;
        Document* doc = r->document;
        switch (record->item) {
        case 7: target = &doc->creationTime; break;
        case 8: target = &doc->modificationTime; break;
        case 9: target = &doc->otherTime; break;
        default: return 0;
        }
    }
    CalendarTime t = *ToLocalTime(target);
    SetTimePart(&t, r->keywordIndex, RtfParameter(r));
    t.weekDay = 0;
    t.yearDay = 0;
    const int32_t value = MakeTime(&t);
    *target = value < 0 ? 0 : value;
    return 0;
}

int HandleRtfCalculationWord(RtfReader* r) {
    if (CommitRtfCharacterFormat(r)) return 1;
    SetRtfDestination(r, kDestCalculation);
    if (AllocRtfDestinationData(r, sizeof(RtfCalculationRecord))) return 1;
    auto* record = static_cast<RtfCalculationRecord*>(RtfDestinationRecord(r->groupState, kDestCalculation));
    std::memset(record, 0, sizeof *record);
    record->flag = r->keywordIndex == 311 ? 1 : 0;
    return 0;
}

int AppendRtfCalculationText(RtfReader* r, const wchar_t* text) {
    auto* record = static_cast<RtfCalculationRecord*>(RtfDestinationRecord(r->groupState, kDestCalculation));
    if (!record) return 0;
    size_t n = std::wcslen(record->expression);
    for (; *text && n < 255; ++text) record->expression[n++] = *text;
    record->expression[n] = 0;
    return 0;
}

int EndRtfCalculation(RtfReader* r, RtfReaderGroupState* g) {
    auto* record = static_cast<RtfCalculationRecord*>(RtfDestinationRecord(g, kDestCalculation));
    if (!record) return 0;
    uint16_t field[kCalculationUnits];
    int size = kCalculationUnits;
    if (!MakeCalculationField(field, &size, 240, 0, record->flag, record->expression)) return 1;
    if (AppendRtfText(r, field, FieldRecordUnits(field))) return 1;
    g->destinationStart = r->textLength;
    return 0;
}
