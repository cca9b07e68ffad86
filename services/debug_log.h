// The debug log beside the program ("qllog.txt"), off unless a level is set.
#pragma once

// Formats the wide format with its arguments (at most 999 characters) and
// appends it as one line when `level` is not above the log level. "%s"
// takes a wide text.
void LogPrintf(int level, const wchar_t* format, ...);
void WriteLogLine(const wchar_t* text);

void SetLogLevel(int level);
int GetLogLevel();
// The log file; the next line written starts a new log there.
void SetLogPath(const wchar_t* path);
// The cached settings files with their section and key names; values are
// left out, since they can hold passwords and mail logins.
void LogCachedIniFiles();
void LogDateLine();
void LogCodeEvent(int level, const wchar_t* label, long code, long value1, long value2);
void LogHook(const wchar_t* text);
