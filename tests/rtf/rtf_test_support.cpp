/*
 * Gives the reader tests their documents and a way to look into them. A test writes bytes into its
 * scratch folder, Load makes a fresh document and hands the path to the load dispatch, and the
 * story helpers then turn the paragraphs back into strings and formats. SetUp empties the shared
 * message list and installs the hook that fills it; TearDown takes the hook out again, so the list
 * holds what one test's loads reported.
 */
#include "tests/rtf/rtf_test_support.h"

#include <windows.h>

#include <cwchar>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"

namespace {
std::vector<uint32_t> gMessages;
void RecordMessage(uint32_t id, const wchar_t*) { gMessages.push_back(id); }
}  // namespace

void RtfDocDeleter::operator()(Document* doc) const { FreeDocument(doc); }

RtfDocPtr NewTestDocument() { return RtfDocPtr(NewDocument(nullptr, 0)); }

std::vector<Paragraph*> StoryParagraphs(const Story* story) {
    std::vector<Paragraph*> out;
    // The paragraph without a next is the sentinel and stays out. A story whose first is null
    // gives an empty list.
    for (Paragraph* p = story->first; p && p->next; p = p->next) out.push_back(p);
    return out;
}

std::vector<std::wstring> StoryTexts(const Story* story) {
    std::vector<std::wstring> out;
    for (Paragraph* p : StoryParagraphs(story)) {
        std::wstring s;
        for (int i = 0; i < p->length;) {
            uint16_t u = p->text[i];
            if (u == kEscFormat) {
                i += kFormatEscUnits;
            } else if (u == kEscObject) {
                s += wchar_t(0xFFFC);
                i += kObjectEscUnits;
            } else if (u == kEscField) {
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

std::wstring Joined(const std::vector<std::wstring>& paragraphs) {
    std::wstring s;
    for (size_t i = 0; i < paragraphs.size(); ++i) s += (i ? L"|" : L"") + paragraphs[i];
    return s;
}

CharFormat FormatAtChar(Document* doc, const Paragraph* para, int ch) {
    int unit = 0;
    int seen = 0;
    while (unit < para->length) {
        uint16_t u = para->text[unit];
        // A format instruction is no character, while a field or an object counts as one. In a
        // paragraph that opens with an instruction, ch 0 stops behind it, and unit + 1 below asks
        // for the format with that instruction applied.
        if (u == kEscFormat) {
            unit += kFormatEscUnits;
            continue;
        }
        if (seen == ch) break;
        ++seen;
        unit += EscapeUnitsAt(para->text, unit);
    }
    CharFormat f;
    GetCharFormatAt(doc, para, unit + 1, &f);
    return f;
}

std::wstring FontName(Document* doc, int index) {
    if (index < 0 || index >= doc->fonts.count) return L"?";
    return doc->fonts.items[index].name;
}

void RtfReaderTest::SetUp() {
    ASSERT_TRUE(texts.Loaded()) << "the shipped language file is needed for list 15015";
    gMessages.clear();
    SetLoadMessageHook(RecordMessage);
}

void RtfReaderTest::TearDown() { SetLoadMessageHook(nullptr); }

std::vector<uint32_t>& RtfReaderTest::Messages() { return gMessages; }

std::wstring RtfReaderTest::Write(const wchar_t* name, const std::string& bytes) {
    std::wstring path = scratch.File(name);
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    if (!bytes.empty()) WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
    CloseHandle(f);
    return path;
}

int32_t RtfReaderTest::Load(const std::wstring& path, int32_t type, RtfDocPtr* doc) {
    *doc = NewTestDocument();
    // wcsncpy adds no terminator when the path fills all 260 units, so the last element is set by
    // hand.
    wchar_t buffer[261];
    wcsncpy(buffer, path.c_str(), 260);
    buffer[260] = 0;
    return LoadDocumentByType(doc->get(), buffer, type, 0);
}

