// What changed in an inline object, in words: the kept copy of a tracked
// object change compared with the object that followed it, per object
// type, as a list of short texts separated by ", ".
#pragma once

struct Document;
struct InlineObject;
struct Table;

// 1 when both tables start with the same number of header rows.
int SameHeaderRows(const Table* older, const Table* newer);

// Each gives the length of the list (out may be null).
int DescribeFrameChange(Document* doc, const InlineObject* older, const InlineObject* newer, wchar_t* out, int size);
int DescribeTableChange(Document* doc, const InlineObject* older, const InlineObject* newer, wchar_t* out, int size);
int DescribeRuleChange(Document* doc, const InlineObject* older, const InlineObject* newer, wchar_t* out, int size);
int DescribeTextFieldChange(Document* doc, const InlineObject* older, const InlineObject* newer, wchar_t* out,
                            int size);
int DescribeDropDownChange(Document* doc, const InlineObject* older, const InlineObject* newer, wchar_t* out,
                           int size);
int DescribeDrawingChange(Document* doc, const InlineObject* older, const InlineObject* newer, wchar_t* out,
                          int size);
// Never 0 for an existing pair: without a listed change the list is the
// text "changed".
int DescribeObjectChange(Document* doc, InlineObject* older, InlineObject* newer, wchar_t* out, int size);

// The run tooltip of the text the object sits in (when inserted or
// deleted) and the object's chain of changes, newest first, at most six.
int BuildObjectRevisionTooltip(Document* doc, InlineObject* object, wchar_t* out, int size);
