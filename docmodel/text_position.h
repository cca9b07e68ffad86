// Text positions: a paragraph, a unit offset in its text stream and the
// run and offset in the run that layout gave that place; the elementary
// steps over units and escapes and the cursor motions over the runs.
#pragma once
#include <cstdint>

struct Document;
struct Paragraph;
struct Story;

struct TextPosition {
    Paragraph* paragraph;
    uint16_t offset;     // unit offset in the text stream
    uint16_t runIndex;
    uint16_t runOffset;  // units from the run's first unit
};

// Step results (bit sets).
constexpr uint16_t kStepPassedCodes = 2;
constexpr uint16_t kStepPassedChar = 4;
constexpr uint16_t kStepNextRun = 8;
constexpr uint16_t kStepNextLine = 16;
constexpr uint16_t kStepNextParagraph = 32;
constexpr uint16_t kStepNoMove = 0x4000;
constexpr uint16_t kStepNothing = 0xFFFF;

// Run flags that the motions read.
constexpr uint16_t kRunNoStretchBefore = 0x0001;
constexpr uint16_t kRunLineStart = 0x0002;
constexpr uint16_t kRunParagraphMark = 0x0004;  // with 0x0400
constexpr uint16_t kRunObject = 0x0020;
constexpr uint16_t kRunJustified = 0x0040;
constexpr uint16_t kRunLineEnd = 0x0400;
constexpr uint16_t kRunHyphen = 0x1000;
constexpr uint16_t kRunField = 0x2000;
constexpr uint16_t kRunFieldStart = 0x4000;

// A unit of a text stream that words are made of: a letter or a digit (no
// escape code).
bool IsWordUnit(uint16_t unit);

// a before b in the story; never both ways.
bool IsPositionBefore(const TextPosition& a, const TextPosition& b);

int SkipFormatCodesForward(TextPosition* pos);
int SkipFormatCodesBackward(TextPosition* pos);
int StepTextPosition(TextPosition* pos);
int StepTextPositionBack(TextPosition* pos);
int StepToPreviousCharacter(TextPosition* pos);
int SkipFieldRecord(TextPosition* pos, int forward);
int ResolvePositionRun(TextPosition* pos);
int NormalizePosition(Story* story, TextPosition* pos, int forward);

int AdvancePosition(Story* story, TextPosition* pos, int allowEnd);
int RetreatPosition(Story* story, TextPosition* pos);
int MoveToWordStart(Story* story, TextPosition* pos);
int MoveToWordEnd(Story* story, TextPosition* pos);
int MoveToTokenStart(Story* story, TextPosition* pos);
int MoveToNextWordStart(Story* story, TextPosition* pos);
int MoveToPreviousWordStart(Story* story, TextPosition* pos);
int MoveToParagraphStart(Story* story, TextPosition* pos);
int MoveToParagraphEnd(Story* story, TextPosition* pos);
int MoveToPreviousParagraph(Story* story, TextPosition* pos);
int MoveToNextParagraph(Story* story, TextPosition* pos, int allowEnd);
int MoveToLineStart(Story* story, TextPosition* pos, int skipField);
int MoveToLineEnd(Story* story, TextPosition* pos);
int MoveToNextLine(Story* story, TextPosition* pos, int allowEnd);
int MoveToPreviousLine(Story* story, TextPosition* pos, int skipField, int allowStart);
int MoveToStoryEnd(Story* story, TextPosition* pos, int allowEnd);
// A line given by layout: its story, paragraph and first run.
struct LineReference {
    Story* story;
    Paragraph* paragraph;
    int32_t unused;
    uint16_t firstRun;
};
int PositionAtLineEdge(TextPosition* pos, const LineReference* line, int toEnd);
int MoveToStoryStart(Story* story, TextPosition* pos);
int MoveToFirstParagraphStart(Story* story, TextPosition* pos);

// Measuring with the font last selected on the measuring device.
struct InlineObject;
int MeasureCharWidth(wchar_t c);
// Extra width per blank of a justified run in 16.16 fixed point; the out
// count is the number of characters that take part.
uint32_t JustifySpace(const Paragraph* para, int runIndex, int* outCount);
int MeasureRunText(const Paragraph* para, int runIndex, int count);
int FindCharAtX(Story* story, Paragraph* para, int runIndex, int x, TextPosition* out);
// The position in the position's line nearest to x; the inline object
// under x, if any.
InlineObject* PositionFromX(Story* story, TextPosition* pos, int x);

int IsAtParagraphStart(const TextPosition* pos);
int IsAtParagraphEnd(const TextPosition* pos);
Paragraph* GetPreviousVisibleParagraph(const Document* doc, const Paragraph* para);
Paragraph* GetNextVisibleParagraph(const Document* doc, const Paragraph* para);
int IsQuoteChar(wchar_t c, int withAscii);
