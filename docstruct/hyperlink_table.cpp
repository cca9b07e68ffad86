#include "docstruct/hyperlink_table.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/hyperlink.h"
#include "base/memory.h"
#include "base/paths.h"
#include "base/string_functions.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docstruct/bookmark.h"
#include "services/debug_log.h"
#include "docmodel/document_heaps.h"

void SetLinkField(wchar_t* field, int units, const wchar_t* text) {
    std::memset(field, 0, size_t(units) * sizeof(wchar_t));
    if (!text) return;
    for (int i = 0; i < units && text[i]; ++i) field[i] = text[i];
}

void CopyLinkFieldText(const wchar_t* field, int units, wchar_t* out) {
    const int n = LinkFieldLength(field, units);
    std::memcpy(out, field, size_t(n) * sizeof(wchar_t));
    out[n] = 0;
}

int LinkFieldLength(const wchar_t* field, int units) {
    int n = 0;
    while (n < units && field[n]) ++n;
    return n;
}

namespace {

// Case-folded equality of two fields of the same size.
bool SameField(const wchar_t* a, const wchar_t* b, int units) {
    wchar_t x[kLinkAddressUnits + 1];
    wchar_t y[kLinkAddressUnits + 1];
    const int n = LinkFieldLength(a, units);
    const int m = LinkFieldLength(b, units);
    if (n != m) return false;
    std::memcpy(x, a, size_t(n) * sizeof(wchar_t));
    std::memcpy(y, b, size_t(m) * sizeof(wchar_t));
    x[n] = y[m] = 0;
    return CompareWideStrings(x, y, 0) == 0;
}

bool IsFree(const HyperlinkTableEntry& e) { return e.kind == 0 && !e.address[0] && !e.location[0]; }

// While a document is read, its links are found through their folded
// address and location: a page of thousands of links compared each new one
// with all the others. The index gives what the walk gives (the lowest equal
// entry, else the lowest free one, else a new one); during a read the table
// changes only here, and a table replaced or cut meanwhile is indexed again.
struct HyperlinkIndex {
    const Document* doc = nullptr;
    const HyperlinkTableEntry* items = nullptr;
    int indexed = 0;  // entries [0, indexed) are in lowest or freeEntries
    std::unordered_map<std::wstring, int> lowest;
    std::vector<int> freeEntries;  // ascending
    size_t nextFree = 0;
};
HyperlinkIndex gHyperlinkIndex;

// The address and the location folded, a NUL between (neither holds one).
std::wstring FoldedLinkKey(const HyperlinkTableEntry& e) {
    const int a = LinkFieldLength(e.address, kLinkAddressUnits);
    const int l = LinkFieldLength(e.location, kLinkLocationUnits);
    std::wstring key(size_t(a + 1 + l + 1), L'\0');
    FoldWideCopy(&key[0], e.address, uint32_t(a));
    FoldWideCopy(&key[size_t(a + 1)], e.location, uint32_t(l));
    key.resize(size_t(a + 1 + l));
    return key;
}

void IndexEntry(HyperlinkIndex& x, const HyperlinkTableEntry* items, int i) {
    const HyperlinkTableEntry& e = items[i];
    if (!e.address[0] && !e.location[0]) {
        if (i >= 1 && IsFree(e)) x.freeEntries.push_back(i);
        return;
    }
    x.lowest.emplace(FoldedLinkKey(e), i);
}

void CatchUp(HyperlinkIndex& x, const DocTable<HyperlinkTableEntry>& table) {
    if (x.items != table.items || x.indexed > table.count) {
        const Document* doc = x.doc;
        x = HyperlinkIndex{};
        x.doc = doc;
        x.items = table.items;
    }
    for (; x.indexed < table.count; ++x.indexed) IndexEntry(x, table.items, x.indexed);
}

}  // namespace

int BeginHyperlinkIndex(Document* doc) {
    if (gHyperlinkIndex.doc) return 0;
    gHyperlinkIndex = HyperlinkIndex{};
    gHyperlinkIndex.doc = doc;
    return 1;
}

void EndHyperlinkIndex(Document* doc) {
    if (gHyperlinkIndex.doc == doc) gHyperlinkIndex = HyperlinkIndex{};
}

int FindOrAddHyperlink(Document* doc, HyperlinkTableEntry* entry) {
    entry->kind = kHyperlinkEntryKind;
    DocTable<HyperlinkTableEntry>& table = doc->hyperlinks;
    if (table.count >= kHyperlinkTableLimit) {
        // Native files cannot hold more; say so once per document.
        if (!doc->hyperlinkLimitLogged) {
            doc->hyperlinkLimitLogged = 1;
            LogPrintf(1, L"hyperlink table full (%d entries): new links are dropped", table.count);
        }
        return 0;
    }
    HyperlinkIndex* index = gHyperlinkIndex.doc == doc ? &gHyperlinkIndex : nullptr;
    if (table.count > 0) {
        if (!entry->address[0] && !entry->location[0]) return 0;
        if (index) {
            CatchUp(*index, table);
            const auto found = index->lowest.find(FoldedLinkKey(*entry));
            if (found != index->lowest.end()) return found->second;
            for (; index->nextFree < index->freeEntries.size(); ++index->nextFree) {
                const int i = index->freeEntries[index->nextFree];
                if (!IsFree(table.items[i])) continue;
                table.items[i] = *entry;
                index->lowest.emplace(FoldedLinkKey(*entry), i);
                ++index->nextFree;
                return i;
            }
        } else {
            for (int i = 0; i < table.count; ++i) {
                const HyperlinkTableEntry& e = table.items[i];
                if (SameField(e.address, entry->address, kLinkAddressUnits) &&
                    SameField(e.location, entry->location, kLinkLocationUnits))
                    return i;
            }
            for (int i = 1; i < table.count; ++i) {
                if (!IsFree(table.items[i])) continue;
                table.items[i] = *entry;
                return i;
            }
        }
    }
    // Room for half as many again: a table grown by a few entries at a time
    // was copied whole every few links.
    const int capacity = std::min(kHyperlinkTableLimit, table.count + std::max(8, table.count / 2));
    auto* items = static_cast<HyperlinkTableEntry*>(
        GrowDocumentTable(doc, table.items, table.count, int(sizeof(HyperlinkTableEntry)), capacity, false));
    if (!items) return -1;
    table.items = items;
    items[table.count] = *entry;
    const int added = table.count++;
    if (index) CatchUp(*index, table);
    return added;
}

int CopyHyperlinkToDocument(Document* source, Document* target, int index) {
    if (index == kNotSet16 || index <= 0 || source == target) return index;
    if (index >= source->hyperlinks.count) return 0;
    HyperlinkTableEntry entry = source->hyperlinks.items[index];
    // A target without a table first gets its empty entry 0.
    if (target->hyperlinks.count == 0) {
        HyperlinkTableEntry none{};
        if (FindOrAddHyperlink(target, &none) < 0) return -1;
    }
    return FindOrAddHyperlink(target, &entry);
}

HyperlinkTableEntry* CopyHyperlinkTable(Document* doc, const HyperlinkTableEntry* entries, int count) {
    const int n = count > 0 ? count : 1;
    auto* copy = static_cast<HyperlinkTableEntry*>(
        AllocDocumentBlock(doc, uint32_t(n) * uint32_t(sizeof(HyperlinkTableEntry))));
    if (!copy) return nullptr;
    std::memset(static_cast<void*>(copy), 0, size_t(n) * sizeof(HyperlinkTableEntry));
    if (count > 0 && entries) std::memcpy(static_cast<void*>(copy), entries, size_t(count) * sizeof(HyperlinkTableEntry));
    return copy;
}

void HyperlinkFromEntry(const HyperlinkTableEntry& entry, Hyperlink* out) {
    ClearHyperlink(*out);
    wchar_t address[kLinkAddressUnits + 1];
    wchar_t location[kLinkLocationUnits + 1];
    CopyLinkFieldText(entry.address, kLinkAddressUnits, address);
    CopyLinkFieldText(entry.location, kLinkLocationUnits, location);
    if (!address[0])
        out->kind = location[0] ? kLinkBookmark : kLinkNone;
    else if (IsUrl(address))
        out->kind = kLinkWeb;
    else if (IsMailtoLink(address))
        out->kind = kLinkMail;
    else
        out->kind = kLinkFile;
    if (address[0]) out->target.Assign(address);
    if (location[0]) out->secondText.Assign(location);
}

int IsAbsoluteLinkPath(const wchar_t* text) {
    return text && (wcschr(text, L':') != nullptr || wcsstr(text, L"\\\\") != nullptr) ? 1 : 0;
}

int ResolveLinkPath(const Document* doc, const wchar_t* text, wchar_t* out) {
    out[0] = 0;
    if (!text || !text[0]) return 0;
    if (!IsAbsoluteLinkPath(text) && doc && wcschr(doc->fileName, L'\\'))
        return MakeSiblingPath(doc->fileName, out, text) ? 1 : 0;
    if (wcslen(text) > 260) return 0;
    wcscpy(out, text);
    return 1;
}

void InitHyperlinkFieldMarks(HyperlinkTableEntry* entry) {
    entry->address[0] = 1;
    entry->location[0] = 1;
}

void MarkEqualHyperlinkFields(const HyperlinkTableEntry* entry, HyperlinkTableEntry* other) {
    if (SameField(entry->address, other->address, kLinkAddressUnits)) other->address[0] = 1;
    if (SameField(entry->location, other->location, kLinkLocationUnits)) other->location[0] = 1;
}

