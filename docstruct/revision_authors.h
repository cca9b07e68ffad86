// The current user as an author of tracked changes, and the colour that
// marks an author's changes.
#pragma once
#include <cstdint>

struct Document;

// Index of the current user's name in the document's author table, added
// when missing; the name is copied to the buffer when given. -1 when the
// name can't be added.
int GetCurrentAuthorIndex(Document* doc, wchar_t* name, int capacity);
// Colour index of the author's marks (one of 14, by the author index).
int GetAuthorColour(const Document* doc, int author);
// Name of the author, or null for an index outside the table.
const wchar_t* GetAuthorName(const Document* doc, int author);
// Sets the name that changes are stamped with (null: the logged-on user).
void SetCurrentAuthorName(const wchar_t* name);
