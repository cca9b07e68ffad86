#include "tests/fuzz/fuzz_package.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>

#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "htmlodf/odf_zip.h"
#include "wordformat/word_fib_reader.h"
#include "tests/fuzz/fuzz_mutator.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/test_paths.h"
#include "tests/support/zip_package.h"

namespace {

// The members a text package's reader looks at; pictures and the rest
// are left out of the damaged copies.
const char* const kPackageMembers[] = {"mimetype", "content.xml", "styles.xml", "meta.xml", "settings.xml",
                                       "META-INF/manifest.xml", nullptr};

std::wstring ScratchName() {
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
    const std::wstring folder = ScratchName();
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
    const std::wstring packed = ScratchName() + L".zip";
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
    const std::wstring packed = ScratchName() + L".doc";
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

// The files under a folder, by their names relative to it ("a/b.xml").
void ListFiles(const std::wstring& folder, const std::string& prefix, std::vector<std::string>* names) {
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..") continue;
        std::string narrow;
        for (wchar_t c : name) narrow += c < 128 ? char(c) : '_';
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ListFiles(folder + L"\\" + name, prefix + narrow + "/", names);
        else names->push_back(prefix + narrow);
    } while (FindNextFileW(find, &fd));
    FindClose(find);
}

// Every member of the seed package (pictures, thumbnails, embedded
// objects' own members too), the mimetype first; read once a process.
const std::vector<ZipMember>& AllPackageMembers(const std::wstring& seedPath) {
    static std::map<std::wstring, std::vector<ZipMember>> cache;
    auto found = cache.find(seedPath);
    if (found != cache.end()) return found->second;
    std::vector<ZipMember>& members = cache[seedPath];
    const ScratchFolder scratch;
    const std::wstring& folder = scratch.Path();
    if (ExtractZipArchive(seedPath.c_str(), folder.c_str(), nullptr)) {
        std::vector<std::string> names;
        ListFiles(folder, "", &names);
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return (a == "mimetype") != (b == "mimetype") ? a == "mimetype" : a < b;
        });
        for (const std::string& name : names) {
            std::wstring path = folder + L"\\";
            for (char c : name) path += c == '/' ? L'\\' : wchar_t(c);
            const std::vector<uint8_t> bytes = ReadWholeFile(path);
            members.push_back({name, std::string(bytes.begin(), bytes.end()), name == "mimetype" ? 0 : 6});
        }
    }
    return members;
}

bool IsXmlMember(const ZipMember& m) {
    const size_t n = m.name.size();
    return (n > 4 && (m.name.compare(n - 4, 4, ".xml") == 0 || m.name.compare(n - 4, 4, ".rdf") == 0)) ||
           m.data.compare(0, 5, "<?xml") == 0;
}

// A text package whose content stays sound while its other members are
// damaged (styles, settings, the manifest, pictures, thumbnails, embedded
// objects), one now and then left out, and one time in three the zip
// headers of those members.
std::vector<uint8_t> MutatePackageMembers(const std::wstring& seedPath, uint64_t caseSeed, std::string* what) {
    std::vector<ZipMember> members = AllPackageMembers(seedPath);
    std::vector<size_t> others;
    for (size_t k = 0; k < members.size(); ++k)
        if (members[k].name != "mimetype" && members[k].name != "content.xml") others.push_back(k);
    if (others.empty()) return MutateBytes(ReadWholeFile(seedPath), caseSeed, what);
    FuzzRandom r(caseSeed);
    const uint32_t n = 1 + r.Below(3);
    std::vector<size_t> dropped;
    for (uint32_t k = 0; k < n; ++k) {
        const size_t at = others[r.Below(uint32_t(others.size()))];
        ZipMember& m = members[at];
        std::string note;
        if (r.Below(8) == 0) {
            dropped.push_back(at);
            note = "left out ";
        } else {
            const std::vector<uint8_t> bytes(m.data.begin(), m.data.end());
            const std::vector<uint8_t> out =
                IsXmlMember(m) ? MutateXmlMember(bytes, r.Next(), &note) : MutateBytes(bytes, r.Next(), &note);
            m.data.assign(out.begin(), out.end());
        }
        if (what) *what += m.name + ": " + note;
    }
    std::sort(dropped.begin(), dropped.end());
    dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
    for (auto at = dropped.rbegin(); at != dropped.rend(); ++at) members.erase(members.begin() + std::ptrdiff_t(*at));
    const std::wstring packed = ScratchName() + L".zip";
    if (!WriteZipPackage(packed, members)) return MutateBytes(ReadWholeFile(seedPath), caseSeed, what);
    std::vector<uint8_t> bytes = ReadWholeFile(packed);
    DeleteFileW(packed.c_str());
    if (r.Below(3) == 0) bytes = DamageZipMembers(bytes, r.Next(), what, {"mimetype", "content.xml"});
    return bytes;
}

// A copy of a compound file in which the streams `damage` changes (given
// each stream's path, "/Storage/Stream", and bytes) are written back by
// our own compound writer; the rest of the file, the storages' classes
// among it, stays as it was. Empty when no stream was changed or the copy
// could not be written.
std::vector<uint8_t> DamageStreams(const std::wstring& seedPath,
                                   const std::function<bool(const std::wstring&, std::vector<uint8_t>*)>& damage) {
    std::vector<CompoundTreeItem> items;
    if (ReadOwnTree(seedPath, &items) != 0) return {};
    const std::wstring copy = ScratchName() + L"_streams.bin";
    if (!WriteWholeFile(copy, ReadWholeFile(seedPath))) return {};
    CompoundFile* file = new CompoundFile;
    bool changed = false, ok = file->Open(copy.c_str(), -1) == 0 && file->writable;
    for (CompoundTreeItem& item : items) {
        if (!ok || item.type != kEntryStream || !damage(item.path, &item.bytes)) continue;
        const size_t cut = item.path.find_last_of(L'/');
        CompoundStream* s = nullptr;
        if (file->OpenStream(item.path.substr(0, cut + 1).c_str(), item.path.substr(cut + 1).c_str(), 1, &s) != 0) {
            ok = false;
            continue;
        }
        ok = s->Write(item.bytes.data(), uint32_t(item.bytes.size())) == item.bytes.size() &&
             s->SetSize(uint32_t(item.bytes.size())) == 1;
        CompoundStream::Release(s);
        changed = true;
    }
    ok = ok && changed && file->Flush();
    CompoundFile::Release(file);
    std::vector<uint8_t> out = ok ? ReadWholeFile(copy) : std::vector<uint8_t>();
    DeleteFileW(copy.c_str());
    return out;
}

bool IsObjectPoolStream(const std::wstring& path) { return path.compare(0, 12, L"/ObjectPool/") == 0; }

// A Word file with one or two streams of its embedded objects damaged
// (the object's own streams, its presentation, its native data).
std::vector<uint8_t> MutateObjectPool(const std::wstring& seedPath, uint64_t caseSeed, std::string* what) {
    std::vector<CompoundTreeItem> items;
    ReadOwnTree(seedPath, &items);
    std::vector<std::wstring> streams;
    for (const CompoundTreeItem& item : items)
        if (item.type == kEntryStream && IsObjectPoolStream(item.path)) streams.push_back(item.path);
    FuzzRandom r(caseSeed);
    std::vector<std::wstring> chosen;
    for (uint32_t k = 1 + r.Below(2); k > 0 && !streams.empty(); --k) chosen.push_back(streams[r.Below(uint32_t(streams.size()))]);
    std::vector<uint8_t> out = DamageStreams(seedPath, [&](const std::wstring& path, std::vector<uint8_t>* bytes) {
        if (std::find(chosen.begin(), chosen.end(), path) == chosen.end()) return false;
        std::string note;
        *bytes = MutateBytes(*bytes, r.Next(), &note);
        if (what) {
            for (wchar_t c : path) *what += c >= 32 && c < 128 ? char(c) : '?';
            *what += ": " + note;
        }
        return true;
    });
    return out.empty() ? MutateBytes(ReadWholeFile(seedPath), caseSeed, what) : out;
}

// A Word file whose style sheet or list tables alone are damaged, in
// place: the stream and the offsets the file information block gives
// stay as they were.
std::vector<uint8_t> MutateWordTables(const std::wstring& seedPath, uint64_t caseSeed, std::string* what) {
    struct Range {
        const char* name;
        uint32_t from, length;
    };
    std::vector<Range> ranges;
    std::wstring stream = L"/WordDocument";
    CompoundFile* file = new CompoundFile;
    file->writable = 0;
    CompoundStream* words = nullptr;
    if (file->Open(seedPath.c_str(), -1) == 0 && file->OpenStream(L"/", L"WordDocument", 0, &words) == 0) {
        FibReader fib;
        if (fib.Read(words, 0)) {
            if (fib.GetVersion() >= 8) stream = fib.GetTableStreamFlag() ? L"/1Table" : L"/0Table";
            // The style sheet twice: every file has one, many no lists.
            for (const auto& [index, name] : {std::pair<int, const char*>{kFibStshf, "stylesheet"},
                                              {kFibStshf, "stylesheet"}, {kFibPlcfLst, "lists"},
                                              {kFibPlfLfo, "list overrides"}, {kFibSttbListNames, "list names"}})
                if (fib.GetTableLength(index) > 0) ranges.push_back({name, fib.GetTableOffset(index), fib.GetTableLength(index)});
        }
    }
    if (words) CompoundStream::Release(words);
    CompoundFile::Release(file);
    FuzzRandom r(caseSeed);
    if (ranges.empty()) return MutateBytes(ReadWholeFile(seedPath), caseSeed, what);
    const Range range = ranges[r.Below(uint32_t(ranges.size()))];
    std::vector<uint8_t> out = DamageStreams(seedPath, [&](const std::wstring& path, std::vector<uint8_t>* bytes) {
        if (path != stream || uint64_t(range.from) + range.length > bytes->size()) return false;
        std::string note;
        DamageRange(*bytes, range.from, range.from + range.length, r.Next(), &note);
        if (what) *what += std::string(range.name) + ": " + note;
        return true;
    });
    return out.empty() ? MutateBytes(ReadWholeFile(seedPath), caseSeed, what) : out;
}

}  // namespace

std::vector<uint8_t> MutateCase(const std::string& reader, const std::wstring& seedPath, uint64_t caseSeed,
                                std::string* what) {
    if (what) what->clear();
    if (IsPackageReader(reader)) return MutatePackage(seedPath, caseSeed, what);
    if (reader == "text") return MutateText(ReadWholeFile(seedPath), caseSeed, what);
    if (reader == "worddata") return MutateWordData(seedPath, caseSeed, what);
    if (reader == "wordole") return MutateObjectPool(seedPath, caseSeed, what);
    if (reader == "wordstyles") return MutateWordTables(seedPath, caseSeed, what);
    if (reader == "odfmembers") return MutatePackageMembers(seedPath, caseSeed, what);
    if (reader == "rtfole") return MutateRtfObject(ReadWholeFile(seedPath), caseSeed, what);
    return MutateBytes(ReadWholeFile(seedPath), caseSeed, what);
}
