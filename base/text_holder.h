// One-pointer records that own a UTF-16 or 8-bit string, a null pointer
// meaning the empty string. Embedded by value in records of other
// subsystems, so each is exactly one pointer; assignment copies. Strings
// come from the general-purpose heap.
#pragma once
#include <cstdint>

class AnsiTextHolder;

class WideTextHolder {
public:
    WideTextHolder() : text(nullptr) {}
    ~WideTextHolder() { Free(); }
    WideTextHolder(const WideTextHolder& other) : text(nullptr) { InitCopy(other); }
    WideTextHolder& operator=(const WideTextHolder& other) {
        if (this != &other) AssignHolder(other);
        return *this;
    }

    void Init() { text = nullptr; }
    void InitWithLength(int32_t n);
    void InitCopy(const WideTextHolder& other);
    void InitFromText(const wchar_t* s);
    void InitFromAnsi(const char* s);
    void InitFromAnsiHolder(const AnsiTextHolder& other);
    void Allocate(int32_t n);
    void Free();
    int32_t Assign(const wchar_t* s, int32_t count = -1);
    int32_t AssignHolder(const WideTextHolder& other);
    int32_t AssignAnsi(const char* s, int32_t count = -1);
    int32_t AssignAnsiHolder(const AnsiTextHolder& other);
    int32_t GetLength() const;
    const wchar_t* GetText() const;
    wchar_t* GetBuffer() { return text; }  // null when empty
    int Compare(const WideTextHolder& other) const;
    void Append(const wchar_t* s);
    void AppendHolder(const WideTextHolder& other);
    int32_t Find(const wchar_t* s) const;
    int32_t FindHolder(const WideTextHolder& other) const;
    void KeepRange(int32_t first, int32_t last);
    int NeedsUnicode() const;

private:
    wchar_t* text;
};

class AnsiTextHolder {
public:
    AnsiTextHolder() : text(nullptr) {}
    ~AnsiTextHolder() { Free(); }
    AnsiTextHolder(const AnsiTextHolder& other) : text(nullptr) { InitCopy(other); }
    AnsiTextHolder& operator=(const AnsiTextHolder& other) {
        if (this != &other) AssignHolder(other);
        return *this;
    }

    void InitWithLength(int32_t n);
    void InitCopy(const AnsiTextHolder& other);
    void InitFromText(const char* s);
    void InitFromWide(const wchar_t* s);
    void InitFromWideHolder(const WideTextHolder& other);
    void Allocate(int32_t n);
    void Free();
    int32_t Assign(const char* s, int32_t count = -1);
    int32_t AssignHolder(const AnsiTextHolder& other);
    int32_t AssignWide(const wchar_t* s, int32_t count = -1);
    int32_t AssignWideHolder(const WideTextHolder& other);
    int32_t GetLength() const;
    const char* GetText() const;
    char* GetBuffer() { return text; }
    int Compare(const AnsiTextHolder& other) const;
    void Append(const char* s);
    void AppendHolder(const AnsiTextHolder& other);
    int32_t Find(const char* s) const;
    int32_t FindHolder(const AnsiTextHolder& other) const;
    void KeepRange(int32_t first, int32_t last);

private:
    char* text;
};

static_assert(sizeof(WideTextHolder) == sizeof(void*));
static_assert(sizeof(AnsiTextHolder) == sizeof(void*));

WideTextHolder& CopyWideString(WideTextHolder& target, const WideTextHolder& source);

// 1 when the two texts are equal by an ordinal compare; a null holder
// counts as an empty text.
int WideStringEquals(const WideTextHolder& a, const WideTextHolder& b);
