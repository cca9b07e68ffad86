// The share of the document structures that the document record holds
// before tables, fields, comments and tracked changes are built: the
// records by role, the empty entries of a new document and freeing.
#pragma once
#include <cstdint>

#include "docstruct/inline_object.h"

struct Document;

struct TextAnchor {
    int32_t paragraph;
    int32_t offset;
    int32_t column;
};

struct Comment {
    TextAnchor start;
    TextAnchor end;
    int32_t frame;
    int32_t cellAnchorCount;
    int32_t* cellAnchors;
};

// The revision record is defined with the tracked changes.
struct Revision;

// Index of the author's name, appended when new; -1 on failure.
int AddAuthor(Document* doc, const wchar_t* name);
// Appends an empty revision record; its index or -1.
int AddEmptyRevision(Document* doc);
