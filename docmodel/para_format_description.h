// A paragraph format in words: the set fields and parts of a format state
// as a list of short texts ("Style Heading 1, 0.5 in left indent, ...").
#pragma once

struct Document;
struct FormatState;

// Appends the items to the buffer (which the caller starts empty or with
// items of its own); 0 when all fitted, 1 as soon as one did not.
int DescribeParaFormat(Document* doc, const FormatState* state, wchar_t* buffer, int capacity);
