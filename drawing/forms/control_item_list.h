// The items a list-type form control offers: an ordered list of typed
// values (numbers, texts, booleans, empty and value-less entries), with
// optional source reference data that only the host understands (a cell
// range of its document) and per-item control data (the number format of
// the source cell). Numbers become text through the host. The stream form
// of a list is stored inside Office Drawing streams.
#pragma once
#include <cstdint>

#include "base/ref_counted.h"
#include "base/text_ids.h"

class ByteStream;
class MemoryReader;
class MemoryWriter;
class WideTextHolder;

enum ControlItemKind : int32_t {
    kControlItemEmpty = 0,    // counts as the number 0, shows as empty text
    kControlItemNoValue = 1,  // not a number, shows as empty text
    kControlItemNumber = 2,
    kControlItemText = 3,
    kControlItemBoolean = 4,
};

struct ControlItem {
    int32_t kind;
    union {
        double number;  // kControlItemNumber
        wchar_t* text;  // kControlItemText: allocated, terminated; may be null
        int32_t boolean;  // kControlItemBoolean: 0 or 1
    } value;
    void* controlData;  // HostControlDataSize() bytes, or null
};

// A reference-counted object that moves itself through an archive (one
// transfer operation that reads or writes).
class ArchivedObject : public RefCounted {
public:
    virtual int Serialize(ByteStream* archive) = 0;
};

// What the host is asked with for the items of a source (code 79).
struct ControlItemsRequest {
    ControlItem* items;  // zero-filled, `count` records, filled by the host
    int32_t count;
    int32_t first;  // 0
    int32_t last;   // -1: up to the end
};

// What the host formats a number with (code 86) and what it answers about
// a format (code 85): the text goes into the holder.
struct ControlValueRequest {
    double number;
    WideTextHolder* text;  // may be null for code 85
};

// The host's format kind of a fraction format (code 85).
constexpr int kControlFormatFraction = 4;

// One block of host control data, so that a number can be formatted
// through the host.
class HostValueFormatter : public ArchivedObject {
public:
    HostValueFormatter() = default;
    ~HostValueFormatter() override;
    HostValueFormatter(const HostValueFormatter&) = delete;
    HostValueFormatter& operator=(const HostValueFormatter&) = delete;

    // When there is no data yet: a block the host fills for the value.
    void EnsureDefault(double value);
    // Takes a copy of a control-data block (the host's default without one).
    void SetData(const void* bytes);
    // The host's format kind of the data (a text too when asked).
    int FormatKind(WideTextHolder* text);
    // The number as the host formats it; the holder changes only when the
    // host answers non-zero. The host's answer.
    int Format(double number, WideTextHolder* holder);
    // The data size (4 bytes), then the data.
    int Serialize(ByteStream* archive) override;

    uint16_t spare = 0;
    void* data = nullptr;
    int32_t size = 0;
};

// Flags of DescribeSource and ParseInput.
constexpr int kItemsClearWhenEmpty = 1;
constexpr int kItemsIndexNumberText = 2;
constexpr int kItemsSingleText = 8;
constexpr int kItemsSingleNumber = 16;
constexpr int kItemsSingleNoValue = 32;
constexpr int kItemsLinkedRange = 64;

// Text of a list that stands for index numbers.
constexpr int kIndexNumbersTextId = TEXT_ID(25352);

class ControlItemList : public ArchivedObject {
public:
    ControlItemList() = default;
    ~ControlItemList() override;
    ControlItemList(const ControlItemList&) = delete;
    ControlItemList& operator=(const ControlItemList&) = delete;

    void Clear();
    void FreeItems();
    void ResetToIndexNumbers();
    ControlItemList& CopyFrom(const ControlItemList& other);
    void SetRawData(const void* bytes, int32_t n);
    int SourceEquals(const ControlItemList& other) const;

    int32_t GetCount() const { return count; }
    // Item i emptied and given the kind, the list grown to hold it; null
    // without memory or for a negative index.
    ControlItem* PrepareItem(int32_t i, int32_t kind = kControlItemEmpty);
    int SetNoValue(int32_t i);
    int SetNumber(int32_t i, double value);
    int SetItemText(int32_t i, const wchar_t* text);
    int SetBoolean(int32_t i, int32_t value);
    int RemoveItem(int32_t i);
    int SwapItems(int32_t i, int32_t j);
    void* GetItemData(int32_t i) const;
    int IsNoValue(int32_t i) const;
    int HasNumericItems() const;
    // 1 when item i has a display text (then in the holder), else 0.
    int GetItemText(WideTextHolder* holder, int32_t i) const;
    int GetNumber(double* out, int32_t i, int refuseText) const;
    // 1 a number, 0 no value, 2 not a number (a text, or no such item).
    int GetNumberStrict(double* out, int32_t i) const;
    int IsFractionList() const;

    int RefreshFromSource();
    // The callback may rewrite the source data in place; an answer of 2
    // means the source is gone. The callback's answer (0 without source).
    using SourceCallback = int (*)(void* sourceData, int32_t size, void* argument);
    int RefreshWith(SourceCallback callback, void* argument);
    void DescribeSource(WideTextHolder* holder, int flags) const;
    int ParseInput(const wchar_t* text, int flags);

    // The stored form. Write: 1, or 0 at the first failed write or for a
    // list whose sizes the form cannot hold. Read: empties the list first;
    // 1, or 0 at the first short or malformed field, keeping what was read.
    int Write(MemoryWriter* stream) const;
    int Read(MemoryReader* stream);
    // Reads from an input stream, writes to an output stream.
    int Serialize(ByteStream* archive) override;

    int32_t showIndexNumbers = 0;
    uint8_t* sourceData = nullptr;
    int32_t sourceDataSize = 0;
    int32_t count = 0;
    ControlItem* items = nullptr;
    int32_t hasTextItems = 0;

private:
    void RecomputeHasTextItems();
};

// 1 and the number for a decimal number (one sign, digits, one '.' or ','
// after a digit) that ends at the text's end or a space; else 0.
int ParseDecimalNumber(const wchar_t* text, double* out);
