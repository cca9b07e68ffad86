// The page drawing flags that every painter receives, the global view
// options painting reads and the small helpers the painters share.
#pragma once
#include <windows.h>

#include <cstdint>

struct Document;
struct DeviceContext;
struct Paragraph;
struct TextRun;

constexpr uint32_t kPaintDirect = 0x1;
constexpr uint32_t kPaintPrinter = 0x2;     // no page surface, no screen marks, no off-screen bitmap
constexpr uint32_t kPaintWindow = 0x4;      // selection and feedback are drawn
constexpr uint32_t kPaintHeaderFooter = 0x10;
constexpr uint32_t kPaintInFront = 0x20;
constexpr uint32_t kPaintBoundaries = 0x10000;
constexpr uint32_t kPaintGridlines = 0x20000;

// Global view option bits (section 1012 of the settings).
constexpr uint32_t kViewOptFrameBoundaries = 0x0004;
constexpr uint32_t kViewOptGridlines = 0x0008;
constexpr uint32_t kViewOptNoMarginMarks = 0x0080;
constexpr uint32_t kViewOptMarks = 0x0900;
constexpr uint32_t kViewOptTabMarks = 0x0A00;
constexpr uint32_t kViewOptBlanks = 0x0C00;
constexpr uint32_t kViewOptTextAndFrames = 0x2004;
constexpr uint32_t kViewOptTextBoundaries = 0x4000;
constexpr uint32_t kViewOptGrid = 0x8000;

// Layout option bits of the document.
constexpr uint32_t kLayoutOptBorderPassInHeaderLayer = 0x0004;
constexpr uint32_t kLayoutOptShadingOverDistances = 0x2000;

// Run flags read by the painters.
constexpr uint16_t kRunFlagLineStart = 0x0002;
constexpr uint16_t kRunFlagTab = 0x0004;
constexpr uint16_t kRunFlagGroupLineEnd = 0x0008;
constexpr uint16_t kRunFlagLeader = 0x0010;
constexpr uint16_t kRunFlagObject = 0x0020;
constexpr uint16_t kRunFlagJustified = 0x0040;
constexpr uint16_t kRunFlagLabel = 0x0080;
constexpr uint16_t kRunFlagGroupStart = 0x0100;
constexpr uint16_t kRunFlagGroupEnd = 0x0200;
constexpr uint16_t kRunFlagLineBreak = 0x0400;
constexpr uint16_t kRunFlagParaMark = 0x0404;
constexpr uint16_t kRunFlagHyphen = 0x1000;
constexpr uint16_t kRunFlagField = 0x2000;
constexpr uint16_t kRunHiddenBit = 0x8000;  // in the baseline word
// A run format that takes the document's automatic text colour.
constexpr uint16_t kCharAutomaticColour = 0x0400;
// The document's second option word: comment marks hidden.
constexpr uint16_t kOptionCommentMarksHidden = 0x0040;

inline bool AllBits(uint32_t value, uint32_t bits) { return (value & bits) == bits; }
int RunArea(const TextRun& run);
int RunColumn(const TextRun& run);

// The current global view options (the settings' words; 0 until set).
uint32_t GetPaintViewOptions();
void SetPaintViewOptions(uint32_t options);

// A logical coordinate moved onto the device pixel grid.
int32_t SnapXToPixel(DeviceContext* dc, int32_t x);
int32_t SnapYToPixel(DeviceContext* dc, int32_t y);

// The document's gap between pages and the top of its first page by view
// mode.
int32_t GetPageGap(const Document* doc);
int32_t GetFirstPageTop(const Document* doc);

// The width of the end mark of a run that ends with one (¬ or ¶), in the
// run's format on the measuring device; 0 for other runs.
int32_t RunMarkWidth(Document* doc, const TextRun& run);

struct BrushObject;
// The brush of a colour index in the current colour list; a colour whose
// entry has no brush yet gets one of a small cache kept here.
BrushObject* PaintColourBrush(uint16_t index);
