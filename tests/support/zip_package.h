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
