// The colour editor's state and its work on the colour lists: the entries
// of the edited document list (a working copy), the built-in colours
// before them, the rows of the editor's list (built-ins shown or not), and
// the position a chosen colour has among built-ins then document colours.
#pragma once
#include <windows.h>

#include <cstdint>

#include "graphics/colours.h"

constexpr int kColourNameCapacity = 20;  // 19 characters used

struct ColourEditorState {
    void* spectrumImage = nullptr;  // the painted hue and saturation field
    HWND dialogWindow = nullptr;
    uint16_t resultPosition = 0;
    int32_t selectedPosition = -1;  // a row of the editor's list, -1 none
    int32_t hue = 0, saturation = 0, lightness = 0;
    int32_t pendingHue = 0, pendingSaturation = 0, pendingLightness = 0;
    int32_t red = 0, green = 0, blue = 0;
    int32_t resetLightness = 0;
    int32_t listReady = 0;
    int32_t tracking = 0;
    int32_t listsModified = 0, resultModified = 0;
    int32_t colourDirty = 0;
    int32_t fromPalette = 0;
    int32_t confirmChanges = 0;
    wchar_t name[kColourNameCapacity] = {};
    wchar_t previousName[kColourNameCapacity] = {};
    wchar_t paletteName[kColourNameCapacity] = {};
    ColourEntry** documentList = nullptr;
    uint16_t* documentCount = nullptr;
    const ColourEntry* builtInList = nullptr;
    int32_t builtInCount = 0;
    int32_t showBuiltIns = 0;
    int32_t commitOnLeave = 0;
    int32_t recordBrushes = 1;     // added and removed brushes go to the edit's lists
    wchar_t* customNameOut = nullptr;  // a buffer of kColourNameCapacity, or none
};

// Rows of the editor's list and colour positions (built-ins, then document
// colours): the one mapping every command uses. With the built-ins hidden
// the list starts at the first document colour.
int ColourPositionOfRow(const ColourEditorState* s, int row);
// -1 for a position the list does not show.
int RowOfColourPosition(const ColourEditorState* s, int position);
int DocumentColourCount(const ColourEditorState* s);
// Whether the row shows a document colour (which may be changed, renamed
// and deleted).
bool RowIsDocumentColour(const ColourEditorState* s, int row);
// The row right after the document colours (where an unnamed colour goes).
int RowAfterDocumentColours(const ColourEditorState* s);
// The row of the named colour: a built-in one only while shown; -1 absent.
int SelectedIndexOfName(const ColourEditorState* s, const wchar_t* name);

// What keeping a changed colour means for the selected row and its text:
// 1 change that document colour, 2 add a new one (a built-in, an unnamed
// colour or no selection).
int KeepColourAction(const ColourEditorState* s, const wchar_t* selectedText);
// The row to select after a document colour was renamed, and after the
// user declined to keep a changed colour (the unnamed colour's row).
void SelectRenamedColour(ColourEditorState* s, int documentPosition);
void SelectUnkeptColour(ColourEditorState* s);

// On confirmation: the chosen row as a colour position; the list's change.
void StoreEditorResult(ColourEditorState* s);
int GetResultModified(const ColourEditorState* s);

// Whether the name is a built-in or document colour (case-insensitive);
// message 1 or 2 shows text 18458 with caption 18455 or 18456.
int ColourNameExists(const ColourEditorState* s, const wchar_t* name, int message);
// paletteName made unique: a number at its end counts up, else " 2" is
// added; at most 19 characters.
void MakeUniqueColourName(ColourEditorState* s);

// The colour lists themselves (an array and its count).
int FindColourNameInList(const ColourEntry* list, int count, const wchar_t* name);
int FindColourValueInList(const ColourEntry* list, int count, COLORREF rgb);
// 1, or 0 when the name exists or memory runs out.
int AddColourToList(bool recordBrush, ColourEntry** list, uint16_t* count, const wchar_t* name, int red, int green,
                    int blue);
int RenameColourInList(ColourEntry* list, int count, const wchar_t* oldName, const wchar_t* newName);
int SetColourValueInList(ColourEntry* list, int count, const wchar_t* name, int red, int green, int blue);
int RemoveColourFromList(bool recordBrush, ColourEntry** list, uint16_t* count, const wchar_t* name);
