// The paragraph side of the format at the cursor: single settings, as the
// ruler produces them, applied to the selection with undo, and the ruler
// refreshed from the paragraphs at the cursor.
#pragma once
#include <cstdint>

struct View;
struct RulerDragResult;

enum ParagraphSetting : int {
    kSettingAlignment = 0,
    kSettingLeftIndent = 1,
    kSettingFirstLineIndent = 2,
    kSettingRightIndent = 3,
    kSettingLineSpacing = 4,
    kSettingNumbering = 5,
    kSettingBullets = 6,
};

// Always 1; an unknown setting applies an empty state.
int ApplyParagraphSetting(View* view, int setting, int32_t value);
// Both indents at once (the left indent dragged alone keeps the first line).
int ApplyFormatStateValues(View* view, int32_t leftIndent, int32_t firstLineIndent);
// A finished ruler drag goes into the selected paragraphs: the indents it
// moved, or the tab stop it placed, moved or dropped. 0 when nothing moved.
int ApplyRulerDragResult(View* view, const RulerDragResult* result);

// The view's horizontal ruler origin, sent when it changed.
void UpdateRulerPosition(View* view);
void RefreshFormatControls(View* view);
