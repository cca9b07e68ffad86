// What the view shows while the mouse moves over its text without a
// button: the mouse cursor by what lies under the pointer, the target of a
// hyperlink or an object's name in the status line, and the tooltips of
// comments and tracked changes.
#pragma once
#include <cstdint>

struct HitResult;
struct InlineObject;
struct Paragraph;
struct Story;
struct View;

// A comment's tooltip excerpt stops at this many units, then "...".
constexpr int kCommentExcerptUnits = 1345;
// Lines of the excerpt break after this many characters.
constexpr int kCommentExcerptLine = 90;

// The cursor slot chosen for the hit (0: the cursor stays); sets it, the
// status text and the tooltip. `hinted` tells that a hint went to the
// status line.
int HoverInText(View* view, const HitResult& hit, bool* hinted);
// The object's name, or its kind's label when it has none; at most
// capacity - 1 characters, terminated. 0 when there is nothing to show.
int GetObjectDisplayText(const InlineObject* object, wchar_t* out, int capacity);
// The selected frame or object named in the status line; false when
// nothing is selected.
bool ShowSelectedObjectStatus(View* view);
// The cursor slots that the format-copy tool replaces while it runs.
void SetFormatCopyToolActive(bool active);
bool IsFormatCopyToolActive();

bool ShowRevisionToolTip(View* view, Paragraph* paragraph, int run, InlineObject* object);
bool ShowCommentToolTip(View* view, InlineObject* commentFrame);
// The story's text as one line of paragraphs, cut as the tooltip shows it;
// `column` characters are already on the first line. Allocated with
// AllocMem (the caller frees it); null without memory.
wchar_t* BuildCommentExcerpt(const Story* story, int column);
