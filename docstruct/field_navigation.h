// Services over field records: the go-to search for fields and objects,
// the go-to dialog's name lists of calculations and references, template
// placeholders (lists, codes and expansion) and the few control operations
// the same dialogs use.
#pragma once
#include <windows.h>

#include <cstdint>

#include "docstruct/search_callbacks.h"

struct Document;
struct Story;
struct Paragraph;
struct View;
struct TextPosition;

// ---- Go-to search

constexpr int kFieldSearchAnyField = 24;

struct FieldSearchData {
    int32_t kind;     // a field type, or 24 for any field
    int32_t subkind;
    const wchar_t* mergeFieldName;  // may be null
};

struct ObjectSearchData {
    int32_t type;  // 0 any object but tables, 2 tables, 3 linked pictures, else an object type
    int32_t spare;
    int32_t result;
};

// Steps over a story's text from the position, forward or backward, and
// calls `visit` for every sound field record and every object item; the
// first visit that answers 1 ends the walk with 1.
using StoryItemVisitor = int (*)(Story* story, Paragraph* para, int pos, int units, void* user, SearchRange* out);
int WalkStoryItems(Story* story, const TextPosition* start, bool backward, StoryItemVisitor visit, void* user,
                   SearchRange* out);

int FieldSearchForward(Story* story, const TextPosition* start, void* data, SearchRange* out);
int FieldSearchBackward(Story* story, const TextPosition* start, void* data, SearchRange* out);
int ObjectSearchForward(Story* story, const TextPosition* start, void* data, SearchRange* out);
int ObjectSearchBackward(Story* story, const TextPosition* start, void* data, SearchRange* out);

// 1 when found (and selected); otherwise, with a message id, the message
// is shown under the caption 16156.
int GoToNextField(View* view, int backward, int kind, int subkind, uint32_t message);
int GoToNextObject(View* view, int backward, int wholeDocument, int type, uint32_t message);
// The form fields of the text, its frames and tables: mode 0 stops at every
// check box and drop-down list, mode 1 only at drop-down lists. 1 when
// found and selected; else the message "no further" is shown and 0.
int FindNextFormFieldResult(View* view, int backward, int mode);
// The payload of the first field record of that type from start to end
// (across paragraphs), or null.
uint16_t* FindFieldInRange(const TextPosition* start, const TextPosition* end, int type);

// ---- Name lists of the go-to dialog

constexpr int kNameBlockEntries = 50;
constexpr int kNameBlockTextUnits = 400;

struct NameEntry {
    int32_t nameOffset;  // in its block's text buffer
    Story* story;
    Paragraph* paragraph;
    int32_t charIndex;
    int32_t duplicates;
};

struct NameList {
    int32_t kind;
    wchar_t* text;
    int32_t used;
    int32_t capacity;
    NameEntry entries[kNameBlockEntries];
    int32_t count;
    NameList* next;
};

// Every field of the type (8 calculation, 21 reference) in every story of
// the document, in document order, under its code text; null without memory.
NameList* CollectListedItems(Document* doc, int kind);
void FreeNameList(NameList* list);
NameList* NewNameList(int kind);
NameEntry* GetNameEntry(NameList* list, int index);
const wchar_t* GetNameText(NameList* list, int index);
NameEntry* FindNameEntry(NameList* list, const wchar_t* name);
// Duplicate names become "name[1]", "name[2]", ...; 0 when no room could
// be made.
int AddNameToList(NameList* list, const wchar_t* name, Story* story, Paragraph* paragraph, int charIndex);
// Selects the field the entry stands for; 1.
int GoToNameEntry(View* view, const NameEntry* entry);

// ---- Template placeholders

constexpr int kPlaceholderMergeField = 0;
constexpr int kPlaceholderTemplateEntry = 6;
constexpr int kPlaceholderCalculation = 8;
constexpr int kPlaceholderNamedObject = 99;

// Copies up to 24 kinds, up to and including the first negative one.
void SetTemplatePlaceholderKinds(const int* kinds);
// Each placeholder name of the kinds (the kinds set last when null), in
// the order of the list.
using PlaceholderCallback = void (*)(const wchar_t* name, int kind, void* user);
void ForEachTemplatePlaceholder(Document* doc, const int* kinds, PlaceholderCallback callback, void* user);
void FillTemplatePlaceholderList(Document* doc, const int* kinds, HWND dialog, int control);
int GetSelectedPlaceholderKind(HWND dialog, int control, wchar_t* name, int capacity);
int GetSelectedPlaceholderText(HWND dialog, int control, Document* doc, wchar_t* output, int capacity, bool asCode);
// Characters written, or -1.
int ResolvePlaceholder(Document* doc, int kind, const wchar_t* name, wchar_t* output, int capacity, bool asCode);
// Copies the template with its placeholders filled in; always terminated.
int ExpandTemplateText(Document* doc, const wchar_t* text, wchar_t* output, int capacity, bool asCode);

// ---- Control operations of these dialogs (the program's own messages)

void PlaceCaretInEdit(HWND dialog, int control, int position);
void ReplaceEditSelection(HWND dialog, int control, const wchar_t* text);
int GetEditSelectionStart(HWND dialog, int control);
void GetSelectedListText(HWND dialog, int control, wchar_t* output);
