// The share of the tracked changes that the document record holds before
// they are built: the empty revision record of a new document.
#pragma once
#include <cstdint>

#include "docstruct/inline_object.h"

struct Document;

// The revision record is defined with the tracked changes.
struct Revision;

// Appends an empty revision record; its index or -1.
int AddEmptyRevision(Document* doc);
