// String tables (STTB) of Word documents in their three stored forms (Word
// 97, Word 6/95, and the header-less group form of annotation owners), the
// font table whose entries are font records resolved against the installed
// fonts, and tables of fixed-size records behind a 32-bit count. Read whole
// from their stream and parsed from memory; every count is checked against
// the bytes left.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "wordformat/word_font_record.h"

class CompoundStream;

class WordStringTable {
public:
    WordStringTable() = default;
    ~WordStringTable() { Flush(nullptr); }
    WordStringTable(const WordStringTable&) = delete;
    WordStringTable& operator=(const WordStringTable&) = delete;

    int Read(uint32_t offset, uint32_t length, CompoundStream* stream, int write, int word6, uint16_t charsetMode,
             uint16_t cbExtra, int extended);
    int ReadFileNames(uint32_t offset, uint32_t length, CompoundStream* stream, int write, int word6, uint16_t charsetMode);
    int ReadAuthors(uint32_t offset, uint32_t length, CompoundStream* stream, int write, int word6);
    // The parsers behind the reads, on bytes in memory.
    int ParseWord97(const uint8_t* bytes, uint32_t length);
    int ParseWord6(const uint8_t* bytes, uint32_t length);
    int ParseGroup(const uint8_t* bytes, uint32_t length);

    int Flush(uint32_t* byteLength);
    uint32_t GetCount() const { return uint32_t(entries.size()); }
    const wchar_t* GetEntry(uint32_t index) const;
    const uint8_t* GetExtraData(uint32_t index) const;
    uint16_t GetEntryLength(uint32_t index) const { return index < entries.size() ? entries[index].count : 0; }
    int32_t FindEntry(const wchar_t* text) const;
    int SetEntry(uint32_t index, const wchar_t* characters, uint16_t count, const uint8_t* extra);
    int AddEntry(const wchar_t* characters, uint16_t count, const uint8_t* extra, int32_t* index);
    uint32_t GetByteSize() const;
    int IsWord6Form() const { return word6Form; }
    void SetCharsetMode(uint16_t mode) { charsetMode = mode; }
    uint16_t GetCharsetMode() const { return charsetMode; }
    // The stored form in memory, as Flush writes it.
    int Pack(std::vector<uint8_t>* out) const;
    bool IsDirty() const { return dirty; }

protected:
    struct Entry {
        uint16_t count = 0;
        std::vector<wchar_t> text;   // count units and a terminator; raw tables: the bytes as read
        std::vector<uint8_t> extra;  // cbExtra bytes, or none
    };
    int ReadCommon(uint32_t offset, uint32_t length, CompoundStream* stream, std::vector<uint8_t>* bytes);
    int TakeText(Entry* entry, const uint8_t* bytes, uint32_t count, bool wide) const;

    uint32_t streamOffset = 0, byteLength = 0;
    CompoundStream* stream = nullptr;
    bool dirty = false;
    uint16_t fExtend = 0;
    uint16_t cbExtra = 0;
    std::vector<Entry> entries;
    int word6Form = 0;
    int groupForm = 0;
    uint16_t charsetMode = 0;
    int writeMode = 0;
    int raw = 0;
};

class WordFontTable : public WordStringTable {
public:
    int ReadFontTable(uint32_t offset, uint32_t length, CompoundStream* stream, int write, int word6,
                      uint16_t charsetMode, uint16_t cbExtra, int extended);
    int GetFontEntry(FontNameRecord* ffn, uint32_t index) const;
    int SetFontEntry(uint32_t index, const FontNameRecord* ffn);
    int AddFontEntry(const FontNameRecord* ffn, int32_t* index);
    // The name of font entry index, resolved against the installed fonts:
    // its length, or -1 when the entry cannot be read.
    int ResolveFontEntry(uint32_t index, wchar_t* buffer, uint32_t capacity);
    int32_t FindFontByName(const wchar_t* name);
    int32_t FindFontByNameStripped(const wchar_t* name);
    void PrepareForFonts() { raw = 1; }

private:
    struct CachedName {
        std::wstring name;
        int32_t installed;  // index into the installed-font list, -1 = not installed
    };
    std::vector<CachedName> cache;
    bool haveCache = false;
};

class WordRecordTable {
public:
    WordRecordTable() = default;
    ~WordRecordTable() { Flush(); }
    WordRecordTable(const WordRecordTable&) = delete;
    WordRecordTable& operator=(const WordRecordTable&) = delete;

    int Read(uint32_t offset, uint32_t length, uint32_t recordSize, CompoundStream* stream, int write);
    int ParseBytes(const uint8_t* bytes, uint32_t length);
    int Flush();
    uint32_t GetByteSize();
    uint32_t GetCount() const { return count; }
    const uint8_t* GetRecord(uint32_t index) const;
    int SetRecord(uint32_t index, const uint8_t* bytes);
    int AddRecord(const uint8_t* bytes, int32_t* index);

private:
    uint32_t recordSize = 0, count = 0, streamOffset = 0, byteLength = 0;
    CompoundStream* stream = nullptr;
    int writeMode = 0;
    bool dirty = false;
    std::vector<uint8_t> records;
};
