// A writer of native document files for tests: header, document block,
// directory and records, little-endian or byte-swapped, with hooks to
// damage any part of it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Bytes of a record in the file's byte order.
class NativeBytes {
public:
    explicit NativeBytes(bool swapped) : swapped(swapped) {}
    NativeBytes& U8(uint8_t v);
    NativeBytes& U16(uint16_t v);
    NativeBytes& U32(uint32_t v);
    NativeBytes& Raw(const std::string& bytes);
    const std::string& Bytes() const { return data; }

private:
    bool swapped;
    std::string data;
};

struct NativeRecord {
    uint16_t type;
    uint16_t parameter;
    std::string bytes;
    int64_t offset = -1;  // -1: placed after the directory
};

struct NativeFileSpec {
    uint16_t kind = 0;
    uint16_t major = 3;
    uint16_t minor = 15;
    bool swapped = false;
    uint32_t checkWord = 0x3141592D;
    uint16_t blockOffset = 12;
    int32_t countOverride = -1;  // directory count as stored, -1: the real one
    std::vector<NativeRecord> records;
};

std::string BuildNativeFile(const NativeFileSpec& recipe);

// The protection record: 44 bytes before 3.15 (8-bit passwords), 76 from
// 3.15 (UTF-16); kind 1 stores it scrambled with the default key.
std::string NativeProtectionRecord(uint8_t kind, const wchar_t* openPassword, const wchar_t* modifyPassword,
                                   int version, bool swapped);

// A paragraph as held in memory: UTF-16 text with escapes, and its runs
// (14 words each).
struct NativeParagraph {
    uint16_t flags = 0;
    uint16_t flags2 = 0;
    uint16_t paraFormat = 0;
    uint16_t pageFormat = 0;
    uint16_t section = 0;
    std::vector<uint16_t> text;
    std::vector<std::vector<uint16_t>> runs;
    bool storeEmptyAsFfff = false;
};

// The body-text record at file offset `at` (offsets inside it are
// absolute): from 3.15 UTF-16 text (compact form when `compact` and the
// version is 3.19 or later), before 3.15 8-bit text with 8-bit escapes
// (only Latin-1 characters). `withTable` adds the paragraph offset table.
std::string NativeBodyText(const std::vector<NativeParagraph>& paragraphs, int version, bool swapped, bool compact,
                           bool withTable, uint32_t at);
