// Formatting the selection from what the user typed or picked in the font
// and colour boxes of the tool strips: a colour or font named in words.
#pragma once

struct View;

// The named colour (built-in or the document's) as the text colour; an
// unknown name takes the fallback list index. 1.
int SetSelectionColourByName(View* view, int fallback, const wchar_t* name);
// The same for the background colour; the language's text for "no
// background" clears it. 1.
int SetSelectionBackgroundByName(View* view, int fallback, const wchar_t* name);
// An installed font, or any name that is no character style, becomes the
// font; a character style's name applies that style. 1.
int SetSelectionFontOrStyleByName(View* view, const wchar_t* name);
// A size in points typed or picked ("12", "10.5"): 1 when it became the
// selection's size; text that is no size from 1 to 1638 points changes
// nothing and gives 0.
int SetSelectionSizeFromText(View* view, const wchar_t* text);
// The document's paragraph style of that name laid over the selected
// paragraphs; 0 for a name no style has.
int SetSelectionParagraphStyleByName(View* view, const wchar_t* name);
