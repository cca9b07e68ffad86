// Field records: the code-3 escapes of a paragraph's text stream that carry
// a field's type, its parameters and the buffer of its current text
// {3, n, type, n payload units, 255, n, 3}. Byte offsets below count from
// the record's first unit; the payload starts at byte 6. The builders of
// every type, the checks that keep readers inside a record, and the
// accessors of the stored values.
#pragma once
#include <cstdint>

struct Paragraph;

// Field types (record byte 4).
constexpr int kFieldMergeMarkup = 0;
constexpr int kFieldPageNumber = 1;
constexpr int kFieldDateTime = 2;
constexpr int kFieldNumberedItem = 4;
constexpr int kFieldFileName = 5;
constexpr int kFieldPageCount = 6;
constexpr int kFieldCalculation = 8;
constexpr int kFieldNamedItem = 9;
constexpr int kFieldNoteMark = 10;
constexpr int kFieldBookmark = 11;
constexpr int kFieldMergeMarker = 12;
constexpr int kFieldMergeInfo = 13;
constexpr int kFieldTotalPages = 14;
constexpr int kFieldDocumentInfo = 19;
constexpr int kFieldUserInfo = 20;
constexpr int kFieldReference = 21;
constexpr int kFieldMergeField = 22;
constexpr int kFieldLiteralText = 23;
// A phonetic guide: its base text shows in the line, its reading (ruby)
// small above it. Payload: base, 0, ruby, 0, ruby size in half points (0 =
// half the base's), raise of the ruby's baseline in points (0 = just above).
constexpr int kFieldRuby = 24;

constexpr int kFieldHeadUnits = 3;
constexpr int kFieldRecordOverhead = 6;

// Record sizes in units of the fixed-size types.
constexpr int kPageNumberFieldUnits = 28;
constexpr int kTextFieldUnits = 263;  // types 5, 6, 13, 19, 20
constexpr int kCalculationFieldUnits = 483;
constexpr int kNumberedItemFieldUnits = 58;

// Page number and total pages (types 1 and 14).
constexpr int kPageNumberValueByte = 6;  // signed 16-bit
constexpr int kPageNumberStyleByte = 8;  // 0 arabic, 1 upper roman, 2 lower roman
constexpr int kPageNumberKindByte = 9;
constexpr int kPageNumberTextUnit = 5;
constexpr int kPageNumberTextUnits = 20;

// Types 5, 6, 13, 19, 20.
constexpr int kTextFieldSubtypeByte = 6;
constexpr int kTextFieldTextUnit = 4;
constexpr int kTextFieldTextUnits = 256;

// Calculation (type 8).
constexpr int kCalcHiddenByte = 6;
constexpr int kCalcFormatByte = 8;  // 240 general, else decimals
constexpr int kCalcFlagsByte = 9;   // bit 0 thousands separators
constexpr int kCalcExpressionUnit = 20;
constexpr int kCalcExpressionUnits = 256;
constexpr int kCalcResultUnit = 276;
constexpr int kCalcResultUnits = 102;
constexpr int kCalcDisplayUnit = 378;
constexpr int kCalcDisplayUnits = 102;
constexpr int kGeneralNumberFormat = 240;

// Numbered item (type 4).
constexpr int kItemSelectorByte = 6;
constexpr int kItemLevelByte = 7;
constexpr int kItemOutlineLevelByte = 12;
constexpr int kItemCounterLowByte = 14;
constexpr int kItemCounterHighByte = 24;
constexpr int kItemCounterBytes = 16;
constexpr int kItemTextUnit = 15;
constexpr int kItemTextUnits = 40;

// Date or time (type 2): L and R are stored in the record.
constexpr int kDateFormatCapacityByte = 6;
constexpr int kDateResultCapacityByte = 8;
constexpr int kDateTimeByte = 10;  // 32-bit seconds, 0 = none
constexpr int kDateKindByte = 14;
constexpr int kDateScriptByte = 15;
constexpr int kDatePictureUnit = 8;
constexpr int kDateResultUnits = 40;

// Reading and writing the record's stored values.
inline uint8_t FieldByte(const uint16_t* record, int byte) {
    return reinterpret_cast<const uint8_t*>(record)[byte];
}
inline void SetFieldByte(uint16_t* record, int byte, int value) {
    reinterpret_cast<uint8_t*>(record)[byte] = uint8_t(value);
}
int16_t FieldWord(const uint16_t* record, int byte);
void SetFieldWord(uint16_t* record, int byte, int value);
int32_t FieldLong(const uint16_t* record, int byte);
void SetFieldLong(uint16_t* record, int byte, int32_t value);
inline int FieldType(const uint16_t* record) { return record[2] & 0xFF; }
inline int FieldPayloadUnits(const uint16_t* record) { return record[1]; }
inline int FieldRecordUnits(const uint16_t* record) { return record[1] + kFieldRecordOverhead; }
inline wchar_t* FieldTextAt(uint16_t* record, int unit) { return reinterpret_cast<wchar_t*>(record + unit); }
inline const wchar_t* FieldTextAt(const uint16_t* record, int unit) {
    return reinterpret_cast<const wchar_t*>(record + unit);
}

// The payload start (byte 6).
uint16_t* GetFieldData(uint16_t* record);
const uint16_t* GetFieldData(const uint16_t* record);

// Zeroes payloadBytes + 12 bytes and writes head and tail.
void BuildFieldRecord(uint16_t* buffer, int payloadBytes, int type);

// A record of `available` units at most is sound: head and tail agree and
// the payload is large enough for everything its type stores (so that the
// evaluators never read or write past it). Records read from files go
// through this before anything looks inside them.
bool IsFieldRecordSound(const uint16_t* record, int available);
// Writes a terminator into the last unit of every text buffer of a sound
// record, so that texts read from a file never run past their buffers.
void SealFieldTexts(uint16_t* record);
// The record units at text[pos] when a sound record starts there, else 0.
int SoundFieldRecordAt(const uint16_t* text, int pos, int length);

// Builders. When *size is smaller than the record needs, nothing is written,
// *size gets the needed size in units and the result is 0; otherwise the
// record is built, *size gets its size and the result is 1.
int MakePageNumberField(uint16_t* buffer, int* size, int kind, int style);
int MakePageCountField(uint16_t* buffer, int* size, int subtype);
int MakeDocumentInfoField(uint16_t* buffer, int* size, int subtype);
int MakeUserInfoField(uint16_t* buffer, int* size, int subtype);
int MakeFileNameField(uint16_t* buffer, int* size, int subtype);
int MakeMergeInfoField(uint16_t* buffer, int* size, int subtype);
// A null expression is empty; at most 255 characters are kept.
int MakeCalculationField(uint16_t* buffer, int* size, int format, int flags, int hidden, const wchar_t* expression);
int MakeNumberedItemField(uint16_t* buffer, int* size, int selector);
int MakeDateTimeField(uint16_t* buffer, int* size, const wchar_t* picture, int kind, int script);
int MakeNumberStyleField(uint16_t* buffer, int* size, int count, int kind, int style);
int MakeTextField(uint16_t* buffer, int* size, const wchar_t* text);
int MakeRubyField(uint16_t* buffer, int* size, const wchar_t* base, const wchar_t* ruby, int halfPoints, int raisePoints);

// The reading of a sound ruby record, its size in half points and raise in
// points (0 when not given).
const wchar_t* GetRubyText(const uint16_t* record);
int GetRubyHalfPoints(const uint16_t* record);
int GetRubyRaisePoints(const uint16_t* record);

// Level counters of a numbered item: levels 1-5 hold 16 bits, 0 and 6-10 a
// byte; reading a level above 10 gives 0, writing one does nothing.
int GetItemCounter(const uint16_t* record, int level);
void SetItemCounter(uint16_t* record, int level, int value);

// Date record: format capacity L, result capacity R and the result text.
int DateFormatCapacity(const uint16_t* record);
int DateResultCapacity(const uint16_t* record);
wchar_t* DateResultText(uint16_t* record);

// The text a sound record holds now (empty for types without one), as
// plain-text readers show it.
const wchar_t* StoredFieldText(const uint16_t* record);

// Index of the first run that starts after the field record at unitOffset
// starts and ends before it ends (the run showing its text), else -1.
int FindFieldRun(const Paragraph* para, int unitOffset);
