// The view's part in the character-format boxes of the tool strips: it
// draws their list entries in the document's fonts and colours, and applies
// what the user picked or typed there to the selection.
#pragma once

struct CommandCall;
struct Document;
struct ListDrawItem;
struct ListMeasureItem;
struct View;

// Message 1143 for the font box and the two colour boxes; 0 for another
// control (left to default handling).
// The font box draws without a view too (no document's styles then).
int DrawViewStripListItem(View* view, const ListDrawItem* item);
// Message 1144: the font box's rows are high enough for names shown in
// their own faces; 0 for another control.
int MeasureStripListItem(ListMeasureItem* item);

// Commands of the boxes, sent by the strip (lParam) when a choice is made:
// the font or character style by name, and the text colour (argument 0)
// or background colour (argument 1) by name.
int FormatCommandFontByName(const CommandCall& call);
int FormatCommandColourByName(const CommandCall& call);
// The size box (a size typed or picked; anything else changes nothing) and
// the paragraph style box (the style of that name for the selected
// paragraphs).
int FormatCommandSizeByText(const CommandCall& call);
int FormatCommandParagraphStyleByName(const CommandCall& call);

// The paragraph style box: every style of the document in use.
void RefreshFontListControl(Document* doc);
// The font box: the document's character styles in use (one that shares a
// name with an installed font marked as a style), then the installed
// fonts.
void FillFontList(Document* doc);
// Where the two boxes' messages go instead of the strips (null: the
// strips), as (control, message, text).
using StripListSink = void (*)(int control, int message, const wchar_t* text);
void SetStripListSink(StripListSink sink);
