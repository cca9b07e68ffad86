// Evaluators of field records by type: each computes the field's text into
// the record's own buffer (or, without recompute, only reports its story
// bit and returns the text of the last evaluation), the placeholder texts
// shown while the document shows field codes, and the small operations
// over time stamps and page numbers that they share.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct Paragraph;
struct CharFormat;

// Story field-kind bits (MarkObjectFlags).
constexpr uint32_t kFieldKindMerge = 1;
constexpr uint32_t kFieldKindPrintDate = 2;
constexpr uint32_t kFieldKindDate = 4;
constexpr uint32_t kFieldKindCalculation = 8;
constexpr uint32_t kFieldKindFileName = 32;
constexpr uint32_t kFieldKindPageCount = 64;
constexpr uint32_t kFieldKindUser = 128;
constexpr uint32_t kFieldKindProperty = 256;
constexpr uint32_t kFieldKindPageNumber = 512;
constexpr uint32_t kFieldKindTotalPages = 1024;
constexpr uint32_t kFieldKindReference = 2048;
constexpr uint32_t kFieldKindBookmark = 4096;
constexpr uint32_t kFieldKindNoteMark = 8192;
constexpr uint32_t kFieldKindUnknownLanguage = 0x40000000;

// Paragraph flags the evaluators set: a field that depends on layout, and
// a numbered item.
constexpr uint16_t kParaLayoutField = 0x0002;
constexpr uint16_t kParaHoldsNumberedItem = 0x0008;
// The hidden flag of a character format's flag word.
constexpr uint16_t kCharHidden = 0x2000;

wchar_t* GetPageNumberFieldText(Story* story, uint16_t* record, bool recompute);
wchar_t* GetNumberFieldText(Story* story, uint16_t* record, Paragraph* para, bool recompute);
wchar_t* GetPageCountFieldText(Story* story, uint16_t* record, bool recompute);
wchar_t* GetFileNameFieldText(Story* story, uint16_t* record, bool recompute);
wchar_t* GetMergeInfoFieldText(Story* story, uint16_t* record, bool recompute);
wchar_t* GetDocumentInfoFieldText(Story* story, uint16_t* record, bool recompute);
wchar_t* GetUserInfoFieldText(Story* story, uint16_t* record, bool recompute);
wchar_t* GetCalculationFieldText(Story* story, uint16_t* record, bool recompute);
// The record must lie in the paragraph's text.
wchar_t* GetNumberedItemFieldText(Story* story, uint16_t* record, Paragraph* para, bool recompute);
// The character format at the field gives the language; null reads it from
// the paragraph.
wchar_t* GetDateTimeFieldText(Story* story, uint16_t* record, Paragraph* para, const CharFormat* format,
                              bool recompute);
wchar_t* GetLiteralFieldText(uint16_t* record);

// Day of month, month 1-12, year and weekday; hour, minute, second.
struct PictureDate;
struct PictureTime;
void SplitTimeStamp(int32_t time, PictureDate* date, PictureTime* clock);
int ComputePageNumber(const Document* doc, int section, int pageIndex);
// The pages of a laid-out section (at least 1): up to the next section's
// first page, or to the end.
int CountSectionPages(const Document* doc, int section);
int GetSectionPageValue(const Document* doc, int section);

// Placeholder texts (string list 15802), loaded on first use.
void ReloadFieldPlaceholderTexts();
void FreeFieldPlaceholderTexts();
// Clears the buffer up to its first terminator, then copies entry `index`
// cut to capacity - 1 characters.
void GetFieldPlaceholderText(wchar_t* buffer, int capacity, int index);
// The entry itself (empty when missing), used as a format with one "%s".
const wchar_t* GetFieldPlaceholderFormat(int index);
// The format's first "%s" replaced by the text, cut to capacity - 1.
void ApplyTextFormat(const wchar_t* format, const wchar_t* text, wchar_t* out, int capacity);
// Placeholder format 14 to 17 applied to a calculation's expression.
void GetCalculationCodeText(const uint16_t* record, wchar_t* output, int capacity);
