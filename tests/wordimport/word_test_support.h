// What the Word import tests share: corpus paths, an owned document loaded
// as Word, quiet message hooks and a paragraph's visible text.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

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
// The same with each field record's stored text in its place.
std::wstring ShownText(const Paragraph* para);
