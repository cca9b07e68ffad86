// The format state: a complete but partial description of formatting
// (paragraph, character, numbering, border and format-record parts, tab
// edits, ruler measures and the outline mark) through which the view reads
// the format of a selection and commands describe a change.
#pragma once
#include <cstdint>

#include "docmodel/border_format.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/format_records.h"

struct Document;
struct Story;
struct Paragraph;
struct TabList;
struct View;
struct TextPosition;

// Valid parts.
constexpr uint32_t kStateCharPart = 0x02;
constexpr uint32_t kStateNumberingParts = 0x1C;
constexpr uint32_t kStateBorderPart = 0x20;
constexpr uint32_t kStateRecordParts = 0xC0;
constexpr uint32_t kStateTabList = 0x100;

// Requested parts of GetFormatStateAtSelection.
constexpr int kWantRuler = 0x01 | 0x04;
constexpr int kWantChar = 0x02;
constexpr int kWantTabs = 0x04;
constexpr int kWantNumbering = 0x08;
constexpr int kWantBorder = 0x10 | 0x20;
constexpr int kWantRecord = 0x40;
constexpr int kWantAll = 255;

struct FormatState {
    ParaFormat para;
    CharFormat chars;
    NumberingDef numbering;
    CharAttributeSet numberingAttributes;
    BorderFormat border;
    FormatRecord record;
    CharAttributeSet recordAttributes;
    TabList* tabs;       // owned, self-contained block
    int32_t* tabRemovals;  // owned; ended by -0x8000
    int32_t extents[2];
    int32_t offsets[2];
    uint32_t validParts;
    Story* outlineStory;
    Paragraph* outlineParagraph;
    int32_t outlineState;  // 0 clear, 1 set, -1 no paragraph
    int32_t levels[9];
};

constexpr uint16_t kParaOutlineMark = 0x1000;

void InitFormatState(Document* doc, FormatState* state);
void CopyFormatState(FormatState* target, const FormatState* source);
void FreeFormatState(FormatState* state);
int GetFormatStateAtSelection(View* view, FormatState* state, int parts);
void GetSelectionLineExtents(View* view, int32_t* extents, int32_t* offsets);
int GetParagraphMarkState(View* view, Story** story, Paragraph** paragraph, int32_t* state);
int SetParagraphMarkState(View* view, int state);
int GetSelectedParagraphRange(View* view, Paragraph** start, Paragraph** end);
int GetCommonNumberingAtSelection(View* view, NumberingDef* def, CharAttributeSet* attributes);
int GetCommonBorderFormatAtSelection(View* view, BorderFormat* border);
int FormatStateFromParaFormat(Document* doc, const ParaFormat* format, FormatState* state);
int ResolveFormatStateParaFormat(Document* doc, FormatState* state, ParaFormat* out);
void MergeAttributeSetIntoCharFormat(const CharAttributeSet* set, CharFormat* format);
int GetNormalStyleFormat(Document* doc);
