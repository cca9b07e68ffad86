// Text runs: UTF-16 text in one font drawn from a baseline point, placed
// where the formatting device would place it, and measured with the same widths.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;
struct FontObject;
struct BrushObject;

enum TextRunFlags : uint16_t {
    kRunDottedUnderline = 0x1000,
    kRunUnderline = 0x2000,
    kRunJustify = 0x4000,
    kRunUnderlineToEnd = 0x8000,
};

enum TextRunOptions : uint16_t {
    kRunShowBlanks = 1,
    kRunPlainPlacement = 2,
    kRunRightToLeft = 4,  // the run stands in a right-to-left paragraph
};

constexpr int32_t kRunChunk = 1024;

bool DrawTextRun(DeviceContext* dc, int32_t x, int32_t y, uint16_t flags, const RECT* clipRect, const wchar_t* text,
                 int32_t length, const int32_t* widths, uint16_t options);
bool MeasureTextRun(DeviceContext* dc, const wchar_t* text, int32_t length, SIZE* size);
// A justified line grows at its stretch points: before a blank, and
// between two characters of which one is East Asian (a line of Japanese
// has few blanks and spreads evenly between its characters).
bool IsStretchPoint(const wchar_t* text, int32_t i);
uint32_t ComputeJustifyExtra(const wchar_t* text, int32_t length, FontObject* font, int32_t targetWidth);
void DrawRunDecorations(DeviceContext* dc, FontObject* font, POINT p, const wchar_t* text, int32_t length,
                        uint16_t flags, const RECT* deviceRect);
void FillDecorationBar(HDC hdc, const RECT* rect, HBRUSH brush, int32_t dx, int32_t dy);
void FillDottedBar(DeviceContext* dc, const RECT* deviceRect, BrushObject* brush);
bool DrawSmallCapsRun(DeviceContext* dc, int32_t x, int32_t y, UINT options, const RECT* rect, const wchar_t* text,
                      int32_t length, const int32_t* advances);

// The caret's place before character `at` (0..n) of a run, from the run's
// left edge, with the characters in the order DrawTextRun shows them (with
// kRunRightToLeft when `rightToLeft`): in text read from the right it
// stands left of the characters before it. `advances` are the characters'
// widths in stored order.
int32_t CaretPlaceInRun(const wchar_t* chars, const int32_t* advances, int32_t n, bool rightToLeft, int32_t at);
// Each stored character's left edge as DrawTextRun shows it, from the run's
// left edge, in `left` (n entries); false (edges in stored order) when the
// drawing keeps the stored order.
bool DrawnLeftEdges(const wchar_t* chars, const int32_t* advances, int32_t n, bool rightToLeft, int32_t* left);

// The brackets of each pair take one direction, so that a pair stays round
// what it holds: the direction of the text inside when some of it reads
// the embedding's way (`embedding`: 1 from the right, 0 from the left),
// else the other way when both the text inside and the text before the
// opening bracket read so, else the embedding's. `directions` holds each
// character's direction (1, 0, or negative for none); a pair holding no
// directed text keeps none.
void ResolveBracketPairs(const wchar_t* chars, int* directions, int32_t n, int embedding);

// The device advances of the last chunk drawn.
const int32_t* LastRunAdvances();
