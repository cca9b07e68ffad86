// Paragraph-format changes in words: the format state that holds what a
// tracked paragraph-format change changed, the description of one change
// with its header, and the tooltip of a paragraph's chain of changes.
#pragma once

struct Document;
struct ParaFormat;
struct FormatState;

// The state holds, set, only what differs from old to new (the caller
// frees it with FreeFormatState).
void BuildParaFormatChangeState(Document* doc, const ParaFormat* oldFormat, const ParaFormat* newFormat,
                                FormatState* state);
// Header and description of the format's newest change; its length (at
// most 1345), copied to out when given. 0 without a change to describe.
int DescribeParaFormatRevision(Document* doc, const ParaFormat* format, wchar_t* out, int size);
// The descriptions of the newest seven changes of the chain, one a line,
// fitted to 15 lines; the length including the terminator, 0 for none.
int BuildParaFormatRevisionTooltip(Document* doc, const ParaFormat* format, wchar_t* out, int size);
