// Shared by the HTML import tests: pages written to a scratch folder and
// loaded through the load dispatch, the body read back as text and formats.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

struct Document;
struct Paragraph;
struct Story;
struct CharFormat;
struct ParaFormat;
struct Table;

struct HtmlDocDeleter {
    void operator()(Document* doc) const;
};
using HtmlDocPtr = std::unique_ptr<Document, HtmlDocDeleter>;

// The paragraphs of a story before its closing one.
std::vector<Paragraph*> HtmlParagraphs(const Story* story);
// Their texts, format instructions left out, an object item as U+FFFC,
// a field as U+FFFD.
std::vector<std::wstring> HtmlTexts(const Story* story);
std::wstring HtmlJoined(const Story* story);  // joined by "|"
// The format of character `ch` of the paragraph (instructions not counted).
CharFormat HtmlFormatAt(Document* doc, const Paragraph* para, int ch);
const ParaFormat& HtmlParaFormatOf(Document* doc, const Paragraph* para);
// The tables anchored in the story, in order.
std::vector<Table*> HtmlTables(Document* doc, const Story* story);

class HtmlReaderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::wstring Write(const wchar_t* name, const std::string& bytes);
    // Loads through the load dispatch with the type code; the result.
    int32_t Load(const std::wstring& path, int32_t type, HtmlDocPtr* doc);
    // A page named t.html read as type 0.
    HtmlDocPtr Page(const std::string& html);
    std::vector<uint32_t>& Messages();
    ShippedTexts texts;
    ScratchFolder scratch;
};
