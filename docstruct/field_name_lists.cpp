// The go-to dialog's lists of calculations and references: names made
// unique, each remembering where its field stands.
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/view_notifications.h"
#include "docmodel/story.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/field_navigation.h"
#include "docstruct/field_record.h"
#include "docstruct/field_walk.h"
#include "services/shell_text.h"
#include "docmodel/editing_view.h"

namespace {

constexpr int kNameMax = 160;

// Adds 400 units or `needed`, whichever is more, so one growth is enough: with 390 of 400 used and
// 20 needed, the capacity becomes 800. When it answers false, `text` and `capacity` are unchanged.
bool GrowText(NameList* block, int needed) {
    if (block->used + needed <= block->capacity) return true;
    const int grow = needed > kNameBlockTextUnits ? needed : kNameBlockTextUnits;
    auto* text = static_cast<wchar_t*>(
        ReallocMem(block->text, uint32_t(block->capacity + grow) * sizeof(wchar_t), 0));
    if (!text) return false;
    block->text = text;
    block->capacity += grow;
    return true;
}

struct Collect {
    NameList* list;
    int kind;
};

// Answers 0 for listed and unlisted fields alike, also when AddNameToList found no room for the
// name.
int CollectField(Story* story, Paragraph* para, int offset, uint16_t* record, void* user) {
    auto* collect = static_cast<Collect*>(user);
    if (FieldType(record) != collect->kind) return 0;
    wchar_t code[kNameMax];
    if (collect->kind == kFieldCalculation) GetCalculationCodeText(record, code, kNameMax);
    else GetReferenceCodeText(record, code);
    // The place is kept as a character index, not a unit offset; GoToNameEntry converts it back.
    AddNameToList(collect->list, code, story, para, CharIndexFromUnits(para, offset));
    return 0;
}

}  // namespace

NameList* NewNameList(int kind) {
    // `used`, `count` and `next` are not set here, so this relies on AllocMem returning zeroed
    // memory.
    auto* list = static_cast<NameList*>(AllocMem(sizeof(NameList), 0));
    if (!list) return nullptr;
    list->kind = kind;
    list->text = static_cast<wchar_t*>(AllocMem(kNameBlockTextUnits * sizeof(wchar_t), 0));
    if (!list->text) {
        FreeMem(list);
        return nullptr;
    }
    list->capacity = kNameBlockTextUnits;
    return list;
}

void FreeNameList(NameList* list) {
    while (list) {
        // The link must be read before its block is freed.
        NameList* next = list->next;
        FreeMem(list->text);
        FreeMem(list);
        list = next;
    }
}

// The index runs across all blocks: with 50 entries in the first block, index 53 becomes entry 3
// of the second.
NameEntry* GetNameEntry(NameList* list, int index) {
    if (index < 0) return nullptr;
    for (NameList* block = list; block; block = block->next) {
        if (index < block->count) return &block->entries[index];
        index -= block->count;
    }
    return nullptr;
}

const wchar_t* GetNameText(NameList* list, int index) {
    if (index < 0) return nullptr;
    for (NameList* block = list; block; block = block->next) {
        if (index < block->count) return block->text + block->entries[index].nameOffset;
        index -= block->count;
    }
    return nullptr;
}

NameEntry* FindNameEntry(NameList* list, const wchar_t* name) {
    for (NameList* block = list; block; block = block->next)
        for (int i = 0; i < block->count; ++i)
            if (wcscmp(block->text + block->entries[i].nameOffset, name) == 0) return &block->entries[i];
    return nullptr;
}

// A second "Total" raises the first one's count to 1 and is stored as "Total[1]", a third as
// "Total[2]". If "Total[1]" is already taken by another field, the loop goes round again and makes
// "Total[1][1]".
int AddNameToList(NameList* list, const wchar_t* name, Story* story, Paragraph* paragraph, int charIndex) {
    if (!list) return 0;
    wchar_t unique[kNameMax + 16];
    CopyWideText(unique, name, kNameMax);
    while (NameEntry* same = FindNameEntry(list, unique)) {
        ++same->duplicates;
        wchar_t made[kNameMax + 16];
        if (wcscmp(unique, name) == 0) swprintf(made, kNameMax + 16, L"%ls[%d]", name, same->duplicates);
        else swprintf(made, kNameMax + 16, L"%ls[%d]", unique, same->duplicates);
        CopyWideText(unique, made, kNameMax + 16);
    }
    // Blocks fill strictly in order, so an entry's index is also its order of adding.
    NameList* block = list;
    while (block->count >= kNameBlockEntries && block->next) block = block->next;
    if (block->count >= kNameBlockEntries) {
        NameList* added = NewNameList(list->kind);
        if (!added) return 0;
        block->next = added;
        block = added;
    }
    const int length = int(wcslen(unique));
    // The text gets its room before the entry is counted, so a failure here leaves no half-made
    // entry behind.
    if (!GrowText(block, length + 1)) return 0;
    wcscpy(block->text + block->used, unique);
    // The entry keeps an offset, not a pointer, because GrowText may move the buffer.
    block->entries[block->count++] = NameEntry{block->used, story, paragraph, charIndex, 0};
    block->used += length + 1;
    return 1;
}

// The caller owns the list and releases it with FreeNameList. A document without such fields gives
// an empty list, not null.
NameList* CollectListedItems(Document* doc, int kind) {
    NameList* list = NewNameList(kind);
    if (!list) return nullptr;
    Collect collect{list, kind};
    ForEachFieldInDocument(doc, CollectField, &collect);
    return list;
}

// Selects from the entry's character to the start of the next one. The entry holds a plain
// paragraph pointer, so it may be used only while that paragraph exists.
int GoToNameEntry(View* view, const NameEntry* entry) {
    const int start = UnitsFromCharIndex(entry->paragraph, entry->charIndex);
    const int end = UnitsFromCharIndex(entry->paragraph, entry->charIndex + 1);
    const TextPosition from{entry->paragraph, uint16_t(start), 0, 0};
    const TextPosition to{entry->paragraph, uint16_t(end), 0, 0};
    GetViewNotifications().setViewCursorSimple(view, entry->story, &to, &from);
    return 1;
}
