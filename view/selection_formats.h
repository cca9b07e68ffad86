// The formats common to a view's selection: fields that differ across it
// are not set.
#pragma once

struct View;
struct ParaFormat;
struct CharFormat;

void GetSelectionParagraphFormat(View* view, ParaFormat* out);
// 0 when the view shows no text (no caret or text selection).
int GetSelectionCharFormat(View* view, CharFormat* out);
