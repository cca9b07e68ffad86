// Pocket Word Ink files for tests: the header, the font records, the
// unused blocks, the entry table and one record per paragraph, each with
// its padding and trailing items, laid out as the reader expects them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct InkParagraphSpec {
    std::string text;  // the text bytes: characters and format codes
    uint16_t trailingItems = 0;
    int16_t firstIndent = 0;
    uint16_t leftIndent = 0;
    uint16_t rightIndent = 0;
    uint8_t bulleted = 0;
    uint8_t alignment = 0;
};

struct InkFileContent {
    std::vector<std::wstring> fonts = {L"Tahoma"};
    std::vector<InkParagraphSpec> paragraphs;
    uint8_t magicByte5 = 0x15;
};

// The file's bytes; `boundaries` (when given) gets the offset where each
// block ends: header, each font record, the two unused blocks, the entry
// table, the gap, and for each paragraph its header, text and tail.
std::string BuildPocketInkFile(const InkFileContent& content, std::vector<size_t>* boundaries = nullptr);
