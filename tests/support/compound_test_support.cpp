#include "tests/support/compound_test_support.h"

#include <objbase.h>

#include <algorithm>
#include <cstdio>

#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "base/md5.h"

std::string Md5Hex(const void* bytes, size_t count) {
    Md5Context context;
    Md5Init(&context);
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
        uint32_t piece = count > 0x10000000 ? 0x10000000 : uint32_t(count);
        Md5Update(&context, p, piece);
        p += piece;
        count -= piece;
    }
    Md5Final(&context);
    char hex[33];
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", context.digest[i]);
    return hex;
}

static void SortTree(std::vector<CompoundTreeItem>* items) {
    std::sort(items->begin(), items->end(),
              [](const CompoundTreeItem& a, const CompoundTreeItem& b) { return a.path < b.path; });
}

static void ReadSystemStorage(IStorage* storage, const std::wstring& path, std::vector<CompoundTreeItem>* items) {
    // The whole list first, then the children: the elements are opened
    // only after the enumeration has ended.
    IEnumSTATSTG* list = nullptr;
    if (FAILED(storage->EnumElements(0, nullptr, 0, &list))) return;
    std::vector<STATSTG> stats;
    STATSTG one;
    ULONG fetched = 0;
    while (list->Next(1, &one, &fetched) == S_OK && fetched == 1) stats.push_back(one);
    list->Release();
    for (STATSTG& stat : stats) {
        CompoundTreeItem item;
        item.path = path + L"/" + stat.pwcsName;
        item.type = stat.type;
        if (stat.type == STGTY_STORAGE) {
            IStorage* child = nullptr;
            if (SUCCEEDED(storage->OpenStorage(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &child))) {
                items->push_back(item);
                ReadSystemStorage(child, item.path, items);
                child->Release();
            } else {
                item.md5 = "unopenable";
                items->push_back(item);
            }
        } else if (stat.type == STGTY_STREAM) {
            item.size = stat.cbSize.LowPart;
            IStream* stream = nullptr;
            std::vector<uint8_t>& bytes = item.bytes;
            if (SUCCEEDED(storage->OpenStream(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
                // In pieces: a damaged size must not decide the allocation.
                const uint32_t limit = item.size < (64u << 20) ? item.size : (64u << 20);
                while (bytes.size() < limit) {
                    size_t at = bytes.size();
                    ULONG piece = ULONG(limit - at < 65536 ? limit - at : 65536), got = 0;
                    bytes.resize(at + piece);
                    if (FAILED(stream->Read(bytes.data() + at, piece, &got))) got = 0;
                    bytes.resize(at + got);
                    if (got < piece) break;
                }
                stream->Release();
            }
            item.md5 = Md5Hex(bytes.data(), bytes.size());
            items->push_back(item);
        }
        CoTaskMemFree(stat.pwcsName);
    }
}

HRESULT ReadSystemTree(const std::wstring& file, std::vector<CompoundTreeItem>* items) {
    items->clear();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IStorage* storage = nullptr;
    HRESULT hr = StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage);
    if (FAILED(hr)) return hr;
    ReadSystemStorage(storage, L"", items);
    storage->Release();
    SortTree(items);
    return hr;
}

static void ReadOwnStorage(CompoundFile* file, CompoundDirEntry* storage, const std::wstring& path,
                           std::vector<CompoundTreeItem>* items) {
    wchar_t storagePath[kMaxCompoundPath];
    for (uint32_t i = 0; i < storage->childCount; ++i) {
        CompoundDirEntry* e = storage->children[i];
        if (e->type != kEntryStorage && e->type != kEntryStream) continue;
        CompoundTreeItem item;
        item.path = path + L"/" + (e->name ? e->name : L"");
        item.type = e->type;
        if (e->type == kEntryStorage) {
            items->push_back(item);
            ReadOwnStorage(file, e, item.path, items);
            continue;
        }
        item.size = e->size;
        std::vector<uint8_t>& bytes = item.bytes;
        CompoundStream* stream = nullptr;
        if (e->GetPath(storagePath, kMaxCompoundPath) && file->OpenStream(storagePath, e->name, 0, &stream) == 0) {
            const uint32_t limit = item.size < (64u << 20) ? item.size : (64u << 20);
            while (bytes.size() < limit) {
                size_t at = bytes.size();
                uint32_t piece = uint32_t(limit - at < 65536 ? limit - at : 65536);
                bytes.resize(at + piece);
                uint32_t got = stream->Read(bytes.data() + at, piece);
                bytes.resize(at + got);
                if (got < piece) break;
            }
            CompoundStream::Release(stream);
        }
        item.md5 = Md5Hex(bytes.data(), bytes.size());
        items->push_back(item);
    }
}

int ReadOwnTree(const std::wstring& path, std::vector<CompoundTreeItem>* items) {
    items->clear();
    CompoundFile* file = new CompoundFile;
    file->writable = 0;
    int result = file->Open(path.c_str(), -1);
    if (result == 0) ReadOwnStorage(file, file->GetRootEntry(), L"", items);
    CompoundFile::Release(file);
    SortTree(items);
    return result;
}

std::string DescribeTree(const std::vector<CompoundTreeItem>& items) {
    std::string text;
    for (const CompoundTreeItem& item : items) {
        char line[512];
        std::string name;
        for (wchar_t c : item.path) name += (c >= 32 && c < 127) ? char(c) : '?';
        std::snprintf(line, sizeof(line), "  %s type %u size %u %s\n", name.c_str(), item.type, item.size, item.md5.c_str());
        text += line;
    }
    return text;
}

std::vector<uint8_t> PatternBytes(uint32_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    uint32_t x = seed * 2654435761u + 1;
    for (uint32_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = uint8_t(x >> 16);
    }
    return bytes;
}

std::vector<uint8_t> ReadWholeFile(const std::wstring& file) {
    std::vector<uint8_t> bytes;
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    DWORD size = GetFileSize(h, nullptr), got = 0;
    bytes.resize(size);
    if (size && !ReadFile(h, bytes.data(), size, &got, nullptr)) got = 0;
    bytes.resize(got);
    CloseHandle(h);
    return bytes;
}

bool WriteWholeFile(const std::wstring& file, const std::vector<uint8_t>& bytes) {
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    bool ok = bytes.empty() || (WriteFile(h, bytes.data(), DWORD(bytes.size()), &done, nullptr) && done == bytes.size());
    CloseHandle(h);
    return ok;
}
