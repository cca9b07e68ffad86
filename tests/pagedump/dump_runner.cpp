/*
 * Starts pagedump.exe from the test program's own folder, waits for it within a time limit and
 * reads its output back. The child writes stdout and stderr straight into one file, so no pipe
 * needs draining during the wait.
 */
#include "tests/pagedump/dump_runner.h"

#include <cstdio>
#include <vector>

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadFile(const std::wstring& path) {
    std::string out;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    fclose(f);
    return out;
}

std::wstring ToolPath() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    // Without a separator npos + 1 wraps to 0, leaving the bare tool name.
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"pagedump.exe";
}

DumpResult RunDump(const std::wstring& args, const std::wstring& outputFile, DWORD timeoutMs) {
    DumpResult result;
    // TRUE makes the handle inheritable; the child could not write to it otherwise.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE out = CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = out;
    si.hStdError = out;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    std::wstring command = L"\"" + ToolPath() + L"\" " + args;
    // CreateProcessW may modify its command line, so it gets a writable, terminated copy.
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(0);
    // Under a heavy load Wine now and then fails a start (error 1359) that
    // succeeds when tried again, as StartProcess of the test support does.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt)
        started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi) != 0;
    // exitCode keeps its initial 0xFFFFFFFF here.
    if (!started) {
        // Said in the output, so that a failing check shows why no exit code came.
        result.output = "the tool did not start: error " + std::to_string(GetLastError());
        CloseHandle(out);
        return result;
    }
    if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_TIMEOUT) {
        result.timedOut = true;
        TerminateProcess(pi.hProcess, 99);
        // Termination is asynchronous; without this wait the exit code could still read
        // STILL_ACTIVE instead of 99.
        WaitForSingleObject(pi.hProcess, 5000);
    }
    GetExitCodeProcess(pi.hProcess, &result.exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    CloseHandle(out);
    result.output = ReadFile(outputFile);
    return result;
}

std::wstring Quote(const std::wstring& s) { return L"\"" + s + L"\""; }


