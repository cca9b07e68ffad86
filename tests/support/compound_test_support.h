// Trees of compound files as read by the system's structured storage and
// by our own reader, for comparing the two.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct CompoundTreeItem {
    std::wstring path;  // "/Storage/Stream"
    uint32_t type = 0;  // 1 storage, 2 stream
    uint32_t size = 0;
    std::string md5;    // hex digest of a stream's bytes
    std::vector<uint8_t> bytes;  // what the reader delivered (at most 64 MB)
    bool operator==(const CompoundTreeItem& o) const {
        return path == o.path && type == o.type && size == o.size && md5 == o.md5;
    }
};

std::string Md5Hex(const void* bytes, size_t count);
// Sorted by path. The result is the HRESULT of the system's open.
HRESULT ReadSystemTree(const std::wstring& file, std::vector<CompoundTreeItem>* items);
// Sorted by path. The result is CompoundFile::Open's.
int ReadOwnTree(const std::wstring& file, std::vector<CompoundTreeItem>* items);
std::string DescribeTree(const std::vector<CompoundTreeItem>& items);
// The bytes of a generated test stream.
std::vector<uint8_t> PatternBytes(uint32_t size, uint32_t seed);
std::vector<uint8_t> ReadWholeFile(const std::wstring& file);
bool WriteWholeFile(const std::wstring& file, const std::vector<uint8_t>& bytes);
