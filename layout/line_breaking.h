// Which line records share a line: fitting records into one free segment
// of a line, tab stops, the break search with hyphenation, and the heights
// of a line.
#pragma once
#include <cstdint>

struct Document;
struct LayoutContext;
struct LineRecord;
struct LineSegment;
struct TabList;

constexpr int kMaxWordLetters = 63;
constexpr int kMaxOptionalHyphens = 20;

// Layout option bits of the document.
constexpr uint32_t kOptTabEndsLine = 0x0002;
constexpr uint32_t kOptCellDecimalTab = 0x0400;
constexpr uint32_t kOptCollapseSpacing = 0x0800;
constexpr uint32_t kOptDropNarrowSegments = 0x1000;

uint32_t LayoutOptions(const Document* doc);

// The index of the first record that does not belong to the segment.
int FitLineSegment(LayoutContext* c, const LineSegment& segment, int first, int lastSegment, int force,
                   int heightCheck);
// 1 when the break is an automatic hyphenation point; the break position
// goes to the out values (character 0: before the record).
int FindLineBreak(LayoutContext* c, int overflowRecord, int overflowChar, int segmentFirst, int room,
                  int noBreakSeen, int* breakRecord, int* breakChar);
int TryHyphenation(LayoutContext* c, const wchar_t* word, int length, const int* widths, int language,
                   const int* optional, int optionalCount, int room, int limit, int startsLine);
// After a tab whose stop lies beyond the segment: the position of the first
// visible character that follows (blanks and further tabs stay on the line),
// or the record after an object or a line end.
void BreakAfterWideTab(LayoutContext* c, int first, const TabList* tabs, int x, int* breakRecord, int* breakChar);
int MeasureTabbedText(LayoutContext* c, int first, int kind, int room);
int HasNoTabStopBeyond(const TabList* tabs, int x);
int GetTrailingSpaceWidth(Document* doc, const LineRecord* r);
int MeasureLineAscentDescent(LayoutContext* c, int start, int end);
int MeasureTextLineHeight(LayoutContext* c, int start, int end);
// The room a paragraph border takes above (top set) the line starting at
// `first` or below the line ending before `bound`.
int GetParagraphBorderSpacing(LayoutContext* c, int top, int first, int bound, int noJoin, int* hasBorder);
int IsNotClosingPunctuation(wchar_t c);
void ClearLineFlagsFrom(LayoutContext* c, int first, uint32_t bits);
// Field results that depend on the page (page numbers, calculations, note
// references) get their text for the page being laid out when line
// breaking first meets them (note references each time: their note takes
// the running number); the record takes the new text's length and width.
constexpr uint32_t kLineFieldKinds = 0x40000 | 0x200000;
constexpr int kPageNumberFieldType = 1;
constexpr int kCalculationFieldType = 8;
constexpr int kNoteReferenceFieldType = 10;
void RefreshPageDependentField(LayoutContext* c, int i);
// The payload start of the field record whose result text `text` points
// into, and its type; null when the units up to `end` hold no sound
// trailer and head (a damaged paragraph).
const uint16_t* GetFieldFromResultText(const uint16_t* text, const uint16_t* begin, const uint16_t* end,
                                       int* fieldType);
