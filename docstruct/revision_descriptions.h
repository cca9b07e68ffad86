// Revisions in words: the header of a revision (label, author, date and
// time), the text an insertion or deletion covers, the description of a
// character-format change, the fitting of tooltip parts into 15 lines of 90
// characters, and the header of an object change.
#pragma once
#include <cstdint>
#include <string>

struct Document;
struct Paragraph;
struct InlineObject;

constexpr int kTooltipLineLength = 90;
constexpr int kTooltipMaxLines = 15;
constexpr int kRevisionTextLimit = 1345;

// A revision's time as the short date and ", hh:mm".
void FormatRevisionDate(int32_t time, wchar_t* out, int capacity);

// Characters needed including the terminating zero; 0 when the author
// index names no entry of the author table.
int FormatRevisionTooltip(Document* doc, uint32_t label, int32_t time, int author, wchar_t* out, int size);
// Shortens entries so that all parts fit 15 lines.
void FitTooltipLines(int* lengths, int count);
// Length of the text of the change (at most 1348), copied to out when given.
int GetRevisionText(Document* doc, Paragraph* para, int run, int revision, int type, wchar_t* out, int size);

// The tooltip of a run: a part per insertion, deletion and format change of
// its format (at most 7 of these), each a header line and its text wrapped
// at 90 characters, fitted to 15 lines. Its length; copied when out is given.
int BuildRunRevisionTooltip(Document* doc, Paragraph* para, int run, wchar_t* out, int size);

// Header and description of the object's newest change; 0 without one.
int DescribeObjectRevision(Document* doc, InlineObject* object, wchar_t* out, int size);

// One tooltip part: the revision's header line, a line break and the text
// wrapped at 90 characters; empty when the revision or its author entry is
// missing.
std::wstring RevisionTooltipPart(Document* doc, int revision, const std::wstring& text);
