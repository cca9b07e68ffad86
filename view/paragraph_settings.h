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

// The paragraph controls of the tool strips.
constexpr int kControlParagraphStyle = 7718;
constexpr int kControlAlignment = 7724;
constexpr int kControlNumbering = 7775;
constexpr int kControlBullets = 7776;

// The column that holds the cursor (the first selected cell, the selected
// frame's text or its object's anchor) on its page: left edge in page
// units and width; with no cursor the width of the page in the middle of
// the window. 0 when nothing is laid out there.
int ComputeRulerTextArea(View* view, int32_t* left, int32_t* width);
// Everything counts as not sent: the next refresh sends every ruler value.
void ResetRulerCache(View* view);
// The view's horizontal ruler origin, sent when it changed.
void UpdateRulerPosition(View* view);
// The rulers and, for the active view, the paragraph controls of the
// strips follow the paragraphs at the cursor; only changed values are
// sent.
void RefreshFormatControls(View* view);
// The next refresh sends every strip state again.
void ForceParagraphStripStates();
// Forgets what the strips were sent.
void ResetParagraphStripCache();
// Where the strip states go instead of the strips (null: the strips).
using ParagraphStripSink = intptr_t (*)(int control, int message, intptr_t value);
void SetParagraphStripSink(ParagraphStripSink sink);
