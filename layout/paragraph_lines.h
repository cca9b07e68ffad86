// Turning pending paragraphs into measured line records: one record per
// stretch of text in one format and font variant, per tab, line break,
// object item, field text piece and empty paragraph.
#pragma once

struct LayoutContext;
struct Paragraph;

// Formats the next batch (at least one paragraph, ending after the one
// that takes the new records past 100, at a section start or the story's
// end). Stops early, leaving the paragraph pending, when a record could
// not be added. 1, or 0 after such a failure.
int FormatPendingParagraphs(LayoutContext* context, Paragraph* seed);
// Appends the records of one paragraph; 0 when a record could not be
// added (the records made so far are taken back).
int FormatParagraphLines(LayoutContext* context, Paragraph* para);
int FieldSwallowsBlanks(int fieldType);
void RunBreakFlagPass(LayoutContext* context, int firstNew);
void RunFirstLinePass(LayoutContext* context, int firstNew, int continuing);
struct InlineObject;
struct LineRecord;
// The record of an object item takes the object's width and its heights
// above and below the baseline.
void SetObjectLineSize(LineRecord* line, const InlineObject* object);
