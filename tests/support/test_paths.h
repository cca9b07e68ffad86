// Where the tests find their data, as Windows paths (Wine's Z: drive is
// the Unix root).
#pragma once
#include <string>

std::wstring WindowsPathOf(const char* unixPath);
std::wstring TestDataPath(const wchar_t* name);      // tests/data/<name>
std::wstring CorpusPath(const wchar_t* name);        // ../shared/corpus/<name>
bool CorpusAvailable();
std::wstring BuildOutputPath(const wchar_t* name);   // <build folder>/test-output/<name>

// A fresh folder of the test's own in the Windows temporary folder,
// removed with everything in it when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::wstring& Path() const { return path; }
    std::wstring File(const wchar_t* name) const { return path + L"\\" + name; }

private:
    std::wstring path;
};
