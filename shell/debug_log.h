// The debug log beside the program ("qllog.txt"), off unless a level is set.
#pragma once

// Formats the wide format with its arguments (at most 999 characters) and
// appends it as one line when `level` is not above the log level.
void LogPrintf(int level, const wchar_t* format, ...);
void WriteLogLine(const wchar_t* text);
