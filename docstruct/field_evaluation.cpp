// Evaluators of the field types whose text this module computes.
#include "docstruct/field_evaluation.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "base/string_functions.h"
#include "base/time_values.h"
#include "docmodel/char_format.h"
#include "docmodel/view_notifications.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "docstruct/field_walk.h"
#include "docstruct/formula.h"
#include "docstruct/number_format.h"
#include "docstruct/number_text.h"
#include "docstruct/date_pictures.h"
#include "services/language_file.h"
#include "services/language_ids.h"
#include "services/shell_text.h"
#include "docstruct/document_data_source.h"
#include "docmodel/page_formats.h"
#include "docmodel/field_kind_marks.h"

namespace {

constexpr uint32_t kTextUntitled = TEXT_ID(16145);
constexpr uint32_t kTextNoDataSource = TEXT_ID(16146);
constexpr uint32_t kUserInfoPartsList = LIST_ID(15812);
constexpr int kShortExpression = 35;

void ClearUnits(wchar_t* text, int units) { std::memset(text, 0, size_t(units) * sizeof(wchar_t)); }

// Writes a number in a page-number style: 0 arabic, 1 upper-case roman,
// 2 lower-case roman; any other style leaves the text empty.
void WriteStyledNumber(wchar_t* text, int units, int style, int number) {
    ClearUnits(text, units);
    if (style == 0) {
        swprintf(text, units, L"%d", number);
    } else if (style == 1 || style == 2) {
        FormatRoman(number, text, units);
        if (style == 2) LowerWide(text);
    }
}

// The name and extension of a path.
const wchar_t* FileNamePart(const wchar_t* path) {
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p)
        if (*p == L'\\' || *p == L'/' || *p == L':') name = p + 1;
    return name;
}

// "[%s %d]" of the untitled text and the document's untitled number (kept
// negative while the document shows no window's menus).
void WriteUntitled(const Document* doc, wchar_t* text, int units) {
    wchar_t word[41] = {};
    GetLanguageString(kTextUntitled, word, 41);
    const int number = doc ? std::abs(doc->untitledNumber) : 0;
    swprintf(text, units, L"[%ls %d]", word, number > 0 ? number : 1);
}

void TrimBothEnds(wchar_t* text) {
    size_t n = wcslen(text);
    while (n > 0 && text[n - 1] == L' ') text[--n] = 0;
    size_t start = 0;
    while (text[start] == L' ') ++start;
    if (start) wmemmove(text, text + start, wcslen(text + start) + 1);
}

// The first character of the text and the one after each of its blanks.
void AppendInitials(const wchar_t* name, wchar_t* out, int* n, int units) {
    wchar_t copy[256];
    CopyWideText(copy, name, 256);
    TrimBothEnds(copy);
    for (int i = 0; copy[i] && *n < units - 1; ++i)
        if ((i == 0 || copy[i - 1] == L' ') && copy[i] != L' ') out[(*n)++] = copy[i];
    out[*n] = 0;
}

int SectionCount(const Document* doc) { return doc->sections.count; }

// The last numbered item before `end` in the paragraph that counts, or null.
uint16_t* FindItemBackward(Document* doc, Paragraph* para, int end) {
    const bool skipHidden = (doc->layoutFlags & kDisplayHiddenItemsUncounted) != 0;
    for (int pos = end; pos > 0;) {
        const int start = StepBackInText(para->text, pos);
        pos = start;
        if (para->text[start] != kEscField || !SoundFieldRecordAt(para->text, start, para->length)) continue;
        uint16_t* record = para->text + start;
        if (FieldType(record) != kFieldNumberedItem) continue;
        if (skipHidden) {
            CharFormat format;
            if (GetCharFormatAt(doc, para, start, &format) >= 0 && (format.attrFlags & kCharHidden)) continue;
        }
        return record;
    }
    return nullptr;
}

bool RestartsNumbering(const Document* doc, const Story* story, const Paragraph* para) {
    if (story != &doc->body || !(para->flags & (kParaOwnPageFormat | kParaSectionStart))) return false;
    if (para->pageFormat >= doc->pageFormats.count) return false;
    return (doc->pageFormats.items[para->pageFormat].flags & 0x0001) != 0;
}

uint16_t* FindPreviousItem(Document* doc, Story* story, Paragraph* para, int recordOffset) {
    bool searching = false;
    for (Paragraph* p = para; p; p = p->prev) {
        if (!searching && !(p->flags2 & kParaHidden) && (p->flags & kParaHoldsNumberedItem)) searching = true;
        if (searching) {
            if (uint16_t* found = FindItemBackward(doc, p, p == para ? recordOffset : p->length)) return found;
        }
        if (RestartsNumbering(doc, story, p)) return nullptr;
    }
    return nullptr;
}

int LanguageOfScript(const CharFormat* format, int script) {
    switch (script & 3) {
        case 1: return format->asianLanguage;
        case 2: return format->complexLanguage;
        default: return format->westernLanguage;
    }
}

}  // namespace

void SplitTimeStamp(int32_t time, PictureDate* date, PictureTime* clock) {
    const CalendarTime* local = ToLocalTime(&time);
    if (!local) {
        *date = PictureDate{1, 1, 70, 4};
        *clock = PictureTime{0, 0, 0};
        return;
    }
    date->day = local->day;
    date->month = local->month + 1;
    date->year = local->year;
    date->weekday = local->weekDay;
    clock->hour = local->hour;
    clock->minute = local->minute;
    clock->second = local->second;
}

int ComputePageNumber(const Document* doc, int section, int pageIndex) {
    if (section < 0 || section >= SectionCount(doc)) return pageIndex + 1;
    // A section that does not start its numbers again goes on counting
    // from the section before it: the count runs from the last section
    // that starts again, or from the first.
    int from = section;
    while (from > 0 && (doc->sections.items[from].flags & (kSectionRestartPages | kSectionRestartNotSet)) !=
                           kSectionRestartPages)
        --from;
    const Section& s = doc->sections.items[from];
    return pageIndex + s.pageNumberStart - s.firstPage;
}

int CountSectionPages(const Document* doc, int section) {
    const int total = GetViewNotifications().totalPageCount(doc);
    if (section < 0 || section >= SectionCount(doc)) return total > 0 ? total : 1;
    const int first = doc->sections.items[section].firstPage;
    const int next = section + 1 < SectionCount(doc) ? doc->sections.items[section + 1].firstPage : -1;
    const int end = next > first && (total <= 0 || next <= total) ? next : total;
    return end - first > 0 ? end - first : 1;
}

int GetSectionPageValue(const Document* doc, int section) {
    if (!doc || section < 0 || section >= doc->sections.count) return 0;
    const Section& s = doc->sections.items[section];
    const bool set = (s.flags & kSectionNumberSet) && !(s.flags & kSectionNumberNotSet);
    return set && s.sectionNumber > 0 ? s.sectionNumber : 0;
}

wchar_t* GetPageNumberFieldText(Story* story, uint16_t* record, bool recompute) {
    Document* doc = story->doc;
    MarkObjectFlags(doc, story, kFieldKindPageNumber);
    wchar_t* text = FieldTextAt(record, kPageNumberTextUnit);
    if (!recompute) return text;
    const int kind = FieldByte(record, kPageNumberKindByte);
    const int style = FieldByte(record, kPageNumberStyleByte);
    if (FieldCodesShown(doc)) {
        static const int kEntries[2][3] = {{6, 7, 35}, {10, 11, 36}};
        if (style <= 2) GetFieldPlaceholderText(text, kPageNumberTextUnits, kEntries[kind == 1][style]);
        return text;
    }
    int page = 0, section = 0;
    GetViewNotifications().layoutPosition(doc, &page, &section);
    // The section number: the value set for the section, else its place
    // counted from 1.
    const int sectionValue = kind == 1 ? GetSectionPageValue(doc, section) : 0;
    const int number =
        kind == 1 ? (sectionValue > 0 ? sectionValue : section + 1) : GetViewNotifications().layoutPageNumber(doc);
    SetFieldWord(record, kPageNumberValueByte, number);
    WriteStyledNumber(text, kPageNumberTextUnits, style, number);
    return text;
}

wchar_t* GetNumberFieldText(Story* story, uint16_t* record, Paragraph* para, bool recompute) {
    Document* doc = story->doc;
    if (para) para->flags |= kParaLayoutField;
    MarkObjectFlags(doc, story, kFieldKindTotalPages);
    wchar_t* text = FieldTextAt(record, kPageNumberTextUnit);
    if (!recompute) return text;
    if (FieldCodesShown(doc)) {
        GetFieldPlaceholderText(text, kPageNumberTextUnits, 22);
        return text;
    }
    // The real count once layout has counted the pages (of the document,
    // or of the section being laid out); a document has at least one page.
    int value = GetViewNotifications().totalPageCount(doc);
    if (value > 0 && FieldByte(record, kPageNumberKindByte) == 1) {
        int page = 0, section = 0;
        GetViewNotifications().layoutPosition(doc, &page, &section);
        value = CountSectionPages(doc, section);
    }
    if (value <= 0) value = FieldWord(record, kPageNumberValueByte) > 0 ? FieldWord(record, kPageNumberValueByte) : 1;
    SetFieldWord(record, kPageNumberValueByte, value);
    WriteStyledNumber(text, kPageNumberTextUnits, FieldByte(record, kPageNumberStyleByte), value);
    return text;
}

wchar_t* GetPageCountFieldText(Story* story, uint16_t* record, bool) {
    MarkObjectFlags(story->doc, story, kFieldKindPageCount);
    return FieldTextAt(record, kTextFieldTextUnit);
}

wchar_t* GetFileNameFieldText(Story* story, uint16_t* record, bool recompute) {
    Document* doc = story->doc;
    MarkObjectFlags(doc, story, kFieldKindFileName);
    wchar_t* text = FieldTextAt(record, kTextFieldTextUnit);
    if (!recompute) return text;
    ClearUnits(text, kTextFieldTextUnits);
    if (FieldCodesShown(doc)) {
        GetFieldPlaceholderText(text, kTextFieldTextUnits, 4);
        return text;
    }
    const wchar_t* path = doc->fileName;
    if (!path[0]) WriteUntitled(doc, text, kTextFieldTextUnits);
    else CopyWideText(text, FieldWord(record, kTextFieldSubtypeByte) ? path : FileNamePart(path), kTextFieldTextUnits);
    return text;
}

wchar_t* GetMergeInfoFieldText(Story* story, uint16_t* record, bool recompute) {
    Document* doc = story->doc;
    MarkObjectFlags(doc, story, kFieldKindMerge);
    wchar_t* text = FieldTextAt(record, kTextFieldTextUnit);
    if (!recompute) return text;
    ClearUnits(text, kTextFieldTextUnits);
    const int subtype = FieldWord(record, kTextFieldSubtypeByte);
    if (FieldCodesShown(doc)) {
        GetFieldPlaceholderText(text, kTextFieldTextUnits, subtype == 2 ? 19 : subtype == 3 ? 21 : 20);
        return text;
    }
    DocumentMergeData* merge = GetDocumentMergeData(doc);
    if (subtype == 3) {
        const int count = merge && merge->dataSourcePath[0]
                              ? ProbeDataSource(merge->dataSourcePath, merge->dataSourceType, doc->fileName, 2)
                              : -1;
        swprintf(text, kTextFieldTextUnits, L"%d", count < 0 ? 0 : count);
    } else if (subtype == 2) {
        const int16_t current = int16_t(doc->mergeValue);
        swprintf(text, kTextFieldTextUnits, L"%d", current < 0 ? 0 : current);
    } else if (!merge || !merge->dataSourcePath[0]) {
        wchar_t word[41] = {};
        GetLanguageString(kTextNoDataSource, word, 41);
        CopyWideText(text, word, kTextFieldTextUnits);
    } else {
        CopyWideText(text, subtype ? merge->dataSourcePath : FileNamePart(merge->dataSourcePath), kTextFieldTextUnits);
    }
    return text;
}

wchar_t* GetDocumentInfoFieldText(Story* story, uint16_t* record, bool recompute) {
    Document* doc = story->doc;
    MarkObjectFlags(doc, story, kFieldKindProperty);
    wchar_t* text = FieldTextAt(record, kTextFieldTextUnit);
    if (!recompute) return text;
    ClearUnits(text, kTextFieldTextUnits);
    const int subtype = FieldWord(record, kTextFieldSubtypeByte);
    if (FieldCodesShown(doc)) {
        if (subtype >= 0 && subtype <= 4) GetFieldPlaceholderText(text, kTextFieldTextUnits, 23 + subtype);
        return text;
    }
    if (!doc || !doc->summary || subtype < 0 || subtype > 4) return text;
    static const int kOffsets[] = {kSummaryTitle, kSummarySubject, kSummaryAuthor, kSummaryKeywords,
                                   kSummaryComments, kSummaryUnits};
    const int room = kOffsets[subtype + 1] - kOffsets[subtype];
    int n = 0;
    for (const wchar_t* p = doc->summary + kOffsets[subtype]; n < room && *p && n < 255; ++p)
        if (subtype != 4 || *p != L'\r') text[n++] = *p;
    text[n] = 0;
    return text;
}

wchar_t* GetUserInfoFieldText(Story* story, uint16_t* record, bool recompute) {
    Document* doc = story->doc;
    MarkObjectFlags(doc, story, kFieldKindUser);
    wchar_t* text = FieldTextAt(record, kTextFieldTextUnit);
    if (!recompute) return text;
    const int subtype = FieldWord(record, kTextFieldSubtypeByte);
    if (FieldCodesShown(doc)) {
        ClearUnits(text, kTextFieldTextUnits);
        GetFieldPlaceholderText(text, kTextFieldTextUnits, 30);
        int count = 0;
        void* parts = LoadLanguageStringList(kUserInfoPartsList, &count);
        wchar_t* brace = wcschr(text, L'}');
        if (parts && subtype >= 0 && subtype < count && brace) {
            const wchar_t* part = static_cast<wchar_t**>(parts)[subtype];
            wchar_t tail[kTextFieldTextUnits];
            swprintf(tail, kTextFieldTextUnits, L".%ls}", part);
            CopyWideText(brace, tail, kTextFieldTextUnits - int(brace - text));
        }
        FreeLanguageStringList(parts);
        return text;
    }
    const wchar_t* first = doc && doc->userFirstNames ? doc->userFirstNames : nullptr;
    const wchar_t* last = doc && doc->userLastName ? doc->userLastName : nullptr;
    if (!first && !last) return text;
    ClearUnits(text, kTextFieldTextUnits);
    if (subtype == 0) {
        CopyWideText(text, last ? last : L"", kTextFieldTextUnits);
    } else if (subtype == 1) {
        CopyWideText(text, first ? first : L"", kTextFieldTextUnits);
        TrimBothEnds(text);
        if (wchar_t* blank = wcschr(text, L' ')) *blank = 0;
    } else if (subtype == 2) {
        int n = 0;
        AppendInitials(first ? first : L"", text, &n, kTextFieldTextUnits);
        AppendInitials(last ? last : L"", text, &n, kTextFieldTextUnits);
    }
    return text;
}

void GetCalculationCodeText(const uint16_t* record, wchar_t* output, int capacity) {
    wchar_t expression[kCalcExpressionUnits];
    CopyWideText(expression, FieldTextAt(record, kCalcExpressionUnit), kCalcExpressionUnits);
    const bool hidden = FieldWord(record, kCalcHiddenByte) != 0;
    const bool longer = wcslen(expression) > size_t(kShortExpression);
    if (longer) expression[kShortExpression] = 0;
    ApplyTextFormat(GetFieldPlaceholderFormat((longer ? 16 : 14) + (hidden ? 1 : 0)), expression, output, capacity);
}

wchar_t* GetCalculationFieldText(Story* story, uint16_t* record, bool recompute) {
    Document* doc = story->doc;
    MarkObjectFlags(doc, story, kFieldKindCalculation);
    wchar_t* display = FieldTextAt(record, kCalcDisplayUnit);
    if (!recompute) return display;
    wchar_t* result = FieldTextAt(record, kCalcResultUnit);
    ClearUnits(result, kCalcResultUnits);
    ClearUnits(display, kCalcDisplayUnits);
    wchar_t expression[kCalcExpressionUnits];
    CopyWideText(expression, FieldTextAt(record, kCalcExpressionUnit), kCalcExpressionUnits);
    EvaluateFormulaField(doc, story, expression, result, kCalcResultUnits, FieldByte(record, kCalcFormatByte),
                         FieldByte(record, kCalcFlagsByte) & 1);
    if (FieldCodesShown(doc)) GetCalculationCodeText(record, display, kCalcDisplayUnits);
    else if (!FieldWord(record, kCalcHiddenByte)) CopyWideText(display, result, kCalcDisplayUnits);
    return display;
}

wchar_t* GetNumberedItemFieldText(Story* story, uint16_t* record, Paragraph* para, bool recompute) {
    Document* doc = story->doc;
    para->flags |= kParaHoldsNumberedItem;
    wchar_t* text = FieldTextAt(record, kItemTextUnit);
    if (!recompute) return text;
    const int selector = FieldByte(record, kItemSelectorByte);
    if (FieldCodesShown(doc)) {
        ClearUnits(text, kItemTextUnits);
        GetFieldPlaceholderText(text, kItemTextUnits, selector ? 1 : 0);
        return text;
    }
    const ParaFormat* format = GetParagraphFormat(doc, para);
    int level = format ? format->outlineLevel : 0;
    SetFieldByte(record, kItemOutlineLevelByte, level);
    if (level > 10) level = level == 255 ? 0 : 10;  // 255: not set

    const int offset = int(record - para->text);
    const uint16_t* previous = FindPreviousItem(doc, story, para, offset);
    if (previous) {
        const int previousLevel = FieldByte(previous, kItemLevelByte);
        if (level == 0) level = FieldByte(previous, kItemOutlineLevelByte) ? previousLevel + 1 : previousLevel;
        if (level > 10) level = 10;
        std::memcpy(reinterpret_cast<uint8_t*>(record) + kItemCounterLowByte,
                    reinterpret_cast<const uint8_t*>(previous) + kItemCounterLowByte, kItemCounterBytes);
        for (int l = level; l <= 15; ++l) SetItemCounter(record, l, 1);
        if (previousLevel >= level) SetItemCounter(record, level, GetItemCounter(previous, level) + 1);
    } else {
        if (level == 0) level = 1;
        for (int l = 0; l <= 10; ++l) SetItemCounter(record, l, 1);
    }
    SetFieldByte(record, kItemLevelByte, level);
    ClearUnits(text, kItemTextUnits);
    if (selector) {
        OutlineNumberText(level, GetItemCounter(record, level), text, kItemTextUnits);
        return text;
    }
    wchar_t part[16];
    for (int l = 1; l < level; ++l) {
        swprintf(part, 16, L"%d.", GetItemCounter(record, l));
        wcsncat(text, part, size_t(kItemTextUnits - 1) - wcslen(text));
    }
    swprintf(part, 16, level == 1 ? L"%d." : L"%d", GetItemCounter(record, level));
    wcsncat(text, part, size_t(kItemTextUnits - 1) - wcslen(text));
    return text;
}

wchar_t* GetDateTimeFieldText(Story* story, uint16_t* record, Paragraph* para, const CharFormat* format,
                              bool recompute) {
    Document* doc = story->doc;
    const int kind = FieldByte(record, kDateKindByte);
    MarkObjectFlags(doc, story, kFieldKindDate | (kind == 2 || kind == 3 ? kFieldKindPrintDate : 0));
    wchar_t* result = DateResultText(record);
    const int capacity = DateResultCapacity(record);
    if (!recompute || capacity <= 0) return result;
    ClearUnits(result, capacity);
    if (FieldCodesShown(doc)) {
        static const int kEntries[] = {2, 3, 8, 9, 28, 29};
        if (kind <= 5) GetFieldPlaceholderText(result, capacity, kEntries[kind]);
        return result;
    }
    const int32_t now = GetCurrentTime(nullptr);
    int32_t stored = FieldLong(record, kDateTimeByte);
    if (kind <= 1) {
        if (doc->creationTime == 0 || doc->creationTime > now) doc->creationTime = now;
        stored = doc->creationTime;
    } else if (kind <= 3) {
        if ((doc->layoutFlags & kDisplayRefreshPrintDates) || stored == 0)
            stored = doc->otherTime ? doc->otherTime : now;
    } else if (kind <= 5) {
        stored = doc->modificationTime ? doc->modificationTime : now;
    }
    SetFieldLong(record, kDateTimeByte, stored);

    CharFormat at;
    if (!format && para && GetCharFormatAt(doc, para, int(record - para->text), &at) >= 0) format = &at;
    int language = format ? GetBaseLanguageId(LanguageOfScript(format, FieldByte(record, kDateScriptByte))) : 0;
    if (language == 0) MarkObjectFlags(doc, story, kFieldKindUnknownLanguage);

    PictureDate date;
    PictureTime clock;
    SplitTimeStamp(stored, &date, &clock);
    wchar_t picture[kMaxParagraphUnits < 512 ? kMaxParagraphUnits : 512];
    const int pictureRoom = DateFormatCapacity(record) < 512 ? DateFormatCapacity(record) : 512;
    CopyWideText(picture, FieldTextAt(record, kDatePictureUnit), pictureRoom);
    DateFormatToText(picture, result, capacity, date, clock, language, 1);
    result[capacity - 1] = 0;
    return result;
}

wchar_t* GetLiteralFieldText(uint16_t* record) { return FieldTextAt(record, kFieldHeadUnits); }
