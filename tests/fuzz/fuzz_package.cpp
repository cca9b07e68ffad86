#include "tests/fuzz/fuzz_package.h"

#include <windows.h>

#include <map>

#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "htmlodf/odf_zip.h"
#include "tests/fuzz/fuzz_mutator.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/zip_package.h"

namespace {

// The members a text package's reader looks at; pictures and the rest
// are left out of the damaged copies.
const char* const kPackageMembers[] = {"mimetype", "content.xml", "styles.xml", "meta.xml", "settings.xml",
                                       "META-INF/manifest.xml", nullptr};

std::wstring ScratchFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"qlv_fuzz_package_" + std::to_wstring(GetCurrentProcessId());
}

// The members of the seed package, read once a process.
const std::vector<ZipMember>& PackageMembers(const std::wstring& seedPath) {
    static std::map<std::wstring, std::vector<ZipMember>> cache;
    auto found = cache.find(seedPath);
    if (found != cache.end()) return found->second;
    std::vector<ZipMember>& members = cache[seedPath];
    const std::wstring folder = ScratchFolder();
    CreateDirectoryW(folder.c_str(), nullptr);
    if (ExtractZipArchive(seedPath.c_str(), folder.c_str(), kPackageMembers)) {
        for (const char* const* name = kPackageMembers; *name; ++name) {
            std::wstring path = folder + L"\\";
            for (const char* c = *name; *c; ++c) path += *c == '/' ? L'\\' : wchar_t(*c);
            const std::vector<uint8_t> bytes = ReadWholeFile(path);
            DeleteFileW(path.c_str());
            if (bytes.empty() && std::string(*name) != "mimetype") continue;
            members.push_back({*name, std::string(bytes.begin(), bytes.end()), std::string(*name) == "mimetype" ? 0 : 6});
        }
    }
    RemoveDirectoryW((folder + L"\\META-INF").c_str());
    RemoveDirectoryW(folder.c_str());
    return members;
}

std::vector<uint8_t> MutatePackage(const std::wstring& seedPath, uint64_t caseSeed, std::string* what) {
    std::vector<ZipMember> members = PackageMembers(seedPath);
    if (members.empty()) return MutateBytes(ReadWholeFile(seedPath), caseSeed, what);
    FuzzRandom r(caseSeed);
    bool damaged = false;
    for (ZipMember& m : members) {
        // The content always (or when it is missing, whatever is there),
        // the styles one time in two, the rest one time in three.
        const bool content = m.name == "content.xml";
        if (m.name == "mimetype" || !(content ? true : m.name == "styles.xml" ? r.Below(2) == 0 : r.Below(3) == 0))
            continue;
        std::string note;
        const std::vector<uint8_t> bytes(m.data.begin(), m.data.end());
        const std::vector<uint8_t> out = MutateXmlMember(bytes, r.Next(), &note);
        m.data.assign(out.begin(), out.end());
        if (what) *what += m.name + ": " + note;
        damaged = true;
    }
    if (!damaged && what) *what += "members unchanged ";
    const std::wstring packed = ScratchFolder() + L".zip";
    if (!WriteZipPackage(packed, members)) return MutateBytes(ReadWholeFile(seedPath), caseSeed, what);
    std::vector<uint8_t> bytes = ReadWholeFile(packed);
    DeleteFileW(packed.c_str());
    // Damage to the package itself, one time in four.
    if (r.Below(4) == 0) bytes = DamageZip(bytes, r.Next(), what);
    return bytes;
}

bool IsPackageReader(const std::string& reader) { return reader == "odf"; }

// A Word file whose "Data" stream (the pictures and their headers) alone is
// damaged, written again by our own compound writer: the damages of the
// whole file seldom reach the pictures, and most break the file before
// them. Files without that stream get the byte damages of the whole.
std::vector<uint8_t> MutateWordData(const std::wstring& seedPath, uint64_t caseSeed, std::string* what) {
    std::vector<CompoundTreeItem> items;
    const std::vector<uint8_t> whole = ReadWholeFile(seedPath);
    bool hasData = false;
    if (ReadOwnTree(seedPath, &items) == 0)
        for (const CompoundTreeItem& item : items) hasData |= item.type == kEntryStream && item.path == L"/Data";
    if (!hasData) return MutateBytes(whole, caseSeed, what);
    const std::wstring packed = ScratchFolder() + L".doc";
    CompoundFile* file = new CompoundFile;
    bool ok = file->Create(packed.c_str()) == 0;
    for (const CompoundTreeItem& item : items) {
        if (!ok || item.type != kEntryStream) continue;
        const size_t cut = item.path.find_last_of(L'/');
        CompoundStream* s = nullptr;
        if (file->CreateStream(item.path.substr(0, cut + 1).c_str(), item.path.substr(cut + 1).c_str(), &s) != 0) {
            ok = false;
            continue;
        }
        const std::vector<uint8_t> bytes = item.path == L"/Data" ? MutateBytes(item.bytes, caseSeed, what) : item.bytes;
        s->Write(bytes.data(), uint32_t(bytes.size()));
        CompoundStream::Release(s);
    }
    ok = ok && file->Flush();
    CompoundFile::Release(file);
    std::vector<uint8_t> out = ok ? ReadWholeFile(packed) : std::vector<uint8_t>();
    DeleteFileW(packed.c_str());
    if (out.empty()) return MutateBytes(whole, caseSeed, what);
    if (what) *what = "Data: " + *what;
    return out;
}

}  // namespace

std::vector<uint8_t> MutateCase(const std::string& reader, const std::wstring& seedPath, uint64_t caseSeed,
                                std::string* what) {
    if (what) what->clear();
    if (IsPackageReader(reader)) return MutatePackage(seedPath, caseSeed, what);
    if (reader == "text") return MutateText(ReadWholeFile(seedPath), caseSeed, what);
    if (reader == "worddata") return MutateWordData(seedPath, caseSeed, what);
    return MutateBytes(ReadWholeFile(seedPath), caseSeed, what);
}
