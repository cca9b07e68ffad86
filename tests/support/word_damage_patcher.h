// Damaged copies of Word documents for the import tests: a corpus file
// copied with bytes of one of its streams changed at named places, or a
// stream cut short.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct WordStreamPatch {
    const wchar_t* stream;  // "WordDocument", "0Table", "1Table"
    uint32_t offset;
    std::vector<uint8_t> bytes;
};

// Copies source to target and applies the patches; false when the copy or
// a stream cannot be written.
bool WriteDamagedWordCopy(const std::wstring& source, const std::wstring& target,
                          const std::vector<WordStreamPatch>& patches);
// Copies source to target with the stream cut to `size` bytes.
bool WriteCutWordCopy(const std::wstring& source, const std::wstring& target, const wchar_t* stream, uint32_t size);
// The patches that give poi_simple (its table stream 4096 bytes long) a
// password for changing it (a write reservation): associated string 17 of
// an SttbfAssoc appended to the table stream, and the file marked as
// reserved.
std::vector<WordStreamPatch> SimpleDocumentModifyPassword(const std::wstring& password);
// The little-endian bytes of a value.
std::vector<uint8_t> WordLe16(uint16_t v);
std::vector<uint8_t> WordLe32(uint32_t v);

// Stores one run's property modifiers in a 512-byte character page of
// `count` runs: from *below (the lowest byte used so far, 510 on an empty
// page) down, word-aligned, with the run's byte naming where they stand.
void PutCharacterPageModifiers(std::vector<uint8_t>& page, uint32_t count, uint32_t run,
                               const std::vector<uint8_t>& grpprl, uint32_t* below);

// A character run of SimpleDocumentText: its first character and its
// property modifiers (none: the default look).
struct WordTextRun {
    uint32_t first;
    std::vector<uint8_t> grpprl;
};
// The patches that make poi_simple (both of its streams 4096 bytes long)
// hold `text` (8-bit) as the whole text of its one piece, appended to its
// main stream, with the runs in its one character page; its paragraph
// page and both bin tables cover the text, and ccpText counts all of it.
std::vector<WordStreamPatch> SimpleDocumentText(const std::string& text, const std::vector<WordTextRun>& runs);
