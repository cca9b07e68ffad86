// Keeping a document in step with a change of the data record that its
// merge fields show.
#pragma once
#include <cstdint>

struct Document;

constexpr uint32_t kChangeDataRecord = 0x1;
constexpr uint32_t kChangeKeepLoadedRecord = 0x2000;

// The data record changed: the field names are dropped (unless a print
// run holds them), the loaded record becomes the shown record (unless
// kChangeKeepLoadedRecord is given) and the values are loaded again (from
// the print run's source when one is open). 1 when the document has a data
// source.
int ReloadDataFields(Document* doc, uint32_t flags);
// The same, then every view of the document is laid out again.
void ApplyDocumentChanges(Document* doc, uint32_t flags);
