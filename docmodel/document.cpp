/*
 * Keeps two kinds of per-document data: the table that turns object pointers into 32-bit handles
 * for text streams, and the texts and lists that fields draw on. Registering hands out a slot
 * index plus one, lookup reverses that, and release empties the slot for the next registration;
 * all three share the table's count and its lowest-free hint. The setters store their own copies
 * in blocks the document owns, and the free functions release those blocks and reset the fields.
 */
#include "docmodel/document.h"

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/format_tables.h"
#include "docmodel/object_handles_released.h"
#include "docstruct/document_data_source.h"
#include "docstruct/formula.h"
#include "services/shell_text.h"

// With ten full slots, releasing handle 3 sets freeFrom to 2; the next registration fills slot 2
// and returns 3 again. The one after scans slots 3 to 9, finds none free, appends at index 10 and
// returns 11.
uint32_t RegisterObjectHandle(Document* doc, InlineObject* object) {
    ObjectHandleTable& t = doc->objectHandles;
    // Released slots are taken again, the lowest first; a reader that
    // registers objects by the thousand must not search the full table
    // each time.
    for (int i = t.freeFrom > 0 ? t.freeFrom : 0; i < t.count; ++i) {
        if (!t.objects[i]) {
            t.objects[i] = object;
            t.freeFrom = i + 1;
            return uint32_t(i) + 1;
        }
    }
    // The table grows by half its size: by a fixed step, every growth
    // copied the whole table.
    auto* grown = static_cast<InlineObject**>(
        GrowDocumentTable(doc, t.objects, t.count, sizeof(InlineObject*), t.count + 16 + t.count / 2, false));
    if (!grown) return 0;
    t.objects = grown;
    t.objects[t.count++] = object;
    t.freeFrom = t.count;
    return uint32_t(t.count);
}

// A released handle gives null until its slot is taken again.
InlineObject* ObjectFromHandle(const Document* doc, uint32_t handle) {
    if (handle == 0 || handle > uint32_t(doc->objectHandles.count)) return nullptr;
    return doc->objectHandles.objects[handle - 1];
}

namespace {
// Shared by all documents and never reset; releasing the same handle twice counts twice.
uint32_t gHandlesReleased = 0;
}  // namespace

uint32_t ObjectHandlesReleased() { return gHandlesReleased; }

void ReleaseObjectHandle(Document* doc, uint32_t handle) {
    if (handle == 0 || handle > uint32_t(doc->objectHandles.count)) return;
    doc->objectHandles.objects[handle - 1] = nullptr;
    // The hint only moves down here, so that no empty slot ever lies below it, where registration
    // would not look.
    if (int32_t(handle - 1) < doc->objectHandles.freeFrom) doc->objectHandles.freeFrom = int32_t(handle - 1);
    ++gHandlesReleased;
}

int SetSummaryText(Document* doc, int offset, const wchar_t* text) {
    if (!doc || offset < 0 || offset >= kSummaryUnits) return 0;
    static const int kOffsets[] = {kSummaryTitle, kSummarySubject, kSummaryAuthor, kSummaryKeywords,
                                   kSummaryComments, kSummaryUnits};
    int room = 0;
    // An offset must be the exact start of a text: 180 gives room 300 - 180 = 120, while 181
    // matches nothing and is refused.
    for (int k = 0; k < 5; ++k)
        if (kOffsets[k] == offset) room = kOffsets[k + 1] - offset;
    if (!room) return 0;
    if (!doc->summary) {
        doc->summary = static_cast<wchar_t*>(AllocMem(kSummaryUnits * sizeof(wchar_t), 0));
        if (!doc->summary) return 0;
    }
    CopyWideText(doc->summary + offset, text ? text : L"", room);
    return 1;
}

int SetUserNames(Document* doc, const wchar_t* firstNames, const wchar_t* lastName) {
    if (!doc) return 0;
    FreeMem(doc->userFirstNames);
    FreeMem(doc->userLastName);
    doc->userFirstNames = DuplicateWideString(firstNames);
    doc->userLastName = DuplicateWideString(lastName);
    return 1;
}

void FreeFaxRecipients(FaxRecipientSet* list) {
    // Must run before the reset, which clears the count: three recipients mean six separate text
    // blocks.
    if (list->texts)
        for (int i = 0; i < 2 * list->count; ++i) FreeMem(list->texts[i]);
    FreeMem(list->texts);
    FreeMem(list->lengths);
    *list = FaxRecipientSet{};
}

void FreePageBackground(PageBackground* background) {
    FreeMem(background->data);
    *background = PageBackground{};
}

void FreeDocumentFieldData(Document* doc) {
    if (!doc) return;
    FreeFormulaVariables(doc);
    // Needs the merge record intact, so it comes before that record is overwritten below.
    FreeDocumentMergeData(doc);
    FreeMem(doc->summary);
    FreeMem(doc->userFirstNames);
    FreeMem(doc->userLastName);
    FreeMem(doc->namedObjects);
    FreeMem(doc->droppedFormEntries);
    FreeMem(doc->storyMasks);
    FreeFaxRecipients(&doc->fax);
    FreePageBackground(&doc->background);
    doc->summary = doc->userFirstNames = doc->userLastName = nullptr;
    doc->namedObjects = doc->droppedFormEntries = nullptr;
    doc->namedCount = doc->namedCapacity = doc->droppedFormCount = 0;
    doc->storyMasks = nullptr;
    doc->storyMaskCount = doc->storyMaskCapacity = 0;
    doc->documentFieldMask = 0;
    doc->totalPageCount = doc->layoutPage = doc->layoutSection = 0;
    doc->merge = DocumentMergeData{};
    doc->printerName[0] = doc->reservationText[0] = 0;
    doc->documentFlags = 0;
    doc->storedPageCounts[0] = doc->storedPageCounts[1] = -1;
    doc->mergeSettingValue = 0;
}
