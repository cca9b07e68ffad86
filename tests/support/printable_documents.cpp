/*
 * Writes a native file from paragraphs and loads it with LoadDocumentByType, so the document comes
 * through the file reader rather than from structures built in memory. The file stays at path
 * afterwards.
 */
#include "tests/support/printable_documents.h"

#include <cstdio>
#include <cwchar>

#include "docmodel/document.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"

Document* LoadNativeDocument(const std::wstring& path, std::vector<NativeParagraph> list,
                             const std::vector<const Section*>& sections) {
    NativeParagraph end;
    end.runs = {{0}};
    // The added closing paragraph joins the last one's section, so it doesn't switch to another.
    if (!list.empty()) end.section = list.back().section;
    list.push_back(end);
    NativeFileSpec recipe;
    recipe.major = 3;
    recipe.minor = 15;
    recipe.records.push_back({17, 2, NativeBytes(false).U16(1).Bytes()});
    // Depends on how many records are pushed, 2 or 3 with sections: 12 + 10 + 16 + 2 = 40, or 48.
    // Another record would change it.
    const uint32_t at = 12 + 10 + 8 * uint32_t(sections.empty() ? 2 : 3) + 2;
    recipe.records.push_back({4, 0, NativeBodyText(list, 315, false, false, false, at)});
    if (!sections.empty()) {
        std::vector<NativeSection> stored;
        for (const Section* section : sections) stored.push_back({section, {}});
        recipe.records.push_back({10, uint16_t(sections.size()), NativeSections(stored, 315, false)});
    }
    const std::string bytes = BuildNativeFile(recipe);
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return nullptr;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    Document* doc = NewDocument(nullptr, 0);
    wchar_t copy[261] = {};
    // Copies at most 260 characters, so the zeroed last one still ends the string.
    wcsncpy(copy, path.c_str(), 260);
    if (!doc || !LoadDocumentByType(doc, copy, kTypeNative, 0)) return nullptr;
    return doc;
}

NativeParagraph TextParagraph(const std::vector<uint16_t>& units, uint16_t section) {
    NativeParagraph p;
    p.text = units;
    p.runs = {{0}};
    p.section = section;
    return p;
}

std::vector<uint16_t> TextUnits(const std::wstring& t) { return std::vector<uint16_t>(t.begin(), t.end()); }
