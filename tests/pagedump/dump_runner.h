// Runs the page-dump tool as a separate program for the tests beside it.
#pragma once
#include <windows.h>

#include <string>

std::string ReadFile(const std::wstring& path);

struct DumpResult {
    DWORD exitCode = 0xFFFFFFFF;
    std::string output;  // stdout and stderr
    bool timedOut = false;
};

// The tool beside the test program.
std::wstring ToolPath();
// Runs the tool with the arguments, its output going to outputFile; a run
// that outlasts the timeout is ended and marked.
DumpResult RunDump(const std::wstring& args, const std::wstring& outputFile, DWORD timeoutMs = 60000);
std::wstring Quote(const std::wstring& s);
