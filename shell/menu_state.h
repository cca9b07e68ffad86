// The state of a popup menu brought up to date each time it opens: texts,
// checks, removed items and enabling, and the owner-drawn upkeep of its
// items.
#pragma once
#include <windows.h>

struct View;

// WM_INITMENUPOPUP of a document window: only popups at bar positions 0-9
// that are not the system menu (the word's high word) are touched.
void InitViewMenuPopup(View* view, HMENU menu, LPARAM positionWord);
// The same for the frame when no document window is active.
void InitFrameMenuPopup(HMENU menu, LPARAM positionWord);
void UpdateMenuStateAll(View* view, HMENU menu);
void UpdateMenuState(View* view, HMENU menu, int popupPosition, int verbFlag);
// Whether the thesaurus file stands beside the program (tested once).
bool ThesaurusFileExists();
