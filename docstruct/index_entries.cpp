#include "docstruct/index_entries.h"

#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/field_record.h"
#include "docmodel/document_heaps.h"
#include "services/language_file.h"
#include "docmodel/field_kind_marks.h"

namespace {

constexpr uint16_t kParaShowsIndexEntry = 0x200;
constexpr uint16_t kDocShowIndexEntries = 0x80;
constexpr int kStringListGrowth = 10;

uint8_t PayloadByte(const uint16_t* record, int b) {
    return uint8_t(GetFieldData(record)[b / 2] >> (8 * (b & 1)));
}

void SetPayloadByte(uint16_t* record, int b, uint8_t value) {
    uint16_t& w = GetFieldData(record)[b / 2];
    w = (b & 1) ? uint16_t((w & 0x00FF) | (value << 8)) : uint16_t((w & 0xFF00) | value);
}

bool IsIndexEntry(const uint16_t* record) {
    return FieldType(record) == kFieldNamedItem && FieldPayloadUnits(record) >= kIndexEntryPayloadUnits;
}

// Replaces the text area with the text, cut to 63 characters.
void StoreEntryText(uint16_t* record, const wchar_t* text, int length) {
    uint16_t* area = record + kIndexEntryTextUnit;
    std::memset(area, 0, kIndexEntryTextUnits * sizeof(uint16_t));
    if (length > kIndexEntryTextUnits - 1) length = kIndexEntryTextUnits - 1;
    for (int i = 0; i < length; ++i) area[i] = uint16_t(text[i]);
}

int TextLength(const uint16_t* record) {
    const uint16_t* area = record + kIndexEntryTextUnit;
    int n = 0;
    while (n < kIndexEntryTextUnits && area[n]) ++n;
    return n;
}

}  // namespace

int MakeNameEscape(uint16_t* buffer, int* room, const wchar_t* name) {
    const int given = *room;
    *room = kIndexEntryRecordUnits;
    if (given < kIndexEntryRecordUnits || !buffer) return 0;
    uint16_t record[kIndexEntryRecordUnits];
    BuildFieldRecord(record, kIndexEntryPayloadUnits * 2, kFieldNamedItem);
    int n = name ? int(wcslen(name)) : 0;
    if (n > kIndexEntryNameChars) n = kIndexEntryNameChars;
    SetPayloadByte(record, 3, uint8_t(n));
    StoreEntryText(record, name ? name : L"", n);
    std::memcpy(buffer, record, sizeof record);
    return 1;
}

int CopyEscapeText(const uint16_t* record, wchar_t* out, int max) {
    if (!IsIndexEntry(record)) {
        if (out && max > 0) out[0] = 0;
        return 0;
    }
    const uint16_t* area = record + kIndexEntryTextUnit;
    const int stored = TextLength(record);
    int prefix = (PayloadByte(record, 1) & kIndexEntryPrefixShown) ? PayloadByte(record, 2) : 0;
    if (prefix > stored) prefix = stored;
    int length = PayloadByte(record, 3);
    if (length > stored - prefix) length = stored - prefix;
    if (out) {
        if (max <= 0) return length;
        if (length > max - 1) length = max - 1;
        for (int i = 0; i < length; ++i) out[i] = wchar_t(area[prefix + i]);
        out[length] = 0;
    }
    return length;
}

const wchar_t* IndexEntryFieldText(Story* story, Paragraph* para, uint16_t* record, int refresh) {
    if (!story || !record || !IsIndexEntry(record)) return nullptr;
    Document* doc = story->doc;
    if (para) para->flags |= kParaShowsIndexEntry;
    if (doc) MarkObjectFlags(doc, story, kFieldKindBookmark);
    const bool wanted = doc && (doc->optionsA & kDocShowIndexEntries);
    const bool shown = (PayloadByte(record, 1) & kIndexEntryPrefixShown) != 0;
    if (refresh && TextLength(record) > 0 && shown != wanted) {
        wchar_t name[kIndexEntryTextUnits];
        const int nameLength = CopyEscapeText(record, name, kIndexEntryTextUnits);
        if (wanted) {
            wchar_t format[31] = L"";
            if (!GetLanguageString(TEXT_ID(16282), format, 31) || !format[0]) return nullptr;
            // The name stands where the format's first "%s" is.
            const wchar_t* mark = wcsstr(format, L"%s");
            const int prefix = mark ? int(mark - format) : int(wcslen(format));
            wchar_t text[128];
            int n = 0;
            for (int i = 0; i < prefix && n < 127; ++i) text[n++] = format[i];
            for (int i = 0; i < nameLength && n < 127; ++i) text[n++] = name[i];
            for (const wchar_t* p = mark ? mark + 2 : L""; *p && n < 127; ++p) text[n++] = *p;
            StoreEntryText(record, text, n);
            SetPayloadByte(record, 2, uint8_t(prefix < kIndexEntryTextUnits - 1 ? prefix : kIndexEntryTextUnits - 1));
            SetPayloadByte(record, 1, uint8_t(PayloadByte(record, 1) | kIndexEntryPrefixShown));
        } else {
            StoreEntryText(record, name, nameLength);
            SetPayloadByte(record, 2, 0);
            SetPayloadByte(record, 1, uint8_t(PayloadByte(record, 1) & ~kIndexEntryPrefixShown));
        }
    }
    if (!wanted || TextLength(record) == 0) return nullptr;
    return FieldTextAt(record, kIndexEntryTextUnit);
}

int FindSortedString(const SortedStringList* list, const wchar_t* text, int* position) {
    if (position) *position = 0;
    if (!list || list->count <= 0) return -1;
    int low = 0, high = list->count;
    while (high != low + 1) {
        const int mid = (low + high) / 2;
        const int order = CompareWideStrings(text, list->strings[mid], 0);
        if (order == 0) return mid;
        if (order < 0) high = mid;
        else low = mid;
    }
    const int order = CompareWideStrings(text, list->strings[low], 0);
    if (order == 0) return low;
    if (position) *position = order < 0 ? low : low + 1;
    return -1;
}

int FindOrAddDocumentString(Document* doc, const wchar_t* text) {
    SortedStringList& list = doc->strings;
    int place = 0;
    const int found = FindSortedString(&list, text, &place);
    if (found >= 0) return found;
    if (list.count >= list.capacity) {
        const int capacity = list.capacity + kStringListGrowth;
        const uint32_t bytes = uint32_t(capacity) * sizeof(wchar_t*);
        void* grown = list.strings ? ReallocDocumentBlock(list.strings, bytes) : AllocDocumentSmallBlock(doc, bytes);
        if (!grown) return -1;
        list.strings = static_cast<wchar_t**>(grown);
        list.capacity = capacity;
    }
    const size_t n = wcslen(text) + 1;
    auto* copy = static_cast<wchar_t*>(AllocDocumentSmallBlock(doc, uint32_t(n * sizeof(wchar_t))));
    if (!copy) return -1;
    wmemcpy(copy, text, n);
    std::memmove(list.strings + place + 1, list.strings + place, size_t(list.count - place) * sizeof(wchar_t*));
    list.strings[place] = copy;
    ++list.count;
    return place;
}
