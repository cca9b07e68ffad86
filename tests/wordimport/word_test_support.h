// What the Word import tests share: corpus paths, an owned document loaded
// as Word, quiet message hooks and a paragraph's visible text.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "tests/support/test_paths.h"
#include "tests/support/word_fixtures.h"
#include "tests/support/word_test_files.h"

class WordFontTable;
struct CharFormat;
struct Document;
struct Paragraph;

// A corpus file by its path below the corpus folder ("doc/name.doc").
std::wstring WordCorpusFile(const std::wstring& name);
bool HaveWordCorpus();

struct DocumentFreer {
    void operator()(Document* doc) const;
};
using OwnedDocument = std::unique_ptr<Document, DocumentFreer>;

// The file (a full path) loaded into a new document as Word; the load's
// result in *result.
OwnedDocument LoadAsWord(const std::wstring& path, int32_t* result);


// Hooks that keep load messages and questions off the screen.
void IgnoreLoadMessage(uint32_t id, const wchar_t* text);
int AnswerNoToAll(uint32_t id);

// The paragraph's characters with its escapes left out.
std::wstring VisibleText(const Paragraph* para);
// The body's paragraphs' visible texts, each followed by the separator.
std::wstring BodyText(const Document* doc, const wchar_t* separator = L"\n");
// The same with each field record's stored text in its place.
std::wstring ShownText(const Paragraph* para);
// The format of the first character of `word` in the body, found by its
// text; false when the text is not there.
bool FormatOfWord(Document* doc, const wchar_t* word, CharFormat* out, const Paragraph** where = nullptr);

// A font table of the given faces and character sets, written to a scratch
// compound file and read back as the importer reads a file's; the importer
// that is handed it owns it. Null when a step fails.
struct ScratchFontTable {
    ScratchFolder folder;
    WordScratchStream scratch{folder.File(L"fonts.cfb")};
    WordFontTable* Make(std::initializer_list<std::pair<const wchar_t*, uint8_t>> faces);
};
