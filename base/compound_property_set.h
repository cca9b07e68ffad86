// Property-set streams of compound files: sections of typed, numbered
// properties identified by a 16-byte format id, read and written back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/compound_file.h"
#include "base/compound_stream.h"

class PropertySection;
class PropertySetStream;

// The format id of the summary information section.
extern const uint8_t kSummaryInformationFormatId[16];

class PropertyValue {
public:
    static void Release(PropertyValue* value);
    void AddRef() { ++refCount; }

    int GetBytes(void* buffer, uint32_t count) const;
    int SetType(uint32_t type);
    int SetValue(const void* bytes, uint32_t count);
    int SetName(const wchar_t* name);
    uint32_t GetType() const { return type; }
    const wchar_t* GetName() const { return hasName ? name.c_str() : nullptr; }
    uint32_t GetId() const { return id; }
    bool IsModified() const { return modified; }
    bool IsWritable() const { return writable; }
    const std::vector<uint8_t>& Bytes() const { return bytes; }  // after the type

    // The dictionary (property 0).
    uint32_t GetEntryCount() const { return uint32_t(entries.size()); }
    int AddEntry(uint32_t id, const wchar_t* name);
    int RemoveEntry(uint32_t id);
    int SetEntryName(uint32_t id, const wchar_t* name);
    const wchar_t* GetEntryName(uint32_t id) const;

private:
    friend class PropertySection;
    friend class PropertySetStream;
    struct DictionaryEntry {
        uint32_t id;
        std::wstring name;
    };
    PropertyValue() = default;
    ~PropertyValue() = default;
    void Touch();
    uint32_t Filled(uint32_t n) const;

    uint32_t refCount = 1;
    std::wstring name;
    bool hasName = false;
    bool writable = true;
    bool modified = false;
    uint32_t type = 1;
    std::vector<uint8_t> bytes;
    PropertySection* section = nullptr;
    uint32_t offset = 0;
    uint32_t id = 0xFFFFFFFF;
    bool idAssigned = false;
    bool isDictionary = false;
    std::vector<DictionaryEntry> entries;
};

class PropertySection {
public:
    static void Release(PropertySection* section);
    void AddRef() { ++refCount; }

    PropertyValue* FindProperty(uint32_t id);  // counted
    PropertyValue* AddProperty(uint32_t id, uint32_t type, const wchar_t* name, const void* bytes, uint32_t count);
    PropertyValue* GetPropertyAt(uint32_t index);  // counted
    uint32_t GetPropertyCount() const { return uint32_t(properties.size()); }
    uint16_t GetCodePage() const { return codePage; }
    void SetCodePage(uint16_t page);
    const uint8_t* GetFormatId() const { return formatId; }
    void Reset();

private:
    friend class PropertySetStream;
    friend class PropertyValue;
    PropertySection();
    ~PropertySection();
    bool Read(const std::vector<uint8_t>& stream, uint32_t at);
    bool Attach(PropertyValue* value);
    void Build(std::vector<uint8_t>* out);
    void Touch();

    uint32_t refCount = 1;
    std::vector<PropertyValue*> properties;  // descending id
    uint32_t size = 0;
    bool modified = false;
    uint16_t codePage;
    bool writeMode = false;
    uint8_t formatId[16] = {};
    uint32_t offset = 0;
    PropertySetStream* set = nullptr;
    bool hasDictionary = false;
    bool fillValues = true;
};

class PropertySetStream {
public:
    PropertySetStream();
    static void Release(PropertySetStream* set);  // closes and frees whatever the count says

    void SetFile(CompoundFile* file) { this->file = file; }
    int Open(const wchar_t* name, const wchar_t* path, int write);
    int Create(const wchar_t* name, const wchar_t* path) { return Open(name, path, 1); }
    int OpenByFormatId(const uint8_t* formatId, int write);
    PropertySection* FindSection(const uint8_t* formatId);  // counted
    PropertySection* AddSection(const uint8_t* formatId);
    PropertySection* OpenSection(const uint8_t* formatId, int write);
    PropertySection* GetSectionAt(uint32_t index);
    PropertySection* GetFirstSection() { return GetSectionAt(0); }
    uint32_t GetSectionCount() const { return uint32_t(sections.size()); }

private:
    friend class PropertySection;
    friend class PropertyValue;
    ~PropertySetStream();
    void ResetSet();
    void WriteBack();
    void Touch();
    bool LoadBytes(std::vector<uint8_t>* bytes);

    uint8_t header[28] = {};
    uint32_t refCount = 1;
    std::wstring streamName;
    std::vector<PropertySection*> sections;
    bool modified = false;
    bool writeMode = false;
    CompoundStream* stream = nullptr;
    CompoundFile* file = nullptr;
};

// Text conversions of the Word importer.
uint32_t PackUtf16ToAnsi(const wchar_t* text, uint32_t byteLength, char* out, uint32_t capacity, uint32_t codePage);
uint8_t UnicodeToCp1252Char(wchar_t c);
int AnsiToWideChars(wchar_t* out, const char* text, uint32_t* byteCount);
