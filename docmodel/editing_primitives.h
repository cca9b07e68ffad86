// The operations every change of a story's text rests on: the selection in
// document order, splitting a paragraph, joining it with the next one,
// inserting units so that the text around keeps its look, and keeping the
// comment anchors in step.
#pragma once
#include <cstdint>

#include "docmodel/model_declarations.h"

// Flags of the second paragraph flag word and of the paragraph's own.
constexpr uint16_t kParaKeepWithFirstHalf = 0x1074;
constexpr uint16_t kParaFlags2FirstHalf = 0x0020;
constexpr uint16_t kParaBreakKind1 = 0x0040;
constexpr uint16_t kParaBreakPage = 0x0004;

// Split flags.
constexpr int kSplitEmptyBetweenTables = 1;
constexpr int kSplitKeepEndFormat = 2;
// Join flags.
constexpr int kJoinNeighbourObjects = 1;
constexpr int kJoinTakeNextFormat = 2;

// Bits of the document's state flags.
constexpr uint32_t kDocInsertingObject = 0x200000;
constexpr uint32_t kDocNoSmartCut = 0x800000;

constexpr uint32_t kTextEditInsideObject = 16160;


int GetOrderedSelection(const View* view, TextPosition* start, TextPosition* end);
// Document order of two positions by their paragraphs' 16-bit order
// numbers, then by unit offset: the difference of the first that differs
// (a sort callback).
int CompareTextPositions(const TextPosition* a, const TextPosition* b);
void GetSelectionBounds(const View* view, TextPosition* start, TextPosition* end);
Paragraph* GetSelectionStartParagraph(const View* view);

int SplitParagraph(Document* doc, Story* story, TextPosition* pos, int flags);
Paragraph* MergeWithNextParagraph(Document* doc, Story* story, Paragraph* a, int flags, int* offset);
int TablesMergeable(Document* doc, const Paragraph* a, const Paragraph* b);
// The object whose item begins the paragraph's text, else null; outKind
// (optional) gets kLeadingLinkedPicture for a linked picture, else 0.
constexpr int kLeadingLinkedPicture = 8;
InlineObject* LeadingInlineObject(Document* doc, const Paragraph* para, int* outKind);
bool HasLeadingType9Object(Document* doc, const Paragraph* para);
bool AcceptsTextAtStart(Document* doc, const Paragraph* para);
bool IsTextEmpty(const Paragraph* para);
// 0, or the text id 16160 (inside an object paragraph).
int InsertTextAt(Story* story, TextPosition* pos, const uint16_t* units, int count, const CharFormat* format);

void CommentAnchorsToUnits(Story* story, Paragraph* para, int cutA, int cutB);
void CommentAnchorsFromUnits(Story* story, Paragraph* para, int cutA, int cutB, int offset, int delta, int count);
