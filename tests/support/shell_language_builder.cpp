/*
 * Collects resources as typed byte blocks and lays them out in Build as one language file: header,
 * directory, indexes, data. Numbers are written low byte first. LanguageFolderScope changes the
 * shared application record so that the shell's reader looks into a chosen folder, and
 * ShippedTexts holds such a scope while its texts are in use. Scopes must not overlap, since the
 * destructor empties the record's fields instead of bringing back earlier values.
 */
#include "tests/support/shell_language_builder.h"

#include <windows.h>

#include <cstdio>

#include "services/application_record.h"
#include "services/language_file.h"
#include "services/language_table.h"
#include "services/shell_text.h"

namespace {
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
}  // namespace

void LanguageFileBuilder::AddString(uint16_t id, const std::string& utf8) {
    std::vector<uint8_t> bytes;
    PutU16(bytes, uint32_t(utf8.size()));
    bytes.insert(bytes.end(), utf8.begin(), utf8.end());
    entries.push_back({8, id, bytes});
}

void LanguageFileBuilder::AddList(uint16_t id, const std::vector<std::string>& lines) {
    std::vector<uint8_t> data;
    std::vector<uint32_t> offsets;
    for (const std::string& line : lines) {
        offsets.push_back(uint32_t(data.size()));
        data.insert(data.end(), line.begin(), line.end());
        // A line takes twice its length plus one, filled up with zeros: "ab" fills 6 bytes, so the
        // line after it starts at offset 6.
        data.resize(offsets.back() + 2 * (line.size() + 1), 0);
    }
    std::vector<uint8_t> bytes;
    PutU16(bytes, 3);
    PutU16(bytes, 0);
    // For the lines "ab" and "c" the data is 6 + 4 = 10 bytes and the offsets take 8, so the size
    // is 4 + 10 + 8 = 22. The 4 covers the two 16-bit numbers that follow.
    PutU32(bytes, uint32_t(4 + data.size() + 4 * offsets.size()));
    PutU16(bytes, uint32_t(lines.size()));
    PutU16(bytes, uint32_t(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    for (uint32_t offset : offsets) PutU32(bytes, offset);
    entries.push_back({3, id, bytes});
}

void LanguageFileBuilder::AddRaw(int type, uint16_t id, const std::vector<uint8_t>& bytes) {
    entries.push_back({type, id, bytes});
}

std::vector<uint8_t> LanguageFileBuilder::Build() const {
    std::vector<uint8_t> out(92, 0);
    out[82] = 'j';
    out[83] = 'k';
    out[84] = 'l';
    out[85] = 'm';
    out[88] = 92;
    // The directory has 11 slots of 8 bytes, so the indexes start at 92 + 88 = 180. Two entries of
    // 6 index bytes each put the data at 192.
    uint32_t indexStart = 92 + 88;
    uint32_t dataStart = indexStart + uint32_t(6 * entries.size());
    std::vector<uint8_t> directory, indexes, data;
    // Within a type the entries keep the order in which they were added. Types must lie between 0
    // and 10, because dataStart counts every entry while this loop writes only those types.
    for (int type = 0; type < 11; ++type) {
        uint32_t count = 0, at = indexStart + uint32_t(indexes.size());
        for (const Entry& e : entries) {
            if (e.type != type) continue;
            PutU16(indexes, e.id);
            PutU32(indexes, dataStart + uint32_t(data.size()));
            data.insert(data.end(), e.bytes.begin(), e.bytes.end());
            ++count;
        }
        PutU16(directory, 0);
        PutU16(directory, count);
        PutU32(directory, count ? at : 0);
    }
    out.insert(out.end(), directory.begin(), directory.end());
    out.insert(out.end(), indexes.begin(), indexes.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

void WriteBytesFile(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) return;
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

std::vector<uint8_t> ReadBytesFile(const std::wstring& path) {
    std::vector<uint8_t> bytes;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return bytes;
    uint8_t chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(file);
    return bytes;
}

LanguageFolderScope::LanguageFolderScope(const std::wstring& folder) {
    FreeLanguageResources();
    ApplicationRecord& app = App();
    std::wstring withSlash = folder;
    if (withSlash.empty() || withSlash.back() != L'\\') withSlash += L'\\';
    CopyWideText(app.programFolder, withSlash.c_str(), 261);
    CopyWideText(app.installFolder, withSlash.c_str(), 261);
    CopyWideText(app.programBaseName, L"qlv", 261);
    app.interfaceLanguage = 1033;
    // The name is meant to match no file, which leaves the built-in language table in use.
    ReadLanguageTableFrom((withSlash + L"no-such-language-table.cfn").c_str());
}

LanguageFolderScope::~LanguageFolderScope() {
    FreeLanguageResources();
    FreeLanguageTable();
    ApplicationRecord& app = App();
    app.programFolder[0] = app.installFolder[0] = app.programBaseName[0] = 0;
    app.interfaceLanguage = 0;
}

std::wstring TestProgramFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

// The member scope is declared before loaded, so the record already points at the folder when the
// load runs. Swapping the declarations would load first.
ShippedTexts::ShippedTexts()
    : scope(TestProgramFolder()), loaded(LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId) == 1) {}
