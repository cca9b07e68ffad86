/*
 * Implements the owning strings of both widths on blocks from calloc and free. The setters that
 * take text build the new block first, then free the old one and store the new pointer, so their
 * source may lie in the text being replaced. Conversions between the widths go through the
 * filetext functions into a zeroed block. The Init methods overwrite the pointer without freeing
 * it, so they are for holders that own nothing yet.
 */
#include "base/text_holder.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <type_traits>

#include "base/file_text_standins.h"

namespace {

template <typename C>
int32_t Length(const C* s) {
    // A null text counts as empty, which lets the callers below pass a holder's pointer unchecked.
    if (!s) return 0;
    int32_t n = 0;
    while (s[n]) ++n;
    return n;
}

template <typename C>
C* NewZeroed(int32_t n) {
    if (n < 0) return nullptr;
    // The extra unit is the terminator, already zero, so callers copy only the text itself.
    // Widening before the addition keeps the largest n from overflowing.
    return static_cast<C*>(std::calloc(size_t(n) + 1, sizeof(C)));
}

// Copies exactly count units without looking for a terminator; s must have that many to read.
template <typename C>
C* NewCopy(const C* s, int32_t count) {
    C* p = NewZeroed<C>(count);
    if (p && count) std::memcpy(p, s, size_t(count) * sizeof(C));
    return p;
}

template <typename C>
int CompareUnits(const C* a, const C* b) {
    using U = std::make_unsigned_t<C>;
    for (;; ++a, ++b) {
        // Units compare as unsigned, so a char of 0xE9 sorts after 'z' even where char is signed
        // and would make it -23.
        U ua = U(*a), ub = U(*b);
        if (ua != ub) return ua < ub ? -1 : 1;
        // Equal units that are zero mean both texts ended together.
        if (!ua) return 0;
    }
}

template <typename C>
int32_t FindUnits(const C* text, const C* s) {
    int32_t n = Length(text), m = Length(s);
    // An empty or null search text is found at 0, even in an empty text.
    if (m == 0) return 0;
    // The bound keeps each compare inside the text: with n 5 and m 2 the last start tried is 3.
    for (int32_t i = 0; i + m <= n; ++i) {
        if (std::memcmp(text + i, s, size_t(m) * sizeof(C)) == 0) return i;
    }
    return -1;
}

// Either text may be null. The result is a separate block, and two empty texts still give an
// allocated, empty one.
template <typename C>
C* AppendUnits(const C* text, const C* s) {
    int32_t n = Length(text), m = Length(s);
    C* p = NewZeroed<C>(n + m);
    if (!p) return nullptr;
    if (n) std::memcpy(p, text, size_t(n) * sizeof(C));
    if (m) std::memcpy(p + n, s, size_t(m) * sizeof(C));
    return p;
}

// The kept range of KeepRange, or false when the text becomes empty.
bool KeptRange(int32_t length, int32_t first, int32_t& last) {
    // A first position outside the text keeps nothing, while an end outside it means up to the
    // last unit. With length 5, first 2 and last -1, last becomes 4 and three units stay.
    if (length == 0 || first >= length || first < 0) return false;
    if (last < 0 || last >= length) last = length - 1;
    return last >= first;
}

// Read-only terminators that GetText hands out in place of a null pointer.
const wchar_t kEmptyWide[1] = {0};
const char kEmptyAnsi[1] = {0};

}  // namespace

// Wide holder.

void WideTextHolder::InitWithLength(int32_t n) { text = NewZeroed<wchar_t>(n); }
void WideTextHolder::InitCopy(const WideTextHolder& other) {
    text = other.text ? NewCopy(other.text, Length(other.text)) : nullptr;
}
// An empty but non-null s gives an allocated one-unit block here, whereas Assign leaves the
// pointer null; both read as empty.
void WideTextHolder::InitFromText(const wchar_t* s) { text = s ? NewCopy(s, Length(s)) : nullptr; }
void WideTextHolder::InitFromAnsi(const char* s) {
    // AssignAnsi frees the old pointer, so it must be null before the call.
    text = nullptr;
    AssignAnsi(s, -1);
}
void WideTextHolder::InitFromAnsiHolder(const AnsiTextHolder& other) { InitFromAnsi(other.GetText()); }
// The old text is lost. The new block reads as empty until it is filled through GetBuffer.
void WideTextHolder::Allocate(int32_t n) {
    Free();
    text = NewZeroed<wchar_t>(n);
}
void WideTextHolder::Free() {
    std::free(text);
    // Clearing the pointer makes a second Free, or the destructor after it, harmless.
    text = nullptr;
}
// A negative count means up to the terminator. The return value is the count used, not a sign that
// the allocation worked.
int32_t WideTextHolder::Assign(const wchar_t* s, int32_t count) {
    if (count < 0) count = Length(s);
    // A text that starts with a terminator is empty whatever count says; count is still returned.
    if (!s || count == 0 || !s[0]) {
        Free();
        return count;
    }
    wchar_t* copy = NewCopy(s, count);
    Free();
    text = copy;
    return count;
}
int32_t WideTextHolder::AssignHolder(const WideTextHolder& other) { return Assign(other.text, -1); }
int32_t WideTextHolder::AssignAnsi(const char* s, int32_t count) {
    if (count < 0) count = Length(s);
    if (!s || count == 0 || !s[0]) {
        Free();
        return count;
    }
    wchar_t* p = NewZeroed<wchar_t>(count);
    // The target has one unit per source byte, and the units left unwritten stay zero and end the
    // text.
    if (p) filetext::BytesToWide(filetext::CurrentCodePage(), s, count, p, count);
    Free();
    text = p;
    return count;
}
int32_t WideTextHolder::AssignAnsiHolder(const AnsiTextHolder& other) { return AssignAnsi(other.GetText(), -1); }
int32_t WideTextHolder::GetLength() const { return Length(text); }
const wchar_t* WideTextHolder::GetText() const { return text ? text : kEmptyWide; }
int WideTextHolder::Compare(const WideTextHolder& other) const { return CompareUnits(GetText(), other.GetText()); }
void WideTextHolder::Append(const wchar_t* s) {
    wchar_t* p = AppendUnits<wchar_t>(text, s);
    Free();
    text = p;
}
void WideTextHolder::AppendHolder(const WideTextHolder& other) {
    WideTextHolder copy(other);  // appending a holder to itself
    Append(copy.text);
}
int32_t WideTextHolder::Find(const wchar_t* s) const { return FindUnits<wchar_t>(text, s); }
int32_t WideTextHolder::FindHolder(const WideTextHolder& other) const { return Find(other.text); }
void WideTextHolder::KeepRange(int32_t first, int32_t last) {
    // The call may lower last, which the length below relies on. A true result also means the text
    // is not null.
    if (!KeptRange(GetLength(), first, last)) {
        Free();
        return;
    }
    // Both ends are inclusive: 1 to 3 of "hello" keeps "ell".
    wchar_t* p = NewCopy(text + first, last - first + 1);
    Free();
    text = p;
}
int WideTextHolder::NeedsUnicode() const {
    for (const wchar_t* p = GetText(); *p; ++p)
        if (*p > 255) return 1;
    // No unit was above 255; an empty text also ends here.
    return 0;
}

// 8-bit holder.

void AnsiTextHolder::InitWithLength(int32_t n) { text = NewZeroed<char>(n); }
void AnsiTextHolder::InitCopy(const AnsiTextHolder& other) {
    text = other.text ? NewCopy(other.text, Length(other.text)) : nullptr;
}
void AnsiTextHolder::InitFromText(const char* s) { text = s ? NewCopy(s, Length(s)) : nullptr; }
void AnsiTextHolder::InitFromWide(const wchar_t* s) {
    // As in the wide holder, the pointer must be null before the assigning method frees it.
    text = nullptr;
    AssignWide(s, -1);
}
void AnsiTextHolder::InitFromWideHolder(const WideTextHolder& other) { InitFromWide(other.GetText()); }
void AnsiTextHolder::Allocate(int32_t n) {
    Free();
    text = NewZeroed<char>(n);
}
void AnsiTextHolder::Free() {
    std::free(text);
    text = nullptr;
}
int32_t AnsiTextHolder::Assign(const char* s, int32_t count) {
    if (count < 0) count = Length(s);
    if (!s || count == 0 || !s[0]) {
        Free();
        return count;
    }
    char* copy = NewCopy(s, count);
    Free();
    text = copy;
    return count;
}
int32_t AnsiTextHolder::AssignHolder(const AnsiTextHolder& other) { return Assign(other.text, -1); }
// The stored text has at most count bytes, one for each source unit.
int32_t AnsiTextHolder::AssignWide(const wchar_t* s, int32_t count) {
    if (count < 0) count = Length(s);
    if (!s || count == 0 || !s[0]) {
        Free();
        return count;
    }
    char* p = NewZeroed<char>(count);
    if (p) {
        // A conversion that needs more bytes than characters is cut there.
        int n = filetext::WideToBytes(0xFFFF, s, count, p, count);
        if (n <= 0) {
            // The first attempt gave nothing, so the needed size is asked for and the whole text
            // converted into a temporary block.
            int need = filetext::WideToBytes(0xFFFF, s, count, nullptr, 0);
            char* whole = need > 0 ? NewZeroed<char>(need) : nullptr;
            if (whole) {
                filetext::WideToBytes(0xFFFF, s, count, whole, need);
                // Only the first count bytes are kept: with count 3 and need 6, half of the
                // converted text. The zero after them in p remains as terminator.
                std::memcpy(p, whole, size_t(count));
                std::free(whole);
            }
        }
    }
    Free();
    text = p;
    return count;
}
int32_t AnsiTextHolder::AssignWideHolder(const WideTextHolder& other) { return AssignWide(other.GetText(), -1); }
int32_t AnsiTextHolder::GetLength() const { return Length(text); }
const char* AnsiTextHolder::GetText() const { return text ? text : kEmptyAnsi; }
int AnsiTextHolder::Compare(const AnsiTextHolder& other) const { return CompareUnits(GetText(), other.GetText()); }
void AnsiTextHolder::Append(const char* s) {
    // s may point into the current text, since the joined block is complete before Free.
    char* p = AppendUnits<char>(text, s);
    Free();
    text = p;
}
void AnsiTextHolder::AppendHolder(const AnsiTextHolder& other) {
    AnsiTextHolder copy(other);
    Append(copy.text);
}
int32_t AnsiTextHolder::Find(const char* s) const { return FindUnits<char>(text, s); }
int32_t AnsiTextHolder::FindHolder(const AnsiTextHolder& other) const { return Find(other.text); }
void AnsiTextHolder::KeepRange(int32_t first, int32_t last) {
    if (!KeptRange(GetLength(), first, last)) {
        Free();
        return;
    }
    char* p = NewCopy(text + first, last - first + 1);
    Free();
    text = p;
}

WideTextHolder& CopyWideString(WideTextHolder& target, const WideTextHolder& source) {
    // Source and target may be the same holder, because the copy is made before the old text is
    // freed.
    target.AssignHolder(source);
    return target;
}

int WideStringEquals(const WideTextHolder& a, const WideTextHolder& b) { return a.Compare(b) == 0 ? 1 : 0; }
