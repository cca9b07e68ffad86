// What the view's selection is and what a paste would insert, as the text
// ids that the command enabling compares; and the linked frames of the
// selected drawing object.
#pragma once

class DrawObject;
struct FrameObject;
struct View;

// Text ids of GetSelectionStatusText and GetPasteStatusText.
constexpr int kStatusNothingSelected = 16199;
constexpr int kStatusTextSelected = 16201;
constexpr int kStatusCellsSelected = 16203;
constexpr int kStatusObjectSelected = 16205;
constexpr int kStatusObjectsSelected = 16207;
constexpr int kStatusNothingToPaste = 16209;
constexpr int kStatusPastesText = 16210;
constexpr int kStatusPastesCells = 16211;
constexpr int kStatusPastesObject = 16212;
constexpr int kStatusPastesTable = 16214;

int GetSelectionStatusText(View* view, int command);
int GetPasteStatusText(View* view);
// The text frame a drawing object shows: its text box's, or its host item
// when that is a frame.
FrameObject* FrameOfDrawing(const DrawObject* object);
// The text frame the drawing object shows has a next (next 1) or a
// previous frame.
bool HasLinkedFrameOfDrawing(const DrawObject* object, int next);
// The same of the single object selected on the view's body layer.
bool SelectionHasLinkedFrame(View* view, int next);
// Selects the drawing of the next (next 1) or previous frame of the single
// selected frame; 1 when done.
int SelectLinkedFrame(View* view, int next);
