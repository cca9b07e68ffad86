// Building documents for tests: paragraphs with given text streams linked
// into a story, and a hook that records message boxes instead of showing them.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct Document;
struct Paragraph;
struct Story;

// Appends a paragraph with exactly these units before the story's sentinel.
Paragraph* AppendTestParagraph(Document* doc, Story* story, const std::vector<uint16_t>& units, int paraFormat = 0);
// Units of plain text.
std::vector<uint16_t> Units(const wchar_t* text);
// Concatenation of unit runs.
std::vector<uint16_t> Concat(std::initializer_list<std::vector<uint16_t>> parts);
std::vector<uint16_t> FormatEscape(int id, int value);
std::vector<uint16_t> ObjectEscape(uint32_t handle, int part = 0);
std::vector<uint16_t> FieldEscape(int type, const std::vector<uint16_t>& payload);

// Records the text ids of error messages while alive.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    const std::vector<uint32_t>& ids() const;
};
