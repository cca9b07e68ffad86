/*
 * Gives a hyperlink an index in the document's table, reusing an equal entry so that repeated
 * links share one.
 */
#include "view/word_hyperlink_least.h"

#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "shell/document_heaps.h"
#include "docmodel/document.h"
#include "view/docmodel_least.h"

// Flags, target and sub-address must all match, case included; a null target equals an empty one.
// Returns -1 when memory or the table fails.
int FindOrAddHyperlink(Document* doc, const HyperlinkEntry* entry) {
    const wchar_t* address = entry->target ? entry->target : L"";
    for (int i = 1; i < doc->hyperlinks.count; ++i) {
        const HyperlinkEntry& e = doc->hyperlinks.items[i];
        if (e.flags == entry->flags && std::wcscmp(e.target ? e.target : L"", address) == 0 &&
            std::wcscmp(e.subAddress, entry->subAddress) == 0)
            return i;
    }
    // An empty table first receives a blank entry, which the search skips by starting at 1.
    if (doc->hyperlinks.count == 0) {
        HyperlinkEntry none{};
        if (AddHyperlink(doc, &none) < 0) return -1;
    }
    HyperlinkEntry copy = *entry;
    // The caller keeps its own string; the table's entry gets a separate copy, or null for an
    // empty address.
    copy.target = nullptr;
    if (*address) {
        const size_t n = std::wcslen(address) + 1;
        copy.target = static_cast<wchar_t*>(AllocDocumentSmallBlock(doc, uint32_t(n * sizeof(wchar_t))));
        if (!copy.target) return -1;
        std::memcpy(copy.target, address, n * sizeof(wchar_t));
    }
    const int index = AddHyperlink(doc, &copy);
    // No entry took the copied string, so it is released here.
    if (index < 0 && copy.target) PoolFree(copy.target);
    return index;
}
