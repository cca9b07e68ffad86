// The document's hyperlink table: the fixed-size entries that character
// formats point at (index 0 means no link), finding or adding an entry,
// copying entries between documents and following a link from the view.
#pragma once
#include <cstdint>

struct Document;
struct View;
struct Hyperlink;

constexpr int kLinkAddressUnits = 255;
constexpr int kLinkLocationUnits = 20;
constexpr int kLinkNameUnits = 255;
// Every entry added through FindOrAddHyperlink has this kind; 0 marks a
// free entry.
constexpr uint16_t kHyperlinkEntryKind = 5;
// Native files hold at most this many entries, index 0 included.
constexpr int kHyperlinkTableLimit = 8001;

// One entry, the same in memory and in native files (1064 bytes). The
// texts are NUL-terminated when shorter than their fields.
struct HyperlinkTableEntry {
    uint16_t kind;
    uint16_t value;  // carried along unchanged
    wchar_t address[kLinkAddressUnits];    // file path, URL or "mailto:" address
    wchar_t location[kLinkLocationUnits];  // a bookmark in the target
    wchar_t name[kLinkNameUnits];          // the link's own name
};
static_assert(sizeof(HyperlinkTableEntry) == 1064, "hyperlink entries are 1064 bytes");

// Fills a field from a text, cut to the field and NUL-padded.
void SetLinkField(wchar_t* field, int units, const wchar_t* text);
// The length of a field's text (a full field has no terminator).
int LinkFieldLength(const wchar_t* field, int units);
// A field's text as a terminated string (out holds units + 1).
void CopyLinkFieldText(const wchar_t* field, int units, wchar_t* out);

// The index of an entry with the same address and location (case-folded),
// else of a reused free entry or the appended one. 0 when the table is full
// or the entry has neither address nor location, -1 without memory. The
// entry's kind is set to 5 first. The first entry of a document without a
// table becomes index 0, whatever it holds.
int FindOrAddHyperlink(Document* doc, HyperlinkTableEntry* entry);
// While one document is read, FindOrAddHyperlink finds its links through an
// index instead of a walk of the table (one document at a time: 0 when
// another holds it; End only for the document that began it).
int BeginHyperlinkIndex(Document* doc);
void EndHyperlinkIndex(Document* doc);
// Copies entry `index` of the source into the target; the target's index
// (0 for none or a bad index, -1 without memory).
int CopyHyperlinkToDocument(Document* source, Document* target, int index);
// A new array of count copies of the entries in the document's pool; null
// without memory.
HyperlinkTableEntry* CopyHyperlinkTable(Document* doc, const HyperlinkTableEntry* entries, int count);

// The entry as a link record: a bookmark, web, mail or file link by its
// address, the location as its second text.
void HyperlinkFromEntry(const HyperlinkTableEntry& entry, Hyperlink* out);

// An address with a drive colon or two backslashes in a row.
int IsAbsoluteLinkPath(const wchar_t* text);
// The path a file link opens: a relative address beside the document's
// file (when that has a folder), else the address unchanged. 1 when made.
int ResolveLinkPath(const Document* doc, const wchar_t* text, wchar_t* out);


// Mark character 1 in the first unit of the address and location fields:
// both of entry, and each field of other that equals entry's.
void InitHyperlinkFieldMarks(HyperlinkTableEntry* entry);
void MarkEqualHyperlinkFields(const HyperlinkTableEntry* entry, HyperlinkTableEntry* other);

// The bit of view option word A that opens followed links in a new window.
constexpr uint32_t kViewOptionLinksInNewWindow = 0x02;
