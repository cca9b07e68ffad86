#include "base/file_text_standins.h"

#include <windows.h>

namespace filetext {

uint32_t CurrentCodePage() { return 1252; }

wchar_t UpperChar(wchar_t c) {
    return wchar_t(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t(c)))));
}

int CompareNoCase(const wchar_t* a, const wchar_t* b) { return CompareNoCaseN(a, b, -1); }

int CompareNoCaseN(const wchar_t* a, const wchar_t* b, int n) {
    if (!a) a = L"";
    if (!b) b = L"";
    for (int i = 0; n < 0 || i < n; ++i) {
        wchar_t ca = UpperChar(a[i]);
        wchar_t cb = UpperChar(b[i]);
        if (ca != cb) return int(ca) - int(cb);
        if (!ca) break;
    }
    return 0;
}

int BytesToWide(uint32_t codePage, const char* source, int sourceLength, wchar_t* target, int targetSize) {
    if (target && targetSize > 0) target[0] = 0;
    if (!source || sourceLength == 0) return 0;
    return MultiByteToWideChar(codePage, 0, source, sourceLength, target, targetSize);
}

namespace {
// Picks the 8-bit code page whose script most of the text's letters use.
uint32_t GuessCodePage(const wchar_t* text, int length) {
    int cyrillic = 0, greek = 0, other = 0;
    for (int i = 0; length < 0 ? text[i] != 0 : i < length; ++i) {
        wchar_t c = text[i];
        if (c >= 0x400 && c < 0x530) ++cyrillic;
        else if (c >= 0x370 && c < 0x400) ++greek;
        else if (c >= 0x41) ++other;
    }
    if (cyrillic > other && cyrillic >= greek) return 1251;
    if (greek > other) return 1253;
    return 1252;
}
}  // namespace

int WideToBytes(uint32_t codePage, const wchar_t* source, int sourceLength, char* target, int targetSize) {
    if (target && targetSize > 0) target[0] = 0;
    if (!source || sourceLength == 0) return 0;
    if (codePage == 0xFFFF) codePage = GuessCodePage(source, sourceLength);
    return WideCharToMultiByte(codePage, 0, source, sourceLength, target, targetSize, nullptr, nullptr);
}

uint16_t DecodeUtf8(const uint8_t* bytes, int available, int* used) {
    int length;
    uint32_t value;
    uint8_t lead = bytes[0];
    if (lead < 0x80) { length = 1; value = lead; }
    else if (lead < 0xE0) { length = 2; value = lead & 0x1F; }
    else if (lead < 0xF0) { length = 3; value = lead & 0x0F; }
    else if (lead < 0xF8) { length = 4; value = lead & 0x07; }
    else if (lead < 0xFC) { length = 5; value = lead & 0x03; }
    else { length = 6; value = lead & 0x01; }
    if (length > available) {
        if (used) *used = 0;
        return 0xFFFF;
    }
    for (int i = 1; i < length; ++i) value = (value << 6) + uint32_t(bytes[i] - 0x80);
    if (used) *used = length;
    return uint16_t(value);
}

int EncodeUtf8(uint16_t code, uint8_t* target) {
    int n;
    if (code < 0x80) {
        target[0] = uint8_t(code);
        n = 1;
    } else if (code < 0x800) {
        target[0] = uint8_t(0xC0 | (code >> 6));
        target[1] = uint8_t(0x80 | (code & 0x3F));
        n = 2;
    } else {
        target[0] = uint8_t(0xE0 | (code >> 12));
        target[1] = uint8_t(0x80 | ((code >> 6) & 0x3F));
        target[2] = uint8_t(0x80 | (code & 0x3F));
        n = 3;
    }
    target[n] = 0;
    return n;
}

namespace {
// Maps one byte between two 8-bit code pages through UTF-16; characters the
// target cannot hold become what the system substitutes for them.
int MapByte(int code, UINT from, UINT to) {
    if (code < 0 || code > 255) return code;
    if (code < 0x80) return code;
    char in = char(code);
    wchar_t wide = 0;
    if (MultiByteToWideChar(from, 0, &in, 1, &wide, 1) != 1) return code;
    char out = 0;
    if (WideCharToMultiByte(to, 0, &wide, 1, &out, 1, nullptr, nullptr) != 1) return code;
    return uint8_t(out);
}
}  // namespace

int OemToAnsi(int code) { return MapByte(code, 850, 1252); }
int AnsiToOem(int code) { return MapByte(code, 1252, 850); }

int32_t CalendarToTimeValue(const SYSTEMTIME& date) {
    // Days from the civil date (proleptic Gregorian).
    int y = date.wYear;
    int m = date.wMonth;
    y -= m <= 2;
    int era = (y >= 0 ? y : y - 399) / 400;
    int yoe = y - era * 400;
    int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + date.wDay - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    int64_t days = int64_t(era) * 146097 + doe - 719468;
    return int32_t(days * 86400 + date.wHour * 3600 + date.wMinute * 60 + date.wSecond);
}

}  // namespace filetext
