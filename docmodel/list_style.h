// List styles: named nine-level numbering schemes kept as an array of
// blocks in the document's large pool, and the full label of a numbered
// paragraph, found by walking back in document order across table cells.
#pragma once
#include <cstdint>

#include "services/language_file.h"

struct Document;
struct Paragraph;
struct ParaFormat;
struct Story;
struct NumberingDef;

constexpr int kListStyleNameLength = 32;
constexpr int kListLevelCount = 9;
constexpr int kListPatternLength = 32;
constexpr int kListLabelCapacity = 451;

struct ListLevel {
    int16_t definition;  // NumberingDef index, 0 = none
    int16_t levelIndent;
    uint32_t flags;      // 2: a higher level does not end the walk for the level below
    uint32_t patternLength;
    wchar_t pattern[kListPatternLength];  // 0-8: the number of that level; else a character
};
static_assert(sizeof(ListLevel) == 76, "list levels are 76 bytes");

struct ListStyle {
    wchar_t name[kListStyleNameLength];  // terminated when shorter
    uint32_t flags;
    ListLevel levels[kListLevelCount];
};
static_assert(sizeof(ListStyle) == 752, "list styles are 752 bytes");

constexpr uint32_t kListStyleFree = 1;
constexpr uint32_t kListStyleHidden = 2;
constexpr uint32_t kListStyleSingleLevel = 4;
constexpr uint32_t kListStyleOutline = 0x10;
constexpr uint32_t kListLevelPassHigher = 2;
constexpr uint32_t kTextGenericListName = TEXT_ID(16987);

// The document reset's empty style 0; its index or -1.
int AddListStyle(Document* doc, const ListStyle* style);
int FindListStyleByName(const Document* doc, const wchar_t* name);
int FindOrAddListStyle(Document* doc, const ListStyle* style);
int AddNamedListStyle(Document* doc, const wchar_t* name, int templateIndex);
void InitDefaultListStyleLevels(Document* doc, ListStyle* style);
void InitListStyleLevelsFrom(Document* doc, ListStyle* style, NumberingDef* definitions);
int CopyListStyleToDocument(Document* source, Document* target, int index);
ListStyle** CopyListStyleArray(Document* doc, ListStyle* const* styles, int count);
int HideListStyle(Document* doc, int index);
int GetListStyleLevelCount(const Document* doc, int index);
int IsOutlineListStyle(const Document* doc, int index);
// Gives a paragraph a list style and level (the outline level for outline
// styles); its own numbering definition gives way to definition 0 and the
// left indent moves by the change of the numbering's indent. Returns 1.
int SetParagraphListLevel(Document* doc, Story* story, Paragraph* para, int index, int level);
void ApplyListStyleChange(Document* doc, int index, const ListStyle* previous);
void PurgeUnusedListStyles(Document* doc);

// The usable style at index (not free, not hidden), or null.
const ListStyle* GetUsableListStyle(const Document* doc, int index);
// The paragraph format's level within the style by the style's rule.
int ListLevelOf(const ListStyle* style, const ParaFormat* f);
// The indent that the format's numbering contributes: its list style's
// level definition indent plus the level indent, or its own definition's
// indent; 0 for definitions of type 1 or less and 11.
int ParagraphNumberingIndent(const Document* doc, const ParaFormat* f);

// How far the label reaches beyond its indent; with a buffer, the label
// itself (at most capacity - 1 units, terminated).
int ComputeListNumbers(Document* doc, Story* story, Paragraph* para, wchar_t* label, int capacity);

// A numbering pass (a layout run, a writer) in which the document is not
// edited: the walks back for higher levels reuse where earlier ones of the
// pass ended. Passes nest; forgetting drops what the pass knows after an
// edit in it. A reading pass (painting a page) also starts from what earlier
// reading passes learnt, kept until a paragraph is made or freed, another
// pass starts afresh or the layout forgets it.
void BeginListNumberingPass();
void BeginReadingListNumberingPass();
void EndListNumberingPass();
void ForgetListNumberingPass();
// Counts the forgettings: what was learnt of the paragraphs holds while it
// stays the same.
uint32_t ListNumberingChanges();

// How far the tab after the paragraph's label moves its first line's text
// from where its indents put it (less than 0 when the hanging indent is
// nearer than the level's room); 0 without a label.
int MeasureListStyleLabel(Document* doc, Story* story, Paragraph* para);

// Steps in document order across table cells. Story and paragraph are
// updated in place (the paragraph null when the walk ends).
void StepToPreviousParagraphAcrossCells(Document* doc, Story** story, Paragraph** para, int* mayEnter);
void StepIntoTableCells(Document* doc, Story** story, Paragraph** para, int* mayEnter);
void StepToNextParagraphAcrossCells(Document* doc, Story** story, Paragraph** para, int* mayEnter);

int ParseLabelPattern(wchar_t* pattern, const wchar_t* text);
int FormatLabelPattern(wchar_t* text, int length, const wchar_t* pattern, int count);
