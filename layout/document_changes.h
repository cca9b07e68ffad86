// Keeping the views of a document in step with a change of the data record
// that its merge fields show.
#pragma once
#include <cstdint>

#include "docstruct/document_data_source.h"

struct Document;

// ReloadDataFields, then every view of the document is laid out again.
void ApplyDocumentChanges(Document* doc, uint32_t flags);
