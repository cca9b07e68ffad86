// Zip packages written in code for tests and benchmarks of the package
// readers.
#pragma once
#include <string>
#include <vector>

struct ZipMember {
    std::string name;
    std::string data;
    int level = 6;  // deflate level, 0 stored
};

// Writes a zip package; false when it could not be written.
bool WriteZipPackage(const std::wstring& path, const std::vector<ZipMember>& members);

// Unpacks a package's entries (those `wanted` names, null-ended; null: all)
// into the folder through the package reader's own safe extraction; 1 when
// the package was opened and walked, 0 when it could not be opened or
// inflated past its budget.
int ExtractZipArchive(const wchar_t* package, const wchar_t* folder, const char* const* wanted);
