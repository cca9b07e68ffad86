// The root of the classes with virtual tables (a serial id for every
// object) and the copy-on-write UTF-16 string class: copies share one
// reference-counted buffer until one of them changes.
#pragma once
#include <cstdint>

// Serial ids run from 8192 on and never fall below it, also after the
// counter wraps.
uint32_t NextObjectId();

class RootObject {
public:
    RootObject() : serialId(NextObjectId()), userValue(0) {}
    virtual ~RootObject() = default;
    // For derived constructors that give the object its user value.
    void InitWithValue(uint32_t value) {
        serialId = NextObjectId();
        userValue = value;
    }
    uint32_t GetSerialId() const { return serialId; }
    uint32_t GetUserValue() const { return userValue; }

protected:
    uint32_t serialId;
    uint32_t userValue;
};

// The shared buffer: its text block holds capacity + 1 units, the unit at
// index capacity being the guard 0x00AA while the text leaves it free.
struct StringBuffer {
    int32_t refCount;
    uint32_t capacity;
    wchar_t* text;
};

constexpr wchar_t kStringGuard = 0x00AA;

StringBuffer* NewStringBuffer();
void AddStringBufferRef(StringBuffer* buffer);
void ReleaseStringBuffer(StringBuffer* buffer);
StringBuffer* CopyStringBuffer(const StringBuffer* buffer);

class WideString : public RootObject {
public:
    WideString();
    WideString(const wchar_t* text);
    WideString(const WideString& other);
    explicit WideString(uint16_t capacity);
    ~WideString() override;
    WideString& operator=(const WideString& other) {
        AssignShared(other);
        return *this;
    }

    // Buffer management. Failures leave the text as it was.
    void AttachNewBuffer();
    void ReleaseBuffer();
    void AssignShared(const WideString& other);
    void Unshare();
    int SetCapacity(uint32_t n);
    int Reserve(uint32_t n);
    int Grow(uint32_t n);
    void FreeExtra();
    void EmptyAndFree();

    // Access; a string without a buffer reads as empty.
    StringBuffer* GetBufferRecord() const { return buffer; }
    const wchar_t* GetText() const { return buffer ? buffer->text : nullptr; }
    uint32_t GetLength() const;
    uint32_t GetCapacity() const { return buffer ? buffer->capacity : 0; }
    int IsEmpty() const;
    wchar_t GetAt(uint32_t index) const { return buffer ? buffer->text[index] : 0; }
    void SetAt(uint32_t index, wchar_t c);

    // Changing the text.
    void Assign(const wchar_t* text);
    void AssignChar(wchar_t c);
    void AssignConcat(const wchar_t* a, const wchar_t* b);
    void Append(const wchar_t* text);
    void AppendString(const WideString& other);
    void AppendChar(wchar_t c);
    int LoadText(uint32_t textId);
    void Truncate(uint32_t index);
    void CutRight(uint32_t n);
    void Delete(int32_t index, int32_t count);
    void Insert(uint32_t index, const wchar_t* text);
    void ReplaceChar(wchar_t oldChar, wchar_t newChar);
    int RemoveChar(wchar_t c);
    void MakeUpper();
    void MakeLower();
    void TrimLeft();
    void TrimRight();
    void TrimBoth();

    // Copies out.
    WideString Left(uint32_t count) const;
    WideString Right(uint32_t count) const;
    WideString MidFrom(uint32_t index) const;
    WideString Mid(uint32_t index, uint32_t count) const;
    // The token before the separator (with it) or before the first white
    // space (separator 0); with remove, the token and separator leave the
    // text.
    void SplitToken(WideString* token, wchar_t separator, int remove);
    int32_t TakeInt(wchar_t separator, int remove);

    // Searching: unit indices, -1 when absent.
    int32_t Find(const wchar_t* text) const;
    int32_t FindNoCase(const wchar_t* text) const;
    int32_t FindChar(wchar_t c) const;
    int32_t ReverseFindChar(wchar_t c) const;
    int32_t FindNthChar(wchar_t c, int n) const;
    int32_t ReverseFindNthChar(wchar_t c, int n) const;
    int32_t FindCharNoCase(wchar_t c) const;
    int32_t FindNthCharNoCase(wchar_t c, int n) const;

    // Comparing, in code-unit order.
    int Compare(const wchar_t* text) const;
    int Compare(const WideString& other) const { return Compare(other.ReadText()); }
    int CompareNoCase(const wchar_t* text) const;
    int CompareNoCase(const WideString& other) const { return CompareNoCase(other.ReadText()); }
    int Equals(const WideString& other) const;
    int Equals(const wchar_t* text) const;
    int EqualsNoCase(const WideString& other) const;
    int EqualsNoCase(const wchar_t* text) const;
    int NotEquals(const WideString& other) const { return !Equals(other); }
    int NotEquals(const wchar_t* text) const { return !Equals(text); }

private:
    const wchar_t* ReadText() const { return buffer ? buffer->text : L""; }
    void AssignUnits(const wchar_t* units, uint32_t count);
    void AppendUnits(const wchar_t* units, uint32_t count);

    StringBuffer* buffer;
};

// Free forms used by other code. InitWideString copies the text (null:
// empty) and returns the string, so that calls chain.
WideString& InitWideString(WideString* s, const wchar_t* text);
wchar_t* GetWritableStringBuffer(WideString* s);
wchar_t GetWideStringChar(const WideString* s, uint32_t index);

WideString ConcatWideStrings(const WideString& a, const WideString& b);
WideString ConcatWideStrings(const WideString& a, const wchar_t* b);
WideString ConcatWideStrings(const wchar_t* a, const WideString& b);

int WideStringLess(const WideString& a, const WideString& b);
int WideStringLess(const WideString& a, const wchar_t* b);
int WideStringLess(const wchar_t* a, const WideString& b);
int WideStringGreater(const WideString& a, const WideString& b);
int WideStringGreater(const WideString& a, const wchar_t* b);
int WideStringGreater(const wchar_t* a, const WideString& b);
int WideStringLessOrEqual(const WideString& a, const WideString& b);
int WideStringLessOrEqual(const WideString& a, const wchar_t* b);
int WideStringLessOrEqual(const wchar_t* a, const WideString& b);
int WideStringGreaterOrEqual(const WideString& a, const WideString& b);
int WideStringGreaterOrEqual(const WideString& a, const wchar_t* b);
int WideStringGreaterOrEqual(const wchar_t* a, const WideString& b);
