/*
 * Turns HTML strings into loaded documents and reads paragraphs, texts, formats and tables back
 * out of their stories. HtmlParagraphs is the walk under the readers: HtmlTexts and HtmlTables go
 * through it, and HtmlJoined builds on HtmlTexts. Page chains Write and Load, so a test gets its
 * document in one call. The ids of load messages gather in one file-wide list, which SetUp empties
 * before it connects the hook and TearDown leaves behind when it disconnects it.
 */
#include "tests/htmlodf/html_test_support.h"

#include <windows.h>

#include <cwchar>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "graphics/colours.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"

namespace {
std::vector<uint32_t> gMessages;
void RecordMessage(uint32_t id, const wchar_t*) { gMessages.push_back(id); }
}  // namespace

void HtmlDocDeleter::operator()(Document* doc) const { FreeDocument(doc); }

std::vector<Paragraph*> HtmlParagraphs(const Story* story) {
    std::vector<Paragraph*> out;
    // The closing paragraph is the one without a next, so a story holding nothing else gives an
    // empty list.
    for (Paragraph* p = story->first; p && p->next; p = p->next) out.push_back(p);
    return out;
}

std::vector<std::wstring> HtmlTexts(const Story* story) {
    std::vector<std::wstring> out;
    for (Paragraph* p : HtmlParagraphs(story)) {
        std::wstring s;
        // Steps over an escape by its whole length; one unit at a time would read the rest of the
        // escape as characters.
        for (int i = 0; i < p->length;) {
            const uint16_t u = p->text[i];
            if (u == kEscFormat) {
                i += kFormatEscUnits;
            } else if (u == kEscObject) {
                s += wchar_t(0xFFFC);
                i += kObjectEscUnits;
            } else if (u == kEscField) {
                s += wchar_t(0xFFFD);
                i += EscapeUnitsAt(p->text, i);
            } else {
                s += wchar_t(u);
                ++i;
            }
        }
        out.push_back(s);
    }
    return out;
}

std::wstring HtmlJoined(const Story* story) {
    std::wstring s;
    const auto texts = HtmlTexts(story);
    for (size_t i = 0; i < texts.size(); ++i) s += (i ? L"|" : L"") + texts[i];
    return s;
}

CharFormat HtmlFormatAt(Document* doc, const Paragraph* para, int ch) {
    int unit = 0, seen = 0;
    while (unit < para->length) {
        if (para->text[unit] == kEscFormat) {
            unit += kFormatEscUnits;
            continue;
        }
        // Tested only once format escapes are passed, so one standing right before character `ch`
        // already lies behind `unit`. A field or object counts as one character, whatever its
        // length.
        if (seen == ch) break;
        ++seen;
        unit += EscapeUnitsAt(para->text, unit);
    }
    CharFormat f;
    GetCharFormatAt(doc, para, unit + 1, &f);
    return f;
}

const ParaFormat& HtmlParaFormatOf(Document* doc, const Paragraph* para) { return *GetParagraphFormat(doc, para); }

std::vector<Table*> HtmlTables(Document* doc, const Story* story) {
    std::vector<Table*> out;
    // Goes only through this story's own paragraphs; for a nested table, pass the story of the
    // cell that holds it.
    for (Paragraph* p : HtmlParagraphs(story))
        if (Table* t = GetParagraphTable(doc, p)) out.push_back(t);
    return out;
}

void HtmlReaderTest::SetUp() {
    ASSERT_TRUE(texts.Loaded()) << "the shipped language file is needed";
    // The built-in colours, as the program's start-up loads them.
    ASSERT_TRUE(LoadBuiltInColours());
    gMessages.clear();
    SetLoadMessageHook(RecordMessage);
}

void HtmlReaderTest::TearDown() { SetLoadMessageHook(nullptr); }

std::vector<uint32_t>& HtmlReaderTest::Messages() { return gMessages; }

std::wstring HtmlReaderTest::Write(const wchar_t* name, const std::string& bytes) {
    std::wstring path = scratch.File(name);
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    if (!bytes.empty()) WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
    // The file was opened without sharing, so the handle must be closed before the loader can open
    // it.
    CloseHandle(f);
    return path;
}

int32_t HtmlReaderTest::Load(const std::wstring& path, int32_t type, HtmlDocPtr* doc) {
    // Frees the document a previous load left in `doc`, so one pointer can serve several pages in
    // turn.
    doc->reset(NewDocument(nullptr, 0));
    wchar_t buffer[261];
    wcsncpy(buffer, path.c_str(), 260);
    // wcsncpy writes no terminator when the path fills all 260 characters.
    buffer[260] = 0;
    return LoadDocumentByType(doc->get(), buffer, type, 0);
}

HtmlDocPtr HtmlReaderTest::Page(const std::string& html) {
    HtmlDocPtr doc;
    // EXPECT, since ASSERT cannot be used in a function that returns a value; the document is
    // returned even when the load fails.
    EXPECT_EQ(Load(Write(L"t.html", html), 0, &doc), 1);
    return doc;
}
