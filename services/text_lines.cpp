#include "services/text_lines.h"

#include <windows.h>

#include "base/memory.h"

uint8_t* ReadWholeFile(const wchar_t* path, uint32_t maxBytes, uint32_t* size) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER length;
    uint8_t* data = nullptr;
    if (GetFileSizeEx(file, &length) && length.QuadPart <= maxBytes) {
        uint32_t n = uint32_t(length.QuadPart);
        data = static_cast<uint8_t*>(AllocMem(n + 2, kMemExactSize));
        DWORD got = 0;
        if (data && (!ReadFile(file, data, n, &got, nullptr) || got != n)) {
            FreeMem(data);
            data = nullptr;
        }
        if (data) {
            data[n] = data[n + 1] = 0;
            *size = n;
        }
    }
    CloseHandle(file);
    return data;
}

int ReadTextLines(const wchar_t* path, int maxLength, TextLines* out) {
    *out = {};
    uint32_t size = 0;
    uint8_t* data = ReadWholeFile(path, 16u << 20, &size);
    if (!data) return 0;
    // Decode into one wide block.
    wchar_t* wide = nullptr;
    int32_t chars = 0;
    if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        bool big = data[0] == 0xFE;
        chars = int32_t((size - 2) / 2);
        wide = static_cast<wchar_t*>(AllocMem(uint32_t(chars + 1) * 2, kMemExactSize));
        if (wide)
            for (int32_t i = 0; i < chars; ++i) {
                const uint8_t* p = data + 2 + 2 * i;
                wide[i] = wchar_t(big ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]));
            }
    } else {
        UINT codePage = CP_ACP;
        uint32_t skip = 0;
        if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
            codePage = CP_UTF8;
            skip = 3;
        }
        int n = size > skip ? MultiByteToWideChar(codePage, 0, reinterpret_cast<char*>(data + skip),
                                                  int(size - skip), nullptr, 0)
                            : 0;
        wide = static_cast<wchar_t*>(AllocMem(uint32_t(n + 1) * 2, kMemExactSize));
        if (wide && n > 0)
            chars = MultiByteToWideChar(codePage, 0, reinterpret_cast<char*>(data + skip), int(size - skip), wide, n);
    }
    FreeMem(data);
    if (!wide) return 0;
    wide[chars] = 0;
    // Count the lines (pieces), then split in place: every line end becomes
    // a terminator; over-long lines need room for an extra terminator, so
    // they are copied into a second block.
    if (maxLength < 1) maxLength = 1;
    int32_t count = 0;
    for (int32_t i = 0; i < chars;) {
        int32_t start = i;
        while (i < chars && wide[i] != L'\r' && wide[i] != L'\n') ++i;
        int32_t length = i - start;
        count += length == 0 ? 1 : (length + maxLength - 1) / maxLength;
        if (i < chars && wide[i] == L'\r' && i + 1 < chars && wide[i + 1] == L'\n') ++i;
        if (i < chars) ++i;
    }
    wchar_t* text = static_cast<wchar_t*>(AllocMem(uint32_t(chars + count + 1) * 2, kMemExactSize));
    wchar_t** lines = static_cast<wchar_t**>(AllocMem(uint32_t(count + 1) * sizeof(wchar_t*)));
    if (!text || !lines) {
        FreeMem(wide);
        FreeMem(text);
        FreeMem(lines);
        return 0;
    }
    int32_t used = 0, line = 0;
    for (int32_t i = 0; i < chars;) {
        int32_t start = i;
        while (i < chars && wide[i] != L'\r' && wide[i] != L'\n') ++i;
        int32_t length = i - start;
        do {
            int32_t piece = length < maxLength ? length : maxLength;
            lines[line++] = text + used;
            for (int32_t k = 0; k < piece; ++k) text[used++] = wide[start++];
            text[used++] = 0;
            length -= piece;
        } while (length > 0);
        if (i < chars && wide[i] == L'\r' && i + 1 < chars && wide[i + 1] == L'\n') ++i;
        if (i < chars) ++i;
    }
    FreeMem(wide);
    out->text = text;
    out->lines = lines;
    out->count = line;
    return 1;
}

void FreeTextLines(TextLines* lines) {
    FreeMem(lines->text);
    FreeMem(lines->lines);
    *lines = {};
}
