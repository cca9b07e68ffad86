/*
 * Loads corpus files as Word documents and reads text, formats and fonts back for the import
 * tests. LoadAsWord returns the document whatever the load's result, so a caller checks that
 * result before relying on the content. The text readers step through a paragraph's 16-bit units,
 * where one escape can span several. The walks over the body stop at the paragraph that has no
 * next, so that last one is never read.
 */
#include "tests/wordimport/word_test_support.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/test_paths.h"
#include "wordformat/word_font_record.h"
#include "wordformat/word_string_tables.h"
#include "wordimport/word_export.h"
#include "wordimport/word_export_document.h"
#include "wordimport/word_importer.h"

std::wstring WordCorpusFile(const std::wstring& name) {
    std::wstring path = WindowsPathOf(QLV_WORD_IMPORT_CORPUS) + L"\\" + name;
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

bool HaveWordCorpus() {
    DWORD attr = GetFileAttributesW(WindowsPathOf(QLV_WORD_IMPORT_CORPUS).c_str());
    // INVALID_FILE_ATTRIBUTES has all its bits set, so the directory test alone would accept a
    // missing folder.
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

void DocumentFreer::operator()(Document* doc) const { FreeDocument(doc); }

OwnedDocument LoadAsWord(const std::wstring& path, int32_t* result) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    wchar_t buffer[261];
    wcsncpy(buffer, path.c_str(), 260);
    // wcsncpy writes no terminator when the path has 260 characters or more; this ends the text,
    // cut to 260.
    buffer[260] = 0;
    *result = LoadDocumentByType(doc.get(), buffer, kTypeWord, 1);
    return doc;
}

void IgnoreLoadMessage(uint32_t, const wchar_t*) {}
int AnswerNoToAll(uint32_t) { return IDNO; }

std::wstring VisibleText(const Paragraph* para) {
    std::wstring s;
    for (int i = 0; i < para->length;) {
        const uint16_t u = para->text[i];
        if (u == kEscFormat || u == kEscObject || u == kEscField || u == kEscMarker) {
            const int n = EscapeUnitsAt(para->text, i);
            // A step of at least one unit keeps the loop moving when no escape length comes back.
            i += n > 0 ? n : 1;
            continue;
        }
        s += wchar_t(u);
        ++i;
    }
    return s;
}

std::wstring ShownText(const Paragraph* para) {
    std::wstring s;
    for (int i = 0; i < para->length;) {
        const uint16_t u = para->text[i];
        if (u == kEscFormat || u == kEscObject || u == kEscField || u == kEscMarker) {
            const int n = EscapeUnitsAt(para->text, i);
            // The record is checked against the paragraph's length before its stored text is read.
            if (u == kEscField && SoundFieldRecordAt(para->text, i, para->length) > 0)
                if (const wchar_t* stored = StoredFieldText(para->text + i)) s += stored;
            i += n > 0 ? n : 1;
            continue;
        }
        s += wchar_t(u);
        ++i;
    }
    return s;
}

WordFontTable* ScratchFontTable::Make(std::initializer_list<std::pair<const wchar_t*, uint8_t>> faces) {
    if (!scratch.stream) return nullptr;
    uint32_t length = 0;
    {
        // The writing table has a scope of its own, so it is destroyed before a second table reads
        // the same stream.
        WordFontTable out;
        if (!out.ReadFontTable(0, 0, scratch.stream, 1, 0, 0, 0, 0)) return nullptr;
        for (const auto& face : faces) {
            FontNameRecord ffn;
            std::wcscpy(ffn.xszFfn, face.first);
            ffn.chs = face.second;
            // Two bytes for each character and for the terminator: "Arial" gives 39 + 2 * 6 = 51.
            ffn.cbFfnM1 = uint8_t(39 + 2 * (std::wcslen(face.first) + 1));
            if (!out.AddFontEntry(&ffn, nullptr)) return nullptr;
        }
        if (!out.Flush(&length)) return nullptr;
    }
    auto* fonts = new WordFontTable;
    if (!fonts->ReadFontTable(0, length, scratch.stream, 0, 0, 0, 0, 0)) {
        delete fonts;
        return nullptr;
    }
    return fonts;
}

std::wstring BodyText(const Document* doc, const wchar_t* separator) {
    std::wstring text;
    for (const Paragraph* p = doc->body.first; p && p->next; p = p->next) text += VisibleText(p) + separator;
    return text;
}

bool FormatOfWord(Document* doc, const wchar_t* word, CharFormat* out, const Paragraph** where) {
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next) {
        std::wstring chars;
        // Runs parallel to chars: units[k] is the paragraph position that character k came from.
        // Format escapes enter neither, so a word is found even when its format changes midway,
        // while other escapes leave their first unit in chars and break a match.
        std::vector<int> units;
        for (int i = 0; i < p->length;) {
            int n = EscapeUnitsAt(p->text, i);
            if (p->text[i] == kEscFormat) {
                i += kFormatEscUnits;
                continue;
            }
            chars += wchar_t(p->text[i]);
            units.push_back(i);
            i += n > 0 ? n : 1;
        }
        size_t at = chars.find(word);
        if (at == std::wstring::npos) continue;
        GetCharFormatAt(doc, p, units[at] + 1, out);
        if (where) *where = p;
        return true;
    }
    return false;
}
