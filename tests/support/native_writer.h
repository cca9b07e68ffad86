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
    // Object records of the paragraph, in the order of its items (they go
    // behind the text; before 2.00 behind the runs).
    std::vector<std::string> objects;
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

// Writers of the format-table, page-structure and settings records, each
// in the stored form of the version and in the file's byte order, from the
// records as the document holds them.
struct CharacterStyle;
struct ParagraphStyle;
struct TabList;
struct NumberingDef;
struct ListStyle;
struct Section;
struct PageTableEntry;
struct NoteSettings;
struct ColourEntry;

std::string NativeCharacterStyles(const std::vector<CharacterStyle>& styles, int version, bool swapped);
std::string NativeParagraphStyles(const std::vector<ParagraphStyle>& styles, int version, bool swapped);
// A list whose count is negative is stored with that count and no stops.
std::string NativeTabLists(const std::vector<TabList>& lists, bool swapped);
// Before 3.02 a definition names a character format (its attributeSet is
// written as that index) with the colour and the size given here.
std::string NativeNumberingDefs(const std::vector<NumberingDef>& defs, int version, bool swapped, uint16_t oldColour = 0,
                                int16_t oldSize = 0);
std::string NativeListStyles(const std::vector<ListStyle>& styles, int version, bool swapped);

// A header/footer frame set: its two guide lists, and from 3.10 its two
// values and whether frames follow (they are object records).
struct NativeFrameSet {
    std::vector<int16_t> x, y;
    uint32_t value = 0;
    int16_t value16 = 0;
    bool header = false, footer = false;
    uint16_t oldObjects = 0;  // before 3.10: object records announced
    std::vector<std::string> objectRecords;  // before 3.10: written before the guides
};
struct NativeSection {
    const Section* section;  // frameSetCount is taken from sets
    std::vector<NativeFrameSet> sets;
};
std::string NativeSections(const std::vector<NativeSection>& sections, int version, bool swapped);
// Before 3.10 each page carries its guides (and a count of object records).
struct NativePage {
    const PageTableEntry* entry;
    std::vector<int16_t> x, y;
    uint16_t oldObjects = 0;
    std::vector<std::string> objectRecords;  // written before the guides
};
std::string NativePageTable(const std::vector<NativePage>& pages, int version, bool swapped);
std::string NativeNoteSettings(const NoteSettings& notes, int version, bool swapped, int noteCount);

// Colour entries, 47 bytes each when `shortEntries` (the saving program's
// bit 0x10000): the file then holds each entry's last two bytes in the
// next one's place.
std::string NativeColourList(const std::vector<ColourEntry>& colours, int version, bool swapped, bool shortEntries);
// From program 291 the 16-unit reservation text follows (masked from 300).
std::string NativeDocumentSettings(uint32_t programWord, const int16_t colours[5], uint32_t created, bool swapped,
                                   const std::wstring& reservation = std::wstring(), int version = 315);
std::string NativeReservation(const std::wstring& text, uint32_t program, int version, bool swapped);
std::string NativeDocumentFlags(uint16_t bits, uint32_t pageWord, uint32_t bookmarkCounter, uint32_t compatibility,
                                bool swapped);
struct NativeRevision {
    bool present = true;
    int32_t author = 0, type = 1, time = 0, cycle = 0, older = 0;
    bool payload = false;
    uint32_t oldValue = 0;  // types 7 and 8
};
// Three switches, nine settings (the first stored as written here), then
// the revisions.
std::string NativeChangeTracking(const uint8_t switches[3], const int32_t settings[9],
                                 const std::vector<NativeRevision>& revisions, bool swapped);
std::string NativeAuthors(const std::vector<std::wstring>& names, int version, bool swapped);
// The 16-byte head; from 3.18 the five texts follow.
std::string NativeMergeSettings(uint32_t flags, uint16_t value, const std::vector<std::wstring>& texts, int version,
                                bool swapped);

// Writes a file of the version with the records (a first 16-bit setting
// record in front marks the directory as current) to `path` and loads it
// into a new document through the load dispatch. The document (free it
// with FreeDocument) and the load's result.
struct Document;
Document* LoadNativeTestFile(const std::wstring& path, int version, bool swapped, std::vector<NativeRecord> records,
                             int32_t* result, int32_t asCopy = 1);

// Object records. The object's own record (of its type) gives the common
// and the type part; what it doesn't hold comes with the parts.
struct InlineObject;
struct Table;
struct NativeObjectParts {
    std::string story;                  // a frame's body-text record (none when it continues another)
    std::string table;                  // a table object's NativeTable
    std::vector<std::string> children;  // a group's child records
    std::string pictureData;            // a picture stored inside the document (header flag 0x2000)
    bool pictureBlock = false;          // the picture's names as a block of four counted parts
    std::wstring text;                  // a check box's label, a drop-down's entries with their 0s
    uint16_t nextFrame = 0, previousFrame = 0;  // high words of the frame chain numbers
    uint16_t slot = 0;                  // the tab-order slot
};
std::string NativeObjectRecord(const InlineObject* object, int version, bool swapped, const NativeObjectParts& parts);
// The indirect form: a reference to the record stored at `at`.
std::string NativeIndirectObject(uint32_t at, bool swapped);
// A table with its rows and cells; `contents` holds each cell's content
// record in row order (a body-text record, or before 3.10 a NativeTable for
// a nested table), empty for an empty cell. Before 2.00 the table's outer
// lines, inner line and shading are written from `oldBorders` (a 34-byte
// old border set, an 8-byte old line and two shading bytes).
std::string NativeTable(const Table* table, int version, bool swapped, const std::vector<std::string>& contents,
                        const std::string& oldBorders = std::string());
// Bookmark table entries {number, paragraph index, flags}, 12 bytes each.
struct Bookmark;
std::string NativeBookmarks(const std::vector<Bookmark>& entries, bool swapped);
// The summary block: five texts in rooms of 60, 60, 60, 120 and 256 units
// (UTF-16 from 3.15, bytes before); `size` cuts it (-1: whole).
std::string NativeSummary(const std::vector<std::wstring>& texts, int version, bool swapped, int size = -1);
// The string list: from 3.10 {u32 flags, u32 count, counted texts}; before,
// the old list whose entries of kind 1 carry each text in their data.
std::string NativeStringList(const std::vector<std::wstring>& texts, uint32_t flags, int version, bool swapped);

// The records of the document's stored data, in the stored form of the
// version and the file's byte order.
struct PageFormat;
struct HyperlinkTableEntry;
struct NamedObjectEntry;
std::string NativePageFormats(const std::vector<PageFormat>& formats, int version, bool swapped);
std::string NativeHyperlinks(const std::vector<HyperlinkTableEntry>& links, int version, bool swapped);
std::string NativeNamedObjects(const std::vector<NamedObjectEntry>& entries, bool swapped);
// A text as stored: UTF-16 units from 3.15, bytes before.
std::string NativeText(const std::wstring& text, int version, bool swapped);
// The record's parameter is its size.
std::string NativeDataSource(int16_t type, int16_t current, const std::wstring& path, int version, bool swapped);
// 2n texts: the recipients' pairs.
std::string NativeFaxRecipients(uint16_t flags, const std::vector<std::wstring>& texts, int version, bool swapped);
std::string NativePageBackground(const std::vector<std::wstring>& names, const std::string& data, int version,
                                 bool swapped);
