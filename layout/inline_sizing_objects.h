// Sizing the inline objects of the measured lines: frames laid out and
// sized to their text, tables given their line's height, form fields measured in
// their font, rules and drawings given their room, and the line of each
// object given the object's ascent, descent and width.
#pragma once
#include <cstdint>

struct Document;
struct FrameObject;
struct InlineObject;
struct LayoutContext;
struct LineRecord;

// The room a horizontal rule or drawing takes when sized ahead of its line.
constexpr int kLookAheadObjectWidth = 1200;

// Frame size flags.
constexpr uint16_t kFrameSizeAutoHeight = 0x0001;
constexpr uint16_t kFrameSizeAutoWidth = 0x0002;
// A header or footer whose height follows its text keeps the least height
// its file gave it (minHeight) instead of none.
constexpr uint16_t kFrameSizeLeastHeight = 0x0100;

// Sizes the objects of the lines from `from` (or the first unsized line,
// when later) to the end of the line window; stops at a line that asks for
// a page break, leaving the rest for that page.
void SizeObjectsInLines(LayoutContext* c, int from);
// Sizes a frame, a rule (to `width`) or a drawing's text and sets the line.
void SetObjectLineGeometry(LayoutContext* c, LineRecord* line, InlineObject* object, int width);
// Lays the frame's story out and gives the frame the size its text needs
// within its limits; `out` (may be null) gets the size. With measureOnly
// the frame keeps its size.
void SizeFrameToContent(Document* doc, FrameObject* frame, int32_t out[2], int measureOnly, int keepWidthRule);
// The frame's ascent in its line: the baseline of its first, middle or
// last line by its vertical alignment.
void SetFrameBaseline(Document* doc, FrameObject* frame);
// The break flags an object line gives the line before it.
void SetBreakBeforeObject(LayoutContext* c, LineRecord* objectLine, LineRecord* previous);
// Measure a form field in its character format; ascent and descent go to
// the object.
void SizeTextFieldObject(Document* doc, InlineObject* object, int32_t out[2]);
void SizeDropDownObject(Document* doc, InlineObject* object, int32_t out[2]);
bool IsPlainFrame(const InlineObject* object);
bool FrameNeedsContentSize(const InlineObject* object);
