/*
 * Builds, checks and reads the field records that lie inside a paragraph's 16-bit text. A record
 * is a head with mark, payload length and type, then the payload, then a tail that repeats length
 * and mark. The makers first settle the size with the caller, then have BuildFieldRecord lay down
 * a zeroed frame, and last fill in their values. The readers go to fixed places, or to places
 * computed from stored capacities, without checking bounds, so a record from a document must first
 * pass IsFieldRecordSound.
 */
#include "docstruct/field_record.h"

#include <cstring>
#include <cwchar>

#include "base/byte_order.h"
#include "docmodel/story.h"

namespace {

uint8_t* Bytes(uint16_t* record) { return reinterpret_cast<uint8_t*>(record); }
const uint8_t* Bytes(const uint16_t* record) { return reinterpret_cast<const uint8_t*>(record); }

// Asks for `needed` units; builds nothing when the caller's room is short.
bool HasRoom(int* size, int needed) {
    // The comparison must come before the size is overwritten. As the need is written back either
    // way, a caller can pass size 0 to learn it and call again with a large enough buffer.
    const bool room = *size >= needed;
    *size = needed;
    return room;
}

int MakeSubtypeField(uint16_t* buffer, int* size, int type, int subtype) {
    if (!HasRoom(size, kTextFieldUnits)) return 0;
    BuildFieldRecord(buffer, (kTextFieldUnits - kFieldRecordOverhead) * 2, type);
    SetFieldWord(buffer, kTextFieldSubtypeByte, subtype);
    return 1;
}

// The smallest payload (in units) that a record of the type must have.
int MinimumPayload(const uint16_t* record) {
    switch (FieldType(record)) {
        case kFieldPageNumber:
        case kFieldTotalPages: return kPageNumberFieldUnits - kFieldRecordOverhead;
        case kFieldFileName:
        case kFieldPageCount:
        case kFieldMergeInfo:
        case kFieldDocumentInfo:
        case kFieldUserInfo: return kTextFieldUnits - kFieldRecordOverhead;
        case kFieldCalculation: return kCalculationFieldUnits - kFieldRecordOverhead;
        case kFieldNumberedItem: return kNumberedItemFieldUnits - kFieldRecordOverhead;
        case kFieldDateTime: {
            // The two capacities are themselves stored in the payload, so it must be known to
            // reach that far before they are read. The value 0x10000 used below is more than a
            // 16-bit length can hold, so such a record is always refused.
            if (FieldPayloadUnits(record) < 5) return 5;
            // Picture and result must both lie inside the payload, each with
            // room for its terminator.
            if (DateFormatCapacity(record) < 1 || DateResultCapacity(record) < 1) return 0x10000;
            return DateFormatCapacity(record) + DateResultCapacity(record) + 5;
        }
        case kFieldLiteralText: return 1;
        // The least ruby has two empty texts, each just a terminator, and two numbers: 1 + 1 + 2
        // units.
        case kFieldRuby: return 4;
        // Records whose layouts other modules read.
        case kFieldNoteMark: return 41 - kFieldRecordOverhead;
        case kFieldBookmark: return 32 - kFieldRecordOverhead;
        case kFieldReference: return 99 - kFieldRecordOverhead;
        // Types not named here pass with any payload, even an empty one.
        default: return 0;
    }
}

}  // namespace

// Byte places in these four count from the start of the record, not of the payload. FieldWord is
// signed, so a stored 0xFFFF reads back as -1.
int16_t FieldWord(const uint16_t* record, int byte) { return LoadI16(Bytes(record) + byte); }
void SetFieldWord(uint16_t* record, int byte, int value) { StoreU16(Bytes(record) + byte, uint16_t(value)); }
int32_t FieldLong(const uint16_t* record, int byte) { return LoadI32(Bytes(record) + byte); }
void SetFieldLong(uint16_t* record, int byte, int32_t value) { StoreU32(Bytes(record) + byte, uint32_t(value)); }

uint16_t* GetFieldData(uint16_t* record) { return record + kFieldHeadUnits; }
const uint16_t* GetFieldData(const uint16_t* record) { return record + kFieldHeadUnits; }

// `payloadBytes` should be even, as the length is kept in units. The 12 extra bytes are the six
// units of head and tail: 8 payload bytes give a length of 4 and a record of 10 units, the tail in
// the last three. Zeroing everything first means that each text in the payload starts out empty
// and terminated.
void BuildFieldRecord(uint16_t* buffer, int payloadBytes, int type) {
    std::memset(buffer, 0, size_t(payloadBytes) + 12);
    const uint16_t n = uint16_t(payloadBytes / 2);
    buffer[0] = kEscField;
    buffer[1] = n;
    SetFieldByte(buffer, 4, type);
    uint16_t* tail = buffer + kFieldHeadUnits + n;
    tail[0] = 255;
    tail[1] = n;
    tail[2] = kEscField;
}

// `available` is the number of units from the record to the end of the text. Each check makes the
// next one possible: first the frame must fit, then the stored length, then the tail must agree,
// and only then are values in the payload read.
bool IsFieldRecordSound(const uint16_t* record, int available) {
    if (available < kFieldRecordOverhead || record[0] != kEscField) return false;
    const int n = record[1];
    if (n + kFieldRecordOverhead > available) return false;
    const uint16_t* tail = record + kFieldHeadUnits + n;
    if (tail[0] != 255 || tail[1] != n || tail[2] != kEscField) return false;
    if (n < MinimumPayload(record)) return false;
    if (FieldType(record) == kFieldLiteralText || FieldType(record) == kFieldRuby) {
        // The text (a ruby's base, its reading and two numbers) must end
        // inside the payload.
        const uint16_t* text = GetFieldData(record);
        int i = 0;
        while (i < n && text[i]) ++i;
        if (i == n) return false;
        if (FieldType(record) == kFieldRuby) {
            ++i;
            while (i < n && text[i]) ++i;
            // Here `i` stands on the reading's terminator, which with the two numbers needs three
            // more units. A base of 2 and a reading of 3 units stop at 6, and 6 + 3 fits the
            // payload of 9.
            if (i + 3 > n) return false;
        }
    }
    return true;
}

// Forces a terminator into the last unit of each text area, cutting a text that fills it. Call it
// only on a sound record: a date capacity of 0 would put the zero in front of its area. Literal
// and ruby texts need no sealing, because the soundness check already finds their terminators.
void SealFieldTexts(uint16_t* record) {
    auto seal = [record](int unit, int units) { record[unit + units - 1] = 0; };
    switch (FieldType(record)) {
        case kFieldPageNumber:
        case kFieldTotalPages: seal(kPageNumberTextUnit, kPageNumberTextUnits); break;
        case kFieldFileName:
        case kFieldPageCount:
        case kFieldMergeInfo:
        case kFieldDocumentInfo:
        case kFieldUserInfo: seal(kTextFieldTextUnit, kTextFieldTextUnits); break;
        case kFieldCalculation:
            seal(kCalcExpressionUnit, kCalcExpressionUnits);
            seal(kCalcResultUnit, kCalcResultUnits);
            seal(kCalcDisplayUnit, kCalcDisplayUnits);
            break;
        case kFieldNumberedItem: seal(kItemTextUnit, kItemTextUnits); break;
        case kFieldDateTime:
            seal(kDatePictureUnit, DateFormatCapacity(record));
            seal(kDatePictureUnit + DateFormatCapacity(record), DateResultCapacity(record));
            break;
        default: break;
    }
}

// The answer serves both as test and as step width: the units of the whole record, or 0 when the
// position is out of range or no sound record starts there.
int SoundFieldRecordAt(const uint16_t* text, int pos, int length) {
    if (pos < 0 || pos >= length) return 0;
    return IsFieldRecordSound(text + pos, length - pos) ? FieldRecordUnits(text + pos) : 0;
}

int MakePageNumberField(uint16_t* buffer, int* size, int kind, int style) {
    if (!HasRoom(size, kPageNumberFieldUnits)) return 0;
    BuildFieldRecord(buffer, (kPageNumberFieldUnits - kFieldRecordOverhead) * 2, kFieldPageNumber);
    // The value starts at -1 instead of the zero the frame leaves.
    SetFieldWord(buffer, kPageNumberValueByte, -1);
    SetFieldByte(buffer, kPageNumberStyleByte, style);
    SetFieldByte(buffer, kPageNumberKindByte, kind);
    return 1;
}

// Builds a kFieldTotalPages record. It has the page-number layout, hence the shared sizes and byte
// places, but its value is filled from `count` at once.
int MakeNumberStyleField(uint16_t* buffer, int* size, int count, int kind, int style) {
    if (!HasRoom(size, kPageNumberFieldUnits)) return 0;
    BuildFieldRecord(buffer, (kPageNumberFieldUnits - kFieldRecordOverhead) * 2, kFieldTotalPages);
    SetFieldWord(buffer, kPageNumberValueByte, count);
    SetFieldByte(buffer, kPageNumberStyleByte, style);
    SetFieldByte(buffer, kPageNumberKindByte, kind);
    return 1;
}

int MakePageCountField(uint16_t* buffer, int* size, int subtype) {
    return MakeSubtypeField(buffer, size, kFieldPageCount, subtype);
}
int MakeDocumentInfoField(uint16_t* buffer, int* size, int subtype) {
    return MakeSubtypeField(buffer, size, kFieldDocumentInfo, subtype);
}
int MakeUserInfoField(uint16_t* buffer, int* size, int subtype) {
    return MakeSubtypeField(buffer, size, kFieldUserInfo, subtype);
}
int MakeFileNameField(uint16_t* buffer, int* size, int subtype) {
    return MakeSubtypeField(buffer, size, kFieldFileName, subtype);
}
int MakeMergeInfoField(uint16_t* buffer, int* size, int subtype) {
    return MakeSubtypeField(buffer, size, kFieldMergeInfo, subtype);
}

int MakeCalculationField(uint16_t* buffer, int* size, int format, int flags, int hidden, const wchar_t* expression) {
    if (!HasRoom(size, kCalculationFieldUnits)) return 0;
    BuildFieldRecord(buffer, (kCalculationFieldUnits - kFieldRecordOverhead) * 2, kFieldCalculation);
    SetFieldWord(buffer, kCalcHiddenByte, hidden);
    SetFieldByte(buffer, kCalcFormatByte, format);
    SetFieldByte(buffer, kCalcFlagsByte, flags);
    if (expression) {
        uint16_t* target = buffer + kCalcExpressionUnit;
        // An expression that is too long is cut. The area's last unit is never written, so the
        // zero from BuildFieldRecord remains as terminator.
        for (int i = 0; i < kCalcExpressionUnits - 1 && expression[i]; ++i) target[i] = uint16_t(expression[i]);
    }
    return 1;
}

int MakeNumberedItemField(uint16_t* buffer, int* size, int selector) {
    if (!HasRoom(size, kNumberedItemFieldUnits)) return 0;
    BuildFieldRecord(buffer, (kNumberedItemFieldUnits - kFieldRecordOverhead) * 2, kFieldNumberedItem);
    SetFieldByte(buffer, kItemSelectorByte, selector);
    return 1;
}

// The picture's area is made exactly as long as the picture and its terminator, while the result's
// area has a fixed size. A picture of 4 units gets capacity 5, a payload of 50 units and a record
// of 56, which is the 4 + 52 asked for below.
int MakeDateTimeField(uint16_t* buffer, int* size, const wchar_t* picture, int kind, int script) {
    const int pictureLength = picture ? int(wcslen(picture)) : 0;
    const int formatCapacity = pictureLength + 1;
    // A record can't hold more than a paragraph.
    if (formatCapacity + kDateResultUnits + 45 > kMaxParagraphUnits) {
        *size = 0;
        // Size 0 tells the caller that no buffer would do; after a merely short buffer the size
        // holds the units needed.
        return 0;
    }
    if (!HasRoom(size, pictureLength + 52)) return 0;
    BuildFieldRecord(buffer, 2 * (formatCapacity + 45), kFieldDateTime);
    SetFieldWord(buffer, kDateFormatCapacityByte, formatCapacity);
    SetFieldWord(buffer, kDateResultCapacityByte, kDateResultUnits);
    SetFieldByte(buffer, kDateKindByte, kind);
    SetFieldByte(buffer, kDateScriptByte, script);
    for (int i = 0; i < pictureLength; ++i) buffer[kDatePictureUnit + i] = uint16_t(picture[i]);
    return 1;
}

int MakeTextField(uint16_t* buffer, int* size, const wchar_t* text) {
    const int length = text ? int(wcslen(text)) : 0;
    if (length + 7 > kMaxParagraphUnits) {
        *size = 0;
        return 0;
    }
    // The 7 is six units of frame and one terminator: "abc" has a payload of 4 units and a record
    // of 10.
    if (!HasRoom(size, length + 7)) return 0;
    BuildFieldRecord(buffer, 2 * (length + 1), kFieldLiteralText);
    for (int i = 0; i < length; ++i) buffer[kFieldHeadUnits + i] = uint16_t(text[i]);
    return 1;
}

// The payload holds base, terminator, reading, terminator and two numbers. A base of 2 and a
// reading of 3 units give 9: base at 0, reading at 3, numbers at 7 and 8.
int MakeRubyField(uint16_t* buffer, int* size, const wchar_t* base, const wchar_t* ruby, int halfPoints, int raisePoints) {
    const int baseLength = base ? int(wcslen(base)) : 0;
    const int rubyLength = ruby ? int(wcslen(ruby)) : 0;
    const int payload = baseLength + 1 + rubyLength + 1 + 2;
    if (payload + kFieldRecordOverhead > kMaxParagraphUnits) {
        *size = 0;
        return 0;
    }
    if (!HasRoom(size, payload + kFieldRecordOverhead)) return 0;
    BuildFieldRecord(buffer, 2 * payload, kFieldRuby);
    uint16_t* data = GetFieldData(buffer);
    for (int i = 0; i < baseLength; ++i) data[i] = uint16_t(base[i]);
    for (int i = 0; i < rubyLength; ++i) data[baseLength + 1 + i] = uint16_t(ruby[i]);
    data[payload - 2] = uint16_t(halfPoints < 0 ? 0 : halfPoints > 0x7FFF ? 0x7FFF : halfPoints);
    // A negative raise is stored in two's complement, -3 as 0xFFFD, and GetRubyRaisePoints turns
    // it back with its cast.
    data[payload - 1] = uint16_t(int16_t(raisePoints < -0x7FFF ? -0x7FFF : raisePoints > 0x7FFF ? 0x7FFF : raisePoints));
    return 1;
}

// The reading begins right after the base's terminator. The search for it has no limit, so the
// record must be a sound ruby; the result points into the record.
const wchar_t* GetRubyText(const uint16_t* record) {
    const uint16_t* data = GetFieldData(record);
    int i = 0;
    while (data[i]) ++i;
    return reinterpret_cast<const wchar_t*>(data + i + 1);
}

// Both numbers are found from the payload's end, because the texts before them vary in length.
int GetRubyHalfPoints(const uint16_t* record) { return GetFieldData(record)[FieldPayloadUnits(record) - 2]; }
int GetRubyRaisePoints(const uint16_t* record) { return int16_t(GetFieldData(record)[FieldPayloadUnits(record) - 1]); }

// Only levels 1 to 5 have a high byte. A counter of 300 on level 3 is kept as 44 and 1 and read
// back as 300; on level 7 only the 44 survives. Levels outside 0 to 10 read as 0 and are ignored
// when set.
int GetItemCounter(const uint16_t* record, int level) {
    if (level < 0 || level > 10) return 0;
    int value = FieldByte(record, kItemCounterLowByte + level);
    if (level >= 1 && level <= 5) value |= FieldByte(record, kItemCounterHighByte + level) << 8;
    return value;
}

void SetItemCounter(uint16_t* record, int level, int value) {
    if (level < 0 || level > 10) return;
    SetFieldByte(record, kItemCounterLowByte + level, value & 0xFF);
    if (level >= 1 && level <= 5) SetFieldByte(record, kItemCounterHighByte + level, (value >> 8) & 0xFF);
}

// The cast undoes FieldWord's sign, so that a capacity above 32767 does not turn negative.
int DateFormatCapacity(const uint16_t* record) { return uint16_t(FieldWord(record, kDateFormatCapacityByte)); }
int DateResultCapacity(const uint16_t* record) { return uint16_t(FieldWord(record, kDateResultCapacityByte)); }
// The result starts after the picture's whole capacity, not after the picture's own terminator.
wchar_t* DateResultText(uint16_t* record) { return FieldTextAt(record, kDatePictureUnit + DateFormatCapacity(record)); }

// Never null: the result points into the record or to a shared empty text. A calculation gives its
// display text, not its expression, and a ruby gives only its base, since reading stops at the
// first terminator.
const wchar_t* StoredFieldText(const uint16_t* record) {
    static const wchar_t kEmpty[1] = {0};
    const wchar_t* text = kEmpty;
    int room = 0;
    switch (FieldType(record)) {
        case kFieldPageNumber:
        case kFieldTotalPages:
            text = FieldTextAt(record, kPageNumberTextUnit);
            room = kPageNumberTextUnits;
            break;
        case kFieldFileName:
        case kFieldPageCount:
        case kFieldMergeInfo:
        case kFieldDocumentInfo:
        case kFieldUserInfo:
            text = FieldTextAt(record, kTextFieldTextUnit);
            room = kTextFieldTextUnits;
            break;
        case kFieldCalculation:
            text = FieldTextAt(record, kCalcDisplayUnit);
            room = kCalcDisplayUnits;
            break;
        case kFieldNumberedItem:
            text = FieldTextAt(record, kItemTextUnit);
            room = kItemTextUnits;
            break;
        case kFieldDateTime:
            text = FieldTextAt(record, kDatePictureUnit + DateFormatCapacity(record));
            room = DateResultCapacity(record);
            break;
        case kFieldLiteralText:
        case kFieldRuby:
            text = FieldTextAt(record, kFieldHeadUnits);
            room = FieldPayloadUnits(record);
            break;
        default: return kEmpty;
    }
    // A text that fills its buffer without terminator is not shown.
    for (int i = 0; i < room; ++i)
        if (!text[i]) return text;
    return kEmpty;
}

// Finds the first run that lies wholly inside the record. For a record at 10 with 20 units, a run
// from 10 to 30 fits, but one from 5 to 30 does not. Gives -1 when no run fits or no sound record
// starts at the offset.
int FindFieldRun(const Paragraph* para, int unitOffset) {
    const int units = SoundFieldRecordAt(para->text, unitOffset, para->length);
    if (!units) return -1;
    for (int i = 0; i < para->runCount; ++i) {
        const TextRun& run = para->runs[i];
        if (run.offset >= unitOffset && run.offset + run.length <= unitOffset + units) return i;
    }
    return -1;
}
