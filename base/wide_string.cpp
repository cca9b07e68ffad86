/*
 * Implements a growable wide string on reference-counted buffers. Copies and AssignShared only add
 * a reference; methods that write in place first call Unshare, which gives the string a buffer of
 * its own. A text block has capacity + 1 units, and a guard value sits in the last one while the
 * text leaves it free. The length is not stored but found by scanning for the terminator. A failed
 * allocation can leave the buffer null, which reads as an empty text, so writers test it again
 * after Unshare or Reserve.
 */
#include "base/wide_string.h"

#include <cstring>
#include <cwchar>
#include <cwctype>

#include "base/base_hooks.h"
#include "base/memory.h"
#include "base/string_functions.h"

namespace {
uint32_t objectCounter = 0;

uint32_t UnitCount(const wchar_t* text) { return uint32_t(std::wcslen(text)); }
}  // namespace

uint32_t NextObjectId() {
    ++objectCounter;
    // Ids start at 8192 and return there when the counter wraps: the first call raises 0 to 1 and
    // gives 8192, the next gives 8193.
    if (objectCounter <= 8192) objectCounter = 8192;
    return objectCounter;
}

// ------------------------------------------------------------ buffers

StringBuffer* NewStringBuffer() {
    auto* buffer = static_cast<StringBuffer*>(AllocMem(sizeof(StringBuffer)));
    if (!buffer) return nullptr;
    // Two units hold the terminator and the guard, which matches a capacity of 1.
    buffer->text = static_cast<wchar_t*>(AllocMem(2 * sizeof(wchar_t)));
    if (!buffer->text) {
        FreeMem(buffer);
        return nullptr;
    }
    // This first reference belongs to the caller.
    buffer->refCount = 1;
    buffer->capacity = 1;
    buffer->text[0] = 0;
    buffer->text[1] = kStringGuard;
    return buffer;
}

void AddStringBufferRef(StringBuffer* buffer) { ++buffer->refCount; }

void ReleaseStringBuffer(StringBuffer* buffer) {
    if (!buffer || --buffer->refCount > 0) return;
    // The text goes first, because its pointer is stored in the record freed next.
    FreeMem(buffer->text);
    FreeMem(buffer);
}

StringBuffer* CopyStringBuffer(const StringBuffer* source) {
    auto* buffer = static_cast<StringBuffer*>(AllocMem(sizeof(StringBuffer)));
    if (!buffer) return nullptr;
    // The whole block is copied, not just the text up to its terminator, so the guard comes along.
    const uint32_t bytes = (source->capacity + 1) * uint32_t(sizeof(wchar_t));
    buffer->text = static_cast<wchar_t*>(AllocMem(bytes, kMemNoZero));
    if (!buffer->text) {
        FreeMem(buffer);
        return nullptr;
    }
    std::memcpy(buffer->text, source->text, bytes);
    buffer->refCount = 1;
    buffer->capacity = source->capacity;
    return buffer;
}

// ------------------------------------------------------------ strings

WideString::WideString() : buffer(NewStringBuffer()) {}
// A null text leaves the new buffer empty, since Assign ignores null.
WideString::WideString(const wchar_t* text) : buffer(NewStringBuffer()) { Assign(text); }
WideString::WideString(const WideString& other) : RootObject(), buffer(other.buffer) {
    if (buffer) AddStringBufferRef(buffer);
}
// SetCapacity finds no buffer and creates one before resizing it.
WideString::WideString(uint16_t capacity) : buffer(nullptr) { SetCapacity(capacity); }
WideString::~WideString() { ReleaseBuffer(); }

// The old pointer is overwritten without a release, so the string must not hold a buffer here.
void WideString::AttachNewBuffer() { buffer = NewStringBuffer(); }

void WideString::ReleaseBuffer() {
    ReleaseStringBuffer(buffer);
    buffer = nullptr;
}

// No text is copied; whichever string is written to first detaches itself through Unshare.
void WideString::AssignShared(const WideString& other) {
    if (other.buffer) AddStringBufferRef(other.buffer);
    ReleaseBuffer();
    buffer = other.buffer;
}

void WideString::Unshare() {
    if (!buffer || buffer->refCount == 1) return;
    // The copy is made while this string's reference still keeps the source alive. If it fails,
    // the buffer ends up null.
    StringBuffer* copy = CopyStringBuffer(buffer);
    ReleaseBuffer();
    buffer = copy;
}

int WideString::SetCapacity(uint32_t n) {
    Unshare();
    if (!buffer) {
        buffer = NewStringBuffer();
        if (!buffer) return 0;
    }
    // Keeps the byte count (n + 1) * sizeof(wchar_t) within 32 bits.
    if (n >= UINT32_MAX / sizeof(wchar_t) - 1) return 0;
    // The length is measured before the block shrinks, since shrinking may drop the terminator.
    const uint32_t length = GetLength();
    auto* text = static_cast<wchar_t*>(ReallocMem(buffer->text, (n + 1) * uint32_t(sizeof(wchar_t))));
    if (!text) return 0;
    buffer->text = text;
    // With a text of 5 units, a capacity of 8 puts the guard at index 8, while a capacity of 3
    // puts a terminator at 3 and cuts the text.
    buffer->capacity = n;
    // A text that no longer leaves the guard's place free is cut there, so
    // that it stays terminated inside its block.
    text[n] = length >= n ? 0 : kStringGuard;
    return 1;
}

int WideString::Reserve(uint32_t n) {
    // Detaching comes before the capacity test, so a result of 1 always means the caller may write
    // to the buffer directly.
    Unshare();
    if (buffer && buffer->capacity >= n) return 1;
    return SetCapacity(n);
}

int WideString::Grow(uint32_t n) { return SetCapacity(GetCapacity() + n); }

void WideString::FreeExtra() {
    const uint32_t length = GetLength();
    // The capacity now equals the length, so the terminator takes the place of the guard.
    if (SetCapacity(length)) buffer->text[length] = 0;
}

void WideString::EmptyAndFree() {
    // Shortening first makes the length 0, so FreeExtra shrinks the block to a single unit.
    Truncate(0);
    FreeExtra();
}

uint32_t WideString::GetLength() const { return buffer ? UnitCount(buffer->text) : 0; }
int WideString::IsEmpty() const { return (!buffer || buffer->text[0] == 0) ? 1 : 0; }

// The caller keeps index within the block. Writing a zero shortens the text.
void WideString::SetAt(uint32_t index, wchar_t c) {
    Unshare();
    if (buffer) buffer->text[index] = c;
}

void WideString::AssignUnits(const wchar_t* units, uint32_t count) {
    // One unit more than the text keeps the guard's place free behind the terminator. Reserve may
    // move the block, so units must not point into this string; Assign copies such a text first.
    if (!Reserve(count + 1)) return;
    std::memmove(buffer->text, units, count * sizeof(wchar_t));
    buffer->text[count] = 0;
}

void WideString::AppendUnits(const wchar_t* units, uint32_t count) {
    const uint32_t length = GetLength();
    // Appending 3 units to "ab" reserves 6: five for the text, one for the terminator at index 5,
    // and the guard's place lies behind them.
    if (!Reserve(length + count + 1)) return;
    std::memmove(buffer->text + length, units, count * sizeof(wchar_t));
    buffer->text[length + count] = 0;
}

void WideString::Assign(const wchar_t* text) {
    // Null leaves the old text in place; only an empty text clears it.
    if (!text) return;
    // The text may lie in this string's own buffer: copy it first when the
    // buffer could move.
    if (buffer && text >= buffer->text && text <= buffer->text + buffer->capacity) {
        WideString copy(text);
        AssignUnits(copy.ReadText(), copy.GetLength());
        return;
    }
    AssignUnits(text, UnitCount(text));
}

void WideString::AssignChar(wchar_t c) { AssignUnits(&c, 1); }

void WideString::AssignConcat(const wchar_t* a, const wchar_t* b) {
    // Joining in a separate string lets a and b point into this one. When result is destroyed, its
    // buffer belongs to this string alone.
    WideString result(a ? a : L"");
    result.Append(b);
    AssignShared(result);
}

void WideString::Append(const wchar_t* text) {
    if (!text) return;
    if (buffer && text >= buffer->text && text <= buffer->text + buffer->capacity) {
        WideString copy(text);
        AppendUnits(copy.ReadText(), copy.GetLength());
        return;
    }
    AppendUnits(text, UnitCount(text));
}

void WideString::AppendString(const WideString& other) {
    WideString keep(other);  // other may be this string
    Append(keep.ReadText());
}

void WideString::AppendChar(wchar_t c) { AppendUnits(&c, 1); }

int WideString::LoadText(uint32_t textId) {
    wchar_t text[256];
    // A lookup that writes nothing therefore clears the string.
    text[0] = 0;
    const int found = BaseLanguageString(textId, text, 256);
    // Ends the text inside the array whatever the lookup wrote, so at most 255 units are kept.
    text[255] = 0;
    Assign(text);
    return found ? 1 : 0;
}

void WideString::Truncate(uint32_t index) {
    Unshare();
    // A position beyond the block is ignored.
    if (!buffer || index > buffer->capacity) return;
    buffer->text[index] = 0;
    // The guard moves up behind the new terminator, provided that place is still inside the block.
    if (index + 1 <= buffer->capacity) buffer->text[index + 1] = kStringGuard;
}

void WideString::CutRight(uint32_t n) {
    const uint32_t length = GetLength();
    // Cutting more units than there are does nothing, rather than emptying the text.
    if (n <= length) Truncate(length - n);
}

void WideString::Delete(int32_t index, int32_t count) {
    const uint32_t length = GetLength();
    // The range must lie wholly within the text, otherwise nothing is removed.
    if (index < 0 || count <= 0 || uint32_t(index) + uint32_t(count) > length) return;
    Unshare();
    if (!buffer) return;
    // The extra unit carries the terminator. Deleting 2 at index 1 of "abcdef" moves four units
    // and leaves "adef".
    std::memmove(buffer->text + index, buffer->text + index + count, (length - index - count + 1) * sizeof(wchar_t));
}

void WideString::Insert(uint32_t index, const wchar_t* text) {
    if (!text || !*text) return;
    WideString keep(text);  // the text may lie in this string
    const uint32_t n = keep.GetLength();
    const uint32_t length = GetLength();
    if (!Reserve(length + n + 1)) return;
    // A position past the end appends.
    if (index > length) index = length;
    // The tail and its terminator move first to open the gap: "cd" at index 2 of "abef" shifts
    // three units to index 4.
    std::memmove(buffer->text + index + n, buffer->text + index, (length - index + 1) * sizeof(wchar_t));
    std::memcpy(buffer->text + index, keep.ReadText(), n * sizeof(wchar_t));
}

void WideString::ReplaceChar(wchar_t oldChar, wchar_t newChar) {
    // Searching first avoids copying a shared buffer when there is nothing to replace. A zero
    // oldChar is never found.
    if (FindChar(oldChar) < 0) return;
    Unshare();
    if (!buffer) return;
    for (wchar_t* p = buffer->text; *p; ++p)
        if (*p == oldChar) *p = newChar;
}

int WideString::RemoveChar(wchar_t c) {
    const uint32_t length = GetLength();
    if (c == 0 || length == 0) return 0;
    // The cast selects the constructor taking a capacity; a plain 0 could also mean a null text.
    WideString result(uint16_t(0));
    if (!result.SetCapacity(length)) return 0;
    int removed = 0;
    for (const wchar_t* p = ReadText(); *p; ++p) {
        if (*p == c) ++removed;
        else result.AppendChar(*p);
    }
    // This string changes only once the filtered text is complete, and not at all if nothing was
    // removed.
    if (removed) AssignShared(result);
    return removed;
}

void WideString::MakeUpper() {
    // The conversion works in place, so a shared buffer must be detached first.
    Unshare();
    if (buffer) UpperWide(buffer->text);
}

void WideString::MakeLower() {
    Unshare();
    if (buffer) LowerWide(buffer->text);
}

void WideString::TrimLeft() {
    const wchar_t* text = ReadText();
    uint32_t skip = 0;
    while (text[skip] && std::iswspace(text[skip])) ++skip;
    // One Delete for all leading spaces moves the rest of the text only once.
    if (skip) Delete(0, int32_t(skip));
}

void WideString::TrimRight() {
    const wchar_t* text = ReadText();
    uint32_t length = GetLength();
    uint32_t keep = length;
    while (keep && std::iswspace(text[keep - 1])) --keep;
    if (keep != length) Truncate(keep);
}

void WideString::TrimBoth() {
    // Cutting the right end first leaves fewer units for TrimLeft to move.
    TrimRight();
    TrimLeft();
}

// -------------------------------------------------------------- copies

WideString WideString::Left(uint32_t count) const {
    const uint32_t length = GetLength();
    WideString result;
    result.AssignUnits(ReadText(), count < length ? count : length);
    return result;
}

WideString WideString::Right(uint32_t count) const {
    const uint32_t length = GetLength();
    const uint32_t n = count < length ? count : length;
    WideString result;
    // The last 2 units of "abcdef" start at 6 - 2 = 4; a count above the length takes the whole
    // text.
    result.AssignUnits(ReadText() + length - n, n);
    return result;
}

WideString WideString::MidFrom(uint32_t index) const {
    const uint32_t length = GetLength();
    WideString result;
    // An index at or past the end gives an empty string.
    if (index <= length) result.AssignUnits(ReadText() + index, length - index);
    return result;
}

WideString WideString::Mid(uint32_t index, uint32_t count) const {
    const uint32_t length = GetLength();
    WideString result;
    // Comparing with length - index, instead of adding index and count, keeps a huge count from
    // wrapping.
    if (index <= length) result.AssignUnits(ReadText() + index, count < length - index ? count : length - index);
    return result;
}

// Takes the text up to the first separator as token; a separator of zero means any white space.
// With remove set, the token and its separator also leave this string.
void WideString::SplitToken(WideString* token, wchar_t separator, int remove) {
    const wchar_t* text = ReadText();
    int32_t p = -1;
    if (separator) {
        p = FindChar(separator);
    } else {
        for (int32_t i = 0; text[i]; ++i)
            if (std::iswspace(text[i])) {
                p = i;
                break;
            }
    }
    if (p < 0) {
        // Without a separator the whole text is the token.
        token->AssignShared(*this);
        token->Unshare();
        if (remove) Truncate(0);
        return;
    }
    WideString result;
    // A given separator stays at the end of the token, while white space does not: "a;b" split at
    // ';' gives "a;", and "a b" split at zero gives "a".
    result.AssignUnits(text, uint32_t(separator ? p + 1 : p));
    token->AssignShared(result);
    if (remove) Delete(0, p + 1);
}

int32_t WideString::TakeInt(wchar_t separator, int remove) {
    WideString token;
    SplitToken(&token, separator, remove);
    token.TrimBoth();
    // Parsing stops at the separator left in the token, so "12;34" gives 12. A token without a
    // leading number gives 0.
    return int32_t(std::wcstol(token.ReadText(), nullptr, 10));
}

// ------------------------------------------------------------ searching

int32_t WideString::Find(const wchar_t* text) const {
    if (!buffer) return -1;
    // An empty text is found at 0; text must not be null.
    const wchar_t* at = std::wcsstr(buffer->text, text);
    return at ? int32_t(at - buffer->text) : -1;
}

int32_t WideString::FindNoCase(const wchar_t* text) const {
    if (!buffer) return -1;
    const wchar_t* at = FindWideStringNoCase(buffer->text, text);
    return at ? int32_t(at - buffer->text) : -1;
}

int32_t WideString::FindChar(wchar_t c) const { return FindNthChar(c, 1); }
int32_t WideString::ReverseFindChar(wchar_t c) const { return ReverseFindNthChar(c, 1); }

int32_t WideString::FindNthChar(wchar_t c, int n) const {
    if (!buffer) return -1;
    // Occurrences count from 1, and smaller numbers mean the first. The second 'a' of "banana" is
    // at index 3.
    if (n < 1) n = 1;
    for (int32_t i = 0; buffer->text[i]; ++i)
        if (buffer->text[i] == c && --n == 0) return i;
    return -1;
}

int32_t WideString::ReverseFindNthChar(wchar_t c, int n) const {
    if (!buffer) return -1;
    if (n < 1) n = 1;
    // The index is signed so that the loop can end below zero and is skipped for an empty text.
    for (int32_t i = int32_t(GetLength()) - 1; i >= 0; --i)
        if (buffer->text[i] == c && --n == 0) return i;
    return -1;
}

int32_t WideString::FindCharNoCase(wchar_t c) const { return FindNthCharNoCase(c, 1); }

int32_t WideString::FindNthCharNoCase(wchar_t c, int n) const {
    if (!buffer) return -1;
    if (n < 1) n = 1;
    // Both sides are upper-cased one unit at a time, the wanted one just once.
    const wchar_t upper = UpperWide(c);
    for (int32_t i = 0; buffer->text[i]; ++i)
        if (UpperWide(buffer->text[i]) == upper && --n == 0) return i;
    return -1;
}

// ------------------------------------------------------------ comparing

int WideString::Compare(const wchar_t* text) const { return CompareWideStrings(ReadText(), text ? text : L"", 1); }
int WideString::CompareNoCase(const wchar_t* text) const {
    return CompareWideStrings(ReadText(), text ? text : L"", 0);
}

int WideString::Equals(const WideString& other) const {
    // Strings that share a buffer are equal without reading the text; different buffers may still
    // hold equal texts.
    if (buffer == other.buffer) return 1;
    return Equals(other.ReadText());
}
int WideString::Equals(const wchar_t* text) const { return Compare(text) == 0 ? 1 : 0; }
int WideString::EqualsNoCase(const WideString& other) const {
    if (buffer == other.buffer) return 1;
    return EqualsNoCase(other.ReadText());
}
int WideString::EqualsNoCase(const wchar_t* text) const { return CompareNoCase(text) == 0 ? 1 : 0; }

// ------------------------------------------------------------ free forms

WideString& InitWideString(WideString* s, const wchar_t* text) {
    // Null becomes an empty text here, because Assign alone would keep the old one.
    s->Assign(text ? text : L"");
    return *s;
}

wchar_t* GetWritableStringBuffer(WideString* s) {
    static wchar_t sharedEmpty[1];
    // Detaching first keeps writes through the returned pointer from showing in other strings.
    s->Unshare();
    if (!s->GetBufferRecord()) {
        // The fallback is one unit shared by all callers. It is reset on each use, and what is
        // written there does not reach the string.
        sharedEmpty[0] = 0;
        return sharedEmpty;
    }
    return s->GetBufferRecord()->text;
}

wchar_t GetWideStringChar(const WideString* s, uint32_t index) { return s->GetAt(index); }

WideString ConcatWideStrings(const WideString& a, const WideString& b) {
    // The result shares a's buffer until the append detaches it, so a stays unchanged.
    WideString result(a);
    result.AppendString(b);
    return result;
}
WideString ConcatWideStrings(const WideString& a, const wchar_t* b) {
    WideString result(a);
    result.Append(b);
    return result;
}
WideString ConcatWideStrings(const wchar_t* a, const WideString& b) {
    WideString result(a);
    result.AppendString(b);
    return result;
}

namespace {
// Null buffers and null pointers both order as an empty text.
const wchar_t* TextOf(const WideString& s) { return s.GetText() ? s.GetText() : L""; }
const wchar_t* TextOf(const wchar_t* s) { return s ? s : L""; }
template <typename A, typename B>
int Order(const A& a, const B& b) {
    // Uses the same mode as WideString::Compare, so these operators and Equals agree.
    return CompareWideStrings(TextOf(a), TextOf(b), 1);
}
}  // namespace

// The operators below differ only in how they test the sign of Order; its template covers the
// mixed pairs of string and pointer.
int WideStringLess(const WideString& a, const WideString& b) { return Order(a, b) < 0; }
int WideStringLess(const WideString& a, const wchar_t* b) { return Order(a, b) < 0; }
int WideStringLess(const wchar_t* a, const WideString& b) { return Order(a, b) < 0; }
int WideStringGreater(const WideString& a, const WideString& b) { return Order(a, b) > 0; }
int WideStringGreater(const WideString& a, const wchar_t* b) { return Order(a, b) > 0; }
int WideStringGreater(const wchar_t* a, const WideString& b) { return Order(a, b) > 0; }
int WideStringLessOrEqual(const WideString& a, const WideString& b) { return Order(a, b) <= 0; }
int WideStringLessOrEqual(const WideString& a, const wchar_t* b) { return Order(a, b) <= 0; }
int WideStringLessOrEqual(const wchar_t* a, const WideString& b) { return Order(a, b) <= 0; }
int WideStringGreaterOrEqual(const WideString& a, const WideString& b) { return Order(a, b) >= 0; }
int WideStringGreaterOrEqual(const WideString& a, const wchar_t* b) { return Order(a, b) >= 0; }
int WideStringGreaterOrEqual(const wchar_t* a, const WideString& b) { return Order(a, b) >= 0; }
