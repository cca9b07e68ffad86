#include "services/debug_log.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <mutex>

#include "services/settings.h"
#include "services/shell_text.h"

namespace {
int gLogLevel = 0;
wchar_t gLogPath[261];
int gFirstWrite = 1;
time_t gTimeBase = 0;
// Lines come from the main thread and from a document read beside it.
std::recursive_mutex gLogLock;

// Appends in binary mode, so a line ends in exactly CR LF.
FILE* OpenLog() {
    FILE* file = _wfopen(gLogPath, gFirstWrite ? L"wb" : L"ab");
    gFirstWrite = 0;
    return file;
}

void WriteRaw(FILE* file, const wchar_t* text, int length) {
    if (length <= 0) return;
    int n = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return;
    char* bytes = new char[size_t(n)];
    WideCharToMultiByte(CP_ACP, 0, text, length, bytes, n, nullptr, nullptr);
    // At most as many bytes as the text has characters.
    fwrite(bytes, 1, size_t(n < length ? n : length), file);
    delete[] bytes;
}
}  // namespace

void SetLogLevel(int level) { gLogLevel = level; }
int GetLogLevel() { return gLogLevel; }

void SetLogPath(const wchar_t* path) {
    CopyWideText(gLogPath, path, 261);
    gFirstWrite = 1;
}

void WriteLogLine(const wchar_t* text) {
    if (gLogLevel == 0 || !gLogPath[0]) return;
    std::lock_guard<std::recursive_mutex> guard(gLogLock);
    time_t now = time(nullptr);
    if (gFirstWrite) gTimeBase = now;
    char prefix[32];
    snprintf(prefix, sizeof prefix, "[%3ds]: ", int(now - gTimeBase));
    FILE* file = OpenLog();
    if (!file) return;
    fputs(prefix, file);
    WriteRaw(file, text, int(wcslen(text)));
    fputs("\r\n", file);
    fclose(file);
}

void LogPrintf(int level, const wchar_t* format, ...) {
    if (level > gLogLevel || gLogLevel == 0) return;
    va_list args, count;
    va_start(args, format);
    va_copy(count, args);
    // The runtime's own formatter, where "%s" takes a wide text.
    int n = _vscwprintf(format, count);
    va_end(count);
    if (n < 0) {
        va_end(args);
        return;
    }
    wchar_t* text = new wchar_t[size_t(n) + 1];
    _vsnwprintf(text, size_t(n) + 1, format, args);
    va_end(args);
    text[n] = 0;
    if (n > 999) text[999] = 0;  // at most 999 characters
    WriteLogLine(text);
    delete[] text;
}

void LogCachedIniFiles() {
    if (gLogLevel == 0) return;
    WriteLogLine(L"Cached ini files after startup:");
    for (const IniFileNode* node = FirstIniFileNode(); node; node = node->next) {
        if (!node->size || !node->path) continue;
        WriteLogLine(node->path);
        FILE* file = OpenLog();
        if (!file) continue;
        fputs("\r\n", file);
        // Headers and key names only.
        uint32_t i = 0;
        while (i < node->size) {
            uint32_t start = i;
            while (i < node->size && node->data[i] != '\r' && node->data[i] != '\n') ++i;
            uint32_t length = i - start;
            const char* line = node->data + start;
            const char* equals = static_cast<const char*>(memchr(line, '=', length));
            if (length) {
                fwrite(line, 1, equals ? size_t(equals - line + 1) : length, file);
                fputs("\r\n", file);
            }
            while (i < node->size && (node->data[i] == '\r' || node->data[i] == '\n')) ++i;
        }
        fputs("\r\n", file);
        fclose(file);
    }
}

void LogDateLine() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    LogPrintf(0, L"Date %02d.%02d.%d, %02d:%02d", now.wDay, now.wMonth, now.wYear, now.wHour, now.wMinute);
}

void LogCodeEvent(int level, const wchar_t* label, long code, long value1, long value2) {
    wchar_t name[32];
    _snwprintf(name, 32, L"Unknown %lx", code);
    name[31] = 0;
    if (value1 || value2)
        LogPrintf(level, L"%s: <%s> 0x%lx 0x%lx", label, name, value1, value2);
    else
        LogPrintf(level, L"%s: <%s>", label, name);
}

void LogHook(const wchar_t*) {}
