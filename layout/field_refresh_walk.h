// The field refresh before a document is laid out again from its start:
// every field brought up to date in document order (headers and footers
// first, then the body text in two passes, the calculation fields at the
// end), registering the named objects on the way.
#pragma once

#include "docmodel/model_declarations.h"

// The whole walk; 1. A walk never starts while another runs (0 then).
int UpdateAllFields(Document* doc);
void RefreshStoryFields(Document* doc, Story* story);
void RefreshObjectFields(Document* doc, InlineObject* object, int part);
void RefreshTableFields(Document* doc, Table* table);
// 0 go on after the field, 1 the paragraph was removed, 2 the text changed
// at this offset.
int RefreshOneField(Document* doc, Story* story, Paragraph* para, int unitOffset);
// Frames, tables and form fields enter the named-object list under their
// anchor paragraph's order number; 1 when entered.
int RegisterObjectIfNamed(Document* doc, InlineObject* object);
