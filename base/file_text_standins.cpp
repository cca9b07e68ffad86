#include "base/file_text_standins.h"

#include <windows.h>

#include "base/code_pages.h"
#include "base/string_functions.h"
#include "base/time_values.h"

namespace filetext {

uint32_t CurrentCodePage() { return uint32_t(::CurrentCodePage > 0 ? ::CurrentCodePage : 1252); }

wchar_t UpperChar(wchar_t c) { return UpperWide(c); }

int CompareNoCase(const wchar_t* a, const wchar_t* b) { return CompareWideStrings(a ? a : L"", b ? b : L"", 0); }

int CompareNoCaseN(const wchar_t* a, const wchar_t* b, int n) {
    if (n < 0) return CompareNoCase(a, b);
    return CompareWideStringsN(a ? a : L"", b ? b : L"", uint32_t(n), 0);
}

int BytesToWide(uint32_t codePage, const char* source, int sourceLength, wchar_t* target, int targetSize) {
    return MultiByteToWide(codePage, source, sourceLength, target, targetSize);
}

int WideToBytes(uint32_t codePage, const wchar_t* source, int sourceLength, char* target, int targetSize) {
    return WideToMultiByte(codePage, source, sourceLength, target, targetSize);
}

uint16_t DecodeUtf8(const uint8_t* bytes, int available, int* used) {
    // The bytes of a buffer's window need not end in a 0 byte: a sequence
    // that runs past them is not decoded.
    uint8_t lead = bytes[0];
    int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : lead < 0xFC ? 5 : 6;
    if (length > available) {
        if (used) *used = 0;
        return 0xFFFF;
    }
    int n = 0;
    wchar_t c = DecodeUtf8Char(bytes, &n);
    if (used) *used = n > 0 ? n : 1;
    return uint16_t(c);
}

int EncodeUtf8(uint16_t code, uint8_t* target) { return EncodeUtf8Char(wchar_t(code), target); }
int OemToAnsi(int code) { return code < 0 ? code : int(OemToAnsiChar(uint32_t(code))); }
int AnsiToOem(int code) { return code < 0 ? code : int(AnsiToOemChar(uint32_t(code))); }
int32_t CalendarToTimeValue(const SYSTEMTIME& date) { return DateToTimeValue(&date); }

}  // namespace filetext
