/*
 * Keeps the list of values behind a form control: typed items, each with optional control data
 * from the host, and optionally a block of source bytes from which the host can fill the items
 * anew. The setters go through PrepareItem, which grows the array and frees the old value; the
 * getters turn an item into text or a number, or answer with the index plus one while
 * showIndexNumbers is set. HostValueFormatter lends the number getters the host's formatting. Two
 * stored forms exist, the compact one of Write and Read and the two-way one of Serialize, and they
 * are not interchangeable.
 */
#include "drawing/forms/control_item_list.h"

#include <cstring>
#include <cwchar>

#include "base/byte_order.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "base/string_functions.h"
#include "base/text_holder.h"
#include "drawing/host/drawing_host.h"
#include "services/language_file.h"

namespace {

// Longest fields the stored form holds.
constexpr int32_t kMaxStoredSourceBytes = 0xFFFF;
// Bounds the item count, text lengths and control-data lengths. Read takes these fields back as
// signed 16-bit numbers, so anything larger would return as negative.
constexpr int32_t kMaxStoredCount = 0x7FFF;
// The smallest stored item: its kind and its control-data length.
constexpr int32_t kMinStoredItemBytes = 3;
// An archive without a known end is trusted with no more than this at once.
constexpr int64_t kMaxUnboundedTransfer = 1 << 24;

// The block carries no length of its own; its size is whatever the host reports, so data must
// point to at least that many bytes.
void* CopyControlData(const void* data) {
    const int32_t size = HostControlDataSize();
    if (!data || size <= 0) return nullptr;
    void* copy = AllocMem(uint32_t(size), kMemNoZero);
    if (copy) std::memcpy(copy, data, size_t(size));
    return copy;
}

// The kind decides whether the value is a text pointer to free, so it must still match the value
// here. Zeroing the record afterwards leaves no pointer behind that a second call could free
// again.
void FreeItem(ControlItem* item) {
    if (item->kind == kControlItemText) FreeMem(item->value.text);
    FreeMem(item->controlData);
    std::memset(item, 0, sizeof *item);
}

// The size is computed in 64 bits and refused above 0x7FFFFFFF bytes, so the 32-bit product passed
// on cannot wrap. The items must start zeroed: FreeItem may meet one that was never filled.
ControlItem* NewItemArray(int32_t n) {
    if (n <= 0 || uint64_t(n) * sizeof(ControlItem) > 0x7FFFFFFF) return nullptr;
    return static_cast<ControlItem*>(AllocMem(uint32_t(n) * uint32_t(sizeof(ControlItem))));
}

// A list being read takes n fresh items; false when there is no memory.
bool TakeNewItems(ControlItemList& list, int32_t n) {
    list.items = NewItemArray(n);
    if (!list.items) return false;
    list.count = n;
    return true;
}

// Whether n more bytes can come from the archive: exactly for a memory
// reader, within a bound otherwise.
bool Affordable(ByteStream* archive, int64_t n) {
    if (n < 0) return false;
    if (auto* reader = dynamic_cast<MemoryReader*>(archive)) return n <= reader->Remaining();
    return n <= kMaxUnboundedTransfer;
}

// One routine for both directions: the value is put into bytes first, and after the transfer the
// bytes are loaded back. Writing thus reloads the same value, while reading replaces it.
int TransferI32(ByteStream* archive, int32_t* value) {
    uint8_t b[4];
    StoreU32(b, uint32_t(*value));
    if (!archive->Transfer(b, 4)) return 0;
    *value = LoadI32(b);
    return 1;
}

}  // namespace

// ---- the host's formatter ---------------------------------------------------

HostValueFormatter::~HostValueFormatter() { FreeMem(data); }

// Creates the host's control data on first use only; data that is already there stays, and the
// value passed in is then ignored. Size is set together with data, so the two agree even when
// memory runs out.
void HostValueFormatter::EnsureDefault(double value) {
    if (data) return;
    const int32_t n = HostControlDataSize();
    if (n <= 0) return;
    data = AllocMem(uint32_t(n));
    if (!data) return;
    size = n;
    HostReadControlData(data, &value);
}

// Copies as many bytes as this object already holds, so the caller's block must be at least that
// long. With null bytes only the default is made sure of.
void HostValueFormatter::SetData(const void* bytes) {
    if (!data || !bytes) EnsureDefault(0);
    if (data && bytes) std::memcpy(data, bytes, size_t(size));
}

int HostValueFormatter::FormatKind(WideTextHolder* text) {
    EnsureDefault(0);
    ControlValueRequest request = {0, text};
    return HostGetControlValueText(data, &request);
}

int HostValueFormatter::Format(double number, WideTextHolder* holder) {
    EnsureDefault(0);
    WideTextHolder text;
    ControlValueRequest request = {number, &text};
    const int result = HostFormatControlValue(data, &request);
    // The text is built in a local holder, so the caller's holder keeps its contents when the host
    // refuses the number.
    if (result && holder) holder->AssignHolder(text);
    return result;
}

int HostValueFormatter::Serialize(ByteStream* archive) {
    const bool reading = dynamic_cast<InputStream*>(archive) != nullptr;
    int32_t n = size;
    if (!TransferI32(archive, &n)) return 0;
    if (reading) {
        // The length is checked before the old data is freed, so a negative or unaffordable length
        // leaves the formatter as it was.
        if (!Affordable(archive, n)) return 0;
        FreeMem(data);
        data = nullptr;
        size = 0;
        if (n > 0) {
            data = AllocMem(uint32_t(n));
            if (!data) return 0;
            size = n;
        }
    }
    return size == 0 || archive->Transfer(data, size);
}

// ---- construction -------------------------------------------------------------

ControlItemList::~ControlItemList() {
    FreeItems();
    FreeMem(sourceData);
}

void ControlItemList::Clear() {
    FreeMem(sourceData);
    sourceData = nullptr;
    sourceDataSize = 0;
    showIndexNumbers = 0;
    FreeItems();
}

void ControlItemList::FreeItems() {
    for (int32_t i = 0; i < count; ++i) FreeItem(&items[i]);
    FreeMem(items);
    items = nullptr;
    count = 0;
    hasTextItems = 0;
}

void ControlItemList::ResetToIndexNumbers() {
    // Clear also resets showIndexNumbers, so the flag can only be set after it.
    Clear();
    showIndexNumbers = 1;
}

ControlItemList& ControlItemList::CopyFrom(const ControlItemList& other) {
    if (&other == this) return *this;
    Clear();
    // SetRawData clears the whole list, so the source has to be copied before the flag and the
    // items.
    if (other.sourceData && other.sourceDataSize > 0) SetRawData(other.sourceData, other.sourceDataSize);
    showIndexNumbers = other.showIndexNumbers;
    if (other.count > 0 && other.items) {
        items = NewItemArray(other.count);
        if (!items) return *this;
        count = other.count;
        for (int32_t i = 0; i < count; ++i) {
            const ControlItem& from = other.items[i];
            ControlItem& to = items[i];
            // The plain copy brings over the other list's pointers as well; the text and control
            // data are replaced by copies at once, because each list frees its own.
            to = from;
            if (from.kind == kControlItemText) to.value.text = DuplicateWideString(from.value.text);
            to.controlData = CopyControlData(from.controlData);
        }
    }
    hasTextItems = other.hasTextItems;
    return *this;
}

void ControlItemList::SetRawData(const void* bytes, int32_t n) {
    Clear();
    if (!bytes || n <= 0) return;
    sourceData = static_cast<uint8_t*>(AllocMem(uint32_t(n), kMemNoZero));
    if (!sourceData) return;
    std::memcpy(sourceData, bytes, size_t(n));
    sourceDataSize = n;
}

// Compares the source bytes alone. Two lists without a source count as equal whatever their items
// hold.
int ControlItemList::SourceEquals(const ControlItemList& other) const {
    if (!sourceData && !other.sourceData) return 1;
    if (!sourceData || !other.sourceData || sourceDataSize != other.sourceDataSize) return 0;
    return std::memcmp(sourceData, other.sourceData, size_t(sourceDataSize)) == 0 ? 1 : 0;
}

// ---- items --------------------------------------------------------------------

ControlItem* ControlItemList::PrepareItem(int32_t i, int32_t kind) {
    // The upper bound keeps i + 1 from overflowing.
    if (i < 0 || i >= 0x7FFFFFFF) return nullptr;
    if (i >= count) {
        ControlItem* grown = NewItemArray(i + 1);
        if (!grown) return nullptr;
        // The records move with their pointers, so only the old array is freed and not what its
        // items own. Setting item 5 of a list of 2 makes the count 6 and leaves items 2 to 4
        // zeroed.
        if (items && count > 0) std::memcpy(static_cast<void*>(grown), items, size_t(count) * sizeof(ControlItem));
        FreeMem(items);
        items = grown;
        count = i + 1;
    }
    // The item's own text and control data go with its old value.
    FreeItem(&items[i]);
    items[i].kind = kind;
    return &items[i];
}

int ControlItemList::SetNoValue(int32_t i) { return PrepareItem(i, kControlItemNoValue) ? 1 : 0; }

int ControlItemList::SetNumber(int32_t i, double value) {
    ControlItem* item = PrepareItem(i, kControlItemNumber);
    if (item) item->value.number = value;
    return item ? 1 : 0;
}

// The text must not be the item's own current text, since PrepareItem frees that before the new
// one is duplicated.
int ControlItemList::SetItemText(int32_t i, const wchar_t* text) {
    ControlItem* item = PrepareItem(i, kControlItemText);
    if (!item) return 0;
    item->value.text = DuplicateWideString(text);
    hasTextItems = 1;
    return 1;
}

int ControlItemList::SetBoolean(int32_t i, int32_t value) {
    ControlItem* item = PrepareItem(i, kControlItemBoolean);
    if (item) item->value.boolean = value;
    return item ? 1 : 0;
}

int ControlItemList::RemoveItem(int32_t i) {
    if (i < 0 || i >= count) return 0;
    // Used here to free what the item owns before the following records are moved over it.
    PrepareItem(i);
    std::memmove(static_cast<void*>(&items[i]), &items[i + 1], size_t(count - i - 1) * sizeof(ControlItem));
    --count;
    // After the move the last slot still holds the same pointers as the one before it; zeroing it
    // leaves each pointer with a single owner. Removing item 1 of 4 moves two records and clears
    // slot 3.
    std::memset(static_cast<void*>(&items[count]), 0, sizeof(ControlItem));
    return 1;
}

int ControlItemList::SwapItems(int32_t i, int32_t j) {
    if (i < 0 || j < 0 || i >= count || j >= count) return 0;
    // Whole records change places, so text and control data travel with their item and nothing is
    // copied or freed.
    const ControlItem t = items[i];
    items[i] = items[j];
    items[j] = t;
    return 1;
}

// The list keeps ownership; the pointer is good only until the item is set, removed or cleared.
void* ControlItemList::GetItemData(int32_t i) const { return i >= 0 && i < count ? items[i].controlData : nullptr; }

int ControlItemList::IsNoValue(int32_t i) const { return i >= 0 && i < count && items[i].kind == kControlItemNoValue; }

int ControlItemList::HasNumericItems() const {
    for (int32_t i = 0; i < count; ++i)
        if (items[i].kind == kControlItemNumber || items[i].kind == kControlItemBoolean) return 1;
    return 0;
}

int ControlItemList::GetItemText(WideTextHolder* holder, int32_t i) const {
    // In this mode the items are not consulted and i is not checked against the count: index 0
    // gives the number 1 in the host's default format.
    if (showIndexNumbers) {
        HostValueFormatter formatter;
        formatter.Format(double(i) + 1, holder);
        return 1;
    }
    if (i < 0 || i >= count) return 0;
    const ControlItem& item = items[i];
    switch (item.kind) {
    case kControlItemNumber: {
        HostValueFormatter formatter;
        formatter.SetData(item.controlData);
        formatter.Format(item.value.number, holder);
        return 1;
    }
    case kControlItemText:
        holder->Assign(item.value.text);
        return 1;
    case kControlItemBoolean:
        holder->Assign(item.value.boolean ? L"1" : L"0");
        return 1;
    default:
        holder->Free();
        return 0;
    }
}

namespace {

// A number, or a truth value as 1 or 0; false for the other kinds.
bool ItemNumber(const ControlItem& item, double* out) {
    if (item.kind == kControlItemNumber)
        *out = item.value.number;
    else if (item.kind == kControlItemBoolean)
        *out = item.value.boolean ? 1.0 : 0.0;
    else
        return false;
    return true;
}

}  // namespace

// A text item counts as 0.0 unless refuseText is set. When the result is 0, out is left untouched.
int ControlItemList::GetNumber(double* out, int32_t i, int refuseText) const {
    if (showIndexNumbers) {
        *out = double(i) + 1;
        return 1;
    }
    if (i < 0 || i >= count) return 0;
    const ControlItem& item = items[i];
    if (ItemNumber(item, out)) return 1;
    if (item.kind != kControlItemText || refuseText) return 0;
    *out = 0.0;
    return 1;
}

// Has three results, so callers must compare with 1 and not just test for non-zero: 1 for a
// number, 2 for text or an index outside the list, 0 for the remaining kinds. An empty item counts
// as 0.0. Unlike GetNumber it does not look at showIndexNumbers.
int ControlItemList::GetNumberStrict(double* out, int32_t i) const {
    if (i < 0 || i >= count) return 2;
    const ControlItem& item = items[i];
    if (ItemNumber(item, out)) return 1;
    switch (item.kind) {
    case kControlItemEmpty:
        *out = 0.0;
        return 1;
    case kControlItemText:
        return 2;
    default:
        return 0;
    }
}

// The first item's control data alone decides the format; after that one text item anywhere is
// enough to refuse. The result is 1 only if some number exceeds 1.0: 0.25 and 1.5 give 1, while
// 0.25 and 1.0 give 0. Truth values do not enter the maximum.
int ControlItemList::IsFractionList() const {
    if (count < 1) return 0;
    const ControlItem& first = items[0];
    if ((first.kind != kControlItemNumber && first.kind != kControlItemBoolean) || !first.controlData) return 0;
    HostValueFormatter formatter;
    formatter.SetData(first.controlData);
    if (formatter.FormatKind(nullptr) != kControlFormatFraction) return 0;
    double largest = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (items[i].kind == kControlItemText) return 0;
        if (items[i].kind == kControlItemNumber && items[i].value.number > largest) largest = items[i].value.number;
    }
    return largest > 1.0 ? 1 : 0;
}

// SetItemText only raises the flag and the other setters leave it alone, so a fresh scan is what
// lowers it once the last text item has been replaced or removed.
void ControlItemList::RecomputeHasTextItems() {
    hasTextItems = 0;
    for (int32_t i = 0; i < count; ++i)
        if (items[i].kind == kControlItemText) hasTextItems = 1;
}

// ---- the source -----------------------------------------------------------------

int ControlItemList::RefreshFromSource() {
    if (sourceData) {
        const int n = HostGetControlItemCount(sourceData);
        // The host fills a separate array, and the current items are given up only when it
        // succeeds. On a failure, an empty source or lack of memory the old items stay.
        ControlItem* fresh = n > 0 ? NewItemArray(n) : nullptr;
        if (fresh) {
            ControlItemsRequest request = {fresh, n, 0, -1};
            if (HostGetControlItems(sourceData, &request)) {
                FreeItems();
                items = fresh;
                count = n;
            } else {
                // The host may have filled some items before it failed, so each one is freed
                // before the array.
                for (int i = 0; i < n; ++i) FreeItem(&fresh[i]);
                FreeMem(fresh);
            }
        }
    }
    RecomputeHasTextItems();
    return 0;
}

int ControlItemList::RefreshWith(SourceCallback callback, void* argument) {
    if (!sourceData || !callback) return 0;
    // The callback sees the list's own source bytes. A result of 2 drops the source together with
    // the items and turns to index numbers; any other result reads the items anew from the source.
    const int result = callback(sourceData, sourceDataSize, argument);
    if (result == 2)
        ResetToIndexNumbers();
    else
        RefreshFromSource();
    return result;
}

void ControlItemList::DescribeSource(WideTextHolder* holder, int flags) const {
    // This tests for the linked range as the only flag asked for; combined with others, a missing
    // source falls through to the descriptions below.
    if (flags == kItemsLinkedRange && !sourceData) {
        holder->Free();
        return;
    }
    if ((flags & kItemsLinkedRange) && sourceData) {
        wchar_t name[256] = {};
        if (HostGetLinkedRangeName(sourceData, name)) {
            // Ends the name inside the buffer even if the host filled it completely.
            name[255] = 0;
            holder->Assign(L"=");
            holder->Append(name);
            return;
        }
    }
    // The holder is emptied first, so that when nothing below applies the caller gets no text
    // rather than an old one.
    holder->Free();
    if ((flags & kItemsIndexNumberText) && showIndexNumbers) {
        wchar_t text[21] = {};
        GetLanguageString(kIndexNumbersTextId, text, 21);
        holder->Assign(text);
    }
    if (count != 1) return;
    const ControlItem& item = items[0];
    if ((flags & kItemsSingleText) && item.kind == kControlItemText) {
        holder->Assign(item.value.text);
    } else if ((flags & kItemsSingleNumber) && (item.kind == kControlItemNumber || item.kind == kControlItemBoolean)) {
        WideTextHolder text;
        GetItemText(&text, 0);
        holder->AppendHolder(text);
    } else if ((flags & kItemsSingleNoValue) && item.kind == kControlItemNoValue) {
        WideTextHolder text;
        if (GetItemText(&text, 0)) holder->AppendHolder(text);
    }
}

int ControlItemList::ParseInput(const wchar_t* text, int flags) {
    if (!text) text = L"";
    while (*text == L' ') ++text;
    // The length after trimming; the caller's string is not changed, so the end is only marked in
    // the copy made below.
    size_t n = std::wcslen(text);
    while (n > 0 && text[n - 1] == L' ') --n;
    if (n == 0) {
        // Clearing wins when both flags are set. With kItemsSingleText alone, blank input becomes
        // one item of empty text.
        if (flags & kItemsClearWhenEmpty) {
            Clear();
            return 1;
        }
        if (flags & kItemsSingleText) {
            Clear();
            SetItemText(0, L"");
            return 1;
        }
        return 0;
    }
    // A copy of its own also allows the input to be item 0's present text, which SetItemText frees
    // before it duplicates the new one.
    auto* copy = static_cast<wchar_t*>(AllocMem(uint32_t((n + 1) * sizeof(wchar_t)), kMemNoZero));
    if (!copy) return 0;
    std::memcpy(copy, text, n * sizeof(wchar_t));
    copy[n] = 0;
    const wchar_t* value = copy;
    // One leading equals sign and the spaces after it are dropped: "  = abc " is trimmed to "=
    // abc" and stored as "abc".
    if (*value == L'=') {
        ++value;
        while (*value == L' ') ++value;
    }
    int result = 0;
    if (flags & kItemsSingleText) {
        SetItemText(0, value);
        result = 1;
    }
    FreeMem(copy);
    return result;
}

// Reads up to the first space after the number and ignores what follows, so "12 abc" gives 12. For
// "-3,25" whole becomes 3 and fraction 0.2 + 0.05, which gives -3.25. On a refusal out is not
// written.
int ParseDecimalNumber(const wchar_t* text, double* out) {
    if (!text) return 0;
    while (*text == L' ') ++text;
    double whole = 0, scale = 0.1, fraction = 0;
    bool negative = false, sign = false, separator = false;
    int digits = 0;
    for (; *text && *text != L' '; ++text) {
        const wchar_t c = *text;
        if (c >= L'0' && c <= L'9') {
            if (separator) {
                fraction += (c - L'0') * scale;
                scale /= 10;
            } else {
                whole = whole * 10 + (c - L'0');
            }
            ++digits;
        } else if (c == L'+' || c == L'-') {
            // A sign may come once and only before the digits.
            if (sign || digits > 0) return 0;
            sign = true;
            negative = c == L'-';
        } else if (c == L'.' || c == L',') {
            // Point and comma are both decimal separators, never grouping: "1,234.5" is refused at
            // the second one. A digit must come first, so ".5" is refused while "1." is taken as
            // 1.
            if (separator || digits == 0) return 0;
            separator = true;
        } else {
            return 0;
        }
    }
    if (digits == 0) return 0;
    const double value = whole + fraction;
    *out = negative ? -value : value;
    return 1;
}

// ---- the stored form -------------------------------------------------------------

int ControlItemList::Write(MemoryWriter* stream) const {
    // The limits are checked before the first byte goes out, but a failure further down leaves a
    // partial list in the stream. A list without source bytes that holds one number without
    // control data takes 6 bytes of header and 1 + 8 + 2 for the item, 17 in all.
    if (!stream || sourceDataSize < 0 || sourceDataSize > kMaxStoredSourceBytes || count > kMaxStoredCount) return 0;
    if (!stream->WriteU8(showIndexNumbers ? 1 : 0)) return 0;
    if (!stream->WriteU16(uint16_t(sourceData ? sourceDataSize : 0))) return 0;
    if (sourceData && sourceDataSize > 0 && !stream->Write(sourceData, sourceDataSize)) return 0;
    if (!stream->WriteU8(hasTextItems ? 1 : 0)) return 0;
    if (!stream->WriteU16(uint16_t(count > 0 ? count : 0))) return 0;
    const int32_t dataSize = HostControlDataSize();
    for (int32_t i = 0; i < count; ++i) {
        const ControlItem& item = items[i];
        if (item.kind < kControlItemEmpty || item.kind > kControlItemBoolean) return 0;
        if (!stream->WriteU8(uint8_t(item.kind))) return 0;
        if (item.kind == kControlItemNumber) {
            uint64_t bits;
            std::memcpy(&bits, &item.value.number, 8);
            uint8_t b[8];
            StoreU64(b, bits);
            if (!stream->Write(b, 8)) return 0;
        } else if (item.kind == kControlItemText) {
            // A null text is stored like an empty one, with length 0, and Read gives back a null
            // pointer for both.
            const size_t n = item.value.text ? std::wcslen(item.value.text) : 0;
            if (n > size_t(kMaxStoredCount)) return 0;
            if (!stream->WriteU16(uint16_t(n))) return 0;
            for (size_t k = 0; k < n; ++k)
                if (!stream->WriteU16(uint16_t(item.value.text[k]))) return 0;
        } else if (item.kind == kControlItemBoolean) {
            if (!stream->WriteU8(item.value.boolean ? 1 : 0)) return 0;
        }
        // The length is written even when it is 0, since Read expects it after the value of each
        // item.
        const int32_t m = item.controlData && dataSize > 0 ? dataSize : 0;
        if (m > kMaxStoredCount || !stream->WriteU16(uint16_t(m))) return 0;
        if (m > 0 && !stream->Write(item.controlData, m)) return 0;
    }
    return 1;
}

// The old contents are gone even when reading fails, and a result of 0 may leave a partly filled
// list. What was read so far is still owned by the list and is freed by the next Clear or the
// destructor.
int ControlItemList::Read(MemoryReader* stream) {
    Clear();
    if (!stream) return 0;
    uint8_t flag;
    uint16_t length;
    if (!stream->ReadU8(&flag)) return 0;
    showIndexNumbers = flag ? 1 : 0;
    if (!stream->ReadU16(&length) || length > stream->Remaining()) return 0;
    if (length > 0) {
        sourceData = static_cast<uint8_t*>(AllocMem(length, kMemNoZero));
        if (!sourceData || !stream->Read(sourceData, length)) return 0;
        sourceDataSize = length;
    }
    if (!stream->ReadU8(&flag)) return 0;
    hasTextItems = flag ? 1 : 0;
    int16_t n;
    if (!stream->ReadI16(&n)) return 0;
    if (n <= 0) return 1;
    // Checked before the allocation, so a wrong count cannot claim much memory: 1000 items need at
    // least 3000 bytes still in the stream.
    if (int64_t(n) * kMinStoredItemBytes > stream->Remaining()) return 0;
    if (!TakeNewItems(*this, n)) return 0;
    const int32_t dataSize = HostControlDataSize();
    for (int32_t i = 0; i < count; ++i) {
        ControlItem& item = items[i];
        uint8_t kind;
        if (!stream->ReadU8(&kind) || kind > kControlItemBoolean) return 0;
        if (kind == kControlItemNumber) {
            uint8_t b[8];
            if (!stream->Read(b, 8)) return 0;
            const uint64_t bits = LoadU64(b);
            std::memcpy(&item.value.number, &bits, 8);
        } else if (kind == kControlItemText) {
            int16_t units;
            if (!stream->ReadI16(&units)) return 0;
            if (units > 0) {
                if (int64_t(units) * 2 > stream->Remaining()) return 0;
                auto* text = static_cast<wchar_t*>(AllocMem(uint32_t(units + 1) * sizeof(wchar_t)));
                if (!text) return 0;
                for (int16_t k = 0; k < units; ++k) {
                    uint16_t unit = 0;
                    stream->ReadU16(&unit);
                    text[k] = wchar_t(unit);
                }
                item.value.text = text;
            }
        } else if (kind == kControlItemBoolean) {
            uint8_t value;
            if (!stream->ReadU8(&value)) return 0;
            item.value.boolean = value ? 1 : 0;
        }
        // Set only once the value is complete. No return lies between storing a text pointer and
        // this line, so FreeItem will recognise the text if a later read fails.
        item.kind = kind;
        int16_t m;
        if (!stream->ReadI16(&m)) return 0;
        if (m <= 0) continue;
        if (m > stream->Remaining()) return 0;
        // The data is held in blocks of the host's size: a stored block of
        // another size is cut or padded with zeros, never read past.
        if (dataSize > 0) {
            item.controlData = AllocMem(uint32_t(dataSize));
            if (!item.controlData) return 0;
            const int32_t kept = m < dataSize ? m : dataSize;
            stream->Read(item.controlData, kept);
            stream->Read(nullptr, m - kept);
        } else {
            stream->Read(nullptr, m);
        }
    }
    return 1;
}

// The stream's type chooses the direction, and the same sequence of transfers serves both, so a
// field added or moved here changes reading and writing together. Only reading clears the list and
// checks sizes.
int ControlItemList::Serialize(ByteStream* archive) {
    if (!archive) return 0;
    const bool reading = dynamic_cast<InputStream*>(archive) != nullptr;
    if (reading) Clear();
    if (!TransferI32(archive, &showIndexNumbers)) return 0;
    int32_t size = sourceData ? sourceDataSize : 0;
    if (!TransferI32(archive, &size)) return 0;
    if (reading) {
        if (!Affordable(archive, size)) return 0;
        if (size > 0) {
            sourceData = static_cast<uint8_t*>(AllocMem(uint32_t(size)));
            if (!sourceData) return 0;
            sourceDataSize = size;
        }
    }
    if (size > 0 && !archive->Transfer(sourceData, size)) return 0;
    int32_t n = count;
    if (!TransferI32(archive, &n)) return 0;
    if (!TransferI32(archive, &hasTextItems)) return 0;
    if (n == 0) return 1;
    // Every item takes at least its 16-byte record and the control flag.
    if (reading) {
        if (n < 0 || !Affordable(archive, int64_t(n) * 17)) return 0;
        if (!TakeNewItems(*this, n)) return 0;
    }
    const int32_t dataSize = HostControlDataSize();
    for (int32_t i = 0; i < count; ++i) {
        ControlItem& item = items[i];
        uint8_t record[16] = {};
        // The kind lies in bytes 0 to 3 and the value from byte 4: eight bytes for a number, four
        // for a truth value. The rest stays zero. For text no pointer is stored; its length and
        // characters follow the record.
        StoreU32(record, uint32_t(item.kind));
        if (item.kind == kControlItemNumber) {
            uint64_t bits;
            std::memcpy(&bits, &item.value.number, 8);
            StoreU64(record + 4, bits);
        } else if (item.kind == kControlItemBoolean) {
            StoreU32(record + 4, uint32_t(item.value.boolean));
        }
        if (!archive->Transfer(record, 16)) return 0;
        if (reading) {
            const int32_t kind = LoadI32(record);
            if (kind < kControlItemEmpty || kind > kControlItemBoolean) return 0;
            // The kind is known before the text is allocated, so a failure halfway through the
            // characters still lets FreeItem release them.
            item.kind = kind;
            if (kind == kControlItemNumber) {
                const uint64_t bits = LoadU64(record + 4);
                std::memcpy(&item.value.number, &bits, 8);
            } else if (kind == kControlItemBoolean) {
                item.value.boolean = LoadI32(record + 4) ? 1 : 0;
            }
        }
        if (item.kind == kControlItemText) {
            int32_t units = reading || !item.value.text ? 0 : int32_t(std::wcslen(item.value.text));
            if (!TransferI32(archive, &units)) return 0;
            if (reading && units != 0) {
                if (units < 0 || !Affordable(archive, int64_t(units) * 2)) return 0;
                // One unit more than was stored, left at zero, ends the string.
                item.value.text = static_cast<wchar_t*>(AllocMem(uint32_t(units + 1) * sizeof(wchar_t)));
                if (!item.value.text) return 0;
            }
            for (int32_t k = 0; k < units; ++k) {
                uint8_t b[2];
                StoreU16(b, uint16_t(item.value.text[k]));
                if (!archive->Transfer(b, 2)) return 0;
                // When writing, this puts back the same character; when reading, it replaces the
                // zero the buffer began with.
                item.value.text[k] = wchar_t(LoadU16(b));
            }
        }
        // When reading, this starts as 0 because the fresh item has no data, and the transfer then
        // replaces it.
        uint8_t hasData = item.controlData && dataSize > 0 ? 1 : 0;
        if (!archive->Transfer(&hasData, 1)) return 0;
        // Only the flag is stored and not the block's size, unlike in Write. Reader and writer
        // must therefore have the same HostControlDataSize, or the items after this one are read
        // from the wrong place.
        if (hasData && dataSize > 0) {
            if (reading) {
                if (!Affordable(archive, dataSize)) return 0;
                item.controlData = AllocMem(uint32_t(dataSize));
                if (!item.controlData) return 0;
            }
            if (!archive->Transfer(item.controlData, dataSize)) return 0;
        }
    }
    return 1;
}
