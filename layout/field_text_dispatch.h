// The one way to a field's text: layout, the fast update, the field
// refresh walk and the writers ask here, and each field type's evaluator is
// told whether to compute its text again. Also the replacement of a field
// by its text.
#pragma once
#include <cstdint>

struct Story;
struct Paragraph;
struct CharFormat;

// Modes of GetFieldText.
constexpr int kFieldModeRemoveMarkers = 0;  // the refresh walk
constexpr int kFieldModeUpdate = 1;         // the end of the refresh walk
constexpr int kFieldModeLayout = 2;         // line formatting
constexpr int kFieldModeRefresh = 3;        // paragraph preparation
constexpr int kFieldModePage = 4;           // line measuring
constexpr int kFieldModeCurrent = 6;        // the text as it stands

// The text of the sound field record that starts at `record` inside the
// paragraph, recomputed as the mode asks; null for records without text.
// *removal is set when the record should be removed from the text (merge
// markup and markers in mode 0 while the document asks for it).
const wchar_t* GetFieldText(Story* story, Paragraph* para, uint16_t* record, const CharFormat* format, int mode,
                            int* removal);

// Replaces the field record at the unit offset by its present text; the
// rest of the paragraph follows the text. 0 when the field has no text or
// the paragraph cannot take a longer text (the field stays then).
int ReplaceFieldByText(Story* story, Paragraph* para, int unitOffset);
