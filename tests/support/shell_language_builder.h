// Builds language resource files for tests, and points the shell's
// language file reader at a folder of the test's own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class LanguageFileBuilder {
public:
    void AddString(uint16_t id, const std::string& utf8);
    void AddList(uint16_t id, const std::vector<std::string>& lines);
    // A resource of any type with the bytes as given.
    void AddRaw(int type, uint16_t id, const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> Build() const;

private:
    struct Entry {
        int type;
        uint16_t id;
        std::vector<uint8_t> bytes;
    };
    std::vector<Entry> entries;
};

void WriteBytesFile(const std::wstring& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytesFile(const std::wstring& path);

// Makes `folder` the program folder with the base name "qlv" and the
// built-in language table, so that language 1033 reads "<folder>\qlv_us.dwr".
// The destructor forgets the file and restores the record.
class LanguageFolderScope {
public:
    explicit LanguageFolderScope(const std::wstring& folder);
    ~LanguageFolderScope();
    LanguageFolderScope(const LanguageFolderScope&) = delete;
    LanguageFolderScope& operator=(const LanguageFolderScope&) = delete;
};

// The folder of the running test program (with a trailing backslash),
// where the build puts the shipped language file.
std::wstring TestProgramFolder();

// The shipped language file of the build, loaded for the scope.
class ShippedTexts {
public:
    ShippedTexts();
    ~ShippedTexts() = default;
    ShippedTexts(const ShippedTexts&) = delete;
    ShippedTexts& operator=(const ShippedTexts&) = delete;
    bool Loaded() const { return loaded; }

private:
    LanguageFolderScope scope;
    bool loaded;
};
