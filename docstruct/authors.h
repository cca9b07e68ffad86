// The document's author table: the names that comments and tracked changes
// point at by index. Entries are only appended, so an index stays valid for
// the life of the document.
#pragma once
#include <cstdint>

#include "docmodel/document.h"

// The table itself, the document's `authors`: names in the document's large
// pool; a slot whose name could not be allocated is null.
using AuthorTable = DocTable<wchar_t*>;

// Index of the entry with exactly this name (case counts), appended when
// there is none; -1 for a null name or without memory. Slots whose name
// could not be stored are null and never match.
int AddAuthor(Document* doc, const wchar_t* name);
// The current user as an author: the index of the user's name, with the
// user's initials (at most capacity units, terminated when they fit) in
// the buffer when one is given.
int MakeUserAuthor(Document* doc, wchar_t* initials, int capacity);
