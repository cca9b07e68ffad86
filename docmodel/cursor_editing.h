// The editing commands at a view's cursor: inserting and typing text,
// deleting the selection or one character either side, paragraph breaks,
// inserting objects and selecting a whole story. Each records undo before
// it changes the text.
#pragma once
#include <cstdint>

struct View;
struct Story;
struct CharFormat;
struct InlineObject;
struct Paragraph;
struct UndoRecord;

// Undo names.
constexpr int kUndoNameTyping = 16651;
constexpr int kUndoNameDelete = 16958;

// Paragraph break kinds; the bit means: record no undo.
constexpr int kBreakNoUndo = 0x80;

int InsertText(View* view, const uint16_t* units, int count, const CharFormat* format, int relayout);
int InsertTextAtCursor(Story* story, View* view, const uint16_t* units, int count, const CharFormat* format,
                       int relayout);
int TypeTextAtCursor(View* view, wchar_t c);
void ApplyTypographicQuotes(View* view, wchar_t* c);
int DeleteSelection(View* view);
int DeleteCharacter(View* view, UndoRecord* record);
int DeleteCharacterBefore(View* view);
int InsertParagraphBreak(Story* story, View* view, int kind);
Paragraph* InsertObjectAtCursor(View* view, InlineObject* object, int asParagraph);
int SelectWholeStory(View* view, Story* story);
