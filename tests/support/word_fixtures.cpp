#include "tests/support/word_fixtures.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "tests/support/document_loading.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/support/word_test_files.h"
#include "base/compound_stream.h"
#include "view/document_life.h"
#include "wordimport/word_export.h"
#include "wordimport/word_export_document.h"
#include "wordimport/word_importer.h"

int WriteWordFile(Document* doc, const std::wstring& path, int documentType) {
    WordImporter writer;
    return WriteWordDocumentFile(&writer, doc, path.c_str(), WordVersionForDocumentType(documentType));
}

bool WriteWordFromRtf(const std::string& rtf, const std::wstring& target, int documentType) {
    ShippedTexts texts;
    const std::wstring source = target + L".rtf";
    Document* doc = LoadBytesIntoNewDocument(source, rtf);
    DeleteFileW(source.c_str());
    if (!doc) return false;
    const int written = WriteWordFile(doc, target, documentType);
    FreeDocument(doc);
    return written == 1;
}

bool SetWordStyleIdentifier(const std::wstring& file, const wchar_t* name, uint16_t sti) {
    std::vector<uint8_t> table;
    const wchar_t* stream = nullptr;
    {
        WordTestFile word;
        if (!word.Open(file) || !word.table || word.version < 8) return false;
        table.resize(word.table->GetSize());
        word.table->Seek(0, 0);
        if (word.table->Read(table.data(), uint32_t(table.size())) != table.size()) return false;
        stream = word.fib->GetTableStreamFlag() ? L"1Table" : L"0Table";
    }
    // A style's name is a counted UTF-16 text after the 10 bytes of its
    // base (the first word of which holds the identifier in 12 bits),
    // which follow the style's 2-byte length.
    const size_t count = std::wcslen(name);
    for (size_t at = 12; at + 2 + count * 2 <= table.size(); ++at) {
        if (table[at] != count || table[at + 1] != 0) continue;
        bool same = true;
        for (size_t i = 0; same && i < count; ++i)
            same = table[at + 2 + i * 2] == uint8_t(name[i]) && table[at + 3 + i * 2] == uint8_t(name[i] >> 8);
        if (!same) continue;
        const size_t word0 = at - 10;
        const uint16_t value = uint16_t((table[word0] | table[word0 + 1] << 8) & 0xF000) | (sti & 0x0FFF);
        const std::wstring copy = file + L".sti";
        if (!CopyFileW(file.c_str(), copy.c_str(), FALSE)) return false;
        const bool ok = WriteDamagedWordCopy(copy, file, {{stream, uint32_t(word0), WordLe16(value)}});
        DeleteFileW(copy.c_str());
        return ok;
    }
    return false;
}
