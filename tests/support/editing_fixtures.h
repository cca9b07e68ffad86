// Helpers of the editing and undo tests: a byte image of a document's
// state (paragraph streams, indices, the format tables) to compare before
// and after undo, and an owned document with a view.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct Document;
struct Story;
struct View;

struct DocumentImage {
    std::vector<std::vector<uint16_t>> paragraphs;  // text, then flags, flags2, format, page format, section
    std::vector<uint8_t> charFormats;
    std::vector<uint8_t> paraFormats;
    std::vector<uint8_t> notes;  // the settings block and the list styles' names
    std::vector<uint8_t> sections;
    int charFormatCount = 0;
    int paraFormatCount = 0;
};

// Everything except the changed bit, which layout clears.
DocumentImage TakeDocumentImage(Document* doc, const Story* story = nullptr);
// Equal when the paragraphs are equal and the tables agree on the entries
// the earlier image had (interning never changes an entry in place).
::testing::AssertionResult SameDocument(const DocumentImage& before, const DocumentImage& after);
std::wstring StoryText(const Story* story);

struct EditingFixture {
    EditingFixture();
    ~EditingFixture();
    Document* doc;
    View* view;
    void Place(int paragraph, int offset);
};
