// Shared by the tests of the RTF and text readers: documents freed on scope
// exit, files written to a scratch folder and loaded through the load
// dispatch, the load messages recorded, and the body read back as text.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/picture_bytes.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

struct Document;
struct Paragraph;
struct Story;
struct CharFormat;

struct RtfDocDeleter {
    void operator()(Document* doc) const;
};
using RtfDocPtr = std::unique_ptr<Document, RtfDocDeleter>;

RtfDocPtr NewTestDocument();
// The units of every paragraph of the story before its sentinel, format
// instructions left out; an object item becomes U+FFFC.
std::vector<std::wstring> StoryTexts(const Story* story);
std::wstring Joined(const std::vector<std::wstring>& paragraphs);  // joined by "|"
// The paragraphs of the story (sentinel excluded).
std::vector<Paragraph*> StoryParagraphs(const Story* story);
// The format of the character at `ch` (a character index, instructions
// not counted) of the paragraph.
CharFormat FormatAtChar(Document* doc, const Paragraph* para, int ch);
std::wstring FontName(Document* doc, int index);

class RtfReaderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::wstring Write(const wchar_t* name, const std::string& bytes);
    // Loads the file through LoadDocumentByType with the type code.
    int32_t Load(const std::wstring& path, int32_t type, RtfDocPtr* doc);
    int32_t LoadRtf(const std::string& bytes, RtfDocPtr* doc) { return Load(Write(L"t.rtf", bytes), 0, doc); }
    std::vector<uint32_t>& Messages();
    ShippedTexts texts;
    ScratchFolder scratch;
};
