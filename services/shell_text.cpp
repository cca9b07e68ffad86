#include "services/shell_text.h"

#include <windows.h>

int Utf8ToWideText(const char* source, int n, wchar_t* target, int capacity) {
    if (capacity <= 0) return 0;
    int written = 0;
    if (n > 0) {
        written = MultiByteToWideChar(CP_UTF8, 0, source, n, target, capacity - 1);
        if (written == 0) {
            // Too long for the target: convert all, then cut.
            int needed = MultiByteToWideChar(CP_UTF8, 0, source, n, nullptr, 0);
            if (needed > 0) {
                wchar_t* all = new wchar_t[needed];
                MultiByteToWideChar(CP_UTF8, 0, source, n, all, needed);
                written = needed < capacity - 1 ? needed : capacity - 1;
                for (int i = 0; i < written; ++i) target[i] = all[i];
                delete[] all;
            }
        }
    }
    target[written] = 0;
    return written;
}

int WideToUtf8Text(const wchar_t* source, char* target, int capacity) {
    if (capacity <= 0) return 0;
    int used = 0;
    for (const wchar_t* p = source; *p; ++p) {
        if (*p < 0x80) {  // most names and values: no call to the system
            if (used + 1 > capacity - 1) break;
            target[used++] = char(*p);
            continue;
        }
        int step = 1;
        if (*p >= 0xD800 && *p < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) step = 2;
        char bytes[8];
        int n = WideCharToMultiByte(CP_UTF8, 0, p, step, bytes, sizeof bytes, nullptr, nullptr);
        if (n <= 0 || used + n > capacity - 1) break;
        for (int i = 0; i < n; ++i) target[used + i] = bytes[i];
        used += n;
        p += step - 1;
    }
    target[used] = 0;
    return used;
}

int Utf8LengthOfWide(const wchar_t* source) {
    int n = WideCharToMultiByte(CP_UTF8, 0, source, -1, nullptr, 0, nullptr, nullptr);
    return n > 0 ? n - 1 : 0;
}

int CopyWideText(wchar_t* target, const wchar_t* source, int capacity) {
    if (capacity <= 0) return 0;
    int i = 0;
    if (source)
        for (; i < capacity - 1 && source[i]; ++i) target[i] = source[i];
    target[i] = 0;
    return i;
}

namespace {
template <typename Char>
int ParseDecimal(const Char* text) {
    if (!text) return 0;
    int sign = 1;
    if (*text == '-' || *text == '+') sign = (*text++ == '-') ? -1 : 1;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > 0x7FFFFFFFLL) value = 0x7FFFFFFFLL;
    }
    return int(sign * value);
}
}  // namespace

int ParseDecimalInt(const wchar_t* text) { return ParseDecimal(text); }
int ParseDecimalIntUtf8(const char* text) { return ParseDecimal(text); }
