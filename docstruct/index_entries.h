// Index-entry fields (a name, shown with a prefix while the document shows
// index entries) and the document's sorted string list.
#pragma once
#include <cstdint>

struct Document;
struct Paragraph;
struct SortedStringList;
struct Story;

// The index-entry record: 72 units, payload bytes 0 (zero), 1 (flags),
// 2 (prefix length), 3 (name length), then a 128-byte text area.
constexpr int kIndexEntryRecordUnits = 72;
constexpr int kIndexEntryPayloadUnits = 66;
constexpr int kIndexEntryNameChars = 44;
constexpr int kIndexEntryTextUnit = 5;    // record unit of the text area
constexpr int kIndexEntryTextUnits = 64;  // 63 characters and the terminator
constexpr uint8_t kIndexEntryPrefixShown = 0x02;
constexpr uint8_t kIndexEntryNotCollected = 0x04;

// Writes an index entry with the name (its first 44 characters) when at
// least 72 units of room are given: 1, else 0; *room becomes 72 either way.
int MakeNameEscape(uint16_t* buffer, int* room, const wchar_t* name);
// The entry's name without its prefix (at most max - 1 characters and a 0
// into out when given); its length.
int CopyEscapeText(const uint16_t* record, wchar_t* out, int max);
// The text the entry shows, or null. With refresh set, a prefix that no
// longer matches the document's display option is put on or taken off.
const wchar_t* IndexEntryFieldText(Story* story, Paragraph* para, uint16_t* record, int refresh);

// Bisection in case-folded order: the index of the text, or -1 with the
// place it would go in *position (when given).
int FindSortedString(const SortedStringList* list, const wchar_t* text, int* position);
// The index of the text in the document's list, a copy inserted at its
// place when missing; -1 without memory.
int FindOrAddDocumentString(Document* doc, const wchar_t* text);
