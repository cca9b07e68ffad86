// What tracked changes need of inline objects beyond their least records:
// the revision field that heads an object's chain of changes and the copy
// of an object that a change keeps.
#pragma once
#include <cstdint>

#include "docstruct/revisions.h"

struct Document;

// The object's revision field (signed 16-bit revision index, 0 = none), or
// null for a null object or when no room for it can be had.
int16_t* ObjectRevisionField(InlineObject* object);
int GetObjectRevision(const InlineObject* object);
// Forgets the field of an object that is about to be freed.
void ForgetObjectRevision(const InlineObject* object);
// Frees an object kept by a change, with its revision field.
void FreeKeptObject(Document* doc, InlineObject* object);
// A copy of the object in the target document, null on failure.
InlineObject* CopyInlineObject(Document* target, Document* source, InlineObject* object, int options);
